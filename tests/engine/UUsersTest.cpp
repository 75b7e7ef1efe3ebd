/*
 * Tests the member list: members sit at positions 1 to Count(), and a bad position is logged and
 * changes nothing. Move swaps two members, Delete closes the gap, IndexOf and Find fold only A to
 * Z, AddEach skips IDs that are already followed, and RemoveLink and ClearLinks act on every
 * member. The fixture's NewLogLines hands out each log line once. ProgressInPlace supplies the
 * window whose caption Save and Load set and then hide.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "engine/UUsers.h"
#include "engine/UVelkaro.h"
#include "testkit/LogCapture.h"
#include "testkit/ProgressInPlace.h"
#include "toolbox/UIni.h"
#include "toolbox/UWorking.h"

namespace {

using Lines = std::vector<std::string>;

// A member list with the program's progress tracker in place and the log
// written at level 2 into a scratch current folder.
class MemberList : public ::testing::Test {
protected:
    // Adds members in the order given, with no check for repeats.
    void Follow(std::initializer_list<const char*> ids) {
        for (const char* id : ids) users_.Add()->ID = id;
    }
    Lines Ids() const {
        Lines ids;
        // Reads positions 1 to Count(), the list's valid range.
        for (int i = 1; i <= users_.Count(); ++i) ids.push_back(users_.GetUser(i)->ID);
        return ids;
    }
    // The log lines written since the last call.
    Lines NewLogLines() {
        // seen_ moves to the end on every call, so lines are returned once; the first call skips
        // "Log.Create".
        const Lines& all = log_.Lines();
        Lines fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    LogCapture log_{2};
    std::size_t seen_ = 1;  // "Log.Create"
    ProgressInPlace progress_;
    MUsers users_;
};

// Position 0 and Count() + 1 are both rejected, and each rejection logs the position and the
// count, as in "0/3".
TEST_F(MemberList, PositionsOutOfRangeAreLoggedAndChangeNothing) {
    Follow({"p", "q", "r"});
    users_.Delete(0);
    users_.Delete(4);
    users_.Move(0, 1);
    users_.Move(3, 4);
    EXPECT_EQ(users_.GetUser(0), nullptr);
    EXPECT_EQ(users_.GetUser(4), nullptr);
    EXPECT_EQ(Ids(), (Lines{"p", "q", "r"}));
    EXPECT_EQ(NewLogLines(),
              (Lines{"Invalid trial to delet User 0/3", "Invalid trial to delet User 4/3",
                     "Bad index given to Users.Move (0,1)", "Bad index given to Users.Move (3,4)",
                     "Invalid access to User 0/3", "Invalid access to User 4/3"}));
}

TEST_F(MemberList, MoveExchangesTwoMembersAndDeleteClosesTheGap) {
    Follow({"p", "q", "r"});
    // Only positions 1 and 3 change places, so p, q, r becomes r, q, p, not a rotation; the log
    // names the members before the swap.
    users_.Move(1, 3);
    EXPECT_EQ(Ids(), (Lines{"r", "q", "p"}));
    // Moving a member onto itself changes nothing but is still logged, as "Moving q and q".
    users_.Move(2, 2);
    EXPECT_EQ(Ids(), (Lines{"r", "q", "p"}));
    EXPECT_EQ(NewLogLines(), (Lines{"Moving p and r", "Moving q and q"}));

    users_.Delete(2);
    EXPECT_EQ(Ids(), (Lines{"r", "p"}));
    // Successful deletes write no log line.
    users_.Delete(2);
    users_.Delete(1);
    EXPECT_EQ(users_.Count(), 0);
    EXPECT_EQ(NewLogLines(), Lines{});
}

TEST_F(MemberList, IndexOfFindsTheFirstIdEqualIgnoringTheCaseOfAToZ) {
    // 0 means not found; a search that finds nothing logs without ">Found".
    EXPECT_EQ(users_.IndexOf("pia"), 0);
    EXPECT_EQ(NewLogLines(), (Lines{"Looking for user pia"}));

    Follow({"olaf", "pia", "PIA", "\xc3\xa9lise"});  // "élise" in UTF-8
    // "pia" is at 2 and "PIA" at 3, and the first match, 2, wins.
    EXPECT_EQ(users_.IndexOf("Pia"), 2);
    EXPECT_EQ(NewLogLines(), (Lines{"Looking for user Pia>Found (2)."}));
    // The two first bytes differ and are not A to Z, so no match; "\xc3\xa9LISE" matches at 4.
    EXPECT_EQ(users_.IndexOf("\xc3\x89LISE"), 0);  // "ÉLISE": É is not one of A to Z
    EXPECT_EQ(users_.IndexOf("\xc3\xa9LISE"), 4);

    EXPECT_EQ(users_.Find("PIA"), users_.GetUser(2));
    EXPECT_EQ(users_.Find("nobody"), nullptr);
    NewLogLines();
}

// Every ID that Find would refuse as already followed, beside the members
// already there and the IDs before it, is skipped; the rest keep their order.
TEST_F(MemberList, AddEachSkipsAnIdThatAMemberAlreadyHas) {
    Follow({"olaf"});
    // Kept: pia, élise, Élise (only A to Z fold), the first "" and bob; skipped: OLAF, Pia, the
    // second "" and PIA.
    users_.AddEach({"pia", "OLAF", "Pia", "\xc3\xa9lise", "\xc3\x89lise", "", "bob", "", "PIA"});
    EXPECT_EQ(Ids(), (Lines{"olaf", "pia", "\xc3\xa9lise", "\xc3\x89lise", "", "bob"}));
    for (const std::string& id : Ids()) EXPECT_EQ(users_.Find(id)->ID, id);
    // Each added member takes the list's Engine.
    EXPECT_EQ(users_.GetUser(2)->Engine, users_.Engine);
}

TEST_F(MemberList, RemoveLinkLogsEachMemberThatLostAnEntry) {
    Follow({"p", "q", "r"});
    users_.GetUser(1)->Links = {"http://q.invalid/a", "http://q.invalid/b"};
    users_.GetUser(3)->Links = {"http://q.invalid/a"};
    EXPECT_EQ(users_.LinkCount(), 3);

    // "/a" ends the entries of p and r; each member that lost one writes its own line and a "User
    // N" line.
    EXPECT_TRUE(users_.RemoveLink("/a"));
    EXPECT_EQ(NewLogLines(), (Lines{"p:1th link matched, deleted.", "User 1: /a removed",
                                    "r:1th link matched, deleted.", "User 3: /a removed"}));
    EXPECT_FALSE(users_.RemoveLink("/a"));
    EXPECT_EQ(NewLogLines(), Lines{});
    // 3 became 1: LinkCount totals the pending entries of every member.
    EXPECT_EQ(users_.LinkCount(), 1);

    users_.GetUser(1)->Last = "http://q.invalid/b";
    users_.ClearLinks();
    EXPECT_EQ(users_.LinkCount(), 0);
    EXPECT_EQ(users_.GetUser(1)->Last, "http://q.invalid/b");
}

TEST_F(MemberList, NewMembersBelongToTheListsEngine) {
    MVelkaro engine;
    // A list inside an engine gives its new members that engine; the fixture's list gives nullptr.
    MUser* member = engine.Users->Add();
    EXPECT_EQ(member->Engine, &engine);
    EXPECT_EQ(member->ID, "");
    EXPECT_EQ(engine.Users->Count(), 1);
    EXPECT_EQ(users_.Add()->Engine, nullptr);
}

TEST_F(MemberList, SaveAndLoadEveryMemberUnderTheProgressWindow) {
    Follow({"p", "Q"});
    users_.GetUser(1)->Links = {"http://q.invalid/1"};
    users_.GetUser(2)->Last = "http://q.invalid/2";
    Mini store;
    // One lower-cased section per member, in list order; the window shows "Saving..." and is
    // hidden afterwards.
    users_.Save(store);
    EXPECT_EQ(progress_.Window()->LCaption->text(), "Saving...");
    EXPECT_FALSE(progress_.Window()->isVisible());
    ASSERT_EQ(store.SectionCount(), 2);
    EXPECT_EQ(store.GetSection(0).Name(), "p");
    EXPECT_EQ(store.GetSection(1).Name(), "q");

    MUsers loaded;
    for (const char* id : {"q", "P"}) loaded.Add()->ID = id;
    // Loaded members are matched to sections by ID, ignoring case, and keep their order: "q" takes
    // Q's data and the stored ID "Q".
    loaded.Load(store);
    EXPECT_EQ(progress_.Window()->LCaption->text(), "Loading...");
    EXPECT_FALSE(progress_.Window()->isVisible());
    EXPECT_EQ(loaded.GetUser(1)->ID, "Q");
    EXPECT_EQ(loaded.GetUser(1)->Last, "http://q.invalid/2");
    EXPECT_EQ(loaded.GetUser(2)->ID, "p");
    EXPECT_EQ(loaded.GetUser(2)->Links.Items(), Lines{"http://q.invalid/1"});
}

TEST_F(MemberList, AnEmptyListOpensAndClosesTheWindowAndTouchesNoSetting) {
    Mini store;
    // Even with no members the caption is set and the window hidden, and no section is written.
    users_.Save(store);
    EXPECT_EQ(progress_.Window()->LCaption->text(), "Saving...");
    EXPECT_FALSE(progress_.Window()->isVisible());
    EXPECT_EQ(store.SectionCount(), 0);
    users_.Load(store);
    EXPECT_EQ(progress_.Window()->LCaption->text(), "Loading...");
    EXPECT_FALSE(progress_.Window()->isVisible());
    EXPECT_EQ(users_.Count(), 0);
}

}  // namespace
