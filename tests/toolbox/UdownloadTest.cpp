#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/ProgramFolder.h"
#include "platform/UrlDownload.h"
#include "testkit/DiskFull.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/RefusingPort.h"
#include "testkit/TempFolder.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/Udownload.h"
#include "toolbox/Utools.h"

namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

const std::string kPage = "<html>page</html>";

// Every file below Folder, by its path from there, in order.
Lines FilesUnder(const std::string& folder) {
    Lines files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The log of a download of Url that ended in Last; TrimWebAddress writes
// Trimmed (the address and its host key) when a target file was there to copy.
Lines DownloadLog(const std::string& url, const std::string& error, const std::string& trimmed,
                  const std::string& last) {
    std::string first = "Log.Create>Download: " + url;
    if (!error.empty()) first += ">" + error;
    if (trimmed.empty()) return {first + ">" + last};
    return {first, trimmed + ">" + last};
}

std::string DownloadError(const std::string& url) {
    return "Error downloading URL: " + url;
}

// The downloader's copies go to a scratch "program/offline/" folder, two levels
// down, so that a copy that climbed out of it would still be seen.
class UdownloadTest : public ::testing::Test {
protected:
    UdownloadTest() {
        std::filesystem::create_directories(Offline());
        downloader_.OfflineFolder = Offline();
        site_.Serve("/page.htm", kPage);
    }

    std::string Port() const { return std::to_string(site_.Port()); }
    std::string Key() const { return "127.0.0.1:" + Port(); }  // the site's host key
    std::string Offline() const { return folder_ / "program/offline/"; }
    std::string Target() const { return folder_ / "page.htm"; }
    Lines OfflineFiles() const { return FilesUnder(Offline()); }

    LocalSite site_;  // destroyed last: the downloader keeps a connection to it
    ScratchFolder folder_;
    Mdownload downloader_;
};

TEST_F(UdownloadTest, FetchesThePageAndCopiesItUnderTheHostKey) {
    site_.Serve("/Page.htm", kPage);
    const std::string url = "HTTP://127.0.0.1:" + Port() + "/Page.htm";
    std::string callers = url;
    LogCapture log;

    EXPECT_EQ(downloader_.Download(callers, Target()), 0);
    EXPECT_EQ(callers, url);  // the host key is made from a copy
    EXPECT_THAT(site_.Requests(), ElementsAre("/Page.htm"));
    EXPECT_EQ(log.Lines(), DownloadLog(url, "", url + ">" + Key(), "Done"));
    EXPECT_EQ(ReadWholeFile(Target()), kPage);
    EXPECT_EQ(FilesUnder(folder_.Path()), (Lines{"page.htm", "program/offline/" + Key() + ".htm"}));
    EXPECT_EQ(ReadWholeFile(Offline() + Key() + ".htm"), kPage);
}

TEST_F(UdownloadTest, EveryDownloadFromAHostReplacesThatHostsCopy) {
    site_.Serve("/other.htm", "<html>other</html>");
    const std::string localhost = "http://localhost:" + Port() + "/page.htm";

    ASSERT_EQ(downloader_.Download(site_.Url("/page.htm"), Target()), 0);
    ASSERT_EQ(downloader_.Download(site_.Url("/other.htm"), folder_ / "other.htm"), 0);
    ASSERT_EQ(downloader_.Download(localhost, Target()), 0);

    EXPECT_EQ(OfflineFiles(), (Lines{Key() + ".htm", "localhost:" + Port() + ".htm"}));
    EXPECT_EQ(ReadWholeFile(Offline() + Key() + ".htm"), "<html>other</html>");
    EXPECT_EQ(ReadWholeFile(Offline() + "localhost:" + Port() + ".htm"), kPage);
}

TEST_F(UdownloadTest, ARedirectIsFollowedAndTheCopyNamedAfterTheAddressAskedFor) {
    site_.Redirect("/moved", "http://localhost:" + Port() + "/page.htm");
    const std::string url = site_.Url("/moved");
    LogCapture log;

    EXPECT_EQ(downloader_.Download(url, Target()), 0);
    EXPECT_EQ(log.Lines(), DownloadLog(url, "", url + ">" + Key(), "Done"));
    EXPECT_EQ(ReadWholeFile(Target()), kPage);
    EXPECT_EQ(OfflineFiles(), Lines{Key() + ".htm"});
    EXPECT_THAT(site_.Requests(), ElementsAre("/moved", "/page.htm"));
}

// The folder the program has, beside the test program: the downloader only
// ever writes into it, and never makes it.
TEST_F(UdownloadTest, CopiesIntoTheOfflineFolderBesideTheProgramOnlyWhenItIsThere) {
    const std::string offline = ProgramFolder() + "offline/";
    downloader_.Reset();
    ASSERT_EQ(downloader_.OfflineFolder, offline);
    ASSERT_FALSE(std::filesystem::exists(offline)) << offline << " is left from an earlier run";
    const std::string url = site_.Url("/page.htm");
    {
        LogCapture log;
        EXPECT_EQ(downloader_.Download(url, Target()), 0);
        EXPECT_EQ(log.Lines(), DownloadLog(url, "", url + ">" + Key(), "Done"));
    }
    EXPECT_EQ(ReadWholeFile(Target()), kPage);
    EXPECT_FALSE(std::filesystem::exists(offline));

    struct RemovedAtEnd {
        std::string folder;
        ~RemovedAtEnd() { std::filesystem::remove_all(folder); }
    } made{offline};
    std::filesystem::create_directory(offline);
    EXPECT_EQ(downloader_.Download(url, Target()), 0);
    EXPECT_EQ(FilesUnder(offline), Lines{Key() + ".htm"});
    EXPECT_EQ(ReadWholeFile(offline + Key() + ".htm"), kPage);
}

// Each failure once with no target file (nothing to copy) and once with an
// earlier one, which stays as it was and is copied under the failed address's
// host key when it has one.
TEST_F(UdownloadTest, AFailedDownloadIsLoggedAndCopiesOnlyAnEarlierTarget) {
    RefusingPort refusing;
    ScratchFolder elsewhere;
    WriteWholeFile(elsewhere / "secret.htm", "secret");
    const std::string fileUrl = "file://" + elsewhere / "secret.htm";
    downloader_.Action().SetTransferTimeout(250ms);
    downloader_.Action().SetSizeLimit(256 * 1024);
    site_.Answer("/missing", 404, "<html>not here</html>");
    site_.Endless("/endless");
    site_.Serve("/too-big", std::string(256 * 1024 + 1, 'x'));
    site_.Slow("/slow", 30s, kPage);
    site_.CutShort("/cut", std::string(100, 'x'), 1000);
    site_.Redirect("/to-file", fileUrl);

    const std::string refused = "127.0.0.1:" + std::to_string(refusing.Port());
    struct Case {
        std::string url;
        std::string copy;  // the host key the earlier target is copied under; "": none
    };
    const Case cases[] = {
        {site_.Url("/missing"), Key()},
        {"http://" + refused + "/page.htm", refused},
        {site_.Url("/slow"), Key()},  // slower than the time-out
        {site_.Url("/cut"), Key()},
        {site_.Url("/endless"), Key()},  // past the size limit
        {site_.Url("/too-big"), Key()},
        {site_.Url("/to-file"), Key()},
        // Not web addresses: refused by the service, and no host key.
        {fileUrl, ""},
        {"ftp://" + Key() + "/page.htm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        {
            LogCapture log;
            EXPECT_EQ(downloader_.Download(c.url, Target()), -1);
            EXPECT_EQ(log.Lines(), DownloadLog(c.url, DownloadError(c.url), "", "Download.Error"));
            EXPECT_EQ(FilesUnder(folder_.Path()), Lines{});
        }
        WriteWholeFile(Target(), "earlier");
        {
            LogCapture log;
            EXPECT_EQ(downloader_.Download(c.url, Target()), -1);
            const std::string trimmed = c.copy.empty() ? c.url : c.url + ">" + c.copy;
            EXPECT_EQ(log.Lines(),
                      DownloadLog(c.url, DownloadError(c.url), trimmed, "Download.Error"));
        }
        EXPECT_EQ(ReadWholeFile(Target()), "earlier");
        if (c.copy.empty()) {
            EXPECT_EQ(OfflineFiles(), Lines{});
        } else {
            EXPECT_EQ(OfflineFiles(), Lines{c.copy + ".htm"});
            EXPECT_EQ(ReadWholeFile(Offline() + c.copy + ".htm"), "earlier");
        }
        std::filesystem::remove(Target());
        std::filesystem::remove(Offline() + c.copy + ".htm");
    }
}

TEST_F(UdownloadTest, AFolderInTheTargetsPlaceIsNoTargetFile) {
    std::filesystem::create_directory(Target());
    const std::string url = site_.Url("/page.htm");
    LogCapture log;

    EXPECT_EQ(downloader_.Download(url, Target()), -1);
    EXPECT_EQ(log.Lines(), DownloadLog(url, DownloadError(url), "", "Download.Error"));
    EXPECT_EQ(OfflineFiles(), Lines{});
}

TEST_F(UdownloadTest, ACopyThatTheDiskCannotHoldLeavesTheEarlierCopyWhole) {
    WriteWholeFile(Offline() + Key() + ".htm", "earlier copy");
    WriteWholeFile(Target(), std::string(5000, 'x'));
    {
        DiskFull full(1000);
        EXPECT_EQ(downloader_.Download(site_.Url("/missing"), Target()), -1);
    }
    EXPECT_EQ(ReadWholeFile(Target()), std::string(5000, 'x'));
    EXPECT_EQ(OfflineFiles(), Lines{Key() + ".htm"});
    EXPECT_EQ(ReadWholeFile(Offline() + Key() + ".htm"), "earlier copy");
}

// A host key comes from outside input: the address itself, or the data files'
// substitutions. Only a plain file name may name a copy; a copy that climbed out
// of the offline folder would land in the scratch folder, where it is looked for.
TEST_F(UdownloadTest, AHostKeyThatIsNoPlainFileNameGetsNoCopy) {
    struct SubstitutionsCleared {
        ~SubstitutionsCleared() { UrlSubstitutes->Clear(); }
    } cleared;
    const std::string substitutes[] = {
        "", ".", "..", "../escape", "../../escape", "sub/page", "..\\..\\escape"};
    for (const std::string& substitute : substitutes) {
        SCOPED_TRACE(substitute);
        WriteWholeFile(folder_ / "substitutes.txt", Key() + "=" + substitute + "\r\n");
        ASSERT_TRUE(UrlSubstitutes->LoadFromFile(folder_ / "substitutes.txt"));
        std::filesystem::remove(folder_ / "substitutes.txt");

        EXPECT_EQ(downloader_.Download(site_.Url("/page.htm"), Target()), 0);
        EXPECT_EQ(ReadWholeFile(Target()), kPage);
        EXPECT_EQ(FilesUnder(folder_.Path()), Lines{"page.htm"});
    }
    UrlSubstitutes->Clear();

    // Refused by the service, with an earlier target file to copy.
    const std::string refused[] = {"", "mailto:../../escape@example.invalid",
                                   "http://127.0.0.1" + std::string(1, '\0') + "/page.htm"};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_EQ(downloader_.Download(url, Target()), -1);
        EXPECT_EQ(ReadWholeFile(Target()), kPage);
        EXPECT_EQ(FilesUnder(folder_.Path()), Lines{"page.htm"});
    }
}

// The scratch file of the temp folder, as the program has them.
TEST_F(UdownloadTest, DownloadToTempReplacesTheScratchFile) {
    struct TempFolderRestored {
        std::string folder = TempFolder, file = TempHtmlFile;
        ~TempFolderRestored() { TempFolder = folder, TempHtmlFile = file; }
    } restored;
    TempFolder = folder_.Path();
    TempHtmlFile = TempPath("temp.html");
    WriteWholeFile(TempHtmlFile, "<html>previous</html>");
    const std::string url = site_.Url("/page.htm");
    LogCapture log;

    EXPECT_EQ(downloader_.DownloadToTemp(url), 0);
    EXPECT_EQ(ReadWholeFile(folder_ / "temp.html"), kPage);
    EXPECT_EQ(log.Lines(), DownloadLog(url, "", url + ">" + Key(), "Done"));
    EXPECT_EQ(downloader_.DownloadToTemp(site_.Url("/missing")), -1);
    EXPECT_EQ(ReadWholeFile(folder_ / "temp.html"), kPage);
    EXPECT_EQ(FilesUnder(folder_.Path()),
              (Lines{"program/offline/" + Key() + ".htm", "temp.html"}));
}

TEST_F(UdownloadTest, SaveLeavesAnEmptySettingsFileThatLoadKeepsNothingOf) {
    LogCapture log;  // in a scratch current folder
    WriteWholeFile("Mdownload.ini", "[Mdownload]\r\nOfflineFolder=/elsewhere/\r\n");
    downloader_.Save();
    EXPECT_TRUE(FileExists("Mdownload.ini"));
    EXPECT_EQ(ReadWholeFile("Mdownload.ini"), "");

    const std::string contents[] = {"", "[Mdownload]\r\nOfflineFolder=/elsewhere/\r\nkey\r\n",
                                    std::string("\xff\xfe\0[", 4)};
    for (const std::string& content : contents) {
        WriteWholeFile("Mdownload.ini", content);
        downloader_.Load();
        EXPECT_EQ(ReadWholeFile("Mdownload.ini"), content);
        EXPECT_EQ(downloader_.OfflineFolder, Offline());
    }
    std::filesystem::remove("Mdownload.ini");
    downloader_.Load();
    EXPECT_FALSE(FileExists("Mdownload.ini"));
    EXPECT_EQ(downloader_.OfflineFolder, Offline());
    EXPECT_EQ(log.Lines(), Lines{"Log.Create>Download.Save>Download.Load>Download.Load>"
                                 "Download.Load>Download.Load"});

    EXPECT_EQ(downloader_.Download(site_.Url("/page.htm"), Target()), 0);
    EXPECT_EQ(OfflineFiles(), Lines{Key() + ".htm"});
}

}  // namespace
