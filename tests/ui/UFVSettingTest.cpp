#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "engine/PageRing.h"
#include "engine/UVelkaro.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/ProgressInPlace.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/SettingsFile.h"
#include "testkit/SitePages.h"
#include "testkit/TempFolder.h"
#include "testkit/VisibleWindow.h"
#include "toolbox/UIni.h"
#include "ui/Pictures.h"
#include "ui/UFVSetting.h"

namespace {

using Texts = std::vector<std::string>;

Texts Rows(const QListWidget* list) {
    Texts rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

void ExpectInputBox(const ScriptedDialogs::Call& call, const char* caption, const char* prompt) {
    EXPECT_EQ(call.kind, ScriptedDialogs::CallKind::Input);
    EXPECT_EQ(call.caption, caption);
    EXPECT_EQ(call.text, prompt);
    EXPECT_EQ(call.initial, "");
}

void ExpectErrorBox(const ScriptedDialogs::Call& call, const std::string& text) {
    EXPECT_EQ(call.kind, ScriptedDialogs::CallKind::Message);
    EXPECT_EQ(call.type, DialogKind::Error);
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.buttons, (std::vector<DialogButton>{DialogButton::Ok}));
}

// The engine with three followed members and three trusted sites, and the
// dialog opened on it as the browser window opens it.
class SettingsDialog : public ::testing::Test {
protected:
    SettingsDialog() {
        for (const char* id : {"alice", "bob", "carol"}) engine_.Users->Add()->ID = id;
        MUser& alice = *engine_.Users->GetUser(1);
        alice.Links = {"http://quandelor.invalid/alice/2", "http://quandelor.invalid/alice/1"};
        alice.Last = "http://quandelor.invalid/alice/2";
        engine_.Sites = {"books.example", "science.example", "music.example"};
        engine_.Address = "http://quandelor.invalid/";
    }

    // Opens the dialog through MVelkaro::ShowSettings, which is modal: Steps act
    // on it while it is open, then Ok closes it unless the steps already did.
    // Returns when ShowSettings does.
    // Ring, when given, is the ring of pages on show, as the browser window gives it.
    void Run(const std::function<void(TFVSetting&)>& steps, PageRing* ring = nullptr) {
        QTimer::singleShot(0, [&] {
            QPointer<TFVSetting> dialog = VisibleWindow<TFVSetting>();
            if (!dialog) {
                ADD_FAILURE() << "the settings dialog is not open";
                return;
            }
            steps(*dialog);
            if (dialog && dialog->isVisible()) QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
        engine_.ShowSettings(ring);
    }

    Texts Ids() const {
        Texts ids;
        for (int i = 1; i <= engine_.Users->Count(); ++i)
            ids.push_back(engine_.Users->GetUser(i)->ID);
        return ids;
    }
    Texts Sites() const { return engine_.Sites.Items(); }

    static void Click(TFVSetting& dialog, const char* button) {
        auto* control = dialog.findChild<QToolButton*>(button);
        ASSERT_NE(control, nullptr) << button;
        QTest::mouseClick(control, Qt::LeftButton);
    }

    LogCapture log_{2};
    ProgressInPlace progress_;
    ScriptedDialogs dialogs_;
    MVelkaro engine_;
};

TEST_F(SettingsDialog, IsLaidOutWithItsNamedControlsCaptionsAndHints) {
    Run([&](TFVSetting& d) {
        EXPECT_EQ(d.objectName(), "FVSetting");
        EXPECT_EQ(d.windowTitle(), "Settings");
        EXPECT_EQ(d.size(), QSize(500, 480));
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_EQ(d.pos(), QPoint(360, 225));

        struct Box {
            const char* name;
            const char* title;
            QRect geometry;
        };
        for (const Box& box : {Box{"GroupBox2", "Users", {8, 8, 481, 185}},
                               Box{"GroupBox1", "Trusted Sites", {8, 199, 481, 185}},
                               Box{"GroupBox3", "Address", {8, 390, 484, 51}}}) {
            auto* group = d.findChild<QGroupBox*>(box.name);
            ASSERT_NE(group, nullptr) << box.name;
            EXPECT_EQ(group->title(), box.title);
            EXPECT_EQ(group->geometry(), box.geometry) << box.name;
        }

        const std::vector<QIcon> pictures = {AddPicture(), DeletePicture(), MoveUpPicture(),
                                             MoveDownPicture(), FindPicture()};
        struct Tool {
            const char* name;
            const char* toolBar;
            const char* caption;
            const char* hint;
            int picture;
        };
        for (const Tool& tool : {
                 Tool{"CAdd", "ToolBar1", "Add", "Add a new user...", 0},
                 Tool{"CDelete", "ToolBar1", "Delete", "Delete this user.", 1},
                 Tool{"CUp", "ToolBar1", "Move Up", "Move this user up.", 2},
                 Tool{"CDown", "ToolBar1", "Move Down", "Move this user down.", 3},
                 Tool{"CFind", "ToolBar1", "Find", "Find a user.", 4},
                 Tool{"CSAdd", "ToolBar2", "Add", "Add a new site.", 0},
                 Tool{"CSDelete", "ToolBar2", "Delete", "Delete this site.", 1},
                 Tool{"CSUP", "ToolBar2", "Move Up", "Move this site up.", 2},
                 Tool{"CSDown", "ToolBar2", "Move Down", "move this site down.", 3},
                 Tool{"CSFind", "ToolBar2", "Find", "Find a site.", 4},
             }) {
            auto* button = d.findChild<QToolButton*>(tool.name);
            ASSERT_NE(button, nullptr) << tool.name;
            EXPECT_EQ(button->parent()->objectName(), tool.toolBar) << tool.name;
            EXPECT_EQ(button->text(), tool.caption);
            EXPECT_EQ(button->toolTip(), tool.hint);
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            EXPECT_EQ(button->icon().pixmap(16).toImage(),
                      pictures[static_cast<std::size_t>(tool.picture)].pixmap(16).toImage())
                << tool.name;
        }

        // Each control at its designed place, or as near to it as the frame and
        // the title of its group box, which Qt draws, leave room; none across
        // the frame, none over another.
        struct Placed {
            QWidget* control;
            QRect designed;
        };
        const std::vector<Placed> placed{
            {d.ToolBar1, {10, 16, 455, 22}}, {d.CUsers, {10, 44, 127, 125}},
            {d.CInfo, {143, 44, 322, 125}},  {d.ToolBar2, {3, 16, 455, 22}},
            {d.CSites, {10, 44, 455, 125}},  {d.Eaddress, {10, 16, 374, 21}},
            {d.Button2, {390, 12, 75, 25}}};
        for (const Placed& p : placed) {
            const std::string name = p.control->objectName().toStdString();
            const QRect shown = p.control->geometry();
            EXPECT_EQ(shown.size(), p.designed.size()) << name;
            EXPECT_TRUE(p.control->parentWidget()->contentsRect().contains(shown))
                << name << " lies across the frame of its box";
            EXPECT_LE((shown.topLeft() - p.designed.topLeft()).manhattanLength(), 8) << name;
            for (const Placed& other : placed) {
                if (other.control != p.control &&
                    other.control->parentWidget() == p.control->parentWidget()) {
                    EXPECT_FALSE(shown.intersects(other.control->geometry()))
                        << name << " covers " << other.control->objectName().toStdString();
                }
            }
        }
        EXPECT_EQ(d.Button2->text(), "&Apply");
        EXPECT_EQ(d.Button1->text(), "Ok");
        EXPECT_EQ(d.Button1->geometry(), QRect(417, 447, 75, 25));
        EXPECT_TRUE(d.Button1->isDefault());

        // The sites stand in three equal columns, filled from the top down.
        EXPECT_EQ(d.CSites->flow(), QListView::TopToBottom);
        EXPECT_TRUE(d.CSites->isWrapping());
        EXPECT_NEAR(d.CSites->gridSize().width() * 3, d.CSites->viewport()->width(), 3);
        const QRect first = d.CSites->visualItemRect(d.CSites->item(0));
        const QRect second = d.CSites->visualItemRect(d.CSites->item(1));
        EXPECT_EQ(second.left(), first.left());
        EXPECT_GT(second.top(), first.top());

        // Tab goes round the lists and boxes; the tool buttons take no focus.
        std::vector<std::string> chain;
        QWidget* widget = d.CUsers;
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible())
                chain.push_back(widget->objectName().toStdString());
            widget = widget->nextInFocusChain();
        } while (widget != d.CUsers);
        EXPECT_EQ(chain, (Texts{"CUsers", "CInfo", "Button1", "CSites", "Eaddress", "Button2"}));
    });
}

TEST_F(SettingsDialog, OpensOnTheFirstMemberAndFreesItselfWhenClosed) {
    const std::size_t before = log_.Lines().size();
    Run([&](TFVSetting& d) {
        EXPECT_EQ(Rows(d.CUsers), (Texts{"alice", "bob", "carol"}));
        EXPECT_EQ(d.UserRow(), 0);
        EXPECT_EQ(d.CInfo->toPlainText().toStdString(),
                  "User alice\nLast Link: http://quandelor.invalid/alice/2\nLinks:\n"
                  "http://quandelor.invalid/alice/2\nhttp://quandelor.invalid/alice/1");
        EXPECT_EQ(Rows(d.CSites), Sites());
        EXPECT_EQ(d.SiteRow(), -1);
        EXPECT_EQ(d.Eaddress->text(), "http://quandelor.invalid/");
    });
    EXPECT_EQ(Texts(log_.Lines().begin() + before, log_.Lines().end()),
              (Texts{"Setting Window: No item in the list", "Setting Window: alice"}));
    EXPECT_EQ(VisibleWindow<TFVSetting>(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFVSetting*>(window), nullptr) << "the dialog was not freed";
}

TEST_F(SettingsDialog, OpensWithNothingSelectedWhenNoMemberIsFollowed) {
    engine_.Users->Clear();
    const std::size_t before = log_.Lines().size();
    Run([&](TFVSetting& d) {
        EXPECT_EQ(d.CUsers->count(), 0);
        EXPECT_EQ(d.UserRow(), -1);
        EXPECT_TRUE(d.CInfo->toPlainText().isEmpty());
    });
    EXPECT_EQ(
        Texts(log_.Lines().begin() + before, log_.Lines().end()),
        (Texts{"Setting Window: No item in the list", "Setting Window: No item in the list"}));
}

TEST_F(SettingsDialog, EnterEscAndTheCloseBoxCloseWithoutApplyingTheAddress) {
    const std::vector<std::function<void(TFVSetting&)>> closings = {
        [](TFVSetting& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TFVSetting& d) { QTest::keyClick(d.Eaddress, Qt::Key_Return); },
        [](TFVSetting& d) { d.close(); },
    };
    for (const auto& close : closings) {
        Run([&](TFVSetting& d) {
            d.Eaddress->setText("elsewhere.invalid");
            close(d);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(engine_.Address, "http://quandelor.invalid/");
        EXPECT_EQ(VisibleWindow<TFVSetting>(), nullptr);
    }
}

TEST_F(SettingsDialog, TheMemberListShowsTheMemberClickedOrReachedByKeyboard) {
    Run([&](TFVSetting& d) {
        QTest::mouseClick(d.CUsers->viewport(), Qt::LeftButton, {},
                          d.CUsers->visualItemRect(d.CUsers->item(1)).center());
        EXPECT_EQ(d.UserRow(), 1);
        EXPECT_TRUE(d.CInfo->toPlainText().startsWith("User bob\n"));
        QTest::keyClick(d.CUsers, Qt::Key_Down);
        EXPECT_EQ(d.UserRow(), 2);
        EXPECT_TRUE(d.CInfo->toPlainText().startsWith("User carol\n"));
    });
}

TEST_F(SettingsDialog, RefusedActionsBeepAndChangeNothing) {
    struct Case {
        const char* button;
        bool sites;  // the button acts on the site list
        int row;     // selected row, -1 for none, 9 for the last
    };
    for (const Case& c :
         {Case{"CUp", false, 0}, Case{"CDown", false, 9}, Case{"CDelete", false, -1},
          Case{"CUp", false, -1}, Case{"CDown", false, -1}, Case{"CSUP", true, 0},
          Case{"CSDown", true, 9}, Case{"CSDelete", true, -1}, Case{"CSUP", true, -1},
          Case{"CSDown", true, -1}}) {
        SCOPED_TRACE(std::string(c.button) + " on row " + std::to_string(c.row));
        const int beeps = dialogs_.Beeps();
        Run([&](TFVSetting& d) {
            QListWidget* list = c.sites ? d.CSites : d.CUsers;
            const int row = c.row == 9 ? list->count() - 1 : c.row;
            c.sites ? d.SelectSite(row + 1) : d.SelectUser(row + 1);
            Click(d, c.button);
            EXPECT_EQ(c.sites ? d.SiteRow() : d.UserRow(), row);
            EXPECT_EQ(Rows(d.CUsers), Ids());
            EXPECT_EQ(Rows(d.CSites), Sites());
        });
        EXPECT_EQ(dialogs_.Beeps(), beeps + 1);
        EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol"}));
        EXPECT_EQ(Sites(), (Texts{"books.example", "science.example", "music.example"}));
    }
}

TEST_F(SettingsDialog, MovesExchangeNeighboursAndKeepTheMovedEntrySelected) {
    Run([&](TFVSetting& d) {
        Click(d, "CDown");
        EXPECT_EQ(Ids(), (Texts{"bob", "alice", "carol"}));
        EXPECT_EQ(Rows(d.CUsers), Ids());
        EXPECT_EQ(d.UserRow(), 1);
        EXPECT_TRUE(d.CInfo->toPlainText().startsWith("User alice\n"));
        d.SelectUser(3);
        Click(d, "CUp");
        EXPECT_EQ(Ids(), (Texts{"bob", "carol", "alice"}));
        EXPECT_EQ(d.UserRow(), 1);

        d.SelectSite(3);
        Click(d, "CSUP");
        EXPECT_EQ(Sites(), (Texts{"books.example", "music.example", "science.example"}));
        EXPECT_EQ(Rows(d.CSites), Sites());
        EXPECT_EQ(d.SiteRow(), 1);
        Click(d, "CSDown");
        EXPECT_EQ(Sites(), (Texts{"books.example", "science.example", "music.example"}));
        EXPECT_EQ(d.SiteRow(), 2);
        // the member list kept its selection through the site moves
        EXPECT_EQ(d.UserRow(), 1);
    });
    EXPECT_EQ(dialogs_.Beeps(), 0);
}

TEST_F(SettingsDialog, DeleteSelectsTheFollowingRowOrTheNewLastOne) {
    struct Case {
        int row;
        Texts left;
        int selected;
        const char* shown;
    };
    for (const Case& c : {Case{2, {"alice", "bob"}, 1, "User bob\n"},
                          Case{1, {"alice", "carol"}, 1, "User carol\n"}}) {
        engine_.Users->Clear();
        for (const char* id : {"alice", "bob", "carol"}) engine_.Users->Add()->ID = id;
        Run([&](TFVSetting& d) {
            d.SelectUser(c.row + 1);
            Click(d, "CDelete");
            EXPECT_EQ(Rows(d.CUsers), c.left);
            EXPECT_EQ(d.UserRow(), c.selected);
            EXPECT_TRUE(d.CInfo->toPlainText().startsWith(c.shown));
        });
        EXPECT_EQ(Ids(), c.left);
    }

    Run([&](TFVSetting& d) {
        d.SelectSite(3);
        Click(d, "CSDelete");
        EXPECT_EQ(Sites(), (Texts{"books.example", "science.example"}));
        EXPECT_EQ(d.SiteRow(), 1);
        d.SelectSite(1);
        Click(d, "CSDelete");
        EXPECT_EQ(Rows(d.CSites), (Texts{"science.example"}));
        EXPECT_EQ(d.SiteRow(), 0);
    });
}

TEST_F(SettingsDialog, DeletingTheOnlyMemberLeavesNothingSelected) {
    engine_.Users->Delete(3);
    engine_.Users->Delete(2);
    Run([&](TFVSetting& d) {
        const std::size_t before = log_.Lines().size();
        Click(d, "CDelete");
        EXPECT_EQ(d.CUsers->count(), 0);
        EXPECT_EQ(d.UserRow(), -1);
        EXPECT_TRUE(d.CInfo->toPlainText().isEmpty());
        EXPECT_EQ(Texts(log_.Lines().begin() + before, log_.Lines().end()),
                  (Texts{"Setting Window: No item in the list"}));
    });
    EXPECT_EQ(engine_.Users->Count(), 0);
}

TEST_F(SettingsDialog, AddAppendsAMemberAndAnIdAlreadyFollowedIsSelected) {
    dialogs_.AnswerInput("  dave ");
    dialogs_.AnswerInput(" ALICE ");
    dialogs_.AnswerInput("Carol");
    dialogs_.AnswerInput("");
    dialogs_.AnswerInput("   ");
    Run([&](TFVSetting& d) {
        d.SelectUser(2);
        Click(d, "CAdd");
        EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol", "dave"}));
        EXPECT_EQ(Rows(d.CUsers), Ids());
        EXPECT_EQ(d.UserRow(), 1) << "the new member is not selected";
        EXPECT_EQ(dialogs_.Beeps(), 0);

        Click(d, "CAdd");
        EXPECT_EQ(dialogs_.Beeps(), 1);
        EXPECT_EQ(d.UserRow(), 0);
        EXPECT_TRUE(d.CInfo->toPlainText().startsWith("User alice\n"));
        Click(d, "CAdd");
        EXPECT_EQ(dialogs_.Beeps(), 2);
        EXPECT_EQ(d.UserRow(), 2);
        EXPECT_EQ(engine_.Users->Count(), 4);

        // An empty ID is a member like any other; entered again, it is already followed.
        Click(d, "CAdd");
        EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol", "dave", ""}));
        EXPECT_EQ(d.UserRow(), 2);
        Click(d, "CAdd");
        EXPECT_EQ(dialogs_.Beeps(), 3);
        EXPECT_EQ(d.UserRow(), 4);
    });
    ASSERT_EQ(dialogs_.Calls().size(), 8u);
    ExpectInputBox(dialogs_.Calls()[0], "New User", "Enter the new user ID...");
}

// An ID pasted with a TAB or other control bytes around it is followed as the
// settings file reads it back, so at the next start the member still finds its
// own section and its pending links.
TEST_F(SettingsDialog, AnIdEnteredWithControlBytesAroundItIsTheIdTheSettingsFileReadsBack) {
    dialogs_.AnswerInput("dave\t");
    dialogs_.AnswerInput("\x01 Erin\t\r\x1f");
    dialogs_.AnswerInput("\tDAVE\x0b");
    dialogs_.AnswerInput("erin\t");
    Run([&](TFVSetting& d) {
        Click(d, "CAdd");
        Click(d, "CAdd");
        EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol", "dave", "Erin"}));
        Click(d, "CAdd");
        EXPECT_EQ(dialogs_.Beeps(), 1);
        EXPECT_EQ(d.UserRow(), 3);
        Click(d, "CFind");
        EXPECT_EQ(d.UserRow(), 4);
    });

    // A refresh gathers a link for dave; then the program saves.
    const std::string link = "http://quandelor.invalid/permlink/2009/1/1/7";
    MUser& dave = *engine_.Users->GetUser(4);
    dave.Links = {link};
    dave.Last = link;
    SetEdition(1);
    ScratchCurrentFolder folder;
    engine_.DataDir = folder.Path();
    engine_.Save();
    const std::string saved = ReadWholeFile(folder / InfoFileName);
    EXPECT_EQ(saved, SettingsFileText(
                         engine_.Address,
                         {{"alice",
                           {"http://quandelor.invalid/alice/2", "http://quandelor.invalid/alice/1"},
                           "http://quandelor.invalid/alice/2"},
                          {"bob", {}, ""},
                          {"carol", {}, ""},
                          {"dave", {link}, link},
                          {"Erin", {}, ""}},
                         Sites()));
    // Read back: the listed ID names dave's section.
    Mini store;
    store.LoadFromFile(folder / InfoFileName);
    const std::string listed = store.ReadString("Users", "ID4", "");
    EXPECT_EQ(listed, "dave");
    EXPECT_EQ(store.ReadString(listed, "Old_S1", ""), link);
    UVelkaroShutDown();
}

// The dialog, then a refresh and a save as the browser window runs them once
// it has closed: the engine on a local site whose listing pages hold no items
// unless a test serves others and which has no member pages (each member's
// refresh ends at its first page), and its temp folder, its settings file,
// "links.txt" and "rejected.txt" in a scratch current folder.
class SettingsDialogThenRefresh : public SettingsDialog {
protected:
    SettingsDialogThenRefresh() {
        engine_.Address = site_.BaseUrl();
        engine_.TempDir = folder_.Path();
        engine_.DataDir = folder_.Path();
        engine_.Downloader->OfflineFolder = folder_ / "offline/";
        for (const std::string& path : ListingPaths()) site_.Serve(path, SitePage("Links", ""));
        SetEdition(1);
    }
    // The engine's connections end before the site does, so that the site's
    // end waits for none of them.
    ~SettingsDialogThenRefresh() override {
        engine_.Downloader = std::make_unique<Mdownload>();
        UVelkaroShutDown();
    }

    static std::string MemberPath(const std::string& id) {
        return "/users/" + id + "/links/submitted?page=1";
    }
    // Pages 1 to 10 of the recent listing, then of the popular one.
    static Texts ListingPaths() {
        Texts paths;
        for (const char* listing : {"/links/recent/all/", "/links/popular/recent/all/all/"})
            for (int page = 1; page <= 10; ++page) paths.push_back(listing + std::to_string(page));
        return paths;
    }

    LocalSite site_;
    ScratchCurrentFolder folder_;
};

// Add with an empty box gives a member whose ID is empty, and Add with an empty
// box or with "http://" alone an empty site key, as the dialog has always taken
// them. The refresh then reads no page for that member and takes no listing
// item as trusted through the empty key, not even one whose target has no host
// key. The save lists the member nowhere, numbering the others from 1, and
// writes the sites as the dialog left them; the member stays in the list.
TEST_F(SettingsDialogThenRefresh, AnEmptyMemberReadsNoPageAndAnEmptySiteTrustsNoItem) {
    dialogs_.AnswerInput("");
    dialogs_.AnswerInput("");
    dialogs_.AnswerInput("http://");
    Run([&](TFVSetting& d) {
        Click(d, "CAdd");
        Click(d, "CSAdd");
        Click(d, "CSAdd");
        EXPECT_EQ(Rows(d.CUsers), (Texts{"alice", "bob", "carol", ""}));
        EXPECT_EQ(Rows(d.CSites), (Texts{"books.example", "science.example", "music.example", ""}));
        EXPECT_EQ(dialogs_.Beeps(), 1) << "\"http://\" is the empty key already listed";
        EXPECT_EQ(d.SiteRow(), 3);
    });
    site_.Serve("/links/recent/all/1",
                SitePage("Links", ListingItemHtml({.id = 70101, .site = "www.books.example"}) +
                                      ListingItemHtml({.id = 70102, .target = "mailto:nobody"})));

    engine_.RefreshAll();

    Texts requests{MemberPath("alice"), MemberPath("bob"), MemberPath("carol")};
    for (const std::string& path : ListingPaths()) requests.push_back(path);
    EXPECT_EQ(site_.Requests(), requests);
    const std::string trusted = site_.BaseUrl() + PermalinkPath(70101).substr(1);
    EXPECT_EQ(engine_.SiteLinks.Items(), Texts{trusted});

    engine_.Save();

    EXPECT_EQ(
        ReadWholeFile(folder_ / InfoFileName),
        SettingsFileText(site_.BaseUrl(),
                         {{"alice",
                           {"http://quandelor.invalid/alice/2", "http://quandelor.invalid/alice/1"},
                           "http://quandelor.invalid/alice/2"},
                          {"bob", {}, ""},
                          {"carol", {}, ""}},
                         {"books.example", "science.example", "music.example", ""}, {trusted}));
    EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol", ""}));
}

TEST_F(SettingsDialog, FindSelectsAMemberOrSaysItWasNotFound) {
    dialogs_.AnswerInput(" CAROL  ");
    dialogs_.AnswerInput("  nobody ");
    dialogs_.Answer(DialogButton::Ok);
    Run([&](TFVSetting& d) {
        Click(d, "CFind");
        EXPECT_EQ(d.UserRow(), 2);
        EXPECT_TRUE(d.CInfo->toPlainText().startsWith("User carol\n"));
        Click(d, "CFind");
        EXPECT_EQ(d.UserRow(), 2);
    });
    const auto& calls = dialogs_.Calls();
    ASSERT_EQ(calls.size(), 3u);
    ExpectInputBox(calls[0], "User Name", "Enter user...'s ID");
    ExpectErrorBox(calls[2], "User 'nobody' was not found!");
    EXPECT_EQ(dialogs_.Beeps(), 0);
}

TEST_F(SettingsDialog, ASiteIsListedByItsHostKeyWhateverFormItIsEnteredIn) {
    dialogs_.AnswerInput("http://www.News.Example/world/today.html");
    dialogs_.AnswerInput("NEWS.example");
    dialogs_.AnswerInput("https://www.news.example/");
    dialogs_.AnswerInput("http://Science.Example/physics");
    dialogs_.AnswerInput("https://www.nowhere.example/page");
    dialogs_.Answer(DialogButton::Ok);
    Run([&](TFVSetting& d) {
        d.SelectSite(1);
        Click(d, "CSAdd");
        EXPECT_EQ(Sites(),
                  (Texts{"books.example", "science.example", "music.example", "news.example"}));
        EXPECT_EQ(Rows(d.CSites), Sites());
        EXPECT_EQ(d.SiteRow(), 0) << "the new site is not selected";
        Click(d, "CSAdd");
        EXPECT_EQ(d.SiteRow(), 3);
        d.SelectSite(0);
        Click(d, "CSAdd");
        EXPECT_EQ(d.SiteRow(), 3);
        EXPECT_EQ(engine_.Sites.Count(), 4);
        EXPECT_EQ(dialogs_.Beeps(), 2);

        Click(d, "CSFind");
        EXPECT_EQ(d.SiteRow(), 1);
        Click(d, "CSFind");
        EXPECT_EQ(d.SiteRow(), 1);
    });
    const auto& calls = dialogs_.Calls();
    ASSERT_EQ(calls.size(), 8u);
    ExpectInputBox(calls[0], "New Site", "Enter the url of the new site...");
    ExpectInputBox(calls[5], "Site URL", "Enter the url of the site...");
    ExpectErrorBox(calls[7], "Site 'nowhere.example' was not found!");
    EXPECT_EQ(dialogs_.Beeps(), 2);
}

TEST_F(SettingsDialog, CancelledInputBoxesChangeNothing) {
    for (int i = 0; i < 4; ++i) dialogs_.CancelInput();
    Run([&](TFVSetting& d) {
        for (const char* button : {"CAdd", "CFind", "CSAdd", "CSFind"}) Click(d, button);
        EXPECT_EQ(d.UserRow(), 0);
        EXPECT_EQ(d.SiteRow(), -1);
    });
    EXPECT_EQ(dialogs_.Calls().size(), 4u);
    EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol"}));
    EXPECT_EQ(Sites(), (Texts{"books.example", "science.example", "music.example"}));
}

// Dialogs whose first input box fails; everything else goes to the dialogs
// installed before them.
class FailingInputBox : public Dialogs {
public:
    DialogButton Message(DialogKind kind, const std::string& text,
                         const std::vector<DialogButton>& buttons) override {
        return others_.Message(kind, text, buttons);
    }
    InputAnswer Input(const std::string& caption, const std::string& prompt,
                      const std::string& initial) override {
        if (!failed_) {
            failed_ = true;
            throw Exception("The input box cannot be shown.");
        }
        return others_.Input(caption, prompt, initial);
    }
    void Beep() override { others_.Beep(); }

private:
    Dialogs& others_ = CurrentDialogs();
    bool failed_ = false;
    DialogsOverride install_{*this};
};

// An error in a handler is reported in an error box, and the dialog stays open
// and goes on with the next click.
TEST_F(SettingsDialog, AnErrorInAHandlerIsReportedAndTheDialogGoesOn) {
    dialogs_.Answer(DialogButton::Ok);
    dialogs_.AnswerInput("news.example");
    FailingInputBox failing;
    testing::internal::CaptureStderr();
    Run([&](TFVSetting& d) {
        Click(d, "CAdd");
        EXPECT_TRUE(d.isVisible());
        Click(d, "CSAdd");
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The input box cannot be shown.\n");
    const auto& calls = dialogs_.Calls();
    ASSERT_EQ(calls.size(), 2u);
    ExpectErrorBox(calls[0], "The input box cannot be shown.");
    ExpectInputBox(calls[1], "New Site", "Enter the url of the new site...");
    EXPECT_EQ(Ids(), (Texts{"alice", "bob", "carol"}));
    EXPECT_EQ(Sites(),
              (Texts{"books.example", "science.example", "music.example", "news.example"}));
}

TEST_F(SettingsDialog, AnAddressNotAppliedIsLostWhenAListChanges) {
    dialogs_.AnswerInput("erin");
    Run([&](TFVSetting& d) {
        d.Eaddress->setText("elsewhere.invalid");
        Click(d, "CAdd");
        EXPECT_EQ(d.Eaddress->text(), "http://quandelor.invalid/");
    });
    EXPECT_EQ(engine_.Address, "http://quandelor.invalid/");
}

TEST_F(SettingsDialog, ApplySetsTheAddressAndShowsItNormalised) {
    Run([&](TFVSetting& d) {
        d.Eaddress->clear();
        QTest::keyClicks(d.Eaddress, "elsewhere.invalid");
        QTest::mouseClick(d.Button2, Qt::LeftButton);
        EXPECT_EQ(d.Eaddress->text(), "http://elsewhere.invalid/");
    });
    EXPECT_EQ(engine_.Address, "http://elsewhere.invalid/");
    // the stored links moved onto the new address
    EXPECT_EQ(engine_.Users->GetUser(1)->Links[0], "http://elsewhere.invalid/alice/2");
}

// The site moves to another scheme and host under the same path: each stored
// link moves from the old address to the new one, keeping one copy of the path.
TEST_F(SettingsDialog, ApplyMovesTheLinksFromTheOldAddressKeepingOneCopyOfTheSitePath) {
    const std::string before = "http://quandelor.invalid/x/";
    const std::string after = "https://elsewhere.invalid/x/";
    engine_.Address = before;
    MUser& alice = *engine_.Users->GetUser(1);
    alice.Links = {before + "permlink/2", before + "permlink/1"};
    alice.Last = before + "permlink/2";
    engine_.SiteLinks = {before + "permlink/3"};
    engine_.History = {before + "permlink/1", before + "permlink/2", before + "permlink/3"};
    Run([&](TFVSetting& d) {
        d.Eaddress->clear();
        QTest::keyClicks(d.Eaddress, QString::fromStdString(after));
        QTest::mouseClick(d.Button2, Qt::LeftButton);
        EXPECT_EQ(d.Eaddress->text().toStdString(), after);
    });
    EXPECT_EQ(alice.Links.Items(), (Texts{after + "permlink/2", after + "permlink/1"}));
    EXPECT_EQ(alice.Last, after + "permlink/2");
    EXPECT_EQ(engine_.SiteLinks.Items(), Texts{after + "permlink/3"});
    EXPECT_EQ(engine_.History.Items(),
              (Texts{after + "permlink/1", after + "permlink/2", after + "permlink/3"}));
}

// A typo in the scheme ("htp://x") or an address without a host would move
// every stored link where no later address can move it from. Apply refuses
// such an address with a beep, and blanks alone without one: the box shows
// the address in use again, and no pending link, page or history entry moves,
// so a save writes the files as before. The right address then moves them all.
TEST_F(SettingsDialog, AnAddressThatNamesNoWebSiteIsRefusedAndMovesNoLink) {
    SetEdition(1);
    ScratchCurrentFolder folder;
    engine_.DataDir = folder.Path();
    const std::string old = "http://quandelor.invalid/permlink/2009/4/6/";
    MUser& alice = *engine_.Users->GetUser(1);
    alice.Links = {old + "2", old + "1"};
    alice.Last = old + "2";
    engine_.SiteLinks = {old + "3"};
    engine_.History = {old + "1", old + "2", old + "3"};
    PageRing ring;
    ring.PageCount = 4;
    ring.Fill(engine_);
    const Texts pages = ring.PageURLs.Items();
    engine_.Save();
    const std::string settings = ReadWholeFile(folder / InfoFileName);
    const std::string history = ReadWholeFile("links.txt");
    const std::string right = "https://quandelor.invalid/";

    Run(
        [&](TFVSetting& d) {
            const auto apply = [&](const char* typed) {
                d.Eaddress->clear();
                QTest::keyClicks(d.Eaddress, typed);
                QTest::mouseClick(d.Button2, Qt::LeftButton);
            };
            for (const auto& [typed, beeps] :
                 {std::pair{"htp://x", 1}, {"ftp://x", 2}, {"http://", 3}, {" \t ", 3}}) {
                SCOPED_TRACE(typed);
                apply(typed);
                EXPECT_EQ(dialogs_.Beeps(), beeps);
                EXPECT_EQ(d.Eaddress->text(), "http://quandelor.invalid/");
                EXPECT_EQ(ring.PageURLs.Items(), pages);
                engine_.Save();  // as the save timer does while the dialog is open
                EXPECT_EQ(ReadWholeFile(folder / InfoFileName), settings);
                EXPECT_EQ(ReadWholeFile("links.txt"), history);
            }
            apply("https://quandelor.invalid");
            EXPECT_EQ(dialogs_.Beeps(), 3);
            EXPECT_EQ(d.Eaddress->text().toStdString(), right);
        },
        &ring);

    const std::string moved = right + "permlink/2009/4/6/";
    EXPECT_EQ(ring.PageURLs.Items(), (Texts{moved + "3", moved + "2", moved + "1", right}));
    engine_.Save();
    EXPECT_EQ(ReadWholeFile(folder / InfoFileName),
              SettingsFileText(right,
                               {{"alice", {moved + "2", moved + "1"}, moved + "2"},
                                {"bob", {}, ""},
                                {"carol", {}, ""}},
                               Sites(), {moved + "3"}));
    EXPECT_EQ(ReadWholeFile("links.txt"), moved + "1\r\n" + moved + "2\r\n" + moved + "3\r\n");
    UVelkaroShutDown();
}

// The pages on show move with the pending links at each Apply, from the address
// in use until then; an address of blanks alone applies nothing and moves
// nothing. Each page's link stays the very text of its pending copy, and the
// page of the site's own address holds the new one.
TEST_F(SettingsDialog, ApplyMovesTheLinksOnThePagesWithThePendingLinks) {
    MUser& alice = *engine_.Users->GetUser(1);
    alice.Links = {"HTTP://Quandelor.invalid/permlink/2009/4/6/2",
                   "http://quandelor.invalid/permlink/2009/4/6/1"};
    PageRing ring;
    ring.PageCount = 3;
    ring.Fill(engine_);
    const Texts before = ring.PageURLs.Items();
    const auto expectPagesAre = [&](const std::string& site) {
        EXPECT_EQ(ring.PageURLs.Items(), (Texts{alice.Links[0], alice.Links[1], site}));
        EXPECT_EQ(alice.Links[0], site + "permlink/2009/4/6/2");
    };
    Run(
        [&](TFVSetting& d) {
            const auto apply = [&](const char* typed) {
                d.Eaddress->setText(typed);
                QTest::mouseClick(d.Button2, Qt::LeftButton);
            };
            apply(" \t ");
            EXPECT_EQ(ring.PageURLs.Items(), before);
            apply("elsewhere.invalid/q");
            expectPagesAre("http://elsewhere.invalid/q/");
            apply("https://third.invalid/");
            expectPagesAre("https://third.invalid/");
        },
        &ring);
}

}  // namespace
