/*
 * Starts a program as a child process with its own arguments, environment, folder and limits,
 * collects its standard output and error through two pipes, and reports how it ended.
 * RunningProgram's constructor prepares every string, pointer and pipe before the fork, so the
 * child runs only BecomeProgram's plain system calls before execve. Wait and Kill both read until
 * the program ends and then reap it. Reap sets pid_ to -1, after which Wait, Kill and the
 * destructor just return or leave the stored run_. CopiedProgram runs its copied file, in its
 * scratch current folder unless the options name another.
 */
#include "CopiedProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Copies the test's own variables into a sorted map, drops each name in unset, then sets each pair
// in environment, so a name both unset and given keeps the given value: PATH=/bin, unset {PATH}
// and environment {PATH: /x} give PATH=/x.
std::vector<std::string> Environment(const RunOptions& options) {
    std::map<std::string, std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string assignment = *variable;
        const std::size_t equals = assignment.find('=');
        if (equals != std::string::npos)
            variables[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    for (const std::string& name : options.unset) variables.erase(name);
    for (const auto& [name, value] : options.environment) variables[name] = value;
    std::vector<std::string> assignments;
    for (const auto& [name, value] : variables) assignments.push_back(name + "=" + value);
    return assignments;
}

// The pointers point into the strings of texts, so texts must stay alive and unchanged until
// execve; the trailing null ends the list as execve expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Says on standard error (the pipe by then) which step failed, and ends the child.
[[noreturn]] void Fail(const char* step) {
    const char prefix[] = "cannot start the program: ";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    written = write(STDERR_FILENO, step, strlen(step));
    written = write(STDERR_FILENO, "\n", 1);
    // The parent then sees exit code 127; _exit runs no exit handlers and flushes none of the
    // buffers copied from the parent.
    _exit(127);
}

// Between fork and exec only calls that are safe in a child of a threaded
// process: everything it needs is prepared before the fork.
[[noreturn]] void BecomeProgram(const char* program, char** arguments, char** environment,
                                const char* folder, int output, int errors, rlim_t addressSpace,
                                rlim_t fileSize) {
    // Redirected first, so that later failures reach the errors pipe; if this fails there is
    // nowhere to report, so the child ends silently. The pipes' own ends are close-on-exec, and
    // only these copies survive execve.
    if (dup2(output, STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0) _exit(127);
    // Reading input gives end of file instead of the test's own input; if /dev/null cannot be
    // opened, the inherited input stays.
    const int input = open("/dev/null", O_RDONLY);
    if (input >= 0) dup2(input, STDIN_FILENO);
    // An empty folder keeps the caller's current folder.
    if (*folder != '\0' && chdir(folder) != 0) Fail("chdir");
    // As the desktop or a terminal starts it, whatever started the tests: the
    // signals that ask a program to end are not ignored.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &byDefault, nullptr);
    // RLIM_INFINITY means no limit is set; both soft and hard limits are set, so the program
    // cannot raise the limit again.
    if (addressSpace != RLIM_INFINITY) {
        const rlimit limit{addressSpace, addressSpace};
        if (setrlimit(RLIMIT_AS, &limit) != 0) Fail("setrlimit RLIMIT_AS");
    }
    if (fileSize != RLIM_INFINITY) {
        // An ignored SIGXFSZ survives exec: the write fails instead of ending the program.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, nullptr);
        // Only the soft limit changes; the hard limit is kept as getrlimit read it.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSize;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) Fail("setrlimit RLIMIT_FSIZE");
    }
    execve(program, arguments, environment);
    Fail("execve");
}

}  // namespace

RunningProgram::RunningProgram(const std::string& program, const RunOptions& options)
    : options_(options) {
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> arguments = Pointers(argumentTexts);
    std::vector<std::string> environmentTexts = Environment(options);
    std::vector<char*> environment = Pointers(environmentTexts);

    int output[2], errors[2];
    // Close-on-exec keeps these pipes out of any program exec'ed by another thread, where a write
    // end left open would hold off end of file.
    if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        throw std::runtime_error("cannot make a pipe");
    }
    // Taken just before the fork, so both patience and the run's milliseconds count from here.
    start_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0)
        BecomeProgram(program.c_str(), arguments.data(), environment.data(), options.folder.c_str(),
                      output[1], errors[1], options.addressSpace, options.fileSize);
    // The parent must close its write ends, or its reads would never reach end of file; this also
    // runs when fork failed.
    close(output[1]);
    close(errors[1]);
    outputPipe_ = output[0];
    errorPipe_ = errors[0];
    if (pid_ < 0) {
        close(outputPipe_);
        close(errorPipe_);
        throw std::runtime_error("cannot start " + program);
    }
}

// A program still running is killed, read to its end and reaped, so no unreaped child remains.
RunningProgram::~RunningProgram() {
    if (pid_ > 0) Kill();
}

ProgramRun RunningProgram::Wait() {
    ReadUntilEnd();
    return Reap();
}

void RunningProgram::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

ProgramRun RunningProgram::Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    ReadUntilEnd();
    return Reap();
}

void RunningProgram::ReadUntilEnd() {
    if (pid_ <= 0) return;
    // The program's end, not its pipes' end, ends the reading: processes it
    // started may keep the pipes open after it is gone.
    const int ended = int(syscall(SYS_pidfd_open, pid_, 0));
    const Clock::time_point deadline = start_ + options_.patience;
    for (bool running = true; running && (outputPipe_ >= 0 || errorPipe_ >= 0);) {
        // Rounded up: cut down, the last fraction of a millisecond would count
        // as none, and the program be killed before its patience ran out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // Killed only once. With a patience of 60000 ms, SIGKILL goes out at the first round after
        // 60000 ms; later rounds wait 100 ms each until the end is seen.
        if (left.count() <= 0 && !run_.timedOut) {
            run_.timedOut = true;
            kill(pid_, SIGKILL);
        }
        pollfd watched[3] = {{ended, POLLIN, 0}, {outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
        // At most 100 ms, so the deadline is looked at often: with 37 ms left, poll waits 37.
        const int wait = run_.timedOut ? 100 : int(std::min<long>(left.count(), 100));
        // A poll failure other than an interrupting signal ends the reading.
        if (poll(watched, 3, wait) < 0 && errno != EINTR) break;
        running = watched[0].revents == 0 && (ended >= 0 || !run_.timedOut);
        ReadWhatIsThere(outputPipe_, watched[1].revents != 0);
        ReadWhatIsThere(errorPipe_, watched[2].revents != 0);
    }
    // What it wrote just before it ended.
    for (int* pipe : {&outputPipe_, &errorPipe_}) {
        if (*pipe < 0) continue;
        // Non-blocking, so a pipe that a left-over process holds open yields EAGAIN, which
        // ReadWhatIsThere reports as false, instead of blocking.
        fcntl(*pipe, F_SETFL, fcntl(*pipe, F_GETFL) | O_NONBLOCK);
        while (*pipe >= 0 && ReadWhatIsThere(*pipe, true)) {
        }
        if (*pipe >= 0) close(*pipe);
        *pipe = -1;
    }
    if (ended >= 0) close(ended);
    // A last line without a line end is passed on too.
    if (options_.onOutputLine && !pendingLine_.empty())
        options_.onOutputLine(pendingLine_, MillisecondsSince(start_));
    pendingLine_.clear();
}

// True when it read something or was interrupted, so a caller may read again. False when not
// ready, on an error, or at end of file, where it also closes the pipe and sets it to -1.
bool RunningProgram::ReadWhatIsThere(int& pipe, bool ready) {
    if (pipe < 0 || !ready) return false;
    char buffer[65536];
    const ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got < 0) return errno == EINTR;
    if (got == 0) {
        close(pipe);
        pipe = -1;
        return false;
    }
    // The pipe is told apart by its address: the member it refers to.
    if (&pipe == &errorPipe_) {
        run_.errors.append(buffer, std::size_t(got));
        return true;
    }
    run_.output.append(buffer, std::size_t(got));
    if (!options_.onOutputLine) return true;
    pendingLine_.append(buffer, std::size_t(got));
    // Only complete lines are passed on; the rest waits in pendingLine_. "ab\r\ncd" passes "ab"
    // and keeps "cd".
    for (std::size_t end; (end = pendingLine_.find('\n')) != std::string::npos;) {
        std::string line = pendingLine_.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pendingLine_.erase(0, end + 1);
        options_.onOutputLine(line, MillisecondsSince(start_));
    }
    return true;
}

ProgramRun RunningProgram::Reap() {
    if (pid_ <= 0) return run_;
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    run_.milliseconds = MillisecondsSince(start_);
    // On Linux ru_maxrss is counted in kilobytes.
    run_.peakKilobytes = usage.ru_maxrss;
    run_.crashed = WIFSIGNALED(status);
    run_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The note follows whatever the program itself wrote to standard error.
    if (run_.timedOut)
        run_.errors += "\n[killed: still running after " +
                       std::to_string(options_.patience.count()) + " ms]\n";
    return run_;
}

void CopiedProgram::Install(const std::string& path) {
    // The copy keeps the file's name; copy_file with its default options throws if that file
    // already exists, so installing the same name twice fails.
    program_ = programFolder_ / std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, program_);
}

RunOptions CopiedProgram::InCurrentFolder(RunOptions options) const {
    if (options.folder.empty()) options.folder = currentFolder_.Path();
    return options;
}

ProgramRun CopiedProgram::Run(RunOptions options) const {
    // The temporary is reaped by Wait, so its destructor kills nothing.
    return RunningProgram(program_, InCurrentFolder(std::move(options))).Wait();
}

std::unique_ptr<RunningProgram> CopiedProgram::Start(RunOptions options) const {
    return std::make_unique<RunningProgram>(program_, InCurrentFolder(std::move(options)));
}
