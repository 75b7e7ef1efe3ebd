// TrimWebAddress over a million generated addresses, with the log on at level 1
// (its level-2 traces not written), against one plain lower-casing pass over the
// same addresses. Both copy each address first, as TrimWebAddress works in place.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "platform/AsciiCase.h"
#include "support/RatioMain.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"
#include "toolbox/WebHosts.h"

namespace {

constexpr int kAddresses = 1000000;

std::string N(unsigned n) {
    return std::to_string(n);
}

// A spread of what listing pages link to: mostly ordinary sites, blogs on both
// blog hosts, picture servers, feed redirections (half of them unknown), mail
// links, substituted hosts and a few addresses without a scheme. N varies the
// site, I the page.
// clang-format off
std::string GeneratedAddress(unsigned i, unsigned n) {
    const std::string site = N(n), page = N(i);
    switch (i % 20) {
        case 0: return "http://" + std::string(FirstBlogOther) + "/posts/?weblog=Author" + site + "&entry=" + page;
        case 1: return "http://author" + site + "." + std::string(FirstBlogOther) + "/2009/04/entry-" + page + "/";
        case 2: return "http://diary" + site + "." + std::string(SecondBlogOther) + "/" + page + ".html";
        case 3: return "http://i" + site + "." + std::string(ImageHostName) + ".com/albums/" + page + ".jpg";
        case 4: return "http://" + std::string(FeedServerHost) + "/~r/Blog" + site + "/~3/" + page + "/post.html";
        case 5: return "mailto:User" + site + "@Example.com?subject=Link " + page;
        case 6: return "http://www.OldName" + site + ".com/story/" + page;
        case 7: return "HTTPS://News" + site + ".Example.org/story?id=" + page;
        case 8:
            if (i % 100 == 8) return "www.example" + site + ".com/" + page;
            [[fallthrough]];
        default: return "http://www.Site" + site + ".com/2009/04/06/post-" + page + ".html";
    }
}
// clang-format on

std::vector<std::string> GeneratedAddresses() {
    std::vector<std::string> addresses;
    addresses.reserve(kAddresses);
    unsigned seed = 12345;
    for (unsigned i = 0; i < kAddresses; ++i) {
        seed = seed * 1103515245u + 12345u;
        addresses.push_back(GeneratedAddress(i, (seed >> 8) % 100));
    }
    return addresses;
}

const std::vector<std::string>& Addresses() {
    static const std::vector<std::string> addresses = GeneratedAddresses();
    return addresses;
}

void LowerCasePass(benchmark::State& state) {
    WarmedUp(state, [] {
        for (const std::string& address : Addresses()) {
            std::string text = address;
            LowerCaseInPlace(text);
            benchmark::DoNotOptimize(text.data());
        }
    });
    state.SetItemsProcessed(state.iterations() * kAddresses);
}

void TrimWebAddressPass(benchmark::State& state) {
    // The problems that the last pass wrote to the debug list are cleared untimed.
    WarmedUpEachAfter(
        state, [] { DebugList->Clear(); },
        [] {
            for (const std::string& address : Addresses()) {
                std::string text = address;
                benchmark::DoNotOptimize(TrimWebAddress(text));
                benchmark::DoNotOptimize(text.data());
            }
        });
    state.SetItemsProcessed(state.iterations() * kAddresses);
}

// Each after one untimed run, from a fixed count: a pass of TrimWebAddress takes
// a quarter of a second, and on a busy machine the library's own count can fall
// to a single run.
BENCHMARK(LowerCasePass)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(TrimWebAddressPass)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);

    ProgramGlobals globals(1);

    // Substitution lists of the size a data file might hold; half of the feed
    // blogs have a redirection.
    for (int k = 0; k < 100; ++k) {
        UrlSubstitutes->Keys.Add("oldname" + N(k) + ".com");
        UrlSubstitutes->Values.Add("newname" + N(k) + ".com");
    }
    for (int k = 0; k < 100; k += 2) {
        FeedRedirects->Keys.Add("http://" + std::string(FeedServerHost) + "/~r/blog" + N(k) + "/");
        FeedRedirects->Values.Add("blog" + N(k) + ".example");
    }

    Addresses();  // generated before any timing starts
    return RunBenchmarksWithRatios(argc, argv, {{"TrimWebAddressPass", "LowerCasePass", 5.0}});
}
