#include "MemberPageScan.h"

#include <filesystem>

#include "platform/StringList.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "toolbox/ULog.h"

namespace {

// A member page links each submitted item to its permalink page.
constexpr std::string_view kPermalinkMarker = "href=\"/permlink";
// The address path starts at "permlink", after href=" and the slash.
constexpr std::size_t kPathOffset = 7;

// The scan of both line readers, of a page in memory and of a saved one.
template <class Lines>
void ScanLines(Lines& page, std::string_view siteAddress, StringList& list) {
    list.Clear();
    while (!page.Eof()) {
        const std::string_view line = page.ReadLineInPlace();
        const std::size_t marker = line.find(kPermalinkMarker);
        if (marker == std::string_view::npos) continue;
        std::string_view path = line.substr(marker + kPathOffset);
        // The path runs up to the next double quote; without one there is no path.
        const std::size_t quote = path.find('"');
        path = quote == std::string_view::npos ? std::string_view() : path.substr(0, quote);
        std::string address(siteAddress);
        address += path;
        Log->AddFmt("     Found : %s", {address}, 2);
        list.Add(std::move(address));
    }
}

}  // namespace

void ScanMemberPage(std::string_view page, std::string_view siteAddress, StringList& list) {
    TextLines lines(page);
    ScanLines(lines, siteAddress, list);
}

void ScanMemberPageFile(const std::string& fileName, std::string_view siteAddress,
                        StringList& list) {
    Log->AddChoice("Starting parsing \"" + fileName + "\"", ">Parse", 2);
    std::error_code error;
    if (!std::filesystem::exists(fileName, error)) {
        Log->Add(">File does not exist.", 1);
        return;
    }
    // Read as it comes, a buffer at a time: the page is never in memory whole.
    TextFileReader page(fileName);
    ScanLines(page, siteAddress, list);
}
