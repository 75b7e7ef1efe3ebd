#include "TestApplication.h"

#include <gmock/gmock.h>

#include <QApplication>

#include "ProgramGlobals.h"

void UseTestPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunTestsInApplication(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    return RunTests(argc, argv);
}

int RunTests(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // The log is off, as in the program without "dolog.txt"; LogCapture turns it on.
    ProgramGlobals globals;
    return RUN_ALL_TESTS();
}
