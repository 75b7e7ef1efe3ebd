// The entry of every test program above the platform that shows no web page:
// the program's objects are in their quiet state (the log off, as in the
// program without "dolog.txt"; LogCapture turns it on).
#include <QApplication>

#include "ProgramGlobals.h"
#include "TestApplication.h"

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    ProgramGlobals globals;
    return RunTests(argc, argv);
}
