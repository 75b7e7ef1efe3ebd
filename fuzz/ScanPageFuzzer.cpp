// The member-page scan on any page, checked against its rule: one address for
// each line that holds the permalink marker, in line order, each the site
// address followed by the text from "permlink" up to the next double quote, or
// by nothing when no double quote follows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/MemberPageScan.h"
#include "platform/StringList.h"
#include "testkit/ProgramGlobals.h"

namespace {

constexpr std::string_view kSite = "http://quandelor.invalid/";
constexpr std::string_view kMarker = "href=\"/permlink";

// The addresses that the rule gives, lines split at LF (a CR before it
// belongs to the line end, which does not matter here: the marker holds none).
StringList Expected(std::string_view text) {
    StringList addresses;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t marker = line.find(kMarker);
        if (marker == std::string_view::npos) continue;
        const std::string_view rest = line.substr(marker + 7);
        const std::size_t quote = rest.find('"');
        std::string address(kSite);
        if (quote != std::string_view::npos) address += rest.substr(0, quote);
        addresses.Add(std::move(address));
    }
    return addresses;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log on at level 2 without a window: every text is formatted, none piles up.
    static ProgramGlobals globals(2, ProgramWindows::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    StringList found{"from before"};
    ScanMemberPage(page, kSite, found);
    if (!(found == Expected(page))) std::abort();
    return 0;
}
