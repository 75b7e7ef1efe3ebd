// The listing-page parser over a 10 MB listing page, and the member-page scan
// over a 10 MB member page, each against reading the same page line by line
// with the shared line reader, the least any reading of it has to do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "engine/MemberPageScan.h"
#include "engine/UQuandelorLinks.h"
#include "platform/StringList.h"
#include "platform/TextFile.h"
#include "support/RatioMain.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/SitePages.h"
#include "testkit/TempFolder.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

namespace {

constexpr std::size_t kPageBytes = 10 * 1024 * 1024;
const std::string kSite = "http://quandelor.invalid/";

// One listing item; the icons and the categories take turns through every variant.
std::string Item(int id) {
    static const char* const kLanguages[] = {"FA", "EN", "", ""};
    static const char* const kMedia[] = {"picture", "", "video", ""};
    static const char* const kCategories[] = {"society", "economy", "funny", "politics",
                                              "culture", "science", "sports"};
    return ListingItemHtml({.id = id,
                            .site = "www.site" + std::to_string(id % 997) + ".invalid",
                            .votes = id % 500,
                            .hits = id % 10000,
                            .member = "member" + std::to_string(id % 300),
                            .category = kCategories[id % 7],
                            .language = kLanguages[id % 4],
                            .media = kMedia[id % 4]});
}

// A page of the site about kPageBytes long, titled Title, of items made by
// MakeItem until the page is long enough.
struct GeneratedPage {
    GeneratedPage(const char* title, std::string (*makeItem)(int)) {
        path = dir.path().toStdString() + "/temp.html";
        std::string body;
        while (body.size() < kPageBytes) body += makeItem(++items);
        const std::string page = SitePage(title, body);
        WriteWholeFile(path, page);
        bytes = static_cast<std::int64_t>(page.size());
    }
    QTemporaryDir dir;
    std::string path;
    int items = 0;
    std::int64_t bytes = 0;
};

const GeneratedPage& Page() {
    static const GeneratedPage page("Recent links", Item);
    return page;
}

// One submitted link of a member's page, as the member refresh reads it.
std::string MemberItem(int id) {
    return MemberItemHtml({.id = id,
                           .title = "A story worth reading, number " + std::to_string(id),
                           .votes = id % 500,
                           .hits = id % 10000,
                           .member = "arash"});
}

const GeneratedPage& TheMemberPage() {
    static const GeneratedPage page("arash - submitted links", MemberItem);
    return page;
}

void ParsePage(benchmark::State& state) {
    const GeneratedPage& page = Page();
    MQuandelorLinks links;
    WarmedUp(state, [&] {
        links.Parse(page.path, kSite);
        DebugList->Clear();
    });
    if (links.Count() != page.items) state.SkipWithError("not every item was parsed");
    state.SetBytesProcessed(state.iterations() * page.bytes);
    state.counters["items"] = links.Count();
}

void ScanMemberPage(benchmark::State& state) {
    const GeneratedPage& page = TheMemberPage();
    StringList found;
    WarmedUp(state, [&] { ScanMemberPageFile(page.path, kSite, found); });
    if (found.Count() != page.items) state.SkipWithError("not every link was found");
    state.SetBytesProcessed(state.iterations() * page.bytes);
    state.counters["links"] = found.Count();
}

// Every line of the file, each copied out as a reader that keeps it would.
void ReadLines(benchmark::State& state, const std::string& path, std::int64_t bytes) {
    WarmedUp(state, [&] {
        TextFileReader file(path);
        std::size_t lines = 0;
        while (!file.Eof()) {
            std::string line = file.ReadLine();
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    });
    state.SetBytesProcessed(state.iterations() * bytes);
}

void ReadPageLines(benchmark::State& state) {
    ReadLines(state, Page().path, Page().bytes);
}
void ReadMemberPageLines(benchmark::State& state) {
    ReadLines(state, TheMemberPage().path, TheMemberPage().bytes);
}

// Each after one untimed run: the page's first read and the first allocations.
BENCHMARK(ParsePage)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPageLines)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanMemberPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMemberPageLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals(1);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"ParsePage", "ReadPageLines", 3.0}, {"ScanMemberPage", "ReadMemberPageLines", 3.0}});
}
