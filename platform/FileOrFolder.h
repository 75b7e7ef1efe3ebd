#pragma once

#include <string>

// Whether there is something at Path that is not a folder, a link followed:
// a file to open and read as a file. What kind of file it is and whether it
// may be read are left to the opening, which says so in its own error. A
// folder of that name, a missing path, a dangling link and a path that cannot
// be looked at (a file in place of one of its folders) count as no file.
bool IsFileNotFolder(const std::string& path);

// Path with the current folder in front when it is relative, so that what is
// said of it names where it is; Path itself when the current folder cannot be
// told.
std::string FullPath(const std::string& path);
