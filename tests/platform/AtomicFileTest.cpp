/*
 * Tests the atomic file writer for both durabilities by running each parameterized test once per
 * Durability. The tests check that a file is always replaced whole, and that new files get the
 * rights the umask allows. They also check that a failed, refused or uncommitted write leaves the
 * earlier file and no temporary file behind. A separate test checks that RemoveScratchLeftovers
 * deletes only stray "<target>.XXXXXX" files that no live writer holds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "testkit/DiskFull.h"
#include "testkit/ErrorMessage.h"
#include "testkit/TempFolder.h"

// How the tests name each kind of file.
void PrintTo(Durability durability, std::ostream* out) {
    *out << (durability == Durability::Synced ? "Synced" : "Scratch");
}

namespace {

// Counts only the folder's direct entries, so a result of 1 after a write proves no temporary file
// was left beside the target.
std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// Every test holds for both kinds of file: they differ only in waiting for the disk.
class WriteFileAtomic : public ::testing::TestWithParam<Durability> {
protected:
    // The :: is needed because inside the fixture the bare name WriteFileAtomic means the fixture
    // class itself, not the free function.
    void Write(const std::string& path, std::string_view content) {
        ::WriteFileAtomic(path, content, GetParam());
    }
};

TEST_P(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
    ScratchFolder folder;
    Write(folder / "f.txt", "first, longer content");
    Write(folder / "f.txt", "second");
    EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "second");
    Write(folder / "f.txt", "");
    EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "");
    const std::string big(600 * 1024, 'b');  // more than the writer's buffer
    Write(folder / "f.txt", big);
    EXPECT_EQ(ReadWholeFile(folder / "f.txt"), big);
    // After three replacements and a buffer-spilling write, only the target remains.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_P(WriteFileAtomic, ANewFileGetsTheRightsOfAnyNewFile) {
    ScratchFolder folder;
    // With mask 022, a file opened with rights 0666 ends up 0644. The old mask is restored at once
    // so later tests run under their usual mask.
    const mode_t previous = ::umask(022);
    Write(folder / "f.txt", "x");
    ::umask(previous);
    EXPECT_EQ(std::filesystem::status(folder / "f.txt").permissions(),
              std::filesystem::perms(0644));
}

// A failed write names the file and gives the system's reason.
TEST_P(WriteFileAtomic, FailedWriteLeavesTheEarlierFileIntact) {
    ScratchFolder folder;
    WriteWholeFile(folder / "f.txt", "earlier");
    // Large writes, and small ones that only reach the disk while committing.
    for (const std::size_t size : {100000, 5000}) {
        SCOPED_TRACE(size);
        {
            // The limit is scoped to this block so that the reads below run without it.
            DiskFull full(1000);
            EXPECT_EQ(
                MessageOf<EInOutError>([&] { Write(folder / "f.txt", std::string(size, 'x')); }),
                "Cannot write file \"" + folder / "f.txt\". " + std::strerror(EFBIG));
        }
        // Even the committing case, the 5000-byte one, must not have touched the target.
        EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "earlier");
        EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // no temporary file left behind
    }
}

TEST_P(WriteFileAtomic, AWriterNotCommittedLeavesTheEarlierFile) {
    ScratchFolder folder;
    WriteWholeFile(folder / "f.txt", "earlier");
    {
        // The writer is destroyed at the end of the block without Commit, after writing enough to
        // reach its temporary file.
        AtomicFileWriter writer(folder / "f.txt", GetParam());
        writer.Write(std::string(300 * 1024, 'x'));
    }
    EXPECT_EQ(ReadWholeFile(folder / "f.txt"), "earlier");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_P(WriteFileAtomic, WhatCannotBeCreatedRaises) {
    ScratchFolder folder;
    // A folder is made so the next writes meet both a missing parent and a target that is a
    // folder.
    std::filesystem::create_directory(folder / "folder");
    EXPECT_EQ(MessageOf<EInOutError>([&] { Write(folder / "missing/f.txt", "x"); }),
              "Cannot create file \"" + folder / "missing/f.txt\". " + std::strerror(ENOENT));
    EXPECT_THROW(Write(folder / "folder", "x"), EInOutError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder"));
    // Only "folder" remains: no temporary file, and nothing created under "missing".
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// A scratch writer killed at work leaves "<target>.XXXXXX" behind, unlocked.
// Only such files go; a writer still at work, and every other name, stay.
TEST(RemoveScratchLeftovers, RemovesOnlyTheTemporaryFilesThatNoWriterHolds) {
    ScratchFolder folder;
    const std::string target = folder / "temp.html";
    // The leftover has the exact form: the target's name, a dot and six letters or digits.
    WriteWholeFile(folder / "temp.html.Ab3dE9", std::string(300 * 1024, 'x'));
    // Each of these differs from that form in one way: five or seven characters, a dash, no dot,
    // another target, or a prefixed name.
    const std::vector<std::string> others = {
        "temp.html",       "temp.html.abc12",  "temp.html.abcdefg", "temp.html.abc-12",
        "temp.htmlAb3dE9", "page.html.Ab3dE9", "xtemp.html.Ab3dE9",
    };
    for (const std::string& name : others) WriteWholeFile(folder / name, "kept");
    // A folder and a symlink with a well-formed suffix must also stay, since only regular leftover
    // files go.
    std::filesystem::create_directory(folder / "temp.html.Fold01");
    std::filesystem::create_symlink(folder / "temp.html", folder / "temp.html.Link01");

    // This live writer holds its own temporary file, which the cleanup must skip.
    AtomicFileWriter working(target, Durability::Scratch);
    working.Write(std::string(300 * 1024, 'y'));
    std::vector<std::string> before = NamesIn(folder.Path());
    // The expected listing is everything present, including the live writer's file, minus the one
    // stray leftover.
    std::erase(before, "temp.html.Ab3dE9");

    RemoveScratchLeftovers(target);

    EXPECT_EQ(NamesIn(folder.Path()), before);
    // Committing after the cleanup shows the live writer's temporary file survived with all its
    // data.
    working.Commit();
    EXPECT_EQ(ReadWholeFile(target), std::string(300 * 1024, 'y'));
}

// The generator names each instance "Synced" or "Scratch" through PrintTo.
INSTANTIATE_TEST_SUITE_P(Durabilities, WriteFileAtomic,
                         ::testing::Values(Durability::Synced, Durability::Scratch),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
