#pragma once
// Table and column names written into statements, quoted by each database's
// own rule: the name between the dialect's quotes, every closing quote inside
// it doubled. So a name holding brackets, quotes, dots or blanks ("[name]",
// "\"name\"", "my.table") names exactly the table or column it spells. Qt's
// drivers leave a name that starts with a quote or holds brackets as it
// stands and split a table's name at its dots; every statement the data sets
// and the database dialogs write quotes through here instead.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlIndex>

class QSqlDatabase;
class QSqlDriver;

// name quoted for driver's database: the quotes are the ones the driver puts
// around a plain name ("x" on SQLite and PostgreSQL, `x` on MySQL); standard
// double quotes without a driver.
QString QuotedSqlName(const QString& name, const QSqlDriver* driver);
QString QuotedSqlName(const QSqlDatabase& db, const QString& name);

// A table as the connection's list of tables names it, quoted whole; on
// PostgreSQL, which lists a table outside the public schema as
// "schema.table", such a name is written as its schema and its table, each
// quoted, unless a table of the search path has the whole name.
QString QuotedSqlTable(const QSqlDatabase& db, const QString& table);

// The names of table's columns, in order; empty when there is no such table.
QStringList SqlTableColumnNames(const QSqlDatabase& db, const QString& table);

// table's primary key, its columns in key order; empty when it has none.
QSqlIndex SqlPrimaryKey(const QSqlDatabase& db, const QString& table);
