#pragma once

#include <string>

// The application's title: the caption of the program's main window and of its
// plain message boxes. It is kept here, not as Qt's application display name:
// on X11 Qt appends the display name to the title of every window it shows, so
// the window manager would show "Settings — Velkaro 2.3" for "Settings".
void SetApplicationTitle(const std::string& title);
// Empty until it is set.
const std::string& ApplicationTitle();
