#pragma once
// The data sets over Qt SQL: a table (all records of one table of the
// database, optionally ordered by index fields and restricted by a master)
// and a query (the records of a SELECT statement with bound parameter values,
// or a statement run as a command).

#include "platform/data_set.h"
#include "platform/sql_rows.h"
#include "platform/sql_schema_seen.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlQuery>
#include <memory>
#include <optional>

class TSqlReading;

// The ways a data set over SQL reads its records (platform/sql_reading.h).
enum class TSqlReadingWay { Chosen, Whole, HeldCursor, ByKey, ByPosition };

class TSqlDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TSqlDataSet(QObject* owner = nullptr);
    ~TSqlDataSet() override;
    // The database the data set reads; an invalid handle when none.
    QSqlDatabase Connection() const { return rows_.Db; }
    // Its queries read exact decimals (PostgreSQL numeric) as their digits,
    // never through a double.
    void SetConnection(const QSqlDatabase& db) {
        rows_.Db = db;
        if (rows_.Db.isValid()) rows_.Db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    // How records are read (platform/sql_reading.h). On SQLite a SELECT is
    // read a batch of records at a time, the statement ended after each
    // batch, so that other programs write to the file while a page shows a
    // partly read table; the next batch is the one after the last record
    // read by its key (the primary key, after the order's own columns) where
    // the records have one, else by its position. On PostgreSQL a table that
    // its primary key orders is read so too, by key; another SELECT without
    // parameters is read through a server-side cursor a batch at a time.
    // Other results are read whole when they run. ReadsAllAtOpen is kept for
    // the callers that ask for reading that lets go of the file; every
    // SQLite data set reads so.
    bool ReadsAllAtOpen = false;
    // The way of reading to take at the next open instead of the one chosen
    // (tests walk each way alike); a way the database or the statement does
    // not allow is not taken.
    TSqlReadingWay Reading = TSqlReadingWay::Chosen;
    // The records a batch holds.
    static constexpr int kBatch = kSqlBatch;

protected:
    void checkConnection() const;  // EDatabaseError when none or not open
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
    void InternalReadFromFirst() override;
    std::vector<std::vector<QVariant>> InternalRowsAt(int skip, int count) override;
    std::vector<std::vector<QVariant>> InternalRowsToShow(int skip, int count) override;
    bool InternalReadEveryRow(const std::function<bool(std::vector<QVariant>&)>& row) override;
    bool InternalCanSeek() const override;
    size_t InternalHeldBytes() const override;
    bool InternalMayMove(const std::vector<QVariant>& was, const std::vector<QVariant>& now) const override;
    std::vector<std::vector<QVariant>> InternalRowsBefore(const std::vector<QVariant>& row, int skip, int count) override;
    void InternalSeekAfter(const std::vector<QVariant>& row, int skip) override;
    bool InternalFollowsKey() const override;
    std::vector<int> InternalPlacesOf(const std::vector<QVariant>& row, bool byValues) override;
    std::optional<std::vector<QVariant>> InternalRowNow(const std::vector<QVariant>& row) override;
    TEndFound InternalEndHolds(bool last, const std::vector<std::vector<QVariant>>& rows, int skip, bool all) override;
    bool InternalShowsItsStart() const override;
    bool InternalShowsOwnWritesWhereMade() const override;
    int InternalPlaceByTheDatabase(int place) override;
    void InternalShowsApart() override;
    int InternalPlaceLaidOver(const std::vector<QVariant>& row) override;
    std::vector<std::pair<int, std::vector<QVariant>>> InternalRowsLaidOver() const override;
    void InternalLayOver(const std::vector<QVariant>& row, int from, int to) override;
    // the key, else the columns of an SQLite view that show its table's key
    std::vector<int> InternalKeyColumns() const override { return keyColumns_.empty() ? viewKey_ : keyColumns_; }
    bool InternalSameNumbering(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const override {
        return rows_.SameNumbering(a, b);
    }
    bool InternalSameOrder(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const override;
    QString InternalDecimalNotKept(const QString& plain) const override;
    // Writes to the named table (platform/sql_write.cpp); the columns are
    // those of the open data set. A new record takes the values the
    // database gave it (its key).
    void insertInto(const QString& table, std::vector<QVariant>& values);
    void updateIn(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values);
    void deleteFrom(const QString& table, const std::vector<QVariant>& values);
    // The data set counts the record it inserted (values: as the database
    // stored it) where it stands.
    void inserted(const std::vector<QVariant>& values);
    // Where a write finds its record: the table, the condition and its values.
    struct TWhere {
        QString Table;
        QString Where;
        std::vector<QVariant> Bound;
    };
    // found: where query finds its record, which tells a record changed or
    // gone from one a trigger skipped; stored: the record the write
    // returned (RETURNING), taken when it changed one record.
    void execOneRow(QSqlQuery& query, const QString& what, const TWhere& found, std::vector<QVariant>* stored = nullptr);
    // Reads the record an insert wrote (values, as the database returned
    // it) again, so that it shows what the database holds, the triggers'
    // work included: by its key or its row's identity, else by the row the
    // insert wrote (written: SQLite's row id, PostgreSQL's ctid), else by
    // the values written. EWrittenAway when the database holds no such
    // record (a trigger removed it or changed it past finding).
    void readInserted(const QString& table, std::vector<QVariant>& values, const QVariant& written);
    // Reads the record an update wrote again: by its key or identity, else
    // by the values written, else (unchanged: found before the write) by
    // the columns the write left as they were. EWrittenAway when the
    // database holds no such record any more.
    void readUpdated(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                     const std::optional<TWhere>& unchanged);
    // Where a record that has neither key nor row identity is found by the
    // columns an update leaves as they were: when those tell it from every
    // other record of the table before the write; none otherwise.
    std::optional<TWhere> unchangedWhere(const QString& table, const std::vector<QVariant>& oldValues,
                                         const std::vector<QVariant>& values) const;
    // The condition that finds a record by its key or its row's identity
    // (values bound appended); empty when it has neither.
    QString identityWhere(const QString& table, const std::vector<QVariant>& values, std::vector<QVariant>& bound) const;
    // Reads the one record where finds into values: the number of records
    // found (1: taken; 2: several, none taken), -1 when the read fails.
    int readOne(const QString& table, const QString& where, const std::vector<QVariant>& bound, std::vector<QVariant>& values);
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

    // The connection, the columns and what the records carry after them.
    TSqlRows rows_;

private:
    std::vector<TColumn> chooseReading(const QString& sql, const std::vector<QVariant>& values, const QString& table,
                                       bool own, bool mustSelect, const QStringList& order);
    // PostgreSQL: reads a table whose primary key orders it (no order of its
    // own, or the key's first columns) in batches by key; false (nothing
    // changed) for any other.
    // byPosition: read in batches by position instead, in the key's order.
    bool readByKey(const QString& sql, const QString& table, const QStringList& order, const QSqlIndex& key,
                   bool byPosition);
    // The key's columns in the record: the row id the records carry, else
    // the primary key's columns, all in the result (primary: the table's
    // primary key when the caller has read it already).
    void planKey(const QString& table, const std::optional<QSqlIndex>& primary = std::nullopt);
    // The columns a batch follows the key of: the key's, or the row id alone.
    std::vector<int> seekKey() const;
    // The data set wrote to its table.
    void wrote();
    std::unique_ptr<TSqlReading> reading_;
    // A statement that gives every record as the reading reads it (in no
    // particular order), with its values to bind: a record is looked up in
    // it by its key; empty where none is known.
    QString rowsNowSql_;
    std::vector<QVariant> rowsNowValues_;
    QString querySql_;  // a query's statement, whose columns are marked with the table's columns they are read from
    std::vector<int> keyColumns_;  // the key's columns in the record: the primary key's, or the row's identity
    std::vector<int> viewKey_;     // an SQLite view's columns that show the key of the one table it reads
    // the schemas the records were read under (SQLite), which tell a write
    // whether the rows kept their row ids since
    mutable TSqliteSchemaSeen schemaSeen_;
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
    // Whether the statement had such a table when it was opened: the grid
    // and the navigator ask at every row they paint, and the table list is
    // read from the database each time it is looked up.
    bool hasBaseTable_ = false;
};
