#include "ProgramGlobals.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <fstream>

#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

namespace {

const std::array<MAssignmentList**, 5> kDataLists{&UrlSubstitutes, &FeedRedirects,
                                                  &EmailCorrections, &LarvidList, &OnlineVideoList};

}  // namespace

struct ProgramGlobals::Objects {
    std::optional<QTemporaryDir> folder;
    MLog log;
    StringList debugList;
    std::array<MAssignmentList, 5> dataLists;
    MLog* previousLog = Log;
    StringList* previousDebugList = DebugList;
    std::array<MAssignmentList*, 5> previousDataLists{};
};

ProgramGlobals::ProgramGlobals(std::optional<int> logLevel)
    : objects_(std::make_unique<Objects>()) {
    if (logLevel) {
        objects_->folder.emplace();
        QDir::setCurrent(objects_->folder->path());
        std::ofstream("dolog.txt") << *logLevel << "\r\n";
        objects_->log.Start(1);
    }
    Log = &objects_->log;
    DebugList = &objects_->debugList;
    for (std::size_t i = 0; i < kDataLists.size(); ++i) {
        objects_->previousDataLists[i] = *kDataLists[i];
        *kDataLists[i] = &objects_->dataLists[i];
    }
}

ProgramGlobals::~ProgramGlobals() {
    for (std::size_t i = 0; i < kDataLists.size(); ++i)
        *kDataLists[i] = objects_->previousDataLists[i];
    DebugList = objects_->previousDebugList;
    Log = objects_->previousLog;
}
