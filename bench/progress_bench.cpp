// MProgress::Step when no refresh is due: a visibility test, a counter, one clock
// reading and one comparison. Printed beside the clock reading alone.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "support/RatioMain.h"
#include "testkit/TestApplication.h"
#include "toolbox/UProgress.h"

namespace {

void ClockReading(benchmark::State& state) {
    WarmedUp(state, [] { benchmark::DoNotOptimize(MonotonicSeconds()); });
}

void StepWithoutRefresh(benchmark::State& state) {
    MProgress progress;
    progress.Start("Loading...", 1, 1000000, false, true);
    // A last refresh in the future keeps every step of the run from refreshing.
    progress.LastRefresh = 1e300;
    WarmedUp(state, [&progress] {
        progress.Step();
        benchmark::ClobberMemory();
    });
    state.counters["steps"] = progress.PendingSteps;
    progress.Finish();
}

BENCHMARK(ClockReading);
BENCHMARK(StepWithoutRefresh);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    return RunBenchmarksWithRatios(argc, argv, {{"StepWithoutRefresh", "ClockReading", 2.0}});
}
