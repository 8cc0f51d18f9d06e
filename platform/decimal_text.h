#pragma once
// Numbers kept as their decimal digits, never through a binary fraction:
// what a user types into a decimal or currency field and what a database
// holds in an exact decimal column.

#include <QtCore/QChar>
#include <QtCore/QString>
#include <optional>

// A number written with an optional sign, digits, the separator before the
// fraction and an optional exponent ("-1.50", ".5", "1.25e3"), surrounding
// blanks allowed, as a plain decimal as databases read it: "-" only for a
// value below zero, "." before the fraction, no exponent, no leading zeros
// and no trailing zeros in the fraction ("-1.5", "0.5", "1250"). Nothing
// for any other text (thousands separators, two signs, an empty exponent).
std::optional<QString> PlainDecimal(const QString& text, QChar separator);
// How many significant digits a number written with an optional "-", digits
// and an optional "." holds: its digits without the leading zeros.
int SignificantDigits(const QString& plain);
// A plain decimal rounded to at most places decimals, halves away from zero.
QString RoundedDecimal(const QString& plain, int places);
// The sum of two plain decimals, digit for digit, as a plain decimal.
QString DecimalSum(const QString& a, const QString& b);
