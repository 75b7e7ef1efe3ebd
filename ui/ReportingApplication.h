#pragma once

#include <QApplication>
#include <exception>

// The program's application object: Qt's, with the error handling of the
// program's message loop. An error raised while a window handles an event (a
// click, a key, a timer, a finished page) never crosses Qt's event loop: it is
// reported in an error message box and the program goes on.
class ReportingApplication : public QApplication {
    Q_OBJECT

public:
    ReportingApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Reports an error that an event handler raised: in an error message box (and
// on standard error); the program goes on. Never raises itself.
void HandleException(const std::exception& error) noexcept;

// Runs Handler, an event handler that Qt calls; an error it raises is reported
// by HandleException, so that no error passes through Qt's own code.
template <typename Handler>
void Guarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

// Connects Signal of Sender to Handler, an operation of Receiver that takes
// no argument, run inside Guarded: the way a window binds its event handlers.
template <typename Sender, typename Signal, typename Receiver>
void ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                    void (Receiver::*handler)()) {
    QObject::connect(sender, signal, receiver,
                     [receiver, handler] { Guarded([&] { (receiver->*handler)(); }); });
}

// Reports an error that ends the program: always on standard error, and in an
// error message box when the program has a display to show it on.
void ShowFatalError(const std::exception& error) noexcept;
