// Settings files edited by hand, run through a copy of the driver alone in a
// folder of its own: what the file holds survives a start and a save, and a
// file the program cannot read is reported instead of written over.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "testkit/LocalSite.h"
#include "testkit/SettingsFile.h"
#include "testkit/TempFolder.h"

namespace {

const std::string kSite = "http://quandelor.invalid/";

std::string Link(int number) {
    return kSite + "permlink/2009/4/6/" + std::to_string(number);
}

std::string Head(const std::string& site = kSite) {
    return "[quandelor]\r\naddress=" + site + "\r\n\r\n";
}

std::string NoSites() {
    return "[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n";
}

// A member's section as the program writes it, with one pending link.
std::string Member(const std::string& id, int link) {
    return "[" + id + "]\r\nid=" + id + "\r\nold_count=1\r\nold_s1=" + Link(link) +
           "\r\nlast=" + Link(link) + "\r\n\r\n";
}

class HandEditedSettings : public ::testing::Test {
protected:
    HandEditedSettings() {
        std::filesystem::copy_file(VELKARO_DRIVER, programFolder_ / "velkaro-driver");
        site_.Serve("/count.php", "1", "text/plain");
    }

    std::string Settings() const { return ReadWholeFile(programFolder_ / "Info.ini"); }

    // Runs "velkaro-driver load-save"; the exit code, and what it wrote to stderr.
    std::pair<int, std::string> LoadSave() {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert("VELKARO_COUNTER_URL", QString::fromStdString(site_.Url("/count.php")));
        variables.insert("VELKARO_INFO_FILE_URL", QString::fromStdString(site_.Url("/Info.ini")));
        QProcess process;
        process.setProcessEnvironment(variables);
        process.setWorkingDirectory(QString::fromStdString(currentFolder_.Path()));
        process.start(QString::fromStdString(programFolder_ / "velkaro-driver"), {"load-save"});
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardError().toStdString()};
    }

    LocalSite site_;
    ScratchFolder programFolder_;
    ScratchFolder currentFolder_;
};

// Members and links numbered with gaps are all kept, the missing ones below
// them as empty entries; a number far beyond what the file holds keeps its item
// without filling the gap. What the save wrote, the next start reads back.
// Missing members read as empty IDs, and an ID, the empty one too, is followed
// once: two gaps leave one empty member.
TEST_F(HandEditedSettings, NoMemberOrLinkInTheFileIsLostToAGapInTheNumbers) {
    const struct {
        const char* what;
        std::string file;
        std::string saved;
    } cases[] = {
        {"a member listed third of three",
         Head() + "[users]\r\ncount=3\r\nid3=bob\r\n\r\n" + Member("bob", 1) + NoSites(),
         Head() + "[users]\r\ncount=2\r\nid1=\r\nid2=bob\r\n\r\n" +
             "[]\r\nid=\r\nold_count=0\r\nlast=\r\n\r\n" + Member("bob", 1) + NoSites()},
        {"links 1 and 6 of 6",
         Head() + "[users]\r\ncount=1\r\nid1=bob\r\n\r\n[bob]\r\nid=bob\r\nold_count=6\r\nold_s1=" +
             Link(1) + "\r\nold_s6=" + Link(6) + "\r\nlast=" + Link(1) + "\r\n\r\n" + NoSites(),
         SettingsFileText(kSite, {{"bob", {Link(1), "", "", "", "", Link(6)}, Link(1)}})},
        {"members 1, 2 and 5 of 5",
         Head() + "[users]\r\ncount=5\r\nid1=ann\r\nid2=bea\r\nid5=eve\r\n\r\n" + Member("ann", 1) +
             Member("bea", 2) + Member("eve", 5) + NoSites(),
         Head() + "[users]\r\ncount=4\r\nid1=ann\r\nid2=bea\r\nid3=\r\nid4=eve\r\n\r\n" +
             Member("ann", 1) + Member("bea", 2) + "[]\r\nid=\r\nold_count=0\r\nlast=\r\n\r\n" +
             Member("eve", 5) + NoSites()},
        {"the highest number there is",
         Head() + "[users]\r\ncount=2147483647\r\nid2147483647=zed\r\n\r\n" + Member("zed", 1) +
             NoSites(),
         SettingsFileText(kSite, {{"zed", {Link(1)}, Link(1)}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(programFolder_ / "Info.ini", c.file);
        WriteWholeFile(currentFolder_ / "links.txt", Link(1) + "\r\n");
        for (int start = 1; start <= 2; ++start) {
            const auto [exitCode, errors] = LoadSave();
            ASSERT_EQ(exitCode, 0) << errors;
            EXPECT_EQ(Settings(), c.saved) << "start " << start;
        }
    }
}

// A UTF-8 byte-order mark, as some editors write one, hides nothing: the site
// address keeps its path, so no stored link is moved onto another address.
TEST_F(HandEditedSettings, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string site = "http://s.invalid/x/";
    const std::string link = site + "permlink/2009/4/6/";
    const std::string settings = SettingsFileText(
        site, {{"pia", {link + "2", link + "1"}, link + "2"}}, {"blog.invalid"}, {link + "3"});
    const std::string history = link + "1\r\n" + link + "2\r\n" + link + "3\r\n";
    WriteWholeFile(programFolder_ / "Info.ini", mark + settings);
    WriteWholeFile(currentFolder_ / "links.txt", mark + history);
    const auto [exitCode, errors] = LoadSave();
    ASSERT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
}

// Lines that end in CR alone read as one line, and a file of keys alone has no
// section: either is reported as damaged, and both files stay as they were.
// An empty file is no damage: the program starts afresh, as without one.
TEST_F(HandEditedSettings, ASettingsFileInWhichNoSectionIsFoundIsReportedAndKept) {
    std::string crOnly = SettingsFileText(kSite, {{"pia", {Link(2), Link(1)}, Link(2)}},
                                          {"blog.invalid"}, {Link(3)});
    for (std::size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) crOnly.erase(at + 1, 1);
    const std::string history = Link(1) + "\r\n";
    for (const std::string& damaged : {crOnly, "address=" + kSite + "\r\ncount=1\r\nid1=pia\r\n"}) {
        WriteWholeFile(programFolder_ / "Info.ini", damaged);
        WriteWholeFile(currentFolder_ / "links.txt", history);
        const auto [exitCode, errors] = LoadSave();
        EXPECT_EQ(exitCode, 1);
        EXPECT_NE(errors.find("The file \"" + programFolder_ / "Info.ini" + "\" is damaged"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(Settings(), damaged);
        EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
    }

    WriteWholeFile(programFolder_ / "Info.ini", "");
    const auto [exitCode, errors] = LoadSave();
    ASSERT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(Settings().substr(0, 12), "[quandelor]\r");
}

}  // namespace
