#pragma once

// The program-wide objects that the fuzzed code writes to and consults, as the
// program has them after start-up: the log on at level 2 without a window (so
// every log text is formatted, and nothing piles up), the debug list, and the
// substitution lists, empty.
void StartFuzzGlobals();
// Empties the debug list, which would otherwise grow with every input.
void ClearFuzzDebugList();
