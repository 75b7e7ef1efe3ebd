#include "TestApplication.h"

#include <gmock/gmock.h>

#include <QApplication>

#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

void UseTestPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunTestsInApplication(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    return RunTests(argc, argv);
}

// The program-wide log exists, off, as it does in the program when "dolog.txt"
// is missing; LogCapture turns it on. The debug list and the data lists exist,
// empty, as they do when the info folder is missing.
int RunTests(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    MLog quietLog;
    Log = &quietLog;
    StringList debugList;
    DebugList = &debugList;
    MAssignmentList dataLists[5];
    MAssignmentList** globals[] = {&UrlSubstitutes, &FeedRedirects, &EmailCorrections, &LarvidList,
                                   &OnlineVideoList};
    for (int i = 0; i < 5; ++i) *globals[i] = &dataLists[i];
    const int result = RUN_ALL_TESTS();
    for (MAssignmentList** global : globals) *global = nullptr;
    Log = nullptr;
    DebugList = nullptr;
    return result;
}
