// 200 sequential downloads of a 100 KB page from a local web site: through
// Mdownload::Download into the scratch file of the temp folder (with and without
// an offline folder to copy into), beside the same 200 addresses fetched by one curl process,
// which reuses its connection as the downloader does, and by 200 curl processes.
// And how long a page that never ends takes to be refused at the program's size
// limit (no target of its own).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/UrlDownload.h"
#include "support/RatioMain.h"
#include "testkit/LocalSite.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/TestApplication.h"
#include "toolbox/UAssignmentList.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"
#include "toolbox/Udownload.h"
#include "toolbox/Utools.h"

extern char** environ;

namespace {

constexpr int kDownloads = 200;
constexpr std::size_t kPageSize = 100 * 1024;

// The site, its addresses and a scratch folder, made once for every benchmark.
struct Setting {
    LocalSite site;
    std::filesystem::path folder;
    std::vector<std::string> urls;

    Setting() {
        std::string page(kPageSize, ' ');
        for (std::size_t i = 0; i < page.size(); ++i) page[i] = "<p>Links of the day</p>\n"[i % 24];
        site.Serve("/page.htm", page);
        site.Endless("/endless.htm");
        for (int i = 0; i < kDownloads; ++i)
            urls.push_back(site.Url("/page.htm?n=" + std::to_string(i)));
        char pattern[] = "/tmp/download_bench.XXXXXX";
        folder = mkdtemp(pattern);
        TempFolder = folder.string() + "/";
        TempHtmlFile = TempPath(TempHtmlName);
        std::filesystem::create_directory(folder / "offline");
    }
    ~Setting() { std::filesystem::remove_all(folder); }

    // The scratch file in the temp folder, as the program downloads pages.
    std::string Target() const { return TempHtmlFile; }
};

Setting& TheSetting() {
    static Setting setting;
    return setting;
}

bool TargetIsWhole(benchmark::State& state) {
    std::error_code error;
    if (std::filesystem::file_size(TheSetting().Target(), error) == kPageSize) return true;
    state.SkipWithError("the page did not arrive whole");
    return false;
}

// Runs curl with Arguments, silent, and waits for it: true when it succeeded.
bool RunCurl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"curl", "--silent", "--show-error", "--fail"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MdownloadDownloads(benchmark::State& state, bool offlineFolder) {
    Setting& setting = TheSetting();
    Mdownload downloader;
    downloader.OfflineFolder = offlineFolder ? (setting.folder / "offline/").string()
                                             : (setting.folder / "none/").string();
    const bool downloaded = WarmedUp(state, [&] {
        for (const std::string& url : setting.urls) {
            if (downloader.Download(url, setting.Target()) != 0) {
                state.SkipWithError("a download failed");
                return false;
            }
        }
        return true;
    });
    if (downloaded && TargetIsWhole(state))
        state.SetItemsProcessed(state.iterations() * kDownloads);
}

void MdownloadWithOfflineCopy(benchmark::State& state) {
    MdownloadDownloads(state, true);
}
void MdownloadWithoutOfflineFolder(benchmark::State& state) {
    MdownloadDownloads(state, false);
}

// One process for all addresses: a configuration file names each address and
// its output, the one scratch file.
void OneCurlProcess(benchmark::State& state) {
    Setting& setting = TheSetting();
    const std::string config = (setting.folder / "curl.config").string();
    {
        std::ofstream file(config);
        for (const std::string& url : setting.urls)
            file << "url = \"" << url << "\"\noutput = \"" << setting.Target() << "\"\n";
    }
    const bool downloaded = WarmedUp(state, [&] {
        if (RunCurl({"--config", config})) return true;
        state.SkipWithError("curl failed");
        return false;
    });
    if (downloaded && TargetIsWhole(state))
        state.SetItemsProcessed(state.iterations() * kDownloads);
}

void SeparateCurlProcesses(benchmark::State& state) {
    Setting& setting = TheSetting();
    const bool downloaded = WarmedUp(state, [&] {
        for (const std::string& url : setting.urls) {
            if (!RunCurl({"--output", setting.Target(), url})) {
                state.SkipWithError("curl failed");
                return false;
            }
        }
        return true;
    });
    if (downloaded && TargetIsWhole(state))
        state.SetItemsProcessed(state.iterations() * kDownloads);
}

// One download of a body without end, into the scratch file: it fails once the
// body passes the limit, and leaves nothing in the temp folder.
void MdownloadEndlessBodyRefused(benchmark::State& state) {
    Setting& setting = TheSetting();
    Mdownload downloader;
    downloader.OfflineFolder = (setting.folder / "none/").string();
    std::filesystem::remove(setting.Target());
    for (auto _ : state) {
        if (downloader.Download(setting.site.Url("/endless.htm"), setting.Target()) != -1) {
            state.SkipWithError("the endless body was taken");
            return;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(setting.folder))
        if (entry.path().filename().string().starts_with(TempHtmlName)) {
            state.SkipWithError("a scratch file was left behind");
            return;
        }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(UrlDownloader::kDefaultSizeLimit));
}

// The four compared: each after one untimed run, then enough runs for a stable time.
BENCHMARK(MdownloadWithOfflineCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(MdownloadWithoutOfflineFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(OneCurlProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(SeparateCurlProcesses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(MdownloadEndlessBodyRefused)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals;
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"MdownloadWithOfflineCopy", "OneCurlProcess", 1.2},
         {"MdownloadWithOfflineCopy", "SeparateCurlProcesses", 1.2},
         {"MdownloadWithoutOfflineFolder", "OneCurlProcess", 1.2},
         {"MdownloadWithoutOfflineFolder", "SeparateCurlProcesses", 1.2}});
}
