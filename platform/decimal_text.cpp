/*
 * Does decimal arithmetic on text without going through a double. PlainDecimal parses typed or
 * exported numbers into one canonical spelling: an optional "-", digits and an optional "."
 * fraction. RoundedDecimal, DecimalSum, CompareDecimals and SignificantDigits then work on that
 * spelling digit by digit. plainOf is the shared last step: it places the point and strips
 * redundant zeros and a minus on zero, so every function built on it spells equal values alike.
 * DecimalOf(double) takes Qt's shortest round-tripping text and lets PlainDecimal expand any
 * exponent.
 */
#include "platform/decimal_text.h"

#include <QtCore/QLocale>
#include <algorithm>
#include <cmath>


namespace {
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// sign, the digits without a separator and where the separator goes
QString plainOf(bool negative, QString digits, qsizetype point) {
    // point is the index in digits where the point belongs and may fall outside them: "125" with
    // point -1 becomes "0125" at 0, giving "0.0125"; with point 5 it becomes "12500".
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), u'0'));
    }
    QString whole = digits.left(point);
    QString fraction = digits.mid(point);
    while (whole.size() > 1 && whole.front() == u'0') whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (fraction.endsWith(u'0')) fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // Zero never carries a minus, so a negative value that rounds or sums to zero comes out as
    // "0".
    if (negative && out != QLatin1String("0")) out.prepend(u'-');
    return out;
}
} // namespace

std::optional<QString> PlainDecimal(const QString& text, QChar separator, bool* beyond) {
    if (beyond) *beyond = false;
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    QString digits;
    while (i < s.size() && isAsciiDigit(s[i])) digits += s[i++];
    const qsizetype wholeDigits = digits.size();
    if (i < s.size() && s[i] == separator) {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) digits += s[i++];
    }
    if (digits.isEmpty()) return std::nullopt;
    qsizetype point = wholeDigits;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool down = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) down = s[i++] == u'-';
        const qsizetype start = i;
        qsizetype exponent = 0;
        constexpr qsizetype kFar = qsizetype(1) << 40;  // past every limit below, whatever the digits
        while (i < s.size() && isAsciiDigit(s[i])) {
            // Clamping at each step keeps exponent * 10 inside qsizetype however many exponent
            // digits are typed.
            exponent = std::min(exponent * 10 + (s[i++].unicode() - u'0'), kFar);
        }
        if (i == start) return std::nullopt;
        point += down ? -exponent : exponent;
    }
    // Anything left over, such as a thousands separator, a second point or letters, rejects the
    // whole text.
    if (i != s.size()) return std::nullopt;
    // the digits from the first significant one on
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == u'0') ++lead;
    if (lead == digits.size()) return QStringLiteral("0");
    digits.remove(0, lead);
    // Dropping leading zeros moves the point left by as many: "0.05" has digits "005" and point 1,
    // and becomes "5" with point -1.
    point -= lead;
    if (point > kDecimalWholeDigits) {
        if (beyond) *beyond = true;
        return std::nullopt;
    }
    // the first digit past the places kept rounds; the ones after it cannot
    if (point < -kDecimalPlaces) return QStringLiteral("0");
    // rounding counts the digits from the first significant one through the first place past
    // kDecimalPlaces; digits beyond it are cut before RoundedDecimal looks only at that last one.
    const qsizetype rounding = point + kDecimalPlaces + 1;
    if (digits.size() > rounding) digits.truncate(rounding);
    return RoundedDecimal(plainOf(negative, digits, point), kDecimalPlaces);
}

// Rounds the magnitude and restores the sign through plainOf, which is what sends halves away from
// zero: "-2.5" to 0 places gives "-3".
QString RoundedDecimal(const QString& plain, int places) {
    const qsizetype dot = plain.indexOf(u'.');
    if (dot < 0 || plain.size() - dot - 1 <= places) return plain;
    const bool negative = plain.startsWith(u'-');
    QString digits = plain.mid(negative ? 1 : 0);
    digits.remove(u'.');
    const qsizetype point = dot - (negative ? 1 : 0);
    const qsizetype keep = point + places;
    const bool up = digits[keep] >= u'5';
    digits.truncate(keep);
    if (up) {
        // Carries through trailing nines: "9.96" to 1 place keeps "99", both turn to 0, and with
        // no digit left a 1 is prepended and the point moves right, giving "10".
        qsizetype k = digits.size() - 1;
        while (k >= 0 && digits[k] == u'9') digits[k--] = u'0';
        if (k >= 0) digits[k] = QChar(digits[k].unicode() + 1);
        else {
            digits.prepend(u'1');
            return plainOf(negative, digits, point + 1);
        }
    }
    return plainOf(negative, digits, point);
}

int SignificantDigits(const QString& plain) {
    int digits = 0;
    for (const QChar c : plain) {
        // Zeros before the first nonzero digit are skipped, including those after "0.", while
        // later zeros count: "0.050" has 2 and "100" has 3.
        if (!isAsciiDigit(c) || (digits == 0 && c == u'0')) continue;
        ++digits;
    }
    return digits;
}

namespace {
// A plain decimal's magnitude as digits with places decimals (places at
// least its own) and wholeDigits digits before them.
QString alignedDigits(const QString& magnitude, qsizetype wholeDigits, qsizetype places) {
    const qsizetype dot = magnitude.indexOf(u'.');
    const QString whole = dot < 0 ? magnitude : magnitude.left(dot);
    const QString fraction = dot < 0 ? QString() : magnitude.mid(dot + 1);
    return QString(wholeDigits - whole.size(), u'0') + whole + fraction + QString(places - fraction.size(), u'0');
}

qsizetype placesOf(const QString& magnitude) {
    const qsizetype dot = magnitude.indexOf(u'.');
    return dot < 0 ? 0 : magnitude.size() - dot - 1;
}

qsizetype wholeDigitsOf(const QString& magnitude) {
    const qsizetype dot = magnitude.indexOf(u'.');
    return dot < 0 ? magnitude.size() : dot;
}
} // namespace

QString DecimalSum(const QString& a, const QString& b) {
    const bool negativeA = a.startsWith(u'-'), negativeB = b.startsWith(u'-');
    const QString magA = negativeA ? a.mid(1) : a, magB = negativeB ? b.mid(1) : b;
    const qsizetype places = std::max(placesOf(magA), placesOf(magB));
    // one more place before the point for a carry
    const qsizetype whole = std::max(wholeDigitsOf(magA), wholeDigitsOf(magB)) + 1;
    QString x = alignedDigits(magA, whole, places), y = alignedDigits(magB, whole, places);
    bool negative = negativeA;
    // Both strings have the same length and hold only digits, so comparing them as text compares
    // magnitudes; equal magnitudes of opposite sign sum to "0", whose sign plainOf drops.
    if (negativeA != negativeB && x < y) {
        std::swap(x, y);  // the larger magnitude gives the sign
        negative = negativeB;
    }
    const int step = negativeA == negativeB ? 1 : -1;
    QString digits(x.size(), u'0');
    int carry = 0;
    for (qsizetype i = x.size() - 1; i >= 0; --i) {
        int d = (x[i].unicode() - u'0') + step * (y[i].unicode() - u'0') + carry;
        // d lies between -10 and 19, so one carry or borrow of 1 brings it into 0..9. As x is the
        // larger magnitude, no borrow is left at the end, and the extra leading zero takes the
        // last carry.
        carry = d < 0 ? -1 : (d > 9 ? 1 : 0);
        d -= carry * 10;
        digits[i] = QChar(u'0' + d);
    }
    return plainOf(negative, digits, whole);
}

namespace {
// A decimal's sign, its whole digits without leading zeros and its fraction
// without trailing zeros (zero has neither, and no sign).
struct TDecimalParts {
    bool Negative = false;
    QStringView Whole, Fraction;
};

TDecimalParts partsOf(QStringView s) {
    TDecimalParts p;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        p.Negative = s.front() == u'-';
        s = s.mid(1);
    }
    const qsizetype dot = s.indexOf(u'.');
    p.Whole = dot < 0 ? s : s.left(dot);
    p.Fraction = dot < 0 ? QStringView() : s.mid(dot + 1);
    while (!p.Whole.isEmpty() && p.Whole.front() == u'0') p.Whole = p.Whole.mid(1);
    while (!p.Fraction.isEmpty() && p.Fraction.back() == u'0') p.Fraction.chop(1);
    if (p.Whole.isEmpty() && p.Fraction.isEmpty()) p.Negative = false;
    return p;
}

int sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

// -1, 0, 1 by size, sign left aside
int compareMagnitudes(const TDecimalParts& a, const TDecimalParts& b) {
    // With leading zeros stripped, a longer whole part is the larger. Fractions compare as text
    // because trailing zeros are gone: "5" is above "49" as 0.5 is above 0.49.
    if (a.Whole.size() != b.Whole.size()) return a.Whole.size() < b.Whole.size() ? -1 : 1;
    if (const int c = a.Whole.compare(b.Whole)) return sign(c);
    return sign(a.Fraction.compare(b.Fraction));
}
} // namespace

int CompareDecimals(const QString& a, const QString& b) {
    const TDecimalParts x = partsOf(a), y = partsOf(b);
    if (x.Negative != y.Negative) return x.Negative ? -1 : 1;
    const int c = compareMagnitudes(x, y);
    return x.Negative ? -c : c;
}

QString DecimalOf(qlonglong n) { return QString::number(n); }

std::optional<QString> DecimalOf(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    // The shortest form may carry an exponent ("1e+20"), which PlainDecimal expands to plain
    // digits; "." is the separator because QString::number does not follow the locale.
    return PlainDecimal(QString::number(d, 'g', QLocale::FloatingPointShortest), u'.');
}
