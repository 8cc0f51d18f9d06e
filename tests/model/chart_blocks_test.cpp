// The chart's stored parts beyond the shared kind-block suite: the widths of
// the recurring layouts, the fields that the six series parts keep or leave
// out, raw enumeration bytes, the failures of the series entries, the data
// string format and the sample data of new series.

#include "model/kinds/chart.h"
#include "platform/random.h"
#include "tests/model/fixtures.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace {
// Collects only what the part's Fields method writes, without SaveToStream, so the size is the
// width of that layout alone.
template <typename Part> QByteArray FieldsOf(Part& part) {
    TMemoryStream s;
    TBlockWriter w(s);
    part.Fields(w);
    return s.Bytes();
}
// EXPECT rather than ASSERT, because a template helper cannot stop the test; a failed save still
// hands back the bytes written so far.
template <typename Block> QByteArray Saved(const Block& b) {
    TMemoryStream s;
    EXPECT_TRUE(b.SaveToStream(s));
    return s.Bytes();
}
template <typename Block> bool LoadInto(Block& b, const QByteArray& bytes) {
    TMemoryStream s(bytes);
    return b.LoadFromStream(s);
}
// memcpy reinterprets the double's bytes without breaking aliasing rules; FromBits below is its
// inverse.
uint64_t Bits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}
double FromBits(uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

class ChartBlocks : public ModelTest {};
} // namespace

// The fixed widths in bytes of the pen, brush and pointer layouts that recur throughout the chart
// block.
TEST_F(ChartBlocks, RecurringLayoutsHaveTheirWidths) {
    TChartPen pen;
    TChartBrush brush;
    TChartPointer pointer;
    EXPECT_EQ(FieldsOf(pen).size(), 11);
    EXPECT_EQ(FieldsOf(brush).size(), 5);
    EXPECT_EQ(FieldsOf(pointer).size(), 29);
}

// The cursor follows a 4-byte version, two 1-byte flags and a 4-byte empty string, so it starts at
// offset 10. As a little-endian 16-bit value, -21 is eb ff. The third byte already belongs to the
// next field, which shows the cursor takes only two bytes.
TEST_F(ChartBlocks, CursorIsTwoBytesAndSigned) {
    TChartSeriesCommon common;
    common.Cursor = -21;
    const QByteArray bytes = Saved(common);
    // version, Active, ColorEachPoint, empty ColorSource, then the cursor
    EXPECT_EQ(bytes.mid(4 + 1 + 1 + 4, 3).toHex(), QByteArray("ebff01"));
    TChartSeriesCommon back;
    ASSERT_TRUE(LoadInto(back, bytes));
    EXPECT_EQ(back.Cursor, -21);
}

// Both parts are given the same width, yet the bar saves exactly 4 more bytes. The horizontal bar
// therefore comes back with its default of 0.
TEST_F(ChartBlocks, HorizontalBarLeavesOutTheCustomBarWidth) {
    TBarSeriesPart bar;
    THorizBarSeriesPart hbar;
    bar.CustomBarWidth = 33;
    hbar.CustomBarWidth = 33;
    EXPECT_EQ(Saved(bar).size(), Saved(hbar).size() + 4);
    TBarSeriesPart barBack;
    THorizBarSeriesPart hbarBack;
    ASSERT_TRUE(LoadInto(barBack, Saved(bar)));
    ASSERT_TRUE(LoadInto(hbarBack, Saved(hbar)));
    EXPECT_EQ(barBack.CustomBarWidth, 33);
    EXPECT_EQ(hbarBack.CustomBarWidth, 0);
}

// Comparing raw bits rather than doubles requires each 64-bit pattern to come back unchanged, not
// merely as a value equal to it.
TEST_F(ChartBlocks, PieKeepsOtherSliceValueBitForBit) {
    for (const uint64_t bits : {0x7FF8000000ABCDEFull, 0x8000000000000000ull, 0xFFF0000000000000ull}) {
        SCOPED_TRACE(bits);
        TPieSeriesPart pie;
        pie.OtherSliceValue = FromBits(bits);
        TPieSeriesPart back;
        ASSERT_TRUE(LoadInto(back, Saved(pie)));
        EXPECT_EQ(Bits(back.OtherSliceValue), bits);
    }
}

// The same object is reloaded from an empty title, so reading must replace the earlier lines
// rather than append to them.
TEST_F(ChartBlocks, TitleLinesRoundTrip) {
    TChartTitle title;
    title.Text = {QStringLiteral("Sales"), QStringLiteral("2023")};
    TChartTitle back;
    ASSERT_TRUE(LoadInto(back, Saved(title)));
    EXPECT_EQ(back.Text, title.Text);
    TChartTitle empty;
    ASSERT_TRUE(LoadInto(back, Saved(empty)));
    EXPECT_TRUE(back.Text.isEmpty());
}

// One series of each type, in type order, so that Series[5] holds the pie part that std::get
// needs. The 0xEE bytes and source 9 are values no enumeration names, and they must survive a save
// and reload unchanged.
TEST_F(ChartBlocks, EverySeriesTypeAndUnknownOrdinalsRoundTrip) {
    TZxDBChartBlock chart;
    for (int type = 0; type < kSeriesTypeCount; ++type) ASSERT_NE(chart.AddChartSeries(type), nullptr);
    chart.LeftAxis.Grid.Style = 0xEE;  // no pen style has this number
    chart.GradientDirection = 0xEE;
    chart.Series[2].DataSourceType = 9;
    chart.Series[5].Common().Title = QStringLiteral("Share");
    std::get<TPieSeriesPart>(chart.Series[5].Part).RotationAngle = 90;
    const QByteArray bytes = Saved(chart);

    TZxDBChartBlock back;
    ASSERT_TRUE(LoadInto(back, bytes));
    ASSERT_EQ(back.Series.size(), 6u);
    for (int type = 0; type < kSeriesTypeCount; ++type) EXPECT_EQ(back.Series[type].SeriesType(), type);
    EXPECT_EQ(back.LeftAxis.Grid.Style, 0xEE);
    EXPECT_EQ(back.Series[2].DataSourceType, 9);
    EXPECT_EQ(back.Series[5].Common().Title, QStringLiteral("Share"));
    // Saving the reloaded chart must reproduce the original bytes exactly.
    EXPECT_EQ(Saved(back), bytes);
}

TEST_F(ChartBlocks, UnknownSeriesTypeStopsAndKeepsTheSeriesBefore) {
    TZxDBChartBlock chart;
    // New series carry sample data, so the data string is cleared here and in the one-series chart
    // below. That makes the first entry identical in both saves.
    chart.AddChartSeries(stBar)->DataString.clear();
    chart.AddChartSeries(stLine);
    QByteArray bytes = Saved(chart);
    // the second entry's type byte: right after the first entry
    TZxDBChartBlock one;
    one.AddChartSeries(stBar)->DataString.clear();
    // The entries are the last thing saved, so the size of a chart with only the first entry is
    // the offset of the second entry's type byte.
    const qsizetype secondType = Saved(one).size();
    // 7 lies outside the series types; AddChartSeries(6) is already refused further down.
    bytes[secondType] = 7;
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Failed to create chart series!"));
    TZxDBChartBlock back;
    EXPECT_FALSE(LoadInto(back, bytes));
    ASSERT_EQ(back.Series.size(), 1u);
    EXPECT_EQ(back.Series[0].SeriesType(), stBar);

    // a web project's player shows no box, the result is the same
    TestDialogs().Reset();
    // A web stand-alone project shows no dialog, but the load still fails and keeps the first
    // series.
    Project.ApplicationType = atWebStandAlone;
    TZxDBChartBlock web;
    EXPECT_FALSE(LoadInto(web, bytes));
    EXPECT_EQ(web.Series.size(), 1u);
}

TEST_F(ChartBlocks, SeriesPartOfANewerVersionStopsWithTheDataError) {
    TZxDBChartBlock chart;
    chart.AddChartSeries(stPoint);
    chart.AddChartSeries(stPie);
    QByteArray bytes = Saved(chart);
    TZxDBChartBlock none;
    // The size of a chart with no series is where the first entry begins.
    const qsizetype firstEntry = Saved(none).size();
    // type byte, three empty-or-not strings, source byte, then the part's version
    TMemoryStream probe(bytes);
    // Skips the type byte and reads the three strings with the block reader, so the position no
    // longer depends on their lengths.
    probe.SetPosition(firstEntry + 1);
    TBlockReader r(probe, 0);
    QString text;
    for (int i = 0; i < 3; ++i) r.String(text);
    // Adds 1 to skip the data-source byte and land on the part's version.
    const qsizetype partVersion = probe.Position() + 1;
    bytes[partVersion] = 1;
    TestDialogs().Expect(QStringLiteral("Data Error"));
    TZxDBChartBlock back;
    TMemoryStream in(bytes);
    EXPECT_FALSE(back.LoadFromStream(in));
    // Stopping four bytes after the version's start shows that the load stops as soon as it
    // rejects the version.
    EXPECT_EQ(in.Position(), partVersion + 4);  // nothing after the version was read
    EXPECT_EQ(back.Series.size(), 1u);
}

// A fixed seed makes the random sample points reproducible.
TEST_F(ChartBlocks, ReadSeriesShowSamplePointsAndKeepTheirStoredTitle) {
    SetRandomSeed(7);
    TZxDBChartBlock chart;
    chart.AddChartSeries(stArea)->DataString = QStringLiteral("1,2\r\n");
    chart.Series[0].Common().Title = QStringLiteral("Stored");
    TZxDBChartBlock back;
    ASSERT_TRUE(LoadInto(back, Saved(chart)));
    ASSERT_EQ(back.Series.size(), 1u);
    EXPECT_EQ(back.Series[0].Common().Title, QStringLiteral("Stored"));
    // A series read from the stream shows the 7 sample points until LoadChartData parses its
    // stored data string. The "1,2" line then yields a single point with y = 2.
    EXPECT_EQ(back.Series[0].Points.size(), 7u);  // the sample points until the data is loaded
    LoadChartData(back, {});
    ASSERT_EQ(back.Series[0].Points.size(), 1u);
    EXPECT_EQ(back.Series[0].Points[0].Y, 2.0);
}

// Seeding twice with the same number must give the same text.
TEST_F(ChartBlocks, SampleDataIsSevenLabelledLines) {
    SetRandomSeed(11);
    const QString first = MakeSampleChartData();
    SetRandomSeed(11);
    EXPECT_EQ(MakeSampleChartData(), first);
    // The 7 lines each end in CRLF, so splitting gives 8 pieces, the last of them empty.
    const QStringList lines = first.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[7].isEmpty());
    for (int i = 0; i < 7; ++i) {
        const QStringList parts = lines[i].split(u',');
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[0], QString::number(i));
        const int y = parts[1].toInt();
        EXPECT_TRUE(y >= 0 && y <= 999);
        EXPECT_EQ(parts[2], QStringLiteral("Label%1").arg(i));
    }
}

// The title comparison is case-sensitive, so "series 2" leaves "Series 2" free. That is the first
// gap after "Series 1".
TEST_F(ChartBlocks, NewSeriesFillTheFirstGapInTheTitles) {
    TZxDBChartBlock chart;
    chart.AddChartSeries(stLine)->Common().Title = QStringLiteral("Series 1");
    chart.AddChartSeries(stLine)->Common().Title = QStringLiteral("Series 3");
    chart.AddChartSeries(stLine)->Common().Title = QStringLiteral("series 2");  // another case is another title
    TChartSeries* added = chart.AddChartSeries(stPie);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Common().Title, QStringLiteral("Series 2"));
    EXPECT_EQ(added->DataSourceType, dstDataString);
    EXPECT_EQ(added->Points.size(), 7u);
    // Types 6 and -1 are refused and add nothing, leaving 4 series.
    EXPECT_EQ(chart.AddChartSeries(6), nullptr);
    EXPECT_EQ(chart.AddChartSeries(-1), nullptr);
    EXPECT_EQ(chart.Series.size(), 4u);
}

// x, y and the label are preset so that a good parse must overwrite every one of them. A missing
// label must come back empty, not "old". The label is everything after the second comma, kept
// verbatim with leading spaces and further commas. Spaces around the numbers are allowed, but an
// empty number field fails.
TEST_F(ChartBlocks, DataLines) {
    const struct {
        const char* line;
        bool good;
        double x, y;
        const char* label;
    } cases[] = {
        {"1,2", true, 1, 2, ""},
        {"1, 2, my label", true, 1, 2, " my label"},
        {"1,2,a,b", true, 1, 2, "a,b"},
        {" -1.5 ,\t2e3 ", true, -1.5, 2000, ""},
        {",1,2", false, 0, 0, ""},
        {"1,,3", false, 0, 0, ""},
        {"12", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"1,2;5", false, 0, 0, ""},
        {"1,5 x", false, 0, 0, ""},
        {"1.5.2,1", false, 0, 0, ""},
        {"1,5,", true, 1, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        double x = -9, y = -9;
        QString label = QStringLiteral("old");
        EXPECT_EQ(ParseChartDataLine(QString::fromUtf8(c.line), x, y, label), c.good);
        if (!c.good) continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(label, QString::fromUtf8(c.label));
    }
}

// CRLF, LF and CR each end a line, and a trailing break adds no point. The first bad line stops
// the load, keeps the points read before it, and is reported with its 1-based number. An empty
// line in the middle counts as a bad line. In a web project no dialog is shown, and the result is
// the same.
TEST_F(ChartBlocks, DataStrings) {
    const struct {
        const char* text;
        bool good;
        size_t points;
        int badLine;  // 0: none
    } cases[] = {
        {"", true, 0, 0},
        {"1,2\r\n2,3\n3,4\r4,5", true, 4, 0},
        {"1,2\r\n", true, 1, 0},
        {"1,2\r\n2,3\r\nbad\r\n4,5\r\n", false, 2, 3},
        {"1,2\r\n\r\n3,4", false, 1, 2},
    };
    for (const bool web : {false, true}) {
        Project.ApplicationType = web ? atWebStandAlone : atNormal;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (web ? " web" : ""));
            TestDialogs().Reset();
            if (c.badLine && !web)
                TestDialogs().Expect(QStringLiteral("Information"),
                                     QStringLiteral("Chart data error. (Line %1)").arg(c.badLine));
            TChartSeries series;
            EXPECT_EQ(LoadSeriesDataString(series, QString::fromUtf8(c.text)), c.good);
            EXPECT_EQ(series.Points.size(), c.points);
            EXPECT_TRUE(TestDialogs().AllExpectedShown());
            if (!c.badLine || web) {
                EXPECT_TRUE(TestDialogs().Shown().empty());
            }
        }
    }
}

// By default points are kept sorted by X, and equal X values stay in insertion order. X values
// 3,1,2,2 with Y values 1,2,3,4 therefore give Y values 2,3,4,1.
TEST_F(ChartBlocks, PointsFollowTheSeriesOrder) {
    TChartSeries series;
    ASSERT_TRUE(LoadSeriesDataString(series, QStringLiteral("3,1\r\n1,2\r\n2,3\r\n2,4")));
    std::vector<double> ys;
    for (const auto& p : series.Points) ys.push_back(p.Y);
    EXPECT_EQ(ys, (std::vector<double>{2, 3, 4, 1}));
    series.Common().XOrder = kOrderNone;
    // With no ordering the point is appended, and AddPoint returns its index, here 4.
    EXPECT_EQ(series.AddPoint({0, 9, {}, clTeeColor}), 4);
}

// The empty point pushed first must be gone after each load, so every load clears the old points
// first.
TEST_F(ChartBlocks, LoadingChoosesTheSource) {
    TChartSeries series;
    series.DataString = QStringLiteral("1,2");
    series.Points.push_back({});
    int asked = 0;
    const TChartDataSetLoader loader = [&](const QString& name, TChartSeries& s) {
        ++asked;
        EXPECT_EQ(name, QStringLiteral("Query1"));
        s.AddPoint({5, 6, {}, clTeeColor});
        return true;
    };
    series.DataSetName = QStringLiteral("Query1");
    // Each of these three sources calls the loader with DataSetName. The data-string source parses
    // DataString instead, and an unknown source only clears the points, without calling the
    // loader.
    for (const uint8_t source : {dstDataSet, dstSingleRecord, dstCalculated}) {
        series.DataSourceType = source;
        SeriesLoadData(series, loader);
        ASSERT_EQ(series.Points.size(), 1u);
        EXPECT_EQ(series.Points[0].X, 5.0);
    }
    EXPECT_EQ(asked, 3);
    series.DataSourceType = dstDataString;
    SeriesLoadData(series, loader);
    EXPECT_EQ(series.Points[0].X, 1.0);
    series.DataSourceType = 9;  // unknown: nothing
    SeriesLoadData(series, loader);
    EXPECT_TRUE(series.Points.empty());
    EXPECT_EQ(asked, 3);
}
