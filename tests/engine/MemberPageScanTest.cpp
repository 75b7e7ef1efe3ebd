// The member-page scan over a text in memory, against the scan of a saved page.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/MemberPageScan.h"
#include "platform/StringList.h"
#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"
#include "toolbox/ULog.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kSite = "http://quandelor.invalid/";

struct ScanOutcome {
    StringList found;
    Lines log;  // at level 2, from the first address on
};

// Scan runs the scan over a list that holds an address from before; Head is
// the text that it writes before the first address, taken off the log so that
// a scan of the file and one of its text compare.
template <class Scan>
ScanOutcome Outcome(const std::string& head, Scan scan) {
    LogCapture log(2);
    ScanOutcome outcome{{"from before"}, {}};
    scan(outcome.found);
    outcome.log = log.Lines();
    if (outcome.log.size() > 1 && outcome.log[1].starts_with(head))
        outcome.log[1].erase(0, head.size());
    return outcome;
}

TEST(MemberPageScan, ATextGivesWhatTheScanOfItsFileGives) {
    int pages = 0;
    for (const char* folder : {"member/", "listing/"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VELKARO_FIXTURES) + folder)) {
            const std::string file = entry.path().string();
            SCOPED_TRACE(file);
            const ScanOutcome fromFile =
                Outcome("Starting parsing \"" + file + "\"",
                        [&](StringList& found) { ScanMemberPageFile(file, kSite, found); });
            const ScanOutcome fromText = Outcome("Page", [&](StringList& found) {
                Log->Add("Page", 1);
                ScanMemberPage(ReadWholeFile(file), kSite, found);
            });
            EXPECT_EQ(fromText.found, fromFile.found);
            EXPECT_EQ(fromText.log, fromFile.log);
            ++pages;
        }
    EXPECT_GT(pages, 10);
}

TEST(MemberPageScan, TakesTheFirstMarkerOfEachLineUpToItsDoubleQuote) {
    StringList found{"from before"};
    ScanMemberPage(
        "<a href=\"/permlink/2009/4/6/1\">a</a> <a href=\"/permlink/2\">\r\n"
        "no marker here\n"
        "<A HREF=\"/PERMLINK/3\">\n"
        "<a href=\"/permlink/4\r\n"
        "\t<a href=\"/permlinks/5?x=1&amp;y=2\">",
        "http://127.0.0.1:8080/", found);
    EXPECT_EQ(found,
              (StringList{"http://127.0.0.1:8080/permlink/2009/4/6/1", "http://127.0.0.1:8080/",
                          "http://127.0.0.1:8080/permlinks/5?x=1&amp;y=2"}));
}

TEST(MemberPageScan, APageWithoutMarkersEmptiesTheList) {
    for (const char* page : {"", "\n", "<a href=\"/links/out/1\">"}) {
        StringList found{"from before"};
        ScanMemberPage(page, kSite, found);
        EXPECT_TRUE(found.Empty()) << page;
    }
}

}  // namespace
