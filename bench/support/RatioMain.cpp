#include "RatioMain.h"

#include <cstdio>
#include <map>

namespace benchmark::internal {
// The output options that the library's own console reporter takes from
// --benchmark_color (by default colour only on a terminal) and
// --benchmark_counters_tabular. libbenchmark exports it but does not declare
// it in its header.
ConsoleReporter::OutputOptions GetOutputOptions(bool force_no_color);
}  // namespace benchmark::internal

namespace {

struct Figure {
    double seconds;  // per iteration
    benchmark::IterationCount iterations;
    std::string error;  // the benchmark's error message when it stopped with one
};

// The console table as usual, plus the time per iteration of every benchmark,
// under its full name and under its name without its settings.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    bool ReportContext(const Context& context) override {
        ran = true;
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            Figure figure{
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit),
                run.iterations, ""};
            if (run.error_occurred) {
                figure.error = run.error_message.empty() ? "no reason given" : run.error_message;
                failed.push_back(run.benchmark_name() + ": " + figure.error);
            }
            figures[run.benchmark_name()] = figure;
            std::string plain = run.run_name.function_name;
            if (!run.run_name.args.empty()) plain += "/" + run.run_name.args;
            figures[plain] = figure;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Why benchmark Name gave no figure; empty when it ran through.
    std::string WhyNoFigure(const std::string& name) const {
        const auto found = figures.find(name);
        if (found == figures.end())
            return name +
                   " did not run (left out by --benchmark_filter, or no benchmark has "
                   "that name)";
        if (!found->second.error.empty())
            return name + " stopped with an error: " + found->second.error;
        return "";
    }

    // Why the time of benchmark Name cannot serve a ratio; empty when it can.
    std::string WhyUnusable(const std::string& name) const {
        if (std::string why = WhyNoFigure(name); !why.empty()) return why;
        const Figure& figure = figures.at(name);
        if (figure.iterations < 2)
            return name + " ran a single iteration, which is no stable figure";
        if (!(figure.seconds > 0)) return name + " took no measurable time";
        return "";
    }

    bool ran = false;  // whether any benchmark ran (none does when they are only listed)
    std::map<std::string, Figure> figures;
    std::vector<std::string> failed;  // "name: error" of each benchmark that stopped with one
};

}  // namespace

void RatioReport::Measured(const std::string& what, double value, std::optional<double> target) {
    if (!target) {
        std::printf("%s = %.2f (no target)\n", what.c_str(), value);
        return;
    }
    const bool met = value <= *target;
    if (!met) ++missed_;
    std::printf("%s = %.2f (target: at most %.1f) %s\n", what.c_str(), value, *target,
                met ? "met" : "MISSED");
}

void RatioReport::NotMeasured(const std::string& what, const std::string& why) {
    ++missed_;
    std::printf("%s NOT MEASURED: %s\n", what.c_str(), why.c_str());
}

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios,
                            const std::function<void(RatioReport&)>& ownRatios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter(benchmark::internal::GetOutputOptions(false));
    const std::size_t matched = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.ran && matched > 0) return 0;  // --benchmark_list_tests

    std::printf("\n");
    RatioReport report([&reporter](const std::string& name) { return reporter.WhyNoFigure(name); });
    for (const BenchRatio& ratio : ratios) {
        const std::string what = "ratio " + ratio.numerator + " / " + ratio.denominator;
        std::string why = reporter.WhyUnusable(ratio.numerator);
        if (why.empty()) why = reporter.WhyUnusable(ratio.denominator);
        if (!why.empty()) {
            report.NotMeasured(what, why);
            continue;
        }
        report.Measured(
            what,
            reporter.figures[ratio.numerator].seconds / reporter.figures[ratio.denominator].seconds,
            ratio.target);
    }
    if (ownRatios) ownRatios(report);

    for (const std::string& failure : reporter.failed)
        std::printf("benchmark stopped with an error: %s\n", failure.c_str());
    if (report.Missed() == 0 && reporter.failed.empty()) return 0;
    std::printf("exit status 1: %d ratio(s) missed or not measured, %zu benchmark(s) failed\n",
                report.Missed(), reporter.failed.size());
    return 1;
}
