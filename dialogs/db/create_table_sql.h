#pragma once
// The table designer's data: the field records of a new table, the data
// types with their SQL words, the rules that decide which parts a field may
// have, and the CREATE TABLE and DROP TABLE statements built from them.
// Nothing here touches a widget or runs a statement.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class QSqlDatabase;
class QSqlDriver;

// One column of the new table.
struct TCreateTableField {
    QString FieldName;
    int DataType = 0;  // index into DataTypeNames()
    int FieldSize = 10;
    bool PrimaryKey = false;
    bool Required = false;
    bool Unique = false;
};
using TCreateTableFields = std::vector<TCreateTableField>;

enum TCreateTableType : int {
    cttText, cttMemo, cttByte, cttInteger, cttLongInteger, cttSingle, cttDouble, cttCurrency, cttAutoNumber,
    cttDateTime, cttBit, cttBlob, cttCount
};

// The shown names of the data types, in list order.
QStringList DataTypeNames();
// The default SQL words for a Qt driver: PostgreSQL ("QPSQL") has its own;
// every other driver gets the Access words.
QStringList DefaultDataTypeSQLs(const QString& driverName);

// A field size exists only for Text.
bool FieldSizeApplies(int dataType);
// Any type but Memo and Blob may be the primary key.
bool PrimaryKeyAllowed(int dataType);
// Required and Unique apply unless the field is the key or its type is Memo,
// Auto Number or Blob.
bool RequiredUniqueApply(const TCreateTableField& field);

// Whether word may be written as a type: letters, digits, "_" and blanks
// after a first letter, optionally followed by "(n)" or "(n,m)".
bool IsValidTypeWord(const QString& word);

// A table or field name as written into a statement: a plain identifier
// ([A-Za-z_][A-Za-z0-9_]*) stays bare, any other is quoted whole by the
// database's rule (QuotedSqlName), so "[name]", "\"name\"" and "my.table"
// are names of their own (standard double quotes without a driver).
QString SqlName(const QString& name, const QSqlDriver* driver, bool table);
// "CREATE TABLE name(field type...,field type...)": types from sqls (one per
// data type), no blank after the commas. On SQLite, which numbers only a
// column declared INTEGER PRIMARY KEY, a key Auto Number field whose word is
// the Access word COUNTER is written "INTEGER PRIMARY KEY AUTOINCREMENT", so
// that the number of a deleted record is never given again (SQLite keeps the
// numbers in its own sqlite_sequence table, which table lists leave out).
QString CreateTableSQL(const QString& table, const TCreateTableFields& fields, const QStringList& sqls,
                       const QSqlDriver* driver);
// The Auto Number fields the database of driver will not number: on SQLite
// those that are not the primary key. Empty elsewhere.
QStringList UnnumberedAutoNumberFields(const TCreateTableFields& fields, const QSqlDriver* driver);
// The table designer's question before creating a table without a key, or
// with a key and fields of UnnumberedAutoNumberFields; empty when there is
// none to ask.
QString CreateTableQuestion(const TCreateTableFields& fields, const QSqlDriver* driver);
// "DROP TABLE name".
QString DropTableSQL(const QString& table, const QSqlDriver* driver);
// "DROP TABLE name" for a table as db lists it (QuotedSqlTable).
QString DropTableSQL(const QString& table, const QSqlDatabase& db);
// "prefix" followed by the lowest number from 1 that is no name of names.
QString NextFreeName(const QString& prefix, const QStringList& names, const QString& suffix = {});
