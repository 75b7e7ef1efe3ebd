/*
 * Checks that every picture function gives an icon that draws, at sizes 16, 29 and 32, a square
 * image with a visible shape that is neither empty nor a filled square and has some colour. The
 * disabled form must have the same visible pixels, all grey.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "ui/Pictures.h"

namespace {

// Pairs a name shown by SCOPED_TRACE with the function that makes the icon.
struct Named {
    const char* name;
    QIcon (*picture)();
};

// Opaque enough to be seen.
bool Visible(QRgb pixel) {
    // A pixel counts as visible when its alpha is above 128 out of 255.
    return qAlpha(pixel) > 128;
}

TEST(Pictures, EachDrawsItsShapeAndAGreyShapeWhenDisabled) {
    for (const Named& named : {Named{"Add", AddPicture}, Named{"Delete", DeletePicture},
                               Named{"MoveUp", MoveUpPicture}, Named{"MoveDown", MoveDownPicture},
                               Named{"Find", FindPicture}, Named{"BRefresh", BRefreshGlyph},
                               Named{"BDelete", BDeleteGlyph}, Named{"BSetting", BSettingGlyph},
                               Named{"BAbout", BAboutGlyph}, Named{"BOpen", BOpenGlyph},
                               Named{"BNext", BNextGlyph}, Named{"Application", ApplicationIcon}}) {
        SCOPED_TRACE(named.name);
        const QIcon icon = named.picture();
        for (int size : {16, 29, 32}) {
            const QImage normal = icon.pixmap(size, QIcon::Normal).toImage();
            const QImage disabled = icon.pixmap(size, QIcon::Disabled).toImage();
            ASSERT_EQ(normal.size(), QSize(size, size));
            int shown = 0, coloured = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb pixel = normal.pixel(x, y);
                    const QRgb grey = disabled.pixel(x, y);
                    // the same shape in both modes
                    EXPECT_EQ(Visible(pixel), Visible(grey)) << x << "," << y;
                    if (!Visible(pixel)) continue;
                    ++shown;
                    // A pixel counts as coloured when its red, green and blue values are not all
                    // equal.
                    if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) ++coloured;
                    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
                }
            }
            // a shape, neither empty nor a filled square, in colour
            EXPECT_GT(shown, size * size / 8);
            EXPECT_LT(shown, size * size);
            EXPECT_GT(coloured, 0);
        }
    }
}

}  // namespace
