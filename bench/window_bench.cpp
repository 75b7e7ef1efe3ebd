// The program as its user meets it, run as velkaro-scripted (the program with
// a script that plays the user) in a folder of its own against the sample site
// (velkaro-sample-site) on 127.0.0.1, with 2,000 followed members and a history
// of 1,000,000 addresses:
//   - the time from the process's start to the browser window shown with all
//     ten pages "Done.";
//   - the memory of the program with all its browser processes after 20 and
//     after 200 presses of Next (target: the second at most 1.3 times the first).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/RatioMain.h"
#include "testkit/CopiedProgram.h"
#include "testkit/SampleSiteProcess.h"
#include "testkit/SettingsFile.h"
#include "testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 2000;
constexpr int kPendingPerMember = 1;
constexpr int kHistoryLinks = 1000000;
constexpr int kPatience = 300000;  // ms

// velkaro-scripted alone in its folder with "Info.ini", and the current
// folder with "links.txt".
struct Folders {
    explicit Folders(const std::string& address) : copy(VELKARO_SCRIPTED) {
        std::vector<SettingsMember> members;
        for (int m = 1; m <= kMembers; ++m) {
            SettingsMember& member = members.emplace_back();
            member.id = "member" + std::to_string(m);
            for (int i = 1; i <= kPendingPerMember; ++i)
                member.links.push_back(address + "permlink/2009/4/6/" +
                                       std::to_string(m * 100 + i));
        }
        WriteWholeFile(copy.ProgramFolder() / "Info.ini", SettingsFileText(address, members));
        std::ofstream history(Current() + "links.txt", std::ios::binary);
        for (int i = 0; i < kHistoryLinks; ++i)
            history << address << "permlink/2008/1/1/" << i << "\r\n";
    }
    std::string Current() const { return copy.CurrentFolder().Path(); }

    CopiedProgram copy;
};

Folders* Run = nullptr;

// Starts the program with Script; OnLine is called with each line it writes,
// the milliseconds since the start beside it.
bool RunProgram(const char* script,
                std::function<void(const std::string& line, double milliseconds)> onLine) {
    RunOptions options;
    options.environment = {{"VELKARO_SCRIPT", script}};
    if (!std::getenv("QT_QPA_PLATFORM")) options.environment["QT_QPA_PLATFORM"] = "offscreen";
    options.patience = std::chrono::milliseconds(kPatience);
    options.onOutputLine = std::move(onLine);
    const ProgramRun run = Run->copy.Run(options);
    return !run.crashed && !run.timedOut && run.exitCode == 0;
}

void StartToAllPagesDone(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<double> done;
        const bool ended = RunProgram("close", [&](const std::string& line, double ms) {
            if (line == "velkaro-scripted: all pages done") done = ms;
        });
        if (!ended || !done) {
            state.SkipWithError("the program did not show its ten pages done");
            return;
        }
        state.SetIterationTime(*done / 1000);
    }
}

long MemoryAfter20 = 0;
long MemoryAfter200 = 0;

void NextPresses(benchmark::State& state) {
    for (auto _ : state) {
        const bool ended = RunProgram("memory", [&](const std::string& line, double) {
            long kb = 0;
            if (std::sscanf(line.c_str(), "velkaro-scripted: memory after 20 presses: %ld kB",
                            &kb) == 1)
                MemoryAfter20 = kb;
            if (std::sscanf(line.c_str(), "velkaro-scripted: memory after 200 presses: %ld kB",
                            &kb) == 1)
                MemoryAfter200 = kb;
        });
        if (!ended || MemoryAfter20 == 0 || MemoryAfter200 == 0) {
            state.SkipWithError("the program did not report its memory");
            return;
        }
    }
    state.counters["after_20_MB"] = double(MemoryAfter20) / 1024;
    state.counters["after_200_MB"] = double(MemoryAfter200) / 1024;
}

BENCHMARK(StartToAllPagesDone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NextPresses)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    SampleSiteProcess site;
    if (site.Address().empty()) {
        std::fprintf(stderr, "the sample site did not start\n");
        return 1;
    }
    Folders folders(site.Address());  // written before any timing starts
    Run = &folders;
    std::printf("%d members, history of %d addresses (links.txt %.1f MB), sample site at %s\n",
                kMembers, kHistoryLinks,
                double(fs::file_size(folders.Current() + "links.txt")) / (1024 * 1024),
                site.Address().c_str());
    return RunBenchmarksWithRatios(argc, argv, {}, [](RatioReport& report) {
        const std::string what =
            "memory of the program and its browser processes (PSS) after 200 presses of Next";
        // NextPresses stops with an error when the program reports no memory.
        if (const std::string why = report.WhyNoFigure("NextPresses"); !why.empty()) {
            report.NotMeasured(what + " / after 20", why);
            return;
        }
        char figures[96];
        std::snprintf(figures, sizeof figures, " %.1f MB / after 20 %.1f MB",
                      double(MemoryAfter200) / 1024, double(MemoryAfter20) / 1024);
        report.Measured(what + figures, double(MemoryAfter200) / double(MemoryAfter20), 1.3);
    });
}
