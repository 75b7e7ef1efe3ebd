/*
 * Parses 32-bit integers by accumulating digits into a 64-bit magnitude that is rejected once it
 * passes 32 bits; decimal results are then range-checked by sign, hex results taken as a bit
 * pattern.
 */
#include "IntConvert.h"

#include "Errors.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing after the spaces, sign or prefix, e.g. "-" or "$", means no digits, which is
    // rejected.
    if (i == text.size()) return false;

    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit =
            hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Checked after each digit, so the next step multiplies at most 0xFFFFFFFF by 16 and the
        // 64-bit magnitude cannot overflow.
        if (magnitude > 0xFFFFFFFFull) return false;
    }

    if (hex) {
        // Hexadecimal digits give the 32-bit pattern; the sign then negates it.
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        // For example, "$FFFFFFFF" and "-$1" both give -1; negating unsigned keeps "-$80000000"
        // from overflowing.
        value = negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(pattern))
                         : pattern;
        return true;
    }
    // The negative limit is one larger, so "-2147483648" is accepted and "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return false;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}
