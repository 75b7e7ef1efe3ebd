#pragma once

#include "toolbox/UProgress.h"

// A progress tracker of the caller's own in place of the program's one
// (Progress) for as long as it lives, on Clock: fresh, its window hidden and
// its last refresh long ago. What was in place before comes back after.
class ProgressInPlace : public MProgress {
public:
    explicit ProgressInPlace(ProgressClock clock = MonotonicSeconds);
    ~ProgressInPlace() override;

private:
    MProgress* previous_;
};
