// The harness that runs a copy of a program, tried on a copy of the shell.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/CopiedProgram.h"

namespace {

class CopiedShell : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& script, RunOptions options = {}) {
        options.arguments = {"-c", script};
        return shell_.Run(options);
    }

    CopiedProgram shell_{"/bin/sh"};
};

TEST_F(CopiedShell, RunsTheCopyInItsCurrentFolderWithTheEnvironmentGiven) {
    setenv("VELKARO_HARNESS_GONE", "inherited", 1);
    RunOptions options;
    options.environment = {{"VELKARO_HARNESS_GIVEN", "given"}};
    options.unset = {"VELKARO_HARNESS_GONE"};
    std::vector<std::string> lines;
    options.onOutputLine = [&lines](const std::string& line, double) { lines.push_back(line); };
    const ProgramRun run =
        Run("echo \"$0\"; pwd; echo \"$VELKARO_HARNESS_GIVEN ${VELKARO_HARNESS_GONE-unset}\"; "
            "printf 'last'; echo wrong >&2; exit 3",
            options);
    unsetenv("VELKARO_HARNESS_GONE");

    EXPECT_EQ(run.exitCode, 3);
    EXPECT_FALSE(run.crashed);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.errors, "wrong\n");
    const std::string current = std::filesystem::canonical(shell_.CurrentFolder().Path());
    const std::vector<std::string> expected{shell_.ProgramFolder() / "sh", current, "given unset",
                                            "last"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(run.output, expected[0] + "\n" + current + "\ngiven unset\nlast");
}

TEST_F(CopiedShell, AProgramThatOutlivesItsPatienceIsKilled) {
    RunOptions options;
    options.patience = std::chrono::milliseconds(300);
    // Only a kill ends it within the test's time.
    const ProgramRun run = Run("echo started; exec sleep 100", options);
    EXPECT_TRUE(run.timedOut);
    EXPECT_TRUE(run.crashed);
    EXPECT_EQ(run.output, "started\n");
    EXPECT_GE(run.milliseconds, 300);  // not before its patience ran out
}

// A process the program started may hold its output open after it ended: the
// run ends with the program, and the child, which sleeps far longer than the
// test takes, is found still running after it.
TEST_F(CopiedShell, TheProgramsEndEndsTheRunThoughItsChildrenLiveOn) {
    const ProgramRun run = Run("sleep 100 & echo $!");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.timedOut);
    const pid_t child = std::atoi(run.output.c_str());
    ASSERT_GT(child, 0) << run.output;
    EXPECT_EQ(kill(child, 0), 0) << "the child has ended";
    kill(child, SIGKILL);
}

TEST_F(CopiedShell, AWritePastTheFileSizeLimitFailsAsOnAFullDisk) {
    RunOptions options;
    options.fileSize = 1000;
    const ProgramRun run = Run("head -c 5000 /dev/zero > big; echo $?", options);
    EXPECT_FALSE(run.crashed);
    EXPECT_NE(run.output, "0\n");
    EXPECT_EQ(std::filesystem::file_size(shell_.CurrentFolder() / "big"), 1000u);
    // The test's own files are not limited.
    WriteWholeFile(shell_.CurrentFolder() / "roomy", std::string(5000, 'x'));
    EXPECT_EQ(std::filesystem::file_size(shell_.CurrentFolder() / "roomy"), 5000u);
}

TEST_F(CopiedShell, AStartThatFailsSaysWhichStep) {
    RunOptions options;
    options.folder = shell_.CurrentFolder() / "missing";
    const ProgramRun run = Run("echo ran", options);
    EXPECT_EQ(run.exitCode, 127);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "cannot start the program: chdir\n");
}

}  // namespace
