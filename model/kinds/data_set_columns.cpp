#include "model/kinds/data_set_columns.h"

#include "model/kinds/database.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {
QStringList recordNames(const QSqlRecord& record) {
    QStringList names;
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    return names;
}
} // namespace

QStringList DataSetFieldNames(TZxDataSetBlock& block, IDataSetForm* form, const QSqlDatabase& db) {
    const TSqlDataSet& set = block.DataSet();
    if (set.Active() || set.FieldCount() > 0) return set.FieldNames();
    if (auto* table = dynamic_cast<TZxDBTableBlock*>(&block)) return recordNames(db.record(table->Table.TableName));
    auto* query = dynamic_cast<TZxDBQueryBlock*>(&block);
    if (!query || !query->DoSQL(form, 1)) return {};
    QSqlQuery statement(db);
    statement.setForwardOnly(true);
    if (!statement.prepare(query->Query.SQL)) return {};
    for (const QVariant& value : query->Query.Parameters) statement.addBindValue(value);
    if (!statement.exec()) return {};
    return recordNames(statement.record());
}
