// What a log call costs: one whose level is not written, and one that appends to
// a log window already holding 50,000 lines. Then the parse of a 1 MB listing
// page with the log on, whose texts continue the window's last line: the first
// parse against one after 1,000 others, when that line has grown long.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "engine/UQuandelorLinks.h"
#include "support/RatioMain.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/SitePages.h"
#include "testkit/TempFolder.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULog.h"
#include "toolbox/Uflog.h"

namespace {

// The program's log, switched on at level 1 in window mode (see main).
MLog& LevelOneLog() {
    return *Log;
}

void AddNotWritten(benchmark::State& state) {
    MLog& log = LevelOneLog();
    for (auto _ : state) log.Add("MUsers.IndexOf: looking further", 2);
}

void AddFmtNotWritten(benchmark::State& state) {
    MLog& log = LevelOneLog();
    const std::string id = "someone";
    for (auto _ : state) log.AddFmt("Looking for user %s", {id}, 2);
}

void AddToWindowHolding50000Lines(benchmark::State& state) {
    MLog& log = LevelOneLog();
    TFlog& window = *log.Window();
    window.ClearLines();
    for (int i = 0; i < 50000; ++i)
        window.AddLine("http://quandelor.invalid/permlink/2009/4/6/" + std::to_string(i));
    bool newLine = true;
    for (auto _ : state) {
        log.Add(newLine ? "Refreshing user someone" : ">Done", 1);
        newLine = !newLine;
    }
    state.counters["lines"] = static_cast<double>(window.Lines().size());
}

constexpr std::size_t kPageBytes = 1024 * 1024;
constexpr int kEarlierParses = 1000;

// A listing page of about kPageBytes, in a scratch file.
struct ListingFile {
    ListingFile() {
        path = dir.path().toStdString() + "/temp.html";
        std::string items;
        for (int id = 1; items.size() < kPageBytes; ++id)
            items += ListingItemHtml(
                {.id = id, .site = "www.site" + std::to_string(id % 97) + ".invalid"});
        WriteWholeFile(path, SitePage("Recent links", items));
    }
    QTemporaryDir dir;
    std::string path;
};

const ListingFile& Listing() {
    static const ListingFile file;
    return file;
}

// Parses the page again and again into a window that starts with one line,
// after Earlier parses and WarmedUp's own, none of them timed.
void ParseListing(benchmark::State& state, int earlier) {
    MLog& log = LevelOneLog();
    const std::string& page = Listing().path;
    MQuandelorLinks links;
    const auto parse = [&] { links.Parse(page, "http://quandelor.invalid/"); };
    log.Window()->ClearLines();
    log.Add("Trusted Sites", 1);
    for (int i = 0; i < earlier; ++i) parse();
    WarmedUp(state, parse);
    state.counters["line_bytes"] = static_cast<double>(log.Window()->Lines().back().size());
}

BENCHMARK(AddNotWritten);
BENCHMARK(AddFmtNotWritten);
BENCHMARK(AddToWindowHolding50000Lines)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseListing, first, 0)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseListing, after_1000, kEarlierParses)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals(1);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"ParseListing/after_1000/iterations:20", "ParseListing/first/iterations:20", 1.5}});
}
