// Settings files edited by hand, or written by another build, run through a copy
// of the driver alone in a folder of its own: what a start makes of them and
// what the save after it leaves.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/LocalSite.h"
#include "testkit/SettingsFile.h"
#include "testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class HandEditedFile : public ::testing::Test {
protected:
    HandEditedFile() {
        fs::copy_file(VELKARO_DRIVER, programFolder_ / "velkaro-driver");
        site_.Serve("/count.php", "1", "text/plain");
    }

    std::string SettingsPath() const { return programFolder_ / "Info.ini"; }
    std::string HistoryPath() const { return currentFolder_ / "links.txt"; }

    // One start and save of the program, "velkaro-driver load-save", given at
    // most AddressSpace bytes of memory. A failed run shows its standard error.
    void LoadSave(rlim_t addressSpace = RLIM_INFINITY) {
        QProcess process;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            variables.remove(name);
        variables.insert("VELKARO_COUNTER_URL",
                         QString::fromStdString(site_.Url("/count.php?source=velkaro")));
        process.setProcessEnvironment(variables);
        process.setWorkingDirectory(QString::fromStdString(currentFolder_.Path()));
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer reserves terabytes up front
        if (addressSpace != RLIM_INFINITY)
            process.setChildProcessModifier([addressSpace] {
                const rlimit bytes{addressSpace, addressSpace};
                setrlimit(RLIMIT_AS, &bytes);
            });
#endif
        process.start(QString::fromStdString(programFolder_ / "velkaro-driver"), {"load-save"});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    LocalSite site_;
    ScratchFolder programFolder_;
    ScratchFolder currentFolder_;
};

// The site address names a scheme or a host other than the one the links were
// stored under, with the same path: each link keeps one copy of that path, and
// a second start changes neither file.
TEST_F(HandEditedFile, ALinkStoredUnderAnotherSchemeOrHostKeepsOneCopyOfTheSitePath) {
    struct Case {
        std::string address;  // in the settings file
        std::string storedSite;
    };
    const Case cases[] = {
        {"https://s.example/x/", "http://s.example/x/"},
        {"http://s.example/x/", "https://s.example/x/"},
        {"http://t.example/x/", "http://s.example/x/"},
        {"https://t.example/x/y/", "http://s.example/x/y/"},
    };
    for (const Case& c : cases) {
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
            ASSERT_NO_FATAL_FAILURE(LoadSave());
            EXPECT_EQ(ReadWholeFile(SettingsPath()), settings) << c.address << " start " << start;
            EXPECT_EQ(ReadWholeFile(HistoryPath()), history) << c.address << " start " << start;
        }
    }
}

}  // namespace
