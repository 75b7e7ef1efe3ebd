#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/ProgramFolder.h"
#include "support/TempFolder.h"

namespace {

TEST(ProgramFolder, IsTheRunningExecutablesFolderWhateverTheCurrentFolder) {
    ScratchCurrentFolder elsewhere;
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

}  // namespace
