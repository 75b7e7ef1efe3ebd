/*
 * Prepares the offscreen Qt platform and runs the googletest suite.
 */
#include "TestApplication.h"

#include <gmock/gmock.h>

#include <QByteArray>
#include <QtGlobal>

void UseTestPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunTests(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Returns zero when every test passes.
    return RUN_ALL_TESTS();
}
