#include "TestApplication.h"

#include <gmock/gmock.h>

#include <QApplication>

#include "ProgramGlobals.h"

int RunTestsInApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // The log is off, as in the program without "dolog.txt"; LogCapture turns it on.
    ProgramGlobals globals;
    return RUN_ALL_TESTS();
}
