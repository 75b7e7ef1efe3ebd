#include "RatioMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// The console table as usual, plus the time per iteration of every benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const BenchRatio& ratio : ratios) {
        const auto top = reporter.seconds.find(ratio.numerator);
        const auto bottom = reporter.seconds.find(ratio.denominator);
        if (top == reporter.seconds.end() || bottom == reporter.seconds.end()) continue;
        const double value = top->second / bottom->second;
        std::printf("ratio %s / %s = %.2f (target: at most %.1f) %s\n", ratio.numerator.c_str(),
                    ratio.denominator.c_str(), value, ratio.target,
                    value <= ratio.target ? "met" : "MISSED");
    }
    return 0;
}
