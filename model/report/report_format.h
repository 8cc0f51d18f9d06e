#pragma once
// How report elements turn field values into text: the plain form, and the
// display mask of a data field or sum.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <optional>

// A number in a mask of digit placeholders: "0" (a digit, zero when none),
// "#" (a digit when there is one), "." the decimal point, "," anywhere in the
// integer part groups thousands; up to three sections separated by ";" for
// positive, negative and zero values; text in quotes is copied.
QString FormatFloat(const QString& mask, double value);

// The value as a number when it is one (numeric types, or text that reads as a number).
std::optional<double> ReportNumber(const QVariant& value);

// The text of a field value under a mask: numbers through FormatFloat, dates
// and times through FormatDateTime, anything else as its plain text; an empty
// mask gives the plain text (numbers in the general format).
QString ReportValueText(const QVariant& value, const QString& mask);
