#include "ProgramModules.h"

#include "engine/UVelkaro.h"
#include "toolbox/UDBWStringList.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"
#include "toolbox/UProgress.h"
#include "toolbox/Utools.h"

std::vector<ModuleSteps> ProgramModules() {
    return {
        // The debug list is first up and last down: every later step may add to it.
        {"ULog", ULogStartUp, ULogShutDown},
        // The table files go at exit even when a later start-up step fails.
        {"UDBWStringList", nullptr, UDBWStringListShutDown},
        {"UProgress", UProgressStartUp, UProgressShutDown},
        // Problems in the data files go to the debug list, after this start's separator line.
        {"ULarvidData", ULarvidDataStartUp, ULarvidDataShutDown},
        {"Utools", UtoolsStartUp, UtoolsShutDown},
        // The product identity is set by the main sequence and released first at the end.
        {"UVelkaro", nullptr, UVelkaroShutDown},
    };
}
