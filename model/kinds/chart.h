#pragma once
// The chart object: its series (each with a data source and a series part),
// the chart's own stored settings and its class block; the data string
// format, the sample data of a new series and the naming of new series.
// Points are run-time state of each series: made from the data string or a
// data set, changed by actions, never stored.

#include "model/kind_block.h"
#include "model/kinds/chart_parts.h"

#include <QtCore/QStringList>
#include <functional>
#include <variant>
#include <vector>

enum TSeriesType : uint8_t { stLine, stBar, stHBar, stArea, stPoint, stPie };
constexpr int kSeriesTypeCount = 6;

// Where a series takes its points from. Stored raw: a value above 3 loads nothing.
enum TDataSourceType : uint8_t { dstDataSet, dstDataString, dstSingleRecord, dstCalculated };

struct TChartPoint {
    double X = 0;
    double Y = 0;
    QString Label;
    TColor Color = clTeeColor;  // the series' colour
};

using TSeriesPart =
    std::variant<TLineSeriesPart, TBarSeriesPart, THorizBarSeriesPart, TAreaSeriesPart, TPointSeriesPart, TPieSeriesPart>;

struct TChartSeries {
    QString DataSetName;
    QString DataString;
    QString DataFileName;  // stored and read back; always written empty by the designer
    uint8_t DataSourceType = dstDataString;
    TSeriesPart Part;
    // Run-time: the points shown, never stored.
    std::vector<TChartPoint> Points;

    TSeriesType SeriesType() const { return static_cast<TSeriesType>(Part.index()); }
    TChartSeriesCommon& Common();
    const TChartSeriesCommon& Common() const;
    // Adds a point where the series' X order puts it (after points with the
    // same X); returns its index.
    int AddPoint(const TChartPoint& point);

    // The series entry of the chart block: type, data source, series part.
    static constexpr int64_t kMinBytes = 1 + 4 + 4 + 4 + 1;
    static bool Write(TStream& stream, const TChartSeries& series);
};

class TZxDBChartBlock final : public TKindBlock {
public:
    static constexpr TObjectType kKind = otDBChart;
    static constexpr int32_t kVersion = 0;
    static constexpr int kWriteSite = 4031;
    static constexpr int kReadSite = 4032;

    TZxDBChartBlock();

    bool View3DWalls = true;
    bool AxisVisible = true;
    TColor Color = clBtnFace;
    bool GradientVisible = true;
    uint8_t GradientDirection = 0;  // top to bottom
    TColor GradientStartColor = clYellow;
    TColor GradientEndColor = clWhite;
    uint8_t BorderStyle = kBorderSingle;
    bool View3D = true;
    bool Orthogonal = true;
    bool ZoomText = true;
    int32_t Chart3DPercent = 15;
    int32_t Zoom = 100;
    int32_t Rotation = 345;
    int32_t Elevation = 345;
    int32_t HorizOffset = 0;
    int32_t VertOffset = 0;
    int32_t Perspective = 15;
    int32_t Tilt = 0;
    TChartLegend Legend;
    TChartTitle Title;
    TChartTitle Foot;
    TChartWall LeftWall;
    TChartWall BottomWall;
    TChartWall BackWall;
    TChartAxis LeftAxis;
    TChartAxis RightAxis;
    TChartAxis TopAxis;
    TChartAxis BottomAxis;
    std::vector<TChartSeries> Series;

    // Every stored field in block order, the series entries last.
    template <typename Io> void Fields(Io& io) {
        ChartFields(io);
        for (auto& part : SubBlocks()) std::visit([&](auto* b) { b->Fields(io); }, part);
        io.Records(Series);
    }

    TObjectType ObjectType() const override { return kKind; }
    bool SaveToStream(TStream& stream) const override;
    bool LoadFromStream(TStream& stream) override;
    std::unique_ptr<TKindBlock> Clone() const override { return std::make_unique<TZxDBChartBlock>(*this); }

    // A new series of the type with the sample data and points and a new
    // title; null (and nothing added) for a type outside 0..5.
    TChartSeries* AddChartSeries(int seriesType);
    // "Series n" for the smallest n >= 1 that no series has as its title.
    QString NewSeriesTitle() const;
    bool SeriesTitleExists(const QString& title) const;
    // The first series titled exactly so; null when none.
    TChartSeries* FindSeries(const QString& title);

private:
    using TSubBlock = std::variant<TChartLegend*, TChartTitle*, TChartWall*, TChartAxis*>;
    std::array<TSubBlock, 10> SubBlocks();
    template <typename Io> void ChartFields(Io& io) {
        io.Bool(View3DWalls);
        io.Bool(AxisVisible);
        io.Color(Color);
        io.Bool(GradientVisible);
        io.Byte(GradientDirection);
        io.Color(GradientStartColor);
        io.Color(GradientEndColor);
        io.Byte(BorderStyle);
        io.Bool(View3D);
        io.Bool(Orthogonal);
        io.Bool(ZoomText);
        io.Int32(Chart3DPercent);
        io.Int32(Zoom);
        io.Int32(Rotation);
        io.Int32(Elevation);
        io.Int32(HorizOffset);
        io.Int32(VertOffset);
        io.Int32(Perspective);
        io.Int32(Tilt);
    }
};

// A series part of the type with its defaults; the line part for a type
// outside 0..5.
TSeriesPart MakeSeriesPart(int seriesType);

// Data strings: one point per line, "X,Y" or "X,Y,Label"; numbers in the
// platform's fixed number format. ParseChartDataLine reads one line.
bool ParseChartDataLine(const QString& line, double& x, double& y, QString& label);
// Adds the points of the data string's good lines to the series. The first
// bad line stops: the points before it stay, the result is false, and the box
// "Chart data error. (Line n)" is shown where boxes are allowed (not in the
// player of a web project).
bool LoadSeriesDataString(TChartSeries& series, const QString& dataString);
// Seven lines "i,random 0..999,Labeli" for i = 0 to 6, each ended by CR LF.
QString MakeSampleChartData();

// Where a series bound to a table or query takes its records; the page
// that loads its charts supplies it. Given the data-set object's name and
// the series, it fills the series' points and returns true; false when the
// page has no table or query of that name.
using TChartDataSetLoader = std::function<bool(const QString& dataSetName, TChartSeries& series)>;
// Reloads one series' points from its data source.
void SeriesLoadData(TChartSeries& series, const TChartDataSetLoader& dataSets);
// SeriesLoadData for every series, in order.
void LoadChartData(TZxDBChartBlock& chart, const TChartDataSetLoader& dataSets);
