/*
 * Tests that DeleteTableFiles removes, from the current folder, table files whose names match
 * exactly, together with their companions. A companion without a table, a name in other case,
 * another extension, a folder and unrelated files all stay. The shutdown call leaves a folder
 * without tables unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/TempFolder.h"
#include "toolbox/UDBWStringList.h"

namespace {

namespace fs = std::filesystem;

// The names are sorted so the comparison does not depend on the order in which the folder lists
// them.
std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DeleteTableFiles, DeletesTablesWithTheirCompanionsOnly) {
    ScratchCurrentFolder folder;
    for (const char* name :
         {"MDBWStringList1.db", "MDBWStringList1.px", "MDBWStringList.db", "other.px",
          "MDBWStringList2.px", "mdbwstringlist3.db", "MDBWStringList4.dbx", "notes.txt"})
        WriteWholeFile(name, "x");
    fs::create_directory("MDBWStringListDir.db");

    // MDBWStringList2.px stays because no table of the same name goes with it.
    DeleteTableFiles();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"MDBWStringList2.px", "MDBWStringList4.dbx",
                                                   "MDBWStringListDir.db", "mdbwstringlist3.db",
                                                   "notes.txt", "other.px"}));
}

TEST(DeleteTableFiles, LeavesAFolderWithoutTablesAlone) {
    ScratchCurrentFolder folder;
    WriteWholeFile("a.px", "x");
    UDBWStringListShutDown();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.px"}));
}

}  // namespace
