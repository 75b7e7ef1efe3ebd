/*
 * Answers two path questions through the error_code overloads of std::filesystem, so neither
 * throws.
 */
#include "FileOrFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

bool IsFileNotFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string FullPath(const std::string& path) {
    std::error_code error;
    std::string full = std::filesystem::absolute(path, error).string();
    // On failure the result may be empty, so the path as given is returned.
    return error ? path : full;
}
