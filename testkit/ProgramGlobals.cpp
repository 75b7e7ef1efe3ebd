/*
 * Swaps in fresh program-wide objects, remembering each pointer it replaces, and puts them back on
 * destruction. Objects lives on the heap, so the addresses the globals point at stay fixed. With
 * windows and a level, a LogCapture installs the log itself; otherwise a plain MLog owned here is
 * installed.
 */
#include "ProgramGlobals.h"

#include <array>

#include "LogCapture.h"
#include "ProgressInPlace.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

namespace {

// Addresses of the five global pointers, so the constructor and destructor can save, redirect and
// restore them by index in one loop.
const std::array<MAssignmentList**, 5> kDataLists{&UrlSubstitutes, &FeedRedirects,
                                                  &EmailCorrections, &LarvidList, &OnlineVideoList};

}  // namespace

struct ProgramGlobals::Objects {
    std::optional<LogCapture> windowLog;  // the log on, in its window
    MLog log;                             // otherwise
    // These initializers read the current globals when Objects is made, before the constructor
    // replaces them.
    MLog* previousLog = Log;
    StringList debugList;
    StringList* previousDebugList = DebugList;
    std::array<MAssignmentList, 5> dataLists;
    std::array<MAssignmentList*, 5> previousDataLists{};
    std::optional<ProgressInPlace> progress;
};

ProgramGlobals::ProgramGlobals(std::optional<int> logLevel, ProgramWindows windows)
    : objects_(std::make_unique<Objects>()) {
    const bool withWindows = windows == ProgramWindows::Available;
    if (logLevel && withWindows) {
        objects_->windowLog.emplace(*logLevel);
    } else {
        if (logLevel) {
            objects_->log.Enabled = true;
            objects_->log.Level = *logLevel;
        }
        Log = &objects_->log;
    }
    DebugList = &objects_->debugList;
    for (std::size_t i = 0; i < kDataLists.size(); ++i) {
        objects_->previousDataLists[i] = *kDataLists[i];
        *kDataLists[i] = &objects_->dataLists[i];
    }
    if (withWindows) objects_->progress.emplace();
}

ProgramGlobals::~ProgramGlobals() {
    // The progress tracker goes first, before the lists and log it was made after.
    objects_->progress.reset();
    for (std::size_t i = 0; i < kDataLists.size(); ++i)
        *kDataLists[i] = objects_->previousDataLists[i];
    DebugList = objects_->previousDebugList;
    objects_->windowLog.reset();
    Log = objects_->previousLog;
}
