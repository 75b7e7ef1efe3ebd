#pragma once

// A copy of the driver alone in a folder of its own, run as one would by hand:
// the fixture of the driver's tests.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

#include "testkit/CopiedProgram.h"
#include "testkit/LocalSite.h"
#include "testkit/TempFolder.h"

// The lines, each ended by End.
inline std::string Lines(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

using Arguments = std::vector<std::string>;
using Variables = std::map<std::string, std::string>;

class DriverCopy : public ::testing::Test {
protected:
    DriverCopy() { site_.Serve("/count.php", "1", "text/plain"); }

    ProgramRun Run(const Arguments& arguments, const Variables& environment = {}) {
        return driver_.Run(Options(arguments, environment));
    }

    // Without a display and without a platform named: the driver picks the
    // off-screen one itself.
    RunOptions Options(const Arguments& arguments, const Variables& environment) const {
        RunOptions options;
        options.arguments = arguments;
        options.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
        options.environment = {{"VELKARO_COUNTER_URL", site_.Url("/count.php?source=velkaro")},
                               {"VELKARO_INFO_FILE_URL", site_.Url("/Info.ini")}};
        for (const auto& [name, value] : environment) options.environment[name] = value;
        options.addressSpace = addressSpace_;
        options.fileSize = fileSize_;
        return options;
    }

    LocalSite site_;
    CopiedProgram driver_{VELKARO_DRIVER};
    const ScratchFolder& programFolder_ = driver_.ProgramFolder();
    const ScratchFolder& currentFolder_ = driver_.CurrentFolder();
    rlim_t addressSpace_ = RLIM_INFINITY;  // the driver's limits, set before it starts
    rlim_t fileSize_ = RLIM_INFINITY;
};
