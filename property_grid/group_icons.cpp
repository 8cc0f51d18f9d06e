/*
 * Draws the property grid's group icons as 16 by 16 pixmaps with QPainter rather than loading
 * images. DrawGroupIcon makes a transparent pixmap and has drawGroup paint the shape for the
 * number into it with antialiasing. The pixmap becomes an icon only when the number has a shape.
 * Most coordinates sit on half pixels, so one-pixel antialiased lines fall on whole pixels and
 * stay sharp.
 */
#include "property_grid/group_icons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace {
// Fills each rectangle with the colour and outlines it in a darker shade of the same colour
// (darker(160) divides its brightness by 1.6), one pixel wide. The pen and brush stay set after
// the call.
void bars(QPainter& p, const QColor& c, std::initializer_list<QRectF> rects) {
    p.setPen(QPen(c.darker(160), 1));
    p.setBrush(c);
    for (const QRectF& r : rects) p.drawRect(r);
}

// Paints the shape for index and tells whether there was one; a false answer has painted nothing,
// so the caller drops the blank pixmap.
bool drawGroup(QPainter& p, int index) {
    const QColor ink(40, 40, 60);
    switch (index) {
    case 4:  // alpha: a half-clear disc
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(90, 130, 220));
        // Qt angles are in sixteenths of a degree: the pie starts at 90 degrees (the top) and
        // sweeps 180 degrees counterclockwise, filling the left half.
        p.drawPie(QRectF(1.5, 1.5, 13, 13), 90 * 16, 180 * 16);
        p.setBrush(Qt::NoBrush);
        // The same circle is outlined again with no brush, so the clear right half still shows its
        // rim.
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        return true;
    case 5:  // location: a crosshair
        p.setPen(QPen(QColor(200, 40, 40), 1.5));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
        p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        return true;
    case 6: {  // events: a lightning bolt
        QPainterPath bolt;
        bolt.moveTo(9.5, 0.5);
        bolt.lineTo(3.5, 9);
        bolt.lineTo(7.5, 9);
        bolt.lineTo(5.5, 15.5);
        bolt.lineTo(12.5, 6);
        bolt.lineTo(8.5, 6);
        bolt.closeSubpath();
        p.setPen(QPen(QColor(150, 100, 0), 1));
        p.setBrush(QColor(250, 200, 40));
        p.drawPath(bolt);
        return true;
    }
    case 7:  // menu bar and status bar: a window with both bars
        bars(p, QColor(235, 235, 235), {QRectF(0.5, 1.5, 15, 13)});
        bars(p, QColor(110, 150, 220), {QRectF(0.5, 1.5, 15, 3), QRectF(0.5, 11.5, 15, 3)});
        return true;
    case 8: {  // cursor: an arrow
        QPainterPath arrow;
        arrow.moveTo(3.5, 0.5);
        arrow.lineTo(3.5, 13.5);
        arrow.lineTo(6.5, 10.5);
        arrow.lineTo(9, 15.5);
        arrow.lineTo(11, 14.5);
        arrow.lineTo(8.5, 9.5);
        arrow.lineTo(12.5, 9.5);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        return true;
    }
    case 9:  // align: bars flush left
        bars(p, QColor(120, 180, 120), {QRectF(1.5, 2.5, 13, 3), QRectF(1.5, 6.5, 8, 3), QRectF(1.5, 10.5, 11, 3)});
        return true;
    case 22: {  // background: a gradient tile
        // The gradient runs diagonally across the whole pixmap, from white at the top left to blue
        // at the bottom right.
        QLinearGradient g(0, 0, 16, 16);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(70, 120, 200));
        p.setPen(QPen(ink, 1));
        p.setBrush(g);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        return true;
    }
    case 24:  // login: a padlock
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        // The shackle is the upper half of an ellipse, 0 to 180 degrees; the two short lines carry
        // its ends down to the lock's body.
        p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
        bars(p, QColor(230, 180, 40), {QRectF(2.5, 7.5, 11, 7)});
        return true;
    case 26: {  // text effect: a shadowed letter
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(150, 150, 150));
        // The grey letter, two pixels lower and to the right, is drawn first, so the blue one
        // drawn over it leaves the grey showing as a shadow.
        p.drawText(QRectF(2, 2, 14, 14), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(QColor(40, 60, 160));
        p.drawText(QRectF(0, 0, 14, 14), Qt::AlignCenter, QStringLiteral("A"));
        return true;
    }
    case 29:  // database: a cylinder
        p.setPen(QPen(QColor(60, 80, 40), 1));
        p.setBrush(QColor(150, 190, 90));
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        // The bottom ellipse rounds off the body; the top one, drawn last, covers the rectangle's
        // upper edge and shows as the lid.
        p.drawEllipse(QRectF(2.5, 10, 11, 5));
        p.drawEllipse(QRectF(2.5, 1, 11, 5));
        return true;
    case 69:  // web: a globe
        p.setPen(QPen(QColor(30, 80, 160), 1));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        // A narrower ellipse inside the globe draws the meridian, and the line drawn next draws
        // the equator.
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        return true;
    case 70: {  // variables: an "x" in a box
        bars(p, QColor(250, 240, 200), {QRectF(0.5, 0.5, 15, 15)});
        QFont f = p.font();
        f.setPixelSize(12);
        f.setItalic(true);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(120, 60, 0));
        p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("x"));
        return true;
    }
    case 101:  // tray icon: the corner of a task bar
        bars(p, QColor(60, 90, 150), {QRectF(0.5, 9.5, 15, 6)});
        bars(p, QColor(250, 200, 40), {QRectF(10.5, 11, 3, 3)});
        return true;
    default:
        return false;
    }
}
} // namespace

QIcon DrawGroupIcon(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    bool drawn = false;
    {
        // The painter lives in its own block, so it finishes drawing before the pixmap is turned
        // into an icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        drawn = drawGroup(p, index);
    }
    // A number with no shape gives a null icon rather than a blank transparent one.
    return drawn ? QIcon(pixmap) : QIcon();
}
