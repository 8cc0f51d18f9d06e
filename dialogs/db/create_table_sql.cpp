/*
 * Builds the table designer's data without widgets. The shown type names, the default SQL words
 * and TCreateTableType share one index order. The rule functions decide which parts a field may
 * have, and CreateTableSQL combines them into one statement. CreateTableQuestion and
 * UnnumberedAutoNumberFields report ahead of time the cases the statement would still create but
 * the user may not want.
 */
#include "dialogs/db/create_table_sql.h"

#include "platform/sql_names.h"

#include <QtCore/QRegularExpression>
#include <algorithm>
#include <QtSql/QSqlDriver>

QStringList DataTypeNames() {
    // There are twelve names; their order must match TCreateTableType, since a field's DataType is
    // both an enum value and an index here.
    return {QStringLiteral("Text"),         QStringLiteral("Memo"),      QStringLiteral("Byte"),
            QStringLiteral("Integer"),      QStringLiteral("Long Integer"), QStringLiteral("Single"),
            QStringLiteral("Double"),       QStringLiteral("Currency"),  QStringLiteral("Auto Number"),
            QStringLiteral("Date/Time"),    QStringLiteral("Bit (True/False, Yes/No)"), QStringLiteral("Blob (Image)")};
}

QStringList DefaultDataTypeSQLs(const QString& driverName) {
    // Both lists hold one word per data type in the same order; Auto Number, for example, is
    // SERIAL on PostgreSQL and COUNTER elsewhere.
    if (driverName == QLatin1String("QPSQL"))
        return {QStringLiteral("VARCHAR"), QStringLiteral("TEXT"),     QStringLiteral("SMALLINT"),
                QStringLiteral("SMALLINT"), QStringLiteral("INTEGER"), QStringLiteral("REAL"),
                QStringLiteral("DOUBLE PRECISION"), QStringLiteral("NUMERIC(19,4)"), QStringLiteral("SERIAL"),
                QStringLiteral("TIMESTAMP"), QStringLiteral("BOOLEAN"), QStringLiteral("BYTEA")};
    return {QStringLiteral("VARCHAR"), QStringLiteral("MEMO"),     QStringLiteral("BYTE"),
            QStringLiteral("SMALLINT"), QStringLiteral("INTEGER"), QStringLiteral("REAL"),
            QStringLiteral("DOUBLE"),  QStringLiteral("CURRENCY"), QStringLiteral("COUNTER"),
            QStringLiteral("DATETIME"), QStringLiteral("BIT"),     QStringLiteral("IMAGE")};
}

bool FieldSizeApplies(int dataType) { return dataType == cttText; }

bool PrimaryKeyAllowed(int dataType) { return dataType != cttMemo && dataType != cttBlob; }

bool RequiredUniqueApply(const TCreateTableField& field) {
    return !field.PrimaryKey && field.DataType != cttMemo && field.DataType != cttAutoNumber && field.DataType != cttBlob;
}

bool IsValidTypeWord(const QString& word) {
    // "NUMERIC(19,4)" and "DOUBLE PRECISION" match; a word starting with a digit, or with text
    // after the parenthesis, does not.
    static const QRegularExpression valid(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_ ]*(\(\d+(,\d+)?\))?$)"));
    return valid.match(word).hasMatch();
}

QString SqlName(const QString& name, const QSqlDriver* driver, bool) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // "order_id" stays bare; "Order Date" holds a blank and is passed to QuotedSqlName.
    if (plain.match(name).hasMatch()) return name;
    return QuotedSqlName(name, driver);
}

namespace {
bool isSqlite(const QSqlDriver* driver) { return driver && driver->dbmsType() == QSqlDriver::SQLite; }
} // namespace

QString CreateTableSQL(const QString& table, const TCreateTableFields& fields, const QStringList& sqls,
                       const QSqlDriver* driver) {
    QStringList columns;
    for (const TCreateTableField& f : fields) {
        // The SQLite Auto Number case applies only to a key field whose word is still COUNTER; an
        // edited word is written as given.
        if (isSqlite(driver) && f.DataType == cttAutoNumber && f.PrimaryKey &&
            sqls.value(f.DataType).compare(QLatin1String("COUNTER"), Qt::CaseInsensitive) == 0) {
            columns << SqlName(f.FieldName, driver, false) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            continue;
        }
        // Example: a Text field "name" of size 10, required, gives "name VARCHAR(10) NOT NULL"
        // with the default words.
        QString column = SqlName(f.FieldName, driver, false) + u' ' + sqls.value(f.DataType);
        if (FieldSizeApplies(f.DataType)) column += QStringLiteral("(%1)").arg(f.FieldSize);
        if (f.PrimaryKey) column += QStringLiteral(" PRIMARY KEY");
        // A key field, or a Memo, Auto Number or Blob field, gets no NULL, NOT NULL or UNIQUE
        // clause.
        if (RequiredUniqueApply(f)) {
            column += f.Required ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
            if (f.Unique) column += QStringLiteral(" UNIQUE");
        }
        columns << column;
    }
    // Example: table "t" with that field and a key Integer field "id" on a non-SQLite driver gives
    // "CREATE TABLE t(name VARCHAR(10) NOT NULL,id SMALLINT PRIMARY KEY)".
    return QStringLiteral("CREATE TABLE ") + SqlName(table, driver, true) + u'(' + columns.join(u',') + u')';
}

QStringList UnnumberedAutoNumberFields(const TCreateTableFields& fields, const QSqlDriver* driver) {
    QStringList names;
    // A null driver, or any driver that is not SQLite, gives an empty list.
    if (!isSqlite(driver)) return names;
    for (const TCreateTableField& f : fields)
        if (f.DataType == cttAutoNumber && !f.PrimaryKey) names << f.FieldName;
    return names;
}

QString CreateTableQuestion(const TCreateTableFields& fields, const QSqlDriver* driver) {
    // without a key the question about the key is the one asked
    if (std::none_of(fields.begin(), fields.end(), [](const TCreateTableField& f) { return f.PrimaryKey; }))
        return QStringLiteral("There is no primary key defined. Continue?");
    // This point is reached only when some field is the key.
    const QStringList unnumbered = UnnumberedAutoNumberFields(fields, driver);
    if (unnumbered.isEmpty()) return {};
    QStringList quoted;
    for (const QString& name : unnumbered) quoted << u'"' + name + u'"';
    return QStringLiteral("SQLite numbers an Auto Number field only when it is the Primary Key: %1 will not be "
                          "numbered and stays empty in new records. Continue?")
        .arg(quoted.join(QStringLiteral(", ")));
}

QString DropTableSQL(const QString& table, const QSqlDriver* driver) {
    return QStringLiteral("DROP TABLE ") + SqlName(table, driver, true);
}

QString DropTableSQL(const QString& table, const QSqlDatabase& db) {
    return QStringLiteral("DROP TABLE ") + QuotedSqlTable(db, table);
}

QString NextFreeName(const QString& prefix, const QStringList& names, const QString& suffix) {
    // The loop ends because names is finite. With prefix "newfield" and names holding "newfield1",
    // the result is "newfield2".
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n) + suffix;
        if (!names.contains(name)) return name;
    }
}
