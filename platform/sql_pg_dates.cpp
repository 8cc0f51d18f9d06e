#include "platform/sql_pg_dates.h"

#include "platform/sql_native.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlResult>
#include <libpq-fe.h>

namespace {
struct TLibpqValues {
    decltype(&::PQntuples) PQntuples = nullptr;
    decltype(&::PQnfields) PQnfields = nullptr;
    decltype(&::PQgetisnull) PQgetisnull = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;

    bool Take(void* lib) {
        return TakeSqlSymbol(lib, PQntuples, "PQntuples") && TakeSqlSymbol(lib, PQnfields, "PQnfields") &&
               TakeSqlSymbol(lib, PQgetisnull, "PQgetisnull") && TakeSqlSymbol(lib, PQgetvalue, "PQgetvalue");
    }
    static const TLibpqValues* Get() { return LoadedSqlLibrary<TLibpqValues>("libpq.so.5"); }
};
} // namespace

QVariant PostgresDateValue(const QSqlQuery& query, int column, const QVariant& value) {
    const TLibpqValues* pq = TLibpqValues::Get();
    const QSqlResult* result = query.result();
    if (!pq || !result) return value;
    const PGresult* rows = SqlNativeHandle<PGresult>(result->handle(), {"pg_result*", "PGresult*"});
    if (!rows || column < 0 || column >= pq->PQnfields(rows)) return value;
    // a result of one record (read a record at a time) or all of them
    const int count = pq->PQntuples(rows);
    const int row = count == 1 ? 0 : query.at();
    if (row < 0 || row >= count || pq->PQgetisnull(rows, row, column)) return value;
    const QString text = QString::fromUtf8(pq->PQgetvalue(rows, row, column));
    // "0044-03-15 BC", "12000-01-01", "infinity", "-infinity", "24:00:00"
    static const QRegularExpression beyond(QStringLiteral(R"(\bBC\b|infinity|^\d{5}|^24:)"));
    // "9999-12-31 23:59:59.9999", which the driver rounds to the year 10000
    const bool roundedPast = value.typeId() == QMetaType::QDateTime && value.toDateTime().date().year() > 9999;
    // a time with its zone ("12:34:56+02"), which the driver reads as no time
    const bool unread = (value.typeId() == QMetaType::QTime && !value.toTime().isValid()) ||
                        (value.typeId() == QMetaType::QDate && !value.toDate().isValid()) ||
                        (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid());
    if (roundedPast || unread || beyond.match(text).hasMatch()) return QVariant(text);
    // the day's last half millisecond, which the driver rounds into the next
    // day: the day's last millisecond, as the driver reads a time
    static const QRegularExpression fine(QStringLiteral(R"(:\d\d\.(\d{3})\d)"));
    const QRegularExpressionMatch m = fine.match(text);
    if (!m.hasMatch() || value.typeId() != QMetaType::QDateTime) return value;
    const QDateTime rounded = value.toDateTime();
    const int extra = ((rounded.time().msec() - m.captured(1).toInt()) % 1000 + 1000) % 1000;  // what rounding added
    const QDateTime cut = rounded.addMSecs(-extra);
    return extra > 0 && extra < 500 && cut.date() != rounded.date() ? QVariant(cut) : value;
}
