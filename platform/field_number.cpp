/*
 * Turns field values and typed text into a TFieldNumber, chosen by the field type. Whole-number
 * types give a qlonglong, the currency and BCD types give a plain decimal string, and every other
 * type gives a double. CompareFieldNumbers and FormatFieldNumber take that variant and fall back
 * to double arithmetic only when a double is involved. Whole numbers and exact decimals thus keep
 * all their digits. The decimal strings are handled by PlainDecimal, DecimalOf, CompareDecimals
 * and FormatDecimal.
 */
#include "platform/field_number.h"

#include "platform/decimal_text.h"
#include "platform/format.h"

#include <QtCore/QRegularExpression>
#include <cmath>
#include <cstdint>
#include <limits>

bool IsWholeNumberType(TFieldType t) {
    switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftLongWord: case ftShortint:
    case ftByte:
        return true;
    default: return false;
    }
}

bool IsExactDecimalType(TFieldType t) { return t == ftCurrency || t == ftBCD || t == ftFMTBcd; }

// Types without a narrower range here, ftLargeint and ftAutoInc among them, take the whole
// qlonglong range.
TWholeRange WholeNumberRange(TFieldType type) {
    switch (type) {
    case ftShortint: return {-128, 127};
    case ftByte: return {0, 255};
    case ftSmallint: return {-32768, 32767};
    case ftWord: return {0, 65535};
    case ftInteger: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    case ftLongWord: return {0, std::numeric_limits<uint32_t>::max()};
    default: return {std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max()};
    }
}

std::optional<qlonglong> WrittenWholeNumber(const QString& text, bool* beyond) {
    // The pattern allows neither inner blanks nor a point, so "1 2" and "1.0" are not whole
    // numbers. Surrounding blanks are trimmed before matching.
    static const QRegularExpression wholeNumber(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    const QString plain = text.trimmed();
    if (beyond) *beyond = false;
    if (!wholeNumber.match(plain).hasMatch()) return std::nullopt;
    bool whole = false;
    // Only a sign and digits reach toLongLong, so a failure there can only mean the value is
    // beyond 64 bits, as with "9223372036854775808". beyond tells this case apart from text that
    // is not a number.
    const qlonglong n = plain.toLongLong(&whole);
    if (beyond) *beyond = !whole;
    if (!whole) return std::nullopt;
    return n;
}

std::optional<TFieldNumber> FieldNumber(TFieldType type, const QVariant& v) {
    const bool text = v.typeId() == QMetaType::QString;
    const bool fraction = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    if (IsWholeNumberType(type)) {
        if (text) return WrittenWholeNumber(v.toString());
        bool ok = false;
        if (fraction) {
            const double d = v.toDouble(&ok);
            // exactly a whole number of 64 bits: -2^63 up to below 2^63
            if (!ok || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                return std::nullopt;
            // The conversion is exact, since d is whole and inside the range checked above. 2^63
            // is excluded there because a double holds it exactly, yet it does not fit in a
            // qlonglong.
            return qlonglong(d);
        }
        // Integers of any width, and any other type QVariant can convert, go through QVariant's
        // own conversion. A failed conversion gives nothing.
        const qlonglong n = v.toLongLong(&ok);
        if (ok) return n;
        return std::nullopt;
    }
    if (IsExactDecimalType(type)) {
        if (text) return PlainDecimal(v.toString(), FormatSettings::DecimalSeparator);
        bool ok = false;
        if (fraction) {
            const double d = v.toDouble(&ok);
            if (!ok) return std::nullopt;
            return DecimalOf(d);
        }
        const qlonglong n = v.toLongLong(&ok);
        if (ok) return DecimalOf(n);
        return std::nullopt;
    }
    double d = 0;
    bool ok = false;
    // Text for a floating field is parsed with TryStrToFloat, which uses the configured decimal
    // separator rather than QVariant's conversion.
    if (text) ok = TryStrToFloat(v.toString().trimmed(), d);
    else d = v.toDouble(&ok);
    if (ok) return d;
    return std::nullopt;
}

std::optional<TFieldNumber> WrittenNumber(const QString& text) {
    // The whole-number reading is tried first, so "12" stays an exact qlonglong. Any other number
    // text is left to PlainDecimal.
    if (const std::optional<qlonglong> n = WrittenWholeNumber(text)) return *n;
    if (std::optional<QString> plain = PlainDecimal(text, FormatSettings::DecimalSeparator)) return std::move(*plain);
    return std::nullopt;
}

double FieldNumberAsDouble(const TFieldNumber& n) {
    if (const double* d = std::get_if<double>(&n)) return *d;
    if (const qlonglong* w = std::get_if<qlonglong>(&n)) return double(*w);
    double d = 0;
    // A plain decimal is parsed with TryStrToFloat. Text it rejects leaves the result at 0.
    TryStrToFloat(std::get<QString>(n), d);
    return d;
}

std::optional<int> CompareFieldNumbers(const TFieldNumber& a, const TFieldNumber& b) {
    // A double on either side turns both sides into doubles. The whole number 9007199254740993
    // then compares equal to the double 9007199254740992.
    if (std::holds_alternative<double>(a) || std::holds_alternative<double>(b)) {
        const double x = FieldNumberAsDouble(a), y = FieldNumberAsDouble(b);
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const qlonglong* x = std::get_if<qlonglong>(&a);
    const qlonglong* y = std::get_if<qlonglong>(&b);
    if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
    // Two whole numbers compare as integers. In a mix of a whole number and a decimal, the whole
    // number becomes decimal text so that CompareDecimals sees two decimals.
    return CompareDecimals(x ? DecimalOf(*x) : std::get<QString>(a), y ? DecimalOf(*y) : std::get<QString>(b));
}

QString FormatFieldNumber(const QString& format, TFieldType type, const QVariant& value) {
    const std::optional<TFieldNumber> n = FieldNumber(type, value);
    // A value that does not read as a number of the field's type is formatted from QVariant's
    // double conversion.
    if (!n) return FormatFloat(format, value.toDouble());
    // A whole number is first turned into decimal text, so it takes the digit-exact FormatDecimal
    // path rather than FormatFloat.
    if (const qlonglong* whole = std::get_if<qlonglong>(&*n)) return FormatDecimal(format, DecimalOf(*whole));
    if (const QString* plain = std::get_if<QString>(&*n)) return FormatDecimal(format, *plain);
    return FormatFloat(format, std::get<double>(*n));
}
