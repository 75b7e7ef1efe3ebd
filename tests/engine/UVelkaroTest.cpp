// The engine on real files: its settings file lies beside the test program
// (under a name of this process's own, removed at the end of each test, so
// parallel test processes never share one), "links.txt" and the downloader's
// file in a scratch current folder, and the maker's server is a local site.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "engine/UVelkaro.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "testkit/DiskFull.h"
#include "testkit/ErrorMessage.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/PendingInput.h"
#include "testkit/ProgressInPlace.h"
#include "testkit/SampleSettings.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/SettingsFile.h"
#include "toolbox/UWorking.h"
#include "toolbox/Utools.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Call = ScriptedDialogs::Call;

constexpr const char* kDownloadQuestion =
    "You do not seem to have a list of users, do you want me to download the list from the "
    "server?";

class EngineFiles : public ::testing::Test {
protected:
    EngineFiles() {
        SetEdition(1);
        InfoFileName = "EngineTest-" + std::to_string(getpid()) + ".ini";
        InfoFileURL = site_.Url("/files/Info.ini");
        UsageCounterURL = site_.Url("/count.php?source=velkaro");
        site_.Serve("/count.php", "1", "text/plain");
        TempHtmlFile = (fs::current_path() / "temp.html").string();
        fs::remove(SettingsFile());
        engine_ = std::make_unique<MVelkaro>();
    }
    ~EngineFiles() override {
        engine_.reset();
        fs::remove(SettingsFile());
        TempHtmlFile.clear();
        UVelkaroShutDown();
    }

    static std::string SettingsFile() { return ProgramFolder() + InfoFileName; }
    // A fresh engine, as at the next start of the program.
    MVelkaro& Restart() {
        engine_.reset();
        engine_ = std::make_unique<MVelkaro>();
        return *engine_;
    }
    MUser& Follow(const std::string& id, StringList links, const std::string& last) {
        MUser& member = *engine_->Users->Add();
        member.ID = id;
        member.Links = std::move(links);
        member.Last = last;
        return member;
    }
    bool Logged(const std::string& text) const {
        return log_.Text().find(text) != std::string::npos;
    }

    LocalSite site_;
    LogCapture log_{2};
    ProgressInPlace progress_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<MVelkaro> engine_;
};

TEST_F(EngineFiles, FirstRunRefusingTheStarterFileAsksForTheAddress) {
    dialogs_.Answer(DialogButton::No);
    dialogs_.AnswerInput(DefaultAddress);
    engine_->Load();

    const std::vector<Call>& calls = dialogs_.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].type, DialogKind::Confirmation);
    EXPECT_EQ(calls[0].text, kDownloadQuestion);
    EXPECT_EQ(calls[0].buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
    EXPECT_EQ(calls[1].caption, "Address");
    EXPECT_EQ(calls[1].text, "Please enter the address?");
    EXPECT_EQ(calls[1].initial, DefaultAddress);

    EXPECT_EQ(engine_->Address, DefaultAddress + "/");
    EXPECT_EQ(engine_->Users->Count(), 0);
    EXPECT_EQ(engine_->TempDir, ProgramFolder() + "temp/");
    EXPECT_EQ(engine_->TempFile("temp.html"), ProgramFolder() + "temp/temp.html");
    EXPECT_EQ(engine_->DataDir, ProgramFolder());
    EXPECT_TRUE(fs::is_directory(engine_->TempDir));
    // Only the usage counter was asked for.
    EXPECT_EQ(site_.Requests(), Lines{"/count.php?source=velkaro"});
    for (const std::string& line :
         {"Temp directory: \"" + engine_->TempDir + "\"",
          "Data directory: \"" + engine_->DataDir + "\"", std::string("Setting file not found!"),
          std::string(">links.txt created>0 user links added>0 site links added")})
        EXPECT_TRUE(Logged(line)) << line << "\n" << log_.Text();
    EXPECT_FALSE(FileExists(SettingsFile()));
    EXPECT_FALSE(FileExists("links.txt"));

    engine_->Save();
    EXPECT_EQ(ReadWholeFile(SettingsFile()),
              "[quandelor]\r\naddress=http://quandelor.invalid/\r\n\r\n[users]\r\ncount=0\r\n\r\n"
              "[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n");
    EXPECT_EQ(ReadWholeFile("links.txt"), "");
}

// The first start's box answered with no address, or with one that names no
// web site, gives the default address as a cancel does: a start with an
// empty or a mistyped address would read no page and store every link it
// gathers where no later address can move it from.
TEST_F(EngineFiles, AnAddressBoxCancelledOrAnsweredWithNoWebSiteGivesTheDefaultAddress) {
    for (const char* answer : std::initializer_list<const char*>{
             "", "htp://x", "FTP://quandelor.invalid", "http://", nullptr}) {
        const std::string shown = answer ? '"' + std::string(answer) + '"' : "cancelled";
        SCOPED_TRACE(shown);
        MVelkaro& engine = Restart();
        fs::remove("links.txt");
        dialogs_.Answer(DialogButton::No);
        answer ? dialogs_.AnswerInput(answer) : dialogs_.CancelInput();
        engine.Load();
        EXPECT_EQ(engine.Address, DefaultAddress + "/");
        engine.Save();
        EXPECT_EQ(ReadWholeFile(SettingsFile()),
                  "[quandelor]\r\naddress=http://quandelor.invalid/\r\n\r\n[users]\r\ncount=0\r\n"
                  "\r\n[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n");
        EXPECT_EQ(ReadWholeFile("links.txt"), "");
        fs::remove(SettingsFile());
    }
}

// A settings file whose address names no web site, as an earlier build could
// save after a typo, is read as one with no address: the default address, and
// every stored link moved onto it.
TEST_F(EngineFiles, AStoredAddressThatNamesNoWebSiteGivesTheDefaultAddress) {
    for (const char* stored : {"htp://x/", "ftp://old.invalid/", "http:///"}) {
        SCOPED_TRACE(stored);
        WriteWholeFile(SettingsFile(), std::string("[Quandelor]\r\nAddress=") + stored +
                                           "\r\n[Users]\r\nCount=1\r\nID1=pia\r\n"
                                           "[pia]\r\nID=pia\r\nOld_Count=1\r\n"
                                           "Old_S1=http://old.invalid/P/1\r\n"
                                           "Last=http://old.invalid/P/1\r\n");
        WriteWholeFile("links.txt", "http://old.invalid/P/1\r\n");
        MVelkaro& engine = Restart();
        engine.Load();
        EXPECT_EQ(engine.Address, DefaultAddress + "/");
        engine.Save();
        const std::string link = "http://quandelor.invalid/p/1";
        EXPECT_EQ(ReadWholeFile(SettingsFile()),
                  SettingsFileText(DefaultAddress + "/", {{"pia", {link}, link}}));
        EXPECT_EQ(ReadWholeFile("links.txt"), link + "\r\n");
    }
    fs::remove("links.txt");
}

TEST_F(EngineFiles, TheStarterFileIsDownloadedAndLoadedAtOnce) {
    site_.Serve("/files/Info.ini", kSampleSettings, "text/plain");
    dialogs_.Answer(DialogButton::Yes);
    engine_->Load();
    EXPECT_EQ(dialogs_.Calls().size(), 1u);  // no address box
    EXPECT_EQ(ReadWholeFile(SettingsFile()), kSampleSettings);
    EXPECT_EQ(engine_->Users->Count(), 2);
    EXPECT_EQ(engine_->Sites.Items(), Lines{"blog.invalid"});
    EXPECT_EQ(site_.Requests(), (Lines{"/count.php?source=velkaro", "/files/Info.ini"}));
}

TEST_F(EngineFiles, AStarterFileThatCannotBeDownloadedIsReportedThenTheAddressIsAsked) {
    site_.Answer("/files/Info.ini", 404);
    dialogs_.Answer(DialogButton::Yes);
    dialogs_.Answer(DialogButton::Ok);
    dialogs_.AnswerInput(" my site.inva\tlid ");
    engine_->Load();
    ASSERT_EQ(dialogs_.Calls().size(), 3u);
    EXPECT_EQ(dialogs_.Calls()[1].type, DialogKind::Plain);
    EXPECT_EQ(dialogs_.Calls()[1].text,
              "I cannot download it, sorry. You need to add the users yourself.");
    EXPECT_EQ(dialogs_.Calls()[1].buttons, std::vector<DialogButton>{DialogButton::Ok});
    EXPECT_EQ(engine_->Address, "http://mysite.invalid/");
    EXPECT_FALSE(FileExists(SettingsFile()));
    EXPECT_TRUE(Logged("Setting file not found!"));
}

TEST_F(EngineFiles, TheAddressIsNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {" quandelor . inva\tlid", "http://quandelor.invalid/"},
        {"https://quandelor.invalid", "https://quandelor.invalid/"},
        {"quandelor.invalid/", "http://quandelor.invalid/"},
        {"http://quandelor.invalid/", "http://quandelor.invalid/"},
        {"HTTPS://Quandelor.invalid/Q", "HTTPS://Quandelor.invalid/Q/"},
        {"http:/quandelor.invalid", "http://http:/quandelor.invalid/"},
    };
    for (const auto& [typed, address] : cases) {
        EXPECT_EQ(engine_->setaddress(typed), AddressChange::Applied) << typed;
        EXPECT_EQ(engine_->Address, address) << typed;
    }
}

// An empty address, or one that names no http or https site once normalised,
// is not applied: the address and every stored link stay as they were, since
// a link moved under another scheme, or under no host, can never be moved
// back onto the site.
TEST_F(EngineFiles, AnAddressThatNamesNoWebSiteAppliesNothing) {
    struct Case {
        const char* typed;
        AddressChange change;
        std::string logged;
    };
    const auto refused = [](const char* address) {
        return "MVelkaro.setaddress(): " + std::string(address) +
               " is no web address, nothing applied";
    };
    const std::string empty = "MVelkaro.setaddress(): empty address, nothing applied";
    const Case cases[] = {
        {"", AddressChange::Empty, empty},
        {" \t ", AddressChange::Empty, empty},
        {"htp://x", AddressChange::Refused, refused("htp://x/")},
        {"ftp://quandelor.invalid/new", AddressChange::Refused,
         refused("ftp://quandelor.invalid/new/")},
        {"q.invalid/x://y", AddressChange::Refused, refused("q.invalid/x://y/")},
        {"http://", AddressChange::Refused, refused("http://")},
        {"HTTPS:///permlink", AddressChange::Refused, refused("HTTPS:///permlink/")},
    };
    const std::string link = "http://quandelor.invalid/p/1";
    engine_->setaddress("quandelor.invalid");
    Follow("pia", {link}, link);
    engine_->History = {link};
    engine_->SiteLinks = {link};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        progress_.Window()->LCaption->clear();
        EXPECT_EQ(engine_->setaddress(c.typed), c.change);
        EXPECT_EQ(engine_->Address, "http://quandelor.invalid/");
        EXPECT_EQ(engine_->History.Items(), Lines{link});
        EXPECT_EQ(engine_->SiteLinks.Items(), Lines{link});
        EXPECT_EQ(engine_->Users->GetUser(1)->Links.Items(), Lines{link});
        EXPECT_EQ(engine_->Users->GetUser(1)->Last, link);
        EXPECT_EQ(progress_.Window()->LCaption->text(), "");  // no "Applying...." window
        EXPECT_TRUE(Logged(c.logged)) << log_.Text();
    }
}

TEST_F(EngineFiles, EveryStoredLinkIsRebasedOntoTheNewAddressOrCounted) {
    engine_->History = {"http://old.invalid/P/1", "HTTPS://Old.invalid/S/1", "ftp://old.invalid/x",
                        "http://old.invalid/P/1"};
    engine_->SiteLinks = {"https://old.invalid/S/1", "/s/2"};
    Follow("pia", {"http://old.invalid/P/1"}, "http://old.invalid/P/1");
    Follow("olaf", {}, "");  // nothing gathered yet: its empty Last always fails

    engine_->setaddress("new.invalid");
    EXPECT_EQ(engine_->History.Items(), (Lines{"http://new.invalid/p/1", "http://new.invalid/s/1",
                                               "ftp://old.invalid/x", "http://new.invalid/p/1"}));
    EXPECT_EQ(engine_->SiteLinks.Items(), (Lines{"http://new.invalid/s/1", "/s/2"}));
    EXPECT_EQ(engine_->Users->GetUser(1)->Links.Items(), Lines{"http://new.invalid/p/1"});
    EXPECT_EQ(engine_->Users->GetUser(1)->Last, "http://new.invalid/p/1");
    EXPECT_EQ(engine_->Users->GetUser(2)->Last, "");
    EXPECT_TRUE(
        Logged("MVelkaro.setaddress(): Problem changing ftp://old.invalid/x to "
               "http://new.invalid/!"));
    EXPECT_TRUE(Logged("\n3 error!\n"));
    EXPECT_EQ(progress_.Window()->LCaption->text(), "Applying....");
    EXPECT_FALSE(progress_.Window()->isVisible());
    // The history's look-up sees the rewritten addresses.
    EXPECT_EQ(engine_->History.IndexOf("HTTP://NEW.INVALID/S/1"), 1);
    EXPECT_EQ(engine_->History.IndexOf("http://old.invalid/p/1"), -1);
}

TEST_F(EngineFiles, ASettingsFileIsLoadedAndEveryLinkRebasedOntoItsAddress) {
    WriteWholeFile(SettingsFile(),
                   "[Quandelor]\r\nAddress=\r\n"
                   "[Users]\r\nCount=3\r\nID1=Pia\r\nID2=olaf\r\nID3=listed only\r\n"
                   "[PIA]\r\nID=Pia\r\nOld_Count=2\r\nOld_S1=http://old.invalid/P/2\r\n"
                   "Old_S2=http://old.invalid/P/1\r\nLast=http://old.invalid/P/2\r\n"
                   "[olaf]\r\nID=olaf\r\nOld_Count=1\r\nOld_S1=http://old.invalid/O/1\r\n"
                   "[Sites]\r\nurl_Count=2\r\nurl_S1=blog.invalid\r\nurl_S2=news.invalid\r\n"
                   "Links_Count=1\r\nLinks_S1=http://old.invalid/S/1\r\n");
    engine_->Load();
    EXPECT_TRUE(dialogs_.Calls().empty());

    MUsers& users = *engine_->Users;
    EXPECT_EQ(engine_->Address, DefaultAddress + "/");  // an empty address gives the default
    ASSERT_EQ(users.Count(), 3);
    EXPECT_EQ(users.GetUser(1)->Links.Items(),
              (Lines{"http://quandelor.invalid/p/2", "http://quandelor.invalid/p/1"}));
    EXPECT_EQ(users.GetUser(1)->Last, "http://quandelor.invalid/p/2");
    EXPECT_EQ(users.GetUser(2)->Links.Items(), Lines{"http://quandelor.invalid/o/1"});
    EXPECT_EQ(users.GetUser(3)->ID, "listed only");
    EXPECT_EQ(engine_->Sites.Items(), (Lines{"blog.invalid", "news.invalid"}));
    EXPECT_EQ(engine_->SiteLinks.Items(), Lines{"http://quandelor.invalid/s/1"});
    // Without "links.txt" the history starts as the members' pending links,
    // member by member, then the site links.
    EXPECT_EQ(engine_->History.Items(),
              (Lines{"http://quandelor.invalid/p/2", "http://quandelor.invalid/p/1",
                     "http://quandelor.invalid/o/1", "http://quandelor.invalid/s/1"}));
    for (const char* line :
         {">3 users to be loaded", ">links.txt created>3 user links added>1 site links added",
          "\n2 error!\n"})  // the two empty Last links
        EXPECT_TRUE(Logged(line)) << line << "\n" << log_.Text();
}

// A blank line, empty or of blanks alone, names no link: it is no entry.
TEST_F(EngineFiles, AHistoryFileIsTakenAsItIsButForBlankLines) {
    const std::pair<const char*, Lines> cases[] = {
        {"", {}},
        {"http://old.invalid/A\r\nhttp://quandelor.invalid/b\nmailto:x\r",
         {"http://quandelor.invalid/a", "http://quandelor.invalid/b", "mailto:x"}},
        {"\r\n\r\n \t\r\n", {}},
        {"\r\nhttp://old.invalid/A\r\n\r\n  \r\n mailto:x\r\n\n\r\n",
         {"http://quandelor.invalid/a", " mailto:x"}},
    };
    for (const auto& [content, history] : cases) {
        WriteWholeFile(SettingsFile(), kSampleSettings);
        WriteWholeFile("links.txt", content);
        Restart().Load();
        EXPECT_EQ(engine_->History.Items(), history) << content;
    }
    EXPECT_FALSE(Logged("links.txt created"));
}

// Gaps in the numbers of a hand-edited file, and entries left empty, name no
// member and no link, and a member saved with an empty ID by an earlier build
// is followed no more: the rest keep their order, the history gets no empty
// entry, and the save writes the file as if the empty entries had never been.
TEST_F(EngineFiles, AnEmptyEntryIsNoMemberAndNoPendingLink) {
    WriteWholeFile(SettingsFile(),
                   "[quandelor]\r\naddress=http://quandelor.invalid/\r\n\r\n"
                   "[users]\r\ncount=5\r\nid1=\r\nid2=Pia\r\nid4=olaf\r\nid5= \t\r\n\r\n"
                   "[]\r\nid=\r\nold_count=0\r\nlast=\r\n\r\n"
                   "[pia]\r\nid=Pia\r\nold_count=4\r\nold_s1=\r\n"
                   "old_s2=http://quandelor.invalid/p/2\r\nold_s4=http://quandelor.invalid/p/1\r\n"
                   "last=http://quandelor.invalid/p/2\r\n\r\n"
                   "[olaf]\r\nid=olaf\r\nold_count=2\r\nold_s1= \r\nlast=\r\n\r\n"
                   "[sites]\r\nurl_count=1\r\nurl_s1=blog.invalid\r\nlinks_count=3\r\n"
                   "links_s3=http://quandelor.invalid/s/1\r\n\r\n");
    engine_->Load();

    ASSERT_EQ(engine_->Users->Count(), 2);
    EXPECT_EQ(engine_->Users->GetUser(1)->ID, "Pia");
    EXPECT_EQ(engine_->Users->GetUser(2)->ID, "olaf");
    EXPECT_EQ(engine_->Users->LinkCount(), 2);
    EXPECT_EQ(engine_->History.Items(),
              (Lines{"http://quandelor.invalid/p/2", "http://quandelor.invalid/p/1",
                     "http://quandelor.invalid/s/1"}));
    for (const char* line : {">2 users to be loaded", ">2 user links added>1 site links added"})
        EXPECT_TRUE(Logged(line)) << line << "\n" << log_.Text();

    engine_->Save();
    EXPECT_EQ(ReadWholeFile(SettingsFile()), kSampleSettings);
    EXPECT_EQ(ReadWholeFile("links.txt"),
              "http://quandelor.invalid/p/2\r\nhttp://quandelor.invalid/p/1\r\n"
              "http://quandelor.invalid/s/1\r\n");
}

TEST_F(EngineFiles, AMemberCountThatIsNoWholeNumberStopsTheLoadNamingTheFile) {
    WriteWholeFile(SettingsFile(), "[users]\r\ncount=two\r\n");
    EXPECT_EQ(MessageOf<EConvertError>([&] { engine_->Load(); }),
              "'two' is not a valid integer value\nin file \"" + SettingsFile() +
                  "\", section \"users\", key \"count\"");
}

TEST_F(EngineFiles, SaveWritesBothFilesInTheirOrderAndALoadThenSaveKeepsThemByteForByte) {
    engine_->DataDir = ProgramFolder();  // where the load puts the settings file
    engine_->setaddress("quandelor.invalid");
    Follow("Pia", {"http://quandelor.invalid/p/2", "http://quandelor.invalid/p/1"},
           "http://quandelor.invalid/p/2");
    Follow("olaf", {}, "");
    engine_->Sites = {"blog.invalid"};
    engine_->SiteLinks = {"http://quandelor.invalid/s/1"};
    engine_->History = {"http://quandelor.invalid/p/2", "http://quandelor.invalid/s/1"};
    engine_->Save();
    const std::string history = "http://quandelor.invalid/p/2\r\nhttp://quandelor.invalid/s/1\r\n";
    EXPECT_EQ(ReadWholeFile(SettingsFile()), kSampleSettings);
    EXPECT_EQ(ReadWholeFile("links.txt"), history);
    EXPECT_TRUE(Logged("Saving>List>2 Users>Misc>Links>Done."));

    engine_->Save();
    EXPECT_EQ(ReadWholeFile(SettingsFile()), kSampleSettings);
    EXPECT_EQ(ReadWholeFile("links.txt"), history);

    Restart().Load();
    engine_->Save();
    EXPECT_EQ(ReadWholeFile(SettingsFile()), kSampleSettings);
    EXPECT_EQ(ReadWholeFile("links.txt"), history);
}

TEST_F(EngineFiles, MembersNamedLikeTheEnginesSectionsLoadBackAsSaved) {
    engine_->DataDir = ProgramFolder();  // where the load puts the settings file
    engine_->setaddress("quandelor.invalid");
    const char* ids[] = {"Quandelor", "users", "SITES"};
    for (int i = 0; i < 3; ++i)
        Follow(ids[i], {"http://quandelor.invalid/m/" + std::to_string(i + 1)},
               "http://quandelor.invalid/last");
    engine_->Sites = {"blog.invalid"};
    engine_->SiteLinks = {"http://quandelor.invalid/s/1"};
    engine_->Save();

    MVelkaro& loaded = Restart();
    loaded.Load();
    EXPECT_EQ(loaded.Address, "http://quandelor.invalid/");
    ASSERT_EQ(loaded.Users->Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        const MUser& member = *loaded.Users->GetUser(i);
        EXPECT_EQ(member.ID, ids[i - 1]);
        EXPECT_EQ(member.Links.Items(), Lines{"http://quandelor.invalid/m/" + std::to_string(i)});
        EXPECT_EQ(member.Last, "http://quandelor.invalid/last");
    }
    EXPECT_EQ(loaded.Sites.Items(), Lines{"blog.invalid"});
    EXPECT_EQ(loaded.SiteLinks.Items(), Lines{"http://quandelor.invalid/s/1"});
}

TEST_F(EngineFiles, ASaveThatFailsLeavesBothEarlierFilesIntact) {
    engine_->DataDir = ProgramFolder();  // where the load puts the settings file
    WriteWholeFile(SettingsFile(), "earlier settings");
    WriteWholeFile("links.txt", "earlier history\r\n");
    engine_->setaddress("quandelor.invalid");
    for (int i = 0; i < 2000; ++i)
        engine_->History.Add("http://quandelor.invalid/" + std::to_string(i));
    Follow("pia", engine_->History, "http://quandelor.invalid/0");
    {
        DiskFull full(16);
        // The settings file raises, and "links.txt" is not written after it.
        EXPECT_THROW(engine_->Save(), EInOutError);
    }
    EXPECT_EQ(ReadWholeFile(SettingsFile()), "earlier settings");
    EXPECT_EQ(ReadWholeFile("links.txt"), "earlier history\r\n");
}

// A disk with room for the history but not for the settings file: the history
// must not run ahead of the pending links, or the new links would be taken
// for seen at the next start and never shown.
TEST_F(EngineFiles, ASettingsFileThatCannotBeWrittenKeepsTheHistoryFromBeingWritten) {
    engine_->DataDir = ProgramFolder();  // where the load puts the settings file
    WriteWholeFile(SettingsFile(), "earlier settings");
    WriteWholeFile("links.txt", "earlier history\r\n");
    engine_->setaddress("quandelor.invalid");
    StringList pending;
    for (int i = 0; i < 100; ++i)
        pending.Add("http://quandelor.invalid/permlink/" + std::to_string(i));
    Follow("pia", pending, "http://quandelor.invalid/permlink/0");
    engine_->History = {"http://quandelor.invalid/permlink/0"};
    {
        DiskFull full(1000);  // "links.txt" would fit, the settings file does not
        const std::string message = MessageOf<EInOutError>([&] { engine_->Save(); });
        EXPECT_NE(message.find(std::string("\"").append(SettingsFile()) + "\""), std::string::npos)
            << message;
    }
    EXPECT_EQ(ReadWholeFile(SettingsFile()), "earlier settings");
    EXPECT_EQ(ReadWholeFile("links.txt"), "earlier history\r\n");
    EXPECT_TRUE(Logged("Saving>List>1 Users>Misc"));
    EXPECT_FALSE(Logged(">Links"));

    // With room again, the next save writes both.
    engine_->Save();
    EXPECT_NE(
        ReadWholeFile(SettingsFile()).find("old_s100=http://quandelor.invalid/permlink/99\r\n"),
        std::string::npos);
    EXPECT_EQ(ReadWholeFile("links.txt"), "http://quandelor.invalid/permlink/0\r\n");
}

TEST_F(EngineFiles, ClicksWaitWhileTheEngineWalksItsLists) {
    engine_->DataDir = ProgramFolder();  // where the load puts the settings file
    // A real button whose click takes a member off the list, as the settings
    // dialog's delete button does.
    QPushButton button("Delete");
    button.show();
    QCoreApplication::processEvents();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        engine_->Users->Delete(1);
    });
    const auto clickDelivered = [&](int expected) {
        QCoreApplication::processEvents();
        return clicks == expected;
    };

    engine_->setaddress("quandelor.invalid");
    Follow("pia", {"http://old.invalid/p/1"}, "http://old.invalid/p/1");
    Follow("olaf", {"http://old.invalid/o/1"}, "http://old.invalid/o/1");

    QueueClick(&button);
    engine_->Save();
    EXPECT_EQ(clicks, 0);
    // Both members are listed and both have their section.
    EXPECT_NE(ReadWholeFile(SettingsFile()).find("id2=olaf\r\n\r\n[pia]"), std::string::npos);
    EXPECT_NE(ReadWholeFile(SettingsFile()).find("[olaf]"), std::string::npos);
    EXPECT_TRUE(clickDelivered(1));
    EXPECT_EQ(engine_->Users->Count(), 1);

    Follow("pia", {"http://old.invalid/p/1"}, "http://old.invalid/p/1");
    QueueClick(&button);
    engine_->setaddress("new.invalid");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine_->Users->GetUser(1)->Last, "http://new.invalid/o/1");
    EXPECT_EQ(engine_->Users->GetUser(2)->Last, "http://new.invalid/p/1");
    EXPECT_TRUE(clickDelivered(2));

    // The load walks the members twice (loading, rebasing) under progress windows.
    Restart();
    QueueClick(&button);
    engine_->Load();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(engine_->Users->Count(), 2);
    EXPECT_EQ(engine_->Users->GetUser(1)->ID, "pia");
    EXPECT_EQ(engine_->Users->GetUser(2)->Last, "http://quandelor.invalid/o/1");
    EXPECT_TRUE(clickDelivered(3));
    EXPECT_EQ(engine_->Users->Count(), 1);
}

TEST_F(EngineFiles, CreateAndDestroyAreLoggedAndTheDownloadersFileIsWritten) {
    EXPECT_TRUE(Logged(">MVelkaro started"));
    engine_.reset();
    EXPECT_TRUE(Logged("\nEngine closed off"));
    EXPECT_TRUE(FileExists("Mdownload.ini"));
}

TEST(ProductIdentity, EditionOneNamesTheProductAndAddressesOnlyReservedHosts) {
    SetEdition(1);
    EXPECT_EQ(VersionText, "2.3");
    EXPECT_EQ(ProgramTitle, "Velkaro 2.3");
    EXPECT_EQ(ReleaseDate, "6 April 2009");
    EXPECT_EQ(InfoFileName, "Info.ini");
    const auto host = [](const std::string& address) {
        const std::string rest = address.substr(std::string("http://").size());
        return rest.substr(0, rest.find_first_of("/?"));
    };
    for (const std::string* address :
         {&InfoFileURL, &DefaultAddress, &UsageCounterURL, &ProductPage}) {
        EXPECT_TRUE(address->starts_with("http://")) << *address;
        EXPECT_TRUE(host(*address).ends_with(".invalid")) << *address;
    }
    EXPECT_EQ(InfoFileURL, "http://" + host(InfoFileURL) + "/files/Info.ini");
    EXPECT_EQ(DefaultAddress, "http://" + host(DefaultAddress));
    EXPECT_EQ(UsageCounterURL, "http://" + host(UsageCounterURL) + "/count.php?source=velkaro");
    EXPECT_NE(ProductPage.find("?page_id="), std::string::npos);
    UVelkaroShutDown();
    EXPECT_EQ(ProgramTitle, "");
    EXPECT_EQ(DefaultAddress, "");
}

}  // namespace
