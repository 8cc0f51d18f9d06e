// The chart's legend: which lines it lists and where its box goes.

#include "controls/chart_paint.h"
#include "controls/chart_text.h"

#include <QtGui/QFontMetricsF>
#include <algorithm>

namespace {
constexpr double kLegendPad = 4;

// Gives the indices of series that are both active and shown in the legend, in series order.
// ChartLegendLines works only from this list.
std::vector<int> listedSeries(const TZxDBChartBlock& chart) {
    std::vector<int> out;
    for (std::size_t i = 0; i < chart.Series.size(); ++i)
        if (chart.Series[i].Common().Active && chart.Series[i].Common().ShowInLegend) out.push_back(int(i));
    return out;
}

struct TLegendMetrics {
    double Line = 0, Marker = 0, Text = 0;
};

TLegendMetrics metricsOf(const TZxDBChartBlock& chart, const std::vector<TChartLegendLine>& lines) {
    const QFontMetricsF m(ChartFont(chart.Legend.Font));
    TLegendMetrics out;
    out.Line = m.height() + 2;
    for (const TChartLegendLine& line : lines) out.Text = std::max(out.Text, m.horizontalAdvance(line.Text));
    // The marker width follows ColorWidth as a share of 25: ColorWidth 25 gives one font height
    // and 50 gives two. It is kept within 4..200 px.
    out.Marker = std::clamp(m.height() * chart.Legend.ColorWidth / 25.0, 4.0, 200.0);
    return out;
}

bool vertical(const TZxDBChartBlock& chart) {
    const auto align = OrdinalMeaning(kLegendAlignments, chart.Legend.Alignment, kLegendAlignmentFallback);
    // Left and right alignments stack the lines downward in one column. Every other alignment lays
    // them out in rows across.
    return align == Qt::AlignLeft || align == Qt::AlignRight;
}
} // namespace

std::vector<TChartLegendLine> ChartLegendLines(const TZxDBChartBlock& chart) {
    std::vector<TChartLegendLine> out;
    const std::vector<int> listed = listedSeries(chart);
    if (listed.empty()) return out;
    const uint8_t style = chart.Legend.LegendStyle;
    // a chart with a pie draws that pie alone: the legend's values are its slices
    int pie = -1;
    // Only the first listed pie counts, even when several are listed.
    for (const int i : listed)
        if (chart.Series[i].SeriesType() == stPie && pie < 0) pie = i;
    // Any style other than the three explicit ones decides for itself between listing series and
    // listing values.
    const bool automatic = style != kLegendStyleSeries && style != kLegendStyleLastValues && style != kLegendStyleValues;
    // Values are listed when the style asks for them, or when the style is automatic and there is
    // a single listed series or a pie.
    const bool values = style == kLegendStyleValues || (automatic && (listed.size() == 1 || pie >= 0));
    if (values) {
        // A pie takes precedence; otherwise the first listed series gives the values.
        const int index = pie >= 0 ? pie : listed.front();
        const TChartSeries& s = chart.Series[index];
        const QColor color = ChartSeriesColor(chart, index);
        if (const auto* pie = std::get_if<TPieSeriesPart>(&s.Part)) {
            // the pie lists its slices, the merged one among them
            double total = 0;
            const auto slices = ChartPieSlices(s, *pie, color);
            // The total covers every slice, the merged one included, so each slice's text is
            // measured against the whole pie.
            for (const TPieSlice& slice : slices) total += slice.Value;
            for (const TPieSlice& slice : slices) {
                TChartPoint p;
                // A slice with no point of its own (a negative index) starts from a default point.
                // Its value and label are then set from the slice.
                if (slice.PointIndex >= 0) p = s.Points[slice.PointIndex];
                p.Y = slice.Value;
                p.Label = slice.Label;
                out.push_back({slice.Color, ChartLegendText(chart.Legend.TextStyle, s, p, total)});
            }
        } else {
            const double total = ChartSeriesTotal(s.Points);
            for (std::size_t i = 0; i < s.Points.size(); ++i)
                out.push_back({ChartPointColor(s, int(i), color),
                               ChartLegendText(chart.Legend.TextStyle, s, s.Points[i], total)});
        }
        // FirstValue drops leading lines and is clamped to the line count. For example, 3 with
        // only 2 lines removes both and leaves an empty legend.
        const auto first = std::clamp<std::ptrdiff_t>(chart.Legend.FirstValue, 0, std::ptrdiff_t(out.size()));
        out.erase(out.begin(), out.begin() + first);
    } else {
        for (const int index : listed) {
            const TChartSeries& s = chart.Series[index];
            QString text = s.Common().Title;
            if (style == kLegendStyleLastValues && !s.Points.empty())
                text = ChartValueText(s.Common(), s.Points.back().Y) + u' ' + text;
            out.push_back({ChartSeriesColor(chart, index), text});
        }
    }
    // The reversal comes after FirstValue, so the lines skipped are always the first ones in
    // series or point order.
    if (chart.Legend.Inverted) std::reverse(out.begin(), out.end());
    return out;
}

QRectF PlaceChartLegend(QPainter&, const TZxDBChartBlock& chart, const std::vector<TChartLegendLine>& lines,
                        QRectF& area) {
    // An empty rectangle here makes PaintChartLegend draw nothing, and the area is left unchanged.
    if (!chart.Legend.Visible || lines.empty() || area.width() < 10 || area.height() < 10) return {};
    const TLegendMetrics m = metricsOf(chart, lines);
    const auto align = OrdinalMeaning(kLegendAlignments, chart.Legend.Alignment, kLegendAlignmentFallback);
    const double shadow = std::clamp(chart.Legend.ShadowSize, 0, 50);
    const double margin = kLegendPad + std::clamp(chart.Legend.HorizMargin, 0, 500);
    QRectF box;
    if (vertical(chart)) {
        // A column legend never takes more than half the area's width, and its height leaves room
        // for the shadow.
        const double width = std::min(area.width() / 2, kLegendPad * 3 + m.Marker + m.Text);
        const double height = std::min(area.height() - shadow, kLegendPad * 2 + m.Line * lines.size());
        // TopPos is a percentage of half the area's height. For example, 50 starts the box a
        // quarter of the way down.
        const double top = area.top() + std::clamp(chart.Legend.TopPos, 0, 100) / 100.0 * area.height() / 2;
        const double x = align == Qt::AlignLeft ? area.left() + margin : area.right() - margin - shadow - width;
        // The min lifts the box so that it and its shadow stay above the area's bottom.
        box = QRectF(x, std::min(top, area.bottom() - height - shadow), width, height);
        if (chart.Legend.ResizeChart) {
            // With ResizeChart the area loses the box, shadow and margin, so the plot laid out
            // afterward never runs under the legend.
            if (align == Qt::AlignLeft) area.setLeft(box.right() + shadow + margin);
            else area.setRight(box.left() - margin);
        }
    } else {
        const double item = kLegendPad * 2 + m.Marker + m.Text;
        // Items fit across the area less its padding, with at least one per row. For example, a
        // 400 px area with 90 px items gives (400 - 8) / 90 = 4 per row, so 10 lines take 3 rows.
        const int perRow = std::max(1, int((area.width() - 2 * kLegendPad) / item));
        const int rows = (int(lines.size()) + perRow - 1) / perRow;
        const double width = std::min(area.width() - shadow, item * std::min<int>(perRow, int(lines.size())) + kLegendPad);
        const double height = std::min(area.height() / 2, kLegendPad * 2 + m.Line * rows);
        // A row legend is centred across the area.
        const double x = area.left() + (area.width() - width) / 2;
        const double y = align == Qt::AlignTop ? area.top() + kLegendPad : area.bottom() - kLegendPad - shadow - height;
        box = QRectF(x, y, width, height);
        if (chart.Legend.ResizeChart) {
            if (align == Qt::AlignTop) area.setTop(box.bottom() + shadow + kLegendPad);
            else area.setBottom(box.top() - kLegendPad);
        }
    }
    return box;
}

void PaintChartLegend(QPainter& p, const TZxDBChartBlock& chart, const std::vector<TChartLegendLine>& lines,
                      const QRectF& box) {
    if (box.isEmpty()) return;
    const TChartLegend& legend = chart.Legend;
    const TLegendMetrics m = metricsOf(chart, lines);
    p.save();
    const double shadow = std::clamp(legend.ShadowSize, 0, 50);
    if (shadow > 0) p.fillRect(box.translated(shadow, shadow), ColorToQColor(legend.ShadowColor));
    p.setPen(ChartPen(legend.Frame));
    p.setBrush(ColorToQColor(legend.Color));
    p.drawRect(box);
    p.setClipRect(box);
    p.setFont(ChartFont(legend.Font));
    const bool down = vertical(chart);
    const double item = kLegendPad * 2 + m.Marker + m.Text;
    // The row box was sized as items times count plus one pad, so this division gives back the
    // same number per row as PlaceChartLegend chose.
    const int perRow = down ? 1 : std::max(1, int((box.width() - kLegendPad) / item));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i) / perRow, column = int(i) % perRow;
        const double x = box.left() + kLegendPad + column * item;
        const double y = box.top() + kLegendPad + row * m.Line;
        // Lines that start below the box stop the loop. A line partly inside is cut by the clip.
        if (y > box.bottom()) break;
        const QRectF marker(x, y + 2, m.Marker, m.Line - 4);
        p.setPen(Qt::black);
        p.setBrush(lines[i].Color);
        p.drawRect(marker);
        p.setPen(legend.Font.QtColor());
        p.drawText(QRectF(marker.right() + kLegendPad, y, m.Text + kLegendPad, m.Line), Qt::AlignLeft | Qt::AlignVCenter,
                   lines[i].Text);
        // Dividing lines appear only in a column, between lines and not after the last one.
        if (down && legend.DividingLines.Visible && i + 1 < lines.size()) {
            p.setPen(ChartPen(legend.DividingLines));
            p.drawLine(QPointF(box.left(), y + m.Line), QPointF(box.right(), y + m.Line));
        }
    }
    p.restore();
}
