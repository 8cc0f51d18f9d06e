/*
 * Reads, writes and builds the chart block and its series. Saving puts the version first, then the
 * chart fields, the ten sub-blocks in a fixed order and the series entries. Loading reads them
 * back in the same order, and each series entry is rebuilt through AddChartSeries before its
 * stored strings, source byte and part are read over it. A data string is split into lines and
 * each line is parsed as one "X,Y[,Label]" point. SeriesLoadData clears a series' points and
 * refills them from its data string or from the page's data-set loader.
 */
#include "model/kinds/chart.h"

#include "model/errors.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/random.h"

#include <algorithm>

TChartSeriesCommon& TChartSeries::Common() {
    return std::visit([](auto& part) -> TChartSeriesCommon& { return part.Common; }, Part);
}

const TChartSeriesCommon& TChartSeries::Common() const {
    return std::visit([](const auto& part) -> const TChartSeriesCommon& { return part.Common; }, Part);
}

// upper_bound puts a new point after points with an equal X. Example: ascending X 1,3,3,5 plus X=3
// gives index 3. Descending uses the reversed test, and any other order value appends at the end.
int TChartSeries::AddPoint(const TChartPoint& point) {
    const uint8_t order = Common().XOrder;
    auto at = Points.end();
    if (order == kOrderAscending)
        at = std::upper_bound(Points.begin(), Points.end(), point.X,
                              [](double x, const TChartPoint& p) { return x < p.X; });
    else if (order == kOrderDescending)
        at = std::upper_bound(Points.begin(), Points.end(), point.X,
                              [](double x, const TChartPoint& p) { return x > p.X; });
    const auto index = at - Points.begin();
    Points.insert(at, point);
    return static_cast<int>(index);
}

// The entry order here (type byte, three strings, source byte, part) must match the reading loop
// in LoadFromStream. The strings are copied so the const series can be handed to the block writer.
bool TChartSeries::Write(TStream& s, const TChartSeries& series) {
    s.WriteByte(series.SeriesType());
    TBlockWriter w(s);
    QString dataSetName = series.DataSetName, dataString = series.DataString, dataFileName = series.DataFileName;
    w.String(dataSetName);
    w.String(dataString);
    w.String(dataFileName);
    s.WriteByte(series.DataSourceType);
    return std::visit([&](const auto& part) { return part.SaveToStream(s); }, series.Part);
}

// The variant's alternatives follow TSeriesType's order, so SeriesType() is simply Part.index();
// stLine and every unknown type give the line part.
TSeriesPart MakeSeriesPart(int seriesType) {
    switch (seriesType) {
    case stBar: return TBarSeriesPart{};
    case stHBar: return THorizBarSeriesPart{};
    case stArea: return TAreaSeriesPart{};
    case stPoint: return TPointSeriesPart{};
    case stPie: return TPieSeriesPart{};
    default: return TLineSeriesPart{};
    }
}

TZxDBChartBlock::TZxDBChartBlock() {
    // the plot area shows the chart's back gradient through the back wall
    BackWall.Transparent = true;
    Foot.Font.Color = clRed;
    Foot.Font.Style = fsItalic;
}

// This is also the stored order of the sub-blocks, so reordering it breaks reading existing
// blocks.
std::array<TZxDBChartBlock::TSubBlock, 10> TZxDBChartBlock::SubBlocks() {
    return {&Legend, &Title, &Foot, &LeftWall, &BottomWall, &BackWall, &LeftAxis, &RightAxis, &TopAxis, &BottomAxis};
}

// Each sub-block writes itself through its own SaveToStream, and any failure throws so that
// RunBlock reports this block's write site.
bool TZxDBChartBlock::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        s.WriteInt32(kVersion);
        auto& self = const_cast<TZxDBChartBlock&>(*this);
        TBlockWriter w(s);
        self.ChartFields(w);
        for (auto& part : self.SubBlocks())
            if (!std::visit([&](auto* b) { return b->SaveToStream(s); }, part)) throw ENestedFailure{};
        w.Records(self.Series);
    });
}

// Series read here are appended to Series. An entry whose type byte is 6 or more makes
// AddChartSeries return null, which ends the whole read after the message box.
bool TZxDBChartBlock::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        const auto v = ReadBlockVersion(s, kVersion);
        if (!v) throw ENestedFailure{};
        TBlockReader r(s, *v);
        ChartFields(r);
        for (auto& part : SubBlocks())
            if (!std::visit([&](auto* b) { return b->LoadFromStream(s); }, part)) throw ENestedFailure{};
        // kMinBytes is the smallest size of one entry, 1+4+4+4+1 = 14 bytes.
        const int32_t count = s.ReadCount(TChartSeries::kMinBytes);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t type = s.ReadByte();
            // the new series shows its sample points until the chart's data is loaded
            TChartSeries* series = AddChartSeries(type);
            if (!series) {
                ShowErrorMessage(QStringLiteral("Failed to create chart series!"));
                throw ENestedFailure{};
            }
            r.String(series->DataSetName);
            r.String(series->DataString);
            r.String(series->DataFileName);
            series->DataSourceType = s.ReadByte();
            if (!std::visit([&](auto& part) { return part.LoadFromStream(s); }, series->Part)) throw ENestedFailure{};
        }
    });
}

// The colour cycles through the palette by the current series count, so the n-th series added
// takes entry n mod the palette size. The returned pointer points into the vector and is only
// valid until Series grows again.
TChartSeries* TZxDBChartBlock::AddChartSeries(int seriesType) {
    if (seriesType < 0 || seriesType >= kSeriesTypeCount) return nullptr;
    TChartSeries series;
    series.Part = MakeSeriesPart(seriesType);
    series.DataString = MakeSampleChartData();
    series.DataSourceType = dstDataString;
    TChartSeriesCommon& common = series.Common();
    common.Title = NewSeriesTitle();
    common.SeriesColor = kSeriesPalette[Series.size() % kSeriesPalette.size()];
    LoadSeriesDataString(series, series.DataString);
    Series.push_back(std::move(series));
    return &Series.back();
}

bool TZxDBChartBlock::SeriesTitleExists(const QString& title) const {
    return std::any_of(Series.begin(), Series.end(), [&](const TChartSeries& s) { return s.Common().Title == title; });
}

// Example: with "Series 1" and "Series 3" taken, the loop stops at n=2.
QString TZxDBChartBlock::NewSeriesTitle() const {
    // n never passes the number of series + 1
    for (int n = 1;; ++n) {
        const QString title = QStringLiteral("Series %1").arg(n);
        if (!SeriesTitleExists(title)) return title;
    }
}

// When several series share a title, the first one in Series order wins.
TChartSeries* TZxDBChartBlock::FindSeries(const QString& title) {
    for (TChartSeries& s : Series)
        if (s.Common().Title == title) return &s;
    return nullptr;
}

namespace {
// Blanks and control characters off both ends.
QString trimmed(const QString& text) {
    // Only characters up to code 32 are cut, not all Unicode whitespace; " 12\t" becomes "12".
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() <= 32) ++start;
    while (end > start && text[end - 1].unicode() <= 32) --end;
    return text.mid(start, end - start);
}

bool toNumber(const QString& text, double& value) { return TryStrToFloat(text, value); }

// A string list's lines: breaks at CR LF, LF or CR; a break at the very end
// adds no empty line.
QStringList splitLines(const QString& text) {
    // An empty line between two breaks is kept: "1,2\r\n\r\n3,4" gives three lines, and the empty
    // one then fails to parse. Empty text gives no lines.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}
} // namespace

// A missing comma or one at position 0 fails, and so does an empty Y before a second comma
// ("1,,x"). The label is everything after the second comma, untrimmed: "2, 15 ,Jan,Feb" gives 2,
// 15 and "Jan,Feb".
bool ParseChartDataLine(const QString& line, double& x, double& y, QString& label) {
    label.clear();
    const qsizetype comma = line.indexOf(u',');
    if (comma <= 0) return false;
    if (!toNumber(trimmed(line.left(comma)), x)) return false;
    const QString rest = line.mid(comma + 1);
    const qsizetype second = rest.indexOf(u',');
    QString yText;
    if (second < 0) {
        yText = trimmed(rest);
    } else {
        if (second == 0) return false;
        yText = trimmed(rest.left(second));
        label = rest.mid(second + 1);
    }
    return toNumber(yText, y);
}

// The reported line number is 1-based. An empty data string adds no points and returns true.
bool LoadSeriesDataString(TChartSeries& series, const QString& dataString) {
    const QStringList lines = splitLines(dataString);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TChartPoint point;
        if (!ParseChartDataLine(lines[i], point.X, point.Y, point.Label)) {
            if (ErrorBoxesAllowed())
                MessageDlg(QStringLiteral("Information"), QStringLiteral("Chart data error. (Line %1)").arg(i + 1),
                           mtInformation, mbOK);
            return false;
        }
        series.AddPoint(point);
    }
    return true;
}

QString MakeSampleChartData() {
    QString text;
    for (int i = 0; i < 7; ++i)
        text += QStringLiteral("%1,%2,Label%1\r\n").arg(i).arg(DrawRandomInteger(1000));
    return text;
}

// The data string source parses the string. The data set, single record and calculated sources all
// go to the loader with DataSetName. Values above 3 or a missing loader leave the points empty,
// and the loader's result is ignored.
void SeriesLoadData(TChartSeries& series, const TChartDataSetLoader& dataSets) {
    series.Points.clear();
    const uint8_t source = series.DataSourceType;
    if (source == dstDataString) {
        LoadSeriesDataString(series, series.DataString);
        return;
    }
    if (source > dstCalculated || !dataSets) return;
    dataSets(series.DataSetName, series);
}

void LoadChartData(TZxDBChartBlock& chart, const TChartDataSetLoader& dataSets) {
    for (TChartSeries& series : chart.Series) SeriesLoadData(series, dataSets);
}
