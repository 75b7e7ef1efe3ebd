#pragma once

#include <QFont>
#include <QRect>

class QDialog;
class QWidget;

// The look the program's windows share.

// Tahoma (or the desktop's stand-in for it), Pixels high.
QFont TahomaFont(int pixels);

// Makes Form a window with a dialog border: named Name, captioned Caption, a
// fixed client area of Width x Height pixels, no minimise or maximise box, and
// the windows' font, Tahoma 11 pixels high.
void SetupDialogForm(QDialog& form, const char* name, const char* caption, int width, int height);

// Where a control designed at Designed, in Parent's coordinates, goes: inside a
// group box it is moved, by as little as it takes, clear of the box's frame and
// title, which Qt draws wider than the designed margins allow; elsewhere it
// stays where it was designed.
QRect InsideFrame(const QWidget& parent, const QRect& designed);
