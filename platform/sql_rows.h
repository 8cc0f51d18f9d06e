#pragma once
// What the records of a data set over SQL are, as its ways of reading and its
// writes both see them: the connection, the columns of the result, and, for
// a table without a primary key, what each record carries after its columns
// (the row's identity, and the text of each column that is read less exactly
// than kept).

#include "platform/data_set.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <cstdint>
#include <utility>
#include <vector>

class QSqlError;
class QSqlQuery;
class QSqlRecord;

using TSqlRow = std::vector<QVariant>;

// The records a batch holds.
inline constexpr int kSqlBatch = 4096;
// About the bytes a batch holds at most: where records are large a batch
// reads fewer of them (at least one), so that what is read ahead of the
// records shown stays small whatever a table holds.
inline constexpr size_t kSqlBatchBytes = size_t(4) << 20;
// About the bytes a record read holds (its texts at two bytes a character).
size_t SqlRowBytes(const TSqlRow& row);

struct TSqlRows {
    QSqlDatabase Db;
    std::vector<TDataSet::TColumn> Columns;
    // The records carry their row's identity after their columns (HiddenTerms).
    bool RowIdAfter = false;
    // The columns whose text the records carry after the identity.
    std::vector<std::pair<int, QString>> TextForms;

    bool Sqlite() const { return Db.driverName() == QLatin1String("QSQLITE"); }
    bool Postgres() const { return Db.driverName() == QLatin1String("QPSQL"); }
    QString Quoted(const QString& identifier) const;
    // The column that names a row: SQLite's row id, PostgreSQL's ctid.
    QString IdentityName() const;
    // What a record of a table without a primary key carries after its
    // columns, as the expressions that give it: the row's identity, which
    // holds only while the row is the one read (SQLite: the row id and the
    // schema's version, which VACUUM changes when it numbers the rows anew;
    // PostgreSQL: ctid, the transaction that wrote the row and the table's
    // file, which VACUUM FULL replaces), then the text of each column whose
    // value is read less exactly than kept (PostgreSQL times to the
    // microsecond).
    QStringList HiddenTerms() const;
    int IdentityCount() const { return RowIdAfter ? (Sqlite() ? 2 : 3) : 0; }
    int HiddenCount() const { return RowIdAfter ? IdentityCount() + static_cast<int>(TextForms.size()) : 0; }
    // The hidden expressions after a SELECT's or RETURNING's "*" (empty
    // when the records carry none). A column's text is named apart, so that
    // a statement read through another names the column once.
    QString HiddenList() const;
    // The condition, on a statement that yields the records as read (their
    // hidden terms too), that a row holds row's values in columns: a
    // column whose text the record carries is compared by that text.
    QString SameAsRead(const std::vector<int>& columns, const TSqlRow& row, std::vector<QVariant>& bound) const;
    // The next record of query into row (the columns and what the records
    // carry after them); false at the end, where the statement ends.
    // EDatabaseError when reading fails.
    bool Fetch(QSqlQuery& query, TSqlRow& row) const;
    // The next records of query onto the end of rows, while rows holds
    // fewer than most; each read straight into its place, never copied.
    void FetchAll(QSqlQuery& query, std::vector<TSqlRow>& rows, size_t most = SIZE_MAX) const;
    // Whether row carries the identity of a numbering of the rows other than
    // the one read (SQLite after another program's VACUUM); rows: records
    // read just now, which carry the present one.
    bool StaleIdentity(const TSqlRow& row, const std::vector<TSqlRow>& rows) const;
    // Whether a and b carry identities of one numbering of the rows (SQLite:
    // one schema version; PostgreSQL: one file of the table), or carry none.
    bool SameNumbering(const TSqlRow& a, const TSqlRow& b) const;
    // The columns of a result; on SQLite the declared types of table's
    // columns (when given) type the ones the driver reports as text.
    std::vector<TDataSet::TColumn> ColumnsOf(const QSqlQuery& query, const QString& table = {}) const;
    // Runs query (already prepared and bound); EDatabaseError with the
    // database's text when it fails.
    void Exec(QSqlQuery& query) const;
    // Prepares sql forward only, binds bound and runs it; EDatabaseError
    // when it fails.
    void Run(QSqlQuery& query, const QString& sql, const std::vector<QVariant>& bound) const;
    // What a failed statement says: the database's own message, or that the
    // file went away under the open connection.
    QString FailureText(const QSqlError& error) const;
    void Clear();
    // The steps of reading open now (TSqlReadStep).
    int ReadSteps = 0;
};

// One step of reading that runs several statements, such as finding the
// record read last again and reading the records after it: on SQLite one
// read transaction (a savepoint, also inside a transaction of the
// connection's own), so that another program's writes, a VACUUM that numbers
// the rows anew among them, land before the step or after it, never between
// its statements. A step inside another is part of it.
class TSqlReadStep {
public:
    explicit TSqlReadStep(TSqlRows& rows);
    ~TSqlReadStep();
    TSqlReadStep(const TSqlReadStep&) = delete;
    TSqlReadStep& operator=(const TSqlReadStep&) = delete;

private:
    TSqlRows& rows_;
    bool began_ = false;
};

// What a failure says: the database's own message (the driver's words, such
// as "Unable to fetch row", only when the database gave none).
QString SqlFailureText(const QSqlError& error);
// The statement without the semicolons that end it (those followed by no
// more than blanks and comments), its comments kept.
QString SqlWithoutTrailingSemicolon(QString sql);
// The statement with its comments and the insides of its string literals
// blanked, each character kept in its place, so that a clause is looked for
// only where the database reads one.
QString SqlClausesOnly(const QString& sql);
// The statement as it stands inside another, in parentheses: without the
// semicolons that end it, and closed on a line of its own, so that a line
// comment it ends in does not take the closing parenthesis and what follows.
QString SqlInParentheses(const QString& sql);
// The column of that name: the one spelt so, else the only one spelt so
// without regard to case (a database that tells "name" from "NAME" has
// both); -1 when none, or several differ from name only in case.
int SqlColumnNamed(const std::vector<TDataSet::TColumn>& columns, const QString& name);
int SqlFieldNamed(const QSqlRecord& record, const QString& name);
// The column read from the written table's column of that name; -1 when none.
int SqlBaseColumnNamed(const std::vector<TDataSet::TColumn>& columns, const QString& name);
// Whether the table's primary key is SQLite's row id under another name
// (one column declared INTEGER PRIMARY KEY).
bool SqlKeyIsRowId(const QSqlDatabase& db, const QString& table);
// PostgreSQL's times, which the driver reads to the millisecond only: time,
// timestamp, timestamp with time zone, time with time zone.
bool SqlReadInexactly(int typeId);

// The field type a SQLite declared column type stands for: the date and time
// words by name, the others by SQLite's affinity rules (INT, CHAR/CLOB/TEXT,
// BLOB, REAL/FLOA/DOUB, else numeric), so "DOUBLE PRECISION" is a float and
// "BIGINT" a large integer. ftUnknown for an empty declared type.
TFieldType SqliteDeclaredFieldType(const QString& declared);
// The length a text column's declared type gives ("VARCHAR(10)": 10); 0 for
// none, or for a type that is not text.
int SqliteDeclaredLength(const QString& declared);
// The field type of a Qt SQL column.
TFieldType FieldTypeOf(QMetaType type, const QString& driverName);
