#pragma once
// The calculated forms of a chart series' value sources and the points they
// give. The Y values source may be a summary, "#" + function + "#" + field
// (SUM, COUNT, HIGH, LOW, AVG); the labels source a grouping, "#" + period +
// "#" + field (HOUR, DAY, WEEK, WEEKDAY, MONTH, QUARTER, YEAR), "#SORTASC#" +
// field or "#SORTDES#" + field. Any other text is a field name alone.

#include "model/kinds/chart.h"

#include <QtCore/QVariant>
#include <vector>

// A source form split into its prefix and its field: "#P#F" gives P and F,
// "#..." without a second "#" gives neither, any other text is the field.
void SplitChartSource(const QString& source, QString& prefix, QString& field);

// A value as a chart number: numbers as they are, dates, times and
// date-times as their day number; false for anything else (null, text).
bool ChartNumber(const QVariant& value, double& out);

enum class TChartFunction : uint8_t { None, Sum, Count, High, Low, Avg };
enum class TChartGroupBy : uint8_t { Field, Ascending, Descending, Hour, Day, Week, Weekday, Month, Quarter, Year };

// The source read as a summary (function and field) or a grouping (group kind
// and field); a text without a leading "#" is the field alone (None, Field).
// False for a "#" form whose function or period is unknown (in any case) or
// whose field is empty. The field is trimmed.
bool ReadChartSummary(const QString& source, TChartFunction& function, QString& field);
bool ReadChartGrouping(const QString& source, TChartGroupBy& groupBy, QString& field);

// One record of the data set: its group field's value (null without a group
// field) and its Y field's value. An exact decimal is given as its plain
// decimal text and marked so: it groups, orders and sums digit for digit.
struct TChartRecord {
    QVariant Key;
    QVariant Value;
    bool ExactKey = false;
    bool ExactValue = false;
};

// The points of a calculated series, X being each point's position (0, 1, ...):
// - with a function, one point per group of records with equal keys; the
//   label is the group's text. SUM, HIGH, LOW and AVG take the values that are
//   numbers or date-times (a group without one adds no point); COUNT counts
//   the values that are not null.
// - without one, one point per record whose value is a number, labelled with
//   its group's text.
// Groups by Field keep the order in which they first occur, Ascending and
// Descending are ordered by key (null keys, then numbers and date-times, then
// texts without regard to case), the periods in time. A null key is one
// group with an empty label; a period drops records whose key is no date-time.
// Period groups are spans of the calendar labelled with the fixed formats:
// the hour of a day ("3/15/2023 2 PM", or "2 PM" for a time alone), the day
// ("3/15/2023"), the ISO week ("2023-W11"), the month ("Mar 2023"), the
// quarter ("Q1 2023"), the year ("2023"); WEEKDAY is the day of the week,
// "Sun" to "Sat" in that order.
std::vector<TChartPoint> CalculateChartPoints(const std::vector<TChartRecord>& records, TChartGroupBy groupBy,
                                              TChartFunction function);
