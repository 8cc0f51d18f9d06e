// The chart's picture: each series type shows its colour, 3D settings
// change the picture, bad values draw without harm, and the chart prints to
// a PDF file.

#include "controls/chart_control.h"
#include "controls/chart_image.h"
#include "platform/random.h"
#include "tests/controls/control_fixture.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <functional>
#include <vector>

namespace {
constexpr QSize kSize(361, 201);
constexpr TColor kRed = 0x0000FF;  // stored colours are BGR

// Counts the pixels whose absolute red, green and blue differences from the colour add up to at
// most the tolerance, ignoring alpha; with the default 40, a pixel of (240, 15, 10) counts as
// Qt::red because 15 + 15 + 10 = 40.
int pixelsNear(const QImage& image, QColor color, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Builds a chart with one series of the given type whose five points come from a CRLF-separated
// "x,y" string, coloured with the stored red; with the legend hidden, the red pixels come from the
// series alone.
TZxDBChartBlock oneSeries(int type) {
    TZxDBChartBlock chart;
    TChartSeries* s = chart.AddChartSeries(type);
    // Clearing first leaves only the five loaded points, since a new series can hold sample points
    // of its own, as the control test below counts.
    s->Points.clear();
    LoadSeriesDataString(*s, QStringLiteral("0,10\r\n1,40\r\n2,25\r\n3,60\r\n4,35"));
    s->Common().SeriesColor = kRed;
    // Only a line series is changed, to a 4-pixel pen; for every other part type the generic
    // visitor does nothing.
    std::visit(
        [](auto& part) {
            using P = std::decay_t<decltype(part)>;
            if constexpr (std::is_same_v<P, TLineSeriesPart>) part.LinePen.Width = 4;
        },
        s->Part);
    chart.Legend.Visible = false;
    return chart;
}

class ChartImages : public ControlTest {};
} // namespace

TEST_F(ChartImages, EverySeriesTypeDrawsItsColour) {
    // Runs every series type id from 0 up to kSeriesTypeCount - 1, and SCOPED_TRACE tags each
    // failure with the type.
    for (int type = 0; type < kSeriesTypeCount; ++type) {
        SCOPED_TRACE(type);
        const QImage image = RenderChartImage(oneSeries(type), kSize);
        // An ASSERT failure returns from the whole test, so the remaining types are not drawn.
        ASSERT_EQ(image.size(), kSize);
        EXPECT_GT(pixelsNear(image, Qt::red), 30);
    }
    // no series: the yellow-to-white back gradient alone
    TZxDBChartBlock empty;
    const QImage image = RenderChartImage(empty, kSize);
    EXPECT_EQ(pixelsNear(image, Qt::red), 0);
    // Only the top 8 rows are searched for yellow, with a wider tolerance of 60, since the
    // gradient's colour changes down the image.
    EXPECT_GT(pixelsNear(image.copy(0, 0, kSize.width(), 8), Qt::yellow, 60), 100);
}

TEST_F(ChartImages, ThreeDimensionalSettingsChangeThePicture) {
    TZxDBChartBlock flat = oneSeries(stBar);
    flat.View3D = false;
    const QImage plain = RenderChartImage(flat, kSize);
    // Copies the flat chart, turns 3D on, applies the edit, and reports whether any pixel of the
    // result differs from the flat picture.
    const auto changes = [&](auto edit) {
        TZxDBChartBlock deep = flat;
        deep.View3D = true;
        edit(deep);
        return RenderChartImage(deep, kSize) != plain;
    };
    // An empty edit checks that turning on 3D alone changes the picture.
    EXPECT_TRUE(changes([](TZxDBChartBlock&) {}));
    // the rotated forms differ from the orthogonal one and from each other
    TZxDBChartBlock ortho = flat;
    ortho.View3D = true;
    // The loop below compares against orthogonal 3D rather than the flat chart, so each edit must
    // change the 3D picture itself.
    const QImage orthogonal = RenderChartImage(ortho, kSize);
    // The first four edits clear Orthogonal together with setting an angle or perspective; the
    // rest change zoom, offset, depth, wall colour or wall visibility on the orthogonal view.
    for (const auto& edit : std::vector<std::function<void(TZxDBChartBlock&)>>{
             [](TZxDBChartBlock& c) { c.Orthogonal = false, c.Rotation = 330; },
             [](TZxDBChartBlock& c) { c.Orthogonal = false, c.Elevation = 320; },
             [](TZxDBChartBlock& c) { c.Orthogonal = false, c.Tilt = 20; },
             [](TZxDBChartBlock& c) { c.Orthogonal = false, c.Perspective = 80; },
             [](TZxDBChartBlock& c) { c.Zoom = 80; },
             [](TZxDBChartBlock& c) { c.HorizOffset = 20; },
             [](TZxDBChartBlock& c) { c.Chart3DPercent = 40; },
             [](TZxDBChartBlock& c) { c.LeftWall.Color = clGreen; },
             [](TZxDBChartBlock& c) { c.View3DWalls = false; }}) {
        // Each edit starts from a fresh copy, so edits never accumulate.
        TZxDBChartBlock deep = ortho;
        edit(deep);
        EXPECT_NE(RenderChartImage(deep, kSize), orthogonal);
    }
}

TEST_F(ChartImages, BadValuesDrawWithoutHarm) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // the vertical axis: no increment, or a tiny one, on a huge range; a minimum above the maximum
    const struct {
        double increment, minimum, maximum;
    } verticals[] = {{0, -1e300, 1e300}, {1e-9, -1e300, 1e300}, {1e-300, 100, -100}};
    for (int type = 0; type < kSeriesTypeCount; ++type) {
        for (const auto& vertical : verticals) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", increment " << vertical.increment);
            TZxDBChartBlock chart = oneSeries(type);
            // A NaN X, a +infinity Y and a -infinity Y are appended after the five valid points.
            chart.Series[0].AddPoint({nan, 5, {}, clTeeColor});
            chart.Series[0].AddPoint({5, inf, {}, clTeeColor});
            chart.Series[0].AddPoint({6, -inf, {}, clTeeColor});
            // Only the line series reads X as dates, so its NaN X also passes through date
            // handling.
            chart.Series[0].Common().XDateTime = type == stLine;
            chart.LeftAxis.Automatic = chart.LeftAxis.AutomaticMinimum = chart.LeftAxis.AutomaticMaximum = false;
            chart.LeftAxis.Minimum = vertical.minimum;
            chart.LeftAxis.Maximum = vertical.maximum;
            chart.LeftAxis.Increment = vertical.increment;
            chart.BottomAxis.Logarithmic = true;  // from 0: not possible
            chart.RightAxis.Increment = 1e-300;
            chart.BottomAxis.Increment = 1e-9;
            chart.BottomAxis.Automatic = false;
            chart.BottomAxis.AutomaticMaximum = false;
            chart.BottomAxis.Maximum = 1e300;
            chart.Legend.Alignment = 200;
            chart.Title.Alignment = 200;
            chart.Title.Text = {QStringLiteral("Title")};
            // The check is only that a non-null image comes back for every type and axis
            // combination.
            EXPECT_FALSE(RenderChartImage(chart, kSize).isNull());
        }
    }
    // A zero width yields a null image instead of a picture.
    EXPECT_TRUE(RenderChartImage(oneSeries(stBar), QSize(0, 10)).isNull());
}

TEST_F(ChartImages, TheControlShowsTheChartAndLoadsAtItsSize) {
    TZxDBChartBlock block = oneSeries(stPie);
    SetRandomSeed(5);  // the sample points of the series read back
    // The control is built from the stored block with a 361 by 201 rectangle, the same as kSize.
    auto object = Load(otDBChart, block, {0, 0, 361, 201});
    auto& chart = ControlOf<TZxDBChart>(*object);
    EXPECT_EQ(chart.size(), kSize);
    // the stored chart shows the sample points of its series until its data is loaded
    EXPECT_EQ(chart.Chart().Series.at(0).Points.size(), 7u);
    // grab() renders the live widget, so the red must appear in the control as well as in
    // RenderChartImage.
    EXPECT_GT(pixelsNear(chart.grab().toImage(), Qt::red), 30);
    EXPECT_EQ(DefaultKindSize(otDBChart).Width, 361);
    EXPECT_EQ(DefaultKindSize(otDBChart).Height, 201);
}

TEST_F(ChartImages, PrintsToAPdfFile) {
    // The temporary directory and the PDF and PNG files written into it are removed when dir goes
    // out of scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    TZxDBChartBlock chart = oneSeries(stBar);
    chart.Title.Text = {QStringLiteral("Quarterly Sales")};
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintChart(chart, kSize, printer));

    QProcess text;
    // pdftotext with "-" writes the text to standard output, so the title must be stored as text
    // in the PDF, not only as pixels.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // waitForFinished also returns false when the tool cannot be started, so a missing pdftotext
    // fails here rather than below.
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("Quarterly Sales"));
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    // On a non-zero exit the tool's error output is shown with the failure.
    ASSERT_EQ(ppm.exitCode(), 0) << ppm.readAllStandardError().toStdString();
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    // Red pixels on the rasterised page show the bar was printed in its colour.
    EXPECT_GT(pixelsNear(page, Qt::red), 50);
}
