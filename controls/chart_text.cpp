/*
 * Turns chart values into colours and text. The automatic colour comes from the palette by the
 * series' or point's index. Values, percentages and X values go through the number and date
 * formats, and any format that throws falls back to a plain number. Mark and legend texts join
 * these pieces by style. ChartPieSlices keeps the finite positive points and can merge small ones
 * into one other slice, whose values the pie turns into angles.
 */
#include "controls/chart_text.h"

#include "platform/format.h"

#include <cmath>

namespace {
QColor paletteColor(int index) {
    const int n = static_cast<int>(kSeriesPalette.size());
    // The double remainder keeps a negative index in range: -1 with 8 entries picks entry 7.
    return ColorToQColor(kSeriesPalette[((index % n) + n) % n]);
}

// Formats never fail the drawing: a value a format cannot show falls back
// to the general form.
QString formatNumber(const QString& format, double value) {
    try {
        return FormatFloat(format, value);
    } catch (const Exception&) {
        // Only Exception is caught; other throws pass on.
        return FloatToStr(value);
    }
}

QString formatDate(const QString& format, double value) {
    try {
        // An empty format means the short date. Invalid date-times, and formats that throw, print
        // as plain numbers.
        if (IsValidDateTime(value)) return FormatDateTime(format.isEmpty() ? FormatSettings::ShortDateFormat : format, value);
    } catch (const Exception&) {
    }
    return FloatToStr(value);
}

QString labelOrValue(const TChartSeriesCommon& c, const TChartPoint& p) {
    return p.Label.isEmpty() ? ChartValueText(c, p.Y) : p.Label;
}

// A zero total gives 0 % and never divides by zero.
double percentOf(double value, double total) { return total != 0 ? value / total * 100 : 0; }
} // namespace

QColor ChartSeriesColor(const TZxDBChartBlock& chart, int seriesIndex) {
    const TColor stored = chart.Series.at(seriesIndex).Common().SeriesColor;
    return stored == clTeeColor ? paletteColor(seriesIndex) : ColorToQColor(stored);
}

QColor ChartPointColor(const TChartSeries& series, int pointIndex, QColor seriesColor) {
    const TChartPoint& p = series.Points.at(pointIndex);
    if (p.Color != clTeeColor) return ColorToQColor(p.Color);
    // A pie's points take the palette by index unless they have their own colour; the series
    // colour is not used.
    if (series.Common().ColorEachPoint || series.SeriesType() == stPie) return paletteColor(pointIndex);
    return seriesColor;
}

QString ChartValueText(const TChartSeriesCommon& c, double value) {
    return c.YDateTime ? formatDate({}, value) : formatNumber(c.ValueFormat, value);
}

QString ChartPercentText(const TChartSeriesCommon& c, double percent) { return formatNumber(c.PercentFormat, percent); }

QString ChartXValueText(const TChartSeriesCommon& c, double x) {
    return c.XDateTime ? formatDate({}, x) : formatNumber(c.ValueFormat, x);
}

double ChartSeriesTotal(const std::vector<TChartPoint>& points) {
    double total = 0;
    for (const TChartPoint& p : points)
        if (std::isfinite(p.Y)) total += std::abs(p.Y);
    return total;
}

QString ChartMarkText(const TChartSeries& series, const TChartPoint& p, double total) {
    const TChartSeriesCommon& c = series.Common();
    const QString value = ChartValueText(c, p.Y);
    const QString percent = ChartPercentText(c, percentOf(p.Y, total));
    // Built for every style, though only two of them use it.
    const QString ofTotal = percent + QStringLiteral(" of ") + ChartValueText(c, total);
    switch (c.MarksStyle) {
    case kMarksValue: return value;
    case kMarksPercent: return percent;
    case kMarksLabelPercent: return labelOrValue(c, p) + u' ' + percent;
    case kMarksLabelValue: return labelOrValue(c, p) + u' ' + value;
    case kMarksLegend: return ChartLegendText(kLegendTextLeftValue, series, p, total);
    case kMarksPercentTotal: return ofTotal;
    case kMarksLabelPercentTotal: return labelOrValue(c, p) + u' ' + ofTotal;
    case kMarksXValue: return ChartXValueText(c, p.X);
    default: return labelOrValue(c, p);  // the label, and the fallback
    }
}

QString ChartLegendText(uint8_t textStyle, const TChartSeries& series, const TChartPoint& p, double total) {
    const TChartSeriesCommon& c = series.Common();
    const QString label = p.Label;
    // Leaves out the space when either side is empty: an empty label with 5 gives "5".
    const auto join = [](const QString& a, const QString& b) { return a.isEmpty() ? b : b.isEmpty() ? a : a + u' ' + b; };
    switch (textStyle) {
    // Only the plain style falls back to the value; the others use the raw label, so an empty one
    // leaves only the number.
    case kLegendTextPlain: return labelOrValue(c, p);
    case kLegendTextRightValue: return join(label, ChartValueText(c, p.Y));
    case kLegendTextLeftPercent: return join(ChartPercentText(c, percentOf(p.Y, total)), label);
    case kLegendTextRightPercent: return join(label, ChartPercentText(c, percentOf(p.Y, total)));
    case kLegendTextXValue: return ChartXValueText(c, p.X);
    default: return join(ChartValueText(c, p.Y), label);  // value left, and the fallback
    }
}

QString ChartAxisLabel(const TChartAxis& axis, double value, bool dateTime) {
    if (dateTime) return formatDate(axis.DateTimeFormat, value);
    // -0 and the rounding noise of a step sum print as 0
    if (std::abs(value) < 1e-12) value = 0;
    return formatNumber(axis.AxisValuesFormat, value);
}

std::vector<TPieSlice> ChartPieSlices(const TChartSeries& series, const TPieSeriesPart& part, QColor seriesColor) {
    std::vector<TPieSlice> slices;
    double total = 0;
    for (std::size_t i = 0; i < series.Points.size(); ++i) {
        const TChartPoint& p = series.Points[i];
        // Non-finite, zero and negative points are dropped; PointIndex keeps the original index
        // for the marks.
        if (!std::isfinite(p.Y) || p.Y <= 0) continue;
        slices.push_back({p.Y, p.Label, ChartPointColor(series, int(i), seriesColor), int(i)});
        total += p.Y;
    }
    // Any other style returns the slices unmerged.
    if (part.OtherSliceStyle != kOtherSliceBelowPercent && part.OtherSliceStyle != kOtherSliceBelowValue) return slices;
    const auto small = [&](const TPieSlice& s) {
        // Percentages are of the kept positive total: for 90, 6 and 4 with a 5 % limit, only 4 is
        // merged.
        const double measure = part.OtherSliceStyle == kOtherSliceBelowPercent ? percentOf(s.Value, total) : s.Value;
        return measure < part.OtherSliceValue;
    };
    // Coloured from the palette entry one past the last point's index.
    TPieSlice other{0, part.OtherSliceText, paletteColor(int(series.Points.size())), -1};
    std::vector<TPieSlice> kept;
    int merged = 0;
    for (const TPieSlice& s : slices) {
        if (small(s)) {
            other.Value += s.Value;
            ++merged;
        } else {
            kept.push_back(s);
        }
    }
    // With nothing merged there is no empty other slice. If every slice is small, only the other
    // slice remains.
    if (merged == 0) return slices;
    kept.push_back(other);
    return kept;
}
