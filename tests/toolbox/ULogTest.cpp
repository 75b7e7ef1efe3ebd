#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QRegularExpression>
#include <cstring>
#include <filesystem>

#include "platform/Errors.h"
#include "testkit/TempFolder.h"
#include "toolbox/ULog.h"
#include "toolbox/Uflog.h"

namespace {

using Lines = std::vector<std::string>;

// A log of its own, started in a scratch current folder with the switch file
// holding SwitchLine (no switch file when it is null).
class LogTest : public ::testing::Test {
protected:
    MLog& Started(const char* switchLine) {
        if (switchLine) WriteWholeFile("dolog.txt", std::string(switchLine) + "\r\nignored\r\n");
        log_ = std::make_unique<MLog>();
        log_->Start(1);
        return *log_;
    }
    Lines WindowLines() const { return log_->Window() ? log_->Window()->Lines() : Lines{}; }

    ScratchCurrentFolder folder_;
    std::unique_ptr<MLog> log_;
};

TEST_F(LogTest, WithoutTheSwitchFileNothingIsWrittenAnywhere) {
    MLog& log = Started(nullptr);
    EXPECT_FALSE(log.Enabled);
    EXPECT_EQ(log.Mode, 0);
    EXPECT_EQ(log.Window(), nullptr);
    log.Add("text", 0);
    log.AddChoice("detailed", "short", 0);
    log_.reset();
    EXPECT_FALSE(FileExists("log.txt"));
    EXPECT_FALSE(FileExists("flog.ini"));
}

TEST_F(LogTest, TheSwitchFilesFirstLineSetsTheLevel) {
    const std::pair<const char*, int> cases[] = {{"2", 2},   {" 3", 3},  {"0", 0},
                                                 {"-1", -1}, {"abc", 1}, {"", 1}};
    for (const auto& [line, level] : cases) {
        EXPECT_EQ(Started(line).Level, level) << line;
        EXPECT_TRUE(log_->Enabled);
    }
    WriteWholeFile("dolog.txt", "");
    EXPECT_EQ(Started(nullptr).Level, 1);
}

TEST_F(LogTest, TracesAtLevelTwoFromCreateToDestroy) {
    MLog& log = Started("2");
    log.Add("trace", 2);
    EXPECT_EQ(WindowLines(), (Lines{"Log.Create", "trace"}));
    log_.reset();
    EXPECT_EQ(ReadWholeFile("log.txt"), "Log.Create\r\ntrace\r\nLog.Destroy\r\n");
    EXPECT_TRUE(FileExists("flog.ini"));
}

TEST_F(LogTest, LevelsDecideWhatIsWritten) {
    MLog& zero = Started("0");
    zero.Add("error", 1);
    zero.AddChoice("detailed", "short", 2);
    zero.AddChoice("detailed", "short", 0);
    EXPECT_EQ(WindowLines(), (Lines{"short", "detailed"}));

    MLog& one = Started("1");
    one.Add("error", 1);
    one.Add("trace", 2);
    one.AddChoice("detailed", "short", 2);
    EXPECT_EQ(WindowLines(), (Lines{"error", "short"}));

    MLog& none = Started("-1");
    none.Add("error", 0);
    none.AddChoice("detailed", "short", -5);
    EXPECT_EQ(WindowLines(), Lines{});
}

TEST_F(LogTest, ContinuationFollowsWrittenTextsOnly) {
    MLog& log = Started("1");
    log.Add("heading", 1);
    log.Add(">marker", 1);
    log.Add("(aside)", 1);
    log.Add("skipped trace>", 2);  // not written: does not make the next text continue
    log.Add("second", 1);
    log.Add("", 1);
    log.Add("third>", 1);
    log.Add("", 1);  // an empty text leaves the continuation as it was
    log.Add("joined", 1);
    EXPECT_EQ(WindowLines(), (Lines{"heading>marker(aside)", "second", "third>joined"}));
    EXPECT_FALSE(log.Continued);
}

TEST_F(LogTest, TheWindowEmptiesWhenItPassesItsLineLimit) {
    MLog& log = Started("1");
    TFlog& window = *log.Window();
    window.ClearLines();
    for (int i = 0; i < 100000; ++i) window.AddLine("x");
    log.Add(">continued", 1);  // the count does not grow
    EXPECT_EQ(window.Lines().size(), 100000u);
    EXPECT_EQ(window.Lines().back(), "x>continued");
    log.Add("new line", 1);
    EXPECT_TRUE(window.Lines().empty());
    log.Add(">first", 1);
    EXPECT_EQ(WindowLines(), (Lines{">first"}));
}

TEST_F(LogTest, ListsAreATitleLineAndAnItemLine) {
    MLog& log = Started("2");
    log.AddList("Links", StringList{"a", "b", "c"}, 2);
    log.AddList("One", StringList{"x"}, 2);
    log.AddList("None", StringList{}, 2);
    log.AddList("Hidden", StringList{"y"}, 3);
    EXPECT_EQ(WindowLines(), (Lines{"Log.Create", "Links:", "a, b, c.", "One:", "x.", "None:"}));
}

TEST_F(LogTest, FormatsOnlyWhatIsWritten) {
    MLog& log = Started("1");
    log.AddFmt("Invalid access to User %d/%d", {3, 2}, 1);
    log.AddFmt(">%s", {std::string("key")}, 1);
    log.AddIf(true, "yes", "no", 1);
    log.AddIf(false, "yes", "no", 1);
    // A format that cannot take its arguments would raise if it were formatted.
    EXPECT_NO_THROW(log.AddFmt("%d", {"not a number"}, 2));
    EXPECT_EQ(WindowLines(), (Lines{"Invalid access to User 3/2>key", "yes", "no"}));
}

// A switch file that opens but cannot be read is a failed read: level 1, the
// log on. Reading a folder fails; so does /proc/self/mem from its start, with
// an input/output error.
TEST_F(LogTest, ASwitchFileThatCannotBeReadGivesLevelOne) {
    std::filesystem::create_directory("dolog.txt");
    MLog& log = Started(nullptr);
    EXPECT_TRUE(log.Enabled);
    EXPECT_EQ(log.Level, 1);
    log.Add("written", 1);
    EXPECT_EQ(WindowLines(), Lines{"written"});
    log_.reset();

    std::filesystem::remove("dolog.txt");
    std::filesystem::create_symlink("/proc/self/mem", "dolog.txt");
    EXPECT_EQ(Started(nullptr).Level, 1);
    EXPECT_TRUE(log_->Enabled);
}

// One that cannot even be opened (a socket: no file can be opened on it) stops
// the start with the error.
TEST_F(LogTest, ASwitchFileThatCannotBeOpenedRaises) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "dolog.txt");
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    log_ = std::make_unique<MLog>();
    EXPECT_THROW(log_->Start(1), EInOutError);
    ::close(socket);
}

// The debug list of the module start-up, apart from the one the tests share.
class DebugListFile : public ::testing::Test {
protected:
    DebugListFile() : shared_(DebugList) {}
    ~DebugListFile() override { DebugList = shared_; }

    ScratchCurrentFolder folder_;
    StringList* shared_;
};

TEST_F(DebugListFile, GrowsByOneSeparatorLinePerRun) {
    const QRegularExpression separator("^-{11}[^-].*\\d\\d:\\d\\d:\\d\\d-{11}$");
    ULogStartUp();
    DebugList->Add("File x does not exist!");
    ULogShutDown();
    EXPECT_EQ(DebugList, nullptr);
    ULogStartUp();
    ULogShutDown();

    StringList saved;
    saved.LoadFromFile("debug.txt");
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_TRUE(separator.match(QString::fromStdString(saved[0])).hasMatch()) << saved[0];
    EXPECT_EQ(saved[1], "File x does not exist!");
    EXPECT_TRUE(separator.match(QString::fromStdString(saved[2])).hasMatch()) << saved[2];
    EXPECT_TRUE(ReadWholeFile("debug.txt").ends_with("-----------\r\n"));
}

}  // namespace
