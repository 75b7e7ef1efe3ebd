// The browser window with real web-browser controls loading pages from a local
// site, the engine's lists in memory, and scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/UVelkaro.h"
#include "platform/ApplicationTitle.h"
#include "platform/ProgramFolder.h"
#include "platform/WebBrowser.h"
#include "testkit/EventWait.h"
#include "testkit/FakeOpener.h"
#include "testkit/LocalSite.h"
#include "testkit/LogCapture.h"
#include "testkit/PendingInput.h"
#include "testkit/ProgressInPlace.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/VisibleWindow.h"
#include "testkit/WindowTitle.h"
#include "toolbox/UWorking.h"
#include "toolbox/Utools.h"
#include "ui/PageControl.h"
#include "ui/SpeedButton.h"
#include "ui/UFBrowser.h"
#include "ui/UFVSetting.h"
#include "ui/UVelkaroAbout.h"

namespace {

using Texts = std::vector<std::string>;

std::string Caption(const TFBrowser& window, int n) {
    return window.ThePages->tabText(n - 1).toStdString();
}

Texts Captions(const TFBrowser& window) {
    Texts captions;
    for (int n = 1; n <= window.ThePages->count(); ++n) captions.push_back(Caption(window, n));
    return captions;
}

// Once the modal loop has begun, Act runs on the browser window it shows.
void OnTheModalWindow(std::function<void(TFBrowser&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* window = qobject_cast<TFBrowser*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "the browser window is not the modal window";
            return;
        }
        act(*window);
    });
}

// The pages that show "Loading...", numbered from 1.
std::vector<int> Loading(const TFBrowser& window) {
    std::vector<int> pages;
    for (int n = 1; n <= window.ThePages->count(); ++n)
        if (Caption(window, n) == "Loading...") pages.push_back(n);
    return pages;
}

// The engine with pending links on a local site whose item pages render, and
// the window on it. The window is shown (not modally) unless a test shows it
// through MVelkaro::ShowBrowser.
class BrowserWindow : public ::testing::Test {
protected:
    BrowserWindow() {
        SetEdition(1);
        SetApplicationTitle(ProgramTitle);
        site_.Serve("/", "<html><head><title>Home</title></head><body>Home</body></html>");
        engine_.Address = site_.BaseUrl();
        engine_.TempDir = temp_.Path();
        engine_.Downloader->OfflineFolder = temp_ / "offline/";
    }
    ~BrowserWindow() override {
        window_.reset();
        UVelkaroShutDown();
    }

    // The address of item N on the site, under Folder; its page renders.
    std::string Item(int n, const std::string& folder = "/") {
        const std::string path = folder + "permlink/2009/4/6/" + std::to_string(n);
        site_.Serve(path, "<html><head><title>" + std::to_string(n) + "</title></head><body>Item " +
                              std::to_string(n) + "</body></html>");
        return site_.Url(path);
    }
    std::string Home() const { return site_.BaseUrl(); }

    void Follow(const char* id, std::initializer_list<int> items) {
        MUser* member = engine_.Users->Add();
        member->ID = id;
        for (int n : items) member->Links.Add(Item(n));
    }
    // How the site answers a page: at once, or held until the test releases it
    // (site_.Release), so that a download waits for it as long as the test needs.
    enum class Answer { AtOnce, Held };
    static std::string MemberPage(const std::string& id) {
        return "/users/" + id + "/links/submitted?page=1";
    }
    // A member whose first page of submitted links is the fixture member/Fixture.
    MUser& FollowOnSite(const char* id, const std::string& fixture, const std::string& last,
                        Answer answer = Answer::AtOnce) {
        MUser& member = *engine_.Users->Add();
        member.ID = id;
        member.Last = last;
        const std::string page = ReadWholeFile(VELKARO_FIXTURES "member/" + fixture);
        if (answer == Answer::Held)
            site_.Hold(MemberPage(id), page);
        else
            site_.Serve(MemberPage(id), page);
        return member;
    }
    // Every page of both listings, without links.
    void ServeEmptyListings() {
        const std::string empty = ReadWholeFile(VELKARO_FIXTURES "listing/no-items.html");
        for (int page = 1; page <= 10; ++page) {
            site_.Serve("/links/recent/all/" + std::to_string(page), empty);
            site_.Serve("/links/popular/recent/all/all/" + std::to_string(page), empty);
        }
    }
    bool Asked(const std::string& path) const {
        const Texts requests = site_.Requests();
        return std::find(requests.begin(), requests.end(), path) != requests.end();
    }

    void AddSiteLinks(int from, int to) {
        for (int n = from; n <= to; ++n) engine_.SiteLinks.Add(Item(n));
    }

    TFBrowser& Create() {
        window_ = std::make_unique<TFBrowser>();
        window_->Engine = &engine_;
        return *window_;
    }
    // Shows the window, which fills its pages, and waits until all are done.
    TFBrowser& Open() {
        TFBrowser& window = window_ ? *window_ : Create();
        window.show();
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }))
            << Join(Captions(window));
        return window;
    }

    // Act makes the window raise an error: returns the text of the one error
    // box, which went to standard error too.
    std::string ErrorReportedAfter(const std::function<void()>& act) {
        dialogs_->Answer(DialogButton::Ok);
        testing::internal::CaptureStderr();
        act();
        EXPECT_TRUE(WaitUntil([&] { return dialogs_->ScriptDone(); }));
        const std::string errors = testing::internal::GetCapturedStderr();
        std::vector<ScriptedDialogs::Call> boxes;  // the beeps aside
        for (const ScriptedDialogs::Call& call : dialogs_->Calls())
            if (call.kind == ScriptedDialogs::CallKind::Message) boxes.push_back(call);
        if (boxes.size() != 1u) {
            ADD_FAILURE() << boxes.size() << " boxes, not one";
            return "";
        }
        EXPECT_EQ(boxes[0].type, DialogKind::Error);
        EXPECT_NE(errors.find(boxes[0].text), std::string::npos) << errors;
        return boxes[0].text;
    }
    // The save timer of Window fires once, now, and its save fails.
    std::string ErrorOfTheSaveTimer(TFBrowser& window) {
        return ErrorReportedAfter([&] {
            QObject::connect(window.TimerSave, &QTimer::timeout, window.TimerSave, &QTimer::stop);
            window.TimerSave->setInterval(0);  // due at once, once
        });
    }

    // Clicks Button through the window system and waits until the pages it
    // set loading are done.
    void Click(QWidget* button) {
        QueueClick(button);
        QApplication::processEvents();
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window_->ThePages); }));
    }

    std::string Location(int n) const { return window_->Browsers.at(n - 1)->LocationURL(); }
    std::string Info() const { return window_->PInfo->text().toStdString(); }
    int Active() const { return window_->ThePages->ActivePageIndex() + 1; }

    static std::string Join(const Texts& texts) {
        std::string joined;
        for (const std::string& text : texts) joined += text + "|";
        return joined;
    }
    bool Logged(const std::string& text) const {
        return log_.Text().find(text) != std::string::npos;
    }

    LocalSite site_;  // first: the controls' connections end before the site
    ScratchFolder temp_;
    LogCapture log_{2};
    ProgressInPlace progress_;
    // Stands in for the user at every box, unless a test resets it to see the
    // toolkit's own boxes and answer them with real input.
    std::optional<ScriptedDialogs> dialogs_{std::in_place};
    MVelkaro engine_;
    std::unique_ptr<TFBrowser> window_;
};

TEST_F(BrowserWindow, IsBuiltAsDesignedAndFindsItsPagesByName) {
    TFBrowser& window = Create();
    EXPECT_EQ(window.objectName(), "FBrowser");
    EXPECT_EQ(window.windowTitle(), "Velkaro 2.3");
    EXPECT_EQ(window.size(), QSize(1016, 498));
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(window.font().pixelSize(), 11);

    // The window's own list, in the order of the form.
    Texts names;
    for (int i = 0; i < window.ComponentCount(); ++i)
        names.push_back(window.Components(i)->objectName().toStdString());
    Texts expected{"ThePages"};
    for (int n = 1; n <= 10; ++n) {
        expected.push_back("Page" + std::to_string(n));
        expected.push_back("WebBrowser" + std::to_string(n));
    }
    for (const char* name : {"PInfo", "BNext", "BOpen", "BRefresh", "BDelete", "BSetting", "BAbout",
                             "StatusBar1", "TimerSave"})
        expected.push_back(name);
    EXPECT_EQ(names, expected);

    ASSERT_EQ(window.PageCount, 10);
    ASSERT_EQ(window.Browsers.size(), 10u);
    ASSERT_EQ(window.Pages.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(window.Browsers[i]->objectName().toStdString(),
                  "WebBrowser" + std::to_string(i + 1));
        EXPECT_TRUE(window.Browsers[i]->Silent());
        EXPECT_EQ(window.Browsers[i]->parentWidget(), window.Pages[i]);
        EXPECT_EQ(window.ThePages->widget(i), window.Pages[i]);
    }
    EXPECT_TRUE(window.PageURLs.Empty());
    ASSERT_EQ(log_.Lines().size(), 4u);  // after the engine's creation
    EXPECT_EQ(Texts(log_.Lines().begin() + 1, log_.Lines().end()),
              (Texts{"10 pages exist.", "30 controls on the form",
                     "10 browers and 10 pages labels discovered."}));
}

TEST_F(BrowserWindow, ItsButtonsPanelAndStatusBarAreLaidOutAsDesigned) {
    TFBrowser& window = Open();  // laid out as the user sees it

    struct Button {
        QWidget* button;
        int left;
        const char* hint;
    };
    for (const Button& b : {Button{window.BNext, 981, "Go to the next link..."},
                            Button{window.BOpen, 946, "Open this link in my browser..."},
                            Button{window.BRefresh, 5, "Look up for new links in the site...."},
                            Button{window.BDelete, 40, "Delete all the links..."},
                            Button{window.BSetting, 88, "Settings...."},
                            Button{window.BAbout, 123, "About this program..."}}) {
        const std::string name = b.button->objectName().toStdString();
        EXPECT_STREQ(b.button->metaObject()->className(), "TSpeedButton") << name;
        EXPECT_EQ(b.button->parentWidget(), window.PInfo) << name;
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 7, 29, 29)) << name;
        EXPECT_EQ(b.button->toolTip().toStdString(), b.hint) << name;
        const auto* tool = static_cast<QToolButton*>(b.button);
        EXPECT_TRUE(tool->autoRaise()) << name;
        EXPECT_FALSE(tool->icon().pixmap(20, QIcon::Normal).isNull()) << name;
        EXPECT_NE(tool->icon().pixmap(20, QIcon::Normal).toImage(),
                  tool->icon().pixmap(20, QIcon::Disabled).toImage())
            << name;
    }
    EXPECT_EQ(window.PInfo->height(), 41);
    EXPECT_EQ(window.PInfo->font().pixelSize(), 19);
    EXPECT_TRUE(window.PInfo->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(window.PInfo->geometry().top(), 0);
    EXPECT_EQ(window.StatusBar1->height(), 19);
    EXPECT_EQ(window.StatusBar1->geometry().bottom(), window.height() - 1);
    EXPECT_TRUE(window.TimerSave->isActive());
    EXPECT_EQ(window.TimerSave->interval(), 300000);
}

TEST_F(BrowserWindow, NextAndOpenKeepToTheRightEdgeWhenTheWindowGrows) {
    TFBrowser& window = Open();
    window.resize(1216, 600);
    EXPECT_EQ(window.BNext->x(), 1181);
    EXPECT_EQ(window.BOpen->x(), 1146);
    EXPECT_EQ(window.BAbout->x(), 123);
}

TEST_F(BrowserWindow, ItsControlsAreSwitchedOffForARefreshAndOnAgainOnTheSamePage) {
    TFBrowser& window = Open();
    window.ThePages->SetActivePageIndex(3);
    window.EnableControls(false);
    for (QWidget* page : window.Pages) EXPECT_FALSE(page->isEnabled());
    EXPECT_FALSE(window.ThePages->tabBar()->isEnabled());
    for (QWidget* button : {window.BNext, window.BOpen, window.BRefresh, window.BDelete,
                            window.BSetting, window.BAbout})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(window.TimerSave->isActive());
    EXPECT_EQ(window.ThePages->ActivePageIndex(), 3);
    window.EnableControls(true);
    for (QWidget* page : window.Pages) EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(window.ThePages->tabBar()->isEnabled());
    EXPECT_TRUE(window.BAbout->isEnabled());
    EXPECT_TRUE(window.TimerSave->isActive());
}

TEST_F(BrowserWindow, OutOfRangePagesAndStrangersDocumentsAreLoggedAndIgnored) {
    TFBrowser& window = Open();
    window.UpdatePage(0, 1);
    window.UpdatePage(11, 2);
    QObject stranger;
    stranger.setObjectName("Stranger");
    window.WebBrowserDocumentComplete(&stranger);
    EXPECT_TRUE(Logged(
        "Bad index (0)\nBad index (11)\nStranger done.> I don't know what to do with this!\n"))
        << log_.Text();
    EXPECT_EQ(Captions(window), Texts(10, "Done."));
}

TEST_F(BrowserWindow, KeepsItsPlaceAndSizeInItsPositionFile) {
    // A place within the screen (the offscreen platform's is 800 pixels wide).
    WriteWholeFile("fbrowser.ini",
                   "[Location]\r\nLeft=40\r\nTop=30\r\nWidth=700\r\nHeight=500\r\n");
    TFBrowser& window = Create();
    EXPECT_EQ(window.geometry().topLeft(), QPoint(40, 30));
    EXPECT_EQ(window.size(), QSize(700, 500));
    window.move(50, 60);
    window.resize(1000, 700);
    window_.reset();
    EXPECT_EQ(ReadWholeFile("fbrowser.ini"),
              "[location]\r\nleft=50\r\ntop=60\r\nwidth=1000\r\nheight=700\r\n\r\n");

    // A damaged file is reported; the window is made all the same.
    WriteWholeFile("fbrowser.ini", "[Location]\r\nLeft=forty\r\n");
    dialogs_->Answer(DialogButton::Ok);
    testing::internal::CaptureStderr();
    TFBrowser& again = Create();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string message = "'forty' is not a valid integer value\nin file \"" +
                                (std::filesystem::current_path() / "fbrowser.ini").string() +
                                "\", section \"location\", key \"left\"";
    ASSERT_EQ(dialogs_->Calls().size(), 1u);
    EXPECT_EQ(dialogs_->Calls()[0].text, message);
    EXPECT_EQ(errors, message + "\n");
    EXPECT_EQ(again.Browsers.size(), 10u);
    EXPECT_EQ(again.size(), QSize(1016, 498));
}

TEST_F(BrowserWindow, ShowsTheBestPendingLinksAndTheSiteAddressOnTheRest) {
    Follow("arash", {60003, 60001});
    engine_.SiteLinks.Add(Item(60002));
    TFBrowser& window = Open();

    const Texts expected{Item(60003), Item(60002), Item(60001), Home(), Home(),
                         Home(),      Home(),      Home(),      Home(), Home()};
    EXPECT_EQ(window.PageURLs.Items(), expected);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Location(n), expected[n - 1]) << n;
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(Info(), "3 links remaining");
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(Logged("\nWebBrowser" + std::to_string(n) + " done.\n")) << n;
}

// Thirteen links on ten pages: each departure takes the page's link out of
// the pending lists, gives the page the next link that stands on no page, and
// loads the page five along the ring.
TEST_F(BrowserWindow, LeavingAPageLoadsThePageFiveAlongTheRing) {
    AddSiteLinks(60001, 60013);
    TFBrowser& window = Open();
    ASSERT_EQ(window.PageURLs[0], Item(60013));
    ASSERT_EQ(window.PageURLs[9], Item(60004));

    // Page left -> page loaded, with ten pages.
    const int loads[] = {6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
    for (int left = 1; left <= 10; ++left) {
        ASSERT_EQ(Active(), left);
        window_->BNext->click();  // the button's handler, as a click runs it
        EXPECT_EQ(Loading(window), std::vector<int>{loads[left - 1]}) << "leaving " << left;
        EXPECT_EQ(Active(), left == 10 ? 1 : left + 1);
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
        const std::string lines = "Moving away from " + std::to_string(left) + "th page";
        EXPECT_TRUE(Logged(lines)) << lines;
        EXPECT_TRUE(Logged("Moving into " + std::to_string(left == 10 ? 1 : left + 1) + "th page"));
    }
    // The first three pages left got the three links that stood on no page;
    // then none was left and the pages got the site's address.
    EXPECT_EQ(window.PageURLs.Items(), (Texts{Item(60003), Item(60002), Item(60001), Home(), Home(),
                                              Home(), Home(), Home(), Home(), Home()}));
    // Leaving page 6 loaded page 1 with the link it was given five departures before.
    EXPECT_EQ(Location(1), Item(60003));
    EXPECT_EQ(Location(5), Home());
    EXPECT_EQ(engine_.SiteLinks.Items(), (Texts{Item(60001), Item(60002), Item(60003)}));
    EXPECT_EQ(Info(), "3 links remaining");

    // Round two: pages 1 to 3 hold pending links, page 4 the site's address,
    // whose departure removes nothing.
    for (int left = 1; left <= 4; ++left) Click(window.BNext);
    EXPECT_TRUE(engine_.SiteLinks.Empty());
    EXPECT_EQ(Info(), "0 links remaining");
    EXPECT_EQ(Active(), 5);
}

TEST_F(BrowserWindow, ATabChosenByTheUserLeavesThePageAndShowsTheChosenOne) {
    AddSiteLinks(60001, 60013);
    TFBrowser& window = Open();
    std::vector<int> loadingWhenShown;
    QObject::connect(window.ThePages, &QTabWidget::currentChanged,
                     [&](int) { loadingWhenShown = Loading(window); });

    // Leaving page 1 loads page 6: chosen now, it shows while it loads.
    QueueClickAt(window.ThePages->tabBar(), window.ThePages->tabBar()->tabRect(5).center());
    QApplication::processEvents();
    EXPECT_EQ(Active(), 6);
    EXPECT_EQ(loadingWhenShown, std::vector<int>{6});
    EXPECT_TRUE(Logged("Moving away from 1th page\n")) << log_.Text();
    EXPECT_TRUE(Logged("Moving into 6th page\n"));
    EXPECT_EQ(window.PageURLs[0], Item(60003));
    EXPECT_EQ(Info(), "12 links remaining");
    EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
}

// A reader goes back to a page left a moment ago, by a click on its tab or by
// Ctrl+Shift+Tab from the page, as after one Next too many: the page shows the
// story read there, Open hands that story on, and leaving the page again takes
// nothing out of the lists. Walked on to the end, every link is shown before it
// leaves the lists, the count falls only when a page that showed an unread
// link is left, and it reaches 0.
TEST_F(BrowserWindow, GoingBackToATabShowsItsStoryAgainAndLosesNoLink) {
    AddSiteLinks(60001, 60020);
    TFBrowser& window = Open();
    window.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window; }));
    std::set<std::string> seen{Location(1)};
    std::set<std::string> read;
    // Act leaves the active page for another; every page is done after it.
    const auto leave = [&](const std::string& how, const std::function<void()>& act) {
        SCOPED_TRACE(how + " from page " + std::to_string(Active()));
        const std::string shown = Location(Active());
        const bool unread = shown != Home() && !read.contains(shown);
        const int pending = engine_.SiteLinks.Count();
        const int from = Active();
        act();
        ASSERT_TRUE(WaitUntil([&] { return Active() != from && AllPagesDone(*window.ThePages); }));
        read.insert(shown);
        seen.insert(Location(Active()));
        EXPECT_EQ(engine_.SiteLinks.Count(), unread ? pending - 1 : pending) << shown;
        EXPECT_EQ(Info(), std::to_string(engine_.SiteLinks.Count()) + " links remaining");
        for (int n = 60001; n <= 60020; ++n) {
            const bool pendingStill = engine_.SiteLinks.IndexOf(Item(n)) >= 0;
            EXPECT_TRUE(pendingStill || seen.contains(Item(n))) << n << " taken unseen";
        }
    };
    const auto next = [&] { leave("Next", [&] { QueueClick(window.BNext); }); };
    const auto clickTab = [&](int n) {
        leave("a click on tab " + std::to_string(n), [&] {
            QueueClickAt(window.ThePages->tabBar(),
                         window.ThePages->tabBar()->tabRect(n - 1).center());
        });
    };
    const auto previousTab = [&] {
        leave("Ctrl+Shift+Tab",
              [&] { QueueKey(&window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); });
    };

    next();
    next();
    clickTab(1);
    ASSERT_EQ(Location(1), Item(60020));
    {
        FakeOpener opener;
        QueueClick(window.BOpen);
        QApplication::processEvents();
        EXPECT_EQ(opener.WaitForRecord(), Item(60020) + "\n");  // what the page shows
    }
    next();
    next();
    next();  // page 4: unread
    previousTab();
    EXPECT_EQ(Active(), 3);
    EXPECT_EQ(Location(3), Item(60018));
    for (int step = 0; step < 40 && engine_.SiteLinks.Count() > 0; ++step) next();

    EXPECT_EQ(Info(), "0 links remaining");
    for (int n = 60001; n <= 60020; ++n) EXPECT_TRUE(seen.contains(Item(n))) << n << " never shown";
}

// The pages sit right under the tabs: a wheel turned over the tabs while
// reading is an accident, and must not count a single link as read.
TEST_F(BrowserWindow, AWheelTurnedOverTheTabsLeavesNoPage) {
    AddSiteLinks(60001, 60013);
    engine_.History.Add(Item(60001));
    TFBrowser& window = Open();
    Click(window.BNext);  // page 2 active: the wheel can turn either way
    const Texts pages = window.PageURLs.Items();
    const Texts pending = engine_.SiteLinks.Items();
    const Texts history = engine_.History.Items();
    const std::string info = Info();
    QTabBar* tabs = window.ThePages->tabBar();

    for (int notches : {-1, -1, -1, 1, 1, 1}) {
        QueueWheelAt(tabs, tabs->tabRect(1).center(), notches);
        QApplication::processEvents();
        EXPECT_EQ(Active(), 2) << notches;
    }
    EXPECT_EQ(window.PageURLs.Items(), pages);
    EXPECT_EQ(engine_.SiteLinks.Items(), pending);
    EXPECT_EQ(engine_.History.Items(), history);
    EXPECT_EQ(Info(), info);
    EXPECT_TRUE(Loading(window).empty());
    EXPECT_FALSE(Logged("Moving away from 2th page")) << log_.Text();
}

// The member's page 1 holds 60020 down to 60001; its last refresh stopped at 60011.
TEST_F(BrowserWindow, RefreshGathersNewLinksAndRefillsThePagesFromPage1) {
    AddSiteLinks(50001, 50005);
    // Held until the test has looked at the window while the progress window shows.
    FollowOnSite("arash", "arash-page-1.html", "", Answer::Held);
    const std::string last = site_.BaseUrl() + "permlink/2009/4/26/60011";
    engine_.Users->GetUser(1)->Last = last;
    ServeEmptyListings();
    TFBrowser& window = Open();
    Click(window.BNext);
    Click(window.BNext);  // page 3 active: 50005 and 50004 were read
    ASSERT_EQ(window.PageURLs[2], Item(50003));
    std::vector<bool> disabledDuringRefresh;
    WhenVisible<TFWorking>([&](TFWorking&) {
        for (QWidget* control : {static_cast<QWidget*>(window.BRefresh), window.Pages[0]})
            disabledDuringRefresh.push_back(!control->isEnabled());
        disabledDuringRefresh.push_back(!window.TimerSave->isActive());
        site_.Release(MemberPage("arash"));
    });
    const std::size_t lines = log_.Lines().size();

    Click(window.BRefresh);
    EXPECT_EQ(disabledDuringRefresh, std::vector<bool>(3, true));
    EXPECT_TRUE(window.BRefresh->isEnabled());
    EXPECT_TRUE(window.Pages[0]->isEnabled());
    EXPECT_TRUE(window.TimerSave->isActive());
    EXPECT_EQ(Active(), 1);
    // The nine new links first, then the best of the rest; the link of page 3,
    // active before the refresh, was not read and stays pending.
    for (int n = 1; n <= 9; ++n) {
        const std::string& link = window.PageURLs[n - 1];
        EXPECT_EQ(link.substr(link.rfind('/') + 1), std::to_string(60021 - n)) << n;
    }
    EXPECT_EQ(window.PageURLs[9], Item(50003));
    EXPECT_EQ(Info(), "12 links remaining");
    EXPECT_EQ(engine_.Users->GetUser(1)->Last, site_.BaseUrl() + "permlink/2009/4/28/60020");
    const Texts after(log_.Lines().begin() + static_cast<long>(lines), log_.Lines().end());
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const std::string& line) { return line.starts_with("Moving"); }),
              0);
    EXPECT_TRUE(Logged("\nTrusted Sites"));
}

// The progress window's Stop button takes the user's click while the browser
// window, which is modal, is open: the refresh ends after the first member.
// The first member's page is held until the press has been taken.
TEST_F(BrowserWindow, StopEndsARefreshStartedFromTheModalWindow) {
    FollowOnSite("arash", "arash-page-1.html", site_.BaseUrl() + "permlink/2009/4/26/60011",
                 Answer::Held);
    FollowOnSite("mina", "no-links.html", "");
    ServeEmptyListings();
    // The user presses Stop as soon as the progress window shows.
    WhenVisible<TFWorking>([this](TFWorking& progress) {
        QueueClick(progress.BStop);
        WhenReady(
            &progress, [this] { return progress_.Stopped; },
            [this] { site_.Release(MemberPage("arash")); });
    });
    bool refreshed = false;
    OnTheModalWindow([&](TFBrowser& window) {
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
        QueueClick(window.BRefresh);
        QApplication::processEvents();
        refreshed = true;
        QueueKey(&window, Qt::Key_Escape);
    });
    engine_.ShowBrowser();
    ASSERT_TRUE(refreshed);
    EXPECT_TRUE(progress_.Stopped);
    EXPECT_TRUE(Asked("/users/arash/links/submitted?page=1"));
    EXPECT_FALSE(Asked("/users/mina/links/submitted?page=1"));
    EXPECT_FALSE(Asked("/links/recent/all/1"));
    EXPECT_EQ(engine_.Users->GetUser(1)->Links.Count(), 9);
}

// Tells of the events that Watched receives, before it handles them.
class EventWatch : public QObject {
public:
    EventWatch(QObject* watched, std::function<void(QEvent::Type)> seen)
        : watched_(watched), seen_(std::move(seen)) {
        watched_->installEventFilter(this);
    }
    ~EventWatch() override {
        if (watched_) watched_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen_(event->type());
        return false;
    }

private:
    QPointer<QObject> watched_;
    std::function<void(QEvent::Type)> seen_;
};

// How the user closes the browser window: Esc, or the close box.
using CloseWay = void (*)(QWidget*);
void PressEsc(QWidget* window) {
    QueueKey(window, Qt::Key_Escape);
}
const char* NameOf(CloseWay way) {
    return way == &PressEsc ? "Esc" : "CloseBox";
}

}  // namespace

// The tests print a way by its name, not by its address, which changes from run
// to run. In the global namespace, where a lookup by the argument's type (a
// pointer to a function of a QWidget) finds it.
static void PrintTo(CloseWay way, std::ostream* out) {
    *out << NameOf(way);
}

namespace {

class BrowserWindowClosedDuringARefresh : public BrowserWindow,
                                          public ::testing::WithParamInterface<CloseWay> {};

// A refresh on a slow site can take minutes. Closed meanwhile, the window
// presses Stop, which greys out at once, and stays on screen until the refresh
// has stopped, then closes; the save that follows, as at every end of the
// program, holds every link the refresh found. Arash's page is held until the
// window has been asked to close: the refresh then ends after Arash, asking
// neither Mina's page nor the listings.
TEST_P(BrowserWindowClosedDuringARefresh, PressesStopAndClosesOnceTheRefreshHasStopped) {
    FollowOnSite("arash", "arash-page-1.html", site_.BaseUrl() + "permlink/2009/4/26/60011",
                 Answer::Held);
    FollowOnSite("mina", "no-links.html", "");
    ServeEmptyListings();
    engine_.DataDir = temp_.Path();

    std::vector<std::string> seen;
    std::unique_ptr<EventWatch> windowWatch;
    EventWatch progressWatch(progress_.Window(), [&](QEvent::Type type) {
        if (type == QEvent::Hide) seen.push_back("refresh over");
    });
    bool stopGreyedAtTheClose = false;
    // The user closes the window as soon as the progress window shows.
    QObject steps;
    WhenVisible<TFWorking>([&](TFWorking& progress) {
        auto* window = qobject_cast<TFBrowser*>(QApplication::activeModalWidget());
        if (!window) return;
        windowWatch = std::make_unique<EventWatch>(window, [&seen](QEvent::Type type) {
            if (type == QEvent::Close) seen.push_back("close");
            if (type == QEvent::Hide) seen.push_back("window hidden");
        });
        GetParam()(window);
        WhenReady(
            &steps, [&] { return !seen.empty(); },
            [&] {
                stopGreyedAtTheClose = progress_.Stopped && !progress.BStop->isEnabled();
                site_.Release(MemberPage("arash"));
            });
    });
    OnTheModalWindow([&](TFBrowser& window) {
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
        QueueClick(window.BRefresh);
    });
    engine_.ShowBrowser();
    EXPECT_TRUE(stopGreyedAtTheClose);
    // Closed during the refresh, the window stayed until the refresh was over.
    EXPECT_EQ(seen, (Texts{"close", "refresh over", "close", "window hidden"}));
    EXPECT_FALSE(Asked(MemberPage("mina")));
    EXPECT_FALSE(Asked("/links/recent/all/1"));

    engine_.Save();  // as the program does once the window has closed
    const std::string history = ReadWholeFile("links.txt");
    const std::string settings = ReadWholeFile(temp_ / InfoFileName);
    for (int n = 60012; n <= 60020; ++n) {
        const std::string number = std::to_string(n);
        EXPECT_NE(history.find("/" + number + "\r\n"), std::string::npos) << n;
        EXPECT_NE(settings.find("/" + number + "\r\n"), std::string::npos) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(ByEscOrTheCloseBox, BrowserWindowClosedDuringARefresh,
                         ::testing::Values(&PressEsc, &QueueCloseRequest),
                         [](const ::testing::TestParamInfo<CloseWay>& way) {
                             return NameOf(way.param);
                         });

// The user closes the progress window (Alt+F4, or the window manager's close)
// during a refresh: it hides, and the refresh goes on without it. While Arash's
// page is still held, the browser window must paint and take Esc, which
// presses Stop; without that it would look hung until the whole refresh had
// ended. The page is released once both were seen: the refresh then ends after
// Arash, and the window closes.
TEST_F(BrowserWindow, WithTheProgressWindowClosedTheWindowPaintsAndEscPressesStop) {
    FollowOnSite("arash", "arash-page-1.html", site_.BaseUrl() + "permlink/2009/4/26/60011",
                 Answer::Held);
    FollowOnSite("mina", "no-links.html", "");
    ServeEmptyListings();

    Texts seen;
    int paints = 0;
    struct {
        bool painted = false;
        bool stopPressed = false;
    } whileHeld;
    std::unique_ptr<EventWatch> windowWatch;
    QObject steps;
    WhenVisible<TFWorking>([&](TFWorking& progress) {
        auto* window = qobject_cast<TFBrowser*>(QApplication::activeModalWidget());
        if (!window) return;
        windowWatch = std::make_unique<EventWatch>(window, [&](QEvent::Type type) {
            if (type == QEvent::Paint) ++paints;
            if (type == QEvent::Close) seen.push_back("close");
            if (type == QEvent::Hide) seen.push_back("window hidden");
        });
        QueueCloseRequest(&progress);
        WhenReady(
            &steps, [&] { return progress.isHidden() && Asked(MemberPage("arash")); },
            [&, window] {
                paints = 0;
                window->update();
                PressEsc(window);
            });
        WhenReady(
            &steps, [&] { return paints > 0 && !seen.empty(); },
            [&] {
                whileHeld.painted = true;
                whileHeld.stopPressed = progress_.Stopped;
                site_.Release(MemberPage("arash"));
            });
    });
    OnTheModalWindow([&](TFBrowser& window) {
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
        QueueClick(window.BRefresh);
    });
    engine_.ShowBrowser();
    EXPECT_TRUE(whileHeld.painted);
    EXPECT_TRUE(whileHeld.stopPressed);
    EXPECT_EQ(seen, (Texts{"close", "close", "window hidden"}));
    EXPECT_EQ(engine_.Users->GetUser(1)->Links.Count(), 9);
    EXPECT_FALSE(Asked(MemberPage("mina")));
    EXPECT_FALSE(Asked("/links/recent/all/1"));
}

// Queues the user's click on the tab of page N.
void QueueClickOnTab(TFBrowser& window, int n) {
    QTabBar* tabs = window.ThePages->tabBar();
    QueueClickAt(tabs, tabs->tabRect(n - 1).center());
}

// The log lines from From on that tell of a page being left or entered.
Texts PageSwitches(const Texts& lines, std::size_t from) {
    Texts switches;
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].starts_with("Moving")) switches.push_back(lines[i]);
    return switches;
}

// Arash's page 1 is held while the test acts. While its download waits, the
// progress window paints, a press of Stop is taken at once (the refresh then
// ends after Arash, as Stop reads), and a click on a tab is dropped: no page
// is left, no link read, neither then nor after the refresh. The page comes
// once the press has been taken and the window has painted.
TEST_F(BrowserWindow, WhileADownloadWaitsTheProgressWindowPaintsAndTakesStop) {
    const std::string arashPage = MemberPage("arash");
    FollowOnSite("arash", "arash-page-1.html", site_.BaseUrl() + "permlink/2009/4/26/60011",
                 Answer::Held);
    FollowOnSite("mina", "no-links.html", "");
    ServeEmptyListings();
    AddSiteLinks(50001, 50005);
    TFBrowser& window = Open();
    const std::size_t lines = log_.Lines().size();

    struct {
        bool taken = false;  // Stop, with the window painted, while the download waited
        std::string elapsed;
        bool stopVisible = false;
    } whileWaiting;
    int paints = 0;  // of the elapsed time, since the download began to wait
    std::unique_ptr<EventWatch> painted;
    QObject steps;
    WhenVisible<TFWorking>([&](TFWorking& progress) {
        painted = std::make_unique<EventWatch>(progress.LElapsed, [&](QEvent::Type type) {
            if (type == QEvent::Paint && Asked(arashPage)) ++paints;
        });
        // The click on the tab comes first: by the time Stop is seen taken, so was it.
        WhenReady(
            &steps, [&] { return Asked(arashPage); },
            [&, shown = &progress] {
                QueueClickOnTab(window, 3);
                QueueClick(shown->BStop);
            });
        WhenReady(
            &steps, [&] { return progress_.Stopped && paints >= 1; },
            [&, shown = &progress] {
                whileWaiting.taken = true;
                whileWaiting.elapsed = shown->LElapsed->text().toStdString();
                whileWaiting.stopVisible =
                    shown->BStop->isVisible() && shown->rect().contains(shown->BStop->geometry());
                site_.Release(arashPage);
            });
    });

    Click(window.BRefresh);
    EXPECT_TRUE(whileWaiting.taken) << "Stop " << progress_.Stopped << ", paints " << paints;
    EXPECT_TRUE(whileWaiting.elapsed.starts_with("Elapsed time: ")) << whileWaiting.elapsed;
    EXPECT_TRUE(whileWaiting.stopVisible);
    // Stop read after Arash: his page was read whole, Mina's and the listings not.
    EXPECT_EQ(engine_.Users->GetUser(1)->Links.Count(), 9);
    EXPECT_FALSE(Asked("/users/mina/links/submitted?page=1"));
    EXPECT_FALSE(Asked("/links/recent/all/1"));

    QApplication::processEvents();
    EXPECT_EQ(PageSwitches(log_.Lines(), lines), Texts{});
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(Info(), "14 links remaining");
}

// A click that comes as the refresh ends, after the progress window last took
// the user's input, meets the tabs still switched off: it is dropped, not
// taken once they are back.
TEST_F(BrowserWindow, AClickThatComesAsTheRefreshEndsIsDropped) {
    ServeEmptyListings();
    AddSiteLinks(50001, 50005);
    TFBrowser& window = Open();
    EventWatch ending(progress_.Window(), [&](QEvent::Type type) {
        if (type == QEvent::Hide) QueueClickOnTab(window, 3);
    });
    const std::size_t lines = log_.Lines().size();

    Click(window.BRefresh);
    QApplication::processEvents();
    EXPECT_EQ(PageSwitches(log_.Lines(), lines), Texts{});
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(Info(), "5 links remaining");
}

TEST_F(BrowserWindow, ClearingAnsweredNoRefillsAndYesEmptiesThePendingLists) {
    Follow("arash", {60011, 60012});
    AddSiteLinks(60001, 60010);
    engine_.History.Add(Item(60001));
    TFBrowser& window = Open();
    Click(window.BNext);
    Click(window.BNext);  // page 3 active; pages 1 and 2 were left
    ASSERT_EQ(Info(), "10 links remaining");
    const std::size_t lines = log_.Lines().size();

    dialogs_->Answer(DialogButton::No);
    QueueClick(window.BDelete);
    QApplication::processEvents();
    ASSERT_EQ(dialogs_->Calls().size(), 1u);
    EXPECT_EQ(dialogs_->Calls()[0].type, DialogKind::Confirmation);
    EXPECT_EQ(dialogs_->Calls()[0].text,
              "You will lose all the links. Are you sure you want to do this?");
    EXPECT_EQ(dialogs_->Calls()[0].buttons,
              (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
    EXPECT_EQ(Loading(window).size(), 10u);
    EXPECT_EQ(Active(), 1);
    // Set from code, Page1 is no departure: page 3's link stays pending.
    EXPECT_EQ(Info(), "10 links remaining");
    EXPECT_EQ(window.PageURLs[0], Item(60010));
    EXPECT_EQ(Texts(log_.Lines().begin() + static_cast<long>(lines), log_.Lines().end()), Texts{});
    EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));

    dialogs_->Answer(DialogButton::Yes);
    Click(window.BDelete);
    EXPECT_EQ(window.PageURLs.Items(), Texts(10, Home()));
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Location(n), Home());
    EXPECT_EQ(Info(), "0 links remaining");
    EXPECT_TRUE(engine_.SiteLinks.Empty());
    EXPECT_EQ(engine_.Users->LinkCount(), 0);
    EXPECT_EQ(engine_.History.Items(), Texts{Item(60001)});
}

// Each box shows its own caption, exactly, as the window manager gets it; the
// browser window shows the application's title.
TEST_F(BrowserWindow, EveryWindowShowsItsOwnCaption) {
    dialogs_.reset();
    TFBrowser& window = Open();
    std::map<std::string, std::string> captions;
    const auto note = [&captions](const char* box, const QWidget& shown) {
        captions[box] = WindowManagerTitle(&shown);
    };
    note("browser", window);

    // The settings dialog, and in it the input box of Add: cancelled.
    WhenVisible<TFVSetting>([&](TFVSetting& settings) {
        note("settings", settings);
        WhenVisible<QInputDialog>([&](QInputDialog& input) {
            note("input", input);
            QueueKey(&input, Qt::Key_Escape);
            QueueClick(settings.Button1);
        });
        QueueClick(settings.CAdd);
    });
    Click(window.BSetting);
    // The question before deleting every link: answered No by Esc.
    WhenVisible<QMessageBox>([&](QMessageBox& box) {
        note("confirmation", box);
        QueueKey(&box, Qt::Key_Escape);
    });
    Click(window.BDelete);
    WhenVisible<TFVelkaroAbout>([&](TFVelkaroAbout& about) {
        note("about", about);
        QueueClick(about.COK);
    });
    Click(window.BAbout);

    EXPECT_EQ(captions, (std::map<std::string, std::string>{{"browser", "Velkaro 2.3"},
                                                            {"settings", "Settings"},
                                                            {"input", "New User"},
                                                            {"confirmation", "Confirm"},
                                                            {"about", "About"}}));
    EXPECT_EQ(engine_.Users->Count(), 0);
}

// Deleting every link cannot be undone: Enter, pressed in haste, answers No.
TEST_F(BrowserWindow, EnterOnTheQuestionToDeleteAllKeepsEveryLink) {
    dialogs_.reset();
    Follow("arash", {60011, 60012});
    AddSiteLinks(60001, 60010);
    TFBrowser& window = Open();
    Click(window.BNext);  // page 2 active; 60012, on page 1, was read
    const Texts members = engine_.Users->GetUser(1)->Links.Items();
    const Texts pending = engine_.SiteLinks.Items();

    std::string question;
    WhenVisible<QMessageBox>([&](QMessageBox& box) {
        question = box.text().toStdString();
        QueueKey(&box, Qt::Key_Return);
    });
    Click(window.BDelete);
    EXPECT_EQ(question, "You will lose all the links. Are you sure you want to do this?");
    EXPECT_EQ(engine_.Users->GetUser(1)->Links.Items(), members);
    EXPECT_EQ(engine_.SiteLinks.Items(), pending);
    EXPECT_EQ(Info(), "11 links remaining");
    // As after No: the pages are refilled and Page1 is active.
    EXPECT_EQ(window.PageURLs[0], Item(60011));
    EXPECT_EQ(Active(), 1);
}

TEST_F(BrowserWindow, AfterTheSettingsDialogTheCountIsNewAndThePagesAreAsTheyWere) {
    Follow("arash", {60001, 60002});
    Follow("mina", {60003});
    TFBrowser& window = Open();
    ASSERT_EQ(Info(), "3 links remaining");
    const Texts pages = window.PageURLs.Items();

    // The dialog is modal: the member is deleted and the dialog closed from its own loop.
    WhenVisible<TFVSetting>([](TFVSetting& dialog) {
        dialog.SelectUser(1);
        QueueClick(dialog.CDelete);
        QueueClick(dialog.Button1);
    });
    QueueClick(window.BSetting);
    QApplication::processEvents();

    EXPECT_EQ(engine_.Users->Count(), 1);
    EXPECT_EQ(Info(), "1 links remaining");
    EXPECT_EQ(window.PageURLs.Items(), pages);
    EXPECT_TRUE(Loading(window).empty());
}

TEST_F(BrowserWindow, OpenHandsThePagesAddressToTheUsersBrowser) {
    Follow("arash", {60001});
    TFBrowser& window = Open();
    Click(window.BNext);  // page 2: the site's address

    FakeOpener opener;
    QueueClick(window.BOpen);
    QApplication::processEvents();
    EXPECT_EQ(opener.WaitForRecord(), Home() + "\n");
}

// An error while the window is open, here a save that cannot write the
// history, is reported, and the window goes on.
TEST_F(BrowserWindow, AnErrorOfTheSaveTimerIsReportedAndTheWindowStaysOpen) {
    TFBrowser& window = Open();
    std::filesystem::create_directory("links.txt");  // the history cannot be written
    EXPECT_NE(ErrorOfTheSaveTimer(window), "");
    EXPECT_TRUE(Logged("Saving"));
    EXPECT_TRUE(window.isVisible());
}

// The settings file cannot be written: reported the same way, and the history
// is not written after it, so it never runs ahead of the pending links.
TEST_F(BrowserWindow, ASettingsFileThatTheSaveTimerCannotWriteIsReportedAndTheHistoryKept) {
    TFBrowser& window = Open();
    engine_.DataDir = temp_.Path();
    std::filesystem::create_directory(temp_ / InfoFileName);  // no file can take its place
    WriteWholeFile("links.txt", "earlier history\r\n");
    const std::string error = ErrorOfTheSaveTimer(window);
    EXPECT_NE(error.find("\"" + temp_ / InfoFileName + "\""), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile("links.txt"), "earlier history\r\n");
    EXPECT_FALSE(Logged(">Links"));
    EXPECT_TRUE(window.isVisible());
}

// How far Page is scrolled down, in pixels, as its own script sees it (the
// view's own figure follows only the frames that the display draws).
int ScrolledDown(QWebEnginePage& page) {
    std::optional<int> y;
    page.runJavaScript("window.scrollY", [&](const QVariant& value) { y = value.toInt(); });
    if (!WaitUntil([&] { return y.has_value(); }, 10000)) return -1;
    return *y;
}

// The keys go to the page being read: arrows and Space scroll it, and none of
// them switches a tab, which would count a link as read. So after the start, a
// click on a tab, Next and a refill; the tabs take keys once Tab moves there.
TEST_F(BrowserWindow, TheKeysScrollTheActivePageAndSwitchNoTab) {
    for (int n = 1; n <= 13; ++n) {  // every page a long one, after a departure too
        const std::string path = "/long/" + std::to_string(n);
        site_.Serve(path, "<html><body><div style='height:5000px'>Long " + std::to_string(n) +
                              "</div></body></html>");
        engine_.SiteLinks.Add(site_.Url(path));
    }
    TFBrowser& window = Open();
    window.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window; }));

    // The keys the user presses on the active page; they scroll it and leave it active.
    auto pressOn = [&](int page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(window.Browsers[page - 1]->hasFocus());
        const Texts pages = window.PageURLs.Items();
        const Texts pending = engine_.SiteLinks.Items();
        QWebEnginePage* shown = window.Browsers[page - 1]->page();
        for (int key : {Qt::Key_Right, Qt::Key_End, Qt::Key_Left, Qt::Key_Home, Qt::Key_Down}) {
            QueueKey(&window, key);
            QApplication::processEvents();
        }
        EXPECT_TRUE(WaitUntil([&] { return ScrolledDown(*shown) > 0; }, 10000));
        const int afterDown = ScrolledDown(*shown);
        QueueKey(&window, Qt::Key_Space);
        EXPECT_TRUE(WaitUntil([&] { return ScrolledDown(*shown) > afterDown + 100; }, 10000));
        EXPECT_EQ(Active(), page);
        EXPECT_EQ(window.PageURLs.Items(), pages);
        EXPECT_EQ(engine_.SiteLinks.Items(), pending);
    };
    pressOn(1);
    QueueClickAt(window.ThePages->tabBar(), window.ThePages->tabBar()->tabRect(2).center());
    QApplication::processEvents();
    ASSERT_EQ(Active(), 3);
    ASSERT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
    pressOn(3);
    Click(window.BNext);
    pressOn(4);
    dialogs_->Answer(DialogButton::No);
    Click(window.BDelete);  // answered No: the pages are refilled
    pressOn(1);

    // Tab moves the focus to the tabs on purpose: there a key switches pages.
    QueueKey(&window, Qt::Key_Tab);
    ASSERT_TRUE(WaitUntil([&] { return window.ThePages->tabBar()->hasFocus(); }, 10000));
    QueueKey(&window, Qt::Key_Right);
    EXPECT_TRUE(WaitUntil([&] { return Active() == 2; }, 10000));
    EXPECT_TRUE(window.Browsers[1]->hasFocus());
}

// Made as small as the window lets itself be made (asked for 200 x 120), no
// control covers another and the page still shows.
TEST_F(BrowserWindow, AtItsSmallestEveryControlShowsUncovered) {
    TFBrowser& window = Open();
    window.PInfo->setText("12345 links remaining");
    window.resize(200, 120);
    QApplication::processEvents();
    EXPECT_GT(window.width(), 200);
    EXPECT_EQ(window.size(), window.minimumSize());

    const QFontMetrics metrics(window.PInfo->font());
    QRect count(QPoint(), metrics.size(0, window.PInfo->text()));
    count.moveCenter(window.PInfo->contentsRect().center());
    const std::vector<QWidget*> buttons{window.BRefresh, window.BDelete, window.BSetting,
                                        window.BAbout,   window.BOpen,   window.BNext};
    for (QWidget* button : buttons) {
        const std::string name = button->objectName().toStdString();
        EXPECT_TRUE(window.PInfo->rect().contains(button->geometry())) << name;
        EXPECT_FALSE(button->geometry().intersects(count)) << name << " covers the count";
        for (QWidget* other : buttons) {
            if (other != button) {
                EXPECT_FALSE(button->geometry().intersects(other->geometry()))
                    << name << " covers " << other->objectName().toStdString();
            }
        }
    }
    EXPECT_GE(window.Browsers[0]->height(), 50);
    EXPECT_GT(window.ThePages->tabBar()->height(), 0);
    EXPECT_EQ(window.StatusBar1->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(window.StatusBar1->height(), 19);
}

// The program's way: modal, closed by Esc, then freed, which stores its place.
TEST_F(BrowserWindow, ShownByTheEngineItIsModalAndEscClosesIt) {
    Follow("arash", {60001});
    bool modal = false;
    OnTheModalWindow([&](TFBrowser& window) {
        modal = true;
        EXPECT_EQ(window.PageURLs[0], Item(60001));
        EXPECT_TRUE(WaitUntil([&] { return AllPagesDone(*window.ThePages); }));
        // The key goes to the web page that has the focus: the window sees it first.
        window.Browsers[0]->setFocus();
        QueueKey(&window, Qt::Key_Escape);
    });
    engine_.ShowBrowser();
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ReadWholeFile("fbrowser.ini"),
              "[location]\r\nleft=0\r\ntop=0\r\nwidth=1016\r\nheight=498\r\n\r\n");
}

// A settings file edited by hand, with gaps in the numbers of its members, of a
// member's links and of the site links, and blank lines in links.txt, loaded
// as at the start: the empty entries are no member and no link, so ten Next
// show each link once and leave none pending.
TEST_F(BrowserWindow, TenNextReadEachLinkOfAFileWithEmptyEntriesOnceAndLeaveNone) {
    ScratchCurrentFolder current;  // for links.txt
    InfoFileName =
        "BrowserWindowTest-" + std::to_string(QCoreApplication::applicationPid()) + ".ini";
    struct RemovedAtTheEnd {
        std::string path;
        ~RemovedAtTheEnd() { std::filesystem::remove(path); }
    } settings{ProgramFolder() + InfoFileName};
    UsageCounterURL = site_.Url("/count.php?source=velkaro");
    site_.Serve("/count.php", "1", "text/plain");
    TempHtmlFile = temp_ / "temp.html";
    WriteWholeFile(settings.path, "[Quandelor]\r\nAddress=" + Home() +
                                      "\r\n[Users]\r\nCount=3\r\nID3=bob\r\n"
                                      "[bob]\r\nID=bob\r\nOld_Count=6\r\nOld_S1=" +
                                      Item(60001) + "\r\nOld_S6=" + Item(60006) +
                                      "\r\nLast=" + Item(60006) +
                                      "\r\n[Sites]\r\nurl_Count=0\r\nLinks_Count=4\r\n"
                                      "Links_S4=" +
                                      Item(60004) + "\r\n");
    WriteWholeFile("links.txt", "\r\n" + Item(60001) + "\r\n\r\n \r\n");
    engine_.Load();
    TempHtmlFile.clear();
    TFBrowser& window = Open();
    EXPECT_EQ(Info(), "3 links remaining");

    Texts shown;
    for (int next = 1; next <= 10; ++next) {
        shown.push_back(Location(Active()));
        Click(window.BNext);
    }
    EXPECT_EQ(shown, (Texts{Item(60006), Item(60004), Item(60001), Home(), Home(), Home(), Home(),
                            Home(), Home(), Home()}));
    EXPECT_EQ(Info(), "0 links remaining");
    EXPECT_EQ(engine_.Users->Count(), 1);
    EXPECT_EQ(engine_.History.Items(), Texts{Item(60001)});
}

// The item number that the page of Address shows; none for the site's own page.
std::string ItemNumber(const std::string& address) {
    return address.ends_with("/") ? "" : address.substr(address.rfind('/') + 1);
}

// The site moves in the settings dialog; Apply is pressed twice, the second
// time on the address as the box now shows it. The pages are neither refilled
// nor reloaded, but their links move with the pending ones: Next through the
// ring then takes each link out of the lists once, and no item is shown twice.
TEST_F(BrowserWindow, AfterTheSiteMovesInTheSettingsNextReadsEachLinkOnce) {
    AddSiteLinks(60001, 60013);
    const std::string moved = site_.Url("/moved/");
    for (int n = 60001; n <= 60013; ++n) Item(n, "/moved/");
    TFBrowser& window = Open();
    Click(window.BNext);
    Click(window.BNext);  // page 3 active: 60013 and 60012 were read
    ASSERT_EQ(Info(), "11 links remaining");
    Texts shown;
    for (int n = 1; n <= 10; ++n) shown.push_back(Location(n));

    WhenVisible<TFVSetting>([&](TFVSetting& dialog) {
        dialog.Eaddress->setText(
            QString::fromStdString("127.0.0.1:" + std::to_string(site_.Port()) + "/moved"));
        QueueClick(dialog.Button2);
        QueueClick(dialog.Button2);
        QueueClick(dialog.Button1);
    });
    QueueClick(window.BSetting);
    QApplication::processEvents();
    ASSERT_EQ(engine_.Address, moved);
    EXPECT_TRUE(Loading(window).empty());
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Location(n), shown[n - 1]) << n;
    EXPECT_EQ(window.PageURLs[2], Item(60011, "/moved/"));
    EXPECT_EQ(Info(), "11 links remaining");

    Texts read;
    for (int next = 1; next <= 11; ++next) {
        const std::string link = window.PageURLs[Active() - 1];
        const std::string item = ItemNumber(Location(Active()));
        EXPECT_EQ(ItemNumber(link), item);
        EXPECT_EQ(std::count(read.begin(), read.end(), item), 0) << item << " shown twice";
        read.push_back(item);
        Click(window.BNext);
        EXPECT_EQ(engine_.SiteLinks.IndexOf(link), -1) << link;
        EXPECT_EQ(engine_.SiteLinks.Count(), 11 - next) << link;
    }
    EXPECT_EQ(Info(), "0 links remaining");
    // The pages of the site's own address hold the new one.
    EXPECT_EQ(window.PageURLs.Items(), Texts(10, moved));
}

// "rejected.txt" cannot be written (a folder takes its name). The refresh says
// so, naming the file with its folder, and the window shows what it gathered
// before, as after a refresh that ended well.
TEST_F(BrowserWindow, ARefreshThatCannotWriteRejectedTxtShowsWhatItGatheredAndSaysWhere) {
    AddSiteLinks(50001, 50004);
    FollowOnSite("arash", "arash-page-1.html", site_.BaseUrl() + "permlink/2009/4/26/60011");
    ServeEmptyListings();
    site_.Serve("/links/recent/all/1",
                ReadWholeFile(VELKARO_FIXTURES "listing/sites-recent-1.html"));
    engine_.Sites.Add("blog.invalid");
    std::filesystem::create_directory("rejected.txt");
    TFBrowser& window = Open();
    Click(window.BNext);  // page 2 active: 50004 was read
    ASSERT_EQ(Info(), "3 links remaining");

    const std::string error = ErrorReportedAfter([&] { Click(window.BRefresh); });
    const std::string where = (std::filesystem::current_path() / "rejected.txt").string();
    EXPECT_TRUE(error.starts_with("Cannot create file \"" + where + "\". ")) << error;
    // Nine links of Arash's and the two of the trusted site, best first; the
    // link of page 2, active before the refresh, stays pending.
    EXPECT_EQ(Info(), "14 links remaining");
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(window.PageURLs[0], site_.BaseUrl() + "permlink/2009/4/5/70103");
    EXPECT_EQ(window.PageURLs[1], site_.BaseUrl() + "permlink/2009/4/6/70101");
    EXPECT_EQ(window.PageURLs[2], site_.BaseUrl() + "permlink/2009/4/28/60020");
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Location(n), window.PageURLs[n - 1]) << n;
    EXPECT_TRUE(window.BRefresh->isEnabled());
    EXPECT_TRUE(window.TimerSave->isActive());
}

}  // namespace
