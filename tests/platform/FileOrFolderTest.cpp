#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/FileOrFolder.h"
#include "testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// What the readers of the settings file, the history, the data lists and the
// downloaded pages take for a file: anything there but a folder.
TEST(IsFileNotFolder, TakesAnythingButAFolderOrNothingForAFile) {
    ScratchFolder folder;
    WriteWholeFile(folder / "page.html", "<html></html>");
    WriteWholeFile(folder / "empty.txt", "");
    fs::create_directory(folder / "Info.ini");
    fs::create_symlink(folder / "page.html", folder / "to-page");
    fs::create_symlink(folder / "Info.ini", folder / "to-folder");
    fs::create_symlink(folder / "gone.html", folder / "dangling");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);

    struct Case {
        std::string name;
        bool file;
    };
    for (const Case& c :
         {Case{"page.html", true}, Case{"empty.txt", true}, Case{"to-page", true},
          Case{"pipe", true}, Case{"Info.ini", false}, Case{"to-folder", false},
          Case{"dangling", false}, Case{"missing.txt", false}, Case{"page.html/inside", false}}) {
        EXPECT_EQ(IsFileNotFolder(folder / c.name), c.file) << c.name;
    }
    EXPECT_FALSE(IsFileNotFolder(""));
}

}  // namespace
