// The engine's load and save of a large settings file and history, run as the
// program runs them: `velkaro-driver load-save` in a folder of its own, as a
// child process whose peak memory the system reports when it ends. Printed
// beside reading the same two files and splitting them into lines; and the
// same run on a settings file of millions of one-key sections, whose peak
// memory is printed as a ratio to the file's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RatioMain.h"
#include "testkit/CopiedProgram.h"
#include "testkit/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 2000;
constexpr int kPendingLinks = 200;
constexpr int kHistoryLinks = 1000000;
constexpr const char* kAddress = "http://quandelor.invalid/";
constexpr int kSmallSections = 5000000;
constexpr const char* kSmallSection = "[s]\r\nk=v\r\n\r\n";

std::string Link(long long n) {
    return std::string(kAddress) + "link/2009/4/6/" + std::to_string(n);
}

// The driver's own folder (its copy, "Info.ini") and the current folder
// ("links.txt"), with the two files written as the engine writes them.
struct Files {
    Files() : driver(VELKARO_DRIVER) {
        std::vector<SettingsMember> members;
        for (int m = 1; m <= kMembers; ++m) {
            SettingsMember& member = members.emplace_back();
            member.id = "member" + std::to_string(m);
            for (int i = 1; i <= kPendingLinks; ++i) member.links.push_back(Link(m * 1000LL + i));
            member.last = Link(m * 1000LL + 1);
        }
        Write(SettingsFile(), SettingsFileText(kAddress, members));

        std::string history;
        for (int i = 0; i < kHistoryLinks; ++i) history += Link(i) + "\r\n";
        Write(HistoryFile(), history);
        bytes = fs::file_size(SettingsFile()) + fs::file_size(HistoryFile());
    }
    static void Write(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary)
            .write(content.data(), std::streamsize(content.size()));
    }
    std::string SettingsFile() const { return driver.ProgramFolder() / "Info.ini"; }
    std::string HistoryFile() const { return driver.CurrentFolder() / "links.txt"; }

    CopiedProgram driver;
    std::uintmax_t bytes = 0;
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

// A driver of its own beside a settings file of kSmallSections one-key
// sections, which the engine reads and leaves out of what it saves.
struct SmallSections {
    SmallSections() : driver(VELKARO_DRIVER) {
        settings.reserve(std::size_t{kSmallSections} * std::strlen(kSmallSection));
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

void ReadAndSplitBothFiles(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : {TheFiles().SettingsFile(), TheFiles().HistoryFile()}) {
            const std::vector<std::string> lines = SplitLines(ReadWhole(path));
            benchmark::DoNotOptimize(lines.data());
        }
    }
}

long PeakKilobytes = 0;               // the largest peak of any driver run
long SmallSectionsPeakKilobytes = 0;  // the same on the many small sections

// One run of `velkaro-driver load-save` of Driver; false when it failed.
bool RunDriver(const CopiedProgram& driver, long& peakKilobytes) {
    RunOptions options;
    options.arguments = {"load-save"};
    // Nothing outside is asked: the usage counter goes to a closed local port.
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                           {"VELKARO_COUNTER_URL", "http://127.0.0.1:1/count.php?source=velkaro"}};
    options.patience = std::chrono::minutes(10);
    const ProgramRun run = driver.Run(options);
    peakKilobytes = run.peakKilobytes;
    return !run.crashed && !run.timedOut && run.exitCode == 0;
}

void DriverLoadSave(benchmark::State& state) {
    const Files& files = TheFiles();
    const std::string settings = ReadWhole(files.SettingsFile());
    const std::string history = ReadWhole(files.HistoryFile());
    for (auto _ : state) {
        long peak = 0;
        if (!RunDriver(files.driver, peak)) {
            state.SkipWithError("velkaro-driver load-save failed");
            return;
        }
        PeakKilobytes = std::max(PeakKilobytes, peak);
    }
    // The save writes back what it loaded: both files stay as they were.
    if (ReadWhole(files.SettingsFile()) != settings || ReadWhole(files.HistoryFile()) != history)
        state.SkipWithError("load-save changed the files");
    state.counters["peak_MB"] = double(PeakKilobytes) / 1024;
    state.counters["files_MB"] = double(files.bytes) / (1024 * 1024);
}

void DriverLoadSaveSmallSections(benchmark::State& state) {
    const SmallSections& files = TheSmallSections();
    for (auto _ : state) {
        state.PauseTiming();
        Files::Write(files.SettingsFile(), files.settings);  // the last save replaced it
        state.ResumeTiming();
        long peak = 0;
        if (!RunDriver(files.driver, peak)) {
            state.SkipWithError("velkaro-driver load-save failed");
            return;
        }
        SmallSectionsPeakKilobytes = std::max(SmallSectionsPeakKilobytes, peak);
    }
    state.counters["peak_MB"] = double(SmallSectionsPeakKilobytes) / 1024;
    state.counters["files_MB"] = double(files.settings.size()) / (1024 * 1024);
}

BENCHMARK(ReadAndSplitBothFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DriverLoadSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DriverLoadSaveSmallSections)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    const Files& files = TheFiles();  // written before any timing starts
    const SmallSections& small = TheSmallSections();
    std::printf("settings file %.1f MB, links.txt %.1f MB\n",
                double(fs::file_size(files.SettingsFile())) / (1024 * 1024),
                double(fs::file_size(files.HistoryFile())) / (1024 * 1024));
    const int status = RunBenchmarksWithRatios(
        argc, argv, {{"DriverLoadSave/iterations:3", "ReadAndSplitBothFiles/iterations:5", 5.0}});
    if (PeakKilobytes > 0) {
        const double ratio = double(PeakKilobytes) * 1024 / double(files.bytes);
        std::printf(
            "peak memory of load-save %.1f MB / the two files %.1f MB = %.2f (target: at most 6.0) "
            "%s\n",
            double(PeakKilobytes) / 1024, double(files.bytes) / (1024 * 1024), ratio,
            ratio <= 6.0 ? "met" : "MISSED");
    }
    if (SmallSectionsPeakKilobytes > 0) {
        const double ratio =
            double(SmallSectionsPeakKilobytes) * 1024 / double(small.settings.size());
        std::printf(
            "peak memory of load-save on %d one-key sections %.1f MB / the settings file %.1f MB "
            "= %.2f (target: at most 20.0) %s\n",
            kSmallSections, double(SmallSectionsPeakKilobytes) / 1024,
            double(small.settings.size()) / (1024 * 1024), ratio, ratio <= 20.0 ? "met" : "MISSED");
    }
    return status;
}
