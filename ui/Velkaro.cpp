// The program's entry: the window toolkit first, then the program's own
// modules, then the main sequence, which lives in the browser window until the
// user closes it; the modules shut down in reverse order however it ends.
#include <QApplication>
#include <exception>

#include "engine/ProgramModules.h"
#include "engine/UVelkaro.h"
#include "platform/ApplicationTitle.h"
#include "platform/WebBrowser.h"
#include "toolbox/ULog.h"
#include "ui/Pictures.h"
#include "ui/UApplication.h"

namespace {

// The main sequence. An error that ends the program leaves the log and the
// engine as they are: nothing is saved and no log file is written.
void Main() {
    SetEdition(1);
    // The application's title: the browser window's caption, and the caption
    // of plain message boxes.
    SetApplicationTitle(ProgramTitle);

    Log = new MLog();
    Log->Start(1);
    Engine = new MVelkaro();
    Engine->Load();

    // The browser window's modal loop is the program's main loop.
    Engine->ShowBrowser();

    Engine->Save();
    delete Engine;
    Engine = nullptr;
    Log->Add("Quitting", 1);
    delete Log;
    Log = nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    PrepareWebBrowsers();
    TApplication application(argc, argv);
    // Names the folder in which the web pages keep their cookies and cache.
    QApplication::setApplicationName("Velkaro");
    QApplication::setWindowIcon(ApplicationIcon());
    try {
        ModuleChain modules(ProgramModules());
        Main();
        modules.ShutDown();
    } catch (const std::exception& error) {
        ShowFatalError(error);
        return 1;
    }
    return 0;
}
