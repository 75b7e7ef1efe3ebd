#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder that is removed with everything in it when the test ends.
class ScratchFolder {
public:
    ScratchFolder();
    const std::string& Path() const { return path_; }  // with a trailing "/"
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    QTemporaryDir dir_;
    std::string path_;
};

// Makes a folder the current folder for as long as it lives.
class CurrentFolderGuard {
public:
    explicit CurrentFolderGuard(const std::string& folder);
    ~CurrentFolderGuard();

private:
    std::filesystem::path previous_;
};

// A scratch folder that is also the current folder.
class ScratchCurrentFolder : public ScratchFolder {
public:
    ScratchCurrentFolder() : guard_(Path()) {}

private:
    CurrentFolderGuard guard_;
};

std::string ReadWholeFile(const std::string& path);
// Replaces the file at Path by Content; raises std::runtime_error when it cannot.
void WriteWholeFile(const std::string& path, std::string_view content);
bool FileExists(const std::string& path);
// The names of what Folder holds, sorted; none while it does not exist.
std::vector<std::string> NamesIn(const std::string& folder);
