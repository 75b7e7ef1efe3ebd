// Runs a copy of the program in a folder of its own, as a user would start it.
// Where the browser window opens, the copy is velkaro-scripted, the program
// with a script that answers its boxes and closes the window once every page
// is done; where the program ends before the window, it is the program itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/CopiedProgram.h"
#include "testkit/EventWait.h"
#include "testkit/LocalSite.h"
#include "testkit/SampleSiteProcess.h"
#include "testkit/SettingsFile.h"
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
        if (!display.empty()) options.environment = VirtualDisplay::OnDisplay(display);
        options.environment["VELKARO_SCRIPT"] = script;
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

// A site of followed members whose pages answer after Delay, as a busy site's
// do, or, held, only once the test releases them; its listings are empty. Each
// member's Last stands on its first page, so a refresh reads one page of each
// member, nine new links each.
class MembersSite {
public:
    explicit MembersSite(std::chrono::milliseconds delay)
        : page_(ReadWholeFile(VELKARO_FIXTURES "member/arash-page-1.html")) {
        site_.Serve("/", "<html><body>Quandelor</body></html>");
        for (const char* id : kMembers) site_.Slow(MemberPage(id), delay, page_);
        const std::string empty = ReadWholeFile(VELKARO_FIXTURES "listing/no-items.html");
        for (int page = 1; page <= 10; ++page) {
            site_.Serve("/links/recent/all/" + std::to_string(page), empty);
            site_.Serve("/links/popular/recent/all/all/" + std::to_string(page), empty);
        }
    }

    static constexpr const char* kMembers[] = {"arash", "mina", "omid", "sara"};
    static std::string MemberPage(const std::string& id) {
        return "/users/" + id + "/links/submitted?page=1";
    }
    std::string Link(const std::string& date, int item) const {
        return site_.BaseUrl() + "permlink/2009/4/" + date + "/" + std::to_string(item);
    }
    // The settings file, with each member's links and Last; by default none
    // and the link on the first page where a refresh stops.
    std::string Settings(const std::map<std::string, SettingsMember>& changed = {}) const {
        std::vector<SettingsMember> members;
        for (const char* id : kMembers)
            members.push_back(changed.count(id) ? changed.at(id)
                                                : SettingsMember{id, {}, Link("26", 60011)});
        return SettingsFileText(site_.BaseUrl(), members);
    }
    // The nine links a refresh gathers from a member's page, newest first.
    std::vector<std::string> NewLinks() const {
        std::vector<std::string> links;
        for (int item = 60020; item >= 60012; --item)
            links.push_back(Link(item >= 60017 ? "28" : item >= 60013 ? "27" : "26", item));
        return links;
    }
    std::vector<std::string> Requests() const { return site_.Requests(); }
    void Hold(const std::string& id) { site_.Hold(MemberPage(id), page_); }
    void Release(const std::string& id) { site_.Release(MemberPage(id)); }

private:
    LocalSite site_;
    std::string page_;
};

bool Holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A logout kills a program that has not ended in its time (often 90 s), and a
// refresh against a slow site can take minutes. A signal while a refresh runs
// presses Stop: the member being read finishes, no further member and no
// listing is read, and the program closes and saves what the refresh
// gathered. The same refresh run whole, in a first start, is the yardstick.
// In the second, the first member's page is held until the program has taken
// Stop, so that the signal comes while that member is read.
TEST_F(ProgramCopy, ASignalDuringARefreshStopsItAndTheProgramSavesWhatItGathered) {
    MembersSite site(std::chrono::milliseconds(1000));
    Install(true);
    std::map<std::string, double> said;  // each line of the script, when it came
    auto run = [&](const std::string& script) {
        WriteWholeFile(programFolder_ / "Info.ini", site.Settings());
        fs::remove(currentFolder_ / "links.txt");
        said.clear();
        RunOptions options;
        options.environment = {{"VELKARO_SCRIPT", script}};
        options.patience = std::chrono::seconds(90);
        options.onOutputLine = [&](const std::string& line, double ms) {
            said[line] = ms;
            if (line == "velkaro-scripted: stop taken") site.Release("arash");
        };
        return copy_.Run(options);
    };

    const ProgramRun whole = run("refresh");
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    const std::vector<std::string> wholeRequests = site.Requests();
    for (const char* id : MembersSite::kMembers)
        EXPECT_TRUE(Holds(wholeRequests, MembersSite::MemberPage(id))) << id;
    EXPECT_TRUE(Holds(wholeRequests, "/links/popular/recent/all/all/10"));
    const double refreshTime = said["velkaro-scripted: refresh ended, window open"] -
                               said["velkaro-scripted: click BRefresh"];

    site.Hold("arash");
    const ProgramRun stopped = run("signal-in-refresh");
    EXPECT_FALSE(stopped.crashed);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.errors;
    EXPECT_NE(stopped.output.find("velkaro-scripted: click BRefresh\n"
                                  "velkaro-scripted: SIGTERM during the refresh\n"
                                  "velkaro-scripted: stop taken\n"
                                  "velkaro-scripted: refresh ended, window closed\n"),
              std::string::npos)
        << stopped.output;
    std::vector<std::string> requests = site.Requests();
    requests.erase(requests.begin(), requests.begin() + static_cast<long>(wholeRequests.size()));
    EXPECT_TRUE(Holds(requests, MembersSite::MemberPage("arash")));
    EXPECT_FALSE(Holds(requests, MembersSite::MemberPage("mina")));
    EXPECT_FALSE(Holds(requests, "/links/recent/all/1"));
    // The first member's new links, saved as every end of the program saves.
    const std::vector<std::string> gathered = site.NewLinks();
    EXPECT_EQ(ReadWholeFile(programFolder_ / "Info.ini"),
              site.Settings({{"arash", {"arash", gathered, gathered.front()}}}));
    std::string history;
    for (const std::string& link : gathered) history += link + "\r\n";
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "links.txt"), history);

    // The program's end is timed from the release of the held page: nothing of
    // the hold is counted in it. The time it took to take Stop is its own.
    const double signalled = said["velkaro-scripted: SIGTERM during the refresh"];
    const double taken = said["velkaro-scripted: stop taken"];
    std::printf(
        "The program took Stop %.1f s after the signal and ended %.1f s after that, when the "
        "page being read was let come; the whole refresh takes %.1f s.\n",
        (taken - signalled) / 1000, (stopped.milliseconds - taken) / 1000, refreshTime / 1000);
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

// ---- Windows on a real X display --------------------------------------------

// Process, once started, runs on Display.
void RunOn(const VirtualDisplay& display, QProcess& process) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    process.setProcessEnvironment(environment);
}

// What an X tool of x11-utils writes about the windows of Display.
std::string AskX(const VirtualDisplay& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    RunOn(display, process);
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput().toStdString();
}

// The windows on Display, the topmost first.
std::vector<std::string> Stacking(const VirtualDisplay& display) {
    std::vector<std::string> windows;
    std::istringstream lines(AskX(display, "xwininfo", {"-root", "-children"}));
    for (std::string word; lines >> word;)
        if (word.starts_with("0x")) windows.push_back(word);
    return windows;
}

std::size_t Place(const std::vector<std::string>& stacking, const std::string& window) {
    return std::find(stacking.begin(), stacking.end(), window) - stacking.begin();
}

// A user who goes to another program during a long refresh must not find the
// progress window over it again: the progress window stays above the
// program's own windows as their transient, and among other programs' windows
// the window manager places it. Here another program's window opens over it
// while the refresh runs, and the progress window refreshes under it.
TEST_F(ProgramCopy, TheProgressWindowStaysUnderAnotherProgramsWindowOpenedOverIt) {
    const VirtualDisplay x;
    ASSERT_FALSE(x.Name().empty());
    // The first member's page is held until the test has looked at the windows.
    MembersSite site(std::chrono::milliseconds(0));
    site.Hold("arash");
    Install(true);
    WriteWholeFile(programFolder_ / "Info.ini", site.Settings());

    QProcess other;  // another program, all over the screen
    RunOn(x, other);
    std::string browser, progress, transientFor, otherWindow, progressState, transientHint;
    std::vector<std::string> stacking;
    // The elapsed time, in whole seconds, shown by the progress window at the
    // refresh at which to look.
    int lookAt = -1;
    auto after = [](const std::string& line, const std::string& head) {
        return line.starts_with(head) ? line.substr(head.size()) : std::string();
    };
    RunOptions options;
    options.environment = x.ProgramEnvironment();
    options.environment["VELKARO_SCRIPT"] = "refresh";
    options.patience = std::chrono::seconds(90);
    options.onOutputLine = [&](const std::string& line, double ms) {
        if (const std::string id = after(line, "velkaro-scripted: browser window "); !id.empty()) {
            browser = id;
        } else if (const std::string shown = after(line, "velkaro-scripted: progress window ");
                   !shown.empty()) {
            std::istringstream words(shown);  // "<id> shows, transient for <id>"
            std::string word;
            words >> progress >> word >> word >> word >> transientFor;
            const auto heard = std::chrono::steady_clock::now();
            other.start("xmessage", {"-name", "velkaro-other", "-geometry", "1280x1024+0+0",
                                     "Another program"});
            std::string info;
            WaitUntil([&] {
                info = AskX(x, "xwininfo", {"-name", "velkaro-other"});
                return info.find("IsViewable") != std::string::npos;
            });
            std::istringstream(after(info.substr(std::min(info.find("Window id: "), info.size())),
                                     "Window id: ")) >>
                otherWindow;
            // The other window shows by Viewable seconds after the program's
            // start, and the progress window's time counts from a later start:
            // a refresh that shows Viewable + 0.5 s or more (the time is
            // rounded) comes after the other window, and two seconds more
            // leave room for several refreshes under it.
            const double viewable =
                ms / 1000 +
                std::chrono::duration<double>(std::chrono::steady_clock::now() - heard).count();
            lookAt = static_cast<int>(std::ceil(viewable + 0.5)) + 2;
        } else if (const std::string elapsed =
                       after(line, "velkaro-scripted: progress Elapsed time: ");
                   !elapsed.empty() && lookAt >= 0 && stacking.empty() &&
                   std::stoi(elapsed) >= lookAt) {
            stacking = Stacking(x);
            progressState = AskX(x, "xwininfo", {"-id", QString::fromStdString(progress)});
            transientHint =
                AskX(x, "xprop", {"-id", QString::fromStdString(progress), "WM_TRANSIENT_FOR"});
            site.Release("arash");
        }
    };
    const ProgramRun run = copy_.Run(options);
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("velkaro-scripted: refresh ended, window open\n"), std::string::npos)
        << run.output;

    ASSERT_FALSE(stacking.empty()) << "not looked at during the refresh\n" << run.output;
    ASSERT_FALSE(otherWindow.empty());
    EXPECT_NE(progressState.find("IsViewable"), std::string::npos) << progressState;
    EXPECT_LT(Place(stacking, otherWindow), Place(stacking, progress))
        << "the other program's window " << otherWindow << ", the progress window " << progress;
    // Above the browser window by the window manager's rule for a transient.
    EXPECT_EQ(transientFor, browser);
    EXPECT_NE(transientHint.find("window id # " + browser), std::string::npos) << transientHint;
}

// Places stored under another screen setup (a monitor since removed, a larger
// screen): the browser window and the log window open on the display's 1280 x
// 1024 whole, the log window, larger than the screen, made as large as it.
// Places that fit are taken exactly as stored. Each window writes its place
// as it closes.
TEST_F(ProgramCopy, StoredWindowPlacesOffTheScreenAreBroughtOntoItAndThoseThatFitAreKept) {
    const VirtualDisplay x;
    ASSERT_FALSE(x.Name().empty());
    Install(true);
    auto place = [](int left, int top, int width, int height) {
        return "[location]\r\nleft=" + std::to_string(left) + "\r\ntop=" + std::to_string(top) +
               "\r\nwidth=" + std::to_string(width) + "\r\nheight=" + std::to_string(height) +
               "\r\n\r\n";
    };
    auto open = [&](const std::string& browser, const std::string& log) {
        WriteWholeFile(programFolder_ / "Info.ini", kSettings);
        WriteWholeFile(currentFolder_ / "dolog.txt", "1\r\n");
        WriteWholeFile(currentFolder_ / "fbrowser.ini", browser);
        WriteWholeFile(currentFolder_ / "flog.ini", log);
        RunOptions options;
        options.environment = x.ProgramEnvironment();
        options.environment["VELKARO_SCRIPT"] = "close";
        options.patience = std::chrono::seconds(90);
        const ProgramRun run = copy_.Run(options);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
    };

    open(place(2500, 1300, 1016, 498), place(-40, 300, 3000, 2000));
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "fbrowser.ini"),
              place(1280 - 1016, 1024 - 498, 1016, 498));
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "flog.ini"), place(0, 0, 1280, 1024));

    const std::string browser = place(100, 50, 1100, 700);
    const std::string log = place(10, 800, 700, 160);
    open(browser, log);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "fbrowser.ini"), browser);
    EXPECT_EQ(ReadWholeFile(currentFolder_ / "flog.ini"), log);
}

}  // namespace
