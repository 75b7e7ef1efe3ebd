#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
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
    // The available area of the one screen the tests have.
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    ScratchCurrentFolder folder_;
    QWidget form_;
};

TEST_F(FormLocation, ComesBackWhereItWasLeft) {
    const QPoint corner = Screen().topLeft();
    form_.move(corner + QPoint(30, 40));
    form_.resize(420, 310);
    SaveFormLocation(&form_);
    EXPECT_EQ(ReadWholeFile("ftest.ini"), "[location]\r\nleft=" + std::to_string(corner.x() + 30) +
                                              "\r\ntop=" + std::to_string(corner.y() + 40) +
                                              "\r\nwidth=420\r\nheight=310\r\n\r\n");

    QWidget again;
    again.setObjectName("FTest");
    again.setGeometry(1, 2, 30, 40);
    LoadFormLocation(&again);
    EXPECT_EQ(again.pos(), corner + QPoint(30, 40));
    EXPECT_EQ(again.size(), QSize(420, 310));
}

// A place stored under another screen setup: a monitor since removed, a lower
// resolution. The window comes onto the screen whole, as near to the stored
// place as it fits, smaller only where it is larger than the screen, and never
// below its least size (set on the window, or by its layout).
TEST_F(FormLocation, AWindowThatWouldNotLieWhollyOnTheScreenIsBroughtOntoIt) {
    const QRect screen = Screen();
    const int right = screen.right() + 1;
    const int bottom = screen.bottom() + 1;
    struct Case {
        const char* what;
        QRect stored;
        QSize least;
        bool byLayout;
        QRect expected;
    };
    for (const Case& c : {
             Case{"beyond the right and the bottom edge",
                  {right + 1220, bottom + 276, 300, 200},
                  {},
                  false,
                  {right - 300, bottom - 200, 300, 200}},
             Case{"partly above and left of the screen",
                  {screen.left() - 50, screen.top() - 20, 300, 200},
                  {},
                  false,
                  {screen.left(), screen.top(), 300, 200}},
             Case{"larger than the screen",
                  {screen.left() + 100, screen.top() + 100, screen.width() + 500,
                   screen.height() + 300},
                  {},
                  false,
                  screen},
             Case{"its least size wider than the screen",
                  {right + 10, screen.top() + 10, 300, 200},
                  {screen.width() + 100, 150},
                  false,
                  {screen.left(), screen.top() + 10, screen.width() + 100, 200}},
             Case{"its layout's least size taller than the screen",
                  {screen.left() + 10, screen.top() + 10, 300, screen.height() + 100},
                  {100, screen.height() + 50},
                  true,
                  {screen.left() + 10, screen.top(), 300, screen.height() + 50}},
         }) {
        SCOPED_TRACE(c.what);
        const QRect& s = c.stored;
        WriteWholeFile("ftest.ini", "[location]\r\nleft=" + std::to_string(s.x()) +
                                        "\r\ntop=" + std::to_string(s.y()) +
                                        "\r\nwidth=" + std::to_string(s.width()) +
                                        "\r\nheight=" + std::to_string(s.height()) + "\r\n");
        QWidget form;
        form.setObjectName("FTest");
        if (c.byLayout) {
            auto* content = new QWidget;
            content->setMinimumSize(c.least);
            auto* layout = new QVBoxLayout(&form);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(content);
        } else if (c.least.isValid()) {
            form.setMinimumSize(c.least);
        }
        LoadFormLocation(&form);
        EXPECT_EQ(QRect(form.pos(), form.size()), c.expected);
    }
}

// The frame of a window is known only once it shows (a window manager's title
// bar and borders; the offscreen platform draws two pixels around): a window
// stored at the screen's corner, which fits there without its frame, is
// fitted once more, frame and all, as it shows.
TEST_F(FormLocation, AWindowFittedToTheScreensEdgeStaysOnItWithItsFrame) {
    const QRect screen = Screen();
    WriteWholeFile("ftest.ini", "[location]\r\nleft=" + std::to_string(screen.right() + 1 - 300) +
                                    "\r\ntop=" + std::to_string(screen.bottom() + 1 - 200) +
                                    "\r\nwidth=300\r\nheight=200\r\n");
    QWidget form;
    form.setObjectName("FTest");
    LoadFormLocation(&form);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_NE(form.frameGeometry(), form.geometry()) << "no frame to fit";
    EXPECT_TRUE(screen.contains(form.frameGeometry()));
    EXPECT_EQ(form.frameGeometry().bottomRight(), screen.bottomRight());
    EXPECT_EQ(form.size(), QSize(300, 200));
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
