// The engine's load and save of a large settings file and a history of
// 100,000, 1,000,000 and 4,000,000 links, run as the program runs them:
// `velkaro-driver load-save` in a folder of its own, as a child process whose
// peak memory the system reports when it ends. Compared with its baseline run
// the same way: this program started afresh to read the same two files and
// split them into lines. The driver's start on near-empty files is printed beside,
// the cost that every run pays whatever the files hold. And the same run on a
// settings file of millions of one-key sections, whose peak memory is printed
// as a ratio to the file's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/RatioMain.h"
#include "testkit/CopiedProgram.h"
#include "testkit/SettingsFile.h"
#include "testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 2000;
constexpr int kPendingLinks = 200;
constexpr int kHistorySizes[] = {100000, 1000000, 4000000};
constexpr const char* kAddress = "http://quandelor.invalid/";
constexpr int kSmallSections = 5000000;
constexpr const char* kSmallSection = "[s]\r\nk=v\r\n\r\n";
// The argument that makes this program the baseline: read and split the files named after it.
constexpr const char* kReadAndSplit = "--read-and-split";

std::string Link(long long n) {
    return std::string(kAddress) + "link/2009/4/6/" + std::to_string(n);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string content(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    return content;
}

std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) end = content.size();
        lines.emplace_back(content, start, end - start);
        start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// The settings file of kMembers members with kPendingLinks pending links each.
const std::string& SettingsText() {
    static const std::string text = [] {
        std::vector<SettingsMember> members;
        for (int m = 1; m <= kMembers; ++m) {
            SettingsMember& member = members.emplace_back();
            member.id = "member" + std::to_string(m);
            for (int i = 1; i <= kPendingLinks; ++i) member.links.push_back(Link(m * 1000LL + i));
            member.last = Link(m * 1000LL + 1);
        }
        return SettingsFileText(kAddress, members);
    }();
    return text;
}

// The driver's own folder (its copy, "Info.ini") and the current folder
// ("links.txt"), with the two files written as the engine writes them.
struct Files {
    explicit Files(int historyLinks) : driver(VELKARO_DRIVER) {
        WriteWholeFile(SettingsFile(), SettingsText());
        std::string history;
        for (int i = 0; i < historyLinks; ++i) history += Link(i) + "\r\n";
        WriteWholeFile(HistoryFile(), history);
        bytes = fs::file_size(SettingsFile()) + fs::file_size(HistoryFile());
    }
    std::string SettingsFile() const { return driver.ProgramFolder() / "Info.ini"; }
    std::string HistoryFile() const { return driver.CurrentFolder() / "links.txt"; }

    CopiedProgram driver;
    std::uintmax_t bytes = 0;
};

// The files of each history size.
std::map<int, std::unique_ptr<Files>> TheFiles;

const Files& FilesOf(int historyLinks) {
    std::unique_ptr<Files>& files = TheFiles[historyLinks];
    if (!files) files = std::make_unique<Files>(historyLinks);
    return *files;
}

// A driver of its own beside a settings file of kSmallSections one-key
// sections after the program's own, which the engine reads and leaves out of
// what it saves.
struct SmallSections {
    SmallSections() : driver(VELKARO_DRIVER) {
        settings = SettingsFileText(kAddress);
        settings.reserve(settings.size() +
                         std::size_t{kSmallSections} * std::strlen(kSmallSection));
        for (int i = 0; i < kSmallSections; ++i) settings += kSmallSection;
    }
    std::string SettingsFile() const { return driver.ProgramFolder() / "Info.ini"; }

    CopiedProgram driver;
    std::string settings;
};

const SmallSections& TheSmallSections() {
    static const SmallSections files;
    return files;
}

std::map<int, long> PeakKilobytes;    // the largest peak of the driver's runs, by history size
long SmallSectionsPeakKilobytes = 0;  // the same on the many small sections

// One run of `velkaro-driver load-save` of Driver, whose peak memory raises
// PeakKilobytes to it; false, the benchmark skipped, when it failed.
bool RunDriver(benchmark::State& state, const CopiedProgram& driver, long& peakKilobytes) {
    RunOptions options;
    options.arguments = {"load-save"};
    // Nothing outside is asked: the usage counter goes to a closed local port.
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                           {"VELKARO_COUNTER_URL", "http://127.0.0.1:1/count.php?source=velkaro"}};
    options.patience = std::chrono::minutes(10);
    const ProgramRun run = driver.Run(options);
    if (run.crashed || run.timedOut || run.exitCode != 0) {
        state.SkipWithError("velkaro-driver load-save failed");
        return false;
    }
    peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    return true;
}

std::string ThisProgram;  // this benchmark's own executable

// The baseline: this program started afresh, reading and splitting both files.
void ReadAndSplitInAFreshProcess(benchmark::State& state) {
    const Files& files = FilesOf(int(state.range(0)));
    RunOptions options;
    options.arguments = {kReadAndSplit, files.SettingsFile(), files.HistoryFile()};
    options.patience = std::chrono::minutes(10);
    WarmedUp(state, [&] {
        const ProgramRun run = RunningProgram(ThisProgram, options).Wait();
        if (run.exitCode == 0) return true;
        state.SkipWithError(("the baseline failed: " + run.errors).c_str());
        return false;
    });
}

void DriverLoadSave(benchmark::State& state) {
    const int historyLinks = int(state.range(0));
    const Files& files = FilesOf(historyLinks);
    const std::string settings = ReadWhole(files.SettingsFile());
    const std::string history = ReadWhole(files.HistoryFile());
    long& peak = PeakKilobytes[historyLinks];
    const bool ran = WarmedUp(state, [&] { return RunDriver(state, files.driver, peak); });
    // The save writes back what it loaded: both files stay as they were.
    if (ran &&
        (ReadWhole(files.SettingsFile()) != settings || ReadWhole(files.HistoryFile()) != history))
        state.SkipWithError("load-save changed the files");
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["files_MB"] = double(files.bytes) / (1024 * 1024);
}

// What a run costs whatever the files hold: the driver's start and end on the
// settings file of no member and an empty history.
void DriverStartOnEmptyFiles(benchmark::State& state) {
    static CopiedProgram driver(VELKARO_DRIVER);
    WriteWholeFile(driver.ProgramFolder() / "Info.ini", SettingsFileText(kAddress));
    WriteWholeFile(driver.CurrentFolder() / "links.txt", "");
    long peak = 0;
    WarmedUp(state, [&] { return RunDriver(state, driver, peak); });
}

void DriverLoadSaveSmallSections(benchmark::State& state) {
    const SmallSections& files = TheSmallSections();
    // The settings file is written again before each run: the last save replaced it.
    const bool ran = WarmedUpEachAfter(
        state, [&] { WriteWholeFile(files.SettingsFile(), files.settings); },
        [&] { return RunDriver(state, files.driver, SmallSectionsPeakKilobytes); });
    if (!ran) return;
    state.counters["peak_MB"] = double(SmallSectionsPeakKilobytes) / 1024;
    state.counters["files_MB"] = double(files.settings.size()) / (1024 * 1024);
}

void HistorySizes(benchmark::internal::Benchmark* benchmark) {
    for (int links : kHistorySizes) benchmark->Arg(links);
}

// Each after one untimed run; a run of the largest history takes seconds.
BENCHMARK(DriverStartOnEmptyFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(ReadAndSplitInAFreshProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(HistorySizes)
    ->Iterations(5);
BENCHMARK(DriverLoadSave)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(HistorySizes)
    ->Iterations(5);
BENCHMARK(DriverLoadSaveSmallSections)->Unit(benchmark::kMillisecond)->Iterations(2);

// Prints the ratio of a run's peak memory to the size of the files it works
// on; not measured when Benchmark, which records the peak, did not run through.
void PeakRatio(RatioReport& report, const std::string& run, long peakKilobytes,
               const std::string& files, std::uintmax_t bytes, double target,
               const std::string& benchmark) {
    const std::string what = "peak memory of " + run;
    std::string why = report.WhyNoFigure(benchmark);
    if (why.empty() && peakKilobytes == 0) why = "the system reported no peak memory";
    if (!why.empty()) {
        report.NotMeasured(what + " / " + files, why);
        return;
    }
    char figures[160];
    std::snprintf(figures, sizeof figures, " %.1f MB / %s %.1f MB", double(peakKilobytes) / 1024,
                  files.c_str(), double(bytes) / (1024 * 1024));
    report.Measured(what + figures, double(peakKilobytes) * 1024 / double(bytes), target);
}

// The baseline's own run: reads and splits each file named, and says nothing.
int ReadAndSplit(int count, char** paths) {
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> lines = SplitLines(ReadWhole(paths[i]));
        benchmark::DoNotOptimize(lines.data());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], kReadAndSplit) == 0)
        return ReadAndSplit(argc - 2, argv + 2);
    ThisProgram = fs::canonical("/proc/self/exe").string();

    for (int links : kHistorySizes) {  // written before any timing starts
        const Files& files = FilesOf(links);
        std::printf("history of %d links: settings file %.1f MB, links.txt %.1f MB\n", links,
                    double(fs::file_size(files.SettingsFile())) / (1024 * 1024),
                    double(fs::file_size(files.HistoryFile())) / (1024 * 1024));
    }
    const SmallSections& small = TheSmallSections();
    std::vector<BenchRatio> ratios;
    for (int links : kHistorySizes) {
        const std::string size = std::string("/").append(std::to_string(links));
        ratios.push_back({"DriverLoadSave" + size, "ReadAndSplitInAFreshProcess" + size, 5.0});
    }
    // Each run's peak memory against the size of the files it loads and saves.
    return RunBenchmarksWithRatios(argc, argv, ratios, [&small](RatioReport& report) {
        for (int links : kHistorySizes)
            PeakRatio(report, "load-save with a history of " + std::to_string(links) + " links",
                      PeakKilobytes[links], "the two files", FilesOf(links).bytes, 6.0,
                      "DriverLoadSave/" + std::to_string(links));
        PeakRatio(report, "load-save on " + std::to_string(kSmallSections) + " one-key sections",
                  SmallSectionsPeakKilobytes, "the settings file", small.settings.size(), 20.0,
                  "DriverLoadSaveSmallSections");
    });
}
