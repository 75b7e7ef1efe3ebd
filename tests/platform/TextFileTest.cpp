#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "testkit/TempFolder.h"

namespace {

TEST(TextFileReader, ReadsLinesAndGivesEmptyLinesPastTheEnd) {
    ScratchFolder folder;
    WriteWholeFile(folder / "f.txt", "one\r\ntwo\n\nthree\rstill three\nlast");
    TextFileReader file(folder / "f.txt");
    std::vector<std::string> lines;
    while (!file.Eof()) lines.push_back(file.ReadLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three\rstill three", "last"}));
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_TRUE(file.Eof());
}

TEST(TextFileReader, ReadsLinesLongerThanItsBuffer) {
    ScratchFolder folder;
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

TEST(TextFileReader, MissingFileRaises) {
    ScratchFolder folder;
    EXPECT_THROW(TextFileReader(folder / "missing.txt"), EInOutError);
}

}  // namespace
