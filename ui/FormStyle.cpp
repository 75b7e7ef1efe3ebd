/*
 * Gives the program's dialogs a shared look: a Tahoma font sized in pixels, a fixed-size dialog
 * window set up with that font, and a placement rule that moves a control designed inside a group
 * box clear of the box's frame.
 */
#include "FormStyle.h"

#include <QDialog>
#include <QGroupBox>
#include <algorithm>

QFont TahomaFont(int pixels) {
    QFont font("Tahoma");
    font.setPixelSize(pixels);
    return font;
}

void SetupDialogForm(QDialog& form, const char* name, const char* caption, int width, int height) {
    form.setObjectName(name);
    form.setWindowTitle(caption);
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    form.setFont(TahomaFont(11));
    form.setFixedSize(width, height);
}

QRect InsideFrame(const QWidget& parent, const QRect& designed) {
    if (!qobject_cast<const QGroupBox*>(&parent)) return designed;
    const QRect inside = parent.contentsRect();
    QRect placed = designed;
    // The left edge may range from the inside's left to the last column where the whole control
    // still fits (right minus width plus one); max keeps that range valid for a control wider than
    // the box, which then goes to the inside's left. Example: inside 8..107, width 30: left 2
    // becomes 8, left 90 becomes 78.
    placed.moveLeft(std::clamp(designed.left(), inside.left(),
                               std::max(inside.left(), inside.right() - designed.width() + 1)));
    placed.moveTop(std::clamp(designed.top(), inside.top(),
                              std::max(inside.top(), inside.bottom() - designed.height() + 1)));
    return placed;
}
