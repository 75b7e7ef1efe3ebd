// The product identity. Every outside host the program names lives here, under
// the reserved ".invalid" top-level domain, so nothing real is ever contacted
// unless an installation changes these values.
#include "UVelkaro.h"
#include "toolbox/Utools.h"

namespace {

constexpr const char* kSiteHost = "quandelor.invalid";  // the link-sharing site
constexpr const char* kMakerHost = "velkaro.invalid";   // the maker's web and counter server
constexpr const char* kMakerBlogHost = "blog.velkaro.invalid";  // the maker's web log

}  // namespace

std::string VersionText;
std::string ProgramTitle;
std::string ReleaseDate;
std::string InfoFileName;
std::string InfoFileURL;
std::string DefaultAddress;
std::string UsageCounterURL;

void SetEdition(int edition) {
    if (edition != 1) return;
    ProductPage = std::string("http://") + kMakerBlogHost + "/?page_id=12";
    InfoFileURL = std::string("http://") + kMakerHost + "/files/Info.ini";
    InfoFileName = "Info.ini";
    DefaultAddress = std::string("http://") + kSiteHost;
    VersionText = "2.3";
    ProgramTitle = "Velkaro " + VersionText;
    ReleaseDate = "6 April 2009";
    UsageCounterURL = std::string("http://") + kMakerHost + "/count.php?source=velkaro";
}

void UVelkaroShutDown() {
    for (std::string* text : {&VersionText, &ProgramTitle, &ReleaseDate, &InfoFileName,
                              &InfoFileURL, &DefaultAddress, &UsageCounterURL})
        text->clear();
}
