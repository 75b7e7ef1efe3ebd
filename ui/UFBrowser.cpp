#include "UFBrowser.h"

#include <fmt/printf.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/UVelkaro.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/IntConvert.h"
#include "platform/WebBrowser.h"
#include "toolbox/ULog.h"
#include "toolbox/UProgress.h"
#include "toolbox/UWorking.h"
#include "toolbox/Utools.h"
#include "ui/FormStyle.h"
#include "ui/PageControl.h"
#include "ui/Pictures.h"
#include "ui/ReportingApplication.h"
#include "ui/SpeedButton.h"
#include "ui/UVelkaroAbout.h"

// ---- Layout -------------------------------------------------------------------

namespace {

constexpr int kDesignWidth = 1016;  // the client area as designed
constexpr int kDesignHeight = 498;
constexpr int kPages = 10;
constexpr int kFontPixels = 11;
constexpr int kPanelHeight = 41;
constexpr int kPanelFontPixels = 19;
constexpr int kStatusBarHeight = 19;
constexpr int kSaveMilliseconds = 300000;  // five minutes
// BNext and BOpen keep their distance to the panel's right edge as designed.
constexpr int kNextLeft = 981;
constexpr int kOpenLeft = 946;
constexpr int kAboutLeft = 123;  // the last button on the left
// The smallest window keeps this much of the page in view, and this much room
// between the count and the buttons on either side of it.
constexpr int kLeastPageHeight = 100;
constexpr int kLeastGap = 8;
const char* const kWidestCount = "99999 links remaining";

}  // namespace

TFBrowser::TFBrowser(QWidget* owner) : QDialog(owner) {
    CreateControls();
    ConnectHandlers();
    Guarded([this] { FormCreate(); });
}

// A component of the form: named, and owned in the order of creation, which
// is the order the discovery walks.
template <typename Component>
Component* TFBrowser::Own(Component* component, const char* name) {
    component->setObjectName(name);
    components_.push_back(component);
    return component;
}

void TFBrowser::CreateControls() {
    setObjectName("FBrowser");
    // A main window: resizable, with minimise and maximise boxes.
    setWindowFlags(Qt::Window);
    setFont(TahomaFont(kFontPixels));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft());
    resize(kDesignWidth, kDesignHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CreatePages();
    CreatePanel();

    StatusBar1 = Own(new QStatusBar(this), "StatusBar1");
    StatusBar1->setFixedHeight(kStatusBarHeight);

    TimerSave = Own(new QTimer(this), "TimerSave");
    TimerSave->setInterval(kSaveMilliseconds);
    TimerSave->start();

    layout->addWidget(PInfo);
    layout->addWidget(ThePages, 1);
    layout->addWidget(StatusBar1);
    SetLeastSize();
}

// Narrower, the buttons on the right would cover the count and then the
// buttons on the left; lower, no page would show.
void TFBrowser::SetLeastSize() {
    const int sides = std::max(kAboutLeft + TSpeedButton::kSize, kDesignWidth - kOpenLeft);
    const int count = PInfo->fontMetrics().horizontalAdvance(kWidestCount);
    setMinimumSize(2 * (sides + kLeastGap) + count, kPanelHeight +
                                                        ThePages->tabBar()->sizeHint().height() +
                                                        kLeastPageHeight + kStatusBarHeight);
}

void TFBrowser::CreatePages() {
    ThePages = Own(new TPageControl(this), "ThePages");
    for (int n = 1; n <= kPages; ++n) {
        const std::string page = "Page" + std::to_string(n);
        const std::string browser = "WebBrowser" + std::to_string(n);
        QWidget* sheet = Own(new QWidget, page.c_str());
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(Own(new WebBrowser(sheet), browser.c_str()));
        ThePages->addTab(sheet, QString::fromStdString(page));
    }
}

void TFBrowser::CreatePanel() {
    PInfo = Own(new QLabel(this), "PInfo");
    PInfo->setFixedHeight(kPanelHeight);
    PInfo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PInfo->setAlignment(Qt::AlignCenter);
    PInfo->setFont(TahomaFont(kPanelFontPixels));
    PInfo->installEventFilter(this);

    BNext =
        Own(new TSpeedButton(PInfo, kNextLeft, "Go to the next link...", BNextGlyph()), "BNext");
    BOpen = Own(new TSpeedButton(PInfo, kOpenLeft, "Open this link in my browser...", BOpenGlyph()),
                "BOpen");
    // The wording and the four dots of this hint are as users know them: they stay.
    BRefresh =
        Own(new TSpeedButton(PInfo, 5, "Look up for new links in the site....", BRefreshGlyph()),
            "BRefresh");
    BDelete =
        Own(new TSpeedButton(PInfo, 40, "Delete all the links...", BDeleteGlyph()), "BDelete");
    // Four dots, as users know the hint.
    BSetting = Own(new TSpeedButton(PInfo, 88, "Settings....", BSettingGlyph()), "BSetting");
    BAbout =
        Own(new TSpeedButton(PInfo, kAboutLeft, "About this program...", BAboutGlyph()), "BAbout");
}

// Handlers that Qt calls never let an error through Qt's own code.
void TFBrowser::ConnectHandlers() {
    auto bind = [this](TSpeedButton* button, void (TFBrowser::*handler)()) {
        ConnectGuarded(button, &QToolButton::clicked, this, handler);
    };
    bind(BNext, &TFBrowser::BNextClick);
    bind(BOpen, &TFBrowser::BOpenClick);
    connect(BRefresh, &QToolButton::clicked, this, [this] {
        Guarded([this] { BRefreshClick(); });
        // Closed during the refresh: now that it is over, and its error, if
        // any, has been reported, the window closes.
        if (closeAfterRefresh_) {
            closeAfterRefresh_ = false;
            close();
        }
    });
    bind(BDelete, &TFBrowser::BDeleteClick);
    bind(BSetting, &TFBrowser::BSettingClick);
    bind(BAbout, &TFBrowser::BAboutClick);
    ConnectGuarded(ThePages, &TPageControl::Changing, this, &TFBrowser::ThePagesChanging);
    ConnectGuarded(ThePages, &TPageControl::Change, this, &TFBrowser::ThePagesChange);
    ConnectGuarded(TimerSave, &QTimer::timeout, this, &TFBrowser::TimerSaveTimer);
    // Key preview: the window sees the keys pressed in any of its controls,
    // the web pages included, before they do.
    qApp->installEventFilter(this);
}

// The buttons on the right keep their distance to the panel's right edge.
void TFBrowser::AnchorRightButtons() {
    const int shift = PInfo->width() - kDesignWidth;
    BNext->move(kNextLeft + shift, TSpeedButton::kTop);
    BOpen->move(kOpenLeft + shift, TSpeedButton::kTop);
}

bool TFBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PInfo && event->type() == QEvent::Resize) AnchorRightButtons();
    // Only the keys that the window system delivers, the user's: a web view
    // also passes keys on among its own parts, among them parts that are
    // being destroyed.
    if (event->type() != QEvent::KeyPress || !event->spontaneous()) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    char character = 0;
    if (key->key() == Qt::Key_Escape)
        character = 27;
    else if (key->text().size() == 1 && key->text()[0].unicode() < 128)
        character = static_cast<char>(key->text()[0].unicode());
    if (character == 0) return false;
    Guarded([&] { FormKeyPress(character); });
    return character == 27;  // Esc is the window's; other keys go on to the control
}

void TFBrowser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only when the window is shown, not when the desktop brings it back.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

// The refresh runs inside this window's own handler, from which the window's
// modal loop is left only once it returns. Hidden at once, the window would
// leave the user with the lone progress window for as long as the downloads
// take, as if the program had crashed; it stays, its controls switched off.
// The close presses Stop, which greys out at once: the user sees the close
// taken, and the refresh ends at its next check, with what it has gathered,
// rather than after every member and listing page.
void TFBrowser::closeEvent(QCloseEvent* event) {
    if (refreshing_) {
        closeAfterRefresh_ = true;
        Progress->Window()->BStopClick();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

TFBrowser::~TFBrowser() {
    qApp->removeEventFilter(this);
    Guarded([this] { FormDestroy(); });
}

// ---- Behaviour ----------------------------------------------------------------

void TFBrowser::FormCreate() {
    setWindowTitle(QString::fromUtf8(ApplicationTitle()));
    PageURLs.Clear();
    PageCount = ThePages->count();
    Log->AddFmt("%d pages exist.", {PageCount}, 2);
    Pages.clear();
    Browsers.clear();
    Log->AddFmt("%d controls on the form", {ComponentCount()}, 2);
    for (QObject* component : components_) {
        const std::string name = component->objectName().toStdString();
        std::string rest;
        if (CutPrefix("WebBrowser", name, rest)) {
            auto* browser = qobject_cast<WebBrowser*>(component);
            if (!browser) continue;
            Browsers.push_back(browser);
            connect(browser, &WebBrowser::DocumentComplete, this, [this](WebBrowser* sender) {
                Guarded([&] { WebBrowserDocumentComplete(sender); });
            });
            browser->SetSilent(true);
        } else if (CutPrefix("Page", name, rest)) {
            if (auto* page = qobject_cast<QWidget*>(component)) Pages.push_back(page);
        }
    }
    const int browsers = static_cast<int>(Browsers.size());
    const int pages = static_cast<int>(Pages.size());
    // "browers" and "pages labels" as users' logs have always had them.
    Log->AddFmt("%d browers and %d pages labels discovered.", {browsers, pages}, 2);
    if (browsers != PageCount || pages != PageCount)
        Log->AddFmt(">Discrepancy between %d and %d!", {browsers, PageCount}, 2);
    LoadFormLocation(this);
}

void TFBrowser::FormShow() {
    FillPages();
}

void TFBrowser::FormKeyPress(char key) {
    if (key == 27) close();
}

void TFBrowser::FormDestroy() {
    SaveFormLocation(this);
}

// Pages count from 1; page N is Pages[N - 1], Browsers[N - 1] and PageURLs[N - 1].
void TFBrowser::SetPageCaption(int n, const char* caption) {
    ThePages->setTabText(ThePages->indexOf(Pages.at(static_cast<std::size_t>(n - 1))), caption);
}

void TFBrowser::UpdatePage(int n, int action) {
    if (n < 1 || n > PageCount) {
        Log->AddFmt("Bad index (%d)", {n}, 1);
        return;
    }
    if (action == LoadPage) {
        Browsers.at(static_cast<std::size_t>(n - 1))->Navigate(PageURLs[n - 1]);  // page n, from 1
        SetPageCaption(n, "Loading...");
    } else if (action == MarkPageDone) {
        SetPageCaption(n, "Done.");
    }
}

void TFBrowser::FillPages() {
    Ring.Fill(*Engine);
    for (int n = 1; n <= PageCount; ++n) UpdatePage(n, LoadPage);
    // From code: no page is left, so the link of the page active before stays pending.
    ThePages->SetActivePageIndex(0);  // tabs count from 0: Page1
    FocusActivePage();
    UpdateInfo();
}

// The keys go to the page that is read, so that arrows and Space scroll it. On
// the tabs they would switch pages, and each switch counts a link as read; the
// tabs take keys only when the user moves the focus there (Tab).
void TFBrowser::FocusActivePage() {
    // Tab i, from 0, holds Browsers[i].
    Browsers.at(static_cast<std::size_t>(ThePages->ActivePageIndex()))->setFocus();
}

void TFBrowser::WebBrowserDocumentComplete(QObject* sender) {
    const std::string name = sender->objectName().toStdString();
    Log->AddFmt("%s done.", {name}, 2);
    std::string number;
    if (CutPrefix("WebBrowser", name, number))
        UpdatePage(StrToInt(number), MarkPageDone);  // WebBrowserN shows page N, from 1
    else
        Log->Add("> I don't know what to do with this!", 2);
}

// Leaving the active page: its link has been read. The page gets the next
// link, to load when the ring comes back to it; the page five along the ring
// loads the link it was given when it was left last.
void TFBrowser::ThePagesChanging() {
    const int page = ThePages->ActivePageIndex() + 1;  // tabs count from 0, pages from 1
    // "1th", "2th", "3th" as users' logs have always had them.
    Log->AddFmt("Moving away from %dth page", {page}, 2);
    UpdatePage(Ring.Leave(*Engine, page), LoadPage);
    UpdateInfo();
}

void TFBrowser::ThePagesChange() {
    // The page, from 1, with "1th", "2th", "3th" as users' logs have always had them.
    Log->AddFmt("Moving into %dth page", {ThePages->ActivePageIndex() + 1}, 2);
    FocusActivePage();
}

void TFBrowser::BNextClick() {
    // Tabs count from 0: after the last comes the first.
    int nextTab = ThePages->ActivePageIndex() + 1;
    if (nextTab >= PageCount) nextTab = 0;
    ThePagesChanging();
    ThePages->SetActivePageIndex(nextTab);
    ThePagesChange();
}

void TFBrowser::BOpenClick() {
    // What the page shows: a page chosen again before the ring has loaded its
    // new link still shows the one it showed before.
    ShellOpen(Ring.Shown(ThePages->ActivePageIndex() + 1));  // tabs count from 0, pages from 1
}

void TFBrowser::UpdateInfo() {
    const int remaining = Engine->SiteLinks.Count() + Engine->Users->LinkCount();
    PInfo->setText(QString::fromStdString(fmt::sprintf("%d links remaining", remaining)));
}

void TFBrowser::EnableControls(bool value) {
    for (QWidget* page : Pages) page->setEnabled(value);
    // The tabs and the control's keys go with it: a switch of pages during a
    // refresh would take a link out of the lists that the refresh is filling.
    ThePages->setEnabled(value);
    for (QObject* component : components_)
        if (std::strcmp(component->metaObject()->className(), "TSpeedButton") == 0)
            static_cast<QWidget*>(component)->setEnabled(value);
    if (value != TimerSave->isActive()) {
        if (value)
            TimerSave->start();
        else
            TimerSave->stop();
    }
    QCoreApplication::processEvents();
}

void TFBrowser::BRefreshClick() {
    EnableControls(false);
    refreshing_ = true;
    std::exception_ptr error;
    try {
        Engine->RefreshAll();
    } catch (...) {
        error = std::current_exception();
    }
    // Clicks and keys that came since the progress window last took them
    // (during the last download or parse) still meet the controls switched
    // off: they are dropped, not taken once the controls are back.
    QCoreApplication::processEvents();
    refreshing_ = false;
    // Closed meanwhile: the pages would load only to be closed. An error still
    // finds the window usable while it is reported.
    if (!closeAfterRefresh_ || error) EnableControls(true);
    // What the refresh gathered before an error (a "rejected.txt" that cannot
    // be written, say) is in the lists: it shows as after a refresh that ended
    // well, and the error is reported after it.
    if (!closeAfterRefresh_) FillPages();
    if (error) std::rethrow_exception(error);
}

void TFBrowser::BDeleteClick() {
    // No is the default: Enter, pressed in haste, must not clear what cannot be restored.
    if (CurrentDialogs().MessageWithDefault(
            DialogKind::Confirmation,
            "You will lose all the links. Are you sure you want to do this?",
            {DialogButton::Yes, DialogButton::No}, DialogButton::No) == DialogButton::Yes) {
        Engine->Users->ClearLinks();
        Engine->SiteLinks.Clear();
        UpdateInfo();
    }
    FillPages();
}

void TFBrowser::BSettingClick() {
    // An address applied there moves the pages' links too; the pages are not refilled.
    Engine->ShowSettings(&Ring);
    UpdateInfo();
}

void TFBrowser::BAboutClick() {
    // Owned by the application; the box frees itself when it closes.
    (new TFVelkaroAbout())->exec();
}

void TFBrowser::TimerSaveTimer() {
    Engine->Save();
}

// ---- The engine's side of the window ------------------------------------------

void MVelkaro::ShowBrowser() {
    TFBrowser window;  // owned by the application: no parent window
    window.Engine = this;
    window.exec();
}
