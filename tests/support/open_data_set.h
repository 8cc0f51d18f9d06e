#pragma once
// A table, or a query over it, opened on a connection: the two ways the data
// set tests read the same rows.

#include "platform/sql_data_set.h"

#include <QtSql/QSqlDatabase>
#include <memory>

// query: the statement of a query; empty: the table itself.
inline std::unique_ptr<TSqlDataSet> OpenTableOrQuery(const QSqlDatabase& db, const QString& table, const QString& query = {}) {
    std::unique_ptr<TSqlDataSet> set;
    if (!query.isEmpty()) {
        auto q = std::make_unique<TADOQuery>();
        q->SQL = query;
        set = std::move(q);
    } else {
        auto t = std::make_unique<TADOTable>();
        t->TableName = table;
        set = std::move(t);
    }
    set->SetConnection(db);
    set->Open();
    return set;
}
