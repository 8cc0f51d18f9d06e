/*
 * Helpers for checking a write's outcome: counting the records a WHERE clause matches, reading
 * SQLite's running total of changes, telling an SQLite view from a table, finding the view columns
 * that show the key of the table a view reads, telling a plain PostgreSQL table, and the texts of
 * the errors a write raises.
 */
#include "platform/sql_write_outcome.h"

#include "platform/sql_describe.h"
#include "platform/sql_names.h"

#include <QtSql/QSqlIndex>
#include <QtSql/QSqlQuery>

// Returns -1 where the count cannot be read, which a caller testing for 1 takes as not exactly one
// record.
int SqlRowsMatching(const QSqlDatabase& db, const QString& table, const QString& where, const std::vector<QVariant>& bound) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QuotedSqlTable(db, table), where))) return -1;
    for (const QVariant& v : bound) q.addBindValue(v);
    if (!q.exec() || !q.next()) return -1;
    const int rows = q.value(0).toInt();
    q.finish();
    return rows;
}

// A running total for the connection, so only a difference between two reads tells what a
// statement changed; -1 for other drivers or a failed read.
qint64 SqliteTotalChanges(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE")) return -1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT total_changes()")) || !q.next()) return -1;
    const qint64 changes = q.value(0).toLongLong();
    q.finish();
    return changes;
}

bool SqliteIsView(const QSqlDatabase& db, const QString& table) {
    if (db.driverName() != QLatin1String("QSQLITE")) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The name compares without case, as SQLite matches names.
    if (!q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"))) return false;
    q.addBindValue(table);
    const bool view = q.exec() && q.next();
    q.finish();
    return view;
}

QStringList SqliteViewKey(const QSqlDatabase& db, const QString& view) {
    const auto origins = DescribeColumnOrigins(db, QStringLiteral("SELECT * FROM %1").arg(QuotedSqlTable(db, view)));
    if (!origins) return {};
    QString table;
    // The table of the first column that has one is the table the view's key comes from.
    for (const TColumnOrigin& o : *origins)
        if (!o.Table.isEmpty() && table.isEmpty()) table = o.Table;
    if (table.isEmpty()) return {};
    const QSqlIndex key = SqlPrimaryKey(db, table);
    QStringList names;
    for (int k = 0; k < key.count(); ++k) {
        const auto shown = ColumnsReading(*origins, table, key.fieldName(k));
        // A key column no view column shows leaves the view without a key; for a key (a, b) the
        // names returned are those of the view's columns reading a, then b.
        if (shown.empty()) return {};
        names << shown.front()->Name;
    }
    return names;
}

QStringList SqliteViewRecordKey(const QSqlDatabase& db, const QString& view) {
    const QStringList key = SqliteViewKey(db, view);
    if (key.isEmpty()) return {};
    // SQLite's plan of the view names each read of a table (or of a
    // subquery's, a union's or a table function's rows) on a line of its own
    QSqlQuery plan(db);
    plan.setForwardOnly(true);
    if (!plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1").arg(QuotedSqlTable(db, view)))) return {};
    int reads = 0;
    while (plan.next()) {
        // The fourth column of the plan is its detail text.
        const QString step = plan.value(3).toString();
        if (step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH "))) ++reads;
    }
    // A plan with two such reads, as a join of two tables gives, yields no key.
    return reads == 1 ? key : QStringList();
}

QString SqlRecordMovedText(const QString& what) {
    return QStringLiteral("Row cannot be located for %1. The record was changed or moved by another program since it "
                          "was read: read it again (Refresh) and repeat the change.")
        .arg(what);
}

QString SqlTriggerSkippedText(const QString& what) {
    // an insert is skipped so too by a table's rule that ignores a record
    // conflicting with one it holds (SQLite's ON CONFLICT IGNORE)
    if (what == QLatin1String("inserting"))
        return QStringLiteral("The record was not inserted: the database skipped it (a trigger, or a rule of the table "
                              "that ignores a record conflicting with one it holds).");
    // Any action other than deleting reads as changed.
    return QStringLiteral("The record was not %1: a trigger of the database skipped the change.")
        .arg(what == QLatin1String("deleting") ? QStringLiteral("deleted") : QStringLiteral("changed"));
}

QString SqlWrittenAwayText(bool inserted) {
    return (inserted ? QStringLiteral("The new record was written, but a trigger of the database then changed or removed it, so "
                                      "that it can no longer be found")
                     : QStringLiteral("The change was written, but a trigger of the database then changed or removed the "
                                      "record, so that it can no longer be found")) +
           QStringLiteral(": it is no longer shown. Read the records again (Refresh) to see what the database holds.");
}

bool PostgresIsPlainTable(const QSqlDatabase& db, const QString& table) {
    if (db.driverName() != QLatin1String("QPSQL")) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT relkind FROM pg_class WHERE oid = to_regclass(?)"))) return false;
    q.addBindValue(QuotedSqlTable(db, table));
    // relkind 'r' is an ordinary table; a name to_regclass does not know gives null, matching no
    // row, so false.
    const bool plain = q.exec() && q.next() && q.value(0).toString() == QLatin1String("r");
    q.finish();
    return plain;
}
