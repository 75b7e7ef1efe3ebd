#include "RatioMain.h"

#include <cstdio>
#include <map>

namespace {

struct Figure {
    double seconds;  // per iteration
    benchmark::IterationCount iterations;
};

// The console table as usual, plus the time per iteration of every benchmark,
// under its full name and under its name without its settings.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const Figure figure{
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit),
                run.iterations};
            figures[run.benchmark_name()] = figure;
            std::string plain = run.run_name.function_name;
            if (!run.run_name.args.empty()) plain += "/" + run.run_name.args;
            figures[plain] = figure;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figure> figures;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const BenchRatio& ratio : ratios) {
        const auto top = reporter.figures.find(ratio.numerator);
        const auto bottom = reporter.figures.find(ratio.denominator);
        if (top == reporter.figures.end() || bottom == reporter.figures.end()) continue;
        if (top->second.iterations < 2 || bottom->second.iterations < 2) {
            std::printf("ratio %s / %s not printed: a single iteration is no stable figure\n",
                        ratio.numerator.c_str(), ratio.denominator.c_str());
            continue;
        }
        const double value = top->second.seconds / bottom->second.seconds;
        std::printf("ratio %s / %s = %.2f (target: at most %.1f) %s\n", ratio.numerator.c_str(),
                    ratio.denominator.c_str(), value, ratio.target,
                    value <= ratio.target ? "met" : "MISSED");
    }
    return 0;
}
