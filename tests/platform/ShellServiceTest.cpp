#include "platform/ShellService.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace {

// Puts a stand-in for the desktop's opener first on the PATH; it records the
// arguments it was given, one per line.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWholeFile(folder_ / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Record() + ".part\"\nmv \"" +
                                                 Record() + ".part\" \"" + Record() + "\"\n");
        std::filesystem::permissions(folder_ / "xdg-open", std::filesystem::perms::owner_all);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(folder_.Path()) + ":" + oldPath_);
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    std::string Record() const { return folder_ / "opened.txt"; }
    std::string WaitForRecord() const {
        QElapsedTimer clock;
        clock.start();
        while (!FileExists(Record()) && clock.elapsed() < 10000) QThread::msleep(10);
        return FileExists(Record()) ? ReadWholeFile(Record()) : "";
    }

    ScratchFolder folder_;
    QByteArray oldPath_;
};

TEST_F(FakeOpener, HandsTheTargetOverAsOneArgumentWithoutAShell) {
    const std::string target = "http://example.invalid/a b?x=1;touch pwned&y=$(id)";
    EXPECT_TRUE(OpenWithDesktop(target));
    EXPECT_EQ(WaitForRecord(), target + "\n");
    EXPECT_FALSE(FileExists("pwned"));
}

TEST_F(FakeOpener, RefusesTargetsThatWouldReadAsOptions) {
    EXPECT_FALSE(OpenWithDesktop(""));
    EXPECT_FALSE(OpenWithDesktop("--help"));
}

}  // namespace
