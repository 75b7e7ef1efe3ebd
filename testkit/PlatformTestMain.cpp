// The entry of the platform's test programs that show no web page: the
// platform stands alone, so none of the program's objects exist.
#include <QApplication>

#include "TestApplication.h"

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    return RunTests(argc, argv);
}
