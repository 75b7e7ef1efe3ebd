// IndexOf on an indexed text list, beside the peer a C++ programmer would pick
// for the same job: the standard library's unordered set of the same texts,
// folded to lower case as the list folds them (A to Z only), looked up with
// the key folded the same way. At a thousand entries and at a million. And the
// list's look-up among a million against one among a thousand, for the record:
// a million entries do not stay in the caches, so each look-up there waits on
// main memory, which no hash table escapes.
#include <benchmark/benchmark.h>

#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/StringList.h"
#include "support/RatioMain.h"

namespace {

std::string Address(int i) {
    return "http://quandelor.invalid/permlink/2009/4/6/" + std::to_string(i);
}

// The entries of a list of Size: Address(0) to Address(Size - 1).
std::vector<std::string> Entries(int size) {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) entries.push_back(Address(i));
    return entries;
}

constexpr std::size_t kProbes = 4096;  // a power of two

// Look-ups in random order, half of them misses, in upper case: the same for
// the list and its peer.
std::vector<std::string> Probes(int size) {
    std::mt19937 random(7);
    std::vector<std::string> probes;
    for (std::size_t i = 0; i < kProbes; ++i) {
        std::string probe = Address(static_cast<int>(random() % (2u * size)));
        for (char& c : probe) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        probes.push_back(std::move(probe));
    }
    return probes;
}

// Runs Find on the probes in turn, one a run, after an untimed one.
template <typename Find>
void LookUps(benchmark::State& state, const std::vector<std::string>& probes, Find find) {
    std::size_t next = 0;
    WarmedUp(state, [&] {
        benchmark::DoNotOptimize(find(probes[next]));
        next = (next + 1) & (kProbes - 1);
    });
}

void IndexedIndexOf(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    StringList list;
    list.SetIndexed(true);
    for (std::string& entry : Entries(size)) list.Add(std::move(entry));
    // The untimed run builds the index.
    LookUps(state, Probes(size), [&list](const std::string& probe) { return list.IndexOf(probe); });
}

// The peer holds the texts folded, and folds each key into a text kept from
// one look-up to the next, so that no look-up allocates: the list's look-up
// folds as it hashes and compares, and allocates nothing either.
void UnorderedSetOfFolded(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    std::unordered_set<std::string> set;
    set.reserve(static_cast<std::size_t>(size));
    for (std::string& entry : Entries(size)) {
        LowerCaseInPlace(entry);
        set.insert(std::move(entry));
    }
    std::string folded;
    LookUps(state, Probes(size), [&set, &folded](const std::string& probe) {
        folded.assign(probe);
        LowerCaseInPlace(folded);
        return set.find(folded) != set.end();
    });
}

BENCHMARK(IndexedIndexOf)->Arg(1000)->Arg(1000000);
BENCHMARK(UnorderedSetOfFolded)->Arg(1000)->Arg(1000000);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"IndexedIndexOf/1000", "UnorderedSetOfFolded/1000", 1.2},
         {"IndexedIndexOf/1000000", "UnorderedSetOfFolded/1000000", 1.2},
         // No target: see the top of the file.
         {"IndexedIndexOf/1000000", "IndexedIndexOf/1000", std::nullopt}});
}
