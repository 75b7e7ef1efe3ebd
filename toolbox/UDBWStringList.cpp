/*
 * Deletes the temporary MDBWStringList table files left in the current folder at shutdown.
 */
#include "UDBWStringList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

void DeleteTableFiles() {
    const std::string prefix = "MDBWStringList";
    const std::string extension = ".db";
    std::error_code error;
    std::vector<fs::path> tables;
    for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= prefix.size() + extension.size() && name.starts_with(prefix) &&
            name.ends_with(extension) && it->is_regular_file(error))
            tables.push_back(it->path());
    }
    // Paths are gathered first and deleted only after the scan, so deleting does not disturb the
    // directory iterator.
    for (fs::path table : tables) {
        fs::remove(table, error);
        fs::remove(table.replace_extension(".px"), error);
    }
}

void UDBWStringListShutDown() {
    DeleteTableFiles();
}
