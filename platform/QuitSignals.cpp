#include "QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <iterator>

#include "platform/Errors.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 while no QuitSignals lives.
volatile sig_atomic_t writeEnd = -1;

// Runs at any point of the program: nothing but a write, which is safe there.
extern "C" void WriteSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) {
        // A full pipe drops the byte: signals are waiting to be read already.
        const ssize_t written = ::write(writeEnd, &number, 1);
        static_cast<void>(written);
    }
    errno = saved;
}

// What each of kSignals did before the QuitSignals caught it.
struct sigaction before[std::size(kSignals)];

void Catch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &before[i]);
        // Ignored by the one who started the program (nohup, a background job
        // of a script): it stays ignored, as they asked.
        if (before[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = WriteSignal;
        sigemptyset(&action.sa_mask);
        // A download or a file waiting in a system call goes on after the write.
        action.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &action, nullptr);
    }
}

void Release() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &before[i], nullptr);
}

}  // namespace

QuitSignals::QuitSignals() {
    if (writeEnd >= 0) throw Exception("Only one QuitSignals at a time");
    // Close-on-exec: the browser's helper processes must not hold the pipe.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception("Cannot create the pipe for the signals that end the program");
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadPipe(); });
    Catch();
}

QuitSignals::~QuitSignals() {
    if (received_ == 0) Release();
    writeEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

bool QuitSignals::Pending() {
    ReadPipe();
    return received_ != 0;
}

void QuitSignals::ReadPipe() {
    unsigned char numbers[64];
    ssize_t count = 0;
    int first = 0;
    while ((count = ::read(pipe_[0], numbers, sizeof numbers)) > 0)
        if (first == 0) first = numbers[0];
    if (first == 0 || received_ != 0) return;
    received_ = first;
    Release();
    emit Received(received_);
}
