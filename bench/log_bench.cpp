// What a log call costs: one whose level is not written, and one that appends to
// a log window already holding 50,000 lines.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "support/RatioMain.h"
#include "testkit/ProgramGlobals.h"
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

BENCHMARK(AddNotWritten);
BENCHMARK(AddFmtNotWritten);
BENCHMARK(AddToWindowHolding50000Lines)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals(1);
    return RunBenchmarksWithRatios(argc, argv, {});
}
