#pragma once

#include <QByteArray>
#include <string>

#include "TempFolder.h"

// Puts a stand-in for the desktop's opener (xdg-open) first on the PATH for as
// long as it lives; it records the arguments it was given, one per line.
class FakeOpener {
public:
    FakeOpener();
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The opener runs as a process of its own: waits (at most ten seconds) for
    // its record and returns it; empty when it never ran.
    std::string WaitForRecord() const;
    bool Ran() const { return FileExists(Record()); }

private:
    std::string Record() const { return folder_ / "opened.txt"; }

    ScratchFolder folder_;
    QByteArray oldPath_;
};
