// Runs a copy of the program in a folder of its own, as a user would start it.
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "toolbox/ULarvidData.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode;
    std::string errors;
};

class ProgramCopy : public ::testing::Test {
protected:
    ProgramCopy() { fs::copy_file(VELKARO_EXE, programFolder_ / "velkaro"); }

    ProgramRun Start() { return StartIn(currentFolder_.Path()); }

    ProgramRun StartIn(const std::string& folder) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder));
        process.start(QString::fromStdString(programFolder_ / "velkaro"), {});
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardError().toStdString()};
    }

    ScratchFolder programFolder_;
    ScratchFolder currentFolder_;
};

TEST_F(ProgramCopy, MakesItsFoldersBesideItselfAndCleansTheCurrentFolder) {
    WriteWholeFile(currentFolder_ / "MDBWStringList7.db", "x");
    const ProgramRun run = Start();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const char* name : {"temp", "data", "_backup", "report"})
        EXPECT_TRUE(fs::is_directory(programFolder_ / name)) << name;
    EXPECT_FALSE(fs::exists(currentFolder_ / "temp"));
    EXPECT_FALSE(fs::exists(currentFolder_ / "MDBWStringList7.db"));
    EXPECT_TRUE(FileExists(currentFolder_ / "debug.txt"));
}

TEST_F(ProgramCopy, AFolderThatCannotBeMadeStopsTheStartInOrder) {
    WriteWholeFile(programFolder_ / "data", "a file where the folder belongs");
    WriteWholeFile(currentFolder_ / "MDBWStringList7.db", "x");
    const ProgramRun run = Start();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Cannot create the data directory at \"" + programFolder_.Path() + "data/\"."),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(fs::is_directory(programFolder_ / "temp"));
    EXPECT_FALSE(fs::exists(programFolder_ / "_backup"));
    EXPECT_FALSE(fs::exists(programFolder_ / "report"));
    // the modules already started still shut down, the debug list last
    EXPECT_FALSE(fs::exists(currentFolder_ / "MDBWStringList7.db"));
    EXPECT_TRUE(ReadWholeFile(currentFolder_ / "debug.txt").starts_with("-----------"));
}

TEST_F(ProgramCopy, MissingDataFilesAreReportedAfterThisStartsSeparatorLine) {
    const std::string current = currentFolder_ / "two/levels/";
    fs::create_directories(current);
    WriteWholeFile(current + "debug.txt", "from an earlier start\r\n");
    const ProgramRun run = StartIn(current);
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> lines;
    const std::string debug = ReadWholeFile(current + "debug.txt");
    for (std::size_t start = 0, end; (end = debug.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(debug.substr(start, end - start));
    ASSERT_EQ(lines.size(), 7u) << debug;
    EXPECT_EQ(lines[0], "from an earlier start");
    EXPECT_TRUE(lines[1].starts_with("-----------") && lines[1].ends_with("-----------"))
        << lines[1];
    const char* files[] = {"url_substitute.txt", "feedburner.txt", "email_correction.txt",
                           "larvid.txt", "OnlineVideo.txt"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[2 + i],
                  "File " + std::string(LarvidInfoFolder) + files[i] + " does not exist!");
}

}  // namespace
