#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Errors.h"
#include "support/DiskFull.h"
#include "support/TempFolder.h"

namespace {

std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
    ScratchFolder folder;
    WriteFileAtomic(folder / "f.txt", "first, longer content");
    WriteFileAtomic(folder / "f.txt", "second");
    EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "second");
    WriteFileAtomic(folder / "f.txt", "");
    EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WriteFileAtomic, FailedWriteLeavesTheEarlierFileIntact) {
    ScratchFolder folder;
    WriteWholeFile(folder / "f.txt", "earlier");
    // Large writes, and small ones that only reach the disk while committing.
    for (const std::size_t size : {100000, 5000}) {
        SCOPED_TRACE(size);
        {
            DiskFull full(1000);
            EXPECT_THROW(WriteFileAtomic(folder / "f.txt", std::string(size, 'x')), EInOutError);
        }
        EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "earlier");
        EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // no temporary file left behind
    }
}

TEST(WriteFileAtomic, MissingFolderRaises) {
    ScratchFolder folder;
    EXPECT_THROW(WriteFileAtomic(folder / "missing/f.txt", "x"), EInOutError);
}

}  // namespace
