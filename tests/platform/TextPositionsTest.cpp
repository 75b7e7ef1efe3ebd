/*
 * Checks that Pos returns the one-based position of the first case-sensitive match or 0, and that
 * Copy clamps its start and count to the string instead of raising.
 */
#include <gtest/gtest.h>

#include "platform/TextPositions.h"

namespace {

TEST(TextPositions, PosFindsTheFirstOccurrenceFromOne) {
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("abc", "abc"), 1);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
    EXPECT_EQ(Pos("B", "abc"), 0);
}

TEST(TextPositions, CopyClampsInsteadOfFailing) {
    const struct {
        int start, count;
        const char* result;
    } cases[] = {{2, 3, "bcd"}, {0, 3, "abc"}, {-5, 2, "ab"}, {5, 99, "ef"},
                 {7, 1, ""},    {1, 0, ""},    {1, -1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Copy("abcdef", c.start, c.count), c.result) << c.start << "," << c.count;
    EXPECT_EQ(Copy("", 1, 1), "");
}

}  // namespace
