#pragma once

#include <QFont>

class QDialog;

// The look the program's windows share.

// Tahoma (or the desktop's stand-in for it), Pixels high.
QFont TahomaFont(int pixels);

// Makes Form a window with a dialog border: named Name, captioned Caption, a
// fixed client area of Width x Height pixels, no minimise or maximise box, and
// the windows' font, Tahoma 11 pixels high.
void SetupDialogForm(QDialog& form, const char* name, const char* caption, int width, int height);
