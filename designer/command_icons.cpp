/*
 * Draws the designer's command icons with QPainter. CommandIcon paints each icon twice, on a 16×16
 * and a 32×32 pixmap, through drawIcon, which places every shape in the same 16-unit coordinates.
 * The device pixel ratio makes the larger pixmap the high-density form of the same picture.
 * drawSheet and drawWindow are shared parts that several icons reuse, and kOutline is their common
 * outline colour.
 */
#include "designer/command_icons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace {
const QColor kOutline(0x40, 0x40, 0x40);

// A sheet of paper with a folded corner.
void drawSheet(QPainter& p, const QRectF& r) {
    // The path cuts the top-right corner 3 units in, and the two lines after it draw the fold's
    // inner edges. Example: for r = (3.5, 1.5, 9, 13) the cut runs from (9.5, 1.5) to (12.5, 4.5).
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - 3, r.top());
    sheet.lineTo(r.right(), r.top() + 3);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// A small window: blue title bar over a grey client area.
void drawWindow(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5d, 0xb0));
    // The bar starts half a unit inside the left and top edges, ends at the right edge and is 3
    // units high. With no pen it adds no outline of its own over the frame.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 3));
}

// Most coordinates end in .5, so 1-unit lines are centred on pixel centres and antialiased
// outlines stay sharp at scale 1.
void drawIcon(QPainter& p, TCommandIcon which) {
    switch (which) {
    case TCommandIcon::NewProject:
        drawSheet(p, QRectF(3.5, 1.5, 9, 13));
        // The plus sign is drawn after the sheet, so it sits over the sheet's lower-right corner.
        p.setPen(QPen(QColor(0xe0, 0xa0, 0x00), 1.5));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        break;
    case TCommandIcon::Open: {
        p.setPen(QPen(QColor(0x8a, 0x6a, 0x10), 1));
        p.setBrush(QColor(0xf0, 0xc8, 0x40));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        // The lighter, slanted front flap is drawn over the folder body so the folder looks open.
        QPolygonF flap{QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)};
        p.setBrush(QColor(0xfa, 0xdc, 0x70));
        p.drawPolygon(flap);
        break;
    }
    case TCommandIcon::Save:
        p.setPen(QPen(QColor(0x1c, 0x3c, 0x78), 1));
        p.setBrush(QColor(0x3a, 0x6e, 0xc8));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xd0, 0xd0, 0xd0));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
        break;
    case TCommandIcon::Build:
        // a parcel: the project packed into its program
        p.setPen(QPen(QColor(0x6a, 0x48, 0x20), 1));
        p.setBrush(QColor(0xd8, 0xa8, 0x60));
        p.drawRect(QRectF(2.5, 5.5, 11, 9));
        p.setBrush(QColor(0xe8, 0xc0, 0x80));
        p.drawPolygon(QPolygonF{QPointF(2.5, 5.5), QPointF(5.5, 1.5), QPointF(15.5, 1.5), QPointF(13.5, 5.5)});
        p.drawLine(QPointF(8, 5.5), QPointF(8, 14.5));
        break;
    case TCommandIcon::Run:
        p.setPen(QPen(QColor(0x1a, 0x6a, 0x1a), 1));
        p.setBrush(QColor(0x3c, 0xb8, 0x3c));
        p.drawPolygon(QPolygonF{QPointF(4.5, 2.5), QPointF(13.5, 8), QPointF(4.5, 13.5)});
        break;
    case TCommandIcon::Database:
        p.setPen(QPen(QColor(0x30, 0x48, 0x60), 1));
        p.setBrush(QColor(0x9c, 0xb8, 0xd4));
        p.drawRect(QRectF(2.5, 3.5, 11, 10));
        // Without a pen, this rectangle paints over the top edge of the body's outline, so the
        // side meets the top ellipse with no line across it.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(3, 3, 10, 3));
        p.setPen(QPen(QColor(0x30, 0x48, 0x60), 1));
        p.drawEllipse(QRectF(2.5, 11, 11, 4));
        p.setBrush(QColor(0xc8, 0xdc, 0xf0));
        p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree, so a 180-degree start and a 180-degree
        // sweep draw the lower half of the ellipse. This forms a band across the middle of the
        // cylinder.
        p.drawArc(QRectF(2.5, 6, 11, 4), 180 * 16, 180 * 16);
        break;
    case TCommandIcon::BurnDisc: {
        // The gradient runs from the centre (8, 8) out to radius 7, just past the disc's 6.5-unit
        // edge.
        QRadialGradient silver(QPointF(8, 8), 7);
        silver.setColorAt(0, QColor(0xf4, 0xf4, 0xf4));
        silver.setColorAt(1, QColor(0xa8, 0xb0, 0xc0));
        p.setPen(QPen(QColor(0x50, 0x50, 0x58), 1));
        p.setBrush(silver);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x40, 0x20));
        // The red flame shape sits over the disc's lower-right edge.
        p.drawPolygon(QPolygonF{QPointF(11, 15), QPointF(12, 10), QPointF(13.5, 12.5), QPointF(15, 9), QPointF(15.5, 15)});
        break;
    }
    case TCommandIcon::Copy:
        drawSheet(p, QRectF(1.5, 1.5, 8, 10));
        // The second sheet is drawn after the first, so it overlaps it.
        drawSheet(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case TCommandIcon::Paste:
        p.setPen(QPen(QColor(0x6a, 0x48, 0x20), 1));
        p.setBrush(QColor(0xb8, 0x88, 0x48));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        drawSheet(p, QRectF(6.5, 5.5, 8, 9));
        break;
    case TCommandIcon::AddForm:
        drawWindow(p, QRectF(1.5, 1.5, 11, 10));
        p.setPen(QPen(QColor(0x1a, 0x8a, 0x1a), 2));
        p.drawLine(QPointF(12, 8), QPointF(12, 15));
        p.drawLine(QPointF(8.5, 11.5), QPointF(15.5, 11.5));
        break;
    case TCommandIcon::PreviewForm:
        drawWindow(p, QRectF(1.5, 1.5, 11, 10));
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(0xd8, 0xf0, 0xff));
        p.drawEllipse(QRectF(8, 7.5, 5, 5));
        p.drawLine(QPointF(12.5, 12), QPointF(15, 14.5));
        break;
    }
}
}  // namespace

QIcon CommandIcon(TCommandIcon which) {
    QIcon icon;
    // Each pass paints 16*scale pixels with a device pixel ratio of scale, so both pixmaps measure
    // 16 logical units and drawIcon's coordinates fit either one. Scale 2 gives 32×32 pixels, and
    // QIcon chooses by the display's density.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new QPixmap holds undefined content, so it is cleared to transparent before painting.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        drawIcon(p, which);
        // Painting ends before the pixmap is handed to the icon, so the icon gets the finished
        // picture.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
