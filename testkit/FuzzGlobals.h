#pragma once

#include <cstddef>
#include <string>

// The program-wide objects that the fuzzed code writes to and consults, as the
// program has them after start-up: the log on at level 2 without a window (so
// every log text is formatted, and nothing piles up), the debug list, and the
// substitution lists, empty.
void StartFuzzGlobals();
// Empties the debug list, which would otherwise grow with every input.
void ClearFuzzDebugList();
// A fresh folder under /tmp named after Name, removed with everything in it
// when the process ends; the path ends with "/".
std::string FuzzScratchFolder(const std::string& name);
// Writes Size bytes of Data to Path, replacing the file; aborts when it cannot.
void WriteFuzzFile(const std::string& path, const void* data, std::size_t size);
