// What the stored chart settings draw: texts of marks, legends and axes
// through the system's formats, the automatic series colour, stacking,
// pies' merged and exploded slices, 3D faces, the same picture from any
// thread, and the texts a printed chart carries (read back by pdftotext).

#include "controls/chart_control.h"
#include "controls/chart_image.h"
#include "controls/chart_paint.h"
#include "controls/chart_scale.h"
#include "controls/chart_text.h"
#include "platform/datetime.h"
#include "tests/controls/control_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <thread>

namespace {
// Every render, print and sheet cell in this file uses this size; the screenshot sheet near the
// end is four of these across and four down.
constexpr QSize kChartSize(361, 201);
// So kStoredRed renders as Qt::red and kStoredBlue as Qt::blue, which are the colours the pixel
// searches below look for.
constexpr TColor kStoredRed = 0x0000FF, kStoredBlue = 0xFF0000;  // stored colours are BGR

// Builds a series of the given type from a data string of "x,value[,label]" lines joined by CRLF;
// the default clTeeColor leaves the colour automatic, which the palette test expects to resolve by
// series index.
TChartSeries& addSeries(TZxDBChartBlock& chart, int type, const char* data, TColor color = clTeeColor) {
    TChartSeries& s = *chart.AddChartSeries(type);
    // Cleared before loading so the series holds exactly the points of the data string, whatever
    // the new series held before.
    s.Points.clear();
    s.DataString = QString::fromLatin1(data);
    LoadSeriesDataString(s, s.DataString);
    s.Common().SeriesColor = color;
    // Only bar series carry a bar pen; hiding it leaves a bar's pixels to its fill, so the colour
    // runs and counts measure the bar alone.
    if (auto* bar = std::get_if<TBarSeriesPart>(&s.Part)) bar->BarPen.Visible = false;
    return s;
}

// A plain chart: white, flat, no legend, no grid, no walls.
TZxDBChartBlock plainChart() {
    TZxDBChartBlock chart;
    chart.GradientVisible = false;
    chart.Color = clWhite;
    chart.View3D = false;
    chart.Legend.Visible = false;
    chart.BackWall.Transparent = true;
    // Grid lines are hidden on both axes so that only the series, the axes and the marks put
    // colour into the picture.
    for (TChartAxis* a : {&chart.LeftAxis, &chart.BottomAxis}) a->Grid.Visible = false;
    return chart;
}

// std::get throws std::bad_variant_access when the series holds another part type, so a test that
// asks for the wrong part fails at once.
template <typename Part> Part& partOf(TChartSeries& s) { return std::get<Part>(s.Part); }

// Compares by the summed absolute differences of the three channels, ignoring alpha; with the
// default 12, (255,0,0) against (250,3,2) sums to 10 and counts as the same colour.
bool near(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// Scans every pixel, so its cost grows with width times height; the tolerance passes straight to
// near.
int count(const QImage& image, QColor color, int tolerance = 12) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += near(image.pixelColor(x, y), color, tolerance);
    return n;
}

// The rows of a column where the colour lies: its first and last row, -1 when none.
std::pair<int, int> runOf(const QImage& image, int x, QColor color) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        if (near(image.pixelColor(x, y), color)) {
            if (first < 0) first = y;
            // last keeps moving down, so a column that crosses two separate runs of the colour
            // reports the outer ends of both together.
            last = y;
        }
    return {first, last};
}

// The mean position of every pixel near the colour; (-1,-1) when none is found, which makes the
// movement checks of the explode test fail.
QPointF centroid(const QImage& image, QColor color) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), color)) sx += x, sy += y, ++n;
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// The text of a chart printed to PDF.
QString printedText(const TZxDBChartBlock& chart) {
    // The directory and the PDF are removed when dir goes out of scope, which happens only after
    // the text has been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // An empty string on a failed print makes the callers' contains checks fail, and those checks
    // print the text they got.
    if (!PrintChart(chart, kChartSize, printer)) return {};
    QProcess text;
    // pdftotext with -raw keeps the text in the order of the content stream, and "-" sends it to
    // standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    // A tool that does not finish within 30 seconds, or does not start, yields an empty string as
    // well.
    if (!text.waitForFinished(30000)) return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Midnight of the given date converted to the stored date-time number; the axis and print tests
// format it back as dd/mm/yyyy.
double dateOf(int year, int month, int day) { return QDateTimeToDateTime(QDateTime(QDate(year, month, day), QTime(0, 0))); }

// Tests that draw or show a control use this fixture; the ChartTexts tests only call text and
// scale functions and need none.
class ChartDrawing : public ControlTest {};
} // namespace

// Jan is 1234.5 of a total of 2743.0, that is 0.45005, so with the percent format "0 %" every
// percent text reads "45 %".
TEST(ChartTexts, MarksLegendAndAxisFollowTheirFormats) {
    TZxDBChartBlock chart;
    TChartSeries& s = addSeries(chart, stPie, "0,1234.5,Jan\r\n1,1508.5,Feb");
    TChartSeriesCommon& c = s.Common();
    c.ValueFormat = QStringLiteral("#,##0.0");
    c.PercentFormat = QStringLiteral("0 %");
    const TChartPoint& jan = s.Points[0];
    // Computed once from the points and passed to every text call, as the percent styles need the
    // whole.
    const double total = ChartSeriesTotal(s.Points);
    const struct {
        uint8_t style;
        const char* text;
    } marks[] = {{kMarksValue, "1,234.5"},           {kMarksPercent, "45 %"},
                 {kMarksLabel, "Jan"},           {kMarksLabelPercent, "Jan 45 %"},
                 {kMarksLabelValue, "Jan 1,234.5"},  {kMarksPercentTotal, "45 % of 2,743.0"},
                 {kMarksXValue, "0.0"},              {200, "Jan"}};
    for (const auto& m : marks) {
        c.MarksStyle = m.style;
        // The style is streamed as an int, since a uint8_t would be printed as a character.
        EXPECT_EQ(ChartMarkText(s, jan, total), QString::fromLatin1(m.text)) << int(m.style);
    }
    const struct {
        uint8_t style;
        const char* text;
    } legends[] = {{kLegendTextPlain, "Jan"},          {kLegendTextLeftValue, "1,234.5 Jan"},
                   {kLegendTextRightValue, "Jan 1,234.5"}, {kLegendTextLeftPercent, "45 % Jan"},
                   {kLegendTextRightPercent, "Jan 45 %"},  {kLegendTextXValue, "0.0"}};
    // The left and right styles put the value or percent before or after the label, each in the
    // series' own format.
    for (const auto& l : legends) EXPECT_EQ(ChartLegendText(l.style, s, jan, total), QString::fromLatin1(l.text));
    // a label-less point shows its value where a label is asked for
    EXPECT_EQ(ChartMarkText(s, TChartPoint{0, 7, {}, clTeeColor}, total), QStringLiteral("7.0"));

    TChartAxis axis;
    axis.DateTimeFormat = QStringLiteral("dd/mm/yyyy");
    EXPECT_EQ(ChartAxisLabel(axis, dateOf(2023, 3, 15), true), QStringLiteral("15/03/2023"));
    // The axis has no value format set, yet the expected text has a thousands separator and keeps
    // all three decimals.
    EXPECT_EQ(ChartAxisLabel(axis, 12345.678, false), QStringLiteral("12,345.678"));
    EXPECT_EQ(ChartAxisLabel(axis, std::numeric_limits<double>::infinity(), true), QStringLiteral("INF"));  // never throws
}

// The two series with automatic colour take palette entries 0 and 1 by their index; the third
// keeps its stored blue.
TEST(ChartTexts, TheAutomaticColourTakesThePaletteInTurn) {
    TZxDBChartBlock chart;
    addSeries(chart, stBar, "0,1");
    addSeries(chart, stLine, "0,1");
    addSeries(chart, stArea, "0,1", kStoredBlue);
    EXPECT_EQ(ChartSeriesColor(chart, 0), ColorToQColor(kSeriesPalette[0]));
    EXPECT_EQ(ChartSeriesColor(chart, 1), ColorToQColor(kSeriesPalette[1]));
    EXPECT_EQ(ChartSeriesColor(chart, 2), QColor(Qt::blue));
    // points: their own colour, the palette where each point is coloured, else the series'
    TChartSeries& s = chart.Series[0];
    // Appended as point 1, after the single point of the data string; its own stored blue then
    // wins over the red passed in.
    s.AddPoint({1, 2, {}, kStoredBlue});
    // Point 0 has no colour of its own, so the colour passed in is returned.
    EXPECT_EQ(ChartPointColor(s, 0, Qt::red), QColor(Qt::red));
    EXPECT_EQ(ChartPointColor(s, 1, Qt::red), QColor(Qt::blue));
    s.Common().ColorEachPoint = true;
    // With ColorEachPoint the palette entry for the point's index wins over the red passed in.
    EXPECT_EQ(ChartPointColor(s, 0, Qt::red), ColorToQColor(kSeriesPalette[0]));
}

// The positive values sum to 100, so a value also reads as its percent: 15 % merges C (12) and D
// (8) into one slice of 20.
TEST(ChartTexts, SmallSlicesMergeIntoTheOtherSlice) {
    TZxDBChartBlock chart;
    TChartSeries& s = addSeries(chart, stPie, "0,50,A\r\n1,30,B\r\n2,12,C\r\n3,8,D\r\n4,-5,E");
    TPieSeriesPart& pie = partOf<TPieSeriesPart>(s);
    // Lists each slice as label=value in the order ChartPieSlices returns them, to compare whole
    // lists at once.
    const auto labels = [&] {
        QStringList out;
        for (const TPieSlice& slice : ChartPieSlices(s, pie, Qt::red))
            out << slice.Label + u'=' + QString::number(slice.Value);
        return out;
    };
    // a negative value has no slice
    EXPECT_EQ(labels(), (QStringList{"A=50", "B=30", "C=12", "D=8"}));
    pie.OtherSliceStyle = kOtherSliceBelowPercent;
    pie.OtherSliceValue = 15;
    // Without OtherSliceText the merged slice is labelled "Other".
    EXPECT_EQ(labels(), (QStringList{"A=50", "B=30", "Other=20"}));
    pie.OtherSliceStyle = kOtherSliceBelowValue;
    pie.OtherSliceValue = 10;
    pie.OtherSliceText = QStringLiteral("Rest");
    // Below the value 10 only D (8) merges, and it takes the label from OtherSliceText.
    EXPECT_EQ(labels(), (QStringList{"A=50", "B=30", "C=12", "Rest=8"}));
    pie.OtherSliceValue = 1;  // nothing below: no other slice
    EXPECT_EQ(labels().size(), 4);
}

// From and To are set after the scale is made; the log and stepped checks expect the ticks of the
// range the scale was made from, whatever To becomes.
TEST(ChartTexts, ScalesLabelRoundStepsAndLogNeedsARangeAboveZero) {
    TChartAxis axis;
    TChartScale s = MakeChartScale(axis, 3, 97, false);
    s.From = 0;
    s.To = 100;
    // From 0 to 100 in steps of 20 the expected list holds the inner ticks only, without 0 and
    // 100.
    EXPECT_EQ(s.Ticks(20), (std::vector<double>{20, 40, 60, 80}));
    axis.Logarithmic = true;
    TChartScale log = MakeChartScale(axis, 1, 1000, false);
    log.To = 300;
    EXPECT_TRUE(log.Log);
    // With To set to 300 the log ticks still run in powers of ten up to the range's 1000.
    EXPECT_EQ(log.Ticks(20), (std::vector<double>{1, 10, 100, 1000}));
    EXPECT_DOUBLE_EQ(log.Map(10), 100);
    EXPECT_FALSE(MakeChartScale(axis, 0, 1000, false).Log);  // from zero: drawn linear
    axis.Increment = 25;
    TChartScale stepped = MakeChartScale(axis, -10, 60, false);
    stepped.To = 1000;
    // Increment 25 from -10 to 60 gives the multiples of 25 inside the range, 0, 25 and 50, though
    // To was set to 1000.
    EXPECT_EQ(stepped.Ticks(10), (std::vector<double>{0, 25, 50}));
}

// The bar must fill at least 500 pixels in palette entry 0 and the three-pixel line at least 100
// in entry 1.
TEST_F(ChartDrawing, AutomaticColourBarsAreNotBlack) {
    TZxDBChartBlock chart = plainChart();
    addSeries(chart, stBar, "0,10\r\n1,40");
    addSeries(chart, stLine, "0,30\r\n1,20");
    partOf<TLineSeriesPart>(chart.Series[1]).LinePen.Width = 3;
    const QImage image = RenderChartImage(chart, kChartSize);
    EXPECT_GT(count(image, ColorToQColor(kSeriesPalette[0])), 500);
    EXPECT_GT(count(image, ColorToQColor(kSeriesPalette[1])), 100);
}

TEST_F(ChartDrawing, StackedBarsReachTheSumsAndStackedTo100TheTop) {
    TZxDBChartBlock chart = plainChart();
    addSeries(chart, stBar, "0,10\r\n1,20", kStoredRed);
    addSeries(chart, stBar, "0,30\r\n1,10", kStoredBlue);
    // The axis is fixed at 0 to 50 so both stacks, 40 and 30, fit and the heights compare on one
    // scale.
    chart.LeftAxis.Automatic = chart.LeftAxis.AutomaticMinimum = chart.LeftAxis.AutomaticMaximum = false;
    chart.LeftAxis.Minimum = 0;
    chart.LeftAxis.Maximum = 50;
    for (auto& s : chart.Series) partOf<TBarSeriesPart>(s).MultiBar = 2;  // stacked
    // the columns through the two bars' middles, found from the red pixels
    const auto columns = [](const QImage& image) {
        std::vector<int> xs;
        int last = -10;
        for (int x = 0; x < image.width(); ++x)
            if (runOf(image, x, Qt::red).first >= 0) {
                if (x > last + 1) xs.push_back(x);
                last = x;
            }
        return xs;
    };
    QImage image = RenderChartImage(chart, kChartSize);
    std::vector<int> xs = columns(image);
    ASSERT_EQ(xs.size(), 2u);
    // Ten columns in from the bar's left edge, so the column lies inside the bar and clear of its
    // border.
    const int x0 = xs[0] + 10;
    const int redTop = runOf(image, x0, Qt::red).first;
    auto [blueTop, blueBottom] = runOf(image, x0, Qt::blue);
    ASSERT_GE(blueTop, 0);
    // blue (30) sits on red (10): three times its height, ending where red starts
    EXPECT_NEAR(blueBottom + 1, redTop, 1);
    // blue is 30 on the first point, 10 on the second (away from the axis line at the bottom)
    const auto [blue1Top, blue1Bottom] = runOf(image, xs[1] + 10, Qt::blue);
    // Blue is 30 on the first point and 10 on the second, so its heights should compare as 3 to 1.
    EXPECT_NEAR(double(blueBottom - blueTop + 1) / (blue1Bottom - blue1Top + 1), 3.0, 0.1);
    // On the second point red (20) begins one row below where blue ends, as on the first.
    EXPECT_NEAR(runOf(image, xs[1] + 10, Qt::red).first, blue1Bottom + 1, 1);

    // Stacked to 100 %, both points fill the axis, now fixed at 0 to 100, whatever their totals of
    // 40 and 30.
    for (auto& s : chart.Series) partOf<TBarSeriesPart>(s).MultiBar = 3;  // stacked to 100 %
    chart.LeftAxis.Maximum = 100;
    image = RenderChartImage(chart, kChartSize);
    xs = columns(image);
    ASSERT_EQ(xs.size(), 2u);
    const int top0 = runOf(image, xs[0] + 10, Qt::blue).first, top1 = runOf(image, xs[1] + 10, Qt::blue).first;
    EXPECT_NEAR(top0, top1, 1);  // both totals reach 100
    const auto [red1Top, red1Bottom] = runOf(image, xs[1] + 10, Qt::red);
    // red1Bottom - top1 + 1 is the whole stack of the second point; red is 20 of its 30, so two
    // thirds of it.
    EXPECT_NEAR(double(red1Bottom - red1Top + 1) / (red1Bottom - top1 + 1), 20.0 / 30, 0.03);

    // Side by side the two series' bars of a point stand next to each other, so the check runs
    // over every column.
    for (auto& s : chart.Series) partOf<TBarSeriesPart>(s).MultiBar = 1;  // side by side: no column holds both
    image = RenderChartImage(chart, kChartSize);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_FALSE(runOf(image, x, Qt::red).first >= 0 && runOf(image, x, Qt::blue).first >= 0) << x;
}

// Red (10) and blue (20) are stacked with MultiArea 1 and their outlines hidden, so only fills are
// measured.
TEST_F(ChartDrawing, StackedAreasLieOnEachOther) {
    TZxDBChartBlock chart = plainChart();
    addSeries(chart, stArea, "0,10\r\n1,10\r\n2,10", kStoredRed);
    addSeries(chart, stArea, "0,20\r\n1,20\r\n2,20", kStoredBlue);
    for (auto& s : chart.Series) {
        partOf<TAreaSeriesPart>(s).MultiArea = 1;
        partOf<TAreaSeriesPart>(s).AreaLinesPen.Visible = false;
    }
    const QImage image = RenderChartImage(chart, kChartSize);
    // The middle column lies on point 1, away from the ends of the areas.
    const int x = kChartSize.width() / 2;
    const auto [redTop, redBottom] = runOf(image, x, Qt::red);
    const auto [blueTop, blueBottom] = runOf(image, x, Qt::blue);
    ASSERT_GE(redTop, 0);
    ASSERT_GE(blueTop, 0);
    EXPECT_LT(blueBottom, redTop + 2);  // blue above red, not behind it
    // Blue is 20 against red's 10, so its run should be about twice as tall, within 4 rows.
    EXPECT_NEAR(double(blueBottom - blueTop), 2.0 * (redBottom - redTop), 4);
}

TEST_F(ChartDrawing, ThreeDBarsShowDarkerTopAndSideAtTheStoredDepth) {
    TZxDBChartBlock chart = plainChart();
    chart.View3D = true;
    chart.View3DWalls = false;
    addSeries(chart, stBar, "0,40", kStoredRed);
    // The side and top faces are drawn in these darker shades of the bar's red, and the searches
    // match them within a tolerance of 6.
    const QColor side = ChartDarker(Qt::red, kSideDarkness), top = ChartDarker(Qt::red, kTopDarkness);
    // Renders at the given depth percent and returns the widest row of side-face pixels; each call
    // also checks that the top face appears.
    const auto sideWidth = [&](int percent) {
        chart.Chart3DPercent = percent;
        const QImage image = RenderChartImage(chart, kChartSize);
        EXPECT_GT(count(image, top, 6), 50);
        int widest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) run += near(image.pixelColor(x, y), side, 6);
            widest = std::max(widest, run);
        }
        return widest;
    };
    const int narrow = sideWidth(15), wide = sideWidth(30);
    EXPECT_GT(narrow, 5);
    // Doubling Chart3DPercent from 15 to 30 should double the side face's width, within two
    // pixels.
    EXPECT_NEAR(wide, 2 * narrow, 2);
    // flat: no faces in depth
    chart.View3D = false;
    EXPECT_EQ(count(RenderChartImage(chart, kChartSize), side, 6), 0);
}

// Values 50, 25 and 25: the biggest slice is half the pie and takes palette entry 0 as the series
// colour is automatic.
TEST_F(ChartDrawing, TheBiggestSliceExplodesAlongItsMiddle) {
    TZxDBChartBlock chart = plainChart();
    TChartSeries& s = addSeries(chart, stPie, "0,50\r\n1,25\r\n2,25");
    TPieSeriesPart& pie = partOf<TPieSeriesPart>(s);
    pie.Circled = true;
    const QColor biggest = ColorToQColor(kSeriesPalette[0]);
    const QPointF still = centroid(RenderChartImage(chart, kChartSize), biggest);
    pie.ExplodeBiggest = 30;
    // ExplodeBiggest moves the biggest slice out from the centre, so its centroid moves along its
    // middle direction.
    const QPointF moved = centroid(RenderChartImage(chart, kChartSize), biggest);
    // the biggest slice spans 0..180 degrees: it moves straight up
    EXPECT_LT(moved.y(), still.y() - 10);
    EXPECT_NEAR(moved.x(), still.x(), 2);
    // turned by 90 degrees it spans 90..270 and moves left
    pie.RotationAngle = 90;
    EXPECT_LT(centroid(RenderChartImage(chart, kChartSize), biggest).x(), still.x() - 10);
}

// Each style is drawn in the same box as the plain rectangle, style 0, and its red area is
// compared with the rectangle's.
TEST_F(ChartDrawing, BarStylesDrawTheirShapes) {
    TZxDBChartBlock chart = plainChart();
    addSeries(chart, stBar, "0,40", kStoredRed);
    const auto redArea = [&](uint8_t style) {
        partOf<TBarSeriesPart>(chart.Series[0]).BarStyle = style;
        // A tolerance of 40, wider than the default 12, also counts the shaded reds the styles
        // draw.
        return count(RenderChartImage(chart, kChartSize), Qt::red, 40);
    };
    const int rectangle = redArea(0);
    // a pyramid and its inverse fill half the box, an ellipse about 79 %
    EXPECT_NEAR(redArea(1), rectangle / 2, rectangle / 10);
    EXPECT_NEAR(redArea(2), rectangle / 2, rectangle / 10);
    // An ellipse inside its box covers pi / 4 of it, about 0.785, and a triangle covers half.
    EXPECT_NEAR(redArea(4), rectangle * 0.785, rectangle / 10);
    EXPECT_LT(redArea(5), rectangle * 0.8);  // the arrow
    EXPECT_LT(redArea(6), rectangle * 0.5);  // the gradient fades to white
}

// The worker renders the same chart with marks in 3D, and the picture must match the one rendered
// on the GUI thread pixel for pixel.
TEST_F(ChartDrawing, APictureFromAnotherThreadComesWhileTheGuiThreadIsBusy) {
    TZxDBChartBlock chart = plainChart();
    chart.View3D = true;
    addSeries(chart, stBar, "0,10,A\r\n1,40,B", kStoredRed).Common().MarksVisible = true;
    const QImage direct = RenderChartImage(chart, kChartSize);
    QImage fromThread;
    // the GUI thread waits here without running its loop
    std::thread worker([&] { fromThread = RenderChartImage(chart, kChartSize); });
    worker.join();
    EXPECT_EQ(fromThread, direct);
}

TEST_F(ChartDrawing, ThePrintedChartCarriesItsFormattedTexts) {
    // A missing pdftotext fails the test rather than skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_FAIL() << "pdftotext missing";
    // marks with a value format; line and area charts label X with the points' labels
    TZxDBChartBlock marked = plainChart();
    TChartSeries& bars = addSeries(marked, stBar, "0,1234.5,Jan\r\n1,600,Feb");
    bars.Common().MarksVisible = true;
    bars.Common().MarksStyle = kMarksValue;
    bars.Common().ValueFormat = QStringLiteral("#,##0.0");
    QString text = printedText(marked);
    // Each check prints the whole extracted text when it fails.
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("600.0"))) << text.toStdString();

    TZxDBChartBlock lines = plainChart();
    addSeries(lines, stLine, "0,10,Jan\r\n1,40,Feb\r\n2,25,Mar\r\n3,60,Apr");
    text = printedText(lines);
    for (const char* month : {"Jan", "Feb", "Mar", "Apr"}) EXPECT_TRUE(text.contains(QLatin1String(month))) << month;
    // The X axis of the line chart shows the points' labels, so no position is printed as a number
    // such as 1.00.
    EXPECT_FALSE(text.contains(QStringLiteral("1.00")));

    // a date-time X axis in its own format; a pie's percent marks
    TZxDBChartBlock dated = plainChart();
    // An empty data string leaves the series without points; the two dated points are added by
    // hand.
    TChartSeries& d = addSeries(dated, stPoint, "");
    d.Common().XDateTime = true;
    d.AddPoint({dateOf(2023, 3, 15), 5, {}, clTeeColor});
    d.AddPoint({dateOf(2023, 3, 17), 8, {}, clTeeColor});
    dated.BottomAxis.DateTimeFormat = QStringLiteral("dd/mm/yyyy");
    text = printedText(dated);
    EXPECT_TRUE(text.contains(QStringLiteral("15/03/2023"))) << text.toStdString();

    TZxDBChartBlock pie = plainChart();
    TChartSeries& p = addSeries(pie, stPie, "0,45,A\r\n1,55,B");
    p.Common().MarksVisible = true;
    p.Common().MarksStyle = kMarksPercent;
    p.Common().PercentFormat = QStringLiteral("0 %");
    pie.Legend.Visible = true;
    pie.Legend.TextStyle = kLegendTextRightValue;
    text = printedText(pie);
    EXPECT_TRUE(text.contains(QStringLiteral("45 %"))) << text.toStdString();
    // The legend's right-value style prints the label before the value, B and then 55.
    EXPECT_TRUE(text.contains(QStringLiteral("B 55"))) << text.toStdString();
}

TEST_F(ChartDrawing, TheControlAndTheReportContainerShowThePictureOfTheImage) {
    TZxDBChartBlock block = plainChart();
    block.View3D = true;
    // BorderStyle 0 and the white plain chart let the control's picture match the image rendered
    // without a border.
    block.BorderStyle = 0;
    TChartSeries& s = addSeries(block, stBar, "0,10,A\r\n1,40,B", kStoredRed);
    s.DataString = QStringLiteral("0,10,A\r\n1,40,B");
    s.Common().MarksVisible = true;
    partOf<TBarSeriesPart>(s).MultiBar = 2;
    auto object = Load(otDBChart, block, {0, 0, kChartSize.width(), kChartSize.height()});
    auto& chart = ControlOf<TZxDBChart>(*object);
    // Data is loaded and the control refreshed before expected is rendered, so both pictures come
    // from the same loaded chart.
    LoadChartData(chart.Chart(), {});
    chart.Refresh();
    const QImage expected = RenderChartImage(chart.Chart(), kChartSize);
    // the report container paints the live control into its picture
    QImage container(kChartSize, QImage::Format_ARGB32_Premultiplied);
    container.fill(Qt::white);
    chart.render(&container, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Both are converted to RGB32 so that the two formats and alpha do not decide the comparison.
    EXPECT_EQ(container.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

// Nothing is checked but the saving of the sheet; the picture is meant for a person to look at.
TEST_F(ChartDrawing, EveryTypeFlatAndInDepthForAPersonToLookAt) {
    const char* data[] = {"0,20,Q1\r\n1,35,Q2\r\n2,30,Q3\r\n3,45,Q4", "0,10,Q1\r\n1,25,Q2\r\n2,40,Q3\r\n3,22,Q4"};
    // Four cells across and four down; the cells of the series types fill from the top, and cell()
    // draws the last row.
    QImage sheet(QSize(kChartSize.width() * 4, kChartSize.height() * 4), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int type = 0; type < kSeriesTypeCount; ++type)
        for (const bool deep : {false, true}) {
            TZxDBChartBlock chart;
            chart.View3D = deep;
            chart.Title.Text = {QStringLiteral("%1 %2").arg(type).arg(deep ? "3D" : "2D")};
            for (const char* d : data) {
                TChartSeries& s = addSeries(chart, type, d);
                s.Common().MarksVisible = type == stBar || type == stPie;
                if (type == stBar) partOf<TBarSeriesPart>(s).MultiBar = 2;
                if (type == stPie) partOf<TPieSeriesPart>(s).ExplodeBiggest = 15;
                if (type == stLine) partOf<TLineSeriesPart>(s).Pointer.Visible = true;
            }
            // Each type takes two cells in a row, flat then in depth: type 5 in 3D is cell 11,
            // column 3 of row 2.
            const int cell = type * 2 + deep;
            painter.drawImage(QPoint(cell % 4 * kChartSize.width(), cell / 4 * kChartSize.height()), RenderChartImage(chart, kChartSize));
        }
    // the last row: bar styles, a rotated view, horizontal bars to 100 %, a pie with a merged slice
    const auto cell = [&](int column, const TZxDBChartBlock& chart) {
        // Draws a chart into the given column of row 3, the last row of the sheet.
        painter.drawImage(QPoint(column * kChartSize.width(), 3 * kChartSize.height()), RenderChartImage(chart, kChartSize));
    };
    TZxDBChartBlock styles;
    styles.Title.Text = {QStringLiteral("bar styles")};
    // Six bar series, one per style, so every style shows in one chart.
    for (const uint8_t style : {kBarPyramid, kBarInvPyramid, kBarCylinder, kBarEllipse, kBarArrow, kBarRectGradient})
        partOf<TBarSeriesPart>(addSeries(styles, stBar, "0,20\r\n1,35")).BarStyle = style;
    cell(0, styles);
    TZxDBChartBlock rotated;
    rotated.Title.Text = {QStringLiteral("rotated, perspective")};
    rotated.Orthogonal = false;
    rotated.Rotation = 330;
    rotated.Elevation = 340;
    rotated.Perspective = 40;
    for (const char* d : data) addSeries(rotated, stBar, d);
    cell(1, rotated);
    TZxDBChartBlock percent;
    percent.Title.Text = {QStringLiteral("stacked to 100 %")};
    for (const char* d : data) {
        TChartSeries& s = addSeries(percent, stHBar, d);
        partOf<THorizBarSeriesPart>(s).MultiBar = kMultiBarStacked100;
        s.Common().MarksVisible = true;
        s.Common().MarksStyle = kMarksPercent;
    }
    cell(2, percent);
    TZxDBChartBlock other;
    other.Title.Text = {QStringLiteral("other slice below 10 %")};
    // The values sum to 100, so C (6), D (5) and E (9) each fall below 10 % and merge into one
    // slice.
    TChartSeries& pie = addSeries(other, stPie, "0,50,A\r\n1,30,B\r\n2,6,C\r\n3,5,D\r\n4,9,E");
    partOf<TPieSeriesPart>(pie).OtherSliceStyle = kOtherSliceBelowPercent;
    partOf<TPieSeriesPart>(pie).OtherSliceValue = 10;
    pie.Common().MarksVisible = true;
    other.Legend.TextStyle = kLegendTextRightPercent;
    cell(3, other);
    painter.end();
    QDir().mkpath(QuellScreenshotDir());
    EXPECT_TRUE(sheet.save(QuellScreenshotDir() + QStringLiteral("/charts_2d_3d.png")));
}

// The legend holds the points of a lone series, else one line per series; a pie changes the
// choice.
TEST(ChartTexts, TheLegendListsPointsOrSeriesByItsStyle) {
    // Collects the text of each legend line in order.
    const auto texts = [](const TZxDBChartBlock& chart) {
        QStringList out;
        for (const TChartLegendLine& line : ChartLegendLines(chart)) out << line.Text;
        return out;
    };
    TZxDBChartBlock chart;
    addSeries(chart, stBar, "0,10,A\r\n1,20,B").Common().Title = QStringLiteral("Sales");
    chart.Legend.TextStyle = kLegendTextPlain;
    EXPECT_EQ(texts(chart), (QStringList{"A", "B"}));  // a lone series: its points
    chart.Legend.FirstValue = 1;
    // FirstValue 1 skips the first point of the lone series.
    EXPECT_EQ(texts(chart), (QStringList{"B"}));
    chart.Legend.FirstValue = 0;
    addSeries(chart, stLine, "0,5").Common().Title = QStringLiteral("Costs");
    EXPECT_EQ(texts(chart), (QStringList{"Sales", "Costs"}));
    chart.Legend.LegendStyle = kLegendStyleLastValues;
    chart.Legend.Inverted = true;
    // Last values puts each series' last value before its title, and Inverted reverses the order
    // of the lines.
    EXPECT_EQ(texts(chart), (QStringList{"5 Costs", "20 Sales"}));
    chart.Legend.LegendStyle = 0;
    chart.Legend.Inverted = false;
    // a pie is drawn alone: the legend lists its slices, the merged one among them
    TChartSeries& pie = addSeries(chart, stPie, "0,90,Big\r\n1,4,S1\r\n2,6,S2");
    partOf<TPieSeriesPart>(pie).OtherSliceStyle = kOtherSliceBelowPercent;
    partOf<TPieSeriesPart>(pie).OtherSliceValue = 10;
    // With 90, 4 and 6 the last two fall below 10 % and merge, so the legend lists the pie's two
    // slices and not the series.
    EXPECT_EQ(texts(chart), (QStringList{"Big", "Other"}));
    pie.Common().ShowInLegend = false;
    // A pie kept out of the legend no longer decides it, and the series titles come back.
    EXPECT_EQ(texts(chart), (QStringList{"Sales", "Costs"}));
}
