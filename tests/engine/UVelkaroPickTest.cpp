// Link picking and removal: the rules as the reader meets them, and the fast
// picking compared with a plain step-by-step picking on random pending lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/UVelkaro.h"
#include "platform/AsciiCase.h"
#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"
#include "toolbox/Utools.h"

namespace {

const std::string kSite = "http://quandelor.invalid/permlink/2009/4/6/";

std::string L(const std::string& segment) {
    return kSite + segment;
}

using KeySort = std::function<void(StringList&)>;

// The picking step by step: gather every pending copy, withdraw one copy per
// exclusion entry, cut the keys, sort them, and give each of the N greatest
// the first gathered entry that ends with it. The key sort is a parameter,
// because equal keys may come out of it in any order.
StringList PlainPick(const MVelkaro& engine, int n, const StringList* exclude,
                     const KeySort& sortKeys) {
    StringList list;
    StringList gathered;
    for (int i = 1; i <= engine.Users->Count(); ++i)
        gathered.AddStrings(engine.Users->GetUser(i)->Links);
    gathered.AddStrings(engine.SiteLinks);
    if (exclude != nullptr) {
        for (const std::string& text : *exclude) {
            const int found = gathered.IndexOf(text);
            if (found >= 0) gathered.Delete(found);
        }
    }
    StringList keys;
    keys.Assign(gathered);
    for (int i = 0; i < keys.Count(); ++i) {
        const std::size_t slash = keys[i].rfind('/');
        if (slash != std::string::npos) keys.Put(i, keys[i].substr(slash + 1));
    }
    sortKeys(keys);
    if (gathered.Count() < n) n = gathered.Count();
    for (int k = keys.Count() - 1; k >= keys.Count() - n; --k) {
        for (const std::string& entry : gathered) {
            std::string head;
            if (CutSuffix(keys[k], entry, head)) {
                list.Add(entry);
                break;
            }
        }
    }
    return list;
}

void ListSort(StringList& keys) {
    keys.Sort();
}

// The one order of equal keys that the picking itself keeps: gathered order.
void StableSort(StringList& keys) {
    std::vector<std::string> items = keys.Items();
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return CompareTextFolded(a, b) < 0;
    });
    keys.Clear();
    for (std::string& item : items) keys.Add(std::move(item));
}

class LinkPicking : public ::testing::Test {
protected:
    MUser* AddMember(const StringList& links) {
        MUser* member = engine_.Users->Add();
        member->ID = "member" + std::to_string(engine_.Users->Count());
        member->Links.Assign(links);
        return member;
    }

    StringList Pick(int n, const StringList* exclude = nullptr) {
        StringList list{"left over"};
        engine_.PickLinks(list, n, exclude);
        return list;
    }

    ScratchCurrentFolder folder_;
    MVelkaro engine_;
};

TEST_F(LinkPicking, KeysAreTheLastSegmentsInTextOrder) {
    AddMember({L("1203"), L("1187")});
    engine_.SiteLinks.Assign({L("1210"), L("999")});

    EXPECT_EQ(Pick(2), (StringList{L("999"), L("1210")}));
    EXPECT_EQ(Pick(4), (StringList{L("999"), L("1210"), L("1203"), L("1187")}));
    EXPECT_EQ(Pick(9), Pick(4));
    EXPECT_EQ(engine_.NextLink(), L("999"));
}

TEST_F(LinkPicking, NothingToPick) {
    EXPECT_TRUE(Pick(10).Empty());
    EXPECT_EQ(engine_.NextLink(), std::nullopt);

    AddMember({L("1"), L("2")});
    EXPECT_TRUE(Pick(0).Empty());
    EXPECT_TRUE(Pick(-3).Empty());
    const StringList both{L("1"), L("2")};
    EXPECT_EQ(engine_.NextLink(&both), std::nullopt);
}

TEST_F(LinkPicking, AnAddressPendingTwiceIsPickedTwiceForItsFirstCopy) {
    AddMember({L("50"), L("7")});
    AddMember({L("60")});
    engine_.SiteLinks.Assign({L("50")});

    // the keys 50 and 50 both find the member's copy, and 7 is not reached
    EXPECT_EQ(Pick(3), (StringList{L("7"), L("60"), L("50")}));
    EXPECT_EQ(Pick(4), (StringList{L("7"), L("60"), L("50"), L("50")}));
}

TEST_F(LinkPicking, EachExclusionEntryWithdrawsOneCopyIgnoringLetterCase) {
    AddMember({L("9"), L("8")});
    engine_.SiteLinks.Assign({L("9")});
    std::string shouted = L("9");
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const StringList once{shouted};
    EXPECT_EQ(engine_.NextLink(&once), L("9"));  // the site's copy is still there
    EXPECT_EQ(Pick(5, &once), (StringList{L("9"), L("8")}));

    const StringList twice{L("9"), shouted};
    EXPECT_EQ(engine_.NextLink(&twice), L("8"));
    const StringList elsewhere{"http://elsewhere.invalid/9", L("8")};
    EXPECT_EQ(Pick(5, &elsewhere), (StringList{L("9"), L("9")}));
}

TEST_F(LinkPicking, TheKeyMatchesTheEndOfAnEntryLetterCaseIncluded) {
    // 23 ends the entry ending in 123, gathered first: that one is picked twice
    AddMember({L("123"), L("23")});
    EXPECT_EQ(Pick(2), (StringList{L("123"), L("123")}));

    // the keys ab and xAB are equal but for case to their ends: no mix-up
    engine_.Users->Clear();
    AddMember({L("xAB"), L("ab")});
    EXPECT_EQ(Pick(2), (StringList{L("xAB"), L("ab")}));
}

TEST_F(LinkPicking, EntriesWithoutASlashOrEndingInOne) {
    // "5" is no longer than its own key: the entry ending in 15 answers for it
    engine_.SiteLinks.Assign({"5", L("15")});
    EXPECT_EQ(Pick(2), (StringList{L("15"), L("15")}));

    // a key that ends no longer entry picks nothing: the list comes out short
    engine_.SiteLinks.Assign({"zzz", L("15")});
    EXPECT_EQ(Pick(2), StringList{L("15")});
    EXPECT_EQ(engine_.NextLink(), std::nullopt);

    // an address ending in "/" has the empty key, which the first entry ends with
    engine_.SiteLinks.Assign({L("7"), "http://quandelor.invalid/about/"});
    EXPECT_EQ(Pick(2), (StringList{L("7"), L("7")}));
}

TEST_F(LinkPicking, PickingMatchesThePlainStepsOnRandomPendingLists) {
    std::mt19937 random(20090406);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Few, short segments, so keys repeat, differ in case alone or end one another.
    const std::vector<std::string> segments{"",     "1",  "2",  "12", "21",  "123", "23", "999",
                                            "1210", "ab", "AB", "Ab", "xAB", "xab", "b"};
    const std::vector<std::string> heads{kSite, "http://Quandelor.invalid/permlink/", "a/", "/",
                                         "x/y/"};
    auto entry = [&](const StringList& made) -> std::string {
        const int form = below(12);
        if (form == 0 && !made.Empty()) return made[below(made.Count())];  // pending twice
        if (form == 1 && !made.Empty()) {                                  // twice, in capitals
            std::string text = made[below(made.Count())];
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        }
        const std::string& segment = segments[below(static_cast<int>(segments.size()))];
        if (form == 2) return segment;  // no "/"
        const std::string& head = heads[below(static_cast<int>(heads.size()))];
        if (form == 3) return head + segment + "/";  // ends in "/"
        return head + segment;
    };

    int trials = 0, withCaseOnlyKeys = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        engine_.Users->Clear();
        StringList made;
        const int size = trial % 50 == 0 ? 600 : 14;
        for (int m = below(4); m > 0; --m) {
            StringList links;
            for (int k = below(size); k > 0; --k) {
                made.Add(entry(made));
                links.Add(made[made.Count() - 1]);
            }
            AddMember(links);
        }
        engine_.SiteLinks.Clear();
        for (int k = below(size); k > 0; --k) {
            made.Add(entry(made));
            engine_.SiteLinks.Add(made[made.Count() - 1]);
        }
        StringList exclude;
        for (int k = below(7); k > 0; --k) exclude.Add(entry(made));
        const StringList* excluded = below(4) == 0 ? nullptr : &exclude;
        const int n = below(made.Count() + 5) - 1;

        const StringList fast = Pick(n, excluded);
        const StringList plain = PlainPick(engine_, n, excluded, StableSort);
        ASSERT_EQ(fast, plain) << "trial " << trial << ", N " << n;
        const StringList first = PlainPick(engine_, 1, excluded, StableSort);
        ASSERT_EQ(engine_.NextLink(excluded),
                  first.Empty() ? std::nullopt : std::optional(first[0]))
            << trial;

        // Where no two keys are equal but for letter case, the order of equal
        // keys cannot change the pick, and the list's own sort gives the same.
        StringList keys;
        for (const std::string& text : made) keys.Add(text.substr(text.rfind('/') + 1));
        bool caseOnly = false;
        for (int i = 0; i < keys.Count() && !caseOnly; ++i)
            for (int j = i + 1; j < keys.Count() && !caseOnly; ++j)
                caseOnly = keys[i] != keys[j] && SameTextFolded(keys[i], keys[j]);
        if (caseOnly) {
            ++withCaseOnlyKeys;
            continue;
        }
        ++trials;
        ASSERT_EQ(fast, PlainPick(engine_, n, excluded, ListSort))
            << "trial " << trial << ", N " << n;
    }
    // Both kinds of pending lists came up often.
    EXPECT_GT(trials, 400);
    EXPECT_GT(withCaseOnlyKeys, 400);
}

// ---- Removal -----------------------------------------------------------------

TEST_F(LinkPicking, RemovalTakesTheSiteCopyFirstThenTheMembers) {
    LogCapture log(2);
    MUser* member = AddMember({L("5"), L("6")});
    engine_.SiteLinks.Assign({L("6"), L("7")});

    engine_.RemoveLink(L("6"));
    EXPECT_EQ(engine_.SiteLinks, StringList{L("7")});
    EXPECT_EQ(member->Links, (StringList{L("5"), L("6")}));
    EXPECT_EQ(engine_.NextLink(), L("7"));

    engine_.RemoveLink(L("6"));
    EXPECT_EQ(member->Links, StringList{L("5")});
    EXPECT_EQ(engine_.SiteLinks, StringList{L("7")});

    const std::string text = log.Text();
    EXPECT_NE(text.find("Trusted sites: " + L("6") + " removed"), std::string::npos) << text;
    EXPECT_NE(text.find("User 1: " + L("6") + " removed"), std::string::npos) << text;
}

TEST_F(LinkPicking, RemovalFindsASiteLinkIgnoringLetterCase) {
    engine_.SiteLinks.Assign({L("ab"), L("ab")});
    engine_.RemoveLink("HTTP://QUANDELOR.INVALID/PERMLINK/2009/4/6/AB");
    EXPECT_EQ(engine_.SiteLinks, StringList{L("ab")});  // one copy
}

TEST_F(LinkPicking, RemovingWhatIsPendingNowhereChangesNothing) {
    LogCapture log(2);
    MUser* member = AddMember({L("5")});
    engine_.SiteLinks.Assign({L("6")});
    const std::string before = log.Text();

    engine_.RemoveLink(L("8"));

    EXPECT_EQ(member->Links, StringList{L("5")});
    EXPECT_EQ(engine_.SiteLinks, StringList{L("6")});
    EXPECT_EQ(log.Text(), before);
}

}  // namespace
