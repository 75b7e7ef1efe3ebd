/*
 * Installs itself as the global Progress on construction and restores the previous pointer when
 * destroyed.
 */
#include "ProgressInPlace.h"

#include <utility>

ProgressInPlace::ProgressInPlace(ProgressClock clock)
    : MProgress(std::move(clock)), previous_(Progress) {
    Progress = this;
}

ProgressInPlace::~ProgressInPlace() {
    Progress = previous_;
}
