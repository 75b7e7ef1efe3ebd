/*
 * Checks that ProgramFolder gives the executable's folder with a trailing slash, whatever the
 * current folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/ProgramFolder.h"
#include "testkit/TempFolder.h"

namespace {

TEST(ProgramFolder, IsTheRunningExecutablesFolderWhateverTheCurrentFolder) {
    ScratchCurrentFolder elsewhere;
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

}  // namespace
