/*
 * Tests one member on its own, without an engine or a site: deleting pending entries whose text
 * ends with an address, saving to and loading from a Mini settings store, describing the member
 * into a list of lines, and clearing. LogCapture at level 2 records the lines these methods write,
 * after its own first line, "Log.Create". Member() builds members on the heap so a call can be
 * chained straight onto the new object.
 */
#include <gtest/gtest.h>

#include "engine/UUser.h"
#include "testkit/LogCapture.h"
#include "toolbox/UIni.h"

namespace {

using Lines = std::vector<std::string>;

// Turns a StringList into a plain vector so it compares with Lines.
Lines Items(const StringList& list) {
    return list.Items();
}

// Last defaults to the empty string; links are moved in.
std::unique_ptr<MUser> Member(const std::string& id, StringList links,
                              const std::string& last = "") {
    auto member = std::make_unique<MUser>();
    member->ID = id;
    member->Links = std::move(links);
    member->Last = last;
    return member;
}

TEST(UserRemoveLink, DeletesEveryEntryEndingWithTheAddressAndLogsEachPosition) {
    LogCapture log(2);
    MUser member;
    member.ID = "pia";
    member.Links = {"x", "y", "y", "z", "http://quandelor.invalid/y"};
    // x, y, y, z, .../y: the first y is at 2, leaving x, y, z, .../y; the next y is again at 2,
    // leaving x, z, .../y; .../y is then at 3.
    EXPECT_TRUE(member.RemoveLink("y"));
    EXPECT_EQ(Items(member.Links), (Lines{"x", "z"}));
    // Each position is taken after the list has closed up over the deletions before it.
    EXPECT_EQ(log.Lines(),
              (Lines{"Log.Create", "pia:2th link matched, deleted.",
                     "pia:2th link matched, deleted.", "pia:3th link matched, deleted."}));
}

TEST(UserRemoveLink, MatchesTheWholeAddressLetterCaseIncluded) {
    struct Case {
        const char* address;
        Lines after;
    };
    const Case cases[] = {
        {"Y", {"x", "y", "ay"}},   // letter case counts
        {"xy", {"x", "y", "ay"}},  // longer than some entries: those never match
        {"", {"x", "y", "ay"}},    // the empty address would match every entry
        {"ay", {"x", "y"}},
    };
    for (const Case& c : cases) {
        MUser member;
        member.Links = {"x", "y", "ay"};
        // RemoveLink returns true only when something was deleted, here when fewer than three
        // entries remain; the empty address deletes nothing.
        EXPECT_EQ(member.RemoveLink(c.address), c.after.size() < 3) << c.address;
        EXPECT_EQ(Items(member.Links), c.after) << c.address;
    }
}

// The section name is lower-cased, the ID keeps its case, repeated links come back in order, and
// Load replaces "left over".
TEST(UserStore, SaveThenLoadGivesBackTheSameMember) {
    Mini store;
    Member("PiaK", {"http://q.invalid/b", "http://q.invalid/a", "http://q.invalid/b"},
           "http://q.invalid/b")
        ->Save(store);

    MUser loaded;
    loaded.ID = "piak";  // the section is found ignoring letter case
    loaded.Links = {"left over"};
    loaded.Load(store);
    EXPECT_EQ(loaded.ID, "PiaK");
    EXPECT_EQ(Items(loaded.Links),
              (Lines{"http://q.invalid/b", "http://q.invalid/a", "http://q.invalid/b"}));
    EXPECT_EQ(loaded.Last, "http://q.invalid/b");

    // Stored under the lower-cased section, keys in the order ID, Old, Last.
    std::string section;
    store.GetSection(0).WriteTo(section);
    EXPECT_EQ(section,
              "[piak]\r\nid=PiaK\r\nold_count=3\r\nold_s1=http://q.invalid/b\r\n"
              "old_s2=http://q.invalid/a\r\nold_s3=http://q.invalid/b\r\nlast=http://q.invalid/"
              "b\r\n\r\n");
}

// Load reads ID from the section named by the current ID, then reads Old and Last from the section
// that the stored ID names.
TEST(UserStore, TheStoredIdNamesTheSectionTheRestIsReadFrom) {
    Mini store;
    store.WriteString("listed", "ID", "renamed");
    store.WriteStrings("listed", "Old", StringList{"from listed"});
    store.WriteString("listed", "Last", "from listed");
    store.WriteStrings("renamed", "Old", StringList{"a", "b"});
    store.WriteString("renamed", "Last", "a");

    MUser member;
    member.ID = "listed";
    member.Load(store);
    EXPECT_EQ(member.ID, "renamed");
    EXPECT_EQ(Items(member.Links), (Lines{"a", "b"}));
    EXPECT_EQ(member.Last, "a");
}

// A settings file written by hand can list a member without giving it a
// section: the member keeps its listed ID, so the next save does not lose it.
TEST(UserStore, AMemberWithoutASectionKeepsItsListedId) {
    // With no section found, Links and Last are emptied; only the ID stays.
    Mini store;
    store.WriteString("someone else", "ID", "someone else");
    const auto member = Member("listed", {"pending"}, "pending");
    member->Load(store);
    EXPECT_EQ(member->ID, "listed");
    EXPECT_TRUE(member->Links.Empty());
    EXPECT_EQ(member->Last, "");
}

// Describe and Display both replace the list's contents, so "old line" and then pia's lines are
// gone; each writes "Setting Window: " and the ID to the log.
TEST(UserDescribe, ListsTheIdTheLastLinkAndThePendingLinks) {
    LogCapture log(2);
    StringList lines{"old line"};
    Member("pia", {})->Describe(lines);
    EXPECT_EQ(Items(lines), (Lines{"User pia", "Last Link: ", "Links:"}));

    Member("olaf", {"http://q.invalid/2", "http://q.invalid/1"}, "http://q.invalid/2")
        ->Display(lines);
    EXPECT_EQ(Items(lines), (Lines{"User olaf", "Last Link: http://q.invalid/2",
                                   "Links:", "http://q.invalid/2", "http://q.invalid/1"}));
    EXPECT_EQ(log.Lines(), (Lines{"Log.Create", "Setting Window: pia", "Setting Window: olaf"}));
}

// Count() is the number of pending links; ClearLinks leaves ID and Last, while Clear resets them
// too.
TEST(UserClear, ClearLinksKeepsTheIdAndTheLastLinkClearEmptiesAll) {
    const auto member = Member("pia", {"a", "b"}, "a");
    member->ClearLinks();
    EXPECT_EQ(member->Count(), 0);
    EXPECT_EQ(member->ID, "pia");
    EXPECT_EQ(member->Last, "a");
    member->Links.Add("c");
    member->Clear();
    EXPECT_EQ(member->ID, "");
    EXPECT_EQ(member->Last, "");
    EXPECT_EQ(member->Count(), 0);
}

}  // namespace
