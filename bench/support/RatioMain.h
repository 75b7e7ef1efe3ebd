#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A ratio between the times of two benchmarks of one run, printed after the usual table.
struct BenchRatio {
    std::string numerator;  // benchmark name, as Google Benchmark prints it or without
                            // its settings ("/iterations:5", "/real_time", ...)
    std::string denominator;
    // The figure the ratio should stay at or below; none for a ratio printed for
    // the record, which no target binds.
    std::optional<double> target;
};

// Prints ratios with their targets, and keeps whether every one was measured
// and met.
class RatioReport {
public:
    // WhyNoFigure says why a benchmark of the run gave no figure (see WhyNoFigure).
    explicit RatioReport(std::function<std::string(const std::string& name)> whyNoFigure)
        : whyNoFigure_(std::move(whyNoFigure)) {}

    // "What = Value (target: at most Target) met" (or MISSED), or "(no target)".
    void Measured(const std::string& what, double value, std::optional<double> target);
    // "What NOT MEASURED: Why"; counts as a miss.
    void NotMeasured(const std::string& what, const std::string& why);

    // Why benchmark Name (named as in BenchRatio) gave no figure: it did not
    // run, or it stopped with an error. Empty when it ran through.
    std::string WhyNoFigure(const std::string& name) const { return whyNoFigure_(name); }

    int Missed() const { return missed_; }

private:
    std::function<std::string(const std::string&)> whyNoFigure_;
    int missed_ = 0;
};

// Runs the program's benchmarks, then prints each ratio with its target, then
// lets OwnRatios print those that the program works out itself (from memory
// figures, say). A ratio is printed only from figures of two iterations or
// more: a single one holds the first touches of fresh memory and cold caches.
// A ratio whose figure is missing, failed or comes from a single iteration
// says why.
// Returns the program's exit status: 1 when a ratio is missed or cannot be
// measured, or a benchmark stopped with an error; 0 otherwise, and after
// --benchmark_list_tests, which runs nothing.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios,
                            const std::function<void(RatioReport&)>& ownRatios = {});

namespace bench_support {

// Runs Body; false when a Body that returns a bool returned false.
template <typename Body>
bool RanThrough(Body& body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
        body();
        return true;
    } else {
        return body();
    }
}

}  // namespace bench_support

// Runs Body once untimed, so that first touches of fresh memory, cold caches
// and lazy set-ups stay out of the figure, then once for every iteration. A
// Body that returns a bool ends the runs by returning false (after
// State::SkipWithError).
// Returns whether every run went through.
template <typename Body>
bool WarmedUp(benchmark::State& state, Body&& body) {
    if (!bench_support::RanThrough(body)) return false;
    for (auto _ : state)
        if (!bench_support::RanThrough(body)) return false;
    return true;
}

// As WarmedUp, with Prepare run untimed before every run of Body, the
// untimed one included: it puts back what the last run changed.
template <typename Prepare, typename Body>
bool WarmedUpEachAfter(benchmark::State& state, Prepare&& prepare, Body&& body) {
    prepare();
    if (!bench_support::RanThrough(body)) return false;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        if (!bench_support::RanThrough(body)) return false;
    }
    return true;
}
