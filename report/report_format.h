#pragma once
// How report elements turn field values into text: the plain form, and the
// display mask of a data field or sum (numbers through FormatFloat).

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <optional>

// The value as a number when it is one (numeric types, or text that reads as a number).
std::optional<double> ReportNumber(const QVariant& value);

// The text of a field value under a mask: numbers through FormatFloat, dates
// and times through FormatDateTime, anything else as its plain text; an empty
// mask gives the plain text (numbers in the general format).
QString ReportValueText(const QVariant& value, const QString& mask);

// The text with each line break (CR LF, a lone CR or LF) as one LF.
QString ReportLineBreaks(const QString& text);
