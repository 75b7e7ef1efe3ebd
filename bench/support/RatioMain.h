#pragma once

#include <string>
#include <vector>

// A ratio between two benchmarks of one run, printed after the usual table.
struct BenchRatio {
    std::string numerator;  // benchmark name, as Google Benchmark prints it
    std::string denominator;
    double target;  // the figure the ratio should stay at or below
};

// Runs the program's benchmarks, then prints each ratio with its target.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios);
