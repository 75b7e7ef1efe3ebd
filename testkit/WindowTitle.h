#pragma once

#include <string>

class QWidget;

// The title that the window manager gets for the window of Widget from Qt's X11
// platform: the window's title, followed by " — " and the application's display
// name when one is set and the title does not already end with it. The
// offscreen platform hands no title to anyone, so it is worked out here by the
// X11 platform's own rule. Empty when the window has no native window yet.
std::string WindowManagerTitle(const QWidget* widget);
