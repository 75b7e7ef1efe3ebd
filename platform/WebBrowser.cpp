#include "WebBrowser.h"

#include <unistd.h>

#include <QAuthenticator>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <cstdio>

#include "platform/Errors.h"

namespace {

// Chromium otherwise contacts outside hosts on its own (safe-browsing lists,
// component and variation updates, DNS prefetching); the reader only loads what
// the user is shown.
const char* const kChromiumFlags = "--disable-background-networking";

const char* const kProfileName = "Velkaro";

QPointer<QWebEngineProfile> sharedProfile;
QString profileFolder;

// The engine lists its whole set-up (graphics, command line) under this
// category, as information, at every start: some 25 lines on the terminal that
// say nothing is wrong. They show only when the user's logging rules ask.
const char* const kContextCategory = "qt.webenginecontext";

QLoggingCategory::CategoryFilter rulesFilter = nullptr;
// The same category with its information off until a rule turns it on: how
// the user's rules alone leave it.
QLoggingCategory* contextByRules = nullptr;

// Qt's rules, from its own files, its environment and the program, decide as
// ever; then the engine's set-up shows only if a rule turned its information
// on, or turned its debug output on and left its information alone.
void QuietEngineContext(QLoggingCategory* category) {
    rulesFilter(category);
    if (category == contextByRules || qstrcmp(category->categoryName(), kContextCategory) != 0)
        return;
    rulesFilter(contextByRules);
    category->setEnabled(QtInfoMsg, contextByRules->isInfoEnabled() ||
                                        (category->isInfoEnabled() && category->isDebugEnabled()));
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds of a program that hosts the browser engine. The engine's own
// library (built without the sanitizer) frees some objects through a pointer to
// a smaller type, which the sanitizer's new/delete size check reports from
// inside the engine, and it keeps singletons alive at exit by design; neither
// is this program's doing or mendable here. Every other check stays on, and
// leaks whose stack runs through the program's own code alone are still found.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}
#endif

void PrepareWebBrowsers() {
    if (QCoreApplication::instance()) {
        throw Exception("PrepareWebBrowsers must run before the application object is created");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + kChromiumFlags);
    if (!contextByRules) {
        contextByRules = new QLoggingCategory(kContextCategory, QtWarningMsg);
        // The filter in place is known only once another replaces it, and the
        // new one already runs as it is installed: Qt's own stands in between.
        rulesFilter = QLoggingCategory::installFilter(nullptr);
        QLoggingCategory::installFilter(QuietEngineContext);
    }
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fprintf(stderr,
                     "Warning: running as root, so the web browser runs without its sandbox.\n");
    }
}

QWebEngineProfile& SharedBrowserProfile() {
    if (!sharedProfile) {
        sharedProfile =
            new QWebEngineProfile(QString::fromLatin1(kProfileName), QCoreApplication::instance());
        if (profileFolder.isEmpty()) {
            sharedProfile->setPersistentStoragePath(
                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                QStringLiteral("/browser"));
        } else {
            sharedProfile->setPersistentStoragePath(profileFolder);
            sharedProfile->setCachePath(profileFolder + QStringLiteral("/cache"));
        }
        sharedProfile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        sharedProfile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    }
    return *sharedProfile;
}

void UseBrowserProfileFolder(const std::string& folder) {
    if (sharedProfile) throw Exception("The browser profile is already in use");
    profileFolder = QString::fromStdString(folder);
}

class WebBrowser::SilentPage : public QWebEnginePage {
public:
    SilentPage(QWebEngineProfile& profile, WebBrowser& browser)
        : QWebEnginePage(&profile, &browser), browser_(browser) {
        // Scripts open no window of their own accord (window.open answers
        // null); a window asked for otherwise is refused by createWindow.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        connect(
            this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
        connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
                [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                    *authenticator = QAuthenticator();
                });
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    }

protected:
    void javaScriptAlert(const QUrl& origin, const QString& message) override {
        if (!browser_.silent_) QWebEnginePage::javaScriptAlert(origin, message);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        if (!browser_.silent_) return QWebEnginePage::javaScriptConfirm(origin, message);
        // The engine asks through confirm whether a page that guards against
        // being left may go; a Navigate must always take the control elsewhere.
        return browser_.navigating_;
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& initial,
                          QString* result) override {
        if (!browser_.silent_) {
            return QWebEnginePage::javaScriptPrompt(origin, message, initial, result);
        }
        return false;
    }

    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedTypes) override {
        if (!browser_.silent_) return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedTypes);
        return {};
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    WebBrowser& browser_;
};

WebBrowser::WebBrowser(QWidget* parent) : QWebEngineView(parent) {
    auto* page = new SilentPage(SharedBrowserProfile(), *this);
    setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                navigating_ = false;
                movingWithin_.clear();
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus:
                emit DocumentComplete(this);
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                break;
        }
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (movingWithin_.isEmpty() || url != movingWithin_) return;
        movingWithin_.clear();
        navigating_ = false;
        emit DocumentComplete(this);
    });
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const std::string& address) {
    const QUrl target = QUrl::fromUserInput(QString::fromUtf8(address));
    navigating_ = true;
    // An address that differs from the shown one only in a new fragment moves
    // within the shown document: the engine loads nothing and raises no load
    // events, so the move is reported once the control's address has changed.
    const QUrl shown = url();
    const bool within =
        target.hasFragment() && target.fragment() != shown.fragment() &&
        target.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment);
    movingWithin_ = within ? target : QUrl();
    load(target);
}

std::string WebBrowser::LocationURL() const {
    return url().toString().toStdString();
}
