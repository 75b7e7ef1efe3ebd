#include "MainSequence.h"

#include "ProgramModules.h"
#include "UVelkaro.h"
#include "platform/ApplicationTitle.h"
#include "toolbox/ULog.h"

int RunMainSequence(const std::function<int(MVelkaro&)>& mainPart) {
    ModuleChain modules(ProgramModules());
    SetEdition(1);
    // The application's title: the browser window's caption, and the caption
    // of plain message boxes.
    SetApplicationTitle(ProgramTitle);

    Log = new MLog();
    Log->Start(1);
    Engine = new MVelkaro();
    const int status = mainPart(*Engine);

    delete Engine;
    Engine = nullptr;
    Log->Add("Quitting", 1);
    delete Log;
    Log = nullptr;
    modules.ShutDown();
    return status;
}
