/*
 * Tests the lookups that turn category, language and media-type texts into numeric codes, and the
 * emptying and copying of a link record. ExpectLookUp drives each table test: known keys must map
 * without logging, while any other text, including case changes, surrounding blanks and the empty
 * string, must give the fall-back code and exactly one complaint at log level 1. The record tests
 * compare all fifteen fields at once through a tuple, so a field that Clear or Assign leaves
 * untouched shows as a mismatch.
 */
#include <gtest/gtest.h>

#include "engine/UQuandelorLink.h"
#include "testkit/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;

struct KeyCase {
    std::string key;
    std::int32_t code;
};

// Every key of a table gives its code without a log line; anything that is not
// exactly a key gives the fall-back code and one line at level 1.
void ExpectLookUp(std::int32_t (*lookUp)(std::string_view), const std::vector<KeyCase>& known,
                  const std::vector<std::string>& unknown, std::int32_t fallBack,
                  const std::string& complaint) {
    {
        // One capture spans all known keys, so a log line from any of them fails the check.
        LogCapture log(1);
        for (const KeyCase& c : known) EXPECT_EQ(lookUp(c.key), c.code) << c.key;
        EXPECT_EQ(log.Lines(), Lines{}) << "known keys are not logged";
    }
    for (const std::string& key : unknown) {
        // A fresh capture for each unknown key makes each one produce exactly its own single
        // complaint.
        LogCapture log(1);
        EXPECT_EQ(lookUp(key), fallBack) << "'" << key << "'";
        EXPECT_EQ(log.Lines(), Lines{complaint}) << "'" << key << "'";
    }
}

TEST(LinkCodes, Category) {
    ExpectLookUp(StrToCategory,
                 {{"society", 1},
                  {"economy", 2},
                  {"funny", 3},
                  {"politics", 4},
                  {"culture", 5},
                  {"science", 6},
                  {"sports", 7}},
                 {"Society", "SPORTS", "society ", " society", "", "travel"}, 8,
                 "!!!Unknown Category!!!");
}

TEST(LinkCodes, Language) {
    ExpectLookUp(StrToLanguage,
                 {{"??", 1}, {"FA", 2}, {"EN", 3}, {"FA_EN", 4}, {"FR", 5}, {"AR", 6}},
                 {"fa", "", "FA ", "DE", "?"}, 7, "!!!Unknown Language!!!");
}

TEST(LinkCodes, MediaTypeCodesDoNotFollowTheTableOrder) {
    // "aud" maps to 3 and "vid" to 4, so the codes cannot be taken from the order of the keys.
    ExpectLookUp(StrToMediaType, {{"??", 1}, {"pic", 2}, {"vid", 4}, {"aud", 3}, {"fla", 5}},
                 {"txt", "", "PIC", "video"}, 7, "!!!Unknown Type!!!");
}

TEST(LinkRecord, NewAndClearedRecordsAreEmpty) {
    MQuandelorLink link;
    const auto expectEmpty = [](const MQuandelorLink& l) {
        // Joining the texts gives "" only when every one of them is empty.
        EXPECT_EQ(l.ID + l.Title + l.URL + l.Description + l.User + l.Permalink + l.Site, "");
        // The bitwise OR of the numbers is 0 only when each of them is 0.
        EXPECT_EQ(
            l.Votes | l.Hits | l.Language | l.MediaType | l.Category | l.Year | l.Month | l.Day, 0);
    };
    expectEmpty(link);
    // The values follow the field order of the tuples below: ID, Votes, Title, URL, Hits,
    // Language, MediaType, Description, User, Category, Permalink, Year, Month, Day, Site.
    link = MQuandelorLink{"48213",
                          127,
                          "Title",
                          "http://x.invalid/",
                          9,
                          2,
                          4,
                          "Text",
                          "arash",
                          6,
                          "http://quandelor.invalid/permlink/2009/4/6/48213",
                          2009,
                          4,
                          6,
                          "x.invalid"};
    link.Clear();
    expectEmpty(link);
}

TEST(LinkRecord, AssignCopiesEveryFieldAndLeavesTheSourceIndependent) {
    // The negative vote count and the "?" member show that unusual values are copied as well.
    const MQuandelorLink filled{"48213",
                                -3,
                                "Title",
                                "http://x.invalid/",
                                9,
                                2,
                                4,
                                "Text",
                                "?",
                                6,
                                "http://quandelor.invalid/permlink/2009/4/6/48213",
                                2009,
                                4,
                                6,
                                "x.invalid"};
    MQuandelorLink source = filled;
    MQuandelorLink target;
    target.Assign(source);
    // Clearing the source after Assign shows that the target keeps its own values.
    source.Clear();
    EXPECT_EQ(target.User, "?");
    EXPECT_EQ(target.Year, 2009);
    const auto fields = [](const MQuandelorLink& l) {
        return std::tuple(l.ID, l.Votes, l.Title, l.URL, l.Hits, l.Language, l.MediaType,
                          l.Description, l.User, l.Category, l.Permalink, l.Year, l.Month, l.Day,
                          l.Site);
    };
    EXPECT_EQ(fields(target), fields(filled));

    // Assigning over a filled record leaves nothing of its old texts.
    MQuandelorLink empty;
    // Assigning an empty record must empty every field of the target, its texts included.
    target.Assign(empty);
    EXPECT_EQ(fields(target), fields(empty));
}

}  // namespace
