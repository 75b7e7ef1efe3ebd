// The listing-page parser over a 10 MB listing page, and the member-page scan
// over a 10 MB member page, each against reading the same page line by line
// with the shared line reader, the least any reading of it has to do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "engine/UQuandelorLinks.h"
#include "engine/UVelkaro.h"
#include "platform/TextFile.h"
#include "support/RatioMain.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

namespace {

constexpr std::size_t kPageBytes = 10 * 1024 * 1024;
const std::string kSite = "http://quandelor.invalid/";

std::string Digits(int n) {
    static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string text;
    for (char c : std::to_string(n)) text += kDigits[c - '0'];
    return text;
}

// One item in the site's layout; the icons take turns through every variant.
std::string Item(int id) {
    static const char* const kIcons[] = {
        "\t\t\t\t<span><img alt=\"Language: Persian\" src=\"/static/icons/lang_FA.png?v=3\" />"
        "</span>\n\t\t\t\t<span><img alt=\"Media: picture\" "
        "src=\"/static/icons/type_picture.png?v=3\""
        " /></span>\n",
        "\t\t\t\t<span><img alt=\"Language: English\" src=\"/static/icons/lang_EN.png?v=3\" />"
        "</span>\n",
        "\t\t\t\t<span><img alt=\"Media: video\" src=\"/static/icons/type_video.png?v=3\" "
        "/></span>\n",
        "",
    };
    static const char* const kCategories[] = {"society", "economy", "funny", "politics",
                                              "culture", "science", "sports"};
    const std::string n = std::to_string(id);
    std::string item;
    item += "<div class=\"link-item\">\n\t<ul class=\"link-votes\">\n";
    item += "\t\t<li class=\"votes\" id=\"link" + n + "\">\n";
    item += "\t\t\t<a class=\"vote-up\" href=\"/links/vote/" + n + "\" title=\"vote\">+</a>\n";
    item += Digits(id % 500) + "\n\t\t</li>\n\t</ul>\n\t<div class=\"link-body\">\n";
    item += "\t\t<h3 class=\"link-title\">\n";
    item += "\t\t\t<a href=\"/links/out/" + n +
            "\" rel=\"nofollow\" target=\"_blank\" data-href=\"http://www.site" +
            std::to_string(id % 997) + ".invalid/story/" + n + ".html\">\n";
    item +=
        "\t\t\t\t<em class=\"title-text\">\n\t\t\t\tA story worth reading, number " + n + "</em>\n";
    item += "\t\t\t</a></h3><div class=\"link-meta\"><span class=\"icon-eye\"></span>" +
            Digits(id % 10000) + " visits</span>\n";
    item += "\t\t\t<div class=\"link-icons\">\n\t\t\t\t<span class=\"icon-row\">\n";
    item += kIcons[id % 4];
    item += "\t\t\t\t</span>\n\t\t\t</div>\n\t\t</div>\n\t\t<p class=\"link-des\">\n";
    item += "\t\t\tWhat the story is about, told in a sentence or two for the reader.<br/>\n";
    item += "\t\t</p>\n\t\t<div class=\"link-footer\">\n\t\t\t<span class=\"user\">\n";
    item += "\t\t\t\tsubmitted by\n\t\t\t\t<a href=\"/members/view/member" +
            std::to_string(id % 300) + "\">member</a>\n";
    item += "\t\t\t\t<a href=\"/links/popular/recent/" + std::string(kCategories[id % 7]) +
            "\">category</a>\n\t\t\t</span>\n";
    item += "\t\t\t<span class=\"permlink\">\n\t\t\t\t<a href=\"/permlink/2009/4/" +
            std::to_string(1 + id % 28) + "/" + n + "\">permalink</a>\n";
    item += "\t\t\t</span>\n\t\t</div>\n\t</div>\n</div>\n";
    return item;
}

// A page of the site about kPageBytes long: its head with Title, then items
// made by MakeItem until the page is long enough.
struct GeneratedPage {
    GeneratedPage(const char* title, std::string (*makeItem)(int)) {
        path = dir.path().toStdString() + "/temp.html";
        std::ofstream out(path, std::ios::binary);
        out << "<!DOCTYPE html>\n<html lang=\"fa\" dir=\"rtl\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>"
            << title << "</title>\n</head>\n<body>\n<div id=\"links\">\n";
        std::size_t size = 0;
        while (size < kPageBytes) {
            const std::string item = makeItem(++items);
            out << item;
            size += item.size();
        }
        out << "</div>\n</body>\n</html>\n";
        bytes = static_cast<std::int64_t>(out.tellp());
    }
    QTemporaryDir dir;
    std::string path;
    int items = 0;
    std::int64_t bytes = 0;
};

const GeneratedPage& Page() {
    static const GeneratedPage page("Quandelor - Recent links", Item);
    return page;
}

// One submitted link of a member's page, as the member refresh reads it.
std::string MemberItem(int id) {
    const std::string n = std::to_string(id);
    return "<div class=\"link-item\">\n\t<h3 class=\"link-title\"><a href=\"/links/out/" + n +
           "\" rel=\"nofollow\" target=\"_blank\">A story worth reading, number " + n +
           "</a></h3>\n\t<div class=\"link-meta\"><span class=\"votes\">" + Digits(id % 500) +
           "</span> <span class=\"hits\">" + Digits(id % 10000) +
           " visits</span></div>\n\t<div class=\"link-footer\">\n\t\t<span "
           "class=\"user\">submitted "
           "by <a href=\"/members/view/arash\">arash</a></span>\n\t\t<span "
           "class=\"permlink\"><a href=\"/permlink/2009/4/" +
           std::to_string(1 + id % 28) + "/" + n + "\">permalink</a></span>\n\t</div>\n</div>\n";
}

const GeneratedPage& TheMemberPage() {
    static const GeneratedPage page("Quandelor - arash - submitted links", MemberItem);
    return page;
}

void ParsePage(benchmark::State& state) {
    const GeneratedPage& page = Page();
    MQuandelorLinks links;
    for (auto _ : state) {
        links.Parse(page.path, kSite);
        DebugList->Clear();
    }
    if (links.Count() != page.items) state.SkipWithError("not every item was parsed");
    state.SetBytesProcessed(state.iterations() * page.bytes);
    state.counters["items"] = links.Count();
}

void ScanMemberPage(benchmark::State& state) {
    const GeneratedPage& page = TheMemberPage();
    MVelkaro engine;
    engine.Address = kSite;
    StringList found;
    for (auto _ : state) engine.ScanPage(page.path, found);
    if (found.Count() != page.items) state.SkipWithError("not every link was found");
    state.SetBytesProcessed(state.iterations() * page.bytes);
    state.counters["links"] = found.Count();
}

// Every line of the file, each copied out as a reader that keeps it would.
void ReadLines(benchmark::State& state, const std::string& path, std::int64_t bytes) {
    for (auto _ : state) {
        TextFileReader file(path);
        std::size_t lines = 0;
        while (!file.Eof()) {
            std::string line = file.ReadLine();
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void ReadPageLines(benchmark::State& state) {
    ReadLines(state, Page().path, Page().bytes);
}
void ReadMemberPageLines(benchmark::State& state) {
    ReadLines(state, TheMemberPage().path, TheMemberPage().bytes);
}

BENCHMARK(ParsePage)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPageLines)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanMemberPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMemberPageLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals(1);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"ParsePage", "ReadPageLines", 3.0}, {"ScanMemberPage", "ReadMemberPageLines", 3.0}});
}
