#pragma once

#include <functional>

// Runs the event loop until Done holds, at most Patience milliseconds (a limit
// against hanging, not a timing check); returns whether Done holds. Unlike
// QTest::qWait, qWaitFor and QTRY_*, which sleep between rounds of events and
// make every web page take seconds to load, it polls every few milliseconds
// while the loop runs.
bool WaitUntil(const std::function<bool()>& done, int patience = 90000);
