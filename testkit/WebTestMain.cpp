// The entry of the platform's test programs that create web-browser controls:
// the browser engine is prepared before the application object exists, as in
// the program, and the controls share a throw-away profile, removed once the
// engine is down.
#include <QApplication>
#include <QTemporaryDir>

#include "TestApplication.h"
#include "platform/WebBrowser.h"

int main(int argc, char** argv) {
    PrepareWebBrowsers();
    QTemporaryDir profile;
    UseBrowserProfileFolder(profile.path().toStdString());
    UseTestPlatform();
    QApplication application(argc, argv);
    return RunTests(argc, argv);
}
