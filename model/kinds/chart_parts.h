/*
 * Holds a chart's stored settings as plain structs whose member initialisers are the values a new
 * chart starts with. Each struct lists its fields once, in one call list that serves both writing
 * and reading, so the order of the calls is the order of the values in the stream. Pen, brush and
 * pointer are laid out inline inside whatever holds them. The legend, titles, walls, axes and
 * series parts go through TChartSubBlock as blocks led by a version number. A series part stores
 * its own fields first and then its TChartSeriesCommon as a nested block.
 */
#pragma once
// The stored parts of a chart: pen, brush and point marker (plain field
// groups), and the versioned sub-blocks of the legend, a title, a wall, an
// axis and the series parts, each ending with the part common to all series.
// Every sub-block reports its own failures with its own site codes; a series
// part writes and reads its common part through that part's own routine.
// Enumeration bytes stay raw (chart_ordinals.h gives their meaning).

#include "model/block_io.h"
#include "model/kinds/chart_ordinals.h"
#include "model/kinds/fade_blocks.h"
#include "platform/colors.h"
#include "platform/font.h"

#include <QtCore/QStringList>

// Brace initialisers elsewhere fill the members in declaration order (Color, Mode, Style, Visible,
// Width), so {clBlack, kPenModeCopy, kPenStyleSolid, false, 1} is a hidden one-pixel solid black
// pen; reordering the members silently changes every such initialiser.
struct TChartPen {
    TColor Color = clBlack;
    uint8_t Mode = kPenModeCopy;
    uint8_t Style = kPenStyleSolid;
    // A pen kept but switched off; its colour, style and width still round-trip.
    bool Visible = true;
    int32_t Width = 1;

    // The same call list is the stored layout for both directions, so adding, dropping or moving a
    // call shifts every later value and makes earlier streams read wrongly.
    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Byte(Mode);
        io.Byte(Style);
        io.Bool(Visible);
        io.Int32(Width);
    }
};

// Style stays a raw byte; drawing looks it up in kBrushStyles, so a value of 8 or more draws as
// solid.
struct TChartBrush {
    TColor Color = clWhite;
    uint8_t Style = kBrushStyleSolid;

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Byte(Style);
    }
};

// The point marker of line, area and point series.
struct TChartPointer {
    TChartBrush Brush;
    bool Draw3D = true;
    bool Dark3D = true;
    int32_t HorizSize = 4;
    bool InflateMargins = true;
    TChartPen Pen;
    uint8_t Style = kPointerRectangle;
    int32_t VertSize = 4;
    // Hidden by default; the point series part turns it on in its constructor, while line and area
    // parts keep it hidden.
    bool Visible = false;

    template <typename Io> void Fields(Io& io) {
        Brush.Fields(io);
        io.Bool(Draw3D);
        io.Bool(Dark3D);
        io.Int32(HorizSize);
        io.Bool(InflateMargins);
        Pen.Fields(io);
        io.Byte(Style);
        io.Int32(VertSize);
        io.Bool(Visible);
    }
};

// A versioned sub-block (version 0): Derived lists its parts once in
// `template <typename P> void Parts(P& p)`, with p.Fields for plain fields
// and p.Nested for the common series part.
template <typename Derived, int WriteSite, int ReadSite> struct TChartSubBlock {
    // Written in front of every block; on load, ReadBlockVersion gets this number as well and its
    // result, when there is one, is the version TReadParts is built with.
    static constexpr int32_t kVersion = 0;
    static constexpr int kWriteSite = WriteSite;
    static constexpr int kReadSite = ReadSite;

    // Lets a sub-block be laid out among another struct's plain fields through TFieldParts, with
    // the same Parts list it uses as a block of its own.
    template <typename Io> void Fields(Io& io) {
        TFieldParts<Io> p{io};
        static_cast<Derived&>(*this).Parts(p);
    }
    // Parts is one non-const template shared with loading, hence the const_cast; TWriteParts takes
    // the members as the source of the bytes, after the version number.
    bool SaveToStream(TStream& s) const {
        return RunBlock(WriteSite, [&] {
            s.WriteInt32(kVersion);
            TWriteParts p{s};
            const_cast<Derived&>(static_cast<const Derived&>(*this)).Parts(p);
        });
    }
    bool LoadFromStream(TStream& s) {
        return RunBlock(ReadSite, [&] {
            const auto v = ReadBlockVersion(s, kVersion);
            // With no version to go on, the throw leaves the lambda before any field is read, so
            // the members keep the values they had; the outcome is what RunBlock returns under
            // ReadSite.
            if (!v) throw ENestedFailure{};
            TReadParts p{s, *v};
            static_cast<Derived&>(*this).Parts(p);
        });
    }
};

// Each block type carries its own pair of site codes, none of them shared with another block type,
// so a failure report names the block that failed.
struct TChartLegend : TChartSubBlock<TChartLegend, 4111, 4112> {
    // kLegendRight is 1, which kLegendAlignments maps to Qt::AlignRight; any stored value of 4 or
    // more falls back to right as well.
    uint8_t Alignment = kLegendRight;
    TColor Color = clWhite;
    int32_t ColorWidth = 25;
    // The dividing lines start hidden, unlike the default-constructed Frame below.
    TChartPen DividingLines = {clBlack, kPenModeCopy, kPenStyleSolid, false, 1};
    int32_t FirstValue = 0;
    TFont Font = {QStringLiteral("Tahoma"), clBlack, 8, DEFAULT_CHARSET, 0};
    TChartPen Frame;
    int32_t HorizMargin = 0;
    bool Inverted = false;
    uint8_t LegendStyle = 0;  // automatic
    bool ResizeChart = true;
    TColor ShadowColor = clBlack;
    int32_t ShadowSize = 3;
    // The default of value left is also what an unknown text style shows.
    uint8_t TextStyle = kLegendTextLeftValue;
    int32_t TopPos = 10;
    bool Visible = true;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Byte(Alignment);
            io.Color(Color);
            io.Int32(ColorWidth);
            DividingLines.Fields(io);
            io.Int32(FirstValue);
            io.Font(Font);
            Frame.Fields(io);
            io.Int32(HorizMargin);
            io.Bool(Inverted);
            io.Byte(LegendStyle);
            io.Bool(ResizeChart);
            io.Color(ShadowColor);
            io.Int32(ShadowSize);
            io.Byte(TextStyle);
            io.Int32(TopPos);
            io.Bool(Visible);
        });
    }
};

// The chart's title and its foot.
struct TChartTitle : TChartSubBlock<TChartTitle, 4105, 4106> {
    bool Transparent = true;
    bool AdjustFrame = true;
    // kTitleCenter is 2, so kTitleAlignments gives Qt::AlignHCenter; a stored 3 or more also
    // centres through the fallback.
    uint8_t Alignment = kTitleCenter;
    TChartBrush Brush;
    TColor Color = clBtnFace;
    TFont Font = {QStringLiteral("Tahoma"), clBlue, 8, DEFAULT_CHARSET, 0};
    // The title frame starts hidden, one pixel wide.
    TChartPen Frame = {clBlack, kPenModeCopy, kPenStyleSolid, false, 1};
    QStringList Text;  // stored as one string, each line ended by CR LF
    bool Visible = true;
    int32_t ShadowSize = 0;
    TColor ShadowColor = clBlack;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Bool(Transparent);
            io.Bool(AdjustFrame);
            io.Byte(Alignment);
            Brush.Fields(io);
            io.Color(Color);
            io.Font(Font);
            Frame.Fields(io);
            io.Lines(Text);
            io.Bool(Visible);
            io.Int32(ShadowSize);
            io.Color(ShadowColor);
        });
    }
};

// The left, bottom and back walls.
struct TChartWall : TChartSubBlock<TChartWall, 4107, 4108> {
    bool Transparent = false;
    TChartBrush Brush;
    TColor Color = clSilver;
    int32_t Size = 0;
    bool Dark3D = true;
    TChartPen Pen;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Bool(Transparent);
            Brush.Fields(io);
            io.Color(Color);
            io.Int32(Size);
            io.Bool(Dark3D);
            Pen.Fields(io);
        });
    }
};

struct TChartAxis : TChartSubBlock<TChartAxis, 4109, 4110> {
    bool Automatic = true;
    bool AutomaticMaximum = true;
    bool AutomaticMinimum = true;
    // The axis line is drawn two pixels wide and visible, heavier than the one-pixel ticks and
    // grid below.
    TChartPen Axis = {clBlack, kPenModeCopy, kPenStyleSolid, true, 2};
    QString AxisValuesFormat = QStringLiteral("#,##0.###");
    QString DateTimeFormat;
    bool ExactDateTime = true;
    // The major grid is a visible dotted gray pen; MinorGrid has the same pen but starts hidden.
    TChartPen Grid = {clGray, kPenModeCopy, kPenStyleDot, true, 1};
    double Increment = 0;
    bool Inverted = false;
    bool Labels = true;
    int32_t LabelsAngle = 0;
    bool GridCentered = false;
    double PositionPercent = 0;
    TFont LabelsFont = {QStringLiteral("Tahoma"), clBlack, 8, DEFAULT_CHARSET, 0};
    bool LabelsOnAxis = true;
    int32_t LabelsSeparation = 10;
    int32_t LabelsSize = 0;
    uint8_t LabelStyle = 0;  // automatic
    bool Logarithmic = false;
    double Maximum = 0;
    double Minimum = 0;
    int32_t MinorTickCount = 3;
    int32_t MinorTickLength = 2;
    TChartPen MinorTicks = {clGray, kPenModeCopy, kPenStyleSolid, true, 1};
    TChartPen MinorGrid = {clGray, kPenModeCopy, kPenStyleDot, false, 1};
    // StartPosition 0 and EndPosition 100 are far apart in the stream; EndPosition is the last
    // value of the axis block.
    double StartPosition = 0;
    bool RoundFirstLabel = true;
    int32_t TickInnerLength = 0;
    int32_t TickLength = 4;
    bool TickOnLabelsOnly = true;
    TChartPen Ticks = {clGray, kPenModeCopy, kPenStyleSolid, true, 1};
    TChartPen TicksInner = {clGray, kPenModeCopy, kPenStyleSolid, true, 1};
    int32_t TitleAngle = 0;
    QString TitleCaption;
    TFont TitleFont = {QStringLiteral("Tahoma"), clBlack, 8, DEFAULT_CHARSET, 0};
    int32_t TitleSize = 0;
    bool Visible = true;
    bool LabelsMultiLine = false;
    double EndPosition = 100;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Bool(Automatic);
            io.Bool(AutomaticMaximum);
            io.Bool(AutomaticMinimum);
            Axis.Fields(io);
            io.String(AxisValuesFormat);
            io.String(DateTimeFormat);
            io.Bool(ExactDateTime);
            Grid.Fields(io);
            io.Double(Increment);
            io.Bool(Inverted);
            io.Bool(Labels);
            io.Int32(LabelsAngle);
            io.Bool(GridCentered);
            io.Double(PositionPercent);
            io.Font(LabelsFont);
            io.Bool(LabelsOnAxis);
            io.Int32(LabelsSeparation);
            io.Int32(LabelsSize);
            io.Byte(LabelStyle);
            io.Bool(Logarithmic);
            io.Double(Maximum);
            io.Double(Minimum);
            io.Int32(MinorTickCount);
            io.Int32(MinorTickLength);
            MinorTicks.Fields(io);
            MinorGrid.Fields(io);
            io.Double(StartPosition);
            io.Bool(RoundFirstLabel);
            io.Int32(TickInnerLength);
            io.Int32(TickLength);
            io.Bool(TickOnLabelsOnly);
            Ticks.Fields(io);
            TicksInner.Fields(io);
            io.Int32(TitleAngle);
            io.String(TitleCaption);
            io.Font(TitleFont);
            io.Int32(TitleSize);
            io.Bool(Visible);
            io.Bool(LabelsMultiLine);
            io.Double(EndPosition);
        });
    }
};

// What every series part ends with.
struct TChartSeriesCommon : TChartSubBlock<TChartSeriesCommon, 4091, 4092> {
    bool Active = true;
    bool ColorEachPoint = false;
    QString ColorSource;
    int16_t Cursor = 0;
    uint8_t HorizAxis = kHorizAxisBottom;
    TChartPen MarksArrow = {clWhite, kPenModeCopy, kPenStyleSolid, true, 1};
    int32_t MarksArrowLength = 8;
    TColor MarksBackColor = 0x80FFFF;
    bool MarksClip = false;
    TFont MarksFont = {QStringLiteral("Tahoma"), clBlack, 8, DEFAULT_CHARSET, 0};
    TChartPen MarksFrame;
    // Marks start hidden (MarksVisible), and when shown they give the label, which is also the
    // fallback for an unknown style.
    uint8_t MarksStyle = kMarksLabel;
    bool MarksTransparent = false;
    bool MarksVisible = false;
    QString PercentFormat = QStringLiteral("##0.## %");
    TColor SeriesColor = clRed;
    bool ShowInLegend = true;
    QString Title;
    QString ValueFormat = QStringLiteral("#,##0.###");
    uint8_t VertAxis = kVertAxisLeft;
    // A field name for point labels, or a grouping form that ReadChartGrouping reads when no field
    // has this text.
    QString XLabelsSource;
    bool XDateTime = false;
    QString XName = QStringLiteral("X");
    uint8_t XOrder = kOrderAscending;
    // Used only when neither a summary nor a grouping applies; without a numeric value there, X is
    // the record's position.
    QString XValueSource;
    bool YDateTime = false;
    QString YName = QStringLiteral("Y");
    uint8_t YOrder = kOrderNone;
    // A field name, a summary form, or for a single-record source a ";"-separated list of fields,
    // one point each.
    QString YValueSource;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Bool(Active);
            io.Bool(ColorEachPoint);
            io.String(ColorSource);
            // The signed cursor is stored as unsigned 16 bits and cast back after the call, so a
            // stored 65535 loads as -1 and -1 saves as 65535.
            auto cursor = static_cast<uint16_t>(Cursor);
            io.UInt16(cursor);
            Cursor = static_cast<int16_t>(cursor);
            io.Byte(HorizAxis);
            MarksArrow.Fields(io);
            io.Int32(MarksArrowLength);
            io.Color(MarksBackColor);
            io.Bool(MarksClip);
            io.Font(MarksFont);
            MarksFrame.Fields(io);
            io.Byte(MarksStyle);
            io.Bool(MarksTransparent);
            io.Bool(MarksVisible);
            io.String(PercentFormat);
            io.Color(SeriesColor);
            io.Bool(ShowInLegend);
            io.String(Title);
            io.String(ValueFormat);
            io.Byte(VertAxis);
            io.String(XLabelsSource);
            io.Bool(XDateTime);
            io.String(XName);
            io.Byte(XOrder);
            io.String(XValueSource);
            io.Bool(YDateTime);
            io.String(YName);
            io.Byte(YOrder);
            io.String(YValueSource);
        });
    }
};

struct TLineSeriesPart : TChartSubBlock<TLineSeriesPart, 4093, 4094> {
    uint8_t LineBrush = kBrushStyleSolid;
    TChartPen LinePen;
    bool Dark3D = true;
    bool InvertedStairs = false;
    bool Stairs = false;
    TChartPointer Pointer;
    TChartSeriesCommon Common;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Byte(LineBrush);
            LinePen.Fields(io);
            io.Bool(Dark3D);
            io.Bool(InvertedStairs);
            io.Bool(Stairs);
            Pointer.Fields(io);
        });
        // The common part follows the part's own fields as its own versioned block, reporting
        // failures under 4091 and 4092 rather than the owner's codes.
        p.Nested(Common);
    }
};

// The bar and the horizontal bar parts: the same fields, except that the
// horizontal bar stores no custom bar width (it keeps its default).
template <int WriteSite, int ReadSite, bool StoresCustomWidth>
struct TBarPart : TChartSubBlock<TBarPart<WriteSite, ReadSite, StoresCustomWidth>, WriteSite, ReadSite> {
    bool AutoMarkPosition = true;
    TChartBrush BarBrush;
    TChartPen BarPen;
    uint8_t BarStyle = kBarRectangle;
    // Defaults to 70; CustomBarWidth stays 0 unless a bar part's stream sets it.
    int32_t BarWidthPercent = 70;
    int32_t CustomBarWidth = 0;
    bool Dark3D = true;
    // Only the first bar series' value counts for every bar series, and an unknown value draws
    // side by side.
    uint8_t MultiBar = kMultiBarSide;
    int32_t OffsetPercent = 0;
    bool SideMargins = true;
    bool UseYOrigin = true;
    double YOrigin = 0;
    TChartSeriesCommon Common;

    // Only the starting name; loading overwrites YName with the stored text, as for every common
    // field.
    TBarPart() { Common.YName = QStringLiteral("Bar"); }

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Bool(AutoMarkPosition);
            BarBrush.Fields(io);
            BarPen.Fields(io);
            io.Byte(BarStyle);
            io.Int32(BarWidthPercent);
            // For the horizontal bar this Int32 is neither written nor read, so its blocks are one
            // field shorter and CustomBarWidth keeps 0 after a load.
            if constexpr (StoresCustomWidth) io.Int32(CustomBarWidth);
            io.Bool(Dark3D);
            io.Byte(MultiBar);
            io.Int32(OffsetPercent);
            io.Bool(SideMargins);
            io.Bool(UseYOrigin);
            io.Double(YOrigin);
        });
        p.Nested(Common);
    }
};
using TBarSeriesPart = TBarPart<4099, 4100, true>;
using THorizBarSeriesPart = TBarPart<4101, 4102, false>;

struct TAreaSeriesPart : TChartSubBlock<TAreaSeriesPart, 4095, 4096> {
    uint8_t AreaBrush = kBrushStyleSolid;
    // clTeeColor is the colour that chart_ordinals.h gives as the series' default colour.
    TColor AreaColor = clTeeColor;
    TChartPen AreaLinesPen;
    bool DrawArea = true;
    TChartPen LinePen;
    bool InvertedStairs = false;
    // Only the first area series' value counts, as for MultiBar on bars.
    uint8_t MultiArea = kMultiAreaNone;
    bool Stairs = false;
    TChartPointer Pointer;
    TChartSeriesCommon Common;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Byte(AreaBrush);
            io.Color(AreaColor);
            AreaLinesPen.Fields(io);
            io.Bool(DrawArea);
            LinePen.Fields(io);
            io.Bool(InvertedStairs);
            io.Byte(MultiArea);
            io.Bool(Stairs);
            Pointer.Fields(io);
        });
        p.Nested(Common);
    }
};

struct TPointSeriesPart : TChartSubBlock<TPointSeriesPart, 4097, 4098> {
    TChartPointer Pointer;
    TChartSeriesCommon Common;

    // Turned on here because the point part's TChartPointer starts hidden; a stored value still
    // replaces it on load.
    TPointSeriesPart() { Pointer.Visible = true; }

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) { Pointer.Fields(io); });
        p.Nested(Common);
    }
};

struct TPieSeriesPart : TChartSubBlock<TPieSeriesPart, 4103, 4104> {
    bool Dark3D = true;
    int32_t ExplodeBiggest = 0;
    TChartPen PiePen;
    // With kOtherSliceNone, OtherSliceValue and OtherSliceText are stored but the pie groups no
    // slices.
    uint8_t OtherSliceStyle = kOtherSliceNone;
    QString OtherSliceText = QStringLiteral("Other");
    double OtherSliceValue = 0;
    bool UsePatterns = false;
    bool Circled = false;
    int32_t CustomXRadius = 0;
    int32_t CustomYRadius = 0;
    int32_t RotationAngle = 0;
    TChartSeriesCommon Common;

    // Replaces the common part's default name "Y", as the bar part does with "Bar".
    TPieSeriesPart() { Common.YName = QStringLiteral("Pie"); }

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Bool(Dark3D);
            io.Int32(ExplodeBiggest);
            PiePen.Fields(io);
            io.Byte(OtherSliceStyle);
            io.String(OtherSliceText);
            io.Double(OtherSliceValue);
            io.Bool(UsePatterns);
            io.Bool(Circled);
            io.Int32(CustomXRadius);
            io.Int32(CustomYRadius);
            io.Int32(RotationAngle);
        });
        p.Nested(Common);
    }
};
