#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "toolbox/ULog.h"

// Turns the program log on at Level, in window mode, for as long as it lives,
// in a scratch current folder; the lines written are read back from the log
// window. The log that was in place before returns afterwards.
class LogCapture {
public:
    explicit LogCapture(int level = 2);
    ~LogCapture();

    const std::vector<std::string>& Lines() const;
    // Every line joined with "\n", for finding a text anywhere in the log.
    std::string Text() const;

private:
    ScratchCurrentFolder folder_;
    std::unique_ptr<MLog> log_;
    MLog* previous_;
};
