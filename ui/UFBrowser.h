#pragma once

#include <QDialog>
#include <vector>

#include "engine/PageRing.h"
#include "platform/StringList.h"

class MVelkaro;
class QLabel;
class QStatusBar;
class QTimer;
class TPageControl;
class TSpeedButton;
class WebBrowser;

// The reader's one main window: the pending links shown in a ring of ten web
// pages, each on a tab of ThePages. When the window shows, and after a refresh
// or a clearing, the ten pages receive the ten best pending links and all load.
// Leaving a page takes its link out of the pending lists, gives the page the
// next pending link that stands on no page, and loads the page five along the
// ring, so links load ahead of the reader. The panel above the pages shows the
// count of pending links and the buttons; a timer saves the engine every five
// minutes.
//
// MVelkaro::ShowBrowser creates it, shows it modally and frees it. Page numbers
// (N) are 1-based: page N is tab index N-1, Pages[N-1], Browsers[N-1] and
// PageURLs[N-1].
class TFBrowser : public QDialog {
    Q_OBJECT

public:
    // FormCreate: the controls, then their discovery by name (no engine yet).
    explicit TFBrowser(QWidget* owner = nullptr);
    // FormDestroy: stores the window's position and size.
    ~TFBrowser() override;

    // What UpdatePage does to a page; any other action does nothing.
    enum PageAction : int {
        LoadPage = 1,      // page N loads the address it holds and shows "Loading..."
        MarkPageDone = 2,  // page N shows "Done."
    };
    void UpdatePage(int n, int action);
    // Gives every page a link (the site's address when none is left), loads
    // them all and makes Page1 active.
    void FillPages();
    // The panel shows the count of pending links.
    void UpdateInfo();
    // Switches the tab sheets, the speed buttons and the save timer on or off.
    void EnableControls(bool value);
    // Sender has finished a document: its page shows "Done.".
    void WebBrowserDocumentComplete(QObject* sender);

    // The components that the window owns, in the order in which it owns them.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    QObject* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }

    // The ring's addresses and rules; the window shows the ring and follows it.
    PageRing Ring;
    int& PageCount = Ring.PageCount;
    StringList& PageURLs = Ring.PageURLs;
    MVelkaro* Engine = nullptr;  // not owned; set before the window shows
    std::vector<WebBrowser*> Browsers;
    std::vector<QWidget*> Pages;

    TPageControl* ThePages = nullptr;
    QLabel* PInfo = nullptr;
    TSpeedButton* BNext = nullptr;
    TSpeedButton* BOpen = nullptr;
    TSpeedButton* BRefresh = nullptr;
    TSpeedButton* BDelete = nullptr;
    TSpeedButton* BSetting = nullptr;
    TSpeedButton* BAbout = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* TimerSave = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Esc and the close box during a refresh: the window closes once it is over.
    void closeEvent(QCloseEvent* event) override;
    // The window sees every key pressed in it before its controls (key preview).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- the form: layout ----
    template <typename Component>
    Component* Own(Component* component, const char* name);
    void CreateControls();
    void CreatePages();
    void CreatePanel();
    void ConnectHandlers();
    void AnchorRightButtons();
    void SetLeastSize();

    // ---- behaviour ----
    void FormCreate();
    void FormShow();
    void FormKeyPress(char key);
    void FormDestroy();
    void ThePagesChanging();
    void ThePagesChange();
    void BNextClick();
    void BOpenClick();
    void BRefreshClick();
    void BDeleteClick();
    void BSettingClick();
    void BAboutClick();
    void TimerSaveTimer();
    void SetPageCaption(int n, const char* caption);
    void FocusActivePage();

    std::vector<QObject*> components_;
    bool refreshing_ = false;
    bool closeAfterRefresh_ = false;
};
