#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

// The signals by which the desktop and the terminal ask a program to end:
// SIGTERM (the window manager's "End Process", a shutdown), SIGINT (Ctrl+C) and
// SIGHUP (the session or the terminal going away). While a QuitSignals lives,
// none of them ends the process at once: the handler only writes the signal's
// number into a pipe, and the event loop that is running reads it and emits
// Received, so the program can end as if the user had closed it.
//
// The first signal read gives all three back their action from before, by
// default the end of the process: a second one, while the program is still
// busy ending, ends it at once. A signal that was ignored when the QuitSignals
// was made (nohup) stays ignored.
//
// One QuitSignals at a time; it needs the application object.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    QuitSignals();
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether a signal has come, reading one that no event loop has read yet.
    bool Pending();

signals:
    // The first signal has come (its number); emitted once, by the event loop.
    void Received(int signal);

private:
    void ReadPipe();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;  // the first signal read, 0 while none
};
