#pragma once
// What the enumeration bytes of a chart's stored blocks mean when it is drawn.
// The bytes are kept raw in the blocks (never refused, never changed), so a
// value this system does not know survives a save; drawing looks each one up
// here and takes the table's fallback for a value beyond it. Pen and brush
// styles are numbered as the classic control library numbers them.

#include <QtCore/Qt>
#include <array>
#include <cstddef>
#include <cstdint>

// The meaning of a stored ordinal: the table's entry, or the fallback for a
// value outside the table.
template <typename T, std::size_t N>
constexpr T OrdinalMeaning(const std::array<T, N>& table, uint8_t ordinal, T fallback) {
    return ordinal < N ? table[ordinal] : fallback;
}

// Pen style: solid, dash, dot, dash-dot, dash-dot-dot, clear, inside frame.
constexpr uint8_t kPenStyleSolid = 0, kPenStyleDot = 2, kPenStyleClear = 5;
constexpr std::array<Qt::PenStyle, 7> kPenStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                    Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
constexpr Qt::PenStyle kPenStyleFallback = Qt::SolidLine;
// Pen mode (raster operation): 4 is the plain copy; every mode draws as a copy.
constexpr uint8_t kPenModeCopy = 4;

// Brush style: solid, clear, horizontal, vertical, forward diagonal,
// backward diagonal, cross, diagonal cross.
constexpr uint8_t kBrushStyleSolid = 0, kBrushStyleClear = 1;
constexpr std::array<Qt::BrushStyle, 8> kBrushStyles = {Qt::SolidPattern, Qt::NoBrush,    Qt::HorPattern,
                                                        Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                        Qt::CrossPattern, Qt::DiagCrossPattern};
constexpr Qt::BrushStyle kBrushStyleFallback = Qt::SolidPattern;

// Point marker: rectangle, circle, triangle, down triangle, cross, diagonal
// cross, star, diamond, small dot; an unknown value draws a rectangle.
constexpr uint8_t kPointerRectangle = 0;

// Legend alignment: left, right, top, bottom.
constexpr uint8_t kLegendRight = 1;
constexpr std::array<Qt::Alignment::Int, 4> kLegendAlignments = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignTop,
                                                                 Qt::AlignBottom};
constexpr Qt::Alignment::Int kLegendAlignmentFallback = Qt::AlignRight;
// Legend style: automatic (the points of a lone series or of the pie a chart
// draws, else the series), series, values (of the pie, else of the first
// series), last values.
constexpr uint8_t kLegendStyleSeries = 1, kLegendStyleValues = 2, kLegendStyleLastValues = 3;
// Legend text style (a line of a point): plain, value left, value right,
// percent left, percent right, X value; an unknown value shows value left.
constexpr uint8_t kLegendTextPlain = 0, kLegendTextLeftValue = 1, kLegendTextRightValue = 2,
                  kLegendTextLeftPercent = 3, kLegendTextRightPercent = 4, kLegendTextXValue = 5;

// Title alignment: left, right, centre.
constexpr uint8_t kTitleCenter = 2;
constexpr std::array<Qt::Alignment::Int, 3> kTitleAlignments = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
constexpr Qt::Alignment::Int kTitleAlignmentFallback = Qt::AlignHCenter;

// Back gradient direction: top to bottom, bottom to top, left to right,
// right to left, from the centre, from top left, from bottom left. The
// meaning is the gradient's start and end points in a unit square.
struct TGradientLine {
    double X1, Y1, X2, Y2;
};
constexpr std::array<TGradientLine, 7> kGradientDirections = {{{0, 0, 0, 1},
                                                               {0, 1, 0, 0},
                                                               {0, 0, 1, 0},
                                                               {1, 0, 0, 0},
                                                               {0.5, 0.5, 1, 1},
                                                               {0, 0, 1, 1},
                                                               {0, 1, 1, 0}}};
constexpr TGradientLine kGradientDirectionFallback = {0, 0, 0, 1};

// Border style of the chart: none, single.
constexpr uint8_t kBorderSingle = 1;

// Axis label style: automatic, none, value, mark, text. "None" hides the
// labels; "value" labels the axis with values; the others show the points'
// labels where the series on the axis have labels, else the values.
constexpr uint8_t kAxisLabelsNone = 1, kAxisLabelsValue = 2;

// The axes a series is drawn against. Horizontal: top, bottom, both;
// vertical: left, right, both.
constexpr uint8_t kHorizAxisTop = 0, kHorizAxisBottom = 1;
constexpr uint8_t kVertAxisLeft = 0, kVertAxisRight = 1;

// Marks style: value, percent, label, label and percent, label and value,
// legend, percent of total, label and percent of total, X value; an unknown
// value shows the label.
constexpr uint8_t kMarksValue = 0, kMarksPercent = 1, kMarksLabel = 2, kMarksLabelPercent = 3,
                  kMarksLabelValue = 4, kMarksLegend = 5, kMarksPercentTotal = 6, kMarksLabelPercentTotal = 7,
                  kMarksXValue = 8;

// Order of a series' values: none, ascending, descending.
constexpr uint8_t kOrderNone = 0, kOrderAscending = 1, kOrderDescending = 2;

// Bar style: rectangle, pyramid, inverted pyramid, cylinder, ellipse, arrow,
// gradient rectangle; an unknown value draws a rectangle.
constexpr uint8_t kBarRectangle = 0, kBarPyramid = 1, kBarInvPyramid = 2, kBarCylinder = 3, kBarEllipse = 4,
                  kBarArrow = 5, kBarRectGradient = 6;
// Several bar series (the first bar series' value counts for all): none
// (each in its own depth, overlapping), side by side, stacked, stacked to
// 100 %; an unknown value draws side by side.
constexpr uint8_t kMultiBarNone = 0, kMultiBarSide = 1, kMultiBarStacked = 2, kMultiBarStacked100 = 3;
// Several area series (the first area series' value counts): none, stacked,
// stacked to 100 %.
constexpr uint8_t kMultiAreaNone = 0, kMultiAreaStacked = 1, kMultiAreaStacked100 = 2;
// The pie's grouping of small slices: none, below a percentage, below a value.
constexpr uint8_t kOtherSliceNone = 0, kOtherSliceBelowPercent = 1, kOtherSliceBelowValue = 2;

// The series' default colour: a point in it takes its series' colour.
constexpr int32_t clTeeColor = 0x20000000;

// Colours given to new series in turn.
constexpr std::array<int32_t, 16> kSeriesPalette = {0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x808080,
                                                    0xFF00FF, 0x808000, 0x800000, 0x000080, 0x00FF00, 0x008080,
                                                    0x800080, 0xC0C0C0, 0xFFFF00, 0x000000};
