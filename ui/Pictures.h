#pragma once

#include <QIcon>

// The program's own pictures, drawn in code so that they look the same on every
// desktop and need no image files. Each one paints itself sharply at any size;
// its Disabled mode is the same shape in greys, for buttons that are switched off.

// The tool-button pictures of the settings dialog, in the order of its image list.
QIcon AddPicture();       // 0: add
QIcon DeletePicture();    // 1: delete
QIcon MoveUpPicture();    // 2: move up
QIcon MoveDownPicture();  // 3: move down
QIcon FindPicture();      // 4: find

// The glyphs of the browser window's speed buttons, named after the buttons.
QIcon BRefreshGlyph();  // look up new links
QIcon BDeleteGlyph();   // delete all links
QIcon BSettingGlyph();  // settings
QIcon BAboutGlyph();    // about
QIcon BOpenGlyph();     // open the link in the user's own browser
QIcon BNextGlyph();     // next link

// The application's icon (windows, the about box).
QIcon ApplicationIcon();
