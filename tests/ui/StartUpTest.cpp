// Runs a copy of the program in a folder of its own, as a user would start it.
// Where the browser window opens, the copy is velkaro-scripted, the program
// with a script that answers its boxes and closes the window once every page
// is done; where the program ends before the window, it is the program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testkit/CopiedProgram.h"
#include "testkit/EventWait.h"
#include "testkit/SampleSiteProcess.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualDisplay.h"
#include "toolbox/ULarvidData.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class ProgramCopy : public ::testing::Test {
protected:
    // The program itself, or velkaro-scripted (Scripted), copied alone into the program folder.
    void Install(bool scripted) { copy_.Install(scripted ? VELKARO_SCRIPTED : VELKARO_EXE); }

    ProgramRun Start(const std::string& answers = "", rlim_t fileSize = RLIM_INFINITY) {
        return StartIn(currentFolder_.Path(), answers, "close", fileSize);
    }

    ProgramRun StartIn(const std::string& folder, const std::string& answers = "",
                       const std::string& script = "close", rlim_t fileSize = RLIM_INFINITY) {
        RunOptions options;
        options.environment = {{"VELKARO_ANSWERS", answers}, {"VELKARO_SCRIPT", script}};
        options.folder = folder;
        options.fileSize = fileSize;
        options.patience = std::chrono::seconds(90);
        return copy_.Run(options);
    }

    // Starts velkaro-scripted with Script, whose last line is "waiting", on
    // Display (":N", an X display) or, when empty, as the tests run; once it
    // waits, sends it Signal as the desktop or a terminal does.
    ProgramRun EndBySignal(int signal, const std::string& script, const std::string& display) {
        RunOptions options;
        options.environment = {{"VELKARO_SCRIPT", script}};
        if (!display.empty()) {
            options.environment["DISPLAY"] = display;
            options.environment["QT_QPA_PLATFORM"] = "xcb";
            // In the sanitizer build: the libraries of Qt's X platform keep
            // memory to the end that the leak check cannot trace to a stack;
            // the runs on the offscreen platform keep the leak check.
            const char* asan = std::getenv("ASAN_OPTIONS");
            options.environment["ASAN_OPTIONS"] =
                std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
        }
        options.patience = std::chrono::seconds(90);
        RunningProgram* running = nullptr;
        options.onOutputLine = [&](const std::string& line, double) {
            if (line == "velkaro-scripted: waiting" && running) running->Signal(signal);
        };
        const std::unique_ptr<RunningProgram> program = copy_.Start(options);
        running = program.get();
        return program->Wait();
    }

    CopiedProgram copy_;
    const ScratchFolder& programFolder_ = copy_.ProgramFolder();
    const ScratchFolder& currentFolder_ = copy_.CurrentFolder();
};

// The first start: no settings file; the starter file is declined and the
// address box cancelled, which leaves the site's default address.
TEST_F(ProgramCopy, MakesItsFoldersBesideItselfAndCleansTheCurrentFolder) {
    Install(true);
    WriteWholeFile(currentFolder_ / "MDBWStringList7.db", "x");
    const ProgramRun run = Start("No");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(
        run.output.find("velkaro-scripted: asked \"You do not seem to have a list of users, do you "
                        "want me to download the list from the server?\": No\n"
                        "velkaro-scripted: asked Address \"Please enter the address?\": Cancel\n"
                        "velkaro-scripted: all pages done\n"),
        std::string::npos)
        << run.output;
    for (const char* name : {"temp", "data", "_backup", "report"})
        EXPECT_TRUE(fs::is_directory(programFolder_ / name)) << name;
    EXPECT_FALSE(fs::exists(currentFolder_ / "temp"));
    EXPECT_FALSE(fs::exists(currentFolder_ / "MDBWStringList7.db"));
    EXPECT_TRUE(FileExists(currentFolder_ / "debug.txt"));
    // Logging is off: no log file; the engine saved as the window closed.
    EXPECT_FALSE(fs::exists(currentFolder_ / "log.txt"));
    EXPECT_NE(
        ReadWholeFile(programFolder_ / "Info.ini").find("address=http://quandelor.invalid/\r\n"),
        std::string::npos);
    EXPECT_TRUE(FileExists(currentFolder_ / "links.txt"));
    EXPECT_TRUE(FileExists(currentFolder_ / "fbrowser.ini"));
}

TEST_F(ProgramCopy, AFolderThatCannotBeMadeStopsTheStartInOrder) {
    Install(false);
    WriteWholeFile(programFolder_ / "data", "a file where the folder belongs");
    WriteWholeFile(currentFolder_ / "MDBWStringList7.db", "x");
    const ProgramRun run = Start();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Cannot create the data directory at \"" + programFolder_.Path() +
                              "data/\"."),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(fs::is_directory(programFolder_ / "temp"));
    EXPECT_FALSE(fs::exists(programFolder_ / "_backup"));
    EXPECT_FALSE(fs::exists(programFolder_ / "report"));
    // the modules already started still shut down, the debug list last
    EXPECT_FALSE(fs::exists(currentFolder_ / "MDBWStringList7.db"));
    EXPECT_TRUE(ReadWholeFile(currentFolder_ / "debug.txt").starts_with("-----------"));
}

TEST_F(ProgramCopy, MissingDataFilesAreReportedAfterThisStartsSeparatorLine) {
    Install(true);
    const std::string current = currentFolder_ / "two/levels/";
    fs::create_directories(current);
    WriteWholeFile(current + "debug.txt", "from an earlier start\r\n");
    const ProgramRun run = StartIn(current, "No");
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<std::string> lines = Lines(ReadWholeFile(current + "debug.txt"));
    ASSERT_EQ(lines.size(), 7u) << ReadWholeFile(current + "debug.txt");
    EXPECT_EQ(lines[0], "from an earlier start");
    EXPECT_TRUE(lines[1].starts_with("-----------") && lines[1].ends_with("-----------"))
        << lines[1];
    const char* files[] = {"url_substitute.txt", "feedburner.txt", "email_correction.txt",
                           "larvid.txt", "OnlineVideo.txt"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[2 + i],
                  "File " + std::string(LarvidInfoFolder) + files[i] + " does not exist!");
}

constexpr const char* kSettings =
    "[Quandelor]\r\nAddress=http://quandelor.invalid/\r\n"
    "[Users]\r\nCount=1\r\nID1=arash\r\n"
    "[arash]\r\nID=arash\r\nOld_Count=1\r\nOld_S1=http://quandelor.invalid/permlink/2009/4/6/1\r\n";

TEST_F(ProgramCopy, ClosingTheWindowAtOnceSavesAndEndsInOrder) {
    Install(true);
    WriteWholeFile(programFolder_ / "Info.ini", kSettings);
    WriteWholeFile(currentFolder_ / "links.txt", "http://quandelor.invalid/permlink/2009/4/6/1\n");
    WriteWholeFile(currentFolder_ / "dolog.txt", "1\r\n");
    const ProgramRun run = Start();
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    // Both rewritten, in the program's own form.
    EXPECT_NE(ReadWholeFile(programFolder_ / "Info.ini"), kSettings);
    EXPECT_NE(ReadWholeFile(programFolder_ / "Info.ini")
                  .find("old_s1=http://quandelor.invalid/permlink/2009/4/6/1\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"),
              "http://quandelor.invalid/permlink/2009/4/6/1\r\n");
    const std::vector<std::string> log = Lines(ReadWholeFile(currentFolder_ / "log.txt"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Engine closed off");
    EXPECT_EQ(log[log.size() - 1], "Quitting");
}

// How the program is ended from outside: the signal, the script that waits for
// it, and whether it runs on an X display of its own, where the web pages draw
// with OpenGL, or as the tests run.
struct Ending {
    int signal;
    const char* script;
    bool onX;
};

// As "SIGTERM_InTheSettingsDialog_OnX".
std::string NameOf(const Ending& ending) {
    return std::string("SIG") + sigabbrev_np(ending.signal) +
           (ending.script == std::string("wait") ? "_InTheWindow" : "_InTheSettingsDialog") +
           (ending.onX ? "_OnX" : "");
}

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << NameOf(ending);
}

class ProgramCopyEndedBySignal : public ProgramCopy, public ::testing::WithParamInterface<Ending> {
protected:
    void Prepare() {
        WriteWholeFile(programFolder_ / "Info.ini", kSettings);
        WriteWholeFile(currentFolder_ / "links.txt",
                       "http://quandelor.invalid/permlink/2009/4/6/1\n");
        WriteWholeFile(currentFolder_ / "dolog.txt", "1\r\n");
        fs::remove(currentFolder_ / "log.txt");
    }
};

// A logout, the window manager's "End Process" or Ctrl+C in the terminal: the
// program ends as after Esc, and saves what it holds. Esc's files, from a
// start of the same copy on the same files, are the yardstick.
TEST_P(ProgramCopyEndedBySignal, EndsAsEscDoesAndSaves) {
    const Ending& ending = GetParam();
    Install(true);
    Prepare();
    ASSERT_EQ(Start().exitCode, 0);
    const std::string settings = ReadWholeFile(programFolder_ / "Info.ini");
    const std::string history = ReadWholeFile(currentFolder_ / "links.txt");
    ASSERT_NE(settings, kSettings);

    std::optional<VirtualDisplay> x;
    if (ending.onX) {
        x.emplace();
        ASSERT_FALSE(x->Name().empty());
    }
    Prepare();
    const ProgramRun run = EndBySignal(ending.signal, ending.script, x ? x->Name() : "");
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("velkaro-scripted: waiting\n"), std::string::npos) << run.output;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
    const std::vector<std::string> log = Lines(ReadWholeFile(currentFolder_ / "log.txt"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Engine closed off");
    EXPECT_EQ(log[log.size() - 1], "Quitting");
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, ProgramCopyEndedBySignal,
    ::testing::Values(Ending{SIGTERM, "wait", false}, Ending{SIGINT, "wait", false},
                      Ending{SIGHUP, "wait", false},
                      // the dialog closes as by Esc, then the window
                      Ending{SIGTERM, "wait-in-settings", false}, Ending{SIGTERM, "wait", true},
                      Ending{SIGTERM, "wait-in-settings", true}),
    [](const ::testing::TestParamInfo<Ending>& info) { return NameOf(info.param); });

// A signal at the first start, while the program asks its questions: they are
// answered as by Esc, the one asked after the signal too, the window never
// shows, and what the start made is saved.
TEST_F(ProgramCopy, ASignalDuringTheFirstStartsQuestionsEndsItWithItsAnswersSaved) {
    Install(false);  // the program's own boxes
    RunOptions options;
    options.patience = std::chrono::seconds(90);
    const std::unique_ptr<RunningProgram> program = copy_.Start(options);
    // The handler is set before the modules start, and the questions come after.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(programFolder_ / "report"); }));
    program->Signal(SIGTERM);
    const ProgramRun run = program->Wait();
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(
        ReadWholeFile(programFolder_ / "Info.ini").find("address=http://quandelor.invalid/\r\n"),
        std::string::npos);
    EXPECT_TRUE(FileExists(currentFolder_ / "links.txt"));
    EXPECT_FALSE(fs::exists(currentFolder_ / "fbrowser.ini"));
}

// A signal while a refresh runs: the window waits for the refresh, as for Esc,
// then closes, and the refresh's links are saved.
TEST_F(ProgramCopy, ASignalDuringARefreshEndsTheProgramOnceTheRefreshHasEnded) {
    SampleSiteProcess site;
    ASSERT_FALSE(site.Address().empty());
    Install(true);
    WriteWholeFile(programFolder_ / "Info.ini", site.SettingsFile());
    const ProgramRun run = StartIn(currentFolder_.Path(), "", "signal-in-refresh");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("velkaro-scripted: click BRefresh\n"
                              "velkaro-scripted: SIGTERM during the refresh\n"
                              "velkaro-scripted: refresh ended, window closed\n"),
              std::string::npos)
        << run.output;
    const std::string latest = site.Address() + "permlink/2009/4/6/7106";  // gathered by it
    EXPECT_NE(ReadWholeFile(programFolder_ / "Info.ini").find("last=" + latest + "\r\n"),
              std::string::npos);
    EXPECT_NE(ReadWholeFile(currentFolder_ / "links.txt").find(latest + "\r\n"), std::string::npos);
}

// The program's own start gives the browser window the application's title,
// and no other window's caption takes it on, as the window manager gets them.
TEST_F(ProgramCopy, EveryWindowShowsItsOwnCaption) {
    Install(true);
    WriteWholeFile(programFolder_ / "Info.ini", kSettings);
    const ProgramRun run = StartIn(currentFolder_.Path(), "", "captions");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("velkaro-scripted: caption \"Velkaro 2.3\"\n"
                              "velkaro-scripted: click BSetting\n"
                              "velkaro-scripted: caption \"Settings\"\n"
                              "velkaro-scripted: click BAbout\n"
                              "velkaro-scripted: caption \"About\"\n"),
              std::string::npos)
        << run.output;
}

// The save as the window closes cannot write the settings file (the disk has
// room for "links.txt" only): reported as an error that ends the program, with
// a failure status, and the history is not written after it.
TEST_F(ProgramCopy, ASettingsFileThatTheLastSaveCannotWriteEndsTheProgramWithTheHistoryKept) {
    Install(true);
    std::string settings =
        "[quandelor]\r\naddress=http://quandelor.invalid/\r\n\r\n"
        "[users]\r\ncount=1\r\nid1=arash\r\n\r\n[arash]\r\nid=arash\r\nold_count=100\r\n";
    for (int n = 1; n <= 100; ++n)
        settings += "old_s" + std::to_string(n) + "=http://quandelor.invalid/permlink/2009/4/6/" +
                    std::to_string(n) + "\r\n";
    settings += "last=\r\n\r\n";
    const std::string history =
        "http://quandelor.invalid/permlink/2009/4/6/1\n";  // a save ends it with CR LF
    WriteWholeFile(programFolder_ / "Info.ini", settings);
    WriteWholeFile(currentFolder_ / "links.txt", history);
    const ProgramRun run = Start("", 4096);  // the disk's room
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("velkaro-scripted: all pages done\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.errors.find("\"" + programFolder_ / "Info.ini\""), std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
}

// An error in the start ends the program there: reported, a failure status,
// and nothing saved; the modules still shut down.
TEST_F(ProgramCopy, ASettingsFileWhoseCountIsNoNumberEndsTheProgramUnsaved) {
    Install(false);
    const std::string settings = "[Users]\r\nCount=many\r\n";
    WriteWholeFile(programFolder_ / "Info.ini", settings);
    WriteWholeFile(currentFolder_ / "links.txt", "http://quandelor.invalid/permlink/2009/4/6/1\n");
    WriteWholeFile(currentFolder_ / "dolog.txt", "1\r\n");
    const ProgramRun run = Start();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(
        run.errors.find("'many' is not a valid integer value\nin file \"" +
                        programFolder_ / "Info.ini" + "\", section \"users\", key \"count\"\n"),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"), settings);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"),
              "http://quandelor.invalid/permlink/2009/4/6/1\n");
    EXPECT_FALSE(fs::exists(currentFolder_ / "log.txt"));
    EXPECT_FALSE(fs::exists(currentFolder_ / "fbrowser.ini"));
    EXPECT_TRUE(ReadWholeFile(currentFolder_ / "debug.txt").starts_with("-----------"));
}

// The program's life in one run, driven by clicks: the window shows the links
// waiting in the sample site's settings file; Next; Refresh gathers the members'
// new links and the trusted sites' links; Next twice; Esc. What it leaves on
// disk tells the whole story.
TEST_F(ProgramCopy, AWholeRunAgainstTheSampleSiteLeavesItsFilesInOrder) {
    SampleSiteProcess site;
    ASSERT_FALSE(site.Address().empty());
    Install(true);
    WriteWholeFile(programFolder_ / "Info.ini", site.SettingsFile());
    WriteWholeFile(currentFolder_ / "dolog.txt", "2\r\n");
    const ProgramRun run = StartIn(currentFolder_.Path(), "", "whole-run");
    ASSERT_FALSE(run.timedOut) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output.find("not done"), std::string::npos) << run.output;

    auto link = [&](int item) {
        return site.Address() + "permlink/2009/4/6/" + std::to_string(item);
    };
    // Read: 7004 (the best waiting link), then 7402 and 7401 (the best after the refresh).
    const std::string settings = ReadWholeFile(programFolder_ / "Info.ini");
    std::string arash = "[arash]\r\nid=arash\r\nold_count=7\r\n";
    int n = 1;
    for (int item : {7106, 7105, 7104, 7103, 7102, 7101, 7003})
        arash += "old_s" + std::to_string(n++) + "=" + link(item) + "\r\n";
    arash += "last=" + link(7106) + "\r\n";
    EXPECT_NE(settings.find(arash), std::string::npos) << settings;
    EXPECT_NE(settings.find("last=" + link(7204) + "\r\n"), std::string::npos) << settings;
    std::string sites = "links_count=5\r\n";
    n = 1;
    for (int item : {7001, 7301, 7302, 7304, 7305})
        sites += "links_s" + std::to_string(n++) + "=" + link(item) + "\r\n";
    EXPECT_NE(settings.find(sites), std::string::npos) << settings;

    // Every address gathered, the waiting ones first, read or not.
    std::string history;
    for (int item : {7004, 7003, 7002, 7001, 7106, 7105, 7104, 7103, 7102, 7101,
                     7204, 7203, 7202, 7201, 7301, 7302, 7304, 7305, 7401, 7402})
        history += link(item) + "\r\n";
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "rejected.txt"),
              "games.example\r\nnews.example\r\nspam.example\r\n");

    const std::vector<std::string> log = Lines(ReadWholeFile(currentFolder_ / "log.txt"));
    auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(count("Moving away from 1th page"), 2);
    EXPECT_EQ(count("Moving into 2th page"), 2);
    EXPECT_EQ(count("Moving away from 2th page"), 1);
    EXPECT_EQ(count("Moving into 3th page"), 1);
    EXPECT_EQ(count("Trusted Sites"), 1);
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(log[log.size() - 3].starts_with("Engine closed off")) << log[log.size() - 3];
    EXPECT_EQ(log[log.size() - 2], "Quitting");
    EXPECT_EQ(log[log.size() - 1], "Log.Destroy");
    const std::vector<std::string> debug = Lines(ReadWholeFile(currentFolder_ / "debug.txt"));
    ASSERT_FALSE(debug.empty());
    EXPECT_TRUE(debug[0].starts_with("-----------")) << debug[0];
    EXPECT_TRUE(FileExists(currentFolder_ / "fbrowser.ini"));
}

}  // namespace
