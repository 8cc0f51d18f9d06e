#pragma once
// What a database holds, learnt without reading its data: the column names a
// statement would give, learnt without running it (SQLite prepares the
// statement and reports its columns before any step; PostgreSQL describes a
// prepared statement), and the tables a user works with. Nothing a statement
// does happens, so a statement that changes data or the schema is never
// carried out here.

#include <QtCore/QStringList>
#include <optional>
#include <vector>

class QSqlDatabase;

// The names of the columns sql (with "?" placeholders) returns, empty for a
// statement that returns no rows; nullopt when the statement does not
// prepare or the database offers no way to describe it without running it.
std::optional<QStringList> DescribeStatementColumns(const QSqlDatabase& db, const QString& sql);

// One column of a statement's result and where the database reads it from:
// a column of a table or view (Table as the database's list of tables names
// it), or nothing (an expression, a subquery): Table and Column empty.
// SQLite names the table a view reads, PostgreSQL the view.
struct TColumnOrigin {
    QString Name;
    QString Table;
    QString Column;
    QString Declared;  // SQLite: the type the column was declared with; empty for an expression
};
// The columns sql returns with their origins, learnt as the names above;
// nullopt when the database cannot tell them.
std::optional<std::vector<TColumnOrigin>> DescribeColumnOrigins(const QSqlDatabase& db, const QString& sql);

// The columns of origins that read table's column: those spelt exactly so,
// else those spelt so ignoring case when they all read one column. A table
// may hold "name" and "NAME" apart, so case is only let go where that cannot
// pick the other one.
std::vector<const TColumnOrigin*> ColumnsReading(const std::vector<TColumnOrigin>& origins, const QString& table,
                                                 const QString& column);

// Whether sql is a statement that yields rows and can stand inside a cursor
// or a subquery (SELECT, WITH, VALUES, TABLE).
bool LooksLikeSelect(const QString& sql);

// The tables of db a user works with, as every list of a connection's tables
// shows them: SQLite's own tables (sqlite_sequence, sqlite_stat1...) left out.
QStringList UserTableNames(const QSqlDatabase& db);
