#include "platform/decimal_text.h"

#include <algorithm>


namespace {
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// sign, the digits without a separator and where the separator goes
QString plainOf(bool negative, QString digits, qsizetype point) {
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
    if (negative && out != QLatin1String("0")) out.prepend(u'-');
    return out;
}
} // namespace

std::optional<QString> PlainDecimal(const QString& text, QChar separator) {
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    QString digits;
    qsizetype point = -1;
    while (i < s.size() && isAsciiDigit(s[i])) digits += s[i++];
    qsizetype wholeDigits = digits.size();
    if (i < s.size() && s[i] == separator) {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) digits += s[i++];
    }
    if (digits.isEmpty()) return std::nullopt;
    point = wholeDigits;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool down = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) down = s[i++] == u'-';
        const qsizetype start = i;
        qsizetype exponent = 0;
        while (i < s.size() && isAsciiDigit(s[i])) {
            // beyond any exact decimal a database keeps
            if (exponent > 100000) return std::nullopt;
            exponent = exponent * 10 + (s[i++].unicode() - u'0');
        }
        if (i == start) return std::nullopt;
        point += down ? -exponent : exponent;
    }
    if (i != s.size()) return std::nullopt;
    return plainOf(negative, digits, point);
}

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
    if (negativeA != negativeB && x < y) {
        std::swap(x, y);  // the larger magnitude gives the sign
        negative = negativeB;
    }
    const int step = negativeA == negativeB ? 1 : -1;
    QString digits(x.size(), u'0');
    int carry = 0;
    for (qsizetype i = x.size() - 1; i >= 0; --i) {
        int d = (x[i].unicode() - u'0') + step * (y[i].unicode() - u'0') + carry;
        carry = d < 0 ? -1 : (d > 9 ? 1 : 0);
        d -= carry * 10;
        digits[i] = QChar(u'0' + d);
    }
    return plainOf(negative, digits, whole);
}
