// One whole refresh from a local site: 200 followed members, each read from
// one page of 20 links (the previous refresh's newest link halfway down it),
// then the 20 listing pages of 20 items each, with five trusted sites; beside
// downloading the same 220 pages with the same downloader and nothing else.
// The refresh runs under its real progress window, on Qt's offscreen platform.
// Then the refresh of one large listing, with the log off, on at level 1 (a
// few texts a page) and on at the trace level 2, which writes a dozen texts for
// every item, most of them continuations.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/UVelkaro.h"
#include "platform/Dialogs.h"
#include "support/RatioMain.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/SitePages.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"

namespace {

constexpr int kMembers = 200;
constexpr int kLinksPerPage = 20;
constexpr int kItemsPerListing = 20;
// The newest link of the previous refresh stands here on each member's page.
constexpr int kLastAt = kLinksPerPage / 2;

// A member's page of submitted links, newest first.
std::string MemberPage(int member) {
    std::string items;
    for (int k = 0; k < kLinksPerPage; ++k) {
        const int item = 1000000 + member * kLinksPerPage + (kLinksPerPage - k);
        items += MemberItemHtml({.id = item,
                                 .title = "Link " + std::to_string(item),
                                 .votes = item % 50,
                                 .hits = item % 900,
                                 .member = "member" + std::to_string(member)});
    }
    return SitePage("member" + std::to_string(member) + " - submitted links", items);
}

// One listing item; one target in four lies on a trusted site.
std::string ListingItemOf(int item) {
    const int site = item % 4 == 0 ? item % 5 : 5 + item % 97;
    return ListingItemHtml({.id = item,
                            .site = "www.site" + std::to_string(site) + ".invalid",
                            .votes = item % 500,
                            .hits = item % 10000,
                            .member = "member" + std::to_string(item % 300)});
}

// Listing page Page of the popular listing or of the recent one; the two
// listings share a quarter of their items, as a popular link is also recent.
std::string ListingPage(bool popular, int page) {
    std::string items;
    for (int k = 0; k < kItemsPerListing; ++k) {
        const int item = 2000000 + (page - 1) * kItemsPerListing + k;
        items += ListingItemOf(popular && k % 4 != 0 ? item + 500000 : item);
    }
    return SitePage(popular ? "Popular links" : "Recent links", items);
}

// The site, an engine on it and the addresses of its 220 pages, made once.
struct Setting {
    LocalSite site;
    QTemporaryDir folder;
    MVelkaro engine;
    std::vector<std::string> urls;  // in the refresh's order
    std::vector<std::string> lasts;

    Setting() {
        QDir::setCurrent(folder.path());  // where "rejected.txt" goes
        engine.Address = site.BaseUrl();
        engine.TempDir = folder.path().toStdString() + "/";
        engine.Downloader->OfflineFolder = engine.TempDir + "offline/";
        QDir(folder.path()).mkdir("offline");
        for (int m = 0; m < kMembers; ++m) {
            MUser* member = engine.Users->Add();
            member->ID = "member" + std::to_string(m);
            site.Serve("/users/" + member->ID + "/links/submitted", MemberPage(m));
            urls.push_back(member->PageURL(1));
            lasts.push_back(
                site.BaseUrl() +
                PermalinkPath(1000000 + m * kLinksPerPage + (kLinksPerPage - kLastAt)).substr(1));
        }
        for (bool popular : {false, true}) {
            for (int page = 1; page <= 10; ++page) {
                const std::string url = engine.RecentPageURL(page, popular);
                site.Serve(url.substr(site.BaseUrl().size() - 1), ListingPage(popular, page));
                urls.push_back(url);
            }
        }
        engine.Sites = StringList{"site0.invalid", "site1.invalid", "site2.invalid",
                                  "site3.invalid", "site4.invalid"};
    }

    // Every member back at the previous refresh, nothing pending, nothing seen.
    void Reset() {
        for (int m = 1; m <= kMembers; ++m) {
            MUser& member = *engine.Users->GetUser(m);
            member.Last = lasts[static_cast<std::size_t>(m - 1)];
            member.Links.Clear();
        }
        engine.History.Clear();
        engine.SiteLinks.Clear();
    }
};

// Freed before the log and the progress tracker go, at the end of main.
std::unique_ptr<Setting> TheSettingMade;

Setting& TheSetting() {
    if (!TheSettingMade) TheSettingMade = std::make_unique<Setting>();
    return *TheSettingMade;
}

// Beeps at the end of each refresh go nowhere.
class SilentDialogs : public Dialogs {
public:
    DialogButton Message(DialogKind, const std::string&,
                         const std::vector<DialogButton>&) override {
        return DialogButton::Ok;
    }
    InputAnswer Input(const std::string&, const std::string&, const std::string& initial) override {
        return {false, initial};
    }
    void Beep() override {}
};

void WholeRefresh(benchmark::State& state) {
    Setting& setting = TheSetting();
    const std::size_t before = setting.site.Requests().size();
    WarmedUpEachAfter(
        state, [&] { setting.Reset(); }, [&] { setting.engine.RefreshAll(); });
    // The pages that one refresh downloaded, the untimed run counted in.
    state.counters["pages"] =
        double(setting.site.Requests().size() - before) / double(state.iterations() + 1);
    const int gathered = kMembers * kLastAt;
    if (setting.engine.History.Count() < gathered || setting.engine.SiteLinks.Empty())
        state.SkipWithError("the refresh did not gather what the pages hold");
    state.counters["history"] = setting.engine.History.Count();
    state.counters["site_links"] = setting.engine.SiteLinks.Count();
}

void DownloadSamePages(benchmark::State& state) {
    Setting& setting = TheSetting();
    const std::string target = setting.engine.TempFile(TempHtmlName);
    const bool downloaded = WarmedUp(state, [&] {
        for (const std::string& url : setting.urls) {
            if (setting.engine.Downloader->Download(url, target) != 0) {
                state.SkipWithError("a download failed");
                return false;
            }
        }
        return true;
    });
    if (!downloaded) return;
    state.counters["pages"] = static_cast<double>(setting.urls.size());
}

// The recent listing's first page holds this many items; every other listing
// page holds none, and no member is followed.
constexpr int kLargeListingItems = 20000;

struct LargeListing {
    LocalSite site;
    QTemporaryDir folder;
    MVelkaro engine;

    LargeListing() {
        engine.Address = site.BaseUrl();
        engine.TempDir = folder.path().toStdString() + "/";
        engine.Downloader->OfflineFolder = engine.TempDir + "offline/";
        std::string items;
        for (int k = 0; k < kLargeListingItems; ++k) items += ListingItemOf(3000000 + k);
        const std::string empty = SitePage("Recent links", "");
        for (bool popular : {false, true}) {
            for (int page = 1; page <= 10; ++page) {
                const std::string url = engine.RecentPageURL(page, popular);
                const bool large = !popular && page == 1;
                site.Serve(url.substr(site.BaseUrl().size() - 1),
                           large ? SitePage("Recent links", items) : empty);
            }
        }
        engine.Sites = StringList{"site0.invalid", "site1.invalid", "site2.invalid",
                                  "site3.invalid", "site4.invalid"};
    }
};

std::unique_ptr<LargeListing> TheLargeListingMade;

void LargeListingRefresh(benchmark::State& state, int logLevel) {
    if (!TheLargeListingMade) TheLargeListingMade = std::make_unique<LargeListing>();
    LargeListing& listing = *TheLargeListingMade;
    QDir::setCurrent(listing.folder.path());  // where "rejected.txt" goes
    // The log's window at the level asked for, in a scratch current folder while it lives.
    std::optional<LogCapture> log;
    if (logLevel > 0) log.emplace(logLevel);
    auto refresh = [&listing] {
        listing.engine.History.Clear();
        listing.engine.SiteLinks.Clear();
        listing.engine.RefreshAll();
    };
    // The untimed run holds the pages' first download and the window's first
    // lines. The log is not cleared between runs: an append must cost the same
    // however much was written before it.
    WarmedUp(state, refresh);
    if (listing.engine.SiteLinks.Empty()) state.SkipWithError("the refresh gathered nothing");
    state.counters["site_links"] = listing.engine.SiteLinks.Count();
    if (log) state.counters["log_lines"] = static_cast<double>(log->Lines().size());
}

// Each after one untimed run; a run of either takes seconds, so the count is
// fixed rather than left to the library, which would stop after one.
BENCHMARK(WholeRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(DownloadSamePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(LargeListingRefresh, log_off, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(LargeListingRefresh, log_level_1, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(LargeListingRefresh, log_level_2, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals;
    SilentDialogs dialogs;
    DialogsOverride quiet(dialogs);

    const int result = RunBenchmarksWithRatios(
        argc, argv,
        {{"WholeRefresh", "DownloadSamePages", 1.3},
         {"LargeListingRefresh/log_level_1", "LargeListingRefresh/log_off", 1.5},
         // No target is set for the trace level: its cost is printed for the record.
         {"LargeListingRefresh/log_level_2", "LargeListingRefresh/log_off", std::nullopt}});
    TheSettingMade.reset();
    TheLargeListingMade.reset();
    return result;
}
