// Runs a copy of the program in a folder of its own, as a user would start it.
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode;
    std::string errors;
};

class ProgramCopy : public ::testing::Test {
protected:
    ProgramCopy() { fs::copy_file(VELKARO_EXE, programFolder_ / "velkaro"); }

    ProgramRun Start() {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(currentFolder_.Path()));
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

}  // namespace
