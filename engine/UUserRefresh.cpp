// A member's refresh: the pages of the member's submitted links, read newest
// first, give the links submitted since the previous refresh.
#include <fmt/format.h>

#include <string_view>

#include "UUser.h"
#include "UVelkaro.h"
#include "platform/IntConvert.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"

namespace {

// One refresh reads at most this many pages ...
constexpr int kMostPages = 5;
// ... and stops before the next page once it holds more than this many links.
constexpr int kEnoughLinks = 25;

// "refereshing" and "inifinite" as users' logs have always had them.
constexpr std::string_view kRefreshFailed = ">Error while refereshing %s";
constexpr std::string_view kNoEndInSight = ">Error while refereshing %s, inifinite loop.";

// The characters that RFC 3986 allows in a path segment as they are:
// unreserved, sub-delims, ":" and "@". Everything else ("/", "?", "#", "%",
// blanks, control bytes, bytes above 127, ...) could end the segment, start
// the query or be read otherwise, and is written as %XX.
bool StaysInPathSegment(unsigned char c) {
    static constexpr std::string_view kMarks = "-._~!$&'()*+,;=:@";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

// The ID comes from the settings file, which may come from the maker's server:
// it must name the member's folder and nothing else. An ID of "." or ".." would
// name the folder itself or climb out of it, so its dots are encoded too.
std::string EncodePathSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool dotSegment = text == "." || text == "..";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (StaysInPathSegment(c) && !dotSegment) {
            encoded += byte;
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

std::string MUser::PageURL(int page) const {
    return Engine->Address + "users/" + EncodePathSegment(ID) +
           "/links/submitted?page=" + IntToStr(page);
}

bool MUser::Refresh() {
    // An empty ID (Add in the settings dialog takes an empty box) names no
    // member: "users//links/submitted" is no member's page.
    if (ID.empty()) return true;
    Log->AddChoice("Refreshing " + ID, ID, 2);
    StringList gathered;
    StringList page;
    bool failed = false;
    for (int p = 1; gathered.Count() <= kEnoughLinks; ++p) {  // the site's pages count from 1
        if (p > kMostPages) {
            Log->AddFmt(kNoEndInSight, {ID}, 1);
            failed = true;
            break;
        }
        if (Engine->Downloader->Download(PageURL(p), Engine->TempFile(TempHtmlName)) != 0) {
            Log->AddFmt(kRefreshFailed, {ID}, 1);
            failed = true;
            break;
        }
        Engine->ScanTempPage(page);
        // Last is looked up ignoring letter case; everything in front of it is new:
        // entries 0 to last - 1, as a text list counts from 0 (-1 for not found).
        const int last = Last.empty() ? -1 : page.IndexOf(Last);
        if (last < 0) {
            gathered.AddStrings(page);
            continue;
        }
        for (int i = 0; i < last; ++i) gathered.Add(page[i]);
        break;
    }

    if (failed)
        Log->AddFmt(kRefreshFailed, {ID}, 1);
    else
        Log->Add(">Done.", 1);

    // What the pages gave before an error is kept as well.
    if (gathered.Empty()) {
        Log->Add(">No new link", 1);
    } else {
        Last = gathered[0];
        Log->AddList(fmt::format(">{} New links", gathered.Count()), gathered, 1);
        Engine->History.AddStrings(gathered);
        gathered.AddStrings(Links);
        Links = std::move(gathered);
    }
    return !failed;
}
