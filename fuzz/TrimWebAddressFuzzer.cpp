// The web-address reduction on any text, with a few substitutions and feed
// redirections in place, checked against what it promises: a known kind; a
// result without blanks or capitals; a mail address that holds "@" and no
// "?" (or nothing); a host key without "/" unless a feed redirection gave it;
// any other text left cleaned as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/AsciiCase.h"
#include "testkit/ProgramGlobals.h"
#include "toolbox/UAssignmentList.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"

namespace {

void Add(MAssignmentList& list, const std::string& key, const std::string& value) {
    list.Keys.Add(key);
    list.Values.Add(value);
}

bool HasBlankOrCapital(std::string_view text) {
    for (const char c : text)
        if (c == ' ' || c == '\t' || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log on at level 2 without a window: every text is formatted, none piles up.
    static ProgramGlobals globals(2, ProgramWindows::None);
    Add(*UrlSubstitutes, "news.invalid", "daily.invalid");
    Add(*UrlSubstitutes, "picshelf.invalid", "photos.invalid");
    Add(*FeedRedirects, "http://feeds.feedburner.com/~r/blog/", "blog.invalid");
    Add(*FeedRedirects, "http://feeds.feedburner.com/~r/", "http://feeds.invalid/x/y");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string address = input;
    const int kind = TrimWebAddress(address);

    std::string cleaned = input;
    RemoveBlanks(cleaned);
    LowerCaseInPlace(cleaned);
    switch (kind) {
        case InvalidAddress:
            if (address != cleaned) std::abort();
            break;
        case MailAddress:
            if (!address.empty() &&
                (address.find('@') == std::string::npos || address.find('?') != std::string::npos))
                std::abort();
            break;
        case WebAddress:
            if (address.find('/') != std::string::npos &&
                FeedRedirects->Values.IndexOf(address) < 0)
                std::abort();
            break;
        default:
            std::abort();
    }
    if (HasBlankOrCapital(address)) std::abort();
    DebugList->Clear();  // it would grow with every input
    return 0;
}
