#include "report/report_format.h"

#include "platform/datetime.h"
#include "platform/format.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <cmath>

std::optional<double> ReportNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return value.toDouble();
    case QMetaType::QString: {
        double d = 0;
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
    if (type != QMetaType::QString && type != QMetaType::QByteArray) {
        if (const auto n = ReportNumber(value)) return FormatFloat(mask, *n);
    }
    return value.toString();
}

QString ReportLineBreaks(const QString& text) {
    if (!text.contains(u'\r')) return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}
