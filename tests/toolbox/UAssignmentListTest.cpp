/*
 * Tests MAssignmentList, read from data files of key=value lines. Keys and values are lowered in A
 * to Z only; values lose every space and tab, and lines without "=" are reported to DebugList.
 * Lookup and LookupPrefix overwrite the given text with the value of the first key, in file order,
 * that equals the text or begins it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"
#include "toolbox/UAssignmentList.h"
#include "toolbox/ULog.h"

namespace {

using Lines = std::vector<std::string>;

class AssignmentList : public ::testing::Test {
protected:
    // DebugList is shared by the whole program, so each test starts and ends with it empty.
    AssignmentList() { DebugList->Clear(); }
    ~AssignmentList() override { DebugList->Clear(); }

    // A list loaded from a data file holding Content.
    MAssignmentList Loaded(const std::string& content) {
        // WriteWholeFile replaces the file, so each Loaded call reads only its own content.
        WriteWholeFile(file_, content);
        MAssignmentList list;
        EXPECT_TRUE(list.LoadFromFile(file_));
        return list;
    }

    ScratchFolder folder_;
    std::string file_ = folder_ / "list.txt";
};

TEST_F(AssignmentList, ReadsTheDataFileSyntax) {
    LogCapture log(2);
    const MAssignmentList list = Loaded(
        "% a comment\r\n"
        "KeyOne=ValueOne\r\n"
        "alpha = be ta\r\n"
        "x=y=z\r\n"
        "=for the empty key\r\n"
        "    \r\n"
        "   % an indented comment\r\n"
        "a line without an equals sign\r\n"
        "  Padded=\tV a\tL  \r\n"
        "\xC3\x84"
        "BC=\xC3\x9C\r\n"
        "second line without one\n"
        "last=line without line end");
    // Keys lose leading blanks but keep trailing ones, so "alpha = be ta" gives key "alpha ".
    // Comment lines, blank lines and lines without "=" add no entry.
    EXPECT_EQ(list.Keys, (StringList{"keyone", "alpha ", "x", "", "padded",
                                     "\xC3\x84"
                                     "bc",
                                     "last"}));
    // A line splits only at its first "=", so x=y=z gives key x and value y=z. Every space and tab
    // is removed from the value.
    EXPECT_EQ(list.Values, (StringList{"valueone", "beta", "y=z", "fortheemptykey", "val",
                                       "\xC3\x9C", "linewithoutlineend"}));
    const std::string problem =
        "MAssignmentList.Item: Error in file " + file_ + ", line without \"=\" found!";
    // Each of the two lines without "=" adds the same message.
    EXPECT_EQ(DebugList->Items(), (Lines{problem, problem}));
    EXPECT_EQ(log.Lines(), (Lines{"Log.Create"}));  // the problems go to the debug list only
}

TEST_F(AssignmentList, LookUpsTakeTheFirstMatchingKey) {
    const MAssignmentList list = Loaded(
        "alpha=one\n"
        "ab=short\n"
        "abcd=long\n"
        "dup=first\n"
        "dup=second\n"
        "beta = spaced\n"
        "\xC3\x84"
        "bc=umlaut\n");
    struct Case {
        std::string text;
        std::string exact;  // Text after Lookup; "" with Found false means unchanged
        bool exactFound;
        std::string prefix;  // Text after LookupPrefix
        bool prefixFound;
    };
    // Lookup compares the whole text, blanks included, so beta misses the key "beta " while "BETA
    // " hits it. LookupPrefix takes the first key that begins the text, so ab answers for abcdef
    // before abcd is reached.
    const Case cases[] = {
        {"alpha", "one", true, "one", true},
        {"Alpha", "one", true, "one", true},
        {"ALPHABET", "ALPHABET", false, "one", true},
        {"abcdef", "abcdef", false, "short", true},  // order decides, and the whole text goes
        {"abcd", "long", true, "short", true},
        {"a", "a", false, "a", false},  // a key longer than the text never matches
        {"dup", "first", true, "first", true},
        {"beta", "beta", false, "beta", false},
        {"BETA ", "spaced", true, "spaced", true},
        {"\xC3\x84"
         "BC",
         "umlaut", true, "umlaut", true},  // only A to Z fold
        {"\xC3\xA4"
         "bc",
         "\xC3\xA4"
         "bc",
         false,
         "\xC3\xA4"
         "bc",
         false},
        {"", "", false, "", false},
    };
    // Each look-up starts from its own copy of the text, because a hit overwrites it.
    for (const Case& c : cases) {
        std::string exact = c.text;
        EXPECT_EQ(list.Lookup(exact), c.exactFound) << c.text;
        EXPECT_EQ(exact, c.exact) << c.text;
        std::string prefix = c.text;
        EXPECT_EQ(list.LookupPrefix(prefix), c.prefixFound) << c.text;
        EXPECT_EQ(prefix, c.prefix) << c.text;
    }
}

TEST_F(AssignmentList, AnEmptyKeyMatchesTheEmptyTextExactlyAndEveryTextAsAPrefix) {
    // The empty key comes second, so k still wins the prefix look-up for Kz, while z, which no
    // other key begins, falls to the empty key.
    const MAssignmentList list = Loaded("k=for k\n=for the rest\n");
    std::string text;
    EXPECT_TRUE(list.Lookup(text));
    EXPECT_EQ(text, "fortherest");
    // Assigning a char makes text the one-letter string z.
    text = 'z';
    EXPECT_FALSE(list.Lookup(text));
    EXPECT_TRUE(list.LookupPrefix(text));
    EXPECT_EQ(text, "fortherest");
    text = "Kz";
    EXPECT_TRUE(list.LookupPrefix(text));
    EXPECT_EQ(text, "fork");
}

TEST_F(AssignmentList, LoadingStartsFromEmptyAndAMissingFileLeavesNothing) {
    MAssignmentList list = Loaded("a=1\nb=2\n");
    // Loading again replaces the earlier entries instead of adding to them.
    WriteWholeFile(file_, "c=3\n");
    EXPECT_TRUE(list.LoadFromFile(file_));
    EXPECT_EQ(list.Keys, StringList{"c"});

    const std::string missing = folder_ / "missing.txt";
    // A failed load still leaves the list empty and writes a line to DebugList.
    EXPECT_FALSE(list.LoadFromFile(missing));
    EXPECT_TRUE(list.Keys.Empty());
    EXPECT_TRUE(list.Values.Empty());
    // A folder of that name exists, yet loading it fails with the same message as a missing file.
    std::filesystem::create_directory(folder_ / "folder.txt");
    EXPECT_FALSE(list.LoadFromFile(folder_ / "folder.txt"));  // a folder is no data file
    // Path() is joined directly to the name, so this matches only if Path() ends with a separator.
    EXPECT_EQ(DebugList->Items(), (Lines{"File " + missing + " does not exist!",
                                         "File " + folder_.Path() + "folder.txt does not exist!"}));
}

}  // namespace
