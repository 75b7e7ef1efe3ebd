#pragma once

#include <memory>
#include <optional>

// Whether the process has an application object on which the log window and
// the progress window can be made (tests and benchmarks), or none (fuzz
// targets).
enum class ProgramWindows { Available, None };

// The program-wide objects that toolbox and engine code reach for, in their
// quiet state: the log, the debug list, the five data lists, empty as the
// program has them when the info folder is missing, and, with windows, the
// progress tracker with its window hidden. Without a level the log is off, as
// it is without "dolog.txt". With one it is on at that level: with windows in
// window mode, started in a scratch folder that becomes the current folder;
// without, in no window at all (every text is formatted, none is kept).
// Tests, benchmarks and fuzz targets keep one for as long as they run; what
// was in place before comes back after.
class ProgramGlobals {
public:
    explicit ProgramGlobals(std::optional<int> logLevel = std::nullopt,
                            ProgramWindows windows = ProgramWindows::Available);
    ~ProgramGlobals();
    ProgramGlobals(const ProgramGlobals&) = delete;
    ProgramGlobals& operator=(const ProgramGlobals&) = delete;

private:
    struct Objects;
    std::unique_ptr<Objects> objects_;
};
