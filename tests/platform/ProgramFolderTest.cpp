#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

TEST(ProgramFolder, IsTheRunningExecutablesFolderWhateverTheCurrentFolder) {
    ScratchCurrentFolder elsewhere;
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

}  // namespace
