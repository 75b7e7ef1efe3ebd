/*
 * Builds the program's icons from code: each public function wraps one drawing function in a
 * DrawnIcon, and Qt asks that engine to paint or to make a pixmap whenever it needs the icon at
 * some size and mode. paint scales a 32 x 32 canvas onto the rectangle asked for and hands the
 * drawing an Ink that greys every colour when the mode is Disabled. pixmap paints through paint
 * into a transparent pixmap of the size asked for. The drawings share nothing but the painter,
 * whose state paint saves before each drawing and restores after it, so a drawing may translate,
 * scale or change pens freely.
 */
#include "Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

// The colours a picture is drawn with: as given, or as greys for the disabled look.
class Ink {
public:
    explicit Ink(bool disabled) : disabled_(disabled) {}

    QColor operator()(QColor colour) const {
        if (!disabled_) return colour;
        // Light, flat greys keep the shape readable but clearly switched off.
        const int grey = 150 + qGray(colour.rgb()) * 90 / 255;
        return QColor(grey, grey, grey, colour.alpha());
    }

private:
    bool disabled_;
};

// Every picture is drawn on a 32 x 32 canvas and scaled to the size asked for.
using Drawing = void (*)(QPainter&, const Ink&);

class DrawnIcon : public QIconEngine {
public:
    explicit DrawnIcon(Drawing drawing) : drawing_(drawing) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // A 16 x 16 rectangle scales by 0.5, so canvas point (32, 32) lands on its bottom right; a
        // rectangle that is not square stretches the picture.
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        // With no pen, shapes are filled without an outline unless a drawing sets a pen itself.
        painter->setPen(Qt::NoPen);
        drawing_(*painter, Ink(mode == QIcon::Disabled));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The engine's only state is the function pointer, so a copy draws the same picture.
    QIconEngine* clone() const override { return new DrawnIcon(drawing_); }

private:
    Drawing drawing_;
};

QIcon Drawn(Drawing drawing) {
    return QIcon(new DrawnIcon(drawing));
}

QPen Stroke(QColor colour, double width) {
    // Round caps and joins keep the ends of thick lines soft once the picture is scaled down.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An arrow pointing up, filling the canvas's middle column.
void UpArrow(QPainter& p, const Ink& ink, QColor colour) {
    p.setBrush(ink(colour));
    p.setPen(Stroke(ink(colour.darker(130)), 1.5));
    // The tip is at (16, 3), the shoulders span x 3 to 29 at y 17, and the shaft runs from x 11 to
    // 21 down to y 29.
    p.drawPolygon(QPolygonF({{16, 3}, {29, 17}, {21, 17}, {21, 29}, {11, 29}, {11, 17}, {3, 17}}));
}

const QColor kGreen(46, 139, 87);
const QColor kRed(192, 57, 43);
const QColor kBlue(44, 111, 187);

void DrawAdd(QPainter& p, const Ink& ink) {
    p.setBrush(ink(kGreen));
    p.drawRoundedRect(QRectF(12, 3, 8, 26), 2, 2);
    p.drawRoundedRect(QRectF(3, 12, 26, 8), 2, 2);
}

void DrawDelete(QPainter& p, const Ink& ink) {
    p.setPen(Stroke(ink(kRed), 6));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
}

void DrawMoveUp(QPainter& p, const Ink& ink) {
    UpArrow(p, ink, kBlue);
}

void DrawMoveDown(QPainter& p, const Ink& ink) {
    // Together with the flip below, y becomes 32 - y, so the tip at (16, 3) lands at (16, 29).
    p.translate(0, 32);
    p.scale(1, -1);
    UpArrow(p, ink, kBlue);
}

void DrawFind(QPainter& p, const Ink& ink) {
    p.setPen(Stroke(ink(QColor(90, 70, 40)), 6));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setBrush(ink(QColor(200, 225, 250)));
    p.setPen(Stroke(ink(QColor(60, 60, 60)), 3.5));
    p.drawEllipse(QPointF(13, 13), 9, 9);
}

void DrawRefresh(QPainter& p, const Ink& ink) {
    p.setPen(Stroke(ink(kGreen), 4.5));
    p.setBrush(Qt::NoBrush);
    // Most of a circle, open at the top right, where the arrow head points on.
    p.drawArc(QRectF(5, 5, 22, 22), 70 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kGreen));
    // The triangle's point at (24, 6) sits over the gap and points to the right, the arc's
    // direction at the top.
    p.drawPolygon(QPolygonF({{15, 0}, {24, 6}, {15, 12}}));
}

void DrawDeleteAll(QPainter& p, const Ink& ink) {
    // A waste bin: lid, handle and a body with ribs.
    const QColor metal(110, 110, 120);
    p.setBrush(ink(metal));
    p.drawRoundedRect(QRectF(5, 6, 22, 4), 1, 1);
    p.drawRoundedRect(QRectF(12, 3, 8, 4), 1, 1);
    p.setBrush(ink(QColor(170, 170, 180)));
    p.drawPolygon(QPolygonF({{7, 11}, {25, 11}, {23, 29}, {9, 29}}));
    p.setPen(Stroke(ink(kRed), 2.5));
    for (double x : {12.0, 16.0, 20.0}) p.drawLine(QPointF(x, 14), QPointF(x, 26));
}

void DrawSetting(QPainter& p, const Ink& ink) {
    // A cog wheel: eight teeth round a ring with a hole.
    QPainterPath wheel;
    // Under the odd-even rule the hole subtracted below shows as a hole, not a filled disc.
    wheel.setFillRule(Qt::OddEvenFill);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QTransform turn;
        turn.translate(16, 16);
        turn.rotate(tooth * 45.0);
        QPainterPath square;
        square.addRoundedRect(QRectF(-3.5, -15, 7, 8), 1.5, 1.5);
        // Each tooth is the same rounded square above the centre, turned by 45 degrees times its
        // number about (16, 16).
        wheel = wheel.united(turn.map(square));
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(16, 16), 10, 10);
    wheel = wheel.united(ring);
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4.5, 4.5);
    wheel = wheel.subtracted(hole);
    p.setBrush(ink(QColor(95, 105, 120)));
    p.drawPath(wheel);
}

void DrawAbout(QPainter& p, const Ink& ink) {
    p.setBrush(ink(kBlue));
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setBrush(ink(Qt::white));
    p.drawEllipse(QPointF(16, 9), 2.6, 2.6);
    p.drawRoundedRect(QRectF(13.5, 13.5, 5, 12), 1.5, 1.5);
}

void DrawOpen(QPainter& p, const Ink& ink) {
    // A browser window with an arrow leaving it at the top right.
    p.setBrush(ink(Qt::white));
    p.setPen(Stroke(ink(QColor(70, 70, 80)), 2));
    p.drawRect(QRectF(3, 8, 21, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kBlue));
    p.drawRect(QRectF(3, 8, 21, 5));
    p.setPen(Stroke(ink(kGreen), 3.5));
    p.drawLine(QPointF(13, 19), QPointF(26, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kGreen));
    p.drawPolygon(QPolygonF({{30, 2}, {29, 13}, {19, 3}}));
}

void DrawNext(QPainter& p, const Ink& ink) {
    p.rotate(90);
    // A point (x, y) ends at (32 - y, x), so the up arrow's tip at (16, 3) lands at (29, 16) and
    // points right.
    p.translate(0, -32);
    UpArrow(p, ink, kGreen);
}

void DrawApplication(QPainter& p, const Ink& ink) {
    p.setBrush(ink(QColor(28, 63, 110)));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // A "V" for the reader, with one link dot beside it.
    p.setPen(Stroke(ink(Qt::white), 4.5));
    p.drawPolyline(QPolygonF({{7, 8}, {15, 25}, {23, 8}}));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(QColor(245, 166, 35)));
    p.drawEllipse(QPointF(25.5, 23.5), 3.5, 3.5);
}

}  // namespace

QIcon AddPicture() {
    return Drawn(DrawAdd);
}
QIcon DeletePicture() {
    return Drawn(DrawDelete);
}
QIcon MoveUpPicture() {
    return Drawn(DrawMoveUp);
}
QIcon MoveDownPicture() {
    return Drawn(DrawMoveDown);
}
QIcon FindPicture() {
    return Drawn(DrawFind);
}

QIcon BRefreshGlyph() {
    return Drawn(DrawRefresh);
}
QIcon BDeleteGlyph() {
    return Drawn(DrawDeleteAll);
}
QIcon BSettingGlyph() {
    return Drawn(DrawSetting);
}
QIcon BAboutGlyph() {
    return Drawn(DrawAbout);
}
QIcon BOpenGlyph() {
    return Drawn(DrawOpen);
}
QIcon BNextGlyph() {
    return Drawn(DrawNext);
}

QIcon ApplicationIcon() {
    return Drawn(DrawApplication);
}
