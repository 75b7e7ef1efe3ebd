/*
 * Checks the toolbox's text helpers: cutting text by byte position or at a separator, exact prefix
 * and suffix tests, trimming blanks and control bytes, searching a line reader, reading a run of
 * two-byte digits, and removing repeats from a list. Several tests capture the log at a set level,
 * so what a helper logs is checked along with what it returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/AsciiCase.h"
#include "platform/StringList.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"
#include "toolbox/Utools.h"

namespace {

using Lines = std::vector<std::string>;

// Positions are 1-based and inclusive, so the count is the end minus the start plus one. A start
// past the end gives empty text, and an end past the length is cut back to it.
TEST(TextTools, CopyFromToAndCopyFromCutByBytePositions) {
    EXPECT_EQ(CopyFromTo("abcdef", 2, 4), "bcd");
    EXPECT_EQ(CopyFromTo("abcdef", 4, 3), "");
    EXPECT_EQ(CopyFromTo("abcdef", 5, 99), "ef");
    EXPECT_EQ(CopyFromTo("abcdef", 0, 2), "abc");  // the start moves to 1, the count of three stays
    // At the extreme int bounds the count must be worked out without overflow; the whole text
    // comes back.
    EXPECT_EQ(CopyFromTo("abcdef", -2147483647 - 1, 2147483647), "abcdef");
    EXPECT_EQ(CopyFrom("abc", 0), "abc");
    EXPECT_EQ(CopyFrom("abc", 4), "");
    // CopyFrom counts bytes, not characters: from byte 3 of this four-byte text it keeps the last
    // two bytes.
    EXPECT_EQ(CopyFrom("\xdb\xb1\xdb\xb2", 3), "\xdb\xb2");
}

TEST(TextTools, CuttingAtASeparatorLogsAMissingOne) {
    LogCapture log(2);
    // A separator at the very start gives empty text and logs nothing, unlike a missing separator.
    EXPECT_EQ(CopyToS("=x", "="), "");
    EXPECT_EQ(CopyToS("key=value=more", "="), "key");
    EXPECT_EQ(CopyToS("abc", "="), "");
    // A third argument of true gives the same empty result without a log line.
    EXPECT_EQ(CopyToS("abc", "=", true), "");
    // An empty separator counts as missing and is logged.
    EXPECT_EQ(CopyToS("abc", ""), "");
    EXPECT_EQ(CopyTillEndS("k=v=w", "="), "v=w");
    EXPECT_EQ(CopyTillEndS("abc=", "="), "");
    EXPECT_EQ(CopyTillEndS("a::b", "::"), "b");
    EXPECT_EQ(CopyTillEndS("abc", "="), "");
    EXPECT_EQ(CopyTillEndS("abc", "=", true), "");
    EXPECT_EQ(log.Lines(), (Lines{"Log.Create", "CopyToS(abc,=) failed!", "CopyToS(abc,) failed!",
                                  "CopyTillEndS(abc,=) failed!"}));
}

// At level 1 only the CopyToS failure is kept: neither the log's creation line nor the
// CopyTillEndS failure shows.
TEST(TextTools, MissingSeparatorLinesHaveTheirLevels) {
    LogCapture log(1);
    CopyToS("abc", "=");
    CopyTillEndS("abc", "=");
    EXPECT_EQ(log.Lines(), (Lines{"CopyToS(abc,=) failed!"}));
}

// The prefix comes first and the text second; on a failed match Rest is emptied, not left as it
// was.
TEST(TextTools, PrefixAndSuffixAreExact) {
    std::string rest = "stale";
    EXPECT_TRUE(CutPrefix("ab", "ab", rest));
    EXPECT_EQ(rest, "");
    EXPECT_TRUE(CutPrefix("http://", "http://host/x", rest));
    EXPECT_EQ(rest, "host/x");
    EXPECT_FALSE(CutPrefix("A", "abc", rest));
    EXPECT_EQ(rest, "");
    // An empty prefix always matches and leaves the whole text.
    EXPECT_TRUE(CutPrefix("", "abc", rest));
    EXPECT_EQ(rest, "abc");
    EXPECT_TRUE(StartsWith("ab", "abc"));
    EXPECT_FALSE(StartsWith("abcd", "abc"));

    std::string head = "stale";
    // CutSuffix needs at least one byte before the suffix: a suffix equal to the whole text fails
    // and empties Head.
    EXPECT_FALSE(CutSuffix(".x", ".x", head));
    EXPECT_EQ(head, "");
    EXPECT_FALSE(CutSuffix("", "", head));
    EXPECT_TRUE(CutSuffix("", "abc", head));
    EXPECT_EQ(head, "abc");
    EXPECT_TRUE(CutSuffix(".blog.invalid", "me.blog.invalid", head));
    EXPECT_EQ(head, "me");
    // The comparison is case-sensitive.
    EXPECT_FALSE(CutSuffix(".X", "a.x", head));
}

// RemoveBlanks drops spaces and tabs anywhere but keeps CR and LF; TrimEnds leaves tabs at the
// ends.
TEST(TextTools, BlanksAndEnds) {
    std::string text = " a\tb \r\n c\t";
    RemoveBlanks(text);
    EXPECT_EQ(text, "ab\r\nc");
    EXPECT_EQ(TrimEnds(" \b x"), " x");
    EXPECT_EQ(TrimEnds("x \b"), "x ");
    EXPECT_EQ(TrimEnds("    "), "");
    EXPECT_EQ(TrimEnds("\b\b  x  \b"), "  x  ");
    EXPECT_EQ(TrimEnds("\tx\t"), "\tx\t");
    // Every byte up to 32 goes from both ends, and nothing between them.
    EXPECT_EQ(StripControls(" \b\t\x01x \ty\r\n\x1f "), "x \ty");
    EXPECT_EQ(StripControls("\x21x\x7f"), "\x21x\x7f");
    // The length passed with the view keeps the leading NUL, which counts as a control byte.
    EXPECT_EQ(StripControls(std::string_view("\0 \t", 3)), "");
}

// The search over a reader that Open gives anew, of a file or of a text in memory.
template <class Open>
void ReadTillFoundWalks(Open open) {
    // Each call reads on from where the reader stopped; pos is the 1-based place of the match in
    // its line.
    const auto page = open();
    FoundLine found = ReadTillFound(*page, "marker");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.line, "<a marker>");
    EXPECT_EQ(found.pos, 4);
    found = ReadTillFound(*page, "four");  // goes on from the line after the match
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.pos, 1);
    // With nothing left to read, the result has an empty line and pos -1.
    found = ReadTillFound(*page, "x");
    EXPECT_FALSE(found.found);
    EXPECT_EQ(found.line, "");
    EXPECT_EQ(found.pos, -1);

    // On a fresh reader a search that ends without a match still leaves the last line read, with
    // pos 0.
    found = ReadTillFound(*open(), "absent");
    EXPECT_FALSE(found.found);
    EXPECT_EQ(found.line, "four");
    EXPECT_EQ(found.pos, 0);
    // An empty search text matches nothing and reads the whole input.
    const auto third = open();
    EXPECT_FALSE(ReadTillFound(*third, "").found);
    EXPECT_TRUE(third->Eof());
}

const std::string kMarkedPage = "one\r\ntwo\r\n<a marker>\r\nfour\r\n";

TEST(TextTools, ReadTillFoundWalksAnOpenFile) {
    ScratchFolder folder;
    WriteWholeFile(folder / "page.html", kMarkedPage);
    ReadTillFoundWalks([&] { return std::make_unique<TextFileReader>(folder / "page.html"); });
}

TEST(TextTools, ReadTillFoundWalksATextInMemory) {
    ReadTillFoundWalks([] { return std::make_unique<TextLines>(kMarkedPage); });
}

// The valid cases must log nothing; each malformed text after them returns 0 and logs an error.
TEST(TextTools, Unicode2numReadsExtendedArabicIndicDigits) {
    LogCapture log(1);
    const struct {
        std::string text;
        std::int32_t value;
    } cases[] = {
        {"\xdb\xb1\xdb\xb2", 12},
        {"-\xdb\xb5", -5},
        {"\xdb\xba", 10},  // the second byte is not range-checked: 186 counts as ten
        {"", 0},
        {"-", 0},
        {"\xdb\xb0\xdb\xb0\xdb\xb7", 7},
        // Beyond the 32-bit range the value wraps around: 4294967296 is 2^32.
        {"\xdb\xb4\xdb\xb2\xdb\xb9\xdb\xb4\xdb\xb9\xdb\xb6\xdb\xb7\xdb\xb2\xdb\xb9\xdb\xb6", 0},
        {"\xdb\xb2\xdb\xb1\xdb\xb4\xdb\xb7\xdb\xb4\xdb\xb8\xdb\xb3\xdb\xb6\xdb\xb4\xdb\xb8",
         -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(unicode2num(c.text), c.value) << c.text;
    EXPECT_EQ(log.Lines(), Lines{});

    EXPECT_EQ(unicode2num("\xdb\xb1\xdb"), 0);
    EXPECT_EQ(unicode2num("12"), 0);
    EXPECT_EQ(unicode2num("\xd9\xa1\xd9\xa2"), 0);  // Arabic-Indic digits, not the extended ones
    EXPECT_EQ(unicode2num("\xdb\xb1"
                          "12"),
              0);  // digits read so far are dropped
    EXPECT_EQ(log.Lines(), (Lines{">Error in unicode2num (Length does not match)!"
                                  ">Error in unicode2num (219 not found)!"
                                  ">Error in unicode2num (219 not found)!"
                                  ">Error in unicode2num (219 not found)!"}));
}

// At level 2 the first call logs the count and the list it kept; the empty list logs only the
// opening line.
TEST(TextTools, RemoveRepeatedSortsAndDropsExactRepeats) {
    LogCapture log(2);
    StringList list{"y", "x", "y", "x"};
    RemoveRepeated(list);
    EXPECT_EQ(list, (StringList{"x", "y"}));
    StringList empty;
    RemoveRepeated(empty);
    EXPECT_EQ(log.Lines(), (Lines{"Log.Create", "Removing repeated links...>2 unique items.",
                                  "Links:", "x, y.", "Removing repeated links..."}));

    StringList cased{"B", "a", "b", "A"};  // the sort takes case variants as equal: all stay
    RemoveRepeated(cased);
    // Only the order of the two letters is checked, not which spelling of each comes first.
    EXPECT_EQ(cased.Count(), 4);
    EXPECT_EQ(LowerCase(cased[0]), "a");
    EXPECT_EQ(LowerCase(cased[3]), "b");
}

}  // namespace
