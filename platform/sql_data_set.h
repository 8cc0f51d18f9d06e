#pragma once
// The data sets over Qt SQL: a table (all records of one table of the
// database, optionally ordered by index fields and restricted by a master)
// and a query (the records of a SELECT statement with bound parameter values,
// or a statement run as a command).

#include "platform/data_set.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <optional>

class TSqlDataSet : public TDataSet {
    Q_OBJECT
public:
    using TDataSet::TDataSet;
    ~TSqlDataSet() override;
    // The database the data set reads; an invalid handle when none.
    QSqlDatabase Connection() const { return db_; }
    void SetConnection(const QSqlDatabase& db) { db_ = db; }
    // How records are read. On SQLite the statement is read as records are
    // needed, and the file stays locked against other connections' writes
    // while a statement is partly read. A data set shared with other writers
    // (a web session's) sets ReadsAllAtOpen: it reads a batch of records,
    // ends the statement at once, and runs it again for the next batch. On
    // PostgreSQL a SELECT without parameters is read through a server-side
    // cursor a batch at a time. Other results are read whole when they run.
    bool ReadsAllAtOpen = false;
    // The records a batch holds.
    static constexpr int kBatch = 4096;

protected:
    void checkConnection() const;  // EDatabaseError when none or not open
    bool readsLazily() const;
    // Runs query (already prepared and bound); EDatabaseError with the
    // driver's text when it fails.
    void execChecked(QSqlQuery& query) const;
    // The columns of a result; on SQLite the declared types of table's
    // columns (when given) type the ones the driver reports as text.
    std::vector<TColumn> columnsOf(const QSqlQuery& query, const QString& table = {}) const;
    bool fetchFrom(QSqlQuery& query, std::vector<QVariant>& row);
    // Runs a SELECT statement for reading: sql with its bound values; table
    // types the columns on SQLite; whole: the statement is the table's own,
    // which takes LIMIT and OFFSET as it stands. EDatabaseError when it fails,
    // or (select) when it returns no records.
    std::vector<TColumn> startReading(const QString& sql, const std::vector<QVariant>& values, const QString& table,
                                      bool ownStatement, bool mustSelect);
    bool fetchNext(std::vector<QVariant>& row);
    void InternalClose() override;
    bool InternalCanReposition() const override;
    void InternalReposition(int skip) override;
    // Writes to the named table; the columns are those of the open data set.
    void insertInto(const QString& table, std::vector<QVariant>& values);
    void updateIn(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values);
    void deleteFrom(const QString& table, const std::vector<QVariant>& values);
    void execOneRow(QSqlQuery& query, const QString& what);
    QString quoted(const QString& identifier) const;

    QSqlDatabase db_;
    std::optional<QSqlQuery> cursor_;
    std::vector<std::vector<QVariant>> readAhead_;  // records of the batch, not yet fetched
    size_t readAheadAt_ = 0;
    std::vector<TColumn> columns_;

private:
    enum class TReading { Whole, Statement, Batches, ServerCursor };
    void runStatement(int skip, int limit);  // SQLite: the statement from record skip + 1
    void readBatch();
    void closeServerCursor();
    TReading reading_ = TReading::Whole;
    QString statement_;  // the SELECT being read, and its values
    std::vector<QVariant> values_;
    bool ownStatement_ = false;  // a table's own statement: LIMIT and OFFSET go after it
    bool wraps_ = false;         // a query read in batches from "SELECT * FROM (...)"
    int position_ = 0;           // the record the next fetch reads (0-based)
    bool lastBatch_ = false;
    QString serverCursor_;       // PostgreSQL: the cursor's name
    bool wroteSinceDeclare_ = false;  // the cursor's rows may be older than the table's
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
