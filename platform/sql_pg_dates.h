#pragma once
// PostgreSQL's dates that Qt's date types do not hold: a date before Christ
// (which the driver reads as the same day after Christ), past the year 9999
// and infinity (which it reads as no date). Such a value is read as the text
// the database writes for it, so that nothing shows a wrong date.

#include <QtCore/QVariant>

class QSqlQuery;

// Whether typeId is one of PostgreSQL's date types (date, timestamp,
// timestamp with time zone).
inline bool IsPostgresDateType(int typeId) { return typeId == 1082 || typeId == 1114 || typeId == 1184; }
// value, read by the driver from column of the query's current record: as
// it is, or the database's own text when it is a date no date type holds.
QVariant PostgresDateValue(const QSqlQuery& query, int column, const QVariant& value);
