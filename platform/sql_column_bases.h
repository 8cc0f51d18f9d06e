#pragma once
// Which column of the table a query writes to each column of its result is
// read from, as the database tells it: "SELECT name AS score, score AS name"
// writes the field score to the column name. A column read from no column of
// that table (an expression, a subquery, another table's column) is
// read-only. Where the database cannot tell, a result of plain column names
// is written by those names and any other column is read-only.

#include "platform/data_set.h"

#include <QtSql/QSqlDatabase>
#include <vector>

// Sets Base and ReadOnly of each of columns, the result of sql, whose
// writes go to table.
void MarkColumnBases(const QSqlDatabase& db, const QString& sql, const QString& table,
                     std::vector<TDataSet::TColumn>& columns);
