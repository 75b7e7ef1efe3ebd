/*
 * Checks that OpenWithDesktop hands a target full of shell-special characters to the opener as one
 * unchanged argument that no shell runs, and refuses an empty target or one starting with dashes.
 */
#include <gtest/gtest.h>

#include "platform/ShellService.h"
#include "testkit/FakeOpener.h"
#include "testkit/TempFolder.h"

namespace {

TEST(ShellService, HandsTheTargetOverAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    const std::string target = "http://example.invalid/a b?x=1;touch pwned&y=$(id)";
    EXPECT_TRUE(OpenWithDesktop(target));
    EXPECT_EQ(opener.WaitForRecord(), target + "\n");
    EXPECT_FALSE(FileExists("pwned"));
}

TEST(ShellService, RefusesTargetsThatWouldReadAsOptions) {
    FakeOpener opener;
    EXPECT_FALSE(OpenWithDesktop(""));
    EXPECT_FALSE(OpenWithDesktop("--help"));
}

}  // namespace
