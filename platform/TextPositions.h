#pragma once

#include <string>
#include <string_view>

// The platform's two text operations that every cutting tool builds on.
// Positions count bytes from 1.

// The position of the first occurrence of Sub in Text; 0 when it does not
// occur, when Sub is empty, or when it is longer than Text.
int Pos(std::string_view sub, std::string_view text);

// Count bytes of Text from Start. A start below 1 counts as 1 with the count
// unchanged; an empty text, a start past the end or a count below 1 give the
// empty text; a count that runs past the end stops there.
std::string Copy(std::string_view text, int start, int count);
