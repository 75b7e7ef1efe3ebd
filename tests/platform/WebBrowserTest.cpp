/*
 * Drives WebBrowser controls against a LocalSite in a shown Qt application. Each test makes
 * controls through NewBrowser, which keeps them alive in the fixture, then navigates and waits for
 * DocumentComplete reports or title changes, with kPatience only guarding against hangs. Receiver
 * and DialogWatch collect what the controls emit and any modal dialog that appears. The
 * PrepareWebBrowsers tests restart this very program in a child process with a chosen environment
 * and read its standard error, checking the sandbox switch and which logging rules let the
 * engine's set-up listing through.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Errors.h"
#include "platform/WebBrowser.h"
#include "testkit/EventWait.h"
#include "testkit/LocalSite.h"
#include "testkit/TempFolder.h"

namespace {

constexpr int kPatience = 90000;  // ms; a limit against hanging, not a timing check

// Builds a page whose title and body both carry title, with script run from the head as it loads,
// so a test can watch document.title for the script's result.
std::string Page(const std::string& title, const std::string& script = "") {
    return "<html><head><title>" + title + "</title><script>" + script + "</script></head><body>" +
           title + "</body></html>";
}

// One slot for many controls, told apart by the sender, as a window does.
class Receiver : public QObject {
public:
    // One DocumentComplete call: the object Qt names as sender, the control passed as argument,
    // and the address the control showed at that moment.
    struct Report {
        QObject* sender;
        WebBrowser* argument;
        std::string address;
    };

    void Listen(WebBrowser& browser) {
        connect(&browser, &WebBrowser::DocumentComplete, this, &Receiver::DocumentComplete);
    }
    void DocumentComplete(WebBrowser* browser) {
        // sender() is only set while Qt delivers a signal to this slot, so it is read here, inside
        // the slot.
        reports.push_back({sender(), browser, browser->LocationURL()});
    }
    bool WaitFor(std::size_t count) {
        // Waits until at least count reports have arrived; more is not a failure here, so tests
        // check the exact size afterwards.
        return WaitUntil([&] { return reports.size() >= count; });
    }

    std::vector<Report> reports;
};

// Closes every modal dialog that shows while it lives and remembers its class.
class DialogWatch {
public:
    DialogWatch() {
        // Polling every 5 ms catches a modal dialog that runs its own event loop, since timers
        // still fire inside it; closing the dialog lets the page's script go on.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                seen.push_back(dialog->metaObject()->className());
                dialog->close();
            }
        });
        poll_.start(5);
    }
    std::vector<std::string> seen;

private:
    QTimer poll_;
};

class WebBrowserTest : public ::testing::Test {
protected:
    // Controls stay owned by browsers_ until the fixture ends, so the returned reference stays
    // valid. Silent defaults to true, and each control is sized and shown before use.
    WebBrowser& NewBrowser(bool silent = true) {
        browsers_.push_back(std::make_unique<WebBrowser>());
        browsers_.back()->SetSilent(silent);
        browsers_.back()->resize(640, 480);
        browsers_.back()->show();
        return *browsers_.back();
    }
    // Navigates and waits for the document-complete report.
    bool Load(WebBrowser& browser, const std::string& address) {
        // The spy is made before Navigate, so a report emitted during or right after the call is
        // not missed.
        QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
        browser.Navigate(address);
        return done.wait(kPatience);
    }
    static bool TitleBecomes(WebBrowser& browser, const QString& title) {
        return WaitUntil([&] { return browser.title() == title; });
    }

    LocalSite site_;  // outlives the controls, which hold connections to it
    std::vector<std::unique_ptr<WebBrowser>> browsers_;
};

TEST_F(WebBrowserTest, NavigateLoadsThePageAndReportsItWithTheControlAsSender) {
    site_.Serve("/one.html", Page("One"));
    site_.Serve("/caf\xc3\xa9.html", Page("Two"));
    WebBrowser& first = NewBrowser();
    WebBrowser& second = NewBrowser();
    Receiver receiver;
    receiver.Listen(first);
    receiver.Listen(second);

    first.Navigate(site_.Url("/one.html"));
    // Given as UTF-8 text and without a scheme, as typed into an address bar.
    second.Navigate("127.0.0.1:" + std::to_string(site_.Port()) + "/caf\xc3\xa9.html");
    ASSERT_TRUE(receiver.WaitFor(2));

    ASSERT_EQ(receiver.reports.size(), 2u);
    for (const Receiver::Report& report : receiver.reports) {
        // Each report's sender and argument must be the same control, so one slot can tell
        // controls apart by either.
        EXPECT_EQ(report.sender, report.argument);
        if (report.sender == &first) {
            EXPECT_EQ(report.address, site_.Url("/one.html"));
            EXPECT_EQ(first.title(), "One");
        } else {
            EXPECT_EQ(report.sender, &second);
            EXPECT_EQ(report.address, site_.Url("/caf\xc3\xa9.html"));
            EXPECT_EQ(second.title(), "Two");
        }
    }
    // Two distinct senders show that each control reported once, rather than one control reporting
    // twice.
    EXPECT_NE(receiver.reports[0].sender, receiver.reports[1].sender);
}

TEST_F(WebBrowserTest, ALoadReplacedByAnotherIsNotReportedButAFailedOneIs) {
    site_.Slow("/slow.html", std::chrono::minutes(1), Page("Slow"));
    site_.Serve("/fast.html", Page("Fast"));
    WebBrowser& browser = NewBrowser();
    Receiver receiver;
    receiver.Listen(browser);

    browser.Navigate(site_.Url("/slow.html"));
    // Waiting until the slow request reaches the site ensures the first load is under way before
    // the second replaces it.
    ASSERT_TRUE(WaitUntil([&] { return site_.Requests().size() == 1; }));
    browser.Navigate(site_.Url("/fast.html"));
    ASSERT_TRUE(receiver.WaitFor(1));
    EXPECT_EQ(receiver.reports[0].address, site_.Url("/fast.html"));

    // Nothing listens on a closed site's port: the control shows its error page.
    std::string unreachable;
    {
        // Leaving the block destroys closed, so its port has no listener when the control
        // navigates there; the failed load must still give a DocumentComplete.
        LocalSite closed;
        unreachable = closed.Url("/gone.html");
    }
    browser.Navigate(unreachable);
    ASSERT_TRUE(receiver.WaitFor(2));
    // Exactly two reports: the replaced slow load never reported, neither before nor after the
    // failure.
    EXPECT_EQ(receiver.reports.size(), 2u);  // nothing came for the slow page
    EXPECT_EQ(receiver.reports[1].address, unreachable);
}

TEST_F(WebBrowserTest, AMoveWithinTheShownDocumentIsReportedToo) {
    site_.Serve("/article.html", Page("Article"));
    WebBrowser& browser = NewBrowser();
    Receiver receiver;
    receiver.Listen(browser);

    browser.Navigate(site_.Url("/article.html#top"));
    ASSERT_TRUE(receiver.WaitFor(1));
    browser.Navigate(site_.Url("/article.html#comments"));  // no load: the page scrolls
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.reports[1].address, site_.Url("/article.html#comments"));
    browser.Navigate(site_.Url("/article.html"));  // loaded again
    ASSERT_TRUE(receiver.WaitFor(3));

    EXPECT_EQ(receiver.reports.size(), 3u);
    const std::vector<std::string> requests = site_.Requests();
    // Two requests for the page: the move to #comments fetched nothing, and the address without a
    // fragment loaded the page again.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/article.html"), 2);
}

TEST_F(WebBrowserTest, SilentPageScriptsGoOnWithoutADialog) {
    // Alert returns, confirm and prompt answer as cancelled, window.open opens nothing.
    site_.Serve("/ask.html",
                Page("Asking",
                     "alert('Hello');"
                     "var sure = confirm('Sure?');"
                     "var name = prompt('Name?', 'x');"
                     "var popup = window.open('/ask.html');"
                     "document.title = 'answered ' + sure + ' ' + name + ' ' + popup;"));
    DialogWatch watch;
    WebBrowser& browser = NewBrowser();
    ASSERT_TRUE(Load(browser, site_.Url("/ask.html")));
    EXPECT_TRUE(TitleBecomes(browser, "answered false null null")) << browser.title().toStdString();
    EXPECT_TRUE(watch.seen.empty());
    // Any other top-level window, such as one window.open could have made, must be hidden.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &browser) {
            EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
        }
    }
}

TEST_F(WebBrowserTest, APageOutsideSilentModeShowsItsDialogs) {
    // The counterpart of the silent test: the watch does see a page's dialog.
    site_.Serve("/alert.html", Page("Alert", "alert('Hello'); document.title = 'after';"));
    DialogWatch watch;
    WebBrowser& browser = NewBrowser(false);
    ASSERT_TRUE(Load(browser, site_.Url("/alert.html")));
    EXPECT_TRUE(TitleBecomes(browser, "after"));
    // Without silent mode the watch records at least one dialog class; closing the dialog lets the
    // script reach its title change.
    EXPECT_FALSE(watch.seen.empty());
}

TEST_F(WebBrowserTest, AuthenticationIsRefusedWithoutADialog) {
    site_.RequireLogin("/members.html", Page("Login refused"));
    DialogWatch watch;
    WebBrowser& browser = NewBrowser();
    ASSERT_TRUE(Load(browser, site_.Url("/members.html")));
    EXPECT_TRUE(TitleBecomes(browser, "Login refused"));
    // One request means the control did not retry with credentials after the refusal, while the
    // refusal page is still shown, as its title proves.
    EXPECT_EQ(site_.Requests().size(), 1u);  // no second try with credentials
    EXPECT_TRUE(watch.seen.empty());
}

TEST_F(WebBrowserTest, ABadCertificateIsRefused) {
    // The test site's certificate is signed by nobody the engine trusts.
    LocalSite secure(VELKARO_FIXTURES "tls/certificate.pem", VELKARO_FIXTURES "tls/key.pem");
    secure.Serve("/secret.html", Page("Secret"));
    DialogWatch watch;
    WebBrowser& browser = NewBrowser();
    // Load still returns true because the refused page is reported complete, yet the site never
    // saw a request and no dialog asked the user.
    ASSERT_TRUE(Load(browser, secure.Url("/secret.html")));
    EXPECT_NE(browser.title(), "Secret");
    EXPECT_TRUE(secure.Requests().empty());
    EXPECT_TRUE(watch.seen.empty());
}

TEST_F(WebBrowserTest, ControlsShareOneProfile) {
    site_.Serve("/set.html", Page("Set",
                                  "document.cookie = 'reader=42; max-age=3600';"
                                  "document.title = 'set';"));
    site_.Serve("/get.html", Page("Get", "document.title = 'cookie ' + document.cookie;"));
    WebBrowser& setter = NewBrowser();
    WebBrowser& getter = NewBrowser();
    ASSERT_TRUE(Load(setter, site_.Url("/set.html")));
    ASSERT_TRUE(TitleBecomes(setter, "set"));
    ASSERT_TRUE(Load(getter, site_.Url("/get.html")));
    // The getter sees the cookie that the other control set, so both use one cookie store.
    EXPECT_TRUE(TitleBecomes(getter, "cookie reader=42")) << getter.title().toStdString();

    // Asking for another profile folder at this point raises Exception.
    EXPECT_THROW(UseBrowserProfileFolder("/elsewhere"), Exception);
}

TEST(PrepareWebBrowsers, RunsOnlyBeforeTheApplicationExists) {
    // This test program already has its application, so preparing again raises.
    EXPECT_THROW(PrepareWebBrowsers(), Exception);
}

TEST(PrepareWebBrowsers, TurnsTheSandboxOffOnlyForRootAndSaysSoOnce) {
    // This test program prepares the engine at its start; listing its tests
    // starts no browser.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing the variable makes the child decide the sandbox setting itself instead of
    // inheriting this process's value.
    environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_list_tests"});
    ASSERT_TRUE(program.waitForFinished(kPatience));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // The notice must appear exactly once when the effective user id is 0, and never otherwise.
    EXPECT_EQ(errors.count("web browser runs without its sandbox"), geteuid() == 0 ? 1 : 0)
        << errors.toStdString();

    // These read this process's own environment as prepared at its start: the sandbox variable is
    // "1" only for root, and the engine's flags turn background networking off.
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1", geteuid() == 0);
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-background-networking"));
}

// The engine's list of its set-up stays off the terminal: its information is
// off, its warnings on, and a logging rule decides as ever. The rules set here
// stand for the user's; they are evaluated alike, whatever their source.
TEST(PrepareWebBrowsers, LeavesTheEnginesSetUpToTheLoggingRules) {
    // Each case gives a filter rule text and whether info and warnings of the engine's context
    // category end up enabled.
    struct Case {
        const char* rules;
        bool info;
        bool warnings;
    };
    // An empty rule text leaves info off and warnings on. A later rule overrides an earlier one,
    // so qt.webenginecontext.info=false after qt.*.debug=true turns info off again, and
    // *.warning=false also turns warnings off.
    for (const Case& c :
         {Case{"", false, true}, Case{"qt.webenginecontext.info=true", true, true},
          Case{"qt.webenginecontext=true", true, true}, Case{"qt.*.debug=true", true, true},
          Case{"qt.*.debug=true\nqt.webenginecontext.info=false", false, true},
          Case{"*.warning=false", false, false}}) {
        QLoggingCategory::setFilterRules(c.rules);
        const QLoggingCategory context("qt.webenginecontext");
        EXPECT_EQ(context.isInfoEnabled(), c.info) << c.rules;
        EXPECT_EQ(context.isWarningEnabled(), c.warnings) << c.rules;
        // Critical messages stay on in every case.
        EXPECT_TRUE(context.isCriticalEnabled()) << c.rules;
        // Every other category as Qt leaves it.
        EXPECT_TRUE(QLoggingCategory("qt.webengine.other").isInfoEnabled()) << c.rules;
    }
    // Restores empty rules so later tests in this process see the default filtering.
    QLoggingCategory::setFilterRules("");
}

// The user's own ways to ask for Qt's logging: its environment and the
// qtlogging.ini of the user's configuration folder.
struct LoggingRules {
    const char* name;
    const char* environment;  // QT_LOGGING_RULES, unset when null
    const char* iniFile;      // QtProject/qtlogging.ini, none when null
    bool shown;
};

// Prints each parameter as its name in gtest's output instead of a dump of its bytes.
void PrintTo(const LoggingRules& rules, std::ostream* out) {
    *out << rules.name;
}

class EnginesSetUp : public ::testing::TestWithParam<LoggingRules> {};

// This test program run again for one page loaded: the engine lists its
// set-up as it starts.
TEST_P(EnginesSetUp, ShowsOnlyWhenTheUsersRulesAskForIt) {
    const LoggingRules& rules = GetParam();
    ScratchFolder config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both logging variables are cleared and XDG_CONFIG_HOME names an empty scratch folder, so
    // only this case's rules reach the child.
    environment.remove("QT_LOGGING_RULES");
    environment.remove("QT_LOGGING_CONF");
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.Path()));
    if (rules.environment) environment.insert("QT_LOGGING_RULES", rules.environment);
    if (rules.iniFile) {
        std::filesystem::create_directory(config / "QtProject");
        // Qt looks for QtProject/qtlogging.ini under the configuration folder, which
        // XDG_CONFIG_HOME now names.
        WriteWholeFile(config / "QtProject/qtlogging.ini", rules.iniFile);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=WebBrowserTest.NavigateLoadsThePageAndReportsItWithTheControlAsSender"});
    ASSERT_TRUE(program.waitForFinished(kPatience));
    const std::string output = program.readAllStandardOutput().toStdString();
    const std::string errors = program.readAllStandardError().toStdString();
    // A nonzero exit or a missing pass line means the child's page test failed, which would make
    // the log checks meaningless.
    ASSERT_EQ(program.exitCode(), 0) << output << errors;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    // The category prefix and the set-up text must both appear when the rules ask for them, and
    // neither otherwise.
    EXPECT_EQ(errors.find("qt.webenginecontext:") != std::string::npos, rules.shown) << errors;
    EXPECT_EQ(errors.find("Init Parameters:") != std::string::npos, rules.shown) << errors;
}

// The name field of each parameter becomes the suffix of its instantiated test's name.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnginesSetUp,
    testing::Values(LoggingRules{"NoRule", nullptr, nullptr, false},
                    LoggingRules{"InfoInTheEnvironment", "qt.webenginecontext.info=true", nullptr,
                                 true},
                    LoggingRules{"DebugInTheUsersIniFile", nullptr,
                                 "[Rules]\nqt.webenginecontext.debug=true\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
