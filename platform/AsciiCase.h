#pragma once

#include <string>
#include <string_view>

// Letter case as the program knows it: only A to Z fold onto a to z; every
// other byte, UTF-8 sequences included, stays as it is and compares as an
// unsigned byte.

constexpr char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view text);
void LowerCaseInPlace(std::string& text);

// <0, 0 or >0 as a orders before, equal to or after b with case ignored.
int CompareTextFolded(std::string_view a, std::string_view b);
bool SameTextFolded(std::string_view a, std::string_view b);

// A hash that agrees with SameTextFolded.
std::size_t HashFolded(std::string_view text);
