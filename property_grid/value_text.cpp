/*
 * Parses typed whole numbers with a strict character check before Qt's parser, and converts
 * between byte and percent values with exact integer rounding.
 */
#include "property_grid/value_text.h"

#include "platform/dialogs.h"

#include <cmath>
#include <limits>

namespace {
// Rounds a quotient of whole numbers to the nearest, halves to even, without
// the error of a floating-point product.
int roundHalfEven(int64_t numerator, int64_t denominator) {
    // Assumes non-negative operands, as both callers give. Twice the remainder against the
    // denominator decides: PercentToByte(50) is 12750/100, q 127, r2 100 equals 100 and q is odd,
    // so 128; ByteToPercent(128) is 12800/255, q 50, r2 100 below 255, so 50.
    int64_t q = numerator / denominator;
    const int64_t r2 = 2 * (numerator % denominator);
    if (r2 > denominator || (r2 == denominator && (q % 2) != 0)) ++q;
    return static_cast<int>(q);
}
} // namespace

std::optional<int64_t> ParseWholeNumber(const QString& text, const TIntBounds& bounds) {
    const QString s = text.trimmed();
    int digitsFrom = (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (s.size() <= digitsFrom) return std::nullopt;
    // Rejects inner blanks, exponents, hex digits and a lone sign before toLongLong sees the text.
    for (int i = digitsFrom; i < s.size(); ++i)
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    int64_t value = s.toLongLong(&ok);  // QString's own parser ignores the locale
    if (!ok || value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    // Values outside 32 bits are refused, not clamped. Down is checked last, so it wins when Down
    // exceeds Up.
    if (bounds.Up && value > *bounds.Up) value = *bounds.Up;
    if (bounds.Down && value < *bounds.Down) value = *bounds.Down;
    return value;
}

std::optional<int64_t> StringToInt(const QString& text, const TIntBounds& bounds) {
    const auto value = ParseWholeNumber(text, bounds);
    // The message quotes the text as typed, before trimming.
    if (!value)
        MessageDlg(QStringLiteral("Information"), QStringLiteral("\"%1\" is not a valid value.").arg(text),
                   mtInformation);
    return value;
}

int ByteToPercent(uint8_t b) { return roundHalfEven(int64_t(b) * 100, 255); }

int PercentToByte(uint8_t p) { return roundHalfEven(int64_t(p) * 255, 100); }
