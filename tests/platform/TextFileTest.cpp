/*
 * Checks how TextFileReader splits lines, reads lines longer than its buffer, skips a leading mark
 * and words its errors. It then checks TextLines against it by reading each sample text both from
 * memory and from a file, including one read past the end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "testkit/ErrorMessage.h"
#include "testkit/TempFolder.h"

namespace {

// Every line that Reader gives up to its end.
template <class Reader>
std::vector<std::string> LinesToTheEnd(Reader& reader) {
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(reader.ReadLine());
    return lines;
}

TEST(TextFileReader, ReadsLinesAndGivesEmptyLinesPastTheEnd) {
    ScratchFolder folder;
    WriteWholeFile(folder / "f.txt", "one\r\ntwo\n\nthree\rstill three\nlast");
    TextFileReader file(folder / "f.txt");
    // Only CR LF and LF end a line here; a lone CR stays inside the line.
    EXPECT_EQ(LinesToTheEnd(file),
              (std::vector<std::string>{"one", "two", "", "three\rstill three", "last"}));
    // Reading past the end gives an empty string instead of raising, and Eof stays true.
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_TRUE(file.Eof());
}

TEST(TextFileReader, ReadsLinesLongerThanItsBuffer) {
    ScratchFolder folder;
    // 200000 bytes are meant to exceed the reader's buffer, so ReadLine must join several fills
    // into one line.
    const std::string longLine(200000, 'x');
    WriteWholeFile(folder / "f.txt", longLine + "\r\nend\r\n");
    TextFileReader file(folder / "f.txt");
    EXPECT_EQ(file.ReadLine(), longLine);
    EXPECT_EQ(file.ReadLine(), "end");
    EXPECT_TRUE(file.Eof());
}

TEST(TextFileReader, EmptyFileIsAtItsEnd) {
    ScratchFolder folder;
    WriteWholeFile(folder / "f.txt", "");
    TextFileReader file(folder / "f.txt");
    EXPECT_TRUE(file.Eof());
}

// A mark that an editor put before the first line is no part of it.
TEST(TextFileReader, SkipsAByteOrderMarkAtTheStartOnly) {
    ScratchFolder folder;
    // Only one whole mark at the very start is dropped: a second one after it, one inside a line
    // and an incomplete two-byte prefix all stay as text, and a file holding just the mark has no
    // lines.
    const struct {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"\xEF\xBB\xBF[s]\r\nk=\xEF\xBB\xBFv\r\n", {"[s]", "k=\xEF\xBB\xBFv"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", {"\xEF\xBB\xBFx"}},
        {"\xEF\xBBx", {"\xEF\xBBx"}},
        {"\xEF\xBB", {"\xEF\xBB"}},
    };
    for (const auto& c : cases) {
        WriteWholeFile(folder / "f.txt", c.content);
        TextFileReader file(folder / "f.txt");
        EXPECT_EQ(LinesToTheEnd(file), c.lines) << c.content;
    }
}

// The user learns why a file cannot be read, not only that it cannot.
TEST(TextFileReader, FilesThatCannotBeReadRaiseWithTheSystemsReason) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "folder");
    // A missing file must raise from the constructor alone; for the folder the case also calls
    // Eof. Each message names the file and gives strerror's text for the system's error code.
    const struct {
        std::function<void()> read;
        std::string message;
    } cases[] = {
        {[&] { TextFileReader file(folder / "missing.txt"); },
         "Cannot open file \"" + folder / "missing.txt\". " + std::strerror(ENOENT)},
        {[&] { ReadFileBytes(folder / "missing.txt"); },
         "Cannot open file \"" + folder / "missing.txt\". " + std::strerror(ENOENT)},
        {[&] { TextFileReader(folder / "folder").Eof(); },
         "Cannot read file \"" + folder / "folder\". " + std::strerror(EISDIR)},
        {[&] { ReadFileBytes(folder / "folder"); },
         "Cannot read file \"" + folder / "folder\". " + std::strerror(EISDIR)},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf<EInOutError>(c.read), c.message);
}

// Every line that Reader gives, and one more read past the end.
template <class Reader>
std::vector<std::string> AllLines(Reader& reader) {
    // The extra read compares what each reader returns once it is exhausted.
    std::vector<std::string> lines = LinesToTheEnd(reader);
    lines.push_back(reader.ReadLine());
    return lines;
}

// A text in memory reads as the same text in a file does.
TEST(TextLines, ReadsTheLinesThatTheFileReaderReads) {
    ScratchFolder folder;
    // The samples include a CR at the very end, a CR before CR LF, and lines of 100000 and 70000
    // bytes, so the two readers must also agree on long lines.
    const std::string texts[] = {
        "",
        "one line",
        "one\r\ntwo\n\nthree\rstill three\nlast",
        "\n\n",
        "ends in a line end\r\n",
        "a CR at the very end\r",
        "two CRs\r\r\nline",
        "\r\n",
        std::string(100000, 'x') + "\r\n" + std::string(70000, 'y'),
        "\xEF\xBB\xBF[section]\r\nkey=value",
        "\xEF\xBB\xBF",
        "a mark \xEF\xBB\xBF inside stays",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteWholeFile(folder / "f.txt", text);
        TextFileReader file(folder / "f.txt");
        TextLines lines(text);
        EXPECT_EQ(AllLines(lines), AllLines(file));
        EXPECT_TRUE(lines.Eof());
    }
}

}  // namespace
