#pragma once

#include <vector>

#include "platform/ModuleChain.h"

// The program's own modules in their start-up order. The main sequence
// (MainSequence.h) starts them through a ModuleChain, which shuts them down in
// reverse.
std::vector<ModuleSteps> ProgramModules();
