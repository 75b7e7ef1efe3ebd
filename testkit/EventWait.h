#pragma once

#include <functional>

class QObject;

// Runs the event loop until Done holds, at most Patience milliseconds (a limit
// against hanging, not a timing check); returns whether Done holds. Unlike
// QTest::qWait, qWaitFor and QTRY_*, which sleep between rounds of events and
// make every web page take seconds to load, it polls every few milliseconds
// while the loop runs.
bool WaitUntil(const std::function<bool()>& done, int patience = 90000);

// Acts once, as soon as Ready holds, from within whichever loop processes the
// events then (a modal window's, a long operation's refreshes): Ready is looked
// at every few milliseconds while events are processed, for as long as Owner
// lives.
void WhenReady(QObject* owner, std::function<bool()> ready, std::function<void()> act);
