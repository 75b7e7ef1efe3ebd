// Every test program runs with a real QApplication on the offscreen platform,
// so widgets can be created without a display. The program-wide log exists, off,
// as it does in the program when "dolog.txt" is missing; LogCapture turns it on.
// The data lists exist, empty, as they do when the info folder is missing.
#include <QApplication>
#include <gmock/gmock.h>

#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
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
