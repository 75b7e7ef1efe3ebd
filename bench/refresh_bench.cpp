// One whole refresh from a local site: 200 followed members, each read from
// one page of 20 links (the previous refresh's newest link halfway down it),
// then the 20 listing pages of 20 items each, with five trusted sites; beside
// downloading the same 220 pages with the same downloader and nothing else.
// The refresh runs under its real progress window, on Qt's offscreen platform.
// Then the refresh of one large listing, with the log off, on at level 1 (a
// few texts a page) and on at the trace level 2, which writes a dozen texts for
// every item, most of them continuations.
// Every page goes into the scratch file of the temp folder, as the program
// downloads it: a scratch file is not synced to disk, so the figures are those
// of the program's refresh and not of the disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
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
#include "testkit/TempFolder.h"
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

// A scratch folder in the place of the program's, with the temp folder that
// the program's start makes there (TempFolder and TempHtmlFile), into which
// pages are downloaded as scratch files. No "offline" folder: the program
// never makes it, so it keeps no offline copies unless the user made one
// (download_bench measures what the copies cost). It is the current folder as
// well, where "rejected.txt" goes. It outlives every engine.
struct ScratchProgramFolder : ScratchCurrentFolder {
    ScratchProgramFolder() {
        std::filesystem::create_directory(*this / "temp");
        TempFolder = *this / "temp/";
        TempHtmlFile = TempPath(TempHtmlName);
    }
    ~ScratchProgramFolder() {
        TempFolder.clear();
        TempHtmlFile.clear();
    }
    ScratchProgramFolder(const ScratchProgramFolder&) = delete;
    ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;

    // Engine's temp folder and offline folder as the program's start sets them.
    void Equip(MVelkaro& engine) const {
        engine.TempDir = TempFolder;
        engine.Downloader->OfflineFolder = *this / "offline/";
    }
};

ScratchProgramFolder* TheProgramFolder = nullptr;  // the one of main

// The site, an engine on it and the addresses of its 220 pages, made once.
struct Setting {
    LocalSite site;
    MVelkaro engine;
    std::vector<std::string> urls;  // in the refresh's order
    std::vector<std::string> lasts;

    Setting() {
        engine.Address = site.BaseUrl();
        TheProgramFolder->Equip(engine);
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

// Seconds that Body takes.
template <typename Body>
double SecondsOf(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time of the refresh and of the downloads of its pages over the timed
// runs of WholeRefresh.
struct Turns {
    double refresh = 0;
    double downloads = 0;
    benchmark::IterationCount runs = 0;
};
Turns TheTurns;

// The refresh, and the same 220 pages downloaded by the same downloader and
// nothing else, taking turns run by run, each timed on its own, and which goes
// first changing from run to run. Much of either is waiting (for the disk, for
// the local site's thread), which other work on a busy machine stretches now
// and then: taking turns, the two meet the same moments of it, where one
// benchmark after the other would meet different ones. The table's time is the
// refresh's, "downloads_ms" the downloads'; its CPU time covers both turns.
void WholeRefresh(benchmark::State& state) {
    Setting& setting = TheSetting();
    const std::string target = setting.engine.TempFile(TempHtmlName);
    std::size_t refreshRequests = 0;
    const auto refresh = [&] {
        setting.Reset();
        const std::size_t before = setting.site.Requests().size();
        const double seconds = SecondsOf([&] { setting.engine.RefreshAll(); });
        refreshRequests += setting.site.Requests().size() - before;
        return seconds;
    };
    bool downloaded = true;
    const auto downloads = [&] {
        return SecondsOf([&] {
            for (const std::string& url : setting.urls)
                downloaded = downloaded && setting.engine.Downloader->Download(url, target) == 0;
        });
    };
    // The untimed run.
    refresh();
    downloads();
    Turns turns;
    for (auto _ : state) {
        double refreshSeconds = 0;
        double downloadSeconds = 0;
        if (turns.runs % 2 == 0) {
            refreshSeconds = refresh();
            downloadSeconds = downloads();
        } else {
            downloadSeconds = downloads();
            refreshSeconds = refresh();
        }
        if (!downloaded) {
            state.SkipWithError("a download failed");
            return;
        }
        state.SetIterationTime(refreshSeconds);
        turns.refresh += refreshSeconds;
        turns.downloads += downloadSeconds;
        ++turns.runs;
    }
    TheTurns = turns;
    // The pages that one refresh downloaded, the untimed run counted in.
    state.counters["pages"] = double(refreshRequests) / double(turns.runs + 1);
    state.counters["downloads_ms"] = 1000 * turns.downloads / double(turns.runs);
    const int gathered = kMembers * kLastAt;
    if (setting.engine.History.Count() < gathered || setting.engine.SiteLinks.Empty())
        state.SkipWithError("the refresh did not gather what the pages hold");
    state.counters["history"] = setting.engine.History.Count();
    state.counters["site_links"] = setting.engine.SiteLinks.Count();
}

// The refresh against the downloads of its pages, from the runs in which they
// took turns.
void RefreshAgainstItsDownloads(RatioReport& report) {
    const std::string what = "ratio WholeRefresh / its downloads";
    if (const std::string why = report.WhyNoFigure("WholeRefresh"); !why.empty())
        report.NotMeasured(what, why);
    else if (TheTurns.runs < 2)
        report.NotMeasured(what, "WholeRefresh ran a single iteration, which is no stable figure");
    else
        report.Measured(what, TheTurns.refresh / TheTurns.downloads, 1.3);
}

// The recent listing's first page holds this many items; every other listing
// page holds none, and no member is followed.
constexpr int kLargeListingItems = 20000;

struct LargeListing {
    LocalSite site;
    MVelkaro engine;

    LargeListing() {
        engine.Address = site.BaseUrl();
        TheProgramFolder->Equip(engine);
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

// Each after one untimed run. A refresh of the 220 pages takes a fifth of a
// second or so: twenty runs even out what a busy machine does to single ones,
// where the library would stop after three.
BENCHMARK(WholeRefresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
// A run of the large listing with the log at level 2 takes over half a second:
// the count is fixed rather than left to the library, which would stop after one.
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
    ScratchProgramFolder programFolder;
    TheProgramFolder = &programFolder;
    SilentDialogs dialogs;
    DialogsOverride quiet(dialogs);

    const int result = RunBenchmarksWithRatios(
        argc, argv,
        {{"LargeListingRefresh/log_level_1", "LargeListingRefresh/log_off", 1.5},
         // No target is set for the trace level: its cost is printed for the record.
         {"LargeListingRefresh/log_level_2", "LargeListingRefresh/log_off", std::nullopt}},
        RefreshAgainstItsDownloads);
    TheSettingMade.reset();
    TheLargeListingMade.reset();
    return result;
}
