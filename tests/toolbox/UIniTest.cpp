#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/Errors.h"
#include "testkit/DiskFull.h"
#include "testkit/ErrorMessage.h"
#include "testkit/TempFolder.h"
#include "toolbox/UIni.h"

namespace {

// Loads Content as a settings file into a fresh store.
class IniFile : public ::testing::Test {
protected:
    Mini& Load(const std::string& content) {
        WriteWholeFile(folder_ / "test.ini", content);
        store_.LoadFromFile(folder_ / "test.ini");
        return store_;
    }
    std::string Saved() { return Saved(store_); }
    std::string Saved(const Mini& store) {
        store.SaveToFile(folder_ / "saved.ini");
        return ReadWholeFile(folder_ / "saved.ini");
    }

    ScratchFolder folder_;
    Mini store_;
};

TEST_F(IniFile, MissingFileLoadsEmptyAndReadsGiveDefaults) {
    Load("[s]\r\nk=v\r\n");
    store_.LoadFromFile(folder_ / "missing.ini");
    EXPECT_EQ(store_.SectionCount(), 0);
    EXPECT_EQ(store_.ReadString("s", "k", "def"), "def");
    EXPECT_EQ(store_.ReadInteger("s", "k", -3), -3);
}

TEST_F(IniFile, SectionLinesFollowTheReadingRules) {
    Load("[\n[]\n[abc\n[ Abc ]\n   [Users]   \n[abc] x\n");
    ASSERT_EQ(store_.SectionCount(), 6);
    const std::vector<std::string> names{"", "", "ab", " abc ", "users", "abc] "};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(store_.GetSection(i).Name(), names[i]) << i;
    EXPECT_EQ(store_.FindSection(""), &store_.GetSection(0));
    EXPECT_EQ(store_.FindSection("abc"), nullptr);
    EXPECT_EQ(store_.FindSection("USERS"), &store_.GetSection(4));
}

TEST_F(IniFile, KeyLinesFollowTheReadingRules) {
    Load(
        "before=ignored\r\n"
        "[S]\r\n"
        "no equals sign\r\n"
        "  Key = some value  \r\n"
        "one=two=three\r\n"
        "=x\r\n"
        ";comment=kept\r\n"
        "#hash=kept\r\n"
        "\t\r\n"
        "empty=\r\n");
    const MIniSection* section = store_.FindSection("s");
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->KeyCount(), 6);
    EXPECT_EQ(store_.ReadString("s", "key", ""), " some value");
    EXPECT_EQ(store_.ReadString("s", "one", ""), "two=three");
    EXPECT_EQ(store_.ReadString("s", "", ""), "x");
    EXPECT_EQ(store_.ReadString("s", ";comment", ""), "kept");
    EXPECT_EQ(store_.ReadString("s", "#HASH", ""), "kept");
    EXPECT_EQ(store_.ReadString("s", "empty", "def"), "def");
    EXPECT_EQ(store_.ReadInteger("s", "empty", 9), 9);
    EXPECT_EQ(store_.FindSection("before"), nullptr);
}

TEST_F(IniFile, RepeatedNamesAreKeptFirstOneReadAllSaved) {
    Load("[a]\nk=1\nK=2\n[b]\nk=3\n[A]\nk=4\n");
    EXPECT_EQ(store_.ReadString("a", "k", ""), "1");
    store_.WriteString("A", "K", "changed");
    EXPECT_EQ(Saved(), "[a]\r\nk=changed\r\nk=2\r\n\r\n[b]\r\nk=3\r\n\r\n[a]\r\nk=4\r\n\r\n");
}

TEST_F(IniFile, NamesAreMatchedIgnoringCaseAndWrittenInLowerCase) {
    store_.WriteString("Users", "Count", "2");
    store_.WriteString("users", "\xc3\x89T\xc3\xa9", "x");  // only A to Z are lowered
    EXPECT_EQ(store_.ReadString("USERS", "count", ""), "2");
    EXPECT_EQ(store_.ReadString("users", "\xc3\xa9t\xc3\xa9", "none"), "none");
    EXPECT_EQ(Saved(), "[users]\r\ncount=2\r\n\xc3\x89t\xc3\xa9=x\r\n\r\n");
}

TEST_F(IniFile, IntegersAreWholeNumbersOrRaiseNamingWhereTheyStand) {
    Load("[n]\na= 12\nb=12abc\nc=1 2\nd=abc\ne=2147483648\nf=-5\nl_count=two\n");
    EXPECT_EQ(store_.ReadInteger("n", "a", 0), 12);
    EXPECT_EQ(store_.ReadInteger("n", "f", 0), -5);
    const std::string file = folder_ / "test.ini";
    for (const char* key : {"B", "c", "d", "e"}) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { store_.ReadInteger("N", key, 0); }),
                  "'" + store_.ReadString("n", key, "") + "' is not a valid integer value\n" +
                      "in file \"" + file + "\", section \"n\", key \"" + LowerCase(key) + "\"")
            << key;
    }
    StringList list;
    EXPECT_EQ(MessageOf<EConvertError>([&] { store_.ReadStrings("n", "L", list); }),
              "'two' is not a valid integer value\nin file \"" + file +
                  "\", section \"n\", key \"l_count\"");

    // A store filled in memory has no file to name; one loaded again, the new one.
    Mini written;
    written.WriteString("Location", "Left", "wide");
    EXPECT_EQ(MessageOf<EConvertError>([&] { written.ReadInteger("location", "left", 0); }),
              "'wide' is not a valid integer value\nin section \"location\", key \"left\"");
    WriteWholeFile(folder_ / "other.ini", "[n]\nb=x\n");
    store_.LoadFromFile(folder_ / "other.ini");
    EXPECT_EQ(MessageOf<EConvertError>([&] { store_.ReadInteger("n", "b", 0); }),
              "'x' is not a valid integer value\nin file \"" + folder_ / "other.ini" +
                  "\", section \"n\", key \"b\"");

    store_.WriteInteger("n", "g", -2147483647 - 1);
    EXPECT_EQ(store_.ReadString("n", "g", ""), "-2147483648");
}

TEST_F(IniFile, TextListsAreACountAndNumberedItems) {
    StringList list{"x", "y", "z", "v", "w"};
    store_.WriteStrings("Sec", "Old", list);
    store_.WriteStrings("Sec", "Old", StringList{"p", ""});
    StringList back{"stale"};
    store_.ReadStrings("sec", "old", back);
    EXPECT_EQ(back, (StringList{"p", ""}));
    EXPECT_EQ(
        Saved(),
        "[sec]\r\nold_count=2\r\nold_s1=p\r\nold_s2=\r\nold_s3=z\r\nold_s4=v\r\nold_s5=w\r\n\r\n");

    // Items already there, out of order or twice, take the new values in the
    // first key of their name; the others are appended in order.
    Load("[s]\nl_s2=two\nl_s2=again\nl_s02=zero\nl_s5=five\n");
    store_.WriteStrings("S", "L", StringList{"a", "b", "c"});
    EXPECT_EQ(Saved(),
              "[s]\r\nl_s2=b\r\nl_s2=again\r\nl_s02=zero\r\nl_s5=five\r\nl_count=3\r\nl_s1=a\r\n"
              "l_s3=c\r\n\r\n");

    Load("[s]\nl_count=3\nl_s1=first\nl_s3=third\n[t]\nl_count=-1\nl_s1=x\n[u]\nl_count=two\n");
    store_.ReadStrings("s", "l", back);
    EXPECT_EQ(back, (StringList{"first", "", "third"}));
    store_.ReadStrings("t", "l", back);
    EXPECT_TRUE(back.Empty());
    EXPECT_THROW(store_.ReadStrings("u", "l", back), EConvertError);
}

// A count and item numbers written by hand: every item in the file is read, in
// the order of its numbers. Missing items below the highest one read as empty
// texts while the list stays within four times the section's keys plus 64;
// beyond that only the items present are read, so that a huge number costs
// only what the file holds.
TEST_F(IniFile, EveryItemInTheFileIsReadAndGapsAreFilledWithinABound) {
    Load(
        "[a]\nl_count=2147483647\nl_s1=x\nl_s2=y\n"
        "[b]\nl_count=400000000\nl_s1=x\nl_s3=z\n"
        "[c]\nl_count=5\nl_s2=y\nl_s10=ten\n"
        "[d]\nl_count=1000\nl_s1=x\nl_s01=zero\nl_s+2=sign\nl_s2x=letter\nl_s999=far\n"
        "[e]\nl_count=2\nl_s1=x\nl_s2=y\nl_s3=z\n"
        "[f]\nL_COUNT=2\nL_S2=Y\n"
        "[g]\nl_count=7\n"
        "[h]\nl_count=6\nl_s1=a\nl_s6=f\n"
        "[i]\nl_count=2147483647\nl_s2147483647=zed\n"
        "[j]\nl_count=100000\nl_s90000=b\nl_s1=a\nl_s5000=c\nl_s90000=second\n"
        "[k]\nl_count=1000\nl_s72=z\n"
        "[l]\nl_count=1000\nl_s73=z\n");
    StringList upTo72;
    for (int i = 1; i < 72; ++i) upTo72.Add("");
    upTo72.Add("z");
    const std::pair<const char*, StringList> cases[] = {
        {"a", {"x", "y"}},
        {"b", {"x", "", "z"}},
        {"c", {"", "y"}},     // item 10 lies beyond the count
        {"d", {"x", "far"}},  // only what a look-up of an item number finds counts
        {"e", {"x", "y"}},    // item 3 lies beyond the count
        {"f", {"", "Y"}},
        {"g", {}},
        {"h", {"a", "", "", "", "", "f"}},
        {"i", {"zed"}},
        {"j", {"a", "c", "b"}},  // of two keys of one name, the first
        {"k", upTo72},           // two keys: gaps are filled up to item 72
        {"l", {"z"}},
    };
    StringList list;
    for (const auto& [section, items] : cases) {
        store_.ReadStrings(section, "l", list);
        EXPECT_EQ(list, items) << section;
    }
    store_.ReadItems("h", "L_S", 2, list);
    EXPECT_EQ(list, (StringList{"a"}));
    for (const std::int32_t count : {0, -1}) {
        store_.ReadItems("h", "l_s", count, list);
        EXPECT_TRUE(list.Empty()) << count;
    }
    store_.ReadItems("none", "l_s", 5, list);
    EXPECT_TRUE(list.Empty());
}

// Text in memory is read and written as the same text in a file is.
TEST_F(IniFile, TextInMemoryReadsAndWritesAsAFileDoes) {
    const std::string longValue(200000, 'v');  // longer than a file's read buffer
    const std::string contents[] = {
        "",
        "\r\n \t\r\n",
        "\xEF\xBB\xBF[S]\r\nK=v\r\n",
        "before=x\n[a]\nk= v \r\r\n\n[a]\n=x\n[b",
        "[s]\r\nk=\xEF\xBB\xBF\r\nlong=" + longValue + "\r\nlast=no line end",
        "[one]\rk=v\r[two]\r",
    };
    for (const std::string& content : contents) {
        const std::string fromFile = Saved(Load(content));
        Mini store;
        store.LoadFromText(content);
        EXPECT_EQ(store.SaveToText(), fromFile) << content.substr(0, 40);
        EXPECT_EQ(store.SectionCount(), store_.SectionCount());
    }
    EXPECT_EQ(Saved(Load("\xEF\xBB\xBF[S]\r\nK=v\r\n")), "[s]\r\nk=v\r\n\r\n");
}

// Text read without any of the sections asked for is damage; nothing read,
// or only blank lines, is not.
TEST_F(IniFile, TextWithoutAnyOfTheSectionsAskedForIsReportedAsDamaged) {
    for (const char* content : {"", "\r\n \t\r\n", "[Users]\r\n", "x\r\n[quandelor]\r\n"}) {
        Load(content);
        EXPECT_NO_THROW(store_.RequireAnySection({"Quandelor", "Users"})) << content;
    }
    for (const char* content : {"k=v\r\n", "[quandelor]\rk=v\r[users]\r", "[other]\r\n"}) {
        Load(content);
        EXPECT_EQ(MessageOf<EInOutError>([&] {
                      store_.RequireAnySection({"Quandelor", "Users"});
                  }),
                  "The file \"" + folder_ / "test.ini" +
                      "\" is damaged: none of the sections [quandelor], [users] was found in it.")
            << content;
    }
}

TEST_F(IniFile, SavesEmptyStoreAsZeroBytesAndIgnoresFailures) {
    EXPECT_EQ(Saved(), "");
    store_.WriteString("s", "k", "v");
    EXPECT_NO_THROW(store_.SaveToFile(folder_ / "missing-folder/x.ini"));
    EXPECT_FALSE(FileExists(folder_ / "missing-folder"));
}

TEST_F(IniFile, FailedSaveLeavesTheEarlierFileIntact) {
    WriteWholeFile(folder_ / "keep.ini", "[old]\r\nk=v\r\n\r\n");
    store_.WriteString("s", "k", std::string(100000, 'x'));
    {
        DiskFull full(64);
        EXPECT_NO_THROW(store_.SaveToFile(folder_ / "keep.ini"));
        // The caller that must know learns which file failed.
        const std::string message =
            MessageOf<EInOutError>([&] { store_.SaveToFileChecked(folder_ / "keep.ini"); });
        EXPECT_NE(message.find("\"" + folder_ / "keep.ini\""), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with(std::strerror(EFBIG))) << message;
    }
    EXPECT_EQ(ReadWholeFile(folder_ / "keep.ini"), "[old]\r\nk=v\r\n\r\n");
    store_.SaveToFileChecked(folder_ / "keep.ini");
    EXPECT_EQ(ReadWholeFile(folder_ / "keep.ini"),
              "[s]\r\nk=" + std::string(100000, 'x') + "\r\n\r\n");
}

// Short texts are held inline and long ones apart: every length comes back.
TEST_F(IniFile, NamesAndValuesOfEveryLengthComeBackAsWritten) {
    std::string expected = "[s]\r\n";
    for (int size : {0, 1, 3, 4, 7, 8, 9, 100}) {
        const std::string name = std::string("k").append(size, 'n');
        store_.WriteString("s", name, std::string(size, 'v'));
        store_.WriteString("S", name, std::string(size, 'w') + "!");  // replaces the value
        expected += name + "=" + std::string(size, 'w') + "!\r\n";
    }
    expected += "\r\n";
    EXPECT_EQ(Saved(), expected);
    Load(expected);
    EXPECT_EQ(Saved(), expected);
}

// A key may be added from the name and value of another key of its section,
// also as the section grows and moves its keys (at 1, 2, 4, ... keys, and when
// it builds its name index at 16).
TEST_F(IniFile, AKeyAddedFromAnotherOfItsSectionKeepsTheTexts) {
    for (const std::string& text : {std::string("ab"), std::string(40, 'l')}) {
        MIniSection& section = *store_.FindSection("s" + text.substr(0, 1), true);
        section.AddKey(text, text + "=v");
        for (int count = 1; count <= 16; ++count) {
            const MINiKey& first = section.GetKey(0);
            section.AddKey(first.Name(), first.Value());
            const MINiKey& added = section.GetKey(count);
            EXPECT_EQ(added.Name(), text) << count;
            EXPECT_EQ(added.Value(), text + "=v") << count;
        }
    }
}

// Clear renames a key or a section to the empty name: the next one of the old
// name answers from then on, whether the names are scanned or indexed.
TEST_F(IniFile, AClearedKeyOrSectionLeavesTheNextOfItsNameToAnswer) {
    Load("[a]\nk=1\nk=2\n[A]\nk=3\n[b]\n");
    store_.FindSection("a", false)->GetKey(0).Clear();
    EXPECT_EQ(store_.ReadString("a", "k", ""), "2");
    EXPECT_EQ(store_.FindSection("a")->FindKey(""), &store_.GetSection(0).GetKey(0));
    store_.GetSection(0).Clear();
    EXPECT_EQ(store_.ReadString("a", "k", ""), "3");
    EXPECT_EQ(store_.FindSection(""), &store_.GetSection(0));
    EXPECT_EQ(store_.GetSection(0).KeyCount(), 0);
    EXPECT_EQ(Saved(), "[]\r\n\r\n[a]\r\nk=3\r\n\r\n[b]\r\n\r\n");
}

TEST_F(IniFile, LargeSectionsKeepTheFirstMatchRule) {
    std::string content = "[big]\r\n";
    for (int i = 0; i < 100000; ++i) {
        content += 'k';
        content += std::to_string(i % 50000) + "=" + std::to_string(i) + "\r\n";
    }
    Load(content);
    EXPECT_EQ(store_.FindSection("big")->KeyCount(), 100000);
    // The first look-ups scan; those that follow go through the name index.
    for (int round = 0; round < 3; ++round)
        for (const int i : {49999, 0, 1, 25000})
            EXPECT_EQ(store_.ReadString("big", std::string("K").append(std::to_string(i)), ""),
                      std::to_string(i));
    store_.FindSection("big", false)
        ->GetKey(0)
        .Clear();  // k0 loses its name: the second k0 answers
    EXPECT_EQ(store_.ReadString("big", "k0", ""), "50000");
    EXPECT_EQ(store_.ReadString("big", "", ""), "");
}

TEST(IniObjectFiles, AreNamedAfterTheClassInTheCurrentFolder) {
    ScratchCurrentFolder folder;
    WriteWholeFile("Mdownload.ini", "[a]\r\nb=c\r\n");
    auto store = LoadObjectIni("Mdownload");
    EXPECT_EQ(store->ReadString("a", "b", ""), "c");
    store->Clear();
    Mini::SaveForAndFree(std::move(store), "Mdownload");
    EXPECT_EQ(ReadWholeFile("Mdownload.ini"), "");

    auto none = LoadObjectIni(nullptr);
    EXPECT_EQ(none->SectionCount(), 0);
    none->WriteString("x", "y", "z");
    Mini::SaveForAndFree(std::move(none), nullptr);
    EXPECT_EQ(ReadWholeFile("Mdownload.ini"), "");
}

}  // namespace
