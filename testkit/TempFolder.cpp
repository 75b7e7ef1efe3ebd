/*
 * Gives tests temporary folders that are removed afterward, a guard that changes the current
 * folder for as long as it lives, and whole-file read, write and listing helpers that report
 * failure by throwing or by returning an empty list.
 */
#include "TempFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchFolder::ScratchFolder() {
    // A folder that could not be created throws here, so no test goes on to write files to a path
    // that does not exist.
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    path_ = dir_.path().toStdString() + "/";
}

CurrentFolderGuard::CurrentFolderGuard(const std::string& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolderGuard::~CurrentFolderGuard() {
    std::filesystem::current_path(previous_);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing before the check means a failure to flush the written data also throws.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code form, a missing folder sets the error, so the loop never runs and the
    // result is empty instead of an exception.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        names.push_back(entry->path().filename().string());
    // Sorted, because the directory iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}
