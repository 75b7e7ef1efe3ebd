#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/Errors.h"
#include "platform/UrlDownload.h"
#include "testkit/ErrorMessage.h"
#include "testkit/LocalSite.h"
#include "testkit/RefusingPort.h"
#include "testkit/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// Bytes of every value, NULs included, over several of libcurl's write calls.
std::string BinaryBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 7 % 256);
    return body;
}

class UrlDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        site_.Serve("/page.htm", "<html>page</html>");
        site_.Answer("/missing", 404, "<html>not here</html>");
        site_.Answer("/broken", 500, "<html>server fault</html>");
        site_.CutShort("/cut", std::string(100, 'x'), 1000);
        site_.Redirect("/loop", "/loop");
        site_.Redirect("/to-file", "file:///etc/hostname");
        // "/hopN" reaches "/end" after N redirects.
        site_.Serve("/end", "arrived");
        site_.Redirect("/hop1", "/end");
        for (int n = 2; n <= 11; ++n)
            site_.Redirect("/hop" + std::to_string(n), "/hop" + std::to_string(n - 1));
    }

    // The message of the download error that Url raises, fetched with Durability, or "no error".
    std::string FailureOf(const std::string& url, Durability durability = Durability::Synced) {
        return MessageOf<EDownloadError>([&] { downloader_.Download(url, Target(), durability); });
    }

    std::string Target() const { return folder_ / "page.htm"; }

    LocalSite site_;  // outlives the downloader, which holds a connection to it
    ScratchFolder folder_;
    UrlDownloader downloader_;
};

TEST_F(UrlDownloadTest, WritesTheBodyAndReplacesAnEarlierFile) {
    const std::string big = BinaryBody(300 * 1024);
    site_.Serve("/big.bin", big, "application/octet-stream");

    downloader_.Download(site_.Url("/big.bin"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), big);
    downloader_.Download(site_.Url("/page.htm"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), "<html>page</html>");

    EXPECT_EQ(EntriesIn(folder_.Path()), 1u);
    EXPECT_EQ(downloader_.ErrorDetail(), "");
    EXPECT_THAT(site_.Requests(), ElementsAre("/big.bin", "/page.htm"));
}

TEST_F(UrlDownloadTest, FailuresRaiseTheErrorAndLeaveTheTargetAsItWas) {
    RefusingPort refusing;
    const std::string port = std::to_string(site_.Port());
    const std::string urls[] = {
        site_.Url("/missing"),  site_.Url("/broken"),
        site_.Url("/cut"),      site_.Url("/loop"),
        site_.Url("/hop11"),  // one redirect more than allowed
        site_.Url("/to-file"),  "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/page.htm",
        "file:///etc/hostname", "ftp://127.0.0.1:" + port + "/page.htm",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        std::filesystem::remove(Target());
        EXPECT_EQ(FailureOf(url), "Error downloading URL: " + url);
        EXPECT_FALSE(FileExists(Target()));
        EXPECT_NE(downloader_.ErrorDetail(), "");

        WriteWholeFile(Target(), "earlier");
        EXPECT_EQ(FailureOf(url), "Error downloading URL: " + url);
        EXPECT_EQ(ReadWholeFile(Target()), "earlier");
        EXPECT_EQ(EntriesIn(folder_.Path()), 1u);  // no temporary file left behind
    }
}

TEST_F(UrlDownloadTest, AnAddressHoldingANulByteIsNotFetchedCut) {
    EXPECT_THROW(downloader_.Download(site_.Url("/page.htm") + '\0' + ".htm", Target()),
                 EDownloadError);
    EXPECT_FALSE(FileExists(Target()));
    EXPECT_TRUE(site_.Requests().empty());
}

TEST_F(UrlDownloadTest, FollowsUpToTenRedirects) {
    downloader_.Download(site_.Url("/hop10"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), "arrived");
    EXPECT_EQ(site_.Requests().size(), 11u);
    EXPECT_EQ(site_.Requests().back(), "/end");
}

TEST_F(UrlDownloadTest, AServerSlowerThanTheTimeOutFails) {
    downloader_.SetTransferTimeout(250ms);
    // Within the downloader's own time-out, but far beyond the one set here.
    site_.Slow("/slow", 30s, "late");
    WriteWholeFile(Target(), "earlier");

    EXPECT_EQ(FailureOf(site_.Url("/slow")), "Error downloading URL: " + site_.Url("/slow"));
    EXPECT_EQ(ReadWholeFile(Target()), "earlier");
    EXPECT_THAT(downloader_.ErrorDetail(), HasSubstr("timed out"));

    // The downloader is not spoiled by the failure.
    downloader_.Download(site_.Url("/page.htm"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), "<html>page</html>");
}

// A page that the site holds back: the handler runs again and again while the
// download waits for it, and the page arrives once the site lets it go. The
// handler itself lets it go, at its third call after the request reached the
// site; a handler that is not called while the download waits leaves the page
// held until the download's time-out fails it.
TEST_F(UrlDownloadTest, TheWaitHandlerRunsWhileADownloadWaits) {
    site_.Hold("/held", "late");
    int callsWhileHeld = 0;
    downloader_.SetWaitHandler([&] {
        if (site_.Requests().empty()) return;  // not yet at the site
        if (++callsWhileHeld == 3) site_.Release("/held");
    });

    downloader_.Download(site_.Url("/held"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), "late");
    EXPECT_GE(callsWhileHeld, 3);
}

// An error of the handler ends the download at once and reaches the caller as
// it was raised; the earlier target stays, and the next download goes well.
TEST_F(UrlDownloadTest, AnErrorOfTheWaitHandlerEndsTheDownloadAndPassesOn) {
    site_.Hold("/slow", "late");  // not let go while the test runs
    WriteWholeFile(Target(), "earlier");
    struct Interrupted {};
    downloader_.SetWaitHandler([] { throw Interrupted{}; });
    EXPECT_THROW(downloader_.Download(site_.Url("/slow"), Target()), Interrupted);
    EXPECT_EQ(ReadWholeFile(Target()), "earlier");
    EXPECT_EQ(EntriesIn(folder_.Path()), 1u);

    downloader_.SetWaitHandler(nullptr);
    downloader_.Download(site_.Url("/page.htm"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), "<html>page</html>");
}

// A body past the limit fails whether the server announces its length or
// sends it without end; nothing of it stays, in the target or beside it.
TEST_F(UrlDownloadTest, ABodyLargerThanTheSizeLimitFailsAndLeavesNothingOfIt) {
    constexpr std::size_t kLimit = 1024 * 1024;
    downloader_.SetSizeLimit(kLimit);
    const std::string fits = BinaryBody(kLimit);
    site_.Serve("/fits", fits, "application/octet-stream");
    site_.Serve("/too-big", BinaryBody(kLimit + 1), "application/octet-stream");
    site_.Endless("/endless");

    for (const Durability durability : {Durability::Scratch, Durability::Synced}) {
        downloader_.Download(site_.Url("/fits"), Target(), durability);
        EXPECT_EQ(ReadWholeFile(Target()), fits);

        WriteWholeFile(Target(), "earlier");
        for (const char* path : {"/too-big", "/endless"}) {
            SCOPED_TRACE(path);
            const std::string url = site_.Url(path);
            EXPECT_EQ(FailureOf(url, durability), "Error downloading URL: " + url);
            EXPECT_NE(downloader_.ErrorDetail(), "");
            EXPECT_EQ(ReadWholeFile(Target()), "earlier");
            EXPECT_EQ(EntriesIn(folder_.Path()), 1u);
        }
    }
    // A body without an announced length is stopped by the count of its bytes.
    EXPECT_EQ(downloader_.ErrorDetail(), "the page is larger than 1048576 bytes");
}

TEST_F(UrlDownloadTest, FetchesTheFilesOfAServedFolderAndNothingOutsideIt) {
    ScratchFolder served;
    std::filesystem::create_directory(served / "site");
    WriteWholeFile(served / "site/member.htm", "<html>member</html>");
    WriteWholeFile(served / "secret.txt", "secret");
    site_.ServeFolder(served / "site");

    downloader_.Download(site_.Url("/member.htm"), Target());
    EXPECT_EQ(ReadWholeFile(Target()), "<html>member</html>");
    EXPECT_THROW(downloader_.Download(site_.Url("/%2e%2e/secret.txt"), Target()), EDownloadError);
    EXPECT_EQ(ReadWholeFile(Target()), "<html>member</html>");
}

TEST_F(UrlDownloadTest, AFileThatCannotBeWrittenIsADownloadError) {
    const std::string url = site_.Url("/page.htm");
    EXPECT_EQ(MessageOf<EDownloadError>(
                  [&] { downloader_.Download(url, folder_ / "no-such-folder/page.htm"); }),
              "Error downloading URL: " + url);
}

TEST_F(UrlDownloadTest, KeepsTheConnectionOpenBetweenDownloads) {
    // A site that keeps an idle connection open far longer than a busy machine
    // may take between two downloads; its clients end before it.
    LocalSite site(std::chrono::minutes(1));
    site.Serve("/page.htm", "<html>page</html>");
    site.Serve("/end", "arrived");
    UrlDownloader downloader;
    downloader.Download(site.Url("/page.htm"), Target());
    downloader.Download(site.Url("/end"), Target());
    EXPECT_EQ(site.Connections(), 1u);

    UrlDownloader another;
    another.Download(site.Url("/page.htm"), Target());
    EXPECT_EQ(site.Connections(), 2u);
    EXPECT_EQ(site.Requests().size(), 3u);
}

TEST(UrlDownloadTls, ACertificateThatIsNotTrustedIsRefused) {
    // A self-signed certificate made for these tests only; no system trusts it.
    LocalSite site(VELKARO_FIXTURES "tls/certificate.pem", VELKARO_FIXTURES "tls/key.pem");
    site.Serve("/page.htm", "secret");
    ScratchFolder folder;
    UrlDownloader downloader;
    const std::string url = site.Url("/page.htm");
    ASSERT_THAT(url, ::testing::StartsWith("https://"));

    EXPECT_EQ(MessageOf<EDownloadError>([&] { downloader.Download(url, folder / "page.htm"); }),
              "Error downloading URL: " + url);
    EXPECT_THAT(downloader.ErrorDetail(), HasSubstr("certificate"));
    EXPECT_FALSE(FileExists(folder / "page.htm"));
    EXPECT_TRUE(site.Requests().empty());
}

}  // namespace
