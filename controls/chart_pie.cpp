// The pie: slices counter-clockwise from its rotation angle, the biggest one
// moved out by its explode percent, small ones merged into the other slice;
// in 3D a tilted disc whose near side shows its thickness.

#include "controls/chart_paint.h"
#include "controls/chart_text.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Converts degrees to radians: Qt's arcTo takes degrees, std::cos and std::sin take radians, so
// every angle is kept in degrees and converted only here.
constexpr double kDegree = std::numbers::pi / 180;

// An ellipse around Center with radii Rx and Ry. At negates the y part because screen y grows
// downward, so angles run counter-clockwise from the right like arcTo's: At(90) is Center + (0,
// -Ry), the top.
struct TDisc {
    QPointF Center;
    double Rx = 0, Ry = 0;
    QPointF At(double degrees) const {
        return Center + QPointF(Rx * std::cos(degrees * kDegree), -Ry * std::sin(degrees * kDegree));
    }
    QRectF Box() const { return QRectF(Center.x() - Rx, Center.y() - Ry, 2 * Rx, 2 * Ry); }
};

// A wedge from the centre along the arc and back, drawn on the bounding box of the same disc so
// its edge meets the points At gives.
QPainterPath slicePath(const TDisc& d, double start, double span) {
    QPainterPath path(d.Center);
    path.arcTo(d.Box(), start, span);
    path.closeSubpath();
    return path;
}

// The side between the top edge and the bottom edge for the angles from a
// to b, which lie on the near half (180..360).
QPolygonF sidePolygon(const TDisc& top, double thickness, double a, double b) {
    QPolygonF out;
    // About one vertex per 3 degrees, at least 2 steps: a=180, b=270 gives 30 steps. The top edge
    // runs forward and the same points, moved down by the thickness, run back to close the band.
    const int steps = std::max(2, int((b - a) / 3));
    for (int i = 0; i <= steps; ++i) out << top.At(a + (b - a) * i / steps);
    for (int i = steps; i >= 0; --i) out << top.At(a + (b - a) * i / steps) + QPointF(0, thickness);
    return out;
}
} // namespace

void PaintChartPie(QPainter& p, const TZxDBChartBlock& chart, int seriesIndex, const QRectF& plot,
                   const TChartView3D& view, double fontScale) {
    const TChartSeries& s = chart.Series[seriesIndex];
    const auto& part = std::get<TPieSeriesPart>(s.Part);
    const TChartSeriesCommon& c = s.Common();
    // Slices hold only positive values, so total is above zero unless there are no slices.
    const std::vector<TPieSlice> slices = ChartPieSlices(s, part, ChartSeriesColor(chart, seriesIndex));
    double total = 0;
    for (const TPieSlice& slice : slices) total += slice.Value;

    // room for the marks around the pie
    QRectF area = plot.adjusted(4, 4, -4, -4);
    if (c.MarksVisible) {
        const QFontMetricsF m(ChartFont(c.MarksFont));
        // Marks get the arrow length (0..200) plus one and a half text lines, and one and a half
        // times that on the left and right.
        const double room = std::clamp(c.MarksArrowLength, 0, 200) + m.height() * 1.5;
        area.adjust(room * 1.5, room, -room * 1.5, -room);
    }
    // The side is at most a third of the area's height and is taken off the bottom so it fits
    // under the disc.
    const double thickness = view.On ? std::min(view.Depth, area.height() / 3) : 0;
    area.setBottom(area.bottom() - thickness);
    // Also keeps the spans below from dividing by a zero total.
    if (area.width() < 4 || area.height() < 4 || total <= 0) return;
    TDisc disc{area.center(), area.width() / 2, area.height() / 2};
    if (part.CustomXRadius > 0) disc.Rx = std::min<double>(part.CustomXRadius, 10000);
    if (part.CustomYRadius > 0) disc.Ry = std::min<double>(part.CustomYRadius, 10000);
    if (part.Circled) disc.Rx = disc.Ry = std::min(disc.Rx, disc.Ry);
    // In 3D the disc is flattened by 1 - 2 x Chart3DPercent / 100, kept within 0.3..1: 15 % gives
    // Ry at most 0.7 Rx, and 35 % or more gives 0.3.
    if (view.On) disc.Ry = std::min(disc.Ry, disc.Rx * std::clamp(1.0 - chart.Chart3DPercent / 100.0 * 2, 0.3, 1.0));

    // The strict comparison keeps the first of equal largest slices.
    std::size_t biggest = 0;
    for (std::size_t i = 0; i < slices.size(); ++i)
        if (slices[i].Value > slices[biggest].Value) biggest = i;
    const double explode = std::clamp(part.ExplodeBiggest, 0, 100) / 100.0;

    struct TPlaced {
        TDisc Disc;
        double Start, Span;
    };
    std::vector<TPlaced> placed;
    // The integer remainder keeps the sign, so a negative rotation starts below zero; the
    // near-side test below allows for that.
    double angle = part.RotationAngle % 360;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        // Values 30 and 10 give spans of 270 and 90 degrees.
        const double span = slices[i].Value / total * 360;
        TDisc d = disc;
        if (i == biggest && explode > 0) {
            const double mid = (angle + span / 2) * kDegree;
            // The exploded slice's centre moves along its middle angle by explode times each
            // radius: 20 % at a middle of 90 degrees moves it up 0.2 Ry.
            d.Center += QPointF(std::cos(mid) * disc.Rx * explode, -std::sin(mid) * disc.Ry * explode);
        }
        placed.push_back({d, angle, span});
        angle += span;
    }

    p.save();
    const QPen pen = ChartPen(part.PiePen);
    // Sides are drawn before every top, so the tops cover where they overlap.
    if (thickness > 0) {
        // the near side: the parts of each slice's edge between 180 and 360 degrees
        for (std::size_t i = 0; i < slices.size(); ++i) {
            const TPlaced& pl = placed[i];
            const QColor side = part.Dark3D ? ChartDarker(slices[i].Color, kSideDarkness) : slices[i].Color;
            p.setPen(pen);
            p.setBrush(side);
            // Starts and ends may lie below 0 or past 360, so the near half 180..360 is also tried
            // one turn down and up. A slice over -100..-50 meets it at k = -360.
            for (const double k : {-360.0, 0.0, 360.0}) {
                const double a = std::max(pl.Start, 180 + k), b = std::min(pl.Start + pl.Span, 360 + k);
                if (b > a) p.drawPolygon(sidePolygon(pl.Disc, thickness, a, b));
            }
        }
    }
    for (std::size_t i = 0; i < slices.size(); ++i) {
        p.setPen(pen);
        // With patterns, slices cycle through the brush styles 2..7 by index.
        p.setBrush(ChartBrush(part.UsePatterns ? uint8_t(2 + i % 6) : kBrushStyleSolid, slices[i].Color));
        p.drawPath(slicePath(placed[i].Disc, placed[i].Start, placed[i].Span));
    }
    p.restore();

    if (!c.MarksVisible) return;
    p.save();
    if (c.MarksClip) p.setClipRect(plot, Qt::IntersectClip);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const TPlaced& pl = placed[i];
        const double mid = pl.Start + pl.Span / 2;
        const QPointF edge = pl.Disc.At(mid);
        const QPointF out(std::cos(mid * kDegree), -std::sin(mid * kDegree));
        TChartPoint point;
        // Slices from points take that point's fields; the merged slice keeps a default point.
        // Both get the slice's value and label, so the merged slice shows its sum and the
        // other-slice text.
        if (slices[i].PointIndex >= 0) point = s.Points[slices[i].PointIndex];
        point.Y = slices[i].Value;
        point.Label = slices[i].Label;
        // The arrow runs outward from the slice's own edge. Percentages are taken against the sum
        // of the drawn slices.
        PaintChartMark(p, {edge, edge + out * std::clamp(c.MarksArrowLength, 0, 200), ChartMarkText(s, point, total), &c},
                       fontScale);
    }
    p.restore();
}
