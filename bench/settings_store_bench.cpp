// The settings store's load against the cheapest possible reading of the same
// file, and its save against the durable write of the same bytes alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/AtomicFile.h"
#include "support/RatioMain.h"
#include "toolbox/UIni.h"

namespace {

constexpr int kMembers = 2000;
constexpr int kLinks = 200;

std::string MemberName(int i) {
    return "member" + std::to_string(i);
}

StringList MemberLinks(int member) {
    StringList links;
    for (int j = 0; j < kLinks; ++j)
        links.Add("http://quandelor.invalid/permlink/2009/4/6/" +
                  std::to_string(member * kLinks + j));
    return links;
}

// A settings file of kMembers sections, each with a kLinks-item list.
struct SettingsFile {
    SettingsFile() {
        path = dir.path().toStdString() + "/Info.ini";
        Mini store;
        for (int i = 0; i < kMembers; ++i) {
            store.WriteString(MemberName(i), "Last",
                              "http://quandelor.invalid/permlink/2009/4/6/1");
            store.WriteStrings(MemberName(i), "Old", MemberLinks(i));
        }
        store.SaveToFile(path);
    }
    QTemporaryDir dir;
    std::string path;
};

const SettingsFile& File() {
    static const SettingsFile file;
    return file;
}

void ReadAndSplitLines(benchmark::State& state) {
    WarmedUp(state, [] {
        std::ifstream in(File().path, std::ios::binary | std::ios::ate);
        std::string content(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < content.size();) {
            std::size_t end = content.find('\n', start);
            if (end == std::string::npos) end = content.size();
            lines.emplace_back(content, start, end - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    });
}

void MiniLoadAndReadAll(benchmark::State& state) {
    StringList links;
    WarmedUp(state, [&links] {
        Mini store;
        store.LoadFromFile(File().path);
        for (int i = 0; i < kMembers; ++i) {
            benchmark::DoNotOptimize(store.ReadString(MemberName(i), "Last", ""));
            store.ReadStrings(MemberName(i), "Old", links);
        }
    });
}

void MiniWriteAllAndSave(benchmark::State& state) {
    std::vector<StringList> lists;
    for (int i = 0; i < kMembers; ++i) lists.push_back(MemberLinks(i));
    const std::string target = File().dir.path().toStdString() + "/Saved.ini";
    WarmedUp(state, [&lists, &target] {
        Mini store;
        for (int i = 0; i < kMembers; ++i) {
            store.WriteString(MemberName(i), "Last",
                              "http://quandelor.invalid/permlink/2009/4/6/1");
            store.WriteStrings(MemberName(i), "Old", lists[i]);
        }
        store.SaveToFile(target);
    });
}

// The durable write alone (temporary file, sync, rename) of the same bytes, which
// the store's save also makes: the ratio to it is what the store adds.
void AtomicWriteOfTheSameBytes(benchmark::State& state) {
    std::ifstream in(File().path, std::ios::binary | std::ios::ate);
    std::string content(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    const std::string target = File().dir.path().toStdString() + "/Copy.ini";
    WarmedUp(state, [&] { WriteFileAtomic(target, content); });
}

// Each after one untimed run, and enough runs for a stable time on a busy machine too.
BENCHMARK(ReadAndSplitLines)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(MiniLoadAndReadAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(MiniWriteAllAndSave)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AtomicWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    File();  // generated before any timing starts
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"MiniLoadAndReadAll", "ReadAndSplitLines", 4.0},
                                    {"MiniWriteAllAndSave", "AtomicWriteOfTheSameBytes", 4.0}});
}
