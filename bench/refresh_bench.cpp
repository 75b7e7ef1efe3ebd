// One whole refresh from a local site: 200 followed members, each read from
// one page of 20 links (the previous refresh's newest link halfway down it),
// then the 20 listing pages of 20 items each, with five trusted sites; beside
// downloading the same 220 pages with the same downloader and nothing else.
// The refresh runs under its real progress window, on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "engine/UVelkaro.h"
#include "platform/Dialogs.h"
#include "support/RatioMain.h"
#include "testkit/LocalSite.h"
#include "testkit/ProgramGlobals.h"
#include "testkit/TestApplication.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

namespace {

constexpr int kMembers = 200;
constexpr int kLinksPerPage = 20;
constexpr int kItemsPerListing = 20;
// The newest link of the previous refresh stands here on each member's page.
constexpr int kLastAt = kLinksPerPage / 2;

std::string Digits(int n) {
    static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string text;
    for (char c : std::to_string(n)) text += kDigits[c - '0'];
    return text;
}

std::string Permalink(int item) {
    return "/permlink/2009/4/" + std::to_string(1 + item % 28) + "/" + std::to_string(item);
}

std::string PageHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"fa\" dir=\"rtl\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Quandelor - " +
           title + "</title>\n</head>\n<body>\n<div id=\"links\">\n";
}
constexpr const char* kPageTail = "</div>\n</body>\n</html>\n";

// A member's page of submitted links, newest first.
std::string MemberPage(int member) {
    std::string page = PageHead("member" + std::to_string(member) + " - submitted links");
    for (int k = 0; k < kLinksPerPage; ++k) {
        const int item = 1000000 + member * kLinksPerPage + (kLinksPerPage - k);
        const std::string n = std::to_string(item);
        page += "<div class=\"link-item\">\n\t<h3 class=\"link-title\"><a href=\"/links/out/" + n +
                "\" rel=\"nofollow\" target=\"_blank\">Link " + n +
                "</a></h3>\n\t<div class=\"link-meta\"><span class=\"votes\">" + Digits(item % 50) +
                "</span> <span class=\"hits\">" + Digits(item % 900) +
                " visits</span></div>\n\t<div class=\"link-footer\">\n\t\t<span "
                "class=\"user\">submitted by <a href=\"/members/view/member" +
                std::to_string(member) +
                "\">member</a></span>\n\t\t<span class=\"permlink\"><a href=\"" + Permalink(item) +
                "\">permalink</a></span>\n\t</div>\n</div>\n";
    }
    return page + kPageTail;
}

// One listing item in the site's layout; one target in four lies on a trusted site.
std::string ListingItem(int item) {
    const std::string n = std::to_string(item);
    const std::string site = "site" + std::to_string(item % 4 == 0 ? item % 5 : 5 + item % 97);
    return "<div class=\"link-item\">\n\t<ul class=\"link-votes\">\n\t\t<li class=\"votes\" "
           "id=\"link" +
           n + "\">\n\t\t\t<a class=\"vote-up\" href=\"/links/vote/" + n +
           "\" title=\"vote\">+</a>\n" + Digits(item % 500) +
           "\n\t\t</li>\n\t</ul>\n\t<div class=\"link-body\">\n\t\t<h3 class=\"link-title\">\n"
           "\t\t\t<a href=\"/links/out/" +
           n + "\" rel=\"nofollow\" target=\"_blank\" data-href=\"http://www." + site +
           ".invalid/story/" + n +
           ".html\">\n\t\t\t\t<em class=\"title-text\">\n\t\t\t\tA story worth reading, number " +
           n + "</em>\n\t\t\t</a></h3><div class=\"link-meta\"><span class=\"icon-eye\"></span>" +
           Digits(item % 10000) +
           " visits</span>\n\t\t\t<div class=\"link-icons\">\n\t\t\t\t<span class=\"icon-row\">\n"
           "\t\t\t\t<span><img alt=\"Language: Persian\" src=\"/static/icons/lang_FA.png?v=3\" "
           "/></span>\n\t\t\t\t<span><img alt=\"Media: picture\" "
           "src=\"/static/icons/type_picture.png?v=3\" /></span>\n\t\t\t\t</span>\n\t\t\t</div>\n"
           "\t\t</div>\n\t\t<p class=\"link-des\">\n\t\t\tWhat the story is about.<br/>\n\t\t</p>\n"
           "\t\t<div class=\"link-footer\">\n\t\t\t<span class=\"user\">\n\t\t\t\tsubmitted by\n"
           "\t\t\t\t<a href=\"/members/view/member" +
           std::to_string(item % 300) +
           "\">member</a>\n\t\t\t\t<a href=\"/links/popular/recent/society\">Society</a>\n"
           "\t\t\t</span>\n\t\t\t<span class=\"permlink\">\n\t\t\t\t<a href=\"" +
           Permalink(item) + "\">permalink</a>\n\t\t\t</span>\n\t\t</div>\n\t</div>\n</div>\n";
}

// Listing page Page of the popular listing or of the recent one; the two
// listings share a quarter of their items, as a popular link is also recent.
std::string ListingPage(bool popular, int page) {
    std::string text = PageHead(popular ? "Popular links" : "Recent links");
    for (int k = 0; k < kItemsPerListing; ++k) {
        const int item = 2000000 + (page - 1) * kItemsPerListing + k;
        text += ListingItem(popular && k % 4 != 0 ? item + 500000 : item);
    }
    return text + kPageTail;
}

// The site, an engine on it and the addresses of its 220 pages, made once.
struct Setting {
    LocalSite site;
    QTemporaryDir folder;
    MVelkaro engine;
    std::vector<std::string> urls;  // in the refresh's order
    std::vector<std::string> lasts;

    Setting() {
        QDir::setCurrent(folder.path());  // where "rejected.txt" goes
        engine.Address = site.BaseUrl();
        engine.TempDir = folder.path().toStdString() + "/";
        engine.Downloader->OfflineFolder = engine.TempDir + "offline/";
        QDir(folder.path()).mkdir("offline");
        for (int m = 0; m < kMembers; ++m) {
            MUser* member = engine.Users->Add();
            member->ID = "member" + std::to_string(m);
            site.Serve("/users/" + member->ID + "/links/submitted", MemberPage(m));
            urls.push_back(member->PageURL(1));
            lasts.push_back(
                site.BaseUrl() +
                Permalink(1000000 + m * kLinksPerPage + (kLinksPerPage - kLastAt)).substr(1));
        }
        for (bool popular : {false, true}) {
            for (int page = 1; page <= 10; ++page) {
                const std::string url = engine.RecentPageURL(page, popular);
                site.Serve(url.substr(site.BaseUrl().size() - 1), ListingPage(popular, page));
                urls.push_back(url);
            }
        }
        engine.Sites = StringList{"site0.invalid", "site1.invalid", "site2.invalid",
                                  "site3.invalid", "site4.invalid"};
    }

    // Every member back at the previous refresh, nothing pending, nothing seen.
    void Reset() {
        for (int m = 1; m <= kMembers; ++m) {
            MUser& member = *engine.Users->GetUser(m);
            member.Last = lasts[static_cast<std::size_t>(m - 1)];
            member.Links.Clear();
        }
        engine.History.Clear();
        engine.SiteLinks.Clear();
    }
};

// Freed before the log and the progress tracker go, at the end of main.
std::unique_ptr<Setting> TheSettingMade;

Setting& TheSetting() {
    if (!TheSettingMade) TheSettingMade = std::make_unique<Setting>();
    return *TheSettingMade;
}

// Beeps at the end of each refresh go nowhere.
class SilentDialogs : public Dialogs {
public:
    DialogButton Message(DialogKind, const std::string&,
                         const std::vector<DialogButton>&) override {
        return DialogButton::Ok;
    }
    InputAnswer Input(const std::string&, const std::string&, const std::string& initial) override {
        return {false, initial};
    }
    void Beep() override {}
};

void WholeRefresh(benchmark::State& state) {
    Setting& setting = TheSetting();
    for (auto _ : state) {
        state.PauseTiming();
        setting.Reset();
        state.ResumeTiming();
        setting.engine.RefreshAll();
    }
    const int gathered = kMembers * kLastAt;
    if (setting.engine.History.Count() < gathered || setting.engine.SiteLinks.Empty())
        state.SkipWithError("the refresh did not gather what the pages hold");
    state.counters["history"] = setting.engine.History.Count();
    state.counters["site_links"] = setting.engine.SiteLinks.Count();
}

void DownloadSamePages(benchmark::State& state) {
    Setting& setting = TheSetting();
    const std::string target = setting.engine.TempFile("temp.html");
    for (auto _ : state) {
        for (const std::string& url : setting.urls) {
            if (setting.engine.Downloader->Download(url, target) != 0) {
                state.SkipWithError("a download failed");
                return;
            }
        }
    }
    state.counters["pages"] = static_cast<double>(setting.urls.size());
}

BENCHMARK(WholeRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DownloadSamePages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals;
    SilentDialogs dialogs;
    DialogsOverride quiet(dialogs);

    const int result = RunBenchmarksWithRatios(
        argc, argv, {{"WholeRefresh/real_time", "DownloadSamePages/real_time", 1.3}});
    TheSettingMade.reset();
    return result;
}
