// The ring of pages without a window: how it is filled, and what leaving a
// page does to the pending lists, to the page and to the page that loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/PageRing.h"
#include "engine/UVelkaro.h"
#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kSite = "http://quandelor.invalid/";

std::string Link(int item) {
    return kSite + "permlink/2009/4/6/" + std::to_string(item);
}

class PageRingTest : public ::testing::Test {
protected:
    PageRingTest() {
        engine_.Address = kSite;
        ring_.PageCount = 10;
    }

    void Follow(std::initializer_list<int> items) {
        MUser* member = engine_.Users->Add();
        member->ID = "member" + std::to_string(engine_.Users->Count());
        for (int item : items) member->Links.Add(Link(item));
    }
    void AddSiteLinks(int from, int to) {
        for (int item = from; item <= to; ++item) engine_.SiteLinks.Add(Link(item));
    }
    int Pending() const { return engine_.SiteLinks.Count() + engine_.Users->LinkCount(); }

    ScratchCurrentFolder folder_;
    MVelkaro engine_;
    PageRing ring_;
};

TEST_F(PageRingTest, AFillGivesTheBestLinksFirstAndTheSiteAddressToTheRest) {
    Follow({60003, 60001});
    engine_.SiteLinks.Add(Link(60002));
    ring_.PageURLs.Add("from an earlier fill");
    ring_.Fill(engine_);
    EXPECT_EQ(ring_.PageURLs.Items(), (Texts{Link(60003), Link(60002), Link(60001), kSite, kSite,
                                             kSite, kSite, kSite, kSite, kSite}));
    EXPECT_EQ(Pending(), 3);  // a link leaves the pending lists only when its page is left

    engine_.Users->ClearLinks();
    engine_.SiteLinks.Clear();
    ring_.Fill(engine_);
    EXPECT_EQ(ring_.PageURLs.Items(), Texts(10, kSite));

    // More links than pages: the ten best.
    AddSiteLinks(60001, 60013);
    ring_.Fill(engine_);
    EXPECT_EQ(ring_.PageURLs.Count(), 10);
    EXPECT_EQ(ring_.PageURLs[0], Link(60013));
    EXPECT_EQ(ring_.PageURLs[9], Link(60004));
}

// Thirteen links on ten pages, left in Next order: each departure removes the
// page's link, gives the page the best link that stands on no page, and loads
// the page five along the ring.
TEST_F(PageRingTest, LeavingAPageTakesItsLinkGivesItTheNextAndLoadsThePageFiveAlong) {
    AddSiteLinks(60001, 60013);
    ring_.Fill(engine_);

    const int loads[] = {6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
    for (int left = 1; left <= 10; ++left) {
        const std::string read = ring_.PageURLs[left - 1];
        EXPECT_EQ(ring_.Leave(engine_, left), loads[left - 1]) << "leaving " << left;
        EXPECT_EQ(engine_.SiteLinks.IndexOf(read), -1) << read;
    }
    // The first three pages left got the three links on no page, the rest the
    // site's address.
    EXPECT_EQ(ring_.PageURLs.Items(), (Texts{Link(60003), Link(60002), Link(60001), kSite, kSite,
                                             kSite, kSite, kSite, kSite, kSite}));
    EXPECT_EQ(engine_.SiteLinks.Items(), (Texts{Link(60001), Link(60002), Link(60003)}));

    // A page that holds the site's address removes nothing when it is left.
    EXPECT_EQ(ring_.Leave(engine_, 4), 9);
    EXPECT_EQ(Pending(), 3);
    EXPECT_EQ(ring_.PageURLs[3], kSite);
}

// A link pending with a member and with the trusted sites stands on two pages
// after a fill. Leaving the first takes out the site's copy only: the member's
// copy stays pending, shown on the second page, and is given to no other page.
// Leaving the second page takes it out.
TEST_F(PageRingTest, ALinkPendingTwiceStandsOnTwoPagesAndLeavesWithThem) {
    Follow({60005});
    engine_.SiteLinks.Add(Link(60005));
    engine_.SiteLinks.Add(Link(60001));
    ring_.Fill(engine_);
    ASSERT_EQ(ring_.PageURLs.Items(), (Texts{Link(60005), Link(60005), Link(60001), kSite, kSite,
                                             kSite, kSite, kSite, kSite, kSite}));

    ring_.Leave(engine_, 1);
    EXPECT_EQ(engine_.SiteLinks.Items(), Texts{Link(60001)});
    EXPECT_EQ(engine_.Users->GetUser(1)->Links.Items(), Texts{Link(60005)});
    EXPECT_EQ(ring_.PageURLs[0], kSite);

    ring_.Leave(engine_, 2);
    EXPECT_EQ(engine_.Users->LinkCount(), 0);
    EXPECT_EQ(engine_.SiteLinks.Items(), Texts{Link(60001)});
    EXPECT_EQ(ring_.PageURLs[1], kSite);
}

// A reader goes back to a page left a moment ago, as after one Next too many:
// the page still shows the link read there, and leaving it again takes nothing
// out of the lists; its new link waits, and shows once the ring has loaded it.
// Walked on to the end, by Next and by going back, every link is shown before
// it leaves the lists, the count falls only when a page that showed an unread
// link is left, and it reaches 0.
TEST_F(PageRingTest, GoingBackToAPageLeftBeforeShowsItsLinkAgainAndLosesNone) {
    AddSiteLinks(60001, 60020);
    ring_.Fill(engine_);
    std::set<std::string> seen;
    std::set<std::string> read;
    int active = 1;
    const auto arrive = [&](int page) {
        active = page;
        seen.insert(ring_.Shown(page));
    };
    const auto leaveFor = [&](int page) {
        const std::string shown = ring_.Shown(active);
        const bool unread = shown != kSite && !read.contains(shown);
        const int pending = Pending();
        ring_.Leave(engine_, active);
        EXPECT_EQ(Pending(), unread ? pending - 1 : pending) << "leaving " << shown;
        read.insert(shown);
        // A link that is no longer pending has been shown.
        for (int item = 60001; item <= 60020; ++item) {
            const bool pendingStill = engine_.SiteLinks.IndexOf(Link(item)) >= 0;
            EXPECT_TRUE(pendingStill || seen.contains(Link(item))) << Link(item) << " taken unseen";
        }
        arrive(page);
    };
    const auto next = [&] { leaveFor(active % 10 + 1); };
    arrive(1);

    next();
    next();
    leaveFor(1);  // back to the first page: it shows what was read there
    EXPECT_EQ(ring_.Shown(1), Link(60020));
    EXPECT_EQ(ring_.PageURLs[0], Link(60010));  // its new link waits for the ring
    next();
    leaveFor(1);  // back again, and on
    for (int step = 0; step < 60 && Pending() > 0; ++step) next();

    EXPECT_EQ(Pending(), 0);
    for (int item = 60001; item <= 60020; ++item)
        EXPECT_TRUE(seen.contains(Link(item))) << Link(item) << " never shown";
}

// A page chosen while the departure loads it shows its new link, and leaving
// it takes that link out.
TEST_F(PageRingTest, APageLoadedByThisDepartureShowsItsNewLink) {
    AddSiteLinks(60001, 60012);
    ring_.Fill(engine_);
    for (int left = 1; left <= 5; ++left) ring_.Leave(engine_, left);
    ASSERT_EQ(ring_.PageURLs[0], Link(60002));
    EXPECT_EQ(ring_.Shown(1), Link(60012));

    EXPECT_EQ(ring_.Leave(engine_, 6), 1);  // page 1 loads as page 6 is left
    EXPECT_EQ(ring_.Shown(1), Link(60002));
    const int pending = Pending();
    ring_.Leave(engine_, 1);
    EXPECT_EQ(Pending(), pending - 1);
    EXPECT_EQ(engine_.SiteLinks.IndexOf(Link(60002)), -1);
}

// Half the ring is taken to the nearest whole page, an exact half going to the
// even neighbour.
TEST_F(PageRingTest, ThePageLoadedLiesHalfTheRingBack) {
    struct Case {
        int pages;
        int left;
        int loaded;
    };
    for (const Case& c :
         {Case{10, 3, 8}, Case{10, 6, 1}, Case{10, 10, 5}, Case{9, 1, 6}, Case{9, 5, 1},
          Case{7, 1, 4}, Case{5, 1, 4}, Case{3, 1, 2}, Case{1, 1, 1}}) {
        ring_.PageCount = c.pages;
        ring_.Fill(engine_);
        EXPECT_EQ(ring_.Leave(engine_, c.left), c.loaded)
            << c.pages << " pages, leaving " << c.left;
    }
}

// The site moves: setaddress moves the pending links, and the ring moves its
// pages' links the same way, from the address they were under. Leaving each
// page then takes its link out of the lists once, no page is given a link that
// stands on another or was read, and the pages of the site's own address hold
// the new one.
TEST_F(PageRingTest, AfterTheSiteMovesLeavingEachPageReadsEachLinkOnce) {
    const std::string moved = "https://elsewhere.invalid/q/";
    Follow({60012, 60011});
    AddSiteLinks(60001, 60010);
    ring_.PageCount = 13;  // a page more than links: the site's address on page 13
    ring_.Fill(engine_);
    ring_.Leave(engine_, 1);  // 60012 read; page 1 gets the site's address

    engine_.setaddress(moved);
    ring_.Rebase(engine_, kSite);
    EXPECT_EQ(ring_.PageURLs[0], moved);
    EXPECT_EQ(ring_.PageURLs[1], moved + "permlink/2009/4/6/60011");
    EXPECT_EQ(ring_.PageURLs[12], moved);

    Texts read;
    for (int left = 2; left <= 13; ++left) {
        const std::string link = ring_.PageURLs[left - 1];
        const int pending = Pending();
        ring_.Leave(engine_, left);
        if (link == moved) continue;  // the site's own address
        EXPECT_EQ(Pending(), pending - 1) << link;
        EXPECT_EQ(std::count(read.begin(), read.end(), link), 0) << link << " read twice";
        read.push_back(link);
    }
    EXPECT_EQ(read.size(), 11u);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(ring_.PageURLs.Items(), Texts(13, moved));
}

}  // namespace
