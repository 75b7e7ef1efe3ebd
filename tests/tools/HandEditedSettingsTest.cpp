// Settings files edited by hand, or written by another build, run through a copy
// of the driver alone in a folder of its own: what the file holds survives a
// start and a save, what a start makes of it is what the save after it leaves,
// and a file the program cannot read is reported instead of written over.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "DriverCopy.h"
#include "testkit/SettingsFile.h"
#include "testkit/SitePages.h"
#include "testkit/TempFolder.h"

namespace {

const std::string kSite = "http://quandelor.invalid/";

std::string Link(int number) {
    return kSite + "permlink/2009/4/6/" + std::to_string(number);
}

std::string Head() {
    return "[quandelor]\r\naddress=" + kSite + "\r\n\r\n";
}

std::string NoSites() {
    return "[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n";
}

// A member's section as the program writes it, with one pending link.
std::string Member(const std::string& id, int link) {
    return "[" + id + "]\r\nid=" + id + "\r\nold_count=1\r\nold_s1=" + Link(link) +
           "\r\nlast=" + Link(link) + "\r\n\r\n";
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    return Lines(lines, "\r\n");
}

class HandEditedSettings : public DriverCopy {
protected:
    std::string SettingsPath() const { return programFolder_ / "Info.ini"; }
    std::string HistoryPath() const { return currentFolder_ / "links.txt"; }
    std::string Settings() const { return ReadWholeFile(SettingsPath()); }

    // One start and save of the program, "velkaro-driver load-save".
    ProgramRun LoadSave() { return Run({"load-save"}); }
    // The same, which must end well; a failed run shows its standard error.
    void LoadSaveSucceeds() {
        const ProgramRun run = LoadSave();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
};

// The fixture of a test run once for each of a list of cases, each case a
// struct whose member Name says what it shows. The name names the test and is
// all that gtest prints of the case, so test names stay the same from run to run.
template <class Case>
class ForEach : public HandEditedSettings, public ::testing::WithParamInterface<Case> {};

template <class Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A settings file as a hand edit leaves it, and the file its first save writes.
struct EditedFile {
    const char* name;
    std::string file;
    std::string saved;
};

using GapsInTheNumbers = ForEach<EditedFile>;

// Members, links and trusted sites numbered with gaps are all kept, in their
// order; a missing number is no member, no link and no site, so the save
// numbers them afresh and writes no section "[]", no empty link and no empty
// site. A number far beyond what the file holds keeps its item too. What the
// save wrote, the next start reads back.
TEST_P(GapsInTheNumbers, LoseNoMemberOrLinkAndAddNoEmptyOne) {
    WriteWholeFile(SettingsPath(), GetParam().file);
    WriteWholeFile(HistoryPath(), Link(1) + "\r\n");
    for (int start = 1; start <= 2; ++start) {
        ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
        EXPECT_EQ(Settings(), GetParam().saved) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandEdits, GapsInTheNumbers,
    ::testing::Values(
        EditedFile{"AMemberListedThirdOfThree",
                   Head() + "[users]\r\ncount=3\r\nid3=bob\r\n\r\n" + Member("bob", 1) + NoSites(),
                   SettingsFileText(kSite, {{"bob", {Link(1)}, Link(1)}})},
        EditedFile{"LinksOneAndSixOfSix",
                   Head() +
                       "[users]\r\ncount=1\r\nid1=bob\r\n\r\n[bob]\r\nid=bob\r\nold_count=6\r\n"
                       "old_s1=" +
                       Link(1) + "\r\nold_s6=" + Link(6) + "\r\nlast=" + Link(1) + "\r\n\r\n" +
                       NoSites(),
                   SettingsFileText(kSite, {{"bob", {Link(1), Link(6)}, Link(1)}})},
        EditedFile{"MembersOneTwoAndFiveOfFive",
                   Head() + "[users]\r\ncount=5\r\nid1=ann\r\nid2=bea\r\nid5=eve\r\n\r\n" +
                       Member("ann", 1) + Member("bea", 2) + Member("eve", 5) + NoSites(),
                   SettingsFileText(kSite, {{"ann", {Link(1)}, Link(1)},
                                            {"bea", {Link(2)}, Link(2)},
                                            {"eve", {Link(5)}, Link(5)}})},
        EditedFile{"SitesOneAndThreeOfThree",
                   Head() + "[users]\r\ncount=1\r\nid1=bob\r\n\r\n" + Member("bob", 1) +
                       "[sites]\r\nurl_Count=3\r\nurl_S1=blog.invalid\r\nurl_S3=photos.invalid\r\n"
                       "links_count=0\r\n\r\n",
                   SettingsFileText(kSite, {{"bob", {Link(1)}, Link(1)}},
                                    {"blog.invalid", "photos.invalid"})},
        EditedFile{"TheHighestNumberThereIs",
                   Head() + "[users]\r\ncount=2147483647\r\nid2147483647=zed\r\n\r\n" +
                       Member("zed", 1) + NoSites(),
                   SettingsFileText(kSite, {{"zed", {Link(1)}, Link(1)}})}),
    CaseName<EditedFile>);

// A UTF-8 byte-order mark, as some editors write one, hides nothing: the site
// address keeps its path, so no stored link is moved onto another address.
TEST_F(HandEditedSettings, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string site = "http://s.invalid/x/";
    const std::string link = site + "permlink/2009/4/6/";
    const std::string settings = SettingsFileText(
        site, {{"pia", {link + "2", link + "1"}, link + "2"}}, {"blog.invalid"}, {link + "3"});
    const std::string history = link + "1\r\n" + link + "2\r\n" + link + "3\r\n";
    WriteWholeFile(SettingsPath(), mark + settings);
    WriteWholeFile(HistoryPath(), mark + history);
    ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(ReadWholeFile(HistoryPath()), history);
}

// A hand-edited file with empty entries, what "read 10" shows from it, and the
// two files the save after it writes.
struct EmptyEntries {
    const char* name;
    std::string file;
    std::optional<std::string> history;  // links.txt, when there is one
    std::vector<std::string> shown;
    std::string saved;
    std::string savedHistory;
};

using ReadingAFileWith = ForEach<EmptyEntries>;

// An empty entry is no link and no member: ten pages show every real link once
// and then the site's address, nothing is left pending, the save adds no empty
// link, no section "[]" and no blank line to links.txt, and the next start
// finds nothing more to read.
TEST_P(ReadingAFileWith, EmptyEntriesShowsEachLinkOnceAndSavesNoEmptyOne) {
    const EmptyEntries& c = GetParam();
    WriteWholeFile(SettingsPath(), c.file);
    if (c.history) WriteWholeFile(HistoryPath(), *c.history);
    for (const std::vector<std::string>& shown : {c.shown, std::vector<std::string>(10, kSite)}) {
        const ProgramRun run = Run({"read", "10"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.output, Lines(shown));
        EXPECT_EQ(Settings(), c.saved);
        EXPECT_EQ(ReadWholeFile(HistoryPath()), c.savedHistory);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandEdits, ReadingAFileWith,
    ::testing::Values(
        // One "Old_Sn=" line deleted by hand is enough; there is no links.txt yet.
        EmptyEntries{"LinksOneAndSixOfSix",
                     "[Quandelor]\r\nAddress=" + kSite +
                         "\r\n[Users]\r\nCount=1\r\nID1=bob\r\n[bob]\r\nID=bob\r\nOld_Count=6\r\n"
                         "Old_S1=" +
                         Link(1) + "\r\nOld_S6=" + Link(6) + "\r\nLast=" + Link(1) + "\r\n",
                     std::nullopt,
                     {Link(6), Link(1), kSite, kSite, kSite, kSite, kSite, kSite, kSite, kSite},
                     SettingsFileText(kSite, {{"bob", {}, Link(1)}}),
                     CrLfLines({Link(1), Link(6)})},
        // Blank lines in links.txt, a line of blanks among them, name no link.
        EmptyEntries{"AMemberListedThirdOfThree",
                     "[Quandelor]\r\nAddress=" + kSite +
                         "\r\n[Users]\r\nCount=3\r\nID3=bob\r\n[bob]\r\nID=bob\r\nOld_Count=1\r\n"
                         "Old_S1=" +
                         Link(3) + "\r\nLast=" + Link(3) + "\r\n",
                     "\r\n" + Link(3) + "\r\n \t\r\n\r\n",
                     {Link(3), kSite, kSite, kSite, kSite, kSite, kSite, kSite, kSite, kSite},
                     SettingsFileText(kSite, {{"bob", {}, Link(3)}}),
                     CrLfLines({Link(3)})}),
    CaseName<EmptyEntries>);

// A gap in the numbers of the trusted sites is no site: no listing item is
// taken as trusted through it, not even one whose target has no host key, and
// the save writes the sites that are there.
TEST_F(HandEditedSettings, AGapInTheTrustedSitesTrustsNoItemWithoutAHostKey) {
    const std::string base = site_.BaseUrl();
    const std::string empty = SitePage("Recent links", "");
    for (int page = 1; page <= 10; ++page) {
        site_.Serve("/links/recent/all/" + std::to_string(page), empty);
        site_.Serve("/links/popular/recent/all/all/" + std::to_string(page), empty);
    }
    site_.Serve(
        "/links/recent/all/1",
        SitePage("Recent links", ListingItemHtml({.id = 70101, .site = "www.blog.invalid"}) +
                                     ListingItemHtml({.id = 70102, .site = "news.invalid"}) +
                                     ListingItemHtml({.id = 70103, .target = "mailto:nobody"})));
    site_.Serve(
        "/links/popular/recent/all/all/1",
        SitePage("Popular links", ListingItemHtml({.id = 70201, .site = "photos.invalid"})));
    WriteWholeFile(SettingsPath(), "[Quandelor]\r\nAddress=" + base +
                                       "\r\n[Sites]\r\nurl_Count=3\r\nurl_S1=blog.invalid\r\n"
                                       "url_S3=photos.invalid\r\n");
    WriteWholeFile(HistoryPath(), "");

    const ProgramRun run = Run({"refresh"});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> trusted{base + PermalinkPath(70101).substr(1),
                                           base + PermalinkPath(70201).substr(1)};
    EXPECT_EQ(Settings(), SettingsFileText(base, {}, {"blog.invalid", "photos.invalid"}, trusted));
    EXPECT_EQ(ReadWholeFile(HistoryPath()), CrLfLines(trusted));
    // The item without a host key is turned away under its empty key.
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "rejected.txt"), CrLfLines({"", "news.invalid"}));
}

// Followed members ann and bob, listed in that order, whose sections name IDs
// by hand, and the members the first save writes.
struct NamingSections {
    const char* name;
    const char* annNames;  // the "ID" of ann's section, which holds link 1
    const char* bobNames;  // the "ID" of bob's section, which holds link 2
    std::string others;    // the other sections
    std::vector<SettingsMember> saved;
};

// A member's section as a hand edit leaves it: its "ID" names Named, and it
// holds one pending link.
std::string Section(const std::string& section, const std::string& named, int link) {
    return "[" + section + "]\r\nID=" + named + "\r\nOld_Count=1\r\nOld_S1=" + Link(link) +
           "\r\nLast=" + Link(link) + "\r\n";
}

// A member as the save writes it, with the one pending link Link.
SettingsMember Saved(const std::string& id, int link) {
    return {id, {Link(link)}, Link(link)};
}

using SectionsNamingMembers = ForEach<NamingSections>;

// A member's section that names another followed member, in any letter case,
// leaves the member with the ID it is listed with and its own section's
// links, whichever of the two is listed first, and also when two sections
// name each other or the same third ID: no member is lost or doubled, and no
// link is shown twice. A section naming an ID that no one else has renames its
// member, as a section differing only in letter case does. The second start
// changes nothing.
TEST_P(SectionsNamingMembers, LoseAndDoubleNoMember) {
    const NamingSections& c = GetParam();
    WriteWholeFile(SettingsPath(), "[Quandelor]\r\nAddress=" + kSite +
                                       "\r\n[Users]\r\nCount=2\r\nID1=ann\r\nID2=bob\r\n" +
                                       Section("ann", c.annNames, 1) +
                                       Section("bob", c.bobNames, 2) + c.others);
    for (int start = 1; start <= 2; ++start) {
        ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
        EXPECT_EQ(Settings(), SettingsFileText(kSite, c.saved)) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandEdits, SectionsNamingMembers,
    ::testing::Values(
        NamingSections{
            "TheLaterNamesTheEarlier", "ann", "ann", "", {Saved("ann", 1), Saved("bob", 2)}},
        NamingSections{
            "TheEarlierNamesTheLater", "bob", "bob", "", {Saved("ann", 1), Saved("bob", 2)}},
        NamingSections{"TheTwoNameEachOther", "bob", "ann", "", {Saved("ann", 1), Saved("bob", 2)}},
        NamingSections{
            "AnotherInOtherLetterCase", "ann", "ANN", "", {Saved("ann", 1), Saved("bob", 2)}},
        // ann becomes carl, with carl's section; bob keeps his own.
        NamingSections{"TheTwoNameTheSameThird",
                       "carl",
                       "carl",
                       Section("carl", "carl", 3),
                       {Saved("carl", 3), Saved("bob", 2)}},
        NamingSections{
            "OnlyItsOwnIdInOtherLetterCase", "ann", "Bob", "", {Saved("ann", 1), Saved("Bob", 2)}},
        NamingSections{"AnIdNotFollowed",
                       "ann",
                       "dan",
                       Section("dan", "dan", 4),
                       {Saved("ann", 1), Saved("dan", 4)}}),
    CaseName<NamingSections>);

// A settings file in which the program finds none of its sections.
struct DamagedFile {
    const char* name;
    std::string file;
};

// The file as the program writes it, with every line ended by CR alone.
std::string WithCrAlone() {
    std::string text = SettingsFileText(kSite, {{"pia", {Link(2), Link(1)}, Link(2)}},
                                        {"blog.invalid"}, {Link(3)});
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at + 1, 1);
    return text;
}

using ADamagedSettingsFile = ForEach<DamagedFile>;

// Lines that end in CR alone read as one line, and a file of keys alone has no
// section: either is reported as damaged, and both files stay as they were.
TEST_P(ADamagedSettingsFile, IsReportedAndKept) {
    const std::string history = Link(1) + "\r\n";
    WriteWholeFile(SettingsPath(), GetParam().file);
    WriteWholeFile(HistoryPath(), history);
    const ProgramRun run = LoadSave();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("The file \"" + SettingsPath() + "\" is damaged"), std::string::npos)
        << run.errors;
    EXPECT_EQ(Settings(), GetParam().file);
    EXPECT_EQ(ReadWholeFile(HistoryPath()), history);
}

INSTANTIATE_TEST_SUITE_P(NoSectionFound, ADamagedSettingsFile,
                         ::testing::Values(DamagedFile{"LinesEndedByCrAlone", WithCrAlone()},
                                           DamagedFile{
                                               "KeysWithoutASection",
                                               "address=" + kSite + "\r\ncount=1\r\nid1=pia\r\n"}),
                         CaseName<DamagedFile>);

// An empty file is no damage: the program starts afresh, as without one.
TEST_F(HandEditedSettings, AnEmptySettingsFileIsNoDamage) {
    WriteWholeFile(SettingsPath(), "");
    ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
    EXPECT_EQ(Settings().substr(0, 12), "[quandelor]\r");
}

// The site address in the settings file, and the one its links were stored under.
struct AddressChange {
    const char* name;
    std::string address;
    std::string storedSite;
};

using ALinkStoredUnderAnotherSite = ForEach<AddressChange>;

// The site address names a scheme or a host other than the one the links were
// stored under, with the same path: each link keeps one copy of that path, and
// a second start changes neither file.
TEST_P(ALinkStoredUnderAnotherSite, KeepsOneCopyOfTheSitePath) {
    const AddressChange& c = GetParam();
    const std::string stored = c.storedSite + "permlink/2009/1/1/";
    const std::string rebased = c.address + "permlink/2009/1/1/";
    WriteWholeFile(
        SettingsPath(),
        SettingsFileText(c.address, {{"bob", {stored + "5", stored + "4"}, stored + "5"}},
                         {"blog.example"}, {stored + "3"}));
    WriteWholeFile(HistoryPath(), CrLfLines({stored + "3", stored + "4", stored + "5"}));

    const std::string settings =
        SettingsFileText(c.address, {{"bob", {rebased + "5", rebased + "4"}, rebased + "5"}},
                         {"blog.example"}, {rebased + "3"});
    const std::string history = CrLfLines({rebased + "3", rebased + "4", rebased + "5"});
    for (int start = 1; start <= 2; ++start) {
        ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
        EXPECT_EQ(Settings(), settings) << "start " << start;
        EXPECT_EQ(ReadWholeFile(HistoryPath()), history) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SchemesAndHosts, ALinkStoredUnderAnotherSite,
    ::testing::Values(
        AddressChange{"HttpsInPlaceOfHttp", "https://s.example/x/", "http://s.example/x/"},
        AddressChange{"HttpInPlaceOfHttps", "http://s.example/x/", "https://s.example/x/"},
        AddressChange{"AnotherHost", "http://t.example/x/", "http://s.example/x/"},
        AddressChange{"AnotherSchemeAndHostOnALongerPath", "https://t.example/x/y/",
                      "http://s.example/x/y/"}),
    CaseName<AddressChange>);

// 40,000 "idN=bob" lines and 300 pending links in bob's section, and no
// links.txt yet: bob is followed once, his links are pending once and enter the
// history once, within memory that the file's size bounds.
TEST_F(HandEditedSettings, AMemberListedManyTimesIsFollowedOnce) {
    std::vector<std::string> links;
    for (int i = 300; i >= 1; --i)
        links.push_back(kSite + "permlink/2009/1/1/" + std::to_string(i));
    std::string settings = Head() + "[users]\r\ncount=40000\r\n";
    for (int i = 1; i <= 40000; ++i) settings += "id" + std::to_string(i) + "=bob\r\n";
    settings += "\r\n[bob]\r\nid=bob\r\nold_count=300\r\n";
    for (std::size_t i = 0; i < links.size(); ++i)
        settings += "old_s" + std::to_string(i + 1) + "=" + links[i] + "\r\n";
    settings += "last=" + links.front() + "\r\n\r\n" + NoSites();
    WriteWholeFile(SettingsPath(), settings);

#ifndef __SANITIZE_ADDRESS__  // the address sanitizer reserves terabytes up front
    addressSpace_ = rlim_t{512} << 20;
#endif
    ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
    EXPECT_EQ(Settings(), SettingsFileText(kSite, {{"bob", links, links.front()}}));
    EXPECT_EQ(ReadWholeFile(HistoryPath()), CrLfLines(links));
}

// A member ID listed again in another letter case is the same member, as the
// settings dialog takes it; the first spelling and the order of first mention
// are kept.
TEST_F(HandEditedSettings, AnIdListedAgainInAnotherLetterCaseIsTheSameMember) {
    const std::string link = kSite + "permlink/2009/1/1/";
    WriteWholeFile(SettingsPath(), Head() +
                                       "[users]\r\ncount=5\r\nid1=Pia\r\nid2=bob\r\nid3=PIA\r\n"
                                       "id4=pia\r\nid5=BOB\r\n\r\n"
                                       "[pia]\r\nid=Pia\r\nold_count=1\r\nold_s1=" +
                                       link + "1\r\nlast=" + link +
                                       "1\r\n\r\n"
                                       "[bob]\r\nid=bob\r\nold_count=1\r\nold_s1=" +
                                       link + "2\r\nlast=" + link + "2\r\n\r\n");
    ASSERT_NO_FATAL_FAILURE(LoadSaveSucceeds());
    EXPECT_EQ(Settings(), SettingsFileText(kSite, {{"Pia", {link + "1"}, link + "1"},
                                                   {"bob", {link + "2"}, link + "2"}}));
    EXPECT_EQ(ReadWholeFile(HistoryPath()), CrLfLines({link + "1", link + "2"}));
}

}  // namespace
