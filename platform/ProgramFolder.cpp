/*
 * Resolves /proc/self/exe once, on first call, and keeps the executable's parent folder with a
 * single trailing slash added.
 */
#include "ProgramFolder.h"

#include <filesystem>

const std::string& ProgramFolder() {
    static const std::string folder = [] {
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        std::string path = exe.parent_path().string();
        if (path.empty() || path.back() != '/') path += '/';
        return path;
    }();
    return folder;
}
