#pragma once

#include <string>

// The folder of the running program file, ending with the path separator.
// Taken from the executable itself, never from the command line or the
// current folder, so a program started from elsewhere still finds its folders.
const std::string& ProgramFolder();
