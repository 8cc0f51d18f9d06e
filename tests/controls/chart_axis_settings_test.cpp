// Stored chart settings that change what is drawn: labels on several lines,
// ticks only where labels are, the first label on the axis' minimum, date
// steps on the calendar's months, pointers kept inside the plot, pen modes,
// stacked bars with a missing value, and the pie that is drawn.

#include "controls/chart_image.h"
#include "controls/chart_scale.h"
#include "platform/pen_mode.h"
#include "tests/controls/control_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
constexpr QSize kAxisChartSize(361, 201);
constexpr TColor kBgrRed = 0x0000FF, kBgrBlue = 0xFF0000;

TChartSeries& seriesOf(TZxDBChartBlock& chart, int type, std::vector<std::pair<double, double>> points,
                       TColor color = clTeeColor) {
    TChartSeries& s = *chart.AddChartSeries(type);
    s.Points.clear();
    for (const auto& [x, y] : points) s.Points.push_back(TChartPoint{x, y, {}, clTeeColor});
    s.Common().SeriesColor = color;
    if (auto* bar = std::get_if<TBarSeriesPart>(&s.Part)) bar->BarPen.Visible = false;
    return s;
}

// White, flat, no legend, grid or walls.
TZxDBChartBlock flatChart() {
    TZxDBChartBlock chart;
    chart.GradientVisible = false;
    chart.Color = clWhite;
    chart.View3D = false;
    chart.Legend.Visible = false;
    chart.BackWall.Transparent = true;
    for (TChartAxis* a : {&chart.LeftAxis, &chart.BottomAxis}) a->Grid.Visible = false;
    return chart;
}

bool close(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

int pixelsOf(const QImage& image, QColor color, const QRect& r, int tolerance = 12) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.rect().contains(x, y)) n += close(image.pixelColor(x, y), color, tolerance);
    return n;
}

// The rows that hold something dark (text) between two columns.
std::vector<int> darkRows(const QImage& image, int x0, int x1) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
    return rows;
}

void keep(const QImage& image, const char* name) {
    if (QDir().mkpath(QuellScreenshotDir())) image.save(QuellScreenshotDir() + u'/' + QLatin1String(name));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class ChartAxisSettings : public ControlTest {};
} // namespace

TEST(ChartScaleSettings, TheFirstLabelAndDateSteps) {
    TChartAxis axis;
    axis.Automatic = axis.AutomaticMinimum = axis.AutomaticMaximum = false;
    axis.Minimum = 0.5;
    axis.Maximum = 9;
    axis.Increment = 2;
    // scales a thousand pixels long, so that every step gets its label
    const auto ticks = [](const TChartAxis& a, bool dateTime) {
        TChartScale scale = MakeChartScale(a, 0, 1, dateTime);
        scale.To = 1000;
        return scale.Ticks(1);
    };
    // on multiples of the step, or from the minimum on
    EXPECT_EQ(ticks(axis, false), (std::vector<double>{2, 4, 6, 8}));
    axis.RoundFirstLabel = false;
    EXPECT_EQ(ticks(axis, false), (std::vector<double>{0.5, 2.5, 4.5, 6.5, 8.5}));

    // a month's step falls on the first of each month, or on equal spans of days
    const QDate epoch(1899, 12, 30);
    TChartAxis dates;
    dates.Automatic = dates.AutomaticMinimum = dates.AutomaticMaximum = false;
    dates.Minimum = epoch.daysTo(QDate(2026, 1, 10));
    dates.Maximum = epoch.daysTo(QDate(2026, 5, 20));
    dates.Increment = 30;
    std::vector<QDate> starts;
    for (const double v : ticks(dates, true)) starts.push_back(epoch.addDays(qint64(v)));
    EXPECT_EQ(starts, (std::vector<QDate>{{2026, 2, 1}, {2026, 3, 1}, {2026, 4, 1}, {2026, 5, 1}}));
    dates.ExactDateTime = false;
    const std::vector<double> even = ticks(dates, true);
    ASSERT_GE(even.size(), 2u);
    EXPECT_NEAR(even[1] - even[0], 30, 1e-9);
}

TEST_F(ChartAxisSettings, MultiLineLabelsAndTicksOnLabelsOnly) {
    TZxDBChartBlock chart = flatChart();
    seriesOf(chart, stBar, {{0, 10}, {1, 20}});
    TChartAxis& left = chart.LeftAxis;
    left.Automatic = left.AutomaticMinimum = left.AutomaticMaximum = false;
    left.Minimum = 0;
    left.Maximum = 20;
    left.Increment = 10;
    left.AxisValuesFormat = QStringLiteral("0 \"kg\"");
    // one line: "10 kg"; several: "10" over "kg"
    const QImage one = RenderChartImage(chart, kAxisChartSize);
    left.LabelsMultiLine = true;
    const QImage several = RenderChartImage(chart, kAxisChartSize);
    keep(several, "chart_labels_multiline.png");
    const auto spanOf = [](const QImage& image) {
        // the labels left of the axis: the tallest run of rows with text
        const std::vector<int> rows = darkRows(image, 2, 30);
        int best = 0, run = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            run = i > 0 && rows[i] == rows[i - 1] + 1 ? run + 1 : 1;
            best = std::max(best, run);
        }
        return best;
    };
    EXPECT_GT(spanOf(several), spanOf(one) * 3 / 2);

    // ticks only where a label is: many steps, few labels
    TZxDBChartBlock dense = flatChart();
    seriesOf(dense, stLine, {{0, 0}, {100, 1}}, kBgrBlue);
    TChartAxis& bottom = dense.BottomAxis;
    bottom.Automatic = bottom.AutomaticMinimum = bottom.AutomaticMaximum = false;
    bottom.Minimum = 0;
    bottom.Maximum = 100;
    bottom.Increment = 1;
    // labels wider than the steps: every other one is left out
    bottom.AxisValuesFormat = QStringLiteral("0 \"units\"");
    bottom.Ticks.Color = kBgrRed;
    bottom.TickLength = 6;
    const auto tickColumns = [](const QImage& image) {
        // the columns of the red ticks under the plot
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            bool red = false;
            for (int y = image.height() / 2; y < image.height(); ++y) {
                const QRgb c = image.pixel(x, y);
                red = red || (qRed(c) - qGreen(c) > 50 && qRed(c) - qBlue(c) > 50);  // smoothed edges too
            }
            n += red;
        }
        return n;
    };
    const QImage sparse = RenderChartImage(dense, kAxisChartSize);
    keep(sparse, "chart_ticks_on_labels.png");
    const int onLabels = tickColumns(sparse);
    bottom.TickOnLabelsOnly = false;
    const int everyStep = tickColumns(RenderChartImage(dense, kAxisChartSize));
    EXPECT_GT(onLabels, 3);
    EXPECT_GT(everyStep, onLabels * 3 / 2);
}

TEST_F(ChartAxisSettings, PointersInflateTheMarginsAndPenModesCombine) {
    // a point at the top right corner of the range: inside the plot with the
    // margins inflated, cut by the plot's corner without
    TZxDBChartBlock chart = flatChart();
    chart.AxisVisible = false;
    TChartSeries& s = seriesOf(chart, stPoint, {{0, 0}, {10, 10}}, kBgrRed);
    TChartPointer& pointer = std::get<TPointSeriesPart>(s.Part).Pointer;
    pointer.HorizSize = pointer.VertSize = 8;
    // the red pixels' right and top ends
    const auto reach = [](const QImage& image) {
        int right = -1, top = image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (close(image.pixelColor(x, y), Qt::red, 60)) right = std::max(right, x), top = std::min(top, y);
        return std::pair(right, top);
    };
    const QImage inflated = RenderChartImage(chart, kAxisChartSize);
    keep(inflated, "chart_pointer_margins.png");
    pointer.InflateMargins = false;
    const QImage tight = RenderChartImage(chart, kAxisChartSize);
    // without: the corner point is centred on the plot's corner, half of it beyond
    const auto [inRight, inTop] = reach(inflated);
    const auto [outRight, outTop] = reach(tight);
    EXPECT_LE(inRight, outRight - 7);
    EXPECT_GE(inTop, outTop + 7);

    // a blue back wall and a white bar in xor: yellow
    TZxDBChartBlock xored = flatChart();
    xored.BackWall.Transparent = false;
    xored.BackWall.Color = kBgrBlue;
    TChartSeries& bar = seriesOf(xored, stBar, {{0, 10}}, clWhite);
    std::get<TBarSeriesPart>(bar.Part).BarPen.Mode = pmXor;
    xored.LeftAxis.Automatic = xored.LeftAxis.AutomaticMinimum = xored.LeftAxis.AutomaticMaximum = false;
    xored.LeftAxis.Minimum = 0;
    xored.LeftAxis.Maximum = 10;
    const QImage image = RenderChartImage(xored, kAxisChartSize);
    keep(image, "chart_pen_mode_xor.png");
    EXPECT_GT(pixelsOf(image, Qt::yellow, QRect(QPoint(0, 0), kAxisChartSize)), 2000);
    EXPECT_EQ(pixelsOf(image, Qt::white, QRect(100, 40, 160, 100)), 0);
}

TEST_F(ChartAxisSettings, AMissingStackedValueDrawsNoBarAndAHiddenPieIsNotDrawn) {
    TZxDBChartBlock chart = flatChart();
    chart.View3D = true;
    seriesOf(chart, stBar, {{0, 10}, {1, kNaN}, {2, 10}}, kBgrRed);
    seriesOf(chart, stBar, {{0, 10}, {1, 10}, {2, 10}}, kBgrBlue);
    for (TChartSeries& s : chart.Series) std::get<TBarSeriesPart>(s.Part).MultiBar = 2;  // stacked
    const QImage image = RenderChartImage(chart, kAxisChartSize);
    keep(image, "chart_stacked_missing.png");
    // the middle column: blue alone, no red face or edge under it
    int redColumns[3] = {0, 0, 0};
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        for (int y = 0; y < image.height(); ++y) any = any || close(image.pixelColor(x, y), Qt::red, 40);
        if (any) ++redColumns[std::min(2, x * 3 / image.width())];
    }
    EXPECT_GT(redColumns[0], 10);
    EXPECT_EQ(redColumns[1], 0);
    EXPECT_GT(redColumns[2], 10);

    // two pies, the first hidden: the second, all blue, is drawn
    TZxDBChartBlock pies = flatChart();
    seriesOf(pies, stPie, {{0, 1}, {1, 1}});
    seriesOf(pies, stPie, {{0, 1}}, kBgrBlue);
    pies.Series[0].Common().Active = false;
    pies.Series[1].Points[0].Color = kBgrBlue;
    const QImage pie = RenderChartImage(pies, kAxisChartSize);
    keep(pie, "chart_hidden_pie.png");
    EXPECT_GT(pixelsOf(pie, Qt::blue, QRect(QPoint(0, 0), kAxisChartSize), 60), 5000);
}

TEST_F(ChartAxisSettings, ATurnedViewIsSeenInSpace) {
    // one red bar in 3D: seen from the front at the usual 15 degrees, then from
    // high above (80 degrees), where its front face shrinks to a sliver and
    // its darker top takes the room, then turned the other way round
    TZxDBChartBlock chart = flatChart();
    chart.View3D = true;
    chart.Orthogonal = false;
    chart.AxisVisible = false;
    chart.Chart3DPercent = 40;
    seriesOf(chart, stBar, {{0, 10}}, kBgrRed);
    const QRect all(QPoint(0, 0), kAxisChartSize);
    const auto frontAndTop = [&](const QImage& image) {
        const int front = pixelsOf(image, Qt::red, all, 20);
        int darker = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                darker += c.red() > 120 && c.red() < 235 && c.green() < 30 && c.blue() < 30;
            }
        return std::pair(front, darker);
    };
    const QImage usual = RenderChartImage(chart, kAxisChartSize);
    keep(usual, "chart_view_usual.png");
    chart.Elevation = 280;
    const QImage above = RenderChartImage(chart, kAxisChartSize);
    keep(above, "chart_view_above.png");
    const auto [usualFront, usualTop] = frontAndTop(usual);
    const auto [aboveFront, aboveTop] = frontAndTop(above);
    EXPECT_GT(usualFront, usualTop);
    EXPECT_LT(aboveFront * 3, usualFront);
    EXPECT_GT(aboveTop, aboveFront);

    // turned to the left: the side face shows left of the front
    chart.Elevation = 345;
    chart.Rotation = 30;
    const QImage left = RenderChartImage(chart, kAxisChartSize);
    keep(left, "chart_view_left.png");
    const auto leftmost = [](const QImage& image, bool darker) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                const bool red = c.green() < 30 && c.blue() < 30;
                if (red && (darker ? c.red() > 100 && c.red() < 235 : c.red() > 245)) return x;
            }
        return -1;
    };
    EXPECT_LT(leftmost(left, true), leftmost(left, false) - 5);
    EXPECT_GE(leftmost(usual, true), leftmost(usual, false));
}
