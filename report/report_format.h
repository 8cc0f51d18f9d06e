#pragma once
// How report elements turn field values into text: the plain form, and the
// display mask of a data field or sum. Whole numbers and exact decimals keep
// every digit; only values that are doubles go through FormatFloat.

#include <QtCore/QString>
#include <QtCore/QVariant>

// An exact decimal a database holds (a decimal, numeric or currency column),
// as its plain digits ("-1234.5", as PlainDecimal writes them).
struct TReportDecimal {
    QString Plain;
};

// The text of a field value under a mask: whole numbers and exact decimals
// through FormatDecimal, other numbers through FormatFloat, dates and times
// through FormatDateTime, anything else as its plain text; an empty mask gives
// the plain text (whole numbers and exact decimals with every digit, other
// numbers in the general format).
QString ReportValueText(const QVariant& value, const QString& mask);

// The value as a rich-text element loads it: a blob's bytes, an exact
// decimal's digits, any other value's text in UTF-8.
QByteArray ReportValueBytes(const QVariant& value);

// A sum element's running total, added digit for digit: a whole number, an
// exact decimal or a text that reads as a number with all its digits, a
// double with the digits it is written with (the shortest that read back as
// it), so that the sum has as many digits as its values. Values that are no
// number are left out; an infinite value (or none) makes the sum one.
// Without a mask, a sum of doubles whose digits run longer than a number
// is read (its values spanning hundreds of places, as 1E300 and 0.5) prints
// in the general form, as its records do.
class TReportSum {
public:
    void Add(const QVariant& value);
    QString Text(const QString& mask) const;

private:
    QString exact_ = QStringLiteral("0");  // a plain decimal
    double float_ = 0;     // the sum once a value is infinite or not a number
    bool inexact_ = false;
    bool floated_ = false;  // a double was added
};

// The text with each line break (CR LF, a lone CR or LF) as one LF.
QString ReportLineBreaks(const QString& text);
