#include "FormStyle.h"

#include <QDialog>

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
