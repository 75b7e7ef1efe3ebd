// Runs a copy of the driver alone in a folder of its own, as one would by hand.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <thread>

#include "DriverCopy.h"
#include "testkit/CopiedProgram.h"
#include "testkit/LocalSite.h"
#include "testkit/SampleSettings.h"
#include "testkit/SettingsFile.h"
#include "testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return std::string(VELKARO_FIXTURES) + name;
}

TEST_F(DriverCopy, LoadSaveInAFreshFolderAnswersTheQuestionsAndCreatesBothFiles) {
    const ProgramRun run =
        Run({"load-save"}, {{"VELKARO_DEFAULT_ADDRESS", "http://other.invalid"}});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("velkaro-driver: asked \"You do not seem to have a list of users, do "
                              "you want me to download the list from the server?\": No\n"
                              "velkaro-driver: asked Address \"Please enter the address?\": "
                              "\"http://other.invalid\"\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              "[quandelor]\r\naddress=http://other.invalid/\r\n\r\n[users]\r\ncount=0\r\n\r\n"
              "[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n");
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), "");
    EXPECT_TRUE(fs::is_directory(programFolder_ / "temp"));
    // The usage counter was asked; the starter file was refused, so never fetched.
    EXPECT_EQ(site_.Requests(), std::vector<std::string>{"/count.php?source=velkaro"});
}

TEST_F(DriverCopy, LoadSaveKeepsTheProgramsFilesByteForByte) {
    const std::string history = "http://quandelor.invalid/p/2\r\nhttp://quandelor.invalid/s/1\r\n";
    WriteWholeFile(programFolder_ / "Info.ini", kSampleSettings);
    WriteWholeFile(currentFolder_ / "links.txt", history);
    const ProgramRun run = Run({"load-save"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("asked"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), kSampleSettings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
}

TEST_F(DriverCopy, AnErrorEndsTheRunWithItsMessageAndSavesNothing) {
    WriteWholeFile(programFolder_ / "Info.ini", "[users]\r\ncount=two\r\n");
    const ProgramRun run = Run({"load-save"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.errors.find("'two' is not a valid integer value\nin file \"" +
                        programFolder_ / "Info.ini" + "\", section \"users\", key \"count\"\n"),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), "[users]\r\ncount=two\r\n");
    EXPECT_FALSE(FileExists(currentFolder_ / "links.txt"));
}

// A run killed while a page comes in leaves the page's scratch file in the temp
// folder; the next start removes it, and nothing else there.
TEST_F(DriverCopy, AStartRemovesTheScratchFileOfADownloadThatWasKilled) {
    using namespace std::chrono_literals;
    const std::string temp = programFolder_ / "temp/";
    site_.Endless("/endless", 20ms);  // about 3 MB a second, until the driver is gone
    const std::unique_ptr<RunningProgram> killed =
        driver_.Start(Options({"load-save"}, {{"VELKARO_COUNTER_URL", site_.Url("/endless")}}));
    std::string leftover;
    for (auto waited = 0ms; leftover.empty() && waited < 30s; waited += 10ms) {
        std::this_thread::sleep_for(10ms);
        for (const std::string& name : NamesIn(temp))
            if (name.starts_with("temp.html.") && fs::file_size(temp + name) > 0) leftover = name;
    }
    ASSERT_NE(leftover, "") << "no download came in";
    ASSERT_TRUE(killed->Kill().crashed);
    ASSERT_EQ(NamesIn(temp), std::vector<std::string>{leftover});

    const std::vector<std::string> others = {"temp.html.abc12", "temp.html.abcdefg",
                                             "page.html.Ab3dE9", "notes.txt"};
    for (const std::string& name : others) WriteWholeFile(temp + name, "the user's");
    const ProgramRun run = Run({"load-save"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // The counter's answer is the new scratch file.
    EXPECT_EQ(NamesIn(temp), (std::vector<std::string>{"notes.txt", "page.html.Ab3dE9", "temp.html",
                                                       "temp.html.abc12", "temp.html.abcdefg"}));
}

// With the log on, a damaged position file of the log window is reported with
// the file it is about; the run goes on and keeps its log.
TEST_F(DriverCopy, ADamagedLogWindowPositionFileIsReportedAndTheRunGoesOn) {
    WriteWholeFile(currentFolder_ / "dolog.txt", "1\r\n");
    WriteWholeFile(currentFolder_ / "flog.ini", "[location]\r\nleft=abc\r\n");
    const ProgramRun run = Run({"load-save"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(
        run.errors.find("'abc' is not a valid integer value\nin file \"" +
                        currentFolder_ / "flog.ini" + "\", section \"location\", key \"left\"\n"),
        std::string::npos)
        << run.errors;
    EXPECT_TRUE(ReadWholeFile(currentFolder_ / "log.txt").ends_with("\r\nQuitting\r\n"));
    EXPECT_TRUE(ReadWholeFile(currentFolder_ / "flog.ini").starts_with("[location]\r\nleft=0\r\n"));
}

// The driver runs out of memory loading a history larger than the address
// space it is given (half again what it needs to start; the history alone
// would take about as much again): the failed allocation ends the run like
// any other error, and nothing is saved. One malloc arena: each further arena
// reserves 64 MB of address space for whichever threads allocate first, which
// would make the room left depend on the threads' timing.
TEST_F(DriverCopy, AnAllocationThatFailsEndsTheRunWithItsMessage) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space than the limit";
#endif
    std::string history;
    for (int n = 0; history.size() < (std::size_t{32} << 20); ++n)
        history += "http://quandelor.invalid/permlink/2009/4/6/" + std::to_string(n) + "\r\n";
    WriteWholeFile(programFolder_ / "Info.ini", kSampleSettings);
    WriteWholeFile(currentFolder_ / "links.txt", history);
    addressSpace_ = rlim_t{192} << 20;

    const ProgramRun run = Run({"load-save"}, {{"MALLOC_ARENA_MAX", "1"}});

    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("std::bad_alloc\n"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), kSampleSettings);
    EXPECT_TRUE(ReadWholeFile(currentFolder_ / "links.txt") == history);
}

// A disk with room for "links.txt" but not for the settings file: the history
// must not run ahead of the pending links.
TEST_F(DriverCopy, ASettingsFileThatCannotBeWrittenEndsTheRunWithBothFilesAsTheyWere) {
    const std::string site = "http://quandelor.invalid/";
    std::vector<std::string> pending;
    for (int n = 1; n <= 100; ++n)
        pending.push_back(site + "permlink/2009/4/6/" + std::to_string(n));
    const std::string settings = SettingsFileText(site, {{"pia", pending, pending[0]}}, {}, {});
    const std::string history = pending[0] + "\n";  // a save ends the line with CR LF
    WriteWholeFile(programFolder_ / "Info.ini", settings);
    WriteWholeFile(currentFolder_ / "links.txt", history);

    fileSize_ = 2000;  // the disk's room
    const ProgramRun full = Run({"load-save"});
    fileSize_ = RLIM_INFINITY;
    EXPECT_EQ(full.exitCode, 1);
    const std::string settingsFile = programFolder_ / "Info.ini";
    EXPECT_NE(full.errors.find("\"" + settingsFile + "\""), std::string::npos) << full.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);

    const ProgramRun roomy = Run({"load-save"});
    ASSERT_EQ(roomy.exitCode, 0) << roomy.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), pending[0] + "\r\n");
}

// A site address, named for the tests by its path.
struct SiteAddress {
    const char* name;
    const char* address;
};

void PrintTo(const SiteAddress& site, std::ostream* out) {
    *out << site.address;
}

class DriverCopyOnASite : public DriverCopy, public ::testing::WithParamInterface<SiteAddress> {};

// Each start rebases every stored link onto the site address: links already on
// it stay as they are, also when the address has a path of its own.
TEST_P(DriverCopyOnASite, TwoStartsInARowLeaveBothFilesByteForByte) {
    const std::string site = GetParam().address;
    const std::string link = site + "permlink/2009/4/6/";
    const std::string settings = SettingsFileText(
        site, {{"pia", {link + "2", link + "1"}, link + "2"}}, {"blog.invalid"}, {link + "3"});
    const std::string history = Lines({link + "1", link + "2", link + "3"}, "\r\n");
    WriteWholeFile(programFolder_ / "Info.ini", settings);
    WriteWholeFile(currentFolder_ / "links.txt", history);
    for (int start = 1; start <= 2; ++start) {
        const ProgramRun run = Run({"load-save"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings) << start;
        EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history) << start;
    }
}

INSTANTIATE_TEST_SUITE_P(WithOrWithoutAPath, DriverCopyOnASite,
                         ::testing::Values(SiteAddress{"NoPath", "http://s.invalid/"},
                                           SiteAddress{"OneFolder", "http://s.invalid/x/"},
                                           SiteAddress{"TwoFolders", "http://s.invalid/x/y/"}),
                         [](const auto& info) { return info.param.name; });

// Counts written by hand far beyond the items the file holds: the run takes
// the time and memory of the file, not of the numbers in it, and keeps every
// item that is there, and no gap between them.
TEST_F(DriverCopy, HugeCountsInTheSettingsFileCostOnlyWhatTheFileHolds) {
    const std::string site = "http://quandelor.invalid/";
    const std::string link = site + "permlink/2009/4/6/";
    WriteWholeFile(programFolder_ / "Info.ini",
                   "[quandelor]\r\naddress=" + site +
                       "\r\n\r\n"
                       "[users]\r\ncount=2147483647\r\nid1=pia\r\n\r\n"
                       "[pia]\r\nid=pia\r\nold_count=400000000\r\nold_s1=" +
                       link + "1\r\nlast=" + link +
                       "1\r\n\r\n"
                       "[sites]\r\nurl_count=10000000\r\nurl_s1=blog.invalid\r\n"
                       "links_count=400000000\r\nlinks_s1=" +
                       link + "2\r\nlinks_s3=" + link + "3\r\n\r\n");
    WriteWholeFile(currentFolder_ / "links.txt", Lines({link + "1", link + "2"}, "\r\n"));
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer reserves terabytes up front
    addressSpace_ = rlim_t{512} << 20;
#endif
    const ProgramRun run = Run({"load-save"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              SettingsFileText(site, {{"pia", {link + "1"}, link + "1"}}, {"blog.invalid"},
                               {link + "2", link + "3"}));
}

TEST_F(DriverCopy, AnUnknownOrMissingCommandShowsTheCommands) {
    for (const Arguments& arguments : {Arguments{"no-such-command"}, Arguments{}}) {
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("usage: velkaro-driver <command>"), std::string::npos)
            << run.errors;
        for (const char* command :
             {"load-save", "parse FILE", "scan FILE", "refresh", "pick N", "read K"})
            EXPECT_NE(run.errors.find(std::string("\n  ") + command + " "), std::string::npos)
                << command << "\n"
                << run.errors;
    }
    EXPECT_FALSE(FileExists(programFolder_ / "Info.ini"));
}

// Arguments that a command does not take, named for the tests by what is wrong.
struct WrongArguments {
    const char* name;
    Arguments arguments;
};

void PrintTo(const WrongArguments& wrong, std::ostream* out) {
    *out << "velkaro-driver";
    for (const std::string& argument : wrong.arguments) *out << " " << argument;
}

class DriverCopyGivenWrongArguments : public DriverCopy,
                                      public ::testing::WithParamInterface<WrongArguments> {};

TEST_P(DriverCopyGivenWrongArguments, ShowsTheCommandsUsage) {
    const Arguments& arguments = GetParam().arguments;
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("usage: velkaro-driver " + arguments[0] + " "), std::string::npos)
        << run.errors;
    EXPECT_FALSE(FileExists(programFolder_ / "Info.ini"));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, DriverCopyGivenWrongArguments,
                         ::testing::Values(WrongArguments{"PickWithoutANumber", {"pick"}},
                                           WrongArguments{"PickAWord", {"pick", "two"}},
                                           WrongArguments{"ReadANegativeNumber", {"read", "-1"}},
                                           WrongArguments{"ParseWithoutAFile", {"parse"}},
                                           WrongArguments{"ScanTwoFiles", {"scan", "a", "b"}},
                                           WrongArguments{"RefreshWithAnArgument",
                                                          {"refresh", "now"}}),
                         [](const auto& info) { return info.param.name; });

// ---- parse and scan ------------------------------------------------------------

TEST_F(DriverCopy, ParsePrintsARecordALineOnTheSiteThatTheSettingsName) {
    WriteWholeFile(programFolder_ / "Info.ini", SettingsFileText("other.invalid", {}, {}, {}));
    const ProgramRun run = Run({"parse", Fixture("listing/sites-recent-2.html")});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // ID, votes, hits, language, media type, category, member, permalink, year,
    // month, day, site key, title.
    EXPECT_EQ(run.output,
              Lines({"70201\t1\t1\t2\t2\t3\tcyrus\thttp://other.invalid/permlink/2009/4/4/70201\t"
                     "2009\t4\t4\tphotos.invalid\tPhotos of the trip",
                     "70101\t1\t201\t2\t2\t1\tarash\thttp://other.invalid/permlink/2009/4/6/"
                     "70101\t2009\t4\t6\tblog.invalid\tA post on the blog",
                     "70202\t2\t2\t2\t2\t1\tarash\thttp://other.invalid/permlink/2009/4/4/70202\t"
                     "2009\t4\t4\tnews.invalid\tMore news"}));
    // Nothing is asked and nothing is written: the settings are only read.
    EXPECT_EQ(run.errors.find("asked"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              SettingsFileText("other.invalid", {}, {}, {}));
    EXPECT_FALSE(FileExists(currentFolder_ / "links.txt"));
}

TEST_F(DriverCopy, ParseOfAMissingPageOrOfADateThatIsNoNumberFails) {
    // No settings file: the default site address.
    const ProgramRun missing = Run({"parse", currentFolder_ / "none.html"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "");
    EXPECT_NE(missing.errors.find("none.html does not exist\n"), std::string::npos)
        << missing.errors;

    // The month "April": the records before it, then the error.
    const ProgramRun broken = Run({"parse", Fixture("listing/date-not-a-number.html")});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.output,
              "48201\t12\t40\t2\t2\t1\tarash\thttp://quandelor.invalid/permlink/2009/4/6/48201\t"
              "2009\t4\t6\tfirst.invalid\tFirst\n");
    EXPECT_NE(broken.errors.find("'April' is not a valid integer value\nin file \"" +
                                 Fixture("listing/date-not-a-number.html") + "\"\n"),
              std::string::npos)
        << broken.errors;
}

TEST_F(DriverCopy, ParseOfAPageWithoutItemsPrintsNothingAndSucceeds) {
    const ProgramRun empty = Run({"parse", Fixture("listing/empty.html")});
    EXPECT_EQ(empty.exitCode, 0) << empty.errors;
    EXPECT_EQ(empty.output, "");
}

TEST_F(DriverCopy, ScanPrintsTheAddressesOfAMemberPage) {
    const ProgramRun run = Run({"scan", Fixture("member/arash-page-2.html")},
                               {{"VELKARO_DEFAULT_ADDRESS", "site.invalid"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string site = "http://site.invalid/permlink/2009/4/";
    EXPECT_EQ(run.output, Lines({site + "20/59999", site + "20/59998", site + "20/59997",
                                 site + "20/59996", site + "19/59995"}));

    const ProgramRun missing = Run({"scan", currentFolder_ / "none.html"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "");
}

// ---- refresh -------------------------------------------------------------------

TEST_F(DriverCopy, RefreshReadsTheLocalSiteAndWritesTheProgramsFiles) {
    const std::string base = site_.BaseUrl();
    const auto link = [&base](int n, int day) {
        return base + "permlink/2009/4/" + std::to_string(day) + "/" + std::to_string(n);
    };
    for (int page = 1; page <= 10; ++page)
        for (const char* listing : {"/links/recent/all/", "/links/popular/recent/all/all/"})
            site_.Serve(listing + std::to_string(page),
                        ReadWholeFile(Fixture("listing/no-items.html")));
    site_.Serve("/links/recent/all/1", ReadWholeFile(Fixture("listing/sites-recent-1.html")));
    site_.Serve("/links/recent/all/2", ReadWholeFile(Fixture("listing/sites-recent-2.html")));
    site_.Serve("/links/popular/recent/all/all/1",
                ReadWholeFile(Fixture("listing/sites-popular-1.html")));
    site_.Serve("/users/ali/links/submitted?page=1",
                ReadWholeFile(Fixture("member/refresh-5.html")));
    const std::vector<std::string> sites{"blog.invalid", "photos.invalid"};
    WriteWholeFile(programFolder_ / "Info.ini",
                   SettingsFileText(base, {{"ali", {}, link(79978, 3)}}, sites, {}));
    WriteWholeFile(currentFolder_ / "links.txt", link(70301, 2) + "\r\n");
    WriteWholeFile(currentFolder_ / "rejected.txt", "from before\r\n");

    const ProgramRun run = Run({"refresh"});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(site_.Requests().size(), 22u);  // the counter, one member page, 20 listing pages
    const std::vector<std::string> members{link(79980, 6), link(79979, 2)};
    const std::vector<std::string> trusted{link(70101, 6), link(70103, 5), link(70201, 4),
                                           link(70101, 6), link(70103, 5)};
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              SettingsFileText(base, {{"ali", members, link(79980, 6)}}, sites, trusted));
    std::vector<std::string> history{link(70301, 2)};
    history.insert(history.end(), members.begin(), members.end());
    history.insert(history.end(), trusted.begin(), trusted.end());
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), Lines(history, "\r\n"));
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "rejected.txt"),
              "mag.invalid\r\nnews.invalid\r\nzine.invalid\r\n");
}

// ---- pick and read ---------------------------------------------------------------

TEST_F(DriverCopy, PickPrintsTheBestPendingLinksByTheTextOfTheirLastSegment) {
    const std::string site = "http://quandelor.invalid/";
    WriteWholeFile(
        programFolder_ / "Info.ini",
        SettingsFileText(site, {{"pia", {site + "p/1203", site + "p/1187"}, site + "p/1203"}}, {},
                         {site + "s/1210", site + "s/999"}));
    const ProgramRun two = Run({"pick", "2"});
    EXPECT_EQ(two.exitCode, 0) << two.errors;
    EXPECT_EQ(two.output, Lines({site + "s/999", site + "s/1210"}));

    const ProgramRun all = Run({"pick", "10"});
    EXPECT_EQ(all.output,
              Lines({site + "s/999", site + "s/1210", site + "p/1203", site + "p/1187"}));
}

TEST_F(DriverCopy, PickGivesEqualKeysTheFirstLinkThatEndsWithThem) {
    const std::string site = "http://quandelor.invalid/";
    WriteWholeFile(
        programFolder_ / "Info.ini",
        SettingsFileText(site, {{"pia", {site + "p/123", site + "p/23"}, site + "p/123"}}, {},
                         {site + "s/23"}));
    EXPECT_EQ(Run({"pick", "3"}).output, Lines({site + "p/123", site + "p/123", site + "p/123"}));
    EXPECT_EQ(Run({"pick", "0"}).output, "");
}

TEST_F(DriverCopy, ReadLeavesPagesInRingOrderAndSavesWhatIsStillPending) {
    const std::string site = "http://quandelor.invalid/";
    std::vector<std::string> pending;
    for (int n = 101; n <= 112; ++n) pending.push_back(site + "s/" + std::to_string(n));
    WriteWholeFile(
        programFolder_ / "Info.ini",
        SettingsFileText(site, {{"pia", {site + "p/105"}, site + "p/105"}}, {}, pending));

    const ProgramRun run = Run({"read", "13"});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The fill: 112 down to 106, then pia's 105 twice (the site's 105 has the
    // same key, and both keys take the first link that ends with it), then 104.
    // Leaving a page gives it the best link on no page: first the site's 105,
    // then 103, 102, 101; after that the site's address, whose departure
    // removes nothing. Page 1 is left again as the eleventh.
    EXPECT_EQ(run.output,
              Lines({site + "s/112", site + "s/111", site + "s/110", site + "s/109", site + "s/108",
                     site + "s/107", site + "s/106", site + "p/105", site + "p/105", site + "s/104",
                     site + "s/105", site + "s/103", site + "s/102"}));
    // Page 4 holds 101 when the run ends: it stays pending.
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              SettingsFileText(site, {{"pia", {}, site + "p/105"}}, {}, {site + "s/101"}));
}

}  // namespace
