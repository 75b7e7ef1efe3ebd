// The program's entry: the window toolkit first, then the program's own modules,
// which shut down in reverse order however the program ends.
#include <QApplication>
#include <cstdio>

#include "engine/ProgramModules.h"
#include "platform/Errors.h"
#include "ui/Pictures.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setWindowIcon(ApplicationIcon());
    try {
        ModuleChain modules(ProgramModules());
        modules.ShutDown();
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
