#pragma once

#include <QToolButton>

class QIcon;

// The speed button of the browser window's panel: a flat 29 x 29 button that
// shows its hint and a glyph with a normal and a disabled picture. Its class
// name is "TSpeedButton", which is how the window finds its buttons.
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    // At Left, Top 7 on Parent.
    TSpeedButton(QWidget* parent, int left, const char* hint, const QIcon& glyph);

    static constexpr int kSize = 29;
    static constexpr int kTop = 7;
};
