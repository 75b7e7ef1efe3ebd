// The program's entry: the window toolkit first, then the program's main
// sequence, whose main part lives in the browser window until the user closes
// it. An error that ends the program is reported here, an allocation that
// failed among them.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <exception>

#include "engine/MainSequence.h"
#include "engine/UVelkaro.h"
#include "platform/QuitSignals.h"
#include "platform/WebBrowser.h"
#include "ui/Pictures.h"
#include "ui/ReportingApplication.h"

namespace {

constexpr int kClosingMilliseconds = 50;

// Asked to end by a signal (a logout, "End Process", Ctrl+C), the program ends
// as when the user closes it, so that nothing read or gathered is lost: the
// boxes and dialogs open over the browser window answer as their Esc would,
// and the browser window closes as by Esc. During a refresh, which can take
// minutes, longer than a logout waits before it kills the program, that close
// presses Stop as Esc does, and the window closes once the refresh has
// stopped, keeping what it gathered. Each modal loop ends as its window
// closes, in whatever order.
//
// The modal windows are found by their widgets, which keep their modality: on
// an X display, Qt's own record of the modal window comes back empty while the
// browser window shows its web pages.
void CloseAsByEsc() {
    for (const QPointer<QWidget> window : QApplication::topLevelWidgets())
        if (window && window->isVisible() && window->isModal()) window->close();
}

// The program's main part. The browser window's modal loop is the program's
// main loop; the engine is saved once the window has closed. A signal that
// comes before the window shows keeps it from showing; what was loaded is
// saved all the same.
int ReadLinks(MVelkaro& engine, QuitSignals& quit) {
    engine.Load();
    if (!quit.Pending()) engine.ShowBrowser();
    engine.Save();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    PrepareWebBrowsers();
    ReportingApplication application(argc, argv);
    // Names the folder in which the web pages keep their cookies and cache.
    QApplication::setApplicationName("Velkaro");
    QApplication::setWindowIcon(ApplicationIcon());
    try {
        QuitSignals quit;
        // A box that the program asks after the signal (the start's questions,
        // one after another) closes as it shows, until the program has ended.
        QTimer closing;
        closing.setInterval(kClosingMilliseconds);
        QObject::connect(&closing, &QTimer::timeout, [] { CloseAsByEsc(); });
        QObject::connect(&quit, &QuitSignals::Received, [&closing] {
            CloseAsByEsc();
            closing.start();
        });
        return RunMainSequence([&](MVelkaro& engine) { return ReadLinks(engine, quit); });
    } catch (const std::exception& error) {
        ShowFatalError(error);
        return 1;
    }
}
