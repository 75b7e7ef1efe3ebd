#include "SpeedButton.h"

#include <QIcon>

namespace {

constexpr int kGlyphPixels = 20;

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent, int left, const char* hint, const QIcon& glyph)
    : QToolButton(parent) {
    setGeometry(left, kTop, kSize, kSize);
    setAutoRaise(true);  // flat: the frame shows only under the mouse
    setToolTip(hint);
    setIcon(glyph);  // its Disabled mode is the picture of a switched-off button
    setIconSize({kGlyphPixels, kGlyphPixels});
    setFocusPolicy(Qt::NoFocus);
}
