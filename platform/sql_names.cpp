/*
 * Quotes SQL identifiers with each driver's own quote characters, and reads a table's column names
 * and primary key. SQLite and PostgreSQL are asked through their catalogues; other drivers go
 * through Qt's record and index lookups. QuotedSqlName learns the quote pair from the driver.
 * QuotedSqlTable builds on it to split a PostgreSQL "schema.table" name when no table has the
 * whole dotted name, and the catalogue queries quote through both.
 */
#include "platform/sql_names.h"

#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {
bool isDriver(const QSqlDatabase& db, const char* name) { return db.isValid() && db.driverName() == QLatin1String(name); }
} // namespace

QString QuotedSqlName(const QString& name, const QSqlDriver* driver) {
    // the driver's quotes, learnt from a name it has no reason to leave bare
    QChar open = u'"', close = u'"';
    if (driver) {
        const QString sample = driver->escapeIdentifier(QStringLiteral("x"), QSqlDriver::FieldName);
        // The driver's quotes are used only when it wraps "x" in one non-alphanumeric character on
        // each side, as `x` does; a bare x or any other shape keeps double quotes.
        if (sample.size() == 3 && sample[1] == u'x' && !sample[0].isLetterOrNumber() && !sample[2].isLetterOrNumber()) {
            open = sample[0];
            close = sample[2];
        }
    }
    QString inner = name;
    // Only the closing character is doubled, so with double quotes the name my"t becomes "my""t".
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

QString QuotedSqlName(const QSqlDatabase& db, const QString& name) {
    return QuotedSqlName(name, db.isValid() ? db.driver() : nullptr);
}

QString QuotedSqlTable(const QSqlDatabase& db, const QString& table) {
    const QString whole = QuotedSqlName(db, table);
    const qsizetype dot = table.indexOf(u'.');
    // A name with no dot, or with a dot at its first or last place, is quoted whole, as is any
    // name on a driver other than PostgreSQL.
    if (dot <= 0 || dot == table.size() - 1 || !isDriver(db, "QPSQL")) return whole;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
    q.addBindValue(whole);
    // A failed lookup also falls through to the split form, which splits at the first dot:
    // "sales.orders" becomes "sales"."orders".
    if (q.exec() && q.next() && q.value(0).toBool()) return whole;
    return QuotedSqlName(db, table.left(dot)) + u'.' + QuotedSqlName(db, table.mid(dot + 1));
}

namespace {
QStringList columnNames(const QSqlDatabase& db, const QString& table) {
    QStringList names;
    QSqlQuery q(db);
    if (isDriver(db, "QSQLITE")) {
        if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedSqlName(db, table))))
            while (q.next()) names << q.value(1).toString();
        return names;
    }
    if (isDriver(db, "QPSQL")) {
        // the catalogue: a table that is not there fails no transaction
        q.prepare(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                                 "AND NOT attisdropped ORDER BY attnum"));
        q.addBindValue(QuotedSqlTable(db, table));
        if (q.exec())
            while (q.next()) names << q.value(0).toString();
        return names;
    }
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    return names;
}
} // namespace

QStringList SqlTableColumnNames(const QSqlDatabase& db, const QString& table) {
    const QStringList names = columnNames(db, table);
    // An empty list prompts a second try with the first listed table or view whose name differs
    // from this one only in case.
    if (!names.isEmpty()) return names;
    // a name typed in another case than the database spells it
    for (const QString& listed : db.tables(QSql::Tables) + db.tables(QSql::Views))
        if (listed != table && listed.compare(table, Qt::CaseInsensitive) == 0) return columnNames(db, listed);
    return names;
}

QSqlIndex SqlPrimaryKey(const QSqlDatabase& db, const QString& table) {
    QSqlIndex key(table);
    QSqlQuery q(db);
    if (isDriver(db, "QSQLITE")) {
        // table_info's last column is the column's place in the key (0: not in it)
        QMap<int, QString> columns;
        if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedSqlName(db, table))))
            while (q.next())
                if (const int at = q.value(5).toInt(); at > 0) columns.insert(at, q.value(1).toString());
        for (const QString& name : columns) key.append(QSqlField(name));
        return key;
    }
    if (isDriver(db, "QPSQL")) {
        q.prepare(QStringLiteral("SELECT a.attname, c.relname FROM pg_index i "
                                 "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                 "JOIN pg_class c ON c.oid = i.indexrelid "
                                 "WHERE i.indisprimary AND i.indrelid = to_regclass(?) "
                                 "ORDER BY array_position(i.indkey::int2[], a.attnum)"));
        q.addBindValue(QuotedSqlTable(db, table));
        if (q.exec())
            while (q.next()) {
                // Every row repeats the key index's name, so the key takes that name.
                key.setName(q.value(1).toString());
                key.append(QSqlField(q.value(0).toString()));
            }
        return key;
    }
    return db.primaryIndex(table);
}
