// Runs a copy of the driver alone in a folder of its own, as one would by hand.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <filesystem>

#include "support/DiskFull.h"
#include "support/LocalSite.h"
#include "support/SampleSettings.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct DriverRun {
    int exitCode;
    std::string errors;
    std::string output;
};

std::string Fixture(const std::string& name) {
    return std::string(VELKARO_FIXTURES) + name;
}

// A settings file in the program's own layout: the site, the members (ID,
// pending links, Last), the trusted sites and the pending site links.
struct Member {
    std::string id;
    std::vector<std::string> links;
    std::string last;
};
std::string List(const std::string& key, const std::vector<std::string>& items) {
    std::string text = key + "_count=" + std::to_string(items.size()) + "\r\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += key + "_s" + std::to_string(i + 1) + "=" + items[i] + "\r\n";
    return text;
}
std::string Settings(const std::string& address, const std::vector<Member>& members,
                     const std::vector<std::string>& sites,
                     const std::vector<std::string>& siteLinks) {
    std::string text = "[quandelor]\r\naddress=" + address +
                       "\r\n\r\n[users]\r\ncount=" + std::to_string(members.size()) + "\r\n";
    for (std::size_t i = 0; i < members.size(); ++i)
        text += "id" + std::to_string(i + 1) + "=" + members[i].id + "\r\n";
    text += "\r\n";
    for (const Member& member : members)
        text += "[" + member.id + "]\r\nid=" + member.id + "\r\n" + List("old", member.links) +
                "last=" + member.last + "\r\n\r\n";
    return text + "[sites]\r\n" + List("url", sites) + List("links", siteLinks) + "\r\n";
}

std::string Lines(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

class DriverCopy : public ::testing::Test {
protected:
    DriverCopy() {
        fs::copy_file(VELKARO_DRIVER, programFolder_ / "velkaro-driver");
        site_.Serve("/count.php", "1", "text/plain");
    }

    // Without a display and without a platform named: the driver picks the
    // off-screen one itself.
    DriverRun Run(const QStringList& arguments, const QStringList& environment = {}) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            variables.remove(name);
        variables.insert("VELKARO_COUNTER_URL",
                         QString::fromStdString(site_.Url("/count.php?source=velkaro")));
        variables.insert("VELKARO_INFO_FILE_URL", QString::fromStdString(site_.Url("/Info.ini")));
        for (const QString& assignment : environment)
            variables.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        QProcess process;
        if (addressSpaceLimit_ > 0)
            process.setChildProcessModifier([limit = addressSpaceLimit_] {
                const rlimit bytes{limit, limit};
                setrlimit(RLIMIT_AS, &bytes);
            });
        process.setProcessEnvironment(variables);

        process.setWorkingDirectory(QString::fromStdString(currentFolder_.Path()));
        process.start(QString::fromStdString(programFolder_ / "velkaro-driver"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardError().toStdString(),
                process.readAllStandardOutput().toStdString()};
    }

    LocalSite site_;
    ScratchFolder programFolder_;
    ScratchFolder currentFolder_;
    rlim_t addressSpaceLimit_ = 0;  // the memory the driver may take; 0: no limit
};

TEST_F(DriverCopy, LoadSaveInAFreshFolderAnswersTheQuestionsAndCreatesBothFiles) {
    const DriverRun run = Run({"load-save"}, {"VELKARO_DEFAULT_ADDRESS=http://other.invalid"});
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
    const DriverRun run = Run({"load-save"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("asked"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), kSampleSettings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
}

TEST_F(DriverCopy, AnErrorEndsTheRunWithItsMessageAndSavesNothing) {
    WriteWholeFile(programFolder_ / "Info.ini", "[users]\r\ncount=two\r\n");
    const DriverRun run = Run({"load-save"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("'two' is not a valid integer value\n"), std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), "[users]\r\ncount=two\r\n");
    EXPECT_FALSE(FileExists(currentFolder_ / "links.txt"));
}

// A disk with room for "links.txt" but not for the settings file: the history
// must not run ahead of the pending links.
TEST_F(DriverCopy, ASettingsFileThatCannotBeWrittenEndsTheRunWithBothFilesAsTheyWere) {
    const std::string site = "http://quandelor.invalid/";
    std::vector<std::string> pending;
    for (int n = 1; n <= 100; ++n)
        pending.push_back(site + "permlink/2009/4/6/" + std::to_string(n));
    const std::string settings = Settings(site, {{"pia", pending, pending[0]}}, {}, {});
    const std::string history = pending[0] + "\n";  // a save ends the line with CR LF
    WriteWholeFile(programFolder_ / "Info.ini", settings);
    WriteWholeFile(currentFolder_ / "links.txt", history);
    DriverRun full;
    {
        DiskFull disk(2000);  // the driver inherits the limit
        full = Run({"load-save"});
    }
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.errors.find("\"" + programFolder_ / "Info.ini\""), std::string::npos)
        << full.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);

    const DriverRun roomy = Run({"load-save"});
    ASSERT_EQ(roomy.exitCode, 0) << roomy.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), pending[0] + "\r\n");
}

// Each start rebases every stored link onto the site address: links already on
// it stay as they are, also when the address has a path of its own.
TEST_F(DriverCopy, TwoStartsInARowLeaveBothFilesByteForByteWithOrWithoutAPath) {
    for (const std::string site :
         {"http://s.invalid/", "http://s.invalid/x/", "http://s.invalid/x/y/"}) {
        const std::string link = site + "permlink/2009/4/6/";
        const std::string settings = Settings(site, {{"pia", {link + "2", link + "1"}, link + "2"}},
                                              {"blog.invalid"}, {link + "3"});
        const std::string history = Lines({link + "1", link + "2", link + "3"}, "\r\n");
        WriteWholeFile(programFolder_ / "Info.ini", settings);
        WriteWholeFile(currentFolder_ / "links.txt", history);
        for (int start = 1; start <= 2; ++start) {
            const DriverRun run = Run({"load-save"});
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings) << site << start;
            EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history) << site << start;
        }
    }
}

// Counts written by hand far beyond the items the file holds: the run takes
// the time and memory of the file, not of the numbers in it, and keeps every
// item that is there.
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
    addressSpaceLimit_ = rlim_t{512} << 20;
#endif
    const DriverRun run = Run({"load-save"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              Settings(site, {{"pia", {link + "1"}, link + "1"}}, {"blog.invalid"},
                       {link + "2", "", link + "3"}));
}

TEST_F(DriverCopy, AnUnknownOrMissingCommandShowsTheCommands) {
    for (const QStringList& arguments : {QStringList{"no-such-command"}, QStringList{}}) {
        const DriverRun run = Run(arguments);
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

TEST_F(DriverCopy, WrongArgumentsShowTheCommandsUsage) {
    for (const QStringList& arguments :
         {QStringList{"pick"}, QStringList{"pick", "two"}, QStringList{"read", "-1"},
          QStringList{"parse"}, QStringList{"scan", "a", "b"}, QStringList{"refresh", "now"}}) {
        const DriverRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(run.errors.find("usage: velkaro-driver " + arguments[0].toStdString() + " "),
                  std::string::npos)
            << run.errors;
    }
    EXPECT_FALSE(FileExists(programFolder_ / "Info.ini"));
}

// ---- parse and scan ------------------------------------------------------------

TEST_F(DriverCopy, ParsePrintsARecordALineOnTheSiteThatTheSettingsName) {
    WriteWholeFile(programFolder_ / "Info.ini", Settings("other.invalid", {}, {}, {}));
    const DriverRun run =
        Run({"parse", QString::fromStdString(Fixture("listing/sites-recent-2.html"))});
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
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), Settings("other.invalid", {}, {}, {}));
    EXPECT_FALSE(FileExists(currentFolder_ / "links.txt"));
}

TEST_F(DriverCopy, ParseAnswersWhetherThePageWasReadToItsEnd) {
    // No settings file: the default site address.
    const DriverRun missing = Run({"parse", QString::fromStdString(currentFolder_ / "none.html")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "");
    EXPECT_NE(missing.errors.find("none.html does not exist\n"), std::string::npos)
        << missing.errors;

    // The month "April": the records before it, then the error.
    const DriverRun broken =
        Run({"parse", QString::fromStdString(Fixture("listing/date-not-a-number.html"))});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.output,
              "48201\t12\t40\t2\t2\t1\tarash\thttp://quandelor.invalid/permlink/2009/4/6/48201\t"
              "2009\t4\t6\tfirst.invalid\tFirst\n");
    EXPECT_NE(broken.errors.find("'April' is not a valid integer value\n"), std::string::npos)
        << broken.errors;

    const DriverRun empty = Run({"parse", QString::fromStdString(Fixture("listing/empty.html"))});
    EXPECT_EQ(empty.exitCode, 0) << empty.errors;
    EXPECT_EQ(empty.output, "");
}

TEST_F(DriverCopy, ScanPrintsTheAddressesOfAMemberPage) {
    const DriverRun run = Run({"scan", QString::fromStdString(Fixture("member/arash-page-2.html"))},
                              {"VELKARO_DEFAULT_ADDRESS=site.invalid"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string site = "http://site.invalid/permlink/2009/4/";
    EXPECT_EQ(run.output, Lines({site + "20/59999", site + "20/59998", site + "20/59997",
                                 site + "20/59996", site + "19/59995"}));

    const DriverRun missing = Run({"scan", QString::fromStdString(currentFolder_ / "none.html")});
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
                   Settings(base, {{"ali", {}, link(79978, 3)}}, sites, {}));
    WriteWholeFile(currentFolder_ / "links.txt", link(70301, 2) + "\r\n");
    WriteWholeFile(currentFolder_ / "rejected.txt", "from before\r\n");

    const DriverRun run = Run({"refresh"});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(site_.Requests().size(), 22u);  // the counter, one member page, 20 listing pages
    const std::vector<std::string> members{link(79980, 6), link(79979, 2)};
    const std::vector<std::string> trusted{link(70101, 6), link(70103, 5), link(70201, 4),
                                           link(70101, 6), link(70103, 5)};
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              Settings(base, {{"ali", members, link(79980, 6)}}, sites, trusted));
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
    WriteWholeFile(programFolder_ / "Info.ini",
                   Settings(site, {{"pia", {site + "p/1203", site + "p/1187"}, site + "p/1203"}},
                            {}, {site + "s/1210", site + "s/999"}));
    const DriverRun two = Run({"pick", "2"});
    EXPECT_EQ(two.exitCode, 0) << two.errors;
    EXPECT_EQ(two.output, Lines({site + "s/999", site + "s/1210"}));

    const DriverRun all = Run({"pick", "10"});
    EXPECT_EQ(all.output,
              Lines({site + "s/999", site + "s/1210", site + "p/1203", site + "p/1187"}));

    // Equal keys both take the first link that ends with them.
    WriteWholeFile(programFolder_ / "Info.ini",
                   Settings(site, {{"pia", {site + "p/123", site + "p/23"}, site + "p/123"}}, {},
                            {site + "s/23"}));
    EXPECT_EQ(Run({"pick", "3"}).output, Lines({site + "p/123", site + "p/123", site + "p/123"}));
    EXPECT_EQ(Run({"pick", "0"}).output, "");
}

TEST_F(DriverCopy, ReadLeavesPagesInRingOrderAndSavesWhatIsStillPending) {
    const std::string site = "http://quandelor.invalid/";
    std::vector<std::string> pending;
    for (int n = 101; n <= 112; ++n) pending.push_back(site + "s/" + std::to_string(n));
    WriteWholeFile(programFolder_ / "Info.ini",
                   Settings(site, {{"pia", {site + "p/105"}, site + "p/105"}}, {}, pending));

    const DriverRun run = Run({"read", "13"});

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
              Settings(site, {{"pia", {}, site + "p/105"}}, {}, {site + "s/101"}));
}

}  // namespace
