#pragma once
// The values of numeric fields as numbers of the fields' types, as Locate,
// master-detail links, filters and charts compare them: a whole number
// exactly, an exact decimal (currency, BCD) digit for digit as its plain
// decimal, any other number as a double.

#include "platform/data_set.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <optional>
#include <variant>

using TFieldNumber = std::variant<qlonglong, QString, double>;

bool IsWholeNumberType(TFieldType type);
bool IsExactDecimalType(TFieldType type);

// The values a whole-number field of the type holds (a 64-bit auto
// increment, as the databases here generate them, holds 64 bits).
struct TWholeRange {
    qlonglong Min = 0, Max = 0;
};
TWholeRange WholeNumberRange(TFieldType type);

// A whole number as written: an optional sign and digits, blanks around.
// Nothing for any other text, nor beyond 64 bits (beyond then says so).
std::optional<qlonglong> WrittenWholeNumber(const QString& text, bool* beyond = nullptr);

// A value (or a search key) as the number of a numeric field's type;
// nothing when it does not read as one. A text (a key given as text, or a
// value SQLite kept as text in a number column) reads as typed text does.
std::optional<TFieldNumber> FieldNumber(TFieldType type, const QVariant& value);
// A number written as digits ("12", "-0.5", "1e3"): a whole number within
// 64 bits exactly, else its plain decimal.
std::optional<TFieldNumber> WrittenNumber(const QString& text);

// -1, 0 or 1 as a is below, equal to or above b. Whole numbers and exact
// decimals compare digit for digit, with each other too; a double compares
// as a double with any number. Nothing when a double is not a number (NaN).
std::optional<int> CompareFieldNumbers(const TFieldNumber& a, const TFieldNumber& b);
// The number as a double (an exact decimal to the nearest double).
double FieldNumberAsDouble(const TFieldNumber& n);

// A numeric field's value formatted by a number format (FormatFloat's
// notation) from the value itself: a whole number or an exact decimal from
// its digits, so that 9007199254740993 keeps its last digit; a double as a
// double.
QString FormatFieldNumber(const QString& format, TFieldType type, const QVariant& value);
