// Link picking over 100,000 pending links (200 members and the trusted sites):
// PickLinks of ten links and NextLink excluding the ten pages shown, each beside
// one full sort of the same 100,000 keys with the text list's own sort.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "engine/UVelkaro.h"
#include "support/RatioMain.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULog.h"

namespace {

constexpr int kMembers = 200;
constexpr int kLinksPerMember = 450;
constexpr int kSiteLinks = 10000;  // 200 x 450 + 10,000 = 100,000

MVelkaro* Picker = nullptr;
StringList Keys;        // the last path segment of every pending link
StringList ShownPages;  // the ten pages the browser window shows

// Item numbers of five to seven digits, so text order and numeric order differ;
// one link in fifty is pending a second time elsewhere.
void FillPendingLinks(MVelkaro& engine) {
    std::mt19937 random(20090406);
    std::vector<std::string> made;
    auto next = [&]() {
        if (!made.empty() && random() % 50 == 0) return made[random() % made.size()];
        const unsigned item = 10000 + random() % 9990000;
        std::string link = "http://quandelor.invalid/permlink/2009/" +
                           std::to_string(1 + random() % 12) + "/" +
                           std::to_string(1 + random() % 28) + "/" + std::to_string(item);
        made.push_back(link);
        return link;
    };
    for (int m = 0; m < kMembers; ++m) {
        MUser* member = engine.Users->Add();
        member->ID = "member" + std::to_string(m);
        for (int k = 0; k < kLinksPerMember; ++k) member->Links.Add(next());
    }
    for (int k = 0; k < kSiteLinks; ++k) engine.SiteLinks.Add(next());

    auto addKeys = [](const StringList& links) {
        for (const std::string& link : links) Keys.Add(link.substr(link.rfind('/') + 1));
    };
    for (int m = 1; m <= engine.Users->Count(); ++m) addKeys(engine.Users->GetUser(m)->Links);
    addKeys(engine.SiteLinks);
    engine.PickLinks(ShownPages, 10);
}

void FullSortOfKeys(benchmark::State& state) {
    StringList keys;
    WarmedUpEachAfter(
        state, [&keys] { keys.Assign(Keys); },
        [&keys] {
            keys.Sort();
            benchmark::DoNotOptimize(keys[0].data());
        });
}

void PickLinksTen(benchmark::State& state) {
    StringList picked;
    WarmedUp(state, [&picked] {
        Picker->PickLinks(picked, 10);
        benchmark::DoNotOptimize(picked[0].data());
    });
}

void NextLinkExcludingTenPages(benchmark::State& state) {
    WarmedUp(state, [] { benchmark::DoNotOptimize(Picker->NextLink(&ShownPages)); });
}

// Each after one untimed run.
BENCHMARK(FullSortOfKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(PickLinksTen)->Unit(benchmark::kMillisecond);
BENCHMARK(NextLinkExcludingTenPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    // The engine writes its downloader's settings into the current folder.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    ProgramGlobals globals;
    int result = 0;
    {
        MVelkaro engine;
        Picker = &engine;
        FillPendingLinks(engine);
        std::printf("%d pending links\n", engine.Users->LinkCount() + engine.SiteLinks.Count());
        result = RunBenchmarksWithRatios(argc, argv,
                                         {{"PickLinksTen", "FullSortOfKeys", 0.5},
                                          {"NextLinkExcludingTenPages", "FullSortOfKeys", 0.5}});
        Picker = nullptr;
    }
    return result;
}
