#pragma once

#include <QWebEngineView>
#include <string>

class QWebEngineProfile;

// Sets up the browser engine; call it in main before the QApplication is
// created (it raises Exception afterwards). The engine's sandbox stays on for
// normal users; a process running as root, where the engine cannot use its
// sandbox, runs without it and says so in one line on standard error. It also
// keeps the engine from reaching out to hosts on its own (background
// networking), lets it share OpenGL contexts as it requires, and keeps the
// engine's list of its set-up (the information of "qt.webenginecontext") off
// the terminal unless the user's Qt logging rules (QT_LOGGING_RULES, a
// qtlogging.ini) turn that category's information or debug output on.
void PrepareWebBrowsers();

// The one browser profile that every control shares: cookies, cache and site
// data persist from one run to the next under the user's data folder (the
// cache under the user's cache folder). Created on first use and owned by the
// application object.
QWebEngineProfile& SharedBrowserProfile();

// Keeps the shared profile, cache included, in this folder instead. Call it
// before the first control is created (it raises Exception afterwards).
void UseBrowserProfileFolder(const std::string& folder);

// The embedded web-browser control. It loads the address given as text and
// reports each finished document, with itself as sender, so one window can
// serve many controls from one slot. In silent mode the page shows no dialog
// of its own: JavaScript alert, confirm and prompt are answered as if the user
// had dismissed them (confirm and prompt as cancelled), and file choosers as if
// no file had been chosen; a page that asks before it is left is always let go
// by a Navigate. In every mode, HTTP and proxy authentication is refused, bad
// certificates are refused, and no page opens a window: window.open answers
// null, and a link meant for a new window opens nothing.
class WebBrowser : public QWebEngineView {
    Q_OBJECT

public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Starts loading the address (UTF-8). An address without a scheme is read
    // the way a browser's address bar reads it ("host/path" becomes http).
    void Navigate(const std::string& address);

    // The address of the document shown now, as text (UTF-8).
    std::string LocationURL() const;

    bool Silent() const { return silent_; }
    void SetSilent(bool silent) { silent_ = silent; }

signals:
    // A document has finished loading into this control, whether the load
    // succeeded or ended on an error page, or a Navigate has moved within the
    // shown document (a new fragment); not for a load that was stopped or
    // replaced by another one before it finished.
    void DocumentComplete(WebBrowser* sender);

private:
    class SilentPage;
    friend class SilentPage;

    bool silent_ = false;
    // A Navigate has not started loading yet: the shown page may still ask
    // whether it may be left, or the address may only move within it.
    bool navigating_ = false;
    QUrl movingWithin_;  // the address of a Navigate that stays in the shown document
};
