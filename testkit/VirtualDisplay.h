#pragma once

#include <QProcess>
#include <map>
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
    // What a program started on this display needs in its environment.
    std::map<std::string, std::string> ProgramEnvironment() const { return OnDisplay(name_); }
    // The same for the display named Display (":N").
    static std::map<std::string, std::string> OnDisplay(const std::string& display);

private:
    QProcess server_;
    std::string name_;
};
