#pragma once
// PostgreSQL's dates and times that Qt's date types do not hold: a date
// before Christ (which the driver reads as the same day after Christ), past
// the year 9999, a moment that rounds past it, infinity (which it reads as no
// date), the end of a day, 24:00:00 (which it reads as midnight) and a time
// with its zone (which it reads as no time). Such a
// value is read as the text the database writes for it, so that nothing
// shows a wrong date or time.

#include <QtCore/QVariant>

class QSqlQuery;

// Whether typeId is one of PostgreSQL's date and time types (date,
// timestamp, timestamp with time zone, time, time with time zone).
inline bool IsPostgresDateTimeType(int typeId) {
    return typeId == 1082 || typeId == 1114 || typeId == 1184 || typeId == 1083 || typeId == 1266;
}
// value, read by the driver from column of the query's current record: as
// it is, or the database's own text when it is a date or time no date type holds.
QVariant PostgresDateValue(const QSqlQuery& query, int column, const QVariant& value);
