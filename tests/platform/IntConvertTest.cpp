/*
 * Tests StrToInt and IntToStr for 32-bit values in decimal, "$" hex and "0x" hex. Rejected text
 * must raise EConvertError with a message quoting it.
 */
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/IntConvert.h"
#include "testkit/ErrorMessage.h"

namespace {

TEST(IntConvert, TakesWholeNumbersInTheirAcceptedForms) {
    // Leading spaces and a sign are accepted; hex with up to eight digits wraps into 32 bits, so
    // $FFFFFFFF reads as -1.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"0", 0},
        {"12", 12},
        {" 12", 12},
        {"   -7", -7},
        {"+5", 5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$1F", 31},
        {"0x1f", 31},
        {"0XFF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(IntConvert, RefusesAnythingElseWithTheConversionMessage) {
    // A leading tab is refused though spaces are accepted; "$100000000" needs nine hex digits and
    // is refused.
    for (const std::string text : {"", " ", "12abc", "1 2", "12 ", "abc", "-", "+", "2147483648",
                                   "-2147483649", "$", "0x", "$1G", "$100000000", "\t12", "1.5"}) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(text); }),
                  "'" + text + "' is not a valid integer value");
    }
}

TEST(IntConvert, WritesDecimalNumbers) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // A 64-bit literal is passed, because negating 2147483648 overflows a 32-bit int.
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
}

}  // namespace
