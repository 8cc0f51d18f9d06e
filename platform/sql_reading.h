#pragma once
// The ways a data set over SQL reads its records, each behind one interface
// that the data set's reading methods hand on to:
//   - whole (sql_read_whole.cpp): the result as its statement runs, or on
//     SQLite every record at once, so that the statement ends at open;
//   - held cursor (sql_read_cursor.cpp): PostgreSQL's server-side cursor
//     kept past the end of the transaction, a batch at a time;
//   - batches (sql_read_batches.cpp): on SQLite, and a PostgreSQL table
//     that its key orders, a batch of records at a time, each statement
//     ended after its batch; the next batch follows the last record read by
//     its key (a primary key, or the row id a table without one carries),
//     else by its position.

#include "platform/sql_rows.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <optional>
#include <vector>

// The records a batch holds.
inline constexpr int kSqlBatch = 4096;

class TSqlReading {
public:
    explicit TSqlReading(TSqlRows& rows) : rows_(rows) {}
    virtual ~TSqlReading() = default;
    TSqlReading(const TSqlReading&) = delete;
    TSqlReading& operator=(const TSqlReading&) = delete;

    // The next record; false at the end.
    virtual bool Fetch(TSqlRow& row) = 0;
    // Reading again: from the record after the first skip records.
    virtual bool CanReposition() const { return false; }
    virtual void Reposition(int skip) { (void)skip; }
    // Up to count records after the first skip; Fetch then reads on from
    // where the next Reposition puts it. By default a reposition and
    // fetches.
    virtual std::vector<TSqlRow> RowsAt(int skip, int count);
    // Reading again relative to a record by its key (IRecordReader).
    virtual bool CanSeek() const { return false; }
    virtual std::vector<TSqlRow> RowsBefore(const TSqlRow& row, int skip, int count) {
        (void)row;
        (void)skip;
        (void)count;
        return {};
    }
    virtual void SeekAfter(const TSqlRow& row, int skip) {
        (void)row;
        (void)skip;
    }
    // The data set wrote to its table (the records kept for a walk back
    // go), inserted a record, deleted a record it had read.
    virtual void Wrote() {}
    virtual void Inserted() {}
    virtual void Deleted() {}

protected:
    TSqlRows& rows_;
};

// The result as its statement runs (query: run, its records not yet read),
// or every record read at once (query: none).
class TWholeReading final : public TSqlReading {
public:
    TWholeReading(TSqlRows& rows, std::optional<QSqlQuery> query, std::vector<TSqlRow> read = {});
    bool Fetch(TSqlRow& row) override;

private:
    std::optional<QSqlQuery> query_;
    std::vector<TSqlRow> read_;
    size_t at_ = 0;
};

// A PostgreSQL cursor declared WITH HOLD under name for statement.
class TCursorReading final : public TSqlReading {
public:
    TCursorReading(TSqlRows& rows, QString name, QString statement);
    ~TCursorReading() override;  // closes the cursor
    // Reads the first batch (and learns the columns when none are known).
    void Start() { readBatch(); }
    bool Fetch(TSqlRow& row) override;
    bool CanReposition() const override { return true; }
    void Reposition(int skip) override;
    std::vector<TSqlRow> RowsAt(int skip, int count) override;
    void Wrote() override;

private:
    void readBatch();
    void move(int skip);  // declared anew first when the data set wrote since
    void forgetBehind();
    QString name_;
    QString statement_;
    std::vector<TSqlRow> readAhead_;  // records of the batch, not yet fetched
    size_t readAheadAt_ = 0;
    bool lastBatch_ = false;
    int moveTo_ = -1;                 // the place the cursor moves to before the next batch; -1: where it is
    bool wroteSinceDeclare_ = false;  // the cursor's rows may be older than the table's
    // A walk back reads a batch of records before the window at a time and
    // keeps the ones the window does not take yet for its next step back
    // (behindAt_: the first one's position). A write of the data set lets
    // them go.
    std::vector<TSqlRow> behind_;
    int behindAt_ = -1;
};

// One column of the order batches are read in (a column of the record, or
// the row id after them).
struct TSqlSeekTerm {
    int Column = 0;
    bool Descending = false;
};

// The order by which a batch follows a record: the order's columns (a
// table's own, or the plain column names of a statement's closing ORDER BY),
// then the key's; empty when batches cannot follow a record by key and go
// by position. key: the key's columns in the record (the row id's when the
// records carry it).
std::vector<TSqlSeekTerm> SqlSeekPlan(const TSqlRows& rows, const std::vector<int>& key, const QString& sql,
                                      const QString& table, bool own, const QStringList& order);

// A batch of records at a time, each statement ended after its batch.
class TBatchReading final : public TSqlReading {
public:
    // from: the statement the batches narrow ("SELECT * FROM ..."), values:
    // its bound values; order: a table's order columns, quoted (used when
    // seek is empty); seek: the order by which a batch follows a record
    // (empty: by position); key: the key's columns in the record.
    TBatchReading(TSqlRows& rows, QString from, std::vector<QVariant> values, QStringList order,
                  std::vector<TSqlSeekTerm> seek, std::vector<int> key);
    // Reads the first batch.
    void Start() { readBatch(); }
    bool Fetch(TSqlRow& row) override;
    bool CanReposition() const override { return true; }
    void Reposition(int skip) override;
    std::vector<TSqlRow> RowsAt(int skip, int count) override;
    bool CanSeek() const override { return !seek_.empty(); }
    std::vector<TSqlRow> RowsBefore(const TSqlRow& row, int skip, int count) override;
    void SeekAfter(const TSqlRow& row, int skip) override;
    void Wrote() override { forgetBehind(); }
    void Inserted() override;
    void Deleted() override;

private:
    QString termName(const TSqlSeekTerm& term) const;
    QString orderClause(bool reversed) const;
    QString seekCondition(const TSqlRow& row, bool after, std::vector<QVariant>& bound) const;
    void readBatch();
    bool byPosition() const { return after_.empty(); }
    void forgetBehind();

    QString from_;
    std::vector<QVariant> values_;
    QStringList order_;
    std::vector<TSqlSeekTerm> seek_;
    std::vector<int> key_;
    std::vector<TSqlRow> readAhead_;  // records of the batch, not yet fetched
    size_t readAheadAt_ = 0;
    bool lastBatch_ = false;
    int afterSkip_ = 0;    // seeking: the records up to after_, as the data set counts them
    TSqlRow after_;        // the last record read, when seeking
    int skip_ = 0;         // the records the next batch skips, when not seeking
    // Reading by position: the last record of the last batch, and how many
    // records the data set inserted since (the next batch finds its start
    // by that record); a record it deleted moves the next batch's start back.
    TSqlRow batchLast_;
    int insertedSinceBatch_ = 0;
    // A walk back reads a batch of records before the window at a time and
    // keeps the ones the window does not take yet for its next step back:
    // the ones before behindNext_ (behindToStart_: they run from the first
    // record). A write of the data set lets them go.
    std::vector<TSqlRow> behind_;
    TSqlRow behindNext_;
    bool behindToStart_ = false;
};
