// Runs a copy of the driver alone in a folder of its own, as one would by hand.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "support/LocalSite.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A settings file as the program writes it.
constexpr const char* kSettings =
    "[quandelor]\r\naddress=http://quandelor.invalid/\r\n\r\n"
    "[users]\r\ncount=2\r\nid1=Pia\r\nid2=olaf\r\n\r\n"
    "[pia]\r\nid=Pia\r\nold_count=2\r\nold_s1=http://quandelor.invalid/p/2\r\n"
    "old_s2=http://quandelor.invalid/p/1\r\nlast=http://quandelor.invalid/p/2\r\n\r\n"
    "[olaf]\r\nid=olaf\r\nold_count=0\r\nlast=\r\n\r\n"
    "[sites]\r\nurl_count=1\r\nurl_s1=blog.invalid\r\nlinks_count=1\r\n"
    "links_s1=http://quandelor.invalid/s/1\r\n\r\n";

struct DriverRun {
    int exitCode;
    std::string errors;
};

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
        process.setProcessEnvironment(variables);
        process.setWorkingDirectory(QString::fromStdString(currentFolder_.Path()));
        process.start(QString::fromStdString(programFolder_ / "velkaro-driver"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardError().toStdString()};
    }

    LocalSite site_;
    ScratchFolder programFolder_;
    ScratchFolder currentFolder_;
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
    WriteWholeFile(programFolder_ / "Info.ini", kSettings);
    WriteWholeFile(currentFolder_ / "links.txt", history);
    const DriverRun run = Run({"load-save"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("asked"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), kSettings);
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

TEST_F(DriverCopy, AnUnknownOrMissingCommandShowsTheCommands) {
    for (const QStringList& arguments : {QStringList{"no-such-command"}, QStringList{}}) {
        const DriverRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("usage: velkaro-driver <command>"), std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("  load-save "), std::string::npos) << run.errors;
    }
    EXPECT_FALSE(FileExists(programFolder_ / "Info.ini"));
}

}  // namespace
