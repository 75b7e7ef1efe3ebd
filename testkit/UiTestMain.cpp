// The entry of the browser window's test program (ui_web_tests): it runs in the
// program's own application object, whose event handling reports the errors
// that a window raises, with the browser engine prepared first and a throw-away
// browser profile, as in the web tests, and the program's objects in their
// quiet state.
#include <QTemporaryDir>

#include "ProgramGlobals.h"
#include "TestApplication.h"
#include "platform/WebBrowser.h"
#include "ui/ReportingApplication.h"

int main(int argc, char** argv) {
    PrepareWebBrowsers();
    QTemporaryDir profile;
    UseBrowserProfileFolder(profile.path().toStdString());
    UseTestPlatform();
    ReportingApplication application(argc, argv);
    ProgramGlobals globals;
    return RunTests(argc, argv);
}
