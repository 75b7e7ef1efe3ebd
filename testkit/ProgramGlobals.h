#pragma once

#include <memory>
#include <optional>

// The program-wide objects that toolbox and engine code reach for: the log, the
// debug list and the five data lists, the lists empty as the program has them
// when the info folder is missing. Without a level the log is off, as it is
// without "dolog.txt"; with one it is on at that level in window mode, started
// in a scratch folder that becomes the current folder. Tests and benchmarks
// keep one for as long as they run; what was in place before comes back after.
class ProgramGlobals {
public:
    explicit ProgramGlobals(std::optional<int> logLevel = std::nullopt);
    ~ProgramGlobals();
    ProgramGlobals(const ProgramGlobals&) = delete;
    ProgramGlobals& operator=(const ProgramGlobals&) = delete;

private:
    struct Objects;
    std::unique_ptr<Objects> objects_;
};
