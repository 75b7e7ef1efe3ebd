// The engine's refresh against a local site serving member pages and the
// recent and popular listings, under a real progress window whose Stop button
// is clicked the way the window system delivers a click.
//
// Listing pages (tests/fixtures/listing/): sites-recent-1 holds 70101
// (blog.invalid), 70102 (news.invalid), 70103 (blog.invalid), 70104
// (mag.invalid); sites-recent-2 70201 (photos.invalid), 70101 again, 70202
// (news.invalid); sites-popular-1 70103 again, 70301 (blog.invalid), 70302
// (zine.invalid). Every other listing page is no-items.html. Member pages:
// tests/fixtures/member/refresh-5.html holds 79980 down to 79976,
// refresh-20.html 80020 down to 80001.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/UVelkaro.h"
#include "platform/Errors.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/PendingInput.h"
#include "testkit/ProgressInPlace.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempFolder.h"
#include "toolbox/UWorking.h"

namespace {

using Lines = std::vector<std::string>;

std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(VELKARO_FIXTURES) + name);
}

std::string ListingPath(bool popular, int page) {
    return (popular ? "/links/popular/recent/all/all/" : "/links/recent/all/") +
           std::to_string(page);
}

std::string MemberPath(const std::string& id) {
    return "/users/" + id + "/links/submitted?page=1";
}

// An engine on a local site with a scratch temp folder, the log on at level 1
// in a scratch current folder (where "rejected.txt" goes), the progress
// window of the refresh on a clock that the test drives, and dialogs that
// record the beep. Every listing page serves a page without items unless the
// test serves another.
class EngineRefresh : public ::testing::Test {
protected:
    EngineRefresh() {
        engine_.Address = site_.BaseUrl();
        engine_.TempDir = temp_.Path();
        engine_.Downloader->OfflineFolder = temp_ / "offline/";
        for (int page = 1; page <= 10; ++page)
            for (bool popular : {false, true}) ServeListing(popular, page, "no-items.html");
    }

    void ServeListing(bool popular, int page, const std::string& fixture) {
        site_.Serve(ListingPath(popular, page), Fixture("listing/" + fixture));
    }
    // The three listing pages with links on them.
    void ServeSiteLinks() {
        ServeListing(false, 1, "sites-recent-1.html");
        ServeListing(false, 2, "sites-recent-2.html");
        ServeListing(true, 1, "sites-popular-1.html");
    }

    // A member whose page 1 is Fixture and whose Last is Last.
    MUser& Follow(const std::string& id, const std::string& fixture, const std::string& last) {
        MUser& member = *engine_.Users->Add();
        member.ID = id;
        member.Last = last;
        site_.Serve(MemberPath(id), Fixture("member/" + fixture));
        return member;
    }

    // The address of item N of the pages, whose day is Day.
    std::string Link(int n, int day) const {
        return site_.BaseUrl() + "permlink/2009/4/" + std::to_string(day) + "/" + std::to_string(n);
    }
    // The member pages' items carry the day 6 - N % 5.
    std::string MemberLink(int n) const { return Link(n, 6 - n % 5); }

    // Every listing page in reading order: recent 1 to 10, then popular 1 to 10.
    static Lines ListingPaths(int recent = 10, int popular = 10) {
        Lines paths;
        for (int page = 1; page <= recent; ++page) paths.push_back(ListingPath(false, page));
        for (int page = 1; page <= popular; ++page) paths.push_back(ListingPath(true, page));
        return paths;
    }
    static Lines Then(Lines first, const Lines& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    bool Asked(const std::string& path) const {
        const Lines requests = site_.Requests();
        return std::find(requests.begin(), requests.end(), path) != requests.end();
    }

    // The user presses Stop as soon as the site has been asked for Path: the
    // click waits in the event queue until the progress window next refreshes.
    void PressStopOnceAsked(const std::string& path) {
        pressStopWhen_ = [this, path] { return Asked(path); };
    }

    // The tracker's clock: a second passes at every reading, so every step
    // refreshes the progress window, which processes what input is pending.
    double Tick() {
        if (pressStopWhen_ && !stopPressed_ && pressStopWhen_()) {
            QueueClick(progress_.Window()->BStop);
            stopPressed_ = true;
        }
        return now_ += 1;
    }

    // The refresh ended as every refresh must: progress window closed, one beep.
    void ExpectEndedWithWindowClosedAndBeep() const {
        EXPECT_FALSE(progress_.Window()->isVisible());
        EXPECT_EQ(dialogs_.Beeps(), 1);
    }

    LocalSite site_;
    LogCapture log_{1};
    ScratchFolder temp_;
    ScriptedDialogs dialogs_;
    double now_ = 1000;
    std::function<bool()> pressStopWhen_;
    bool stopPressed_ = false;
    ProgressInPlace progress_{[this] { return Tick(); }};
    MVelkaro engine_;
};

TEST_F(EngineRefresh, ListingPageAddresses) {
    engine_.Address = "http://quandelor.invalid/";
    EXPECT_EQ(engine_.RecentPageURL(1, false), "http://quandelor.invalid/links/recent/all/1");
    EXPECT_EQ(engine_.RecentPageURL(10, true),
              "http://quandelor.invalid/links/popular/recent/all/all/10");
}

TEST_F(EngineRefresh, MembersThenBothListingsAndOnlyTheNewTrustedLinksAreMerged) {
    ServeSiteLinks();
    MUser& ali = Follow("ali", "refresh-5.html", MemberLink(79978));
    MUser& bahar = Follow("bahar", "refresh-20.html", MemberLink(80020));
    engine_.Sites = StringList{"blog.invalid", "photos.invalid"};
    engine_.SiteLinks = StringList{"pending"};
    // 70301 was gathered before, by an address in capitals, and is no longer pending.
    std::string seen = Link(70301, 2);
    for (char& c : seen) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    engine_.History = StringList{seen};

    engine_.RefreshAll();

    EXPECT_EQ(site_.Requests(), Then({MemberPath("ali"), MemberPath("bahar")}, ListingPaths()));
    EXPECT_EQ(ali.Links, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_TRUE(bahar.Links.Empty());
    // Kept, in reading order: 70101 70103 (recent 1), 70201 70101 (recent 2),
    // 70103 70301 (popular 1). Repeats stay; 70301 is in the history.
    const StringList merged{Link(70101, 6), Link(70103, 5), Link(70201, 4), Link(70101, 6),
                            Link(70103, 5)};
    StringList history{seen, MemberLink(79980), MemberLink(79979)};
    history.AddStrings(merged);
    EXPECT_EQ(engine_.History, history);
    StringList siteLinks{"pending"};
    siteLinks.AddStrings(merged);
    EXPECT_EQ(engine_.SiteLinks, siteLinks);
    EXPECT_EQ(ReadWholeFile("rejected.txt"), "mag.invalid\r\nnews.invalid\r\nzine.invalid\r\n");

    // One interactive operation: a step per member and per listing page.
    const TFWorking& window = *progress_.Window();
    EXPECT_EQ(window.LCaption->text(), "Updating...");
    EXPECT_EQ(window.Progressbar1->minimum(), 0);
    EXPECT_EQ(window.Progressbar1->maximum(), 22);
    EXPECT_EQ(window.Progressbar1->value(), 22);
    EXPECT_TRUE(progress_.Interactive);
    EXPECT_FALSE(progress_.Stopped);
    ExpectEndedWithWindowClosedAndBeep();

    const Lines& lines = log_.Lines();
    const auto sites = std::find(lines.begin(), lines.end(), "Trusted Sites");
    ASSERT_NE(sites, lines.end()) << log_.Text();
    Lines expected{"Trusted Sites", "New 1 ->Parse>4 links>Filter>2 links",
                   "New 2 ->Parse>3 links>Filter>2 links"};
    for (int page = 3; page <= 10; ++page)
        expected.push_back("New " + std::to_string(page) + " ->Parse>0 links>Filter>0 links");
    expected.push_back("Hot 1 ->Parse>3 links>Filter>2 links");
    for (int page = 2; page <= 10; ++page)
        expected.push_back("Hot " + std::to_string(page) + " ->Parse>0 links>Filter>0 links");
    expected.push_back("Total of 6 links>Filter>5 links");
    EXPECT_EQ(Lines(sites, lines.end()), expected) << log_.Text();
}

TEST_F(EngineRefresh, WithoutMembersOrTrustedSitesEveryPageIsReadAndEveryLinkRejected) {
    ServeSiteLinks();
    WriteWholeFile("rejected.txt", "from before\r\n");

    engine_.RefreshAll();

    EXPECT_EQ(site_.Requests(), ListingPaths());
    EXPECT_EQ(progress_.Window()->Progressbar1->maximum(), 20);
    EXPECT_TRUE(engine_.History.Empty());
    EXPECT_TRUE(engine_.SiteLinks.Empty());
    EXPECT_EQ(ReadWholeFile("rejected.txt"),
              "blog.invalid\r\nmag.invalid\r\nnews.invalid\r\nphotos.invalid\r\nzine.invalid\r\n");
    ExpectEndedWithWindowClosedAndBeep();
}

TEST_F(EngineRefresh, ATrustedSiteMatchesOnlyInTheSameLetterCase) {
    ServeSiteLinks();
    engine_.Sites = StringList{"Blog.invalid", "photos.invalid", "ZINE.INVALID"};

    engine_.RefreshAll();

    EXPECT_EQ(engine_.SiteLinks, StringList{Link(70201, 4)});
    EXPECT_EQ(ReadWholeFile("rejected.txt"),
              "blog.invalid\r\nmag.invalid\r\nnews.invalid\r\nzine.invalid\r\n");
}

TEST_F(EngineRefresh, ALostPopularPageFourLosesTheWholeSiteRefreshButNotTheMembers) {
    ServeSiteLinks();
    site_.Answer(ListingPath(true, 4), 500);
    MUser& ali = Follow("ali", "refresh-5.html", MemberLink(79978));
    engine_.Sites = StringList{"blog.invalid", "photos.invalid"};
    engine_.SiteLinks = StringList{"pending"};
    WriteWholeFile("rejected.txt", "from before\r\n");

    engine_.RefreshAll();

    EXPECT_EQ(site_.Requests(), Then({MemberPath("ali")}, ListingPaths(10, 4)));
    EXPECT_EQ(ali.Links, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_EQ(engine_.History, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_EQ(engine_.SiteLinks, StringList{"pending"});
    EXPECT_EQ(ReadWholeFile("rejected.txt"), "from before\r\n");
    EXPECT_EQ(log_.Text().find("Total of"), std::string::npos) << log_.Text();
    ExpectEndedWithWindowClosedAndBeep();
}

// A listing page whose permalink date is not a number raises while it is
// parsed: the error reaches the caller, the progress window does not stay open.
TEST_F(EngineRefresh, AParseErrorReachesTheCallerWithNothingOfTheSitesMerged) {
    ServeSiteLinks();
    ServeListing(true, 2, "date-not-a-number.html");
    MUser& ali = Follow("ali", "refresh-5.html", MemberLink(79978));
    engine_.Sites = StringList{"blog.invalid", "first.invalid"};
    WriteWholeFile("rejected.txt", "from before\r\n");

    EXPECT_THROW(engine_.RefreshAll(), EConvertError);

    EXPECT_EQ(site_.Requests(), Then({MemberPath("ali")}, ListingPaths(10, 2)));
    EXPECT_EQ(ali.Links, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_EQ(engine_.History, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_TRUE(engine_.SiteLinks.Empty());
    EXPECT_EQ(ReadWholeFile("rejected.txt"), "from before\r\n");
    ExpectEndedWithWindowClosedAndBeep();
}

TEST_F(EngineRefresh, StopDuringAMemberLetsItFinishAndSkipsTheRest) {
    ServeSiteLinks();
    MUser& ali = Follow("ali", "refresh-5.html", MemberLink(79978));
    MUser& bahar = Follow("bahar", "refresh-20.html", MemberLink(80018));
    engine_.Sites = StringList{"blog.invalid"};
    WriteWholeFile("rejected.txt", "from before\r\n");
    PressStopOnceAsked(MemberPath("ali"));

    engine_.RefreshAll();

    EXPECT_TRUE(progress_.Stopped);
    EXPECT_EQ(site_.Requests(), Lines{MemberPath("ali")});
    EXPECT_EQ(ali.Links, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_TRUE(bahar.Links.Empty());
    EXPECT_EQ(engine_.History, (StringList{MemberLink(79980), MemberLink(79979)}));
    EXPECT_TRUE(engine_.SiteLinks.Empty());
    EXPECT_EQ(ReadWholeFile("rejected.txt"), "from before\r\n");
    ExpectEndedWithWindowClosedAndBeep();
}

TEST_F(EngineRefresh, StopDuringTheListingsMergesWhatThePagesReadGave) {
    ServeSiteLinks();
    engine_.Sites = StringList{"blog.invalid", "photos.invalid"};
    PressStopOnceAsked(ListingPath(false, 2));

    engine_.RefreshAll();

    EXPECT_TRUE(progress_.Stopped);
    EXPECT_EQ(site_.Requests(), ListingPaths(2, 0));
    const StringList merged{Link(70101, 6), Link(70103, 5), Link(70201, 4), Link(70101, 6)};
    EXPECT_EQ(engine_.History, merged);
    EXPECT_EQ(engine_.SiteLinks, merged);
    EXPECT_EQ(ReadWholeFile("rejected.txt"), "mag.invalid\r\nnews.invalid\r\n");
    ExpectEndedWithWindowClosedAndBeep();
}

}  // namespace
