/*
 * Checks SecondsText, which writes seconds as a whole number followed by "s". Halves go to the
 * even neighbour (2.5 gives 2s, 3.5 gives 4s), -0.4 gives "0s" with no minus sign, and large
 * counts are written out in full.
 */
#include <gtest/gtest.h>

#include "toolbox/Utools.h"

namespace {

TEST(SecondsText, WholeSecondsWithHalvesToTheEvenNeighbour) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {
             Case{90, "90s"},
             Case{0, "0s"},
             Case{59.4, "59s"},
             Case{59.6, "60s"},
             Case{0.5, "0s"},
             Case{1.5, "2s"},
             Case{2.5, "2s"},
             Case{3.5, "4s"},
             Case{-3, "-3s"},
             Case{-2.5, "-2s"},
             Case{-0.4, "0s"},
             Case{86400 * 400.0, "34560000s"},
         })
        EXPECT_EQ(SecondsText(c.seconds), c.text) << c.seconds;
}

}  // namespace
