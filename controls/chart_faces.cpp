// Pens, brushes, shades, prisms and marks of the chart's drawing.

#include "controls/chart_paint.h"

#include <QtGui/QFontMetricsF>
#include <algorithm>
#include <cmath>

QFont ChartFont(const TFont& stored, double scale) {
    QFont font = stored.ToQFont();
    // A font stored in points converts at 96 pixels per inch, so 12 pt gives 16 px. That size is
    // then scaled and kept within 1..1000 px, so a scale of 0.5 gives 8 px.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    font.setPixelSize(std::clamp(qRound(pixels * scale), 1, 1000));
    return font;
}

QPen ChartPen(const TChartPen& pen, QColor color) {
    if (!pen.Visible) return Qt::NoPen;
    // The width is clamped to 0..50 before the style is chosen.
    QPen p(color, std::clamp(pen.Width, 0, 50));
    p.setStyle(OrdinalMeaning(kPenStyles, pen.Style, kPenStyleFallback));
    return p;
}

QBrush ChartBrush(uint8_t style, QColor color) {
    return QBrush(color, OrdinalMeaning(kBrushStyles, style, kBrushStyleFallback));
}

QColor ChartDarker(QColor color, int quantity) {
    // Each colour channel is multiplied by (256 - quantity) / 256. With quantity 64, a red of 200
    // becomes 200 * 192 / 256 = 150. Alpha is kept as it is.
    const auto dark = [&](int c) { return std::clamp(c * (256 - quantity) / 256, 0, 255); };
    return QColor(dark(color.red()), dark(color.green()), dark(color.blue()), color.alpha());
}

QPolygonF ChartProject(const TChartView3D& view, const QPolygonF& front, double z) {
    QPolygonF out;
    out.reserve(front.size());
    for (const QPointF& pt : front) out << view.Project(pt, z);
    return out;
}

namespace {
// This is the shoelace sum, which equals twice the signed area. Only its sign is used, to tell the
// polygon's winding in screen coordinates.
double signedArea(const QPolygonF& polygon) {
    double a = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& u = polygon[i];
        const QPointF& v = polygon[(i + 1) % polygon.size()];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return a;
}
} // namespace

void PaintChartPrism(QPainter& p, const TChartView3D& view, const QPolygonF& front, double z0, double z1,
                     const QBrush& face, const QBrush& side, const QPen& pen) {
    p.setPen(pen);
    if (z1 > z0 && view.Turned) {
        // a turned prism shows the faces that face the eye, whatever the turn:
        // each face wound as the front is when seen from outside the prism
        const double winding = signedArea(front) >= 0 ? 1 : -1;
        const QPolygonF near = ChartProject(view, front, z0), far = ChartProject(view, front, z1);
        const auto shown = [&](const QPolygonF& outward) { return signedArea(outward) * winding > 0; };
        p.setBrush(side);
        // The back face, seen from outside, winds opposite to the front, so it is reversed before
        // the test. It is drawn only when its projection keeps that outward winding, which means
        // it faces the eye.
        if (shown(QPolygonF(QList<QPointF>(far.rbegin(), far.rend())))) p.drawPolygon(far);
        for (qsizetype i = 0; i < near.size(); ++i) {
            const qsizetype j = (i + 1) % near.size();
            // Listing the corners as near j, near i, far i, far j gives each side quad its outward
            // winding. Sides whose projection winds the other way face away and are skipped.
            const QPolygonF quad({near[j], near[i], far[i], far[j]});
            if (shown(quad)) p.drawPolygon(quad);
        }
        p.setBrush(face);
        if (shown(near)) p.drawPolygon(near);
        return;
    }
    // When the view is not turned, there is no culling. The painter's order does the hiding: the
    // back first, then every side, then the front over them.
    if (z1 > z0) {
        const QPolygonF near = ChartProject(view, front, z0), far = ChartProject(view, front, z1);
        p.setBrush(side);
        p.drawPolygon(far);
        for (qsizetype i = 0; i < near.size(); ++i) {
            const qsizetype j = (i + 1) % near.size();
            p.drawPolygon(QPolygonF({near[i], near[j], far[j], far[i]}));
        }
        p.setBrush(face);
        p.drawPolygon(near);
        return;
    }
    p.setBrush(face);
    p.drawPolygon(ChartProject(view, front, z0));
}

void PaintChartMark(QPainter& p, const TChartMark& mark, double fontScale) {
    const TChartSeriesCommon& c = *mark.Common;
    p.save();
    p.setPen(ChartPen(c.MarksArrow));
    if (mark.From != mark.To) p.drawLine(mark.From, mark.To);
    const QFont font = ChartFont(c.MarksFont, fontScale);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const QStringList lines = mark.Text.split(u'\n');
    double width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const QSizeF size(width + 6, metrics.height() * lines.size() + 2);
    // the box lies beyond the arrow's end, on the side the arrow points to
    QPointF d = mark.To - mark.From;
    const double length = std::hypot(d.x(), d.y());
    // A zero-length arrow has no direction, so the box goes straight above the point.
    d = length > 0 ? d / length : QPointF(0, -1);
    // The box's centre is pushed half its size along the direction. For an arrow pointing up with
    // a 40x20 box, the centre sits 10 px above To, so the box's bottom edge rests on the arrow's
    // end.
    QPointF center = mark.To + QPointF(d.x() * size.width() / 2, d.y() * size.height() / 2);
    const QRectF box(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height());
    if (!c.MarksTransparent) {
        p.setPen(ChartPen(c.MarksFrame));
        p.setBrush(ColorToQColor(c.MarksBackColor));
        p.drawRect(box);
    }
    p.setPen(c.MarksFont.QtColor());
    p.drawText(box, Qt::AlignCenter, mark.Text);
    p.restore();
}
