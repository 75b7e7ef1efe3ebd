#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"

// What a program run left behind it.
struct ProgramRun {
    int exitCode = -1;        // the status it ended with; -1 when a signal ended it
    bool crashed = false;     // ended by a signal, an abort among them
    bool timedOut = false;    // killed when its time ran out
    std::string output;       // all it wrote to standard output
    std::string errors;       // all it wrote to standard error, then why it was killed
    long peakKilobytes = 0;   // its peak resident memory, as the system counts it
    double milliseconds = 0;  // from its start to its end
};

// How a program is run. The environment is the test's own, less Unset, with
// Environment added over it.
struct RunOptions {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::vector<std::string> unset;
    // The current folder; empty: the copy's current folder (CopiedProgram::Run and
    // Start) or the caller's own (RunningProgram).
    std::string folder;
    // Its limits: address space (RLIMIT_AS) and the size any file may grow to
    // (RLIMIT_FSIZE; a write past it fails with EFBIG, as on a full disk).
    rlim_t addressSpace = RLIM_INFINITY;
    rlim_t fileSize = RLIM_INFINITY;
    std::chrono::milliseconds patience{60000};  // then it is killed
    // Called with each line it writes to standard output as the line comes
    // (without its line end), and the milliseconds since its start.
    std::function<void(const std::string& line, double milliseconds)> onOutputLine;
};

// A program started and not yet waited for.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const RunOptions& options);
    ~RunningProgram();  // kills it if it still runs
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Reads what it writes until it ends or its patience runs out (then it is
    // killed), and returns what it left.
    ProgramRun Wait();
    // Ends it at once, as a kill from outside does, and waits for it.
    ProgramRun Kill();
    // Sends it Signal, as the desktop or a terminal does; waits for nothing.
    void Signal(int signal);

private:
    void ReadUntilEnd();
    // Reads once from Pipe when Ready; false when nothing more came.
    bool ReadWhatIsThere(int& pipe, bool ready);
    ProgramRun Reap();

    RunOptions options_;
    pid_t pid_ = -1;
    int outputPipe_ = -1;
    int errorPipe_ = -1;
    std::string pendingLine_;
    ProgramRun run_;
    std::chrono::steady_clock::time_point start_;
};

// A copy of one of the project's programs alone in a scratch program folder,
// with a scratch current folder beside it: the program as a user installs and
// starts it, whose files a test writes before the run and reads after it.
class CopiedProgram {
public:
    CopiedProgram() = default;
    explicit CopiedProgram(const std::string& program) { Install(program); }

    // Copies the program file at Path into the program folder.
    void Install(const std::string& path);

    const ScratchFolder& ProgramFolder() const { return programFolder_; }
    const ScratchFolder& CurrentFolder() const { return currentFolder_; }
    const std::string& Program() const { return program_; }  // the copy

    ProgramRun Run(RunOptions options = {}) const;
    std::unique_ptr<RunningProgram> Start(RunOptions options = {}) const;

private:
    RunOptions InCurrentFolder(RunOptions options) const;

    ScratchFolder programFolder_;
    ScratchFolder currentFolder_;
    std::string program_;
};
