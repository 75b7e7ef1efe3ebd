// The reader of Extended Arabic-Indic numbers on any bytes, checked against
// the rule it implements: pairs of 219 and 176 + digit, an optional sign.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "testkit/ProgramGlobals.h"
#include "toolbox/Utools.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log on at level 2 without a window: every text is formatted, none piles up.
    static ProgramGlobals globals(2, ProgramWindows::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = unicode2num(text);

    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    std::uint32_t expected = 0;
    bool wellFormed = digits.size() % 2 == 0;
    for (std::size_t i = 0; wellFormed && i < digits.size(); i += 2) {
        wellFormed = static_cast<unsigned char>(digits[i]) == 219;
        expected = expected * 10 + (static_cast<unsigned char>(digits[i + 1]) - 176u);
    }
    if (!wellFormed) expected = 0;
    if (negative) expected = 0u - expected;
    if (value != static_cast<std::int32_t>(expected)) std::abort();
    return 0;
}
