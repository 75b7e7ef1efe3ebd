/*
 * Tests how ULarvidDataStartUp fills the five global assignment lists from files in
 * LarvidInfoFolder, relative to the current folder, and how it reports each missing file in
 * DebugList. The fixture takes a copy of the lists installed for other tests and then sets every
 * global to null. Each test runs from a scratch current folder. Teardown calls ULarvidDataShutDown
 * and puts the saved lists back.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/Errors.h"
#include "testkit/TempFolder.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Kept in the same order as Globals(), so index i names the file loaded into *Globals()[i].
const std::array<std::string, 5> kFiles = {"url_substitute.txt", "feedburner.txt",
                                           "email_correction.txt", "larvid.txt", "OnlineVideo.txt"};

std::string InfoPath(const std::string& file) {
    // Plain concatenation, not normalised, because this is the path as the start-up reports it in
    // its messages.
    return std::string(LarvidInfoFolder) + file;
}

// The data lists' start-up run from a current folder two levels below a
// scratch root, the lists installed for the other tests put back afterwards.
class LarvidDataStart : public ::testing::Test {
protected:
    // saved_ is declared last, so it copies the globals before the constructor body sets them to
    // null.
    LarvidDataStart() : current_(Made(root_ / "program/run")), guard_(current_) {
        for (MAssignmentList** list : Globals()) *list = nullptr;  // as before the program starts
        DebugList->Clear();
        DebugList->Add("-----------this start-----------");
    }
    ~LarvidDataStart() override {
        ULarvidDataShutDown();
        // Shut-down first, since it leaves every global null (see the second test), and only then
        // the saved lists are restored.
        for (std::size_t i = 0; i < 5; ++i) *Globals()[i] = saved_[i];
        DebugList->Clear();
    }

    static std::array<MAssignmentList**, 5> Globals() {
        return {&UrlSubstitutes, &FeedRedirects, &EmailCorrections, &LarvidList, &OnlineVideoList};
    }
    static std::string Made(const std::string& folder) {
        fs::create_directories(folder);
        return folder;
    }
    std::string InfoFolder() const {
        return Made((fs::path(current_) / LarvidInfoFolder).lexically_normal().string());
    }

    ScratchFolder root_;
    std::string current_;
    CurrentFolderGuard guard_;
    std::array<MAssignmentList*, 5> saved_ = {UrlSubstitutes, FeedRedirects, EmailCorrections,
                                              LarvidList, OnlineVideoList};
};

TEST_F(LarvidDataStart, WithoutTheInfoFolderEachListIsEmptyAndReportedInOrder) {
    ULarvidDataStartUp();
    Lines expected{"-----------this start-----------"};
    for (const std::string& file : kFiles)
        expected.push_back("File " + InfoPath(file) + " does not exist!");
    EXPECT_EQ(DebugList->Items(), expected);
    for (MAssignmentList** list : Globals()) {
        ASSERT_NE(*list, nullptr);
        EXPECT_TRUE((*list)->Keys.Empty());
    }
}

TEST_F(LarvidDataStart, EachListLoadsItsOwnFile) {
    const std::string info = InfoFolder();
    for (std::size_t i = 0; i < kFiles.size(); ++i)
        if (kFiles[i] != "larvid.txt")
            WriteWholeFile(info + kFiles[i], "Key" + std::to_string(i) + "=Value\r\n");
    ULarvidDataStartUp();
    EXPECT_EQ(DebugList->Items(), (Lines{"-----------this start-----------",
                                         "File " + InfoPath("larvid.txt") + " does not exist!"}));
    EXPECT_EQ(UrlSubstitutes->Keys, StringList{"key0"});
    EXPECT_EQ(FeedRedirects->Keys, StringList{"key1"});
    EXPECT_EQ(EmailCorrections->Keys, StringList{"key2"});
    EXPECT_TRUE(LarvidList->Keys.Empty());
    EXPECT_EQ(OnlineVideoList->Keys, StringList{"key4"});
    EXPECT_EQ(OnlineVideoList->Values, StringList{"value"});

    ULarvidDataShutDown();
    for (MAssignmentList** list : Globals()) EXPECT_EQ(*list, nullptr);
}

TEST_F(LarvidDataStart, AFileThatCannotBeReadStopsTheStartWithNothingLeftBehind) {
    const std::string info = InfoFolder();
    WriteWholeFile(info + "url_substitute.txt", "a=b\r\n");
    fs::create_symlink("/proc/self/mem", info + "feedburner.txt");  // opens, but reading fails
    EXPECT_THROW(ULarvidDataStartUp(), EInOutError);
    // After the exception no list is left half built and nothing is reported.
    for (MAssignmentList** list : Globals()) EXPECT_EQ(*list, nullptr);
    EXPECT_EQ(DebugList->Items(), Lines{"-----------this start-----------"});
}

}  // namespace
