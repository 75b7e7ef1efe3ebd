#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "engine/UQuandelorLinks.h"
#include "platform/Errors.h"
#include "testkit/LogCapture.h"
#include "testkit/SitePages.h"
#include "testkit/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kSite = "http://quandelor.invalid/";

const std::string kListings = std::string(VELKARO_FIXTURES) + "listing/";

std::string Listing(const std::string& name) {
    return kListings + name + ".html";
}

auto Fields(const MQuandelorLink& l) {
    return std::tuple(l.ID, l.Votes, l.Title, l.URL, l.Hits, l.Language, l.MediaType, l.Description,
                      l.User, l.Category, l.Permalink, l.Year, l.Month, l.Day, l.Site);
}

std::vector<std::string> Ids(const MQuandelorLinks& links) {
    std::vector<std::string> ids;
    for (int i = 1; i <= links.Count(); ++i) ids.push_back(links.GetLink(i)->ID);
    return ids;
}

// How many of this process's open files are File.
int OpenDescriptorsOf(const std::string& file) {
    int count = 0;
    const auto target = std::filesystem::canonical(file);
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(fd.path(), error) == target) ++count;
    }
    return count;
}

const std::string kDescription = "\t\t\tWhat the story is about.";

TEST(LinkListParse, ReadsEveryFieldOfEveryIconVariant) {
    MQuandelorLinks links;
    ASSERT_TRUE(links.Parse(Listing("icon-variants"), kSite));
    const std::string permalink = kSite + "permlink/";
    const std::vector<MQuandelorLink> expected = {
        {"50001", 127, "Language and media icon", "http://www.Example.invalid/story.html", 3456, 2,
         2, kDescription, "arash", 1, permalink + "2009/4/6/50001", 2009, 4, 6, "example.invalid"},
        {"50002", 8, "Language icon only", "https://news.invalid/today", 75, 3, 1, kDescription,
         "bahar", 2, permalink + "2009/3/28/50002", 2009, 3, 28, "news.invalid"},
        {"50003", 0, "Media icon only", "http://video.invalid/watch?v=1", 1002, 7, 4, kDescription,
         "cyrus", 3, permalink + "2008/12/31/50003", 2008, 12, 31, "video.invalid"},
        {"50004", 2009, "No icon line", "http://plain.invalid/", 5, 7, 7, kDescription, "dara", 4,
         permalink + "2009/1/2/50004", 2009, 1, 2, "plain.invalid"},
        {"50005", 45, "Neither language nor media", "http://rated.invalid/x", 61, 7, 1,
         kDescription, "elham", 5, permalink + "2009/4/5/50005", 2009, 4, 5, "rated.invalid"},
        {"50006", 3, "Both languages, audio", "http://sound.invalid/ep1", 17, 4, 3, kDescription,
         "farid", 7, permalink + "2009/2/14/50006", 2009, 2, 14, "sound.invalid"},
        {"50007", 6, "French, flash", "http://anim.invalid/play", 28, 5, 5, kDescription, "golnar",
         6, permalink + "2009/4/1/50007", 2009, 4, 1, "anim.invalid"},
        {"50008", 9, "Arabic, text type", "http://arab.invalid/", 33, 6, 7, kDescription, "hamid",
         8, permalink + "2009/4/6/50008", 2009, 4, 6, "arab.invalid"},
    };
    ASSERT_EQ(links.Count(), static_cast<int>(expected.size()));
    for (int i = 1; i <= links.Count(); ++i)
        EXPECT_EQ(Fields(*links.GetLink(i)), Fields(expected[i - 1])) << "record " << i;
}

TEST(LinkListParse, LogsEachStepOfEveryItem) {
    const std::string file = Listing("icon-variants");
    LogCapture log(2);
    MQuandelorLinks links;
    links.Parse(file, kSite);
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1],
              "Parsing " + file + ">.>V>(127)->U->T->H(3456)->FA->pic->D->arash->society");
    const std::string text = log.Text();
    for (const char* item : {
             ">.>V>(8)->U->T->H(75)->EN->txt->D->bahar->economy",
             ">.>V>(0)->U->T->H(1002)->?\?->vid->D->cyrus->funny",
             ">.>V>(2009)->U->T->H(5)->?\?-?\?->D->dara->politics",
             ">.>V>(45)->U->T->H(61)->?\?->Unknown span found!>txt->D->elham->culture",
             ">.>V>(3)->U->T->H(17)->FA_EN->aud->D->farid->sports",
         })
        EXPECT_NE(text.find(item), std::string::npos) << item;
    EXPECT_EQ(log.Lines().back().substr(log.Lines().back().size() - 8), ">8 links");
}

TEST(LinkListParse, WritesOnlyProblemsAndTheCountAtLevelOne) {
    LogCapture log(1);
    MQuandelorLinks links;
    links.Parse(Listing("icon-variants"), kSite);
    EXPECT_EQ(log.Lines(), (Lines{">Parse>Unknown span found!", "!!!Unknown Type!!!",
                                  "!!!Unknown Category!!!>8 links"}));
}

TEST(LinkListParse, GetLinkCountsFromOneAndRefusesOutsideTheList) {
    MQuandelorLinks links;
    links.Parse(Listing("icon-variants"), kSite);
    LogCapture log(1);
    EXPECT_EQ(links.GetLink(1)->ID, "50001");
    EXPECT_EQ(links.GetLink(8)->ID, "50008");
    EXPECT_EQ(links.GetLink(0), nullptr);
    EXPECT_EQ(links.GetLink(9), nullptr);
    EXPECT_EQ(links.GetLink(-1), nullptr);
    EXPECT_EQ(log.Lines(), (Lines{"Invalid access to Link 0/8", "Invalid access to Link 9/8",
                                  "Invalid access to Link -1/8"}));
}

TEST(LinkListParse, MissingFileOrFolderEmptiesTheListAndGivesFalse) {
    ScratchFolder folder;
    const std::string missing = folder / "temp.html";
    const std::string aFolder = folder / "folder.html";
    std::filesystem::create_directory(aFolder);
    for (const std::string& name : {missing, aFolder}) {
        MQuandelorLinks links;
        links.Parse(Listing("icon-variants"), kSite);
        ASSERT_EQ(links.Count(), 8);
        LogCapture log(1);
        EXPECT_FALSE(links.Parse(name, kSite));
        EXPECT_EQ(links.Count(), 0);
        EXPECT_EQ(log.Lines(), Lines{">Parse>" + name + " does no exist."});
    }
}

TEST(LinkListParse, FileThatCannotBeReadRaisesInOutError) {
    // Reading the process's own memory from its start fails: a file that
    // exists, opens, and cannot be read.
    MQuandelorLinks links;
    links.AddNew();
    EXPECT_THROW(links.Parse("/proc/self/mem", kSite), EInOutError);
    EXPECT_EQ(links.Count(), 0);
}

TEST(LinkListParse, PageWithoutItemsGivesTrueAndNoRecord) {
    for (const std::string name : {"empty", "no-items"}) {
        MQuandelorLinks links;
        links.AddNew();
        LogCapture log(1);
        EXPECT_TRUE(links.Parse(Listing(name), kSite)) << name;
        EXPECT_EQ(links.Count(), 0) << name;
        EXPECT_EQ(log.Lines(), Lines{">Parse>0 links"}) << name;
    }
}

TEST(LinkListParse, SecondPageReplacesTheFirst) {
    MQuandelorLinks links;
    links.Parse(Listing("icon-variants"), kSite);
    links.Parse(Listing("member-without-link"), kSite);
    EXPECT_EQ(Ids(links), (std::vector<std::string>{"50101", "48201"}));
}

TEST(LinkListParse, PermalinkStandsOnTheSiteAddressGiven) {
    MQuandelorLinks links;
    links.Parse(Listing("member-without-link"), "http://127.0.0.1:8080/");
    EXPECT_EQ(links.GetLink(1)->Permalink, "http://127.0.0.1:8080/permlink/2007/11/9/50101");
}

TEST(LinkListParse, MemberWithoutLinkIsAQuestionMarkAndTheCategoryComesALineLater) {
    LogCapture log(2);
    MQuandelorLinks links;
    links.Parse(Listing("member-without-link"), kSite);
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.GetLink(1)->User, "?");
    EXPECT_EQ(links.GetLink(1)->Category, 5);
    EXPECT_EQ(links.GetLink(1)->Year, 2007);
    EXPECT_EQ(links.GetLink(2)->User, "arash");
    EXPECT_NE(log.Text().find(">D->culture"), std::string::npos) << "no member in the log";
}

TEST(LinkListParse, CountsThatAreNotWellFormedBecomeZeroAndTheItemStays) {
    LogCapture log(1);
    MQuandelorLinks links;
    links.Parse(Listing("counts-not-well-formed"), kSite);
    ASSERT_EQ(links.Count(), 3);
    // A TAB before the digits, a blank before the hits, plain ASCII digits.
    EXPECT_EQ(std::tuple(links.GetLink(1)->Votes, links.GetLink(1)->Hits), std::tuple(0, 15));
    EXPECT_EQ(std::tuple(links.GetLink(2)->Votes, links.GetLink(2)->Hits), std::tuple(5, 0));
    EXPECT_EQ(std::tuple(links.GetLink(3)->Votes, links.GetLink(3)->Hits), std::tuple(0, 0));
    EXPECT_EQ(log.Lines(), Lines{">Parse>Error in unicode2num (Length does not match)!"
                                 ">Error in unicode2num (219 not found)!"
                                 ">Error in unicode2num (219 not found)!>3 links"});
}

TEST(LinkListParse, ShortTitlesAndDescriptionsBecomeEmpty) {
    MQuandelorLinks links;
    links.Parse(Listing("short-texts"), kSite);
    ASSERT_EQ(links.Count(), 3);
    // An empty title line, one of TABs only, and one holding only its closing characters.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(links.GetLink(i)->Title, "") << i;
    // Five characters, fewer than five, and a described item for comparison.
    EXPECT_EQ(links.GetLink(1)->Description, "");
    EXPECT_EQ(links.GetLink(2)->Description, "");
    EXPECT_EQ(links.GetLink(3)->Description, kDescription);
}

TEST(LinkListParse, ItemWithoutTitleMarkerMergesWithTheNextItem) {
    MQuandelorLinks links;
    links.Parse(Listing("title-marker-missing"), kSite);
    ASSERT_EQ(Ids(links), (std::vector<std::string>{"50501", "48203"}));
    const MQuandelorLink& merged = *links.GetLink(1);
    EXPECT_EQ(std::tuple(merged.Votes, merged.URL, merged.Title, merged.Hits, merged.User),
              std::tuple(11, "http://found.invalid/", "Found title", 2, "bahar"));
    EXPECT_EQ(merged.Permalink, kSite + "permlink/2009/3/3/50502");
}

// The pages with a broken item, each named by what is broken in it.
std::string TestName(const testing::TestParamInfo<BrokenListingPage>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

const std::vector<BrokenListingPage> kBrokenPages = BrokenListingPages();

class LinkListBrokenItem : public testing::TestWithParam<BrokenListingPage> {};

// Each page holds a well-formed item, the broken one, and another well-formed
// item (the page that ends inside an item has no third).
TEST_P(LinkListBrokenItem, IsDroppedWithItsErrorAndTheParseGoesOn) {
    const BrokenListingPage& c = GetParam();
    ScratchFolder folder;
    const std::string page = folder / "temp.html";
    WriteWholeFile(page, c.html);
    LogCapture log(1);
    MQuandelorLinks links;
    EXPECT_TRUE(links.Parse(page, kSite));
    const bool endsInside = c.failingLine == 0;
    const std::vector<std::string> kept =
        endsInside ? std::vector<std::string>{"48201"} : std::vector<std::string>{"48201", "48203"};
    EXPECT_EQ(Ids(links), kept);
    const std::string count = endsInside ? "1" : "2";
    EXPECT_EQ(log.Lines(), Lines{">Parse>Err " + std::to_string(c.error) + ">" + count + " links"});
}

INSTANTIATE_TEST_SUITE_P(EveryError, LinkListBrokenItem, testing::ValuesIn(kBrokenPages), TestName);

// The page up to and including its line LastLine, then the page's last item,
// so that this item's start line comes right after LastLine.
std::string CutAfterLine(const std::string& page, int lastLine) {
    std::size_t end = 0;
    for (int line = 0; line < lastLine; ++line) end = page.find('\n', end) + 1;
    return page.substr(0, end) + page.substr(page.rfind(R"(<div class="link-item">)"));
}

class LinkListItemAfterBrokenOne : public LinkListBrokenItem {};

// A dropped item has read nothing past the line that broke it: the search for
// the next item starts on the line right after that one.
TEST_P(LinkListItemAfterBrokenOne, MayStartRightAfterTheFailingLine) {
    const BrokenListingPage& c = GetParam();
    LogCapture log(1);
    MQuandelorLinks links;
    links.ParseText(CutAfterLine(c.html, c.failingLine), kSite);
    EXPECT_EQ(Ids(links), (std::vector<std::string>{"48201", "48203"}));
    EXPECT_EQ(log.Lines(), Lines{">Err " + std::to_string(c.error) + ">2 links"});
}

// Every error but the first, whose page ends inside the broken item.
INSTANTIATE_TEST_SUITE_P(EveryErrorInsideThePage, LinkListItemAfterBrokenOne,
                         testing::ValuesIn(kBrokenPages.begin() + 1, kBrokenPages.end()), TestName);

TEST(LinkListParse, DatePartThatIsNoNumberEndsTheParseKeepingEarlierRecords) {
    const std::string file = Listing("date-not-a-number");
    MQuandelorLinks links;
    try {
        links.Parse(file, kSite);
        FAIL() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(),
                  "'April' is not a valid integer value\nin file \"" + file + "\"");
    }
    EXPECT_EQ(Ids(links), std::vector<std::string>{"48201"});
    EXPECT_EQ(OpenDescriptorsOf(file), 0);
}

TEST(LinkListParse, EachDatePartIsConvertedBeforeTheNextSlashIsSought) {
    // The year "April" ends in "/", the month "6" in nothing: converting the
    // year raises before the missing "/" after the month could drop the item.
    ScratchFolder folder;
    const std::string page = folder / "temp.html";
    std::string text = ReadWholeFile(Listing("date-not-a-number"));
    const std::string path = "/permlink/2009/April/6/48202";
    text.replace(text.find(path), path.size(), "/permlink/April/6");
    WriteWholeFile(page, text);
    MQuandelorLinks links;
    EXPECT_THROW(links.Parse(page, kSite), EConvertError);
    EXPECT_EQ(Ids(links), std::vector<std::string>{"48201"});
}

// ---- A page in memory ----------------------------------------------------------

// What one parse left: the records, the log at level 2 from the first item on,
// and the message of the error that ended it.
struct ParseOutcome {
    std::vector<decltype(Fields(MQuandelorLink()))> records;
    Lines log;
    std::string error;

    bool operator==(const ParseOutcome&) const = default;
};

void PrintTo(const ParseOutcome& outcome, std::ostream* out) {
    *out << outcome.records.size() << " records, error \"" << outcome.error << "\", log:";
    for (const std::string& line : outcome.log) *out << "\n  " << line;
}

// Parse runs the parse on a list that holds a record from before; Head is the text that it writes
// before the first item, which is taken off the log so that a parse of the file and one of its text
// compare.
template <class Parse>
ParseOutcome Outcome(const std::string& head, Parse parse) {
    ParseOutcome outcome;
    LogCapture log(2);
    MQuandelorLinks links;
    links.AddNew()->ID = "from before";
    try {
        parse(links);
    } catch (const EConvertError& error) {
        outcome.error = error.Message();
    }
    for (int i = 1; i <= links.Count(); ++i) outcome.records.push_back(Fields(*links.GetLink(i)));
    outcome.log = log.Lines();
    if (outcome.log.size() > 1 && outcome.log[1].starts_with(head))
        outcome.log[1].erase(0, head.size());
    return outcome;
}

// Every listing page of the tests, each broken page among them, parsed from its
// file and from its text: the same records, log lines and errors, the file's
// error naming the file.
TEST(LinkListParseText, GivesWhatTheParseOfTheFileGives) {
    ScratchFolder folder;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kListings))
        files.push_back(entry.path().string());
    for (const BrokenListingPage& page : kBrokenPages) {
        files.push_back(folder / (page.name + ".html"));
        WriteWholeFile(files.back(), page.html);
    }
    ASSERT_GT(files.size(), kBrokenPages.size());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const ParseOutcome fromFile =
            Outcome("Parsing " + file, [&](MQuandelorLinks& links) { links.Parse(file, kSite); });
        ParseOutcome fromText = Outcome("Page", [&](MQuandelorLinks& links) {
            Log->Add("Page", 1);
            links.ParseText(ReadWholeFile(file), kSite);
        });
        if (!fromText.error.empty()) fromText.error += "\nin file \"" + file + "\"";
        EXPECT_EQ(fromText, fromFile);
    }
}

}  // namespace
