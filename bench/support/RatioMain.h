#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>
#include <vector>

// A ratio between two benchmarks of one run, printed after the usual table.
struct BenchRatio {
    std::string numerator;  // benchmark name, as Google Benchmark prints it or without
                            // its settings ("/iterations:5", "/real_time", ...)
    std::string denominator;
    double target;  // the figure the ratio should stay at or below
};

// Runs the program's benchmarks, then prints each ratio with its target. A
// ratio is printed only from figures of two iterations or more: a single one
// holds the first touches of fresh memory and cold caches.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios);

// Runs Body once untimed, so that first touches of fresh memory, cold caches
// and lazy set-ups stay out of the figure, then once for every iteration. A
// Body that returns a bool ends the runs by returning false (after
// State::SkipWithError).
// Returns whether every run went through.
template <typename Body>
bool WarmedUp(benchmark::State& state, Body&& body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
        body();
        for (auto _ : state) body();
    } else {
        if (!body()) return false;
        for (auto _ : state)
            if (!body()) return false;
    }
    return true;
}
