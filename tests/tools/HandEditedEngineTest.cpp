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
#ifdef __SANITIZE_ADDRESS__
        addressSpace = RLIM_INFINITY;  // the address sanitizer reserves terabytes up front
#endif
        if (addressSpace != RLIM_INFINITY)
            process.setChildProcessModifier([addressSpace] {
                const rlimit bytes{addressSpace, addressSpace};
                setrlimit(RLIMIT_AS, &bytes);
            });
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

// 40,000 "idN=bob" lines and 300 pending links in bob's section, and no
// links.txt yet: bob is followed once, his links are pending once and enter the
// history once, within memory that the file's size bounds.
TEST_F(HandEditedFile, AMemberListedManyTimesIsFollowedOnce) {
    const std::string site = "http://quandelor.invalid/";
    std::vector<std::string> links;
    for (int i = 300; i >= 1; --i) links.push_back(site + "permlink/2009/1/1/" + std::to_string(i));
    std::string settings = "[quandelor]\r\naddress=" + site + "\r\n\r\n[users]\r\ncount=40000\r\n";
    for (int i = 1; i <= 40000; ++i) settings += "id" + std::to_string(i) + "=bob\r\n";
    settings += "\r\n[bob]\r\nid=bob\r\nold_count=300\r\n";
    for (std::size_t i = 0; i < links.size(); ++i)
        settings += "old_s" + std::to_string(i + 1) + "=" + links[i] + "\r\n";
    settings += "last=" + links.front() + "\r\n\r\n[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n";
    WriteWholeFile(SettingsPath(), settings);

    ASSERT_NO_FATAL_FAILURE(LoadSave(rlim_t{512} << 20));
    EXPECT_EQ(ReadWholeFile(SettingsPath()),
              SettingsFileText(site, {{"bob", links, links.front()}}));
    EXPECT_EQ(ReadWholeFile(HistoryPath()), CrLfLines(links));
}

// A member ID listed again in another letter case is the same member, as the
// settings dialog takes it; the first spelling and the order of first mention
// are kept.
TEST_F(HandEditedFile, AnIdListedAgainInAnotherLetterCaseIsTheSameMember) {
    const std::string site = "http://quandelor.invalid/";
    const std::string link = site + "permlink/2009/1/1/";
    WriteWholeFile(SettingsPath(),
                   "[quandelor]\r\naddress=" + site +
                       "\r\n\r\n[users]\r\ncount=5\r\nid1=Pia\r\nid2=bob\r\nid3=PIA\r\n"
                       "id4=pia\r\nid5=BOB\r\n\r\n"
                       "[pia]\r\nid=Pia\r\nold_count=1\r\nold_s1=" +
                       link + "1\r\nlast=" + link +
                       "1\r\n\r\n"
                       "[bob]\r\nid=bob\r\nold_count=1\r\nold_s1=" +
                       link + "2\r\nlast=" + link + "2\r\n\r\n");
    ASSERT_NO_FATAL_FAILURE(LoadSave());
    EXPECT_EQ(ReadWholeFile(SettingsPath()),
              SettingsFileText(
                  site, {{"Pia", {link + "1"}, link + "1"}, {"bob", {link + "2"}, link + "2"}}));
    EXPECT_EQ(ReadWholeFile(HistoryPath()), CrLfLines({link + "1", link + "2"}));
}

}  // namespace
