#pragma once
// Numbers kept as their decimal digits, never through a binary fraction:
// what a user types into a decimal or currency field and what a database
// holds in an exact decimal column.

#include <QtCore/QChar>
#include <QtCore/QString>
#include <optional>

// The most digits an exact decimal column of the databases here keeps
// before and after the point (PostgreSQL's numeric, the widest of them).
inline constexpr int kDecimalWholeDigits = 131072;
inline constexpr int kDecimalPlaces = 16383;

// A number written with an optional sign, digits, the separator before the
// fraction and an optional exponent ("-1.50", ".5", "1.25e3"), surrounding
// blanks allowed, as a plain decimal as databases read it: "-" only for a
// value below zero, "." before the fraction, no exponent, no leading zeros
// and no trailing zeros in the fraction ("-1.5", "0.5", "1250"). Digits past
// kDecimalPlaces after the point are rounded away (halves away from zero),
// so that a short text with a large exponent never becomes a decimal of
// more digits than any column keeps. Nothing for any other text (thousands
// separators, two signs, an empty exponent), nor for a number of more than
// kDecimalWholeDigits whole digits (beyond then says so).
std::optional<QString> PlainDecimal(const QString& text, QChar separator, bool* beyond = nullptr);
// How many significant digits a number written with an optional "-", digits
// and an optional "." holds: its digits without the leading zeros.
int SignificantDigits(const QString& plain);
// A plain decimal rounded to at most places decimals, halves away from zero.
QString RoundedDecimal(const QString& plain, int places);
// The sum of two plain decimals, digit for digit, as a plain decimal.
QString DecimalSum(const QString& a, const QString& b);
// Two plain decimals compared by their values: -1, 0 or 1 as a is below,
// equal to or above b, digit for digit however many digits they hold.
int CompareDecimals(const QString& a, const QString& b);
// A whole number as a plain decimal, and a double as the shortest plain
// decimal that reads back as it (nothing for infinity and NaN).
QString DecimalOf(qlonglong n);
std::optional<QString> DecimalOf(double d);
