#pragma once
// The data sets over Qt SQL: a table (all records of one table of the
// database, optionally ordered by index fields and restricted by a master)
// and a query (the records of a SELECT statement with bound parameter values,
// or a statement run as a command).

#include "platform/data_set.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlQuery>
#include <optional>

class TSqlDataSet : public TDataSet {
    Q_OBJECT
public:
    using TDataSet::TDataSet;
    ~TSqlDataSet() override;
    // The database the data set reads; an invalid handle when none.
    QSqlDatabase Connection() const { return db_; }
    // Its queries read exact decimals (PostgreSQL numeric) as their digits,
    // never through a double.
    void SetConnection(const QSqlDatabase& db) {
        db_ = db;
        if (db_.isValid()) db_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    // How records are read. On SQLite a SELECT is read a batch of records at
    // a time, the statement ended after each batch, so that other programs
    // write to the file while a page shows a partly read table; the next
    // batch is the one after the last record read by its key (the primary
    // key, after the order's own columns) where the records have one, else
    // by its position. On PostgreSQL a table that its primary key orders is
    // read so too, by key; another SELECT without parameters is read
    // through a server-side cursor a batch at a time. Other results are read
    // whole when they run. ReadsAllAtOpen is kept for the callers that ask
    // for reading that lets go of the file; every SQLite data set reads so.
    bool ReadsAllAtOpen = false;
    // The records a batch holds.
    static constexpr int kBatch = 4096;

protected:
    void checkConnection() const;  // EDatabaseError when none or not open
    // Runs query (already prepared and bound); EDatabaseError with the
    // database's text when it fails.
    void execChecked(QSqlQuery& query) const;
    // What a failed write says: the database's own message, or that the
    // file went away under the open connection.
    QString writeFailureText(const QSqlError& error) const;
    // The columns of a result; on SQLite the declared types of table's
    // columns (when given) type the ones the driver reports as text.
    std::vector<TColumn> columnsOf(const QSqlQuery& query, const QString& table = {}) const;
    bool fetchFrom(QSqlQuery& query, std::vector<QVariant>& row);
    // Runs a SELECT statement for reading: sql with its bound values; table:
    // the one table the records come from (types the columns on SQLite, and
    // gives the key); own: sql is a table's own "SELECT * FROM" statement,
    // read in the order of the columns named in order. EDatabaseError when it
    // fails, or (mustSelect) when it returns no records.
    std::vector<TColumn> startReading(const QString& sql, const std::vector<QVariant>& values, const QString& table,
                                      bool own, bool mustSelect, const QStringList& order = {});
    bool fetchNext(std::vector<QVariant>& row);
    void InternalClose() override;
    bool InternalCanReposition() const override;
    void InternalReposition(int skip) override;
    std::vector<std::vector<QVariant>> InternalRowsAt(int skip, int count) override;
    bool InternalCanSeek() const override { return reading_ == TReading::Batches && !seek_.empty(); }
    std::vector<std::vector<QVariant>> InternalRowsBefore(const std::vector<QVariant>& row, int skip, int count) override;
    void InternalSeekAfter(const std::vector<QVariant>& row, int skip) override;
    std::vector<int> InternalKeyColumns() const override { return keyColumns_; }
    QString InternalDecimalNotKept(const QString& plain) const override;
    // Writes to the named table; the columns are those of the open data set.
    // A new record takes the values the database gave it (its key).
    void insertInto(const QString& table, std::vector<QVariant>& values);
    void updateIn(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values);
    void deleteFrom(const QString& table, const std::vector<QVariant>& values);
    // stored: the record the write returned (RETURNING), taken when it
    // changed one record.
    void execOneRow(QSqlQuery& query, const QString& what, std::vector<QVariant>* stored = nullptr);
    // " RETURNING *" (and the row's identity the records carry) where the
    // database returns what a write stored; empty where it does not.
    QString returningClause() const;
    // The record a write returned (the query's current one) into values, by
    // column name.
    void takeStored(const QSqlQuery& query, std::vector<QVariant>& values) const;
    // The WHERE clause of a write that finds the record read, its values
    // appended to bound.
    QString whereOf(const QString& table, const std::vector<QVariant>& old, std::vector<QVariant>& bound) const;
    // The condition that column i holds the value old (NULL as NULL, every
    // type exactly), its value appended to bound.
    QString matchOf(size_t i, const std::vector<QVariant>& old, std::vector<QVariant>& bound) const;
    // The column that names a row: SQLite's row id, PostgreSQL's ctid.
    QString identityName() const;
    // What a record of a table without a primary key carries after its
    // columns, as the expressions that give it: the row's identity, which
    // holds only while the row is the one read (SQLite: the row id and the
    // schema's version, which VACUUM changes when it numbers the rows anew;
    // PostgreSQL: ctid, the transaction that wrote the row and the table's
    // file, which VACUUM FULL replaces), then the text of each column whose
    // value is read less exactly than kept (PostgreSQL times to the
    // microsecond).
    QStringList hiddenTerms() const;
    int identityCount() const { return rowIdAfter_ ? (db_.driverName() == QLatin1String("QSQLITE") ? 2 : 3) : 0; }
    int hiddenCount() const { return rowIdAfter_ ? identityCount() + static_cast<int>(textForms_.size()) : 0; }
    // The hidden expressions after a SELECT's or RETURNING's "*" (empty
    // when the records carry none).
    QString hiddenList() const;
    // Whether row carries the identity of a numbering of the rows other than
    // the one read (SQLite after another program's VACUUM); rows: records
    // read just now, which carry the present one.
    bool staleIdentity(const std::vector<QVariant>& row, const std::vector<std::vector<QVariant>>& rows) const;
    QString quoted(const QString& identifier) const;

    QSqlDatabase db_;
    std::optional<QSqlQuery> cursor_;
    std::vector<std::vector<QVariant>> readAhead_;  // records of the batch, not yet fetched
    size_t readAheadAt_ = 0;
    std::vector<TColumn> columns_;

private:
    enum class TReading { Whole, Batches, ServerCursor };
    // One column of the order batches are read in (a column of the record,
    // or the row id after them).
    struct TSeekTerm {
        int Column = 0;
        bool Descending = false;
    };
    QString termName(const TSeekTerm& term) const;
    void readBatch();
    void runBatch(QSqlQuery& query, const QString& sql, const std::vector<QVariant>& bound);
    QString seekCondition(const std::vector<QVariant>& row, bool after, std::vector<QVariant>& bound) const;
    QString orderClause(bool reversed) const;
    // primary: the table's primary key when the caller has read it already.
    void planSeek(const QString& sql, const QString& table, bool own, const QStringList& order,
                  const std::optional<QSqlIndex>& primary = std::nullopt);
    // PostgreSQL: reads a table whose primary key orders it (no order of its
    // own, or the key's first columns) in batches by key; false (nothing
    // changed) for any other.
    bool readByKey(const QString& sql, const QString& table, const QStringList& order, const QSqlIndex& key);
    void closeServerCursor();
    void moveServerCursor(int skip);  // declared anew first when this data set wrote since
    TReading reading_ = TReading::Whole;
    QString statement_;  // the SELECT being read, and its values
    std::vector<QVariant> values_;
    QString from_;       // batches: the statement the batches narrow ("SELECT * FROM ...")
    bool paged_ = false; // batches: the next batch can be read (else every record was read at open)
    QStringList ownOrder_;           // a table's order columns, quoted
    std::vector<TSeekTerm> seek_;    // the order by which a batch follows a record; empty: by position
    std::vector<int> keyColumns_;    // the key's columns in the record: the primary key's, or the row id's
    bool rowIdAfter_ = false;        // a record carries its row's identity after its columns (hiddenTerms)
    std::vector<std::pair<int, QString>> textForms_;  // the columns whose text the records carry after the identity
    int afterSkip_ = 0;              // seeking: the records up to after_, as the data set counts them
    std::vector<QVariant> after_;    // the last record read, when seeking
    int skip_ = 0;                   // the records the next batch skips, when not seeking
    // Reading by position: the last record of the last batch, and how many
    // records this data set inserted since (the next batch finds its start
    // by that record); a record it deleted moves the next batch's start back.
    std::vector<QVariant> batchLast_;
    int insertedSinceBatch_ = 0;
    bool readsByPosition() const;
    bool lastBatch_ = false;
    QString serverCursor_;       // PostgreSQL: the cursor's name
    int moveTo_ = -1;            // the place the cursor moves to before the next batch; -1: where it is
    bool wroteSinceDeclare_ = false;  // the cursor's rows may be older than the table's
    // A walk back reads a batch of records before the window at a time and
    // keeps the ones the window does not take yet for its next step back:
    // by position on a server cursor (behindAt_: the first one's), else the
    // ones before behindNext_ (behindToStart_: they run from the first
    // record). A write of this data set lets them go.
    std::vector<std::vector<QVariant>> behind_;
    int behindAt_ = -1;
    std::vector<QVariant> behindNext_;
    bool behindToStart_ = false;
    void wrote();
    void forgetBehind();
};

class TADOTable : public TSqlDataSet {
    Q_OBJECT
public:
    using TSqlDataSet::TSqlDataSet;
    // The table to read; it must exist in the database.
    QString TableName;
    // ";"-separated field names the records are ordered by.
    QString IndexFieldNames;
    // The name of an index; kept for the stored form (ordering uses
    // IndexFieldNames).
    QString IndexName;
    // A detail table links its index fields to the master fields.
    QString DetailFieldNames() const override {
        return IndexFieldNames.trimmed().isEmpty() ? DetailFields : IndexFieldNames;
    }

protected:
    std::vector<TColumn> InternalOpen() override;
    bool InternalFetch(std::vector<QVariant>& row) override;
    void InternalInsert(std::vector<QVariant>& values) override;
    void InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) override;
    void InternalDelete(const std::vector<QVariant>& values) override;
};

class TADOQuery : public TSqlDataSet {
    Q_OBJECT
public:
    using TSqlDataSet::TSqlDataSet;
    // The statement, with "?" placeholders for the values of Parameters (in
    // order). Values are bound, never pasted into the text.
    QString SQL;
    std::vector<QVariant> Parameters;
    // Runs SQL as a command that returns no rows; the number of rows changed.
    int ExecSQL();

protected:
    std::vector<TColumn> InternalOpen() override;
    bool InternalFetch(std::vector<QVariant>& row) override;
    void InternalInsert(std::vector<QVariant>& values) override;
    void InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) override;
    void InternalDelete(const std::vector<QVariant>& values) override;
    bool InternalCanModify() const override;

private:
    // The single table of a plain "SELECT ... FROM name" statement, which
    // posts write to; empty when the statement reads more than one table.
    QString baseTable() const;
};

// The field type a SQLite declared column type stands for: the date and time
// words by name, the others by SQLite's affinity rules (INT, CHAR/CLOB/TEXT,
// BLOB, REAL/FLOA/DOUB, else numeric), so "DOUBLE PRECISION" is a float and
// "BIGINT" a large integer. ftUnknown for an empty declared type.
TFieldType SqliteDeclaredFieldType(const QString& declared);
// The field type of a Qt SQL column.
TFieldType FieldTypeOf(QMetaType type, const QString& driverName);
