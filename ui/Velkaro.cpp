// The program's entry: the window toolkit first, then the program's main
// sequence, whose main part lives in the browser window until the user closes
// it. An error that ends the program is reported here, an allocation that
// failed among them.
#include <QApplication>
#include <exception>

#include "engine/MainSequence.h"
#include "engine/UVelkaro.h"
#include "platform/WebBrowser.h"
#include "ui/Pictures.h"
#include "ui/UApplication.h"

namespace {

// The program's main part. The browser window's modal loop is the program's
// main loop; the engine is saved once the window has closed.
int ReadLinks(MVelkaro& engine) {
    engine.Load();
    engine.ShowBrowser();
    engine.Save();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    PrepareWebBrowsers();
    TApplication application(argc, argv);
    // Names the folder in which the web pages keep their cookies and cache.
    QApplication::setApplicationName("Velkaro");
    QApplication::setWindowIcon(ApplicationIcon());
    try {
        return RunMainSequence(ReadLinks);
    } catch (const std::exception& error) {
        ShowFatalError(error);
        return 1;
    }
}
