/*
 * Turns report field values into text. FormatFloat splits a numeric mask into sections, picks the
 * section that matches the value's sign, and formatSection reads that section's placeholders,
 * builds the digits once and writes them where the first placeholder stands. ReportValueText sends
 * dates and times to the date formatter, numeric types to FormatFloat and anything else to its
 * plain string.
 */
#include "model/report/report_format.h"

#include "platform/datetime.h"
#include "platform/format.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <cmath>

namespace {
// Splits the mask at ";" outside quotes.
QStringList sections(const QString& mask) {
    // The list starts with one empty section, so a mask without ";" yields exactly one section.
    // Quote characters stay in the section text, and formatSection strips them.
    QStringList out{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out.append(QString());
            continue;
        }
        out.last().append(c);
    }
    return out;
}

QString formatSection(const QString& section, double value) {
    // the placeholders' shape: digits required before and after the point
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    // The first pass only counts placeholders. Example "#,##0.00": intZeros 1, fracZeros 2,
    // fracHashes 0, and thousands is set because the comma comes before the point.
    bool point = false, thousands = false, anyDigit = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') quote = c;
        else if (c == u'.') point = true;
        else if (c == u',' && !point) thousands = true;
        else if (c == u'0' || c == u'#') {
            anyDigit = true;
            if (point) (c == u'0' ? fracZeros : fracHashes)++;
            else if (c == u'0') intZeros++;
        }
    }
    // A section with no 0 or # holds no number, so its text without quote marks is the whole
    // result, whatever the value.
    if (!anyDigit) return QString(section).remove(u'"').remove(u'\'');
    const int decimals = fracZeros + fracHashes;
    // QString::number rounds to as many decimals as there are fractional placeholders. Continuing
    // the example, 1234.5 gives "1234.50".
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString intPart = digits.section(u'.', 0, 0);
    QString fracPart = digits.section(u'.', 1, 1);
    while (fracPart.size() > fracZeros && fracPart.endsWith(u'0')) fracPart.chop(1);
    // With no "0" before the point, a lone zero vanishes: 0.5 under "#.##" gives ".5".
    if (intPart == u"0" && intZeros == 0) intPart.clear();
    while (intPart.size() < intZeros) intPart.prepend(u'0');
    if (thousands)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, u',');
    QString number = intPart;
    if (!fracPart.isEmpty()) number += u'.' + fracPart;
    // the number replaces the placeholders where they start; literals stay
    QString out;
    bool placed = false;
    quote = QChar();
    // Quoted text is copied without its quotes. The whole number goes in at the first placeholder,
    // and every later 0, #, . or , outside quotes is dropped.
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') quote = c;
        else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (!placed) out += number;
            placed = true;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

QString FormatFloat(const QString& mask, double value) {
    if (mask.isEmpty()) return FloatToStr(value);
    if (!std::isfinite(value)) return FloatToStr(value);
    const QStringList parts = sections(mask);
    // The zero section applies only when a third section exists and is not empty. -0.0 also counts
    // as zero here.
    if (value == 0.0 && parts.size() >= 3 && !parts[2].isEmpty()) return formatSection(parts[2], 0.0);
    // formatSection takes the absolute value, so a negative section must supply its own minus
    // sign. Without a negative section, a minus is put before the first section's text.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) return formatSection(parts[1], value);
    const QString text = formatSection(parts[0], value);
    return value < 0 ? u'-' + text : text;
}

std::optional<double> ReportNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return value.toDouble();
    case QMetaType::QString: {
        double d = 0;
        // Text counts as a number only when TryStrToFloat accepts it. Other types, such as bool
        // and byte arrays, give no number.
        if (TryStrToFloat(value.toString(), d)) return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString ReportValueText(const QVariant& value, const QString& mask) {
    if (!value.isValid() || value.isNull()) return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime) {
        QDateTime dt;
        // A bare date is taken at midnight, and a bare time is placed on 1899-12-30, so each kind
        // reaches the formatter as one TDateTime.
        if (type == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (type == QMetaType::QTime) dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else dt = value.toDateTime();
        const TDateTime t = QDateTimeToDateTime(dt);
        try {
            // A formatting exception gives empty text instead of propagating.
            return mask.isEmpty() ? DateTimeToStr(t) : FormatDateTime(mask, t);
        } catch (...) {
            return QString();
        }
    }
    // Strings are kept out of the numeric path, so text that reads as a number keeps its own
    // spelling instead of being masked.
    if (type != QMetaType::QString && type != QMetaType::QByteArray) {
        if (const auto n = ReportNumber(value)) return FormatFloat(mask, *n);
    }
    return value.toString();
}
