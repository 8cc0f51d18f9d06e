#pragma once
// What a chart writes and which colours it gives: series and point colours
// (the automatic colour taken from the palette), the texts of marks, legend
// lines and axis labels through the system's number and date formats, and
// the pie's slices after small ones are merged into the "other" slice.
// Widget-free and thread-safe: the drawing code and its tests share it.

#include "model/kinds/chart.h"

#include <QtGui/QColor>
#include <vector>

// The colour a series is drawn in: its stored colour, or for the automatic
// colour the palette's entry of the series' place in the chart.
QColor ChartSeriesColor(const TZxDBChartBlock& chart, int seriesIndex);
// A point's colour: its own, else the palette's entry of its index where the
// series colours each point (pies always do), else the series colour.
QColor ChartPointColor(const TChartSeries& series, int pointIndex, QColor seriesColor);

// A value in the series' value format (a date-time format for date-time Y values).
QString ChartValueText(const TChartSeriesCommon& common, double value);
// A percentage (45 for 45 %) in the series' percent format.
QString ChartPercentText(const TChartSeriesCommon& common, double percent);
// The X value: a date in the short date format for date-time X values.
QString ChartXValueText(const TChartSeriesCommon& common, double x);
// The mark of a point by the series' marks style; total is the sum of the
// series' values (the base of the percentages).
QString ChartMarkText(const TChartSeries& series, const TChartPoint& point, double total);
// A legend line of a point by the legend's text style.
QString ChartLegendText(uint8_t textStyle, const TChartSeries& series, const TChartPoint& point, double total);
// The sum of the finite values of the points (absolute values: a percentage
// of a negative value is shown negative, its share still counts).
double ChartSeriesTotal(const std::vector<TChartPoint>& points);

// An axis label: a date-time in the axis' date-time format (the short date
// when it has none), else the number in the axis' values format.
QString ChartAxisLabel(const TChartAxis& axis, double value, bool dateTime);

// A pie's slices: the points with a positive value, the ones below the
// other-slice limit (a percentage of the total or a value) merged into one
// slice with the other-slice text, placed last.
struct TPieSlice {
    double Value = 0;
    QString Label;
    QColor Color;
    int PointIndex = -1;  // -1 for the merged slice
};
std::vector<TPieSlice> ChartPieSlices(const TChartSeries& series, const TPieSeriesPart& part, QColor seriesColor);
