#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The platform's whole-number conversion, which takes the whole text or nothing:
// optional leading spaces, an optional sign, then decimal digits within the
// 32-bit signed range, or hexadecimal digits after "$" or "0x" (up to 32 bits,
// taken as two's complement). Anything else raises EConvertError with the
// message "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// The same conversion, answering false instead of raising.
bool TryStrToInt(std::string_view text, std::int32_t& value);

std::string IntToStr(std::int64_t value);
