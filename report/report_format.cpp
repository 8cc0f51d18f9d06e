#include "report/report_format.h"

#include "platform/datetime.h"
#include "platform/decimal_text.h"
#include "platform/format.h"

#include <QtCore/QDateTime>
#include <optional>

namespace {
bool isWholeNumber(int type) {
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloat(int type) { return type == QMetaType::Double || type == QMetaType::Float; }

// A whole number or exact decimal as its plain digits; nothing for any other value.
std::optional<QString> exactDigits(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::fromType<TReportDecimal>().id()) return value.value<TReportDecimal>().Plain;
    if (type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::UInt)
        return QString::number(value.toULongLong());
    if (isWholeNumber(type)) return QString::number(value.toLongLong());
    return std::nullopt;
}
} // namespace

QString ReportValueText(const QVariant& value, const QString& mask) {
    if (!value.isValid() || value.isNull()) return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime) {
        QDateTime dt;
        if (type == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (type == QMetaType::QTime) dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else dt = value.toDateTime();
        const TDateTime t = QDateTimeToDateTime(dt);
        try {
            return mask.isEmpty() ? DateTimeToStr(t) : FormatDateTime(mask, t);
        } catch (...) {
            return QString();
        }
    }
    if (const auto digits = exactDigits(value)) return FormatDecimal(mask, *digits);
    if (isFloat(type)) return FormatFloat(mask, value.toDouble());
    return value.toString();
}

QByteArray ReportValueBytes(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
    if (value.typeId() == QMetaType::fromType<TReportDecimal>().id()) return value.value<TReportDecimal>().Plain.toUtf8();
    return value.toString().toUtf8();
}

void TReportSum::Add(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return;
    std::optional<QString> digits;
    if (isFloat(value.typeId())) {
        // a double adds the digits it is written with (the shortest that
        // read back as it), as its record prints them
        digits = DecimalOf(value.toDouble());
        floated_ = true;
        if (!digits) {
            // infinity or not a number: the sum is one too
            float_ = (inexact_ ? float_ : 0.0) + value.toDouble();
            inexact_ = true;
            return;
        }
    } else {
        digits = exactDigits(value);
        if (!digits && value.typeId() == QMetaType::QString)
            digits = PlainDecimal(value.toString(), FormatSettings::DecimalSeparator);
    }
    if (!digits || inexact_) return;
    exact_ = DecimalSum(exact_, *digits);
}

QString TReportSum::Text(const QString& mask) const {
    if (inexact_) return FormatFloat(mask, float_);
    // Without a mask a sum of doubles keeps its digits while they read as a
    // number (as many characters as the widest exact decimal of 38 digits
    // with its sign and point); beyond, where its values span hundreds of
    // places, it prints in the general form its records print in.
    constexpr qsizetype kPlainLength = 40;
    if (mask.isEmpty() && floated_ && exact_.size() > kPlainLength) return FormatFloat(mask, exact_.toDouble());
    return FormatDecimal(mask, exact_);
}

QString ReportLineBreaks(const QString& text) {
    if (!text.contains(u'\r')) return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}
