#include "dialogs/db/table_catalogue.h"

#include "platform/sql_data_set.h"
#include "platform/sql_describe.h"

#include <QtSql/QSqlDriver>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlQuery>

QStringList TableNames(const QSqlDatabase& db) { return UserTableNames(db); }

std::vector<std::pair<QString, TFieldType>> TableFieldTypes(const QSqlDatabase& db, const QString& table) {
    // a query that reads no row gives the columns, typed as a data set types them
    TADOQuery query;
    query.SetConnection(db);
    query.SQL = QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(db.driver()->escapeIdentifier(table, QSqlDriver::TableName));
    query.Open();
    std::vector<std::pair<QString, TFieldType>> fields;
    for (const auto& f : query.Fields()) fields.emplace_back(f->FieldName(), f->DataType());
    query.Close();
    return fields;
}

QStringList TableIndexNames(const QSqlDatabase& db, const QString& table) {
    QStringList names;
    QSqlQuery q(db);
    if (db.driverName() == QLatin1String("QSQLITE")) {
        if (q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(db.driver()->escapeIdentifier(table, QSqlDriver::TableName))))
            while (q.next()) names << q.value(1).toString();
        return names;
    }
    if (db.driverName() == QLatin1String("QPSQL")) {
        q.prepare(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = ? ORDER BY indexname"));
        q.addBindValue(table);
        if (q.exec())
            while (q.next()) names << q.value(0).toString();
        return names;
    }
    const QString primary = db.primaryIndex(table).name();
    if (!primary.isEmpty()) names << primary;
    return names;
}
