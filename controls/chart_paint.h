#pragma once
// The pieces the chart's drawing shares between its files: pens, brushes and
// darker shades from the stored values, faces in depth, marks and the
// legend. Everything here paints with a QPainter on any paint device, on any
// thread.

#include "controls/chart_view3d.h"
#include "model/kinds/chart.h"

#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QPolygonF>
#include <vector>

// A stored font sized in pixels of the chart's own layout (points at 96 per
// inch, scaled), so that the texts keep their place on a printer's page too.
QFont ChartFont(const TFont& font, double scale = 1);
QPen ChartPen(const TChartPen& pen, QColor color);
inline QPen ChartPen(const TChartPen& pen) { return ChartPen(pen, ColorToQColor(pen.Color)); }
QBrush ChartBrush(uint8_t style, QColor color);
// The colour darkened by quantity of 256 (a side face 64, a top face 32).
QColor ChartDarker(QColor color, int quantity);
constexpr int kTopDarkness = 32, kSideDarkness = 64;
// A polygon of the front plane at depth z.
QPolygonF ChartProject(const TChartView3D& view, const QPolygonF& front, double z);
// A flat shape set in depth: its back (at z1) and its sides in the side
// colour, then its front (at z0). With z0 == z1, the front alone.
void PaintChartPrism(QPainter& p, const TChartView3D& view, const QPolygonF& front, double z0, double z1,
                     const QBrush& face, const QBrush& side, const QPen& pen);

// A mark waiting to be drawn over every series: its text and where its
// arrow starts and ends.
struct TChartMark {
    QPointF From, To;
    QString Text;
    const TChartSeriesCommon* Common = nullptr;
};
// The mark's box centred beyond the arrow's end, in the direction of the
// arrow; the arrow and the box as the series' marks settings say.
void PaintChartMark(QPainter& p, const TChartMark& mark, double fontScale);

// The pie of one series in the plot (with its marks); returns the slices'
// legend lines where the chart's legend lists values.
void PaintChartPie(QPainter& p, const TZxDBChartBlock& chart, int seriesIndex, const QRectF& plot,
                   const TChartView3D& view, double fontScale);

// The legend: its lines (a colour and a text) by its style, its box placed
// on its side of the area, which shrinks by the box where the legend
// resizes the chart.
struct TChartLegendLine {
    QColor Color;
    QString Text;
};
std::vector<TChartLegendLine> ChartLegendLines(const TZxDBChartBlock& chart);
QRectF PlaceChartLegend(QPainter& p, const TZxDBChartBlock& chart, const std::vector<TChartLegendLine>& lines,
                        QRectF& area);
void PaintChartLegend(QPainter& p, const TZxDBChartBlock& chart, const std::vector<TChartLegendLine>& lines,
                      const QRectF& box);

// The whole chart laid out at the painter's device size.
void PaintChart(const TZxDBChartBlock& chart, QSizeF size, QPainter& p);
