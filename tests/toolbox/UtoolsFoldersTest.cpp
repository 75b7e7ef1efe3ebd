#include <gtest/gtest.h>

#include <QWidget>
#include <atomic>
#include <barrier>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "testkit/TempFolder.h"
#include "toolbox/Utools.h"

namespace {

namespace fs = std::filesystem;

// A folder beside the test program, removed again afterwards.
struct FolderBesideProgram {
    explicit FolderBesideProgram(std::string n) : name(std::move(n)) {
        fs::remove_all(ProgramFolder() + name);
    }
    ~FolderBesideProgram() { fs::remove_all(ProgramFolder() + name); }
    std::string name;
};

TEST(MakeExeFolder, CreatesTheFolderBesideTheProgramWhateverTheCurrentFolder) {
    ScratchCurrentFolder elsewhere;
    FolderBesideProgram folder("velkaro-test-made");
    const std::string path = MakeExeFolder(folder.name);
    EXPECT_EQ(path, ProgramFolder() + folder.name + "/");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(MakeExeFolder(folder.name), path);  // an existing folder is taken as it is
    EXPECT_FALSE(fs::exists(folder.name));
}

TEST(MakeExeFolder, AFileInTheWayRaisesWithTheFolderAndItsPath) {
    FolderBesideProgram folder("velkaro-test-blocked");
    WriteWholeFile(ProgramFolder() + folder.name, "not a folder");
    try {
        MakeExeFolder(folder.name);
        FAIL() << "no error raised";
    } catch (const ECreateFolderError& error) {
        EXPECT_EQ(error.Message(), "Cannot create the velkaro-test-blocked directory at \"" +
                                       ProgramFolder() + "velkaro-test-blocked/\".");
    }
}

// Two starts of the program may make the same folder at the same moment: the
// one that comes second finds it made and goes on. Many threads released at
// once make the race happen at almost every round.
TEST(MakeExeFolder, AFolderMadeByAnotherStartAtTheSameMomentIsTaken) {
    constexpr int kStarts = 8;
    constexpr int kRounds = 50;
    std::atomic<int> failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        FolderBesideProgram folder("velkaro-test-race-" + std::to_string(round));
        std::barrier together(kStarts);
        std::vector<std::thread> starts;
        for (int i = 0; i < kStarts; ++i)
            starts.emplace_back([&] {
                together.arrive_and_wait();
                try {
                    MakeExeFolder(folder.name);
                } catch (const ECreateFolderError&) {
                    ++failures;
                }
            });
        for (std::thread& start : starts) start.join();
        EXPECT_TRUE(fs::is_directory(ProgramFolder() + folder.name));
    }
    EXPECT_EQ(failures, 0);
}

TEST(UtoolsStartUp, MakesTheWorkingFoldersAndTheScratchFileName) {
    UtoolsStartUp();
    for (const char* name : {"temp", "data", "_backup", "report"})
        EXPECT_TRUE(fs::is_directory(ProgramFolder() + name)) << name;
    EXPECT_EQ(TempFolder, ProgramFolder() + "temp/");
    EXPECT_EQ(TempHtmlFile, ProgramFolder() + "temp/temp.html");
    EXPECT_EQ(TempPath("x.txt"), ProgramFolder() + "temp/x.txt");
    ProductPage = "http://product.invalid/";
    UtoolsShutDown();
    EXPECT_EQ(TempFolder, "");
    EXPECT_EQ(TempHtmlFile, "");
    EXPECT_EQ(ProductPage, "");
}

class FormLocation : public ::testing::Test {
protected:
    FormLocation() {
        form_.setObjectName("FTest");
        form_.setGeometry(10, 20, 300, 200);
    }
    ScratchCurrentFolder folder_;
    QWidget form_;
};

TEST_F(FormLocation, ComesBackWhereItWasLeft) {
    form_.move(-2000, 5000);  // off every screen: applied unchanged
    form_.resize(420, 310);
    SaveFormLocation(&form_);
    EXPECT_EQ(ReadWholeFile("ftest.ini"),
              "[location]\r\nleft=-2000\r\ntop=5000\r\nwidth=420\r\nheight=310\r\n\r\n");

    QWidget again;
    again.setObjectName("FTest");
    again.setGeometry(1, 2, 30, 40);
    LoadFormLocation(&again);
    EXPECT_EQ(again.pos(), QPoint(-2000, 5000));
    EXPECT_EQ(again.size(), QSize(420, 310));
}

TEST_F(FormLocation, MissingKeysKeepTheDesignedValues) {
    WriteWholeFile("ftest.ini", "[Location]\r\nLeft=77\r\nTop=\r\n");
    LoadFormLocation(&form_);
    EXPECT_EQ(form_.pos(), QPoint(77, 20));
    EXPECT_EQ(form_.size(), QSize(300, 200));
}

TEST_F(FormLocation, AValueThatIsNoNumberStopsAfterTheValuesBeforeIt) {
    WriteWholeFile("ftest.ini", "[location]\r\nleft=5\r\ntop=6\r\nwidth=wide\r\nheight=99\r\n");
    EXPECT_THROW(LoadFormLocation(&form_), EConvertError);
    EXPECT_EQ(form_.pos(), QPoint(5, 6));
    EXPECT_EQ(form_.size(), QSize(300, 200));
}

TEST_F(FormLocation, SavingRewritesTheWholeFile) {
    WriteWholeFile("ftest.ini", "[other]\r\nx=1\r\n[location]\r\nleft=1\r\nextra=2\r\n");
    SaveFormLocation(&form_);
    EXPECT_EQ(ReadWholeFile("ftest.ini"),
              "[location]\r\nleft=10\r\ntop=20\r\nwidth=300\r\nheight=200\r\n\r\n");
}

}  // namespace
