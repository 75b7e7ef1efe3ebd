/*
 * Exercises StringList's edits and their bounds checks, its case-folding lookup with the index off
 * and on, Sort, and loading and saving files in a scratch folder. The random-edit test drives an
 * indexed and a plain list through identical operations, so any drift in the index shows as a
 * differing IndexOf answer.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/Errors.h"
#include "platform/StringList.h"
#include "testkit/TempFolder.h"

namespace {

std::vector<std::string> Items(const StringList& list) {
    return list.Items();
}

TEST(StringList, EditsKeepOrder) {
    StringList list{"a", "b", "c", "d"};
    list.Insert(1, "x");  // a x b c d
    list.Delete(3);       // a x b d
    // Move takes "a" out of index 0, leaving x b d, and reinserts it at index 2, giving x b a d.
    list.Move(0, 2);      // x b a d
    list.Exchange(0, 3);  // d b a x
    list.Put(1, "B");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"d", "B", "a", "x"}));

    StringList other{"1", "2"};
    other.AddStrings(list);
    // The list is appended to itself: it grows from 6 to 12, so only the items present at the call
    // are copied.
    other.AddStrings(other);
    EXPECT_EQ(other.Count(), 12);
    list.Assign(other);
    EXPECT_EQ(list, other);
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

TEST(StringList, PositionsOutsideTheListRaise) {
    StringList list{"a"};
    // With one item, reads are valid only at index 0 and inserts at 0 or 1, so reading index 1 and
    // inserting at 2 raise, and Move raises for target 1.
    EXPECT_THROW(list[1], EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(2, "x"), EListError);
    EXPECT_THROW(list.Move(0, 1), EListError);
    list.Insert(1, "b");  // inserting at the end appends
    EXPECT_EQ(list[1], "b");
}

TEST(StringList, IndexOfIgnoresOnlyAsciiLetterCaseAndFindsTheFirst) {
    // Each pass repeats the checks with the index off and then on, and both must answer alike.
    for (bool indexed : {false, true}) {
        StringList list{"Alpha", "beta", "ALPHA", "\xc3\x89t\xc3\xa9", "x"};
        list.SetIndexed(indexed);
        EXPECT_EQ(list.IndexOf("alpha"), 0) << indexed;
        EXPECT_EQ(list.IndexOf("BETA"), 1) << indexed;
        EXPECT_EQ(list.IndexOf("\xc3\x89t\xc3\xa9"), 3) << indexed;
        EXPECT_EQ(list.IndexOf("\xc3\xa9t\xc3\xa9"), -1) << indexed;  // only A to Z fold
        EXPECT_EQ(list.IndexOf(""), -1) << indexed;
        list.Delete(0);
        EXPECT_EQ(list.IndexOf("alpha"), 1) << indexed;
        list.Add("");
        EXPECT_EQ(list.IndexOf(""), 4) << indexed;
    }
}

// The index must answer exactly as a scan would, whatever edits came before.
TEST(StringList, IndexedLookUpAgreesWithAScanAfterRandomEdits) {
    // A fixed seed replays the same 5000 steps on each run, so the step number printed by a
    // failing assertion reproduces the failure.
    std::mt19937 random(12345);
    const std::vector<std::string> words{"a",  "A",  "b", "B", "ab",
                                         "Ab", "aB", "c", "",  "\xe2\x82\xac"};
    auto word = [&] { return words[random() % words.size()]; };
    StringList indexed, plain;
    indexed.SetIndexed(true);
    for (int step = 0; step < 5000; ++step) {
        const int n = plain.Count();
        // Of nine cases, three add and one each deletes, inserts, moves, puts, clears or looks up;
        // the clear fires on only one case-7 draw in fifty.
        switch (random() % 9) {
            case 0:
            case 1:
            case 2: {
                const std::string w = word();
                indexed.Add(w);
                plain.Add(w);
                break;
            }
            case 3:
                if (n > 0) {
                    const int i = random() % n;
                    indexed.Delete(i);
                    plain.Delete(i);
                }
                break;
            case 4: {
                const int i = random() % (n + 1);
                const std::string w = word();
                indexed.Insert(i, w);
                plain.Insert(i, w);
                break;
            }
            case 5:
                if (n > 1) {
                    const int i = random() % n, j = random() % n;
                    indexed.Move(i, j);
                    plain.Move(i, j);
                }
                break;
            case 6:
                if (n > 0) {
                    const int i = random() % n;
                    const std::string w = word();
                    indexed.Put(i, w);
                    plain.Put(i, w);
                }
                break;
            case 7:
                if (random() % 50 == 0) {
                    indexed.Clear();
                    plain.Clear();
                }
                break;
            case 8: {
                const std::string w = word();
                ASSERT_EQ(indexed.IndexOf(w), plain.IndexOf(w)) << step;
                break;
            }
        }
    }
}

TEST(StringList, SortIgnoresCaseAndComparesDigitByDigit) {
    StringList list{"999", "b", "1210", "\xc3\xa9", "A", "a1", "Z"};
    // Case is ignored and digits compare one by one, so 1210 precedes 999 because 1 is below 9,
    // digits come before letters, and the item with non-ASCII bytes sorts last.
    list.Sort();
    EXPECT_EQ(Items(list),
              (std::vector<std::string>{"1210", "999", "A", "a1", "b", "Z", "\xc3\xa9"}));
}

TEST(StringList, LoadSplitsAtEveryKindOfLineEnd) {
    ScratchFolder folder;
    // A line end after the last line adds no empty item, so "a\n" gives one item and "\n" one
    // empty item; the mark is dropped only at the very start.
    const struct {
        std::string content;
        std::vector<std::string> items;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
        {"\n", {""}},
        {"\xEF\xBB\xBF"
         "a\r\n\xEF\xBB\xBF\r\n",
         {"a", "\xEF\xBB\xBF"}},  // a mark only at the start
        {"\xEF\xBB\xBF", {}},
    };
    // Each case starts from a list holding "old", so the expected items also show that loading
    // replaces the contents instead of appending.
    for (const auto& c : cases) {
        WriteWholeFile(folder / "list.txt", c.content);
        StringList list{"old"};
        list.LoadFromFile(folder / "list.txt");
        EXPECT_EQ(Items(list), c.items) << c.content;
    }
}

TEST(StringList, SaveWritesCrLfAfterEveryLineAndReadsBack) {
    ScratchFolder folder;
    StringList list{"one", "",
                    "thr\xc3\xa9"
                    "e"};
    // The expected bytes put CR LF after every item, the last one included, and an empty list
    // saves an empty file.
    list.SaveToFile(folder / "list.txt");
    EXPECT_EQ(ReadWholeFile(folder / "list.txt"),
              "one\r\n\r\nthr\xc3\xa9"
              "e\r\n");
    StringList back;
    back.LoadFromFile(folder / "list.txt");
    EXPECT_EQ(back, list);
    StringList().SaveToFile(folder / "empty.txt");
    EXPECT_EQ(ReadWholeFile(folder / "empty.txt"), "");
}

TEST(StringList, FileErrorsRaiseInOutErrors) {
    ScratchFolder folder;
    StringList list{"x"};
    try {
        list.LoadFromFile(folder / "missing.txt");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot open file \"" + folder / "missing.txt\". " + std::strerror(ENOENT));
    }
    EXPECT_THROW(list.SaveToFile(folder / "no-such-folder/list.txt"), EInOutError);
    // Neither failed call changed the list, which still holds its one item.
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
