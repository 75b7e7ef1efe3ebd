/*
 * Puts a script named xdg-open first on PATH, which writes its arguments, one per line, into a
 * record file; the destructor restores PATH.
 */
#include "FakeOpener.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>
#include <filesystem>

FakeOpener::FakeOpener() {
    // Written aside and renamed, so a reader never sees half a record.
    WriteWholeFile(folder_ / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Record() +
                                             ".part\"\nmv \"" + Record() + ".part\" \"" + Record() +
                                             "\"\n");
    // Makes the script executable.
    std::filesystem::permissions(folder_ / "xdg-open", std::filesystem::perms::owner_all);
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder_.Path()) + ":" + oldPath_);
}

FakeOpener::~FakeOpener() {
    qputenv("PATH", oldPath_);
}

std::string FakeOpener::WaitForRecord() const {
    QElapsedTimer clock;
    clock.start();
    while (!Ran() && clock.elapsed() < 10000) QThread::msleep(10);
    return Ran() ? ReadWholeFile(Record()) : "";
}
