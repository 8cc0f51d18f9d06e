#pragma once
// What a write of one record did, when the database counts no changed row:
// the record is gone or changed since it was read (another program), or it
// is still there and a trigger skipped the write, or (an SQLite view) the
// view's INSTEAD OF trigger did the write, which SQLite does not count. And
// how a view's record is found again after a write: by the columns that
// show the primary key of the table the view reads.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <vector>

// The number of rows of table that where (with its bound values) finds; -1
// when the statement fails.
int SqlRowsMatching(const QSqlDatabase& db, const QString& table, const QString& where, const std::vector<QVariant>& bound);
// SQLite: the rows written since the connection opened, triggers' included
// (total_changes()); -1 on another database.
qint64 SqliteTotalChanges(const QSqlDatabase& db);
// Whether table is a view of an SQLite file.
bool SqliteIsView(const QSqlDatabase& db, const QString& table);
// The columns of an SQLite view that show the whole primary key of the one
// table they come from, named as the view names them; empty when it has none.
QStringList SqliteViewKey(const QSqlDatabase& db, const QString& view);
// Those columns where no two of the view's records show one key: the view
// reads its table once, each row at most once (no join, union, subquery or
// table function besides it); empty otherwise.
QStringList SqliteViewRecordKey(const QSqlDatabase& db, const QString& view);

// Whether table is an ordinary table of a PostgreSQL database (no view,
// no partitioned or foreign table), whose rows have a ctid of their own.
bool PostgresIsPlainTable(const QSqlDatabase& db, const QString& table);

// what: "updating", "deleting" or "inserting".
QString SqlRecordMovedText(const QString& what);
QString SqlTriggerSkippedText(const QString& what);
// A write that a trigger then undid or moved past finding: the record is no
// longer shown (inserted: a new record).
QString SqlWrittenAwayText(bool inserted);
