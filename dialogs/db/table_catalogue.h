#pragma once
// What the tables browser lists of a database: its tables, the fields of a
// table (typed by the data layer, no rows read) and the table's indexes.

#include "platform/data_set.h"

#include <QtSql/QSqlDatabase>
#include <utility>
#include <vector>

// The user tables (system tables left out).
QStringList TableNames(const QSqlDatabase& db);
// Each field of table with its field type; EDatabaseError when it cannot be read.
std::vector<std::pair<QString, TFieldType>> TableFieldTypes(const QSqlDatabase& db, const QString& table);
// The names of table's indexes: from SQLite's index list, PostgreSQL's
// pg_indexes, or else the primary index the driver reports.
QStringList TableIndexNames(const QSqlDatabase& db, const QString& table);
