#pragma once

#include <string>

// Whether there is something at Path that is not a folder, a link followed:
// a file to open and read as a file. What kind of file it is and whether it
// may be read are left to the opening, which says so in its own error. A
// folder of that name, a missing path, a dangling link and a path that cannot
// be looked at (a file in place of one of its folders) count as no file.
bool IsFileNotFolder(const std::string& path);
