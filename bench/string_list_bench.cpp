// IndexOf on an indexed text list: the time per look-up should not grow with the list.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/StringList.h"
#include "support/RatioMain.h"

namespace {

std::string Address(int i) {
    return "http://quandelor.invalid/permlink/2009/4/6/" + std::to_string(i);
}

void IndexedIndexOf(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    StringList list;
    list.SetIndexed(true);
    for (int i = 0; i < size; ++i) list.Add(Address(i));
    // Look-ups in random order, half of them misses, in upper case.
    std::mt19937 random(7);
    std::vector<std::string> probes;
    for (int i = 0; i < 4096; ++i) {
        std::string probe = Address(static_cast<int>(random() % (2u * size)));
        for (char& c : probe) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        probes.push_back(std::move(probe));
    }
    // The untimed run builds the index.
    std::size_t next = 0;
    WarmedUp(state, [&] {
        benchmark::DoNotOptimize(list.IndexOf(probes[next]));
        next = (next + 1) & 4095;
    });
}

BENCHMARK(IndexedIndexOf)->Arg(1000)->Arg(1000000);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"IndexedIndexOf/1000000", "IndexedIndexOf/1000", 2.0}});
}
