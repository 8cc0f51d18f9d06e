#pragma once
// The column names a statement would give, learnt without running it: SQLite
// prepares the statement and reports its columns before any step; PostgreSQL
// describes a prepared statement. Nothing the statement does happens, so a
// statement that changes data or the schema is never carried out here.

#include <QtCore/QStringList>
#include <optional>

class QSqlDatabase;

// The names of the columns sql (with "?" placeholders) returns, empty for a
// statement that returns no rows; nullopt when the statement does not
// prepare or the database offers no way to describe it without running it.
std::optional<QStringList> DescribeStatementColumns(const QSqlDatabase& db, const QString& sql);

// Whether sql is a statement that yields rows and can stand inside a cursor
// or a subquery (SELECT, WITH, VALUES, TABLE).
bool LooksLikeSelect(const QString& sql);
