/*
 * Reads a database's catalogue for the tables browser: the table names, the typed columns of one
 * table, and its index names. How the index names are found depends on the driver.
 */
#include "dialogs/db/table_catalogue.h"

#include "platform/sql_data_set.h"
#include "platform/sql_describe.h"
#include "platform/sql_names.h"

#include <QtSql/QSqlQuery>

QStringList TableNames(const QSqlDatabase& db) { return UserTableNames(db); }

std::vector<std::pair<QString, TFieldType>> TableFieldTypes(const QSqlDatabase& db, const QString& table) {
    // a query that reads no row gives the columns, typed as a data set types them
    TADOQuery query;
    query.SetConnection(db);
    // 1=0 matches no row, so only the column layout comes back.
    query.SQL = QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(QuotedSqlTable(db, table));
    query.Open();
    std::vector<std::pair<QString, TFieldType>> fields;
    for (const auto& f : query.Fields()) fields.emplace_back(f->FieldName(), f->DataType());
    // Closed once the names and types are copied, as the fields are needed only while the query is
    // open.
    query.Close();
    return fields;
}

QStringList TableIndexNames(const QSqlDatabase& db, const QString& table) {
    QStringList names;
    QSqlQuery q(db);
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // In SQLite's index_list result the second column is the index name; a failed statement
        // gives an empty list.
        if (q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(QuotedSqlTable(db, table))))
            while (q.next()) names << q.value(1).toString();
        return names;
    }
    if (db.driverName() == QLatin1String("QPSQL")) {
        // to_regclass takes the quoted name, so case and schema follow the quoting; a table it
        // cannot resolve gives NULL and so no rows.
        q.prepare(QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                 "WHERE i.indrelid = to_regclass(?) ORDER BY c.relname"));
        q.addBindValue(QuotedSqlTable(db, table));
        if (q.exec())
            while (q.next()) names << q.value(0).toString();
        return names;
    }
    // For other drivers only the primary key index is reported, and only when it has a name.
    const QString primary = SqlPrimaryKey(db, table).name();
    if (!primary.isEmpty()) names << primary;
    return names;
}
