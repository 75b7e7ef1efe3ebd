#pragma once

#include <QProcess>
#include <string>

// An X display of its own (Xvfb) for as long as it lives, for the tests that
// need a real X server: a window manager's view of the windows, OpenGL pages.
// Name() is ":N", or empty when the server did not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    std::string Name() const { return name_; }

private:
    QProcess server_;
    std::string name_;
};
