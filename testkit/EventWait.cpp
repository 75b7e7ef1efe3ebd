/*
 * Polls a condition every 5 ms on the Qt event loop. WaitUntil runs its own nested loop and quits
 * it once the condition holds or patience passes; WhenReady relies on whichever loop runs.
 */
#include "EventWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool WaitUntil(const std::function<bool()>& done, int patience) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > patience) loop.quit();
    });
    poll.start(5);
    // An already true condition returns without entering the loop.
    if (!done()) loop.exec();
    return done();
}

void WhenReady(QObject* owner, std::function<bool()> ready, std::function<void()> act) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout,
                     [poll, ready = std::move(ready), act = std::move(act)] {
                         if (!ready()) return;
                         poll->stop();
                         // Deleted later, as this runs inside the timer's own signal.
                         poll->deleteLater();
                         act();
                     });
    poll->start(5);
}
