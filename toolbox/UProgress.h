#pragma once

#include <functional>
#include <memory>
#include <string>

class TFWorking;

// The tracker's clock: a point in time in seconds on a steady scale, whose zero
// lies long ago. Tests install a clock they drive themselves.
using ProgressClock = std::function<double()>;
// Seconds since an unspecified fixed start (the system's monotonic clock).
double MonotonicSeconds();

// Tracks a long operation on the progress window: the caption, a bar, the
// elapsed time and an estimate of the remaining time, the percentage done in the
// window's title. The window is refreshed at most every half second, however
// often steps are counted. An interactive operation gets a Stop button, and each
// refresh lets the application process its pending messages.
//
// Calling order: Start; for each unit of work Step (and, when interactive, a
// test of Stopped that ends the loop); finally Finish.
class MProgress {
public:
    explicit MProgress(ProgressClock clock = MonotonicSeconds);
    virtual ~MProgress();
    MProgress(const MProgress&) = delete;
    MProgress& operator=(const MProgress&) = delete;

    // Resets the tracker for a new operation and shows the window centred on the
    // screen. A maximum below the minimum is raised to the minimum.
    void Start(const std::string& Caption, int Min, int Max, bool Interactive, bool ShowBar);
    // Counts one unit of work and refreshes the window when more than half a
    // second has passed since the last refresh. While the window is hidden no
    // step is counted; an interactive operation whose window the user closed
    // still processes pending messages as often as a shown one would.
    void Step();
    // The operation waits (a download that the server is slow to answer): an
    // interactive operation's window is refreshed as by a step, at most every
    // half second, without counting one; so the windows paint and Stop can be
    // pressed while it waits. The user's close of the window only stops the
    // refreshing. Nothing happens for any other operation, or after Finish.
    void Waiting();
    // Closes (hides) the window.
    void Finish();

    TFWorking* Window() const { return window_.get(); }

    // The clock time of the last refresh; zero (long ago) at creation, kept by Start.
    double LastRefresh = 0;
    // Steps counted since the last refresh, not yet added to the bar.
    int PendingSteps = 0;
    // The clock time at which the current operation started.
    double StartTime = 0;
    // The Stop button is shown and every refresh processes pending messages.
    bool Interactive = false;
    // Set by the Stop button, cleared by Start.
    bool Stopped = false;
    // The bar, the percentage and the remaining-time estimate are shown.
    bool ShowBar = false;

private:
    void Refresh(double now);
    // Refresh, when more than half a second has passed since the last one.
    void RefreshWhenDue();
    // For an interactive operation whose window the user has closed: pending
    // messages processed, by the same half-second rule, with no refresh.
    void AnswerWhenDue();
    void CentreOnScreen();

    std::unique_ptr<TFWorking> window_;
    ProgressClock clock_;
    // Between Start and Finish: a window hidden then was closed by the user.
    bool underway_ = false;
};

// The one tracker of the program, created when the module starts.
extern MProgress* Progress;

void UProgressStartUp();
// Frees Progress and its window (the program no longer uses them by then).
void UProgressShutDown();
