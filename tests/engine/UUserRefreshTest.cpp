// A member's refresh against a local site serving the member's pages, and the
// member-page scan.
//
// The pages are tests/fixtures/member/refresh-*.html: refresh-20 holds items
// 80020 down to 80001, refresh-10 79990 to 79981, refresh-5 79980 to 79976,
// refresh-6 79975 to 79970 (each item's day is 6 - item % 5), refresh-none no
// item, and refresh-quirks the lines that test the scan's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UVelkaro.h"
#include "platform/Errors.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

// The fixtures root is joined with no separator added, so it has to end in one; "refresh-5.html"
// becomes that root followed by "member/refresh-5.html".
std::string FixturePath(const std::string& name) {
    return std::string(VELKARO_FIXTURES) + "member/" + name;
}

// Builds the second log line of a refresh that found links: entries joined by ", " with a "."
// after the last, so {a, b} gives "a, b." and an empty list gives the empty string.
std::string Joined(const StringList& links) {
    std::string text;
    for (int i = 0; i < links.Count(); ++i) text += links[i] + (i + 1 < links.Count() ? ", " : ".");
    return text;
}

// Keeps a's entries, then b's, repeats included; the tests use it to spell out new links placed in
// front of old ones, or history followed by new links.
StringList Concat(const StringList& a, const StringList& b) {
    StringList both;
    both.AddStrings(a);
    both.AddStrings(b);
    return both;
}

// An engine whose site is a local one and whose temp folder is a scratch
// folder, with one member, "ali"; the log on at the given level.
class MemberRefresh : public ::testing::Test {
protected:
    // site_, log_ and temp_ are declared before engine_, so they exist before the engine is built,
    // and the log captures the line the engine writes when it starts.
    explicit MemberRefresh(int logLevel = 1) : log_(logLevel) {
        engine_.Address = site_.BaseUrl();
        engine_.TempDir = temp_.Path();
        engine_.Downloader->OfflineFolder = temp_ / "offline/";
        member_ = engine_.Users->Add();
        member_->ID = "ali";
        // Taken last, so Logged() leaves out every line written while the engine and the member
        // were being set up.
        mark_ = log_.Lines().size();
    }

    // The log lines that the test wrote (the engine's start wrote the first).
    Lines Logged() const {
        return Lines(log_.Lines().begin() + static_cast<long>(mark_), log_.Lines().end());
    }

    // Page K + 1 of ali's links is Fixtures[K]; any other page answers 404.
    void ServePages(const std::vector<std::string>& fixtures, const std::string& id = "ali") {
        // Fixture k is served as page k + 1, so {"refresh-20.html", "refresh-10.html"} serves
        // pages 1 and 2 and leaves page 3 unserved; id is put into the path as given, so callers
        // pass an already-escaped segment when they check escaping.
        for (std::size_t k = 0; k < fixtures.size(); ++k)
            site_.Serve(PagePath(id, static_cast<int>(k) + 1),
                        ReadWholeFile(FixturePath(fixtures[k])));
    }
    // Only the path, with no site base; the same string serves a page and is compared with the
    // site's recorded requests.
    static std::string PagePath(const std::string& id, int page) {
        return "/users/" + id + "/links/submitted?page=" + std::to_string(page);
    }

    // The address of item N of the fixture pages.
    std::string Link(int n) const {
        // BaseUrl() is used as ending in a slash; item 80020 gives 80020 % 5 = 0, day 6,
        // ".../permlink/2009/4/6/80020", and 79987 gives 79987 % 5 = 2, day 4.
        return site_.BaseUrl() + "permlink/2009/4/" + std::to_string(6 - n % 5) + "/" +
               std::to_string(n);
    }
    // Items First down to Last.
    StringList Links(int first, int last) const {
        StringList links;
        // Counts down and includes both ends: Links(80020, 80016) gives five addresses, and a
        // first below last gives none.
        for (int n = first; n >= last; --n) links.Add(Link(n));
        return links;
    }

    // Every request the local site saw, including those answered 404 or 500, as the failure tests
    // count them.
    std::size_t Downloads() const { return site_.Requests().size(); }

    LocalSite site_;
    LogCapture log_;
    ScratchFolder temp_;
    MVelkaro engine_;
    MUser* member_ = nullptr;
    std::size_t mark_ = 0;
};

class MemberRefreshDetailed : public MemberRefresh {
protected:
    // Level 2 is the level at which the detailed test expects the "Refreshing", "Download:",
    // "Starting parsing" and "Found" lines.
    MemberRefreshDetailed() : MemberRefresh(2) {}
};

// Last is the first item on page one, so the refresh stops after one page, returns true and leaves
// Last, Links and History as they were.
TEST_F(MemberRefresh, LastFirstOnPageOneCostsOneDownloadAndChangesNothing) {
    ServePages({"refresh-20.html", "refresh-10.html"});
    member_->Last = Link(80020);
    member_->Links = StringList{"old 1", "old 2"};
    engine_.History.Assign(StringList{"old 1", "old 2"});

    EXPECT_TRUE(member_->Refresh());

    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(Logged(), (Lines{"ali>Parse>Done.>No new link"}));
    EXPECT_EQ(member_->Last, Link(80020));
    EXPECT_EQ(member_->Links, (StringList{"old 1", "old 2"}));
    EXPECT_EQ(engine_.History, (StringList{"old 1", "old 2"}));
}

// Page 2 reads 79990, 79989, 79988, 79987, so the three items in front of Last and all 20 of page
// one are gathered: 20 + 3 = 23.
TEST_F(MemberRefresh, LastOnPageTwoTakesEverythingInFrontOfIt) {
    ServePages({"refresh-20.html", "refresh-10.html", "refresh-5.html"});
    member_->Last = Link(79987);  // index 3 of page 2
    member_->Links = StringList{"old 1", "old 2"};
    engine_.History.Assign(StringList{"seen"});

    EXPECT_TRUE(member_->Refresh());

    const StringList gathered = Concat(Links(80020, 80001), Links(79990, 79988));
    ASSERT_EQ(gathered.Count(), 23);
    EXPECT_EQ(Downloads(), 2u);
    EXPECT_EQ(Logged(), (Lines{"ali>Parse>Parse>Done.>23 New links:", Joined(gathered)}));
    EXPECT_EQ(member_->Last, Link(80020));
    // New links go in front of the member's old ones, but after what History already held.
    EXPECT_EQ(member_->Links, Concat(gathered, StringList{"old 1", "old 2"}));
    EXPECT_EQ(engine_.History, Concat(StringList{"seen"}, gathered));
    // Page 3 is served but never asked for, because Last was met on page 2.
    EXPECT_EQ(site_.Requests(), (Lines{PagePath("ali", 1), PagePath("ali", 2)}));
}

// A further page is read only while the links gathered number at most 25; Last is never met here,
// yet Refresh returns true.
TEST_F(MemberRefresh, ReadingGoesOnAtTwentyFiveLinksAndStopsBeyond) {
    struct Case {
        std::string id;
        std::vector<std::string> pages;
        std::size_t downloads;
        int gathered;
    };
    // 20 + 5 = 25 reads a third page; 20 + 6 = 26 stops without meeting Last.
    const Case cases[] = {
        {"bahar",
         {"refresh-20.html", "refresh-5.html", "refresh-6.html", "refresh-10.html"},
         3,
         31},
        {"cyrus", {"refresh-20.html", "refresh-6.html", "refresh-10.html"}, 2, 26}};
    // Both members use the same site, so each case's downloads are the growth of the shared
    // request count.
    std::size_t downloads = 0;
    for (const Case& test : cases) {
        MUser* member = engine_.Users->Add();
        member->ID = test.id;
        // Link(1) is on no fixture page, so only the 25-link rule ends the reading: bahar reads
        // 20, 5 and 6, which is 31, and stops there; cyrus reads 20 and 6, which is 26, and stops
        // there.
        member->Last = Link(1);
        ServePages(test.pages, test.id);

        EXPECT_TRUE(member->Refresh());

        EXPECT_EQ(Downloads() - downloads, test.downloads) << test.id;
        downloads = Downloads();
        EXPECT_EQ(member->Links.Count(), test.gathered) << test.id;
        EXPECT_EQ(member->Last, Link(80020)) << test.id;
        std::string expected = test.id;
        for (std::size_t k = 0; k < test.downloads; ++k) expected += ">Parse";
        expected += ">Done.>" + std::to_string(test.gathered) + " New links:";
        // Both cases log into one capture, so the line is searched as a whole line within the full
        // text, for example "cyrus>Parse>Parse>Done.>26 New links:".
        EXPECT_NE(log_.Text().find("\n" + expected + "\n"), std::string::npos) << log_.Text();
    }
}

// Scheme, host and path are all upper-cased, and the match still ends the reading at 80015 on page
// one; Last then takes the page's own spelling.
TEST_F(MemberRefresh, LastIsFoundIgnoringLetterCase) {
    ServePages({"refresh-20.html", "refresh-10.html"});
    std::string last = Link(80015);
    for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    member_->Last = last;

    EXPECT_TRUE(member_->Refresh());

    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(member_->Links, Links(80020, 80016));
    EXPECT_EQ(member_->Last, Link(80020));
}

// Ten links, then four empty pages: after five pages without meeting Last the refresh gives up and
// returns false, yet keeps the ten links in Links and History and sets Last to the newest, 79990.
TEST_F(MemberRefresh, FivePagesWithoutAnEndKeepWhatTheyGaveAndFail) {
    ServePages({"refresh-10.html", "refresh-none.html", "refresh-none.html", "refresh-none.html",
                "refresh-none.html", "refresh-20.html"});

    EXPECT_FALSE(member_->Refresh());

    const StringList gathered = Links(79990, 79981);
    EXPECT_EQ(Downloads(), 5u);  // never a sixth
    EXPECT_EQ(Logged(), (Lines{"ali>Parse>Parse>Parse>Parse>Parse>Error while refereshing ali, "
                               "inifinite loop.>Error while refereshing ali>10 New links:",
                               Joined(gathered)}));
    EXPECT_EQ(member_->Links, gathered);
    EXPECT_EQ(engine_.History, gathered);
    EXPECT_EQ(member_->Last, Link(79990));
}

// A 500 on page one writes the error line twice, returns false and changes nothing; the foreign
// Last shows it is not replaced.
TEST_F(MemberRefresh, AFailedFirstPageIsLoggedTwiceAndChangesNothing) {
    site_.Answer(PagePath("ali", 1), 500);
    member_->Last = "http://elsewhere.invalid/permlink/2009/1/1/1";
    member_->Links = StringList{"old"};

    EXPECT_FALSE(member_->Refresh());

    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(Logged(),
              (Lines{"ali>Error while refereshing ali>Error while refereshing ali>No new link"}));
    EXPECT_EQ(member_->Last, "http://elsewhere.invalid/permlink/2009/1/1/1");
    EXPECT_EQ(member_->Links, StringList{"old"});
    EXPECT_TRUE(engine_.History.Empty());
}

// Page 2 answers 404 after page one gave 20 links; these are kept and Last moves to 80020, though
// Refresh returns false.
TEST_F(MemberRefresh, AFailedSecondPageKeepsWhatTheFirstGave) {
    ServePages({"refresh-20.html"});  // page 2 answers 404
    member_->Links = StringList{"old"};

    EXPECT_FALSE(member_->Refresh());

    const StringList gathered = Links(80020, 80001);
    EXPECT_EQ(Downloads(), 2u);
    EXPECT_EQ(
        Logged(),
        (Lines{"ali>Parse>Error while refereshing ali>Error while refereshing ali>20 New links:",
               Joined(gathered)}));
    EXPECT_EQ(member_->Links, Concat(gathered, StringList{"old"}));
    EXPECT_EQ(engine_.History, gathered);
    EXPECT_EQ(member_->Last, Link(80020));
}

// Last is on no page, so reading stops at 20 + 10 = 30; the new 80020 is added although Links and
// History already hold it, so each holds it twice.
TEST_F(MemberRefresh, AVanishedLastTakesEverythingAgainEvenWhatTheHistoryHolds) {
    ServePages({"refresh-20.html", "refresh-10.html", "refresh-5.html"});
    member_->Last = Link(1);
    member_->Links = StringList{Link(80020)};
    engine_.History.Assign(StringList{Link(80020)});

    EXPECT_TRUE(member_->Refresh());

    const StringList gathered = Concat(Links(80020, 80001), Links(79990, 79981));
    EXPECT_EQ(Downloads(), 2u);
    EXPECT_EQ(member_->Links, Concat(gathered, StringList{Link(80020)}));
    EXPECT_EQ(engine_.History, Concat(StringList{Link(80020)}, gathered));
}

// The empty first page counts as a read page, and the reading goes on to page 2, where it finds
// Last after 80020, 80019 and 80018.
TEST_F(MemberRefresh, AnEmptyPageDoesNotStopTheReading) {
    ServePages({"refresh-none.html", "refresh-20.html"});
    member_->Last = Link(80017);

    EXPECT_TRUE(member_->Refresh());

    EXPECT_EQ(Downloads(), 2u);
    EXPECT_EQ(member_->Links, Links(80020, 80018));
}

// A member's ID and the path segment that it becomes in the addresses of the member's pages.
struct IdInAddress {
    std::string id;
    std::string segment;
};

// Letters, digits, "-._~", the sub-delimiters, ":" and "@" stay as they are; "/", "?", "#", "%",
// space, controls and bytes above 0x7F become upper-case %XX byte by byte; "." and ".." are
// escaped whole, while "..." and the empty ID stay unchanged.
TEST_F(MemberRefresh, PageAddressesKeepTheIdWithinOnePathSegment) {
    const std::string base = site_.BaseUrl() + "users/";
    const IdInAddress cases[] = {
        {"ali", "ali"},
        {"Ali-Reza_7~", "Ali-Reza_7~"},
        {"john.doe", "john.doe"},
        {"a!$&'()*+,;=:@b", "a!$&'()*+,;=:@b"},  // the rest of a path segment's characters
        {"ali reza", "ali%20reza"},
        {"../admin", "..%2Fadmin"},
        {"x?page=9#top", "x%3Fpage=9%23top"},
        {"50%&a=b;c+d", "50%25&a=b;c+d"},
        {"\"<>[]\\^`{|}", "%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
        {"\xD8\xB9\xD9\x84\xDB\x8C", "%D8%B9%D9%84%DB%8C"},
        {"a\\b\r\n\t\x7F", "a%5Cb%0D%0A%09%7F"},
        {".", "%2E"},  // the folder itself, or the one above it
        {"..", "%2E%2E"},
        {"...", "..."},
        {"", ""},
    };
    for (const auto& test : cases) {
        member_->ID = test.id;
        EXPECT_EQ(member_->PageURL(3), base + test.segment + "/links/submitted?page=3") << test.id;
    }
}

// /secret and /links/submitted serve the 20-item page, so an ID that left its path segment would
// gather 80020 and the items after it instead of refresh-10's ten.
TEST_F(MemberRefresh, AnIdCannotLeadTheRefreshElsewhereOnTheSite) {
    site_.Serve("/secret", ReadWholeFile(FixturePath("refresh-20.html")));
    site_.Serve("/links/submitted", ReadWholeFile(FixturePath("refresh-20.html")));
    const IdInAddress cases[] = {
        {"../../secret?page=9#x y", "..%2F..%2Fsecret%3Fpage=9%23x%20y"},
        {"..", "%2E%2E"},
    };
    std::size_t requested = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id);
        // The pages are served under the escaped segment, because PagePath does not escape.
        ServePages({"refresh-10.html", "refresh-none.html", "refresh-none.html",
                    "refresh-none.html", "refresh-none.html"},
                   test.segment);
        member_->ID = test.id;
        // Links and Last are emptied, so each case starts alike and no Last can end the reading
        // before the five-page limit.
        member_->Links.Clear();
        member_->Last.clear();

        EXPECT_FALSE(member_->Refresh());  // the five pages without an end

        const Lines requests = site_.Requests();
        // requested holds the request count of earlier cases, so this case must add exactly its
        // five page requests.
        ASSERT_EQ(requests.size(), requested + 5);
        for (int page = 1; page <= 5; ++page)
            EXPECT_EQ(requests[requested + page - 1], PagePath(test.segment, page));
        EXPECT_EQ(member_->Links, Links(79990, 79981));
        requested = requests.size();
    }
}

TEST_F(MemberRefreshDetailed, TheDetailedLogNamesTheMemberAndEveryAddressFound) {
    ServePages({"refresh-5.html"});
    member_->Last = Link(79978);

    EXPECT_TRUE(member_->Refresh());

    const Lines& lines = log_.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("Refreshing ali>Download: " + site_.Url(PagePath("ali", 1)), 0), 0u)
        << lines[1];
    const std::string text = log_.Text();
    const std::size_t scan = text.find("Starting parsing \"" + temp_ / "temp.html" + "\"");
    ASSERT_NE(scan, std::string::npos) << text;
    std::size_t at = scan;
    for (int n = 79980; n >= 79976; --n) {
        at = text.find("\n     Found : " + Link(n), at);
        ASSERT_NE(at, std::string::npos) << n << "\n" << text;
    }
    EXPECT_NE(text.find(">Done.", at), std::string::npos) << text;
}

// ---- The member-page scan ----------------------------------------------------

TEST_F(MemberRefresh, TheScanTakesTheFirstPermalinkOfEachLineAsWritten) {
    // The list is replaced, not extended: "from before" is gone; each relative address comes back
    // with the site's base in front.
    StringList found{"from before"};
    engine_.ScanPage(FixturePath("refresh-quirks.html"), found);

    const std::string site = site_.BaseUrl();
    EXPECT_EQ(found,
              (StringList{
                  site + "permlink/2009/4/6/81001",  // the second marker of its line is not read
                  site,                              // no double quote after the marker
                  site + "permlink/2009/4/6/81006?from=ali&amp;page=1",
                  site + "permlinks/81007",
                  site + "permlink/2009/4/6/81009",
                  site + "permlink/2009/4/6/81001",  // repeats stay
                  site + "permlink",
                  site + "permlink/2009/4/6/81010/\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
                  site + "permlink/2009/4/6/81011",
              }));
}

// A missing file is logged and returned from, leaving the list untouched, unlike the unreadable
// path below.
TEST_F(MemberRefresh, ScanningAMissingFileLeavesTheListAsItWas) {
    StringList found{"kept 1", "kept 2"};
    engine_.ScanPage(temp_ / "missing.html", found);

    EXPECT_EQ(found, (StringList{"kept 1", "kept 2"}));
    EXPECT_TRUE(log_.Lines().back().ends_with(">Parse>File does not exist.")) << log_.Text();
}

// Once the file is read, the list is emptied even when nothing is found.
TEST_F(MemberRefresh, ScanningAPageWithoutLinksEmptiesTheList) {
    StringList found{"from before"};
    engine_.ScanPage(FixturePath("refresh-none.html"), found);
    EXPECT_TRUE(found.Empty());
}

// The scratch folder itself exists but cannot be read as a file, so ScanPage throws EInOutError
// instead of logging.
TEST_F(MemberRefresh, AFileThatCannotBeReadRaises) {
    StringList found;
    EXPECT_THROW(engine_.ScanPage(temp_.Path(), found), EInOutError);
}

// ScanTempPage reads temp.html from TempDir; the leading "/" of the href is joined to the base
// without doubling the slash.
TEST_F(MemberRefresh, TheTempPageScanReadsTheScratchFile) {
    WriteWholeFile(temp_ / "temp.html", "<a href=\"/permlink/2009/4/6/5\">x</a>\n");
    StringList found;
    engine_.ScanTempPage(found);
    EXPECT_EQ(found, StringList{site_.BaseUrl() + "permlink/2009/4/6/5"});
}

}  // namespace
