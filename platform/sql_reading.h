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
#include <limits>
#include <memory>
#include <optional>
#include <vector>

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
    // Reading again from the first record, every record counted anew.
    virtual void ReadFromFirst() { Reposition(0); }
    // Up to count records after the first skip; Fetch then reads on from
    // where the next Reposition puts it. By default a reposition and
    // fetches.
    virtual std::vector<TSqlRow> RowsAt(int skip, int count);
    // Up to count records after the first skip, only to be shown: Fetch
    // reads on as before, and nothing counted or kept changes. None where
    // the records are not read again.
    virtual std::vector<TSqlRow> RowsToShow(int skip, int count) {
        (void)skip;
        (void)count;
        return {};
    }
    // A reading of the same records from the first, with a state of its own
    // (a pass over every record beside a walk, which goes on where it was):
    // each batch follows the last record read as a walk's does; none where
    // this way cannot read so.
    virtual std::unique_ptr<TSqlReading> Anew() { return nullptr; }
    // Reading again relative to a record (IRecordReader): by its key, or
    // where a reading by position finds it again.
    virtual bool CanSeek() const { return false; }
    // Whether the next batch follows the last record read by its key.
    virtual bool FollowsKey() const { return false; }
    // Whether the records read are the rows as they were at its start (a
    // held cursor, until a reading from the first declares it anew).
    virtual bool ShowsItsStart() const { return false; }
    // Whether the data set's own inserts, changes and deletes show where it
    // made them whenever the records there are read again, as the data set
    // counts them, so that no row of them is met elsewhere.
    virtual bool ShowsOwnWritesWhereMade() const { return false; }
    // Such a reading: where the database counts the record now that the
    // data set counts at place, as far as its own writes before it tell.
    virtual int PlaceByTheDatabase(int place) { return place; }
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
    // Where the records of row's key (byValues: of its columns' values) are
    // now, counted from the first record; none where this way of reading
    // cannot count them by one statement.
    virtual std::vector<int> PlacesOf(const TSqlRow& row, bool byValues) {
        (void)row;
        (void)byValues;
        return {};
    }
    // Whether the database holds rows at one end now, in order, with no
    // other record past them there (IRecordReader::EndHolds); unchecked by
    // a way of reading that shows the records as they were (a held cursor
    // shows the rows of its start, a result read whole its records).
    virtual TEndFound EndHolds(bool last, const std::vector<TSqlRow>& rows, int skip, bool all) {
        (void)last;
        (void)rows;
        (void)skip;
        (void)all;
        return TEndFound::Unchecked;
    }
    // About the bytes of the records read and not yet handed to the data
    // set: the rest of the batch read ahead, the ones kept for a walk back.
    virtual size_t HeldBytes() const;
    // The data set wrote to its table (the records kept for a walk back
    // go), deleted a record it had read (place: the records before it as
    // the data set counts them).
    virtual void Wrote() { forgetBehind(); }
    // The data set shows a record apart from where the database counts it
    // without a write (Refresh kept it on the side of the current record
    // where it showed): positions counted may be one further off, as after
    // a change of this connection.
    void ShowsApart();
    // A reading that lays the data set's writes over its rows: where it
    // counts row's row now (the data set's numbering from the first
    // record); -1 where it cannot tell.
    virtual int PlaceLaidOver(const TSqlRow& row) {
        (void)row;
        return -1;
    }
    // The records the data set wrote that such a reading lays over its
    // rows, each with its place.
    virtual std::vector<std::pair<int, TSqlRow>> RowsLaidOver() const { return {}; }
    virtual void Deleted(const TSqlRow& row, int place) {
        (void)row;
        (void)place;
    }
    // The data set counts one record more from position place on: it
    // inserted the record there (row: as the database stored it).
    virtual void Inserted(const TSqlRow& row, int place) {
        (void)row;
        (void)place;
    }
    // The data set changed a record it had read (was) to now, which the
    // database keeps in its row: the records kept to go on from and to
    // tell twins apart hold it as it is now, so that it is found again by
    // its values where the rows were numbered anew (VACUUM). A record the
    // change moves in the order stays as it was read: the place it was
    // read at is where a walk goes on. place: where the data set counts it.
    virtual void Rewrote(const TSqlRow& was, const TSqlRow& now, int place);
    // Whether a record the data set changed from was to now, its key the
    // same, may stand elsewhere in the order the records are read in (the
    // walk may meet its row again where the database orders it now).
    virtual bool MayMove(const TSqlRow& was, const TSqlRow& now) const {
        (void)was;
        (void)now;
        return false;
    }

    // Whether records read as a and as b stand toward each other as when
    // the one read first was read: records carrying the schema's version
    // they were read under tell where the tables read from may have been
    // made anew in between (tablesKept).
    bool SameOrder(const TSqlRow& a, const TSqlRow& b) const;

    // What a walk says where it cannot tell which records follow the ones
    // it showed.
    static QString LostPlaceText();
    // The columns that tell one record from every other (a primary key), by
    // which a record is found again; empty: by all its values.
    std::vector<int> RecordKey;
    // Whether records read are kept to find a record again among others of
    // its values (a reading by position, or by a row id VACUUM numbers
    // anew); a reading by a primary key needs none.
    bool KeepsContext = true;

protected:
    // A reading by position: the records at positions skip.. now; empty
    // where it does not read by position.
    virtual std::vector<TSqlRow> rowsAt(int skip, int count) {
        (void)skip;
        (void)count;
        return {};
    }
    // Where row, a record read before at about position expected, is now
    // (and the record as read now, with its present identity), found by its
    // values among the records read again by position, the records read
    // around it telling twins apart; EDatabaseError (LostPlaceText) where
    // it cannot be told (platform/sql_read_anchor.cpp).
    struct TPlace {
        int Position = 0;
        TSqlRow Row;
    };
    // Within moved of expected, where that is known (a change of this
    // connection's alone since the count), the one place there that holds
    // its values is taken. Where the records may stand in another order
    // than when they were read (reordered: the schema changed since, so that
    // a table may have been made anew with its rows in another order), a
    // place is taken only where the records read around it stand beside it.
    TPlace findAgain(const TSqlRow& row, int expected, std::optional<int> moved = std::nullopt, bool reordered = false);
    // The position of row now (by default where findAgain finds it).
    virtual int placeOf(const TSqlRow& row, int expected, bool reordered);
    // The condition that a record holds row's values (bound onto bound).
    QString sameValues(const TSqlRow& row, std::vector<QVariant>& bound) const;
    // The places of the records of statement (its values bound) that hold
    // row's values, as one pass of the database numbering them finds.
    std::vector<int> numberedPlaces(const QString& statement, std::vector<QVariant> bound, const TSqlRow& row);
    // The count records before position end, in order (by default rowsAt).
    virtual std::vector<TSqlRow> rowsBefore(int end, int count);
    // Records read in order, kept to tell twins apart by their neighbours;
    // from: the first one's position as counted, kNoPlace when unknown.
    static constexpr int kNoPlace = std::numeric_limits<int>::min();
    void remember(std::vector<TSqlRow>&& rows, int from);
    void remember(const std::vector<TSqlRow>& rows, int from);
    // Whether row is the record read at position in the present numbering
    // (numbering_: a cursor declared anew numbers its rows anew).
    bool readAt(const TSqlRow& row, int position) const;
    int numbering_ = 0;
    // The record read just before row; empty when none is known.
    TSqlRow before(const TSqlRow& row) const;
    // The data set deleted row, read at about place: it goes from the
    // records read (the one of its values nearest its place in each run
    // that holds it), which no longer name it as the one to go on after or
    // as a neighbour telling twins apart; the runs after it count one
    // record fewer before them.
    void forgetDeleted(const TSqlRow& row, int place);
    // Up to count records before row by position, read a batch at a time
    // and kept for the next step back (skip: row's position as counted).
    std::vector<TSqlRow> rowsBeforeByPosition(const TSqlRow& row, int skip, int count);
    // The last count of the records kept behind (all when fewer), which
    // the next step back goes on before.
    std::vector<TSqlRow> takeBehind(int count);
    // The next record of the batch read, the next batch read (readBatch)
    // when it is used up; false after the last batch.
    bool fetchBatched(TSqlRow& row);
    virtual void readBatch() {}
    // The records of query onto the end of the batch, up to most, each read
    // into the room of a record fetched before; with cut, no more once the
    // batch holds kSqlBatchBytes (the next batch reads on after its last
    // record). True where it was cut so.
    bool readAhead(QSqlQuery& query, int most, bool cut);
    // The records a batch reads: kSqlBatch, or as many as kSqlBatchBytes
    // holds where the last batch's records were larger (at least one).
    int batchRows() const { return batchRows_; }
    // Learns from rows read what a batch reads next.
    void learnBatch(const std::vector<TSqlRow>& rows);
    // The batch read is let go (kept to tell twins apart); the next fetch
    // reads the next one.
    void dropBatch();

    std::vector<TSqlRow> readAhead_;  // records of the batch, not yet fetched
    size_t readAheadAt_ = 0;
    int readAheadFrom_ = kNoPlace;  // the batch's first record's position as counted
    int readAheadNumbering_ = 0;    // the numbering it was read in
    long readAheadSerial_ = 0;      // and when: runs read are counted (reads_)
    long reads_ = 0;
    bool lastBatch_ = false;
    int batchRows_ = kSqlBatch;
    void forgetBehind();
    // Positions counted while only this program changed the database
    // (SQLite): a record read at a position is still there while no program
    // wrote to the database since the reading counted from where the data
    // set numbers its records (a start, a reposition); each change this
    // connection made since (the data set's own writes among them) moves a
    // position by one at most, and a record the data set shows where it
    // wrote it moves the data set's count by one at most. Then a record read
    // last is looked for at its place as counted, or among the few places
    // those changes can have moved it to, not by its values among all the
    // records, which a result of few values (or rows side by side alike)
    // cannot tell apart.
    struct TChangeStamp {
        // The connection the counts are of: a connection closed and opened
        // again counts its commits and changes from the start, so that
        // counts of two connections tell nothing of each other.
        qint64 Connection = 0;
        qint64 Others = 0;  // other programs' commits (data_version)
        qint64 Own = 0;     // this connection's changed rows (total_changes())
        qint64 Schema = 0;  // the schema's version, which any connection's change of it raises
        bool operator==(const TChangeStamp&) const = default;
    };
    // None where it cannot be told (another database than SQLite, or one
    // attached beside the main file).
    std::optional<TChangeStamp> changeStamp() const;
    // The plan by which the database reads the records in order (the steps
    // it takes, the indexes it takes them by): records alike in the order
    // stand as that plan meets them, which another plan may not; empty
    // where the order tells every record apart (a key).
    virtual QString orderPlan() { return {}; }
    // Going on from places counted (fresh: counting from the first record,
    // where none was counted) while the stamp now is of another schema or
    // connection than the plan was read under: the plan is read again, and
    // where it differs the places counted no longer hold, EDatabaseError
    // (LostPlaceText) until the reading counts from the first record again.
    void orderKept(const std::optional<TChangeStamp>& now, bool fresh);
    // Whether the records are counted in an order that tells each from every
    // other by values of its own which the table keeps when another program
    // makes it anew (a primary key last), not by where its rows lie nor by
    // row ids such a copy numbers anew: neither a plan nor a table made
    // anew moves a place counted then.
    virtual bool ordersByKeptValues() const { return false; }
    // The tables the reading reads from as the schema held them when it
    // last looked, against the schema now (stamped now): where one was made
    // anew (dropped and made again, another renamed over it: its place in
    // the schema, its first page or its definition differ; a compacted file,
    // one change of the schema that left every definition as it was, places
    // tables anew and keeps them), its rows and row ids are no longer the
    // ones counted: EDatabaseError (LostPlaceText) unless fresh.
    void tablesKept(const std::optional<TChangeStamp>& now, bool fresh);
    // The statement whose tables tablesKept looks at; empty: none.
    virtual QString readsFrom() const { return {}; }
    // Whether the schema changed since the records were last read by
    // position (now: stamped now), so that a record read before is found
    // again only among the records it was read beside.
    bool reorderedSince(const std::optional<TChangeStamp>& now) const {
        return now && readSchema_ && *readSchema_ != now->Schema;
    }
    // Records were read by position under the schema stamped now.
    void readUnder(const std::optional<TChangeStamp>& now) {
        readSchema_ = now ? std::optional(now->Schema) : std::nullopt;
    }
    // Counted from where the data set numbers (a start or a reposition),
    // stamped before and after the reads.
    void countedFromStart(const std::optional<TChangeStamp>& before);
    // How far positions counted may have moved (now: stamped now): none
    // where another program wrote, the schema changed or nothing was
    // counted (which ends the count until the reading starts again), else
    // the rows this connection changed since.
    std::optional<int> drift(const std::optional<TChangeStamp>& now);
    // Where row, a record read at about position expected, is now: there
    // when nothing moved, else the one place within the drift that holds
    // its values, else where findAgain finds it.
    int placeAfterDrift(const TSqlRow& row, int expected, const std::optional<int>& moved, bool reordered);
    bool sameRecord(const TSqlRow& a, const TSqlRow& b) const;
    // Whether row is the record read as was: the same row's identity where
    // the records carry one, else the same values.
    bool sameRow(const TSqlRow& row, const TSqlRow& was) const;
    // Whether was and now differ in column c (every column: c < 0).
    bool changed(const TSqlRow& was, const TSqlRow& now, int c = -1) const;
    // row as now where it is the record read as was.
    void follow(TSqlRow& row, const TSqlRow& was, const TSqlRow& now) const;

    TSqlRows& rows_;
    // A walk back reads a batch of records before the window at a time and
    // keeps the ones the window does not take yet for its next step back:
    // the ones before behindNext_ (behindToStart_: they run from the first
    // record). A write of the data set lets them go.
    std::vector<TSqlRow> behind_;
    TSqlRow behindNext_;
    bool behindToStart_ = false;

private:
    std::optional<TChangeStamp> countedStamp_;
    // The statement that reads the stamp, kept prepared on the connection:
    // closing the connection ends it, so that one prepared anew (or another
    // native handle) marks a connection opened since.
    mutable std::optional<QSqlQuery> stampQuery_;
    mutable void* stampHandle_ = nullptr;
    mutable qint64 stampConnection_ = 0;
    // The plan read last, and the connection and schema it was read under.
    struct TOrderSeen {
        qint64 Connection = 0;
        qint64 Schema = 0;
        QString Plan;
    };
    std::optional<TOrderSeen> orderSeen_;
    // Each table read from: its name, its entry in the schema, its first page
    // and its definition, as seen under a schema's version.
    struct TTableSeen {
        QString Name;
        qint64 Entry = 0;
        qint64 Root = 0;
        QString Sql;
        bool operator==(const TTableSeen&) const = default;
    };
    std::vector<TTableSeen> tablesNow();
    struct TTablesSeen {
        qint64 Schema = 0;
        std::vector<TTableSeen> Tables;
    };
    std::optional<TTablesSeen> tablesSeen_;
    // The versions of the schema between which tablesKept could not tell
    // that the tables were kept with their rows in order (from, to].
    std::vector<std::pair<qint64, qint64>> reordered_;
    // The schema's version when records were last read by position.
    std::optional<qint64> readSchema_;
    std::vector<TSqlRow> recent_, earlier_;  // the last two runs of records read
    // their first records' positions as counted: a record found again
    // elsewhere counts the run it was read in anew from where it is now
    int recentFrom_ = kNoPlace, earlierFrom_ = kNoPlace;
    int recentNumbering_ = 0, earlierNumbering_ = 0;
    long recentSerial_ = 0, earlierSerial_ = 0;
    void keep(std::vector<TSqlRow>&& rows, int from, int numbering, long serial);
    // The room of records handed over by fetchBatched, empty, for the next
    // batch's records.
    std::vector<TSqlRow> spareRows_;
};

// The result as its statement runs (query: run, its records not yet read),
// or every record read at once (query: none).
class TWholeReading final : public TSqlReading {
public:
    TWholeReading(TSqlRows& rows, std::optional<QSqlQuery> query, std::vector<TSqlRow> read = {});
    bool Fetch(TSqlRow& row) override;
    size_t HeldBytes() const override;
    // Its records are read again only by running the statement anew
    // (Refresh): a changed record may come elsewhere then, in the
    // statement's own order or where PostgreSQL writes a changed row anew.
    bool MayMove(const TSqlRow& was, const TSqlRow& now) const override { return changed(was, now); }

private:
    std::optional<QSqlQuery> query_;
    std::vector<TSqlRow> read_;
    size_t at_ = 0;
};

// A PostgreSQL cursor declared WITH HOLD under name for statement: it holds
// the rows as they were when it was declared, so that a place in it stays
// the place of one row. The data set's own inserts, changes and deletes
// since show where it made them: the records as the data set counts them are
// the cursor's rows with those writes laid over them, which a walk either way
// and a reading from any place read alike, so that rows of the same values
// (twins) need no telling apart. A reading from the first after such a
// write declares the cursor anew, with the table as it then is.
class TCursorReading final : public TSqlReading {
public:
    TCursorReading(TSqlRows& rows, QString name, QString statement);
    ~TCursorReading() override;  // closes the cursor
    // A cursor declared anew for the same statement: the rows as they are
    // now, this one left where it is.
    std::unique_ptr<TSqlReading> Anew() override;
    // Reads the first batch (and learns the columns when none are known).
    void Start() { readBatch(); }
    bool Fetch(TSqlRow& row) override;
    bool CanReposition() const override { return true; }
    void Reposition(int skip) override;
    // Declared anew first when the data set wrote since: the records are
    // the table's rows as they are now, counted from the first.
    void ReadFromFirst() override;
    std::vector<TSqlRow> RowsAt(int skip, int count) override;
    // By the statement run apart, the cursor left where it is.
    std::vector<TSqlRow> RowsToShow(int skip, int count) override;
    bool CanSeek() const override { return true; }
    bool ShowsItsStart() const override { return true; }
    bool ShowsOwnWritesWhereMade() const override { return true; }
    // place less the rows the data set wrote before it that the database,
    // numbering its statement's records now, counts after it.
    int PlaceByTheDatabase(int place) override;
    std::vector<TSqlRow> RowsBefore(const TSqlRow& row, int skip, int count) override;
    void SeekAfter(const TSqlRow& row, int skip) override;
    void Wrote() override;
    void Inserted(const TSqlRow& row, int place) override;
    void Deleted(const TSqlRow& row, int place) override;
    void Rewrote(const TSqlRow& was, const TSqlRow& now, int place) override;
    // The records of its statement numbered as the database runs it now,
    // those of row's values picked (a cursor declared anew runs it so).
    std::vector<int> PlacesOf(const TSqlRow& row, bool byValues) override;
    int PlaceLaidOver(const TSqlRow& row) override;
    std::vector<std::pair<int, TSqlRow>> RowsLaidOver() const override;

protected:
    std::vector<TSqlRow> rowsAt(int skip, int count) override;
    // A place in the cursor, the data set's own writes laid over it, is the
    // place the data set counts.
    int placeOf(const TSqlRow& row, int expected, bool reordered) override {
        (void)row;
        (void)reordered;
        return expected;
    }
    // Fetched backward from the record after them where the data set has
    // not written since the declaration: a walk back finds the cursor
    // there already, where the last step back left it, so the server reads
    // each record once.
    std::vector<TSqlRow> rowsBefore(int end, int count) override;

private:
    void readBatch() override;
    void declare();        // anew, with the table as it is now
    void move(int skip);   // MOVE ABSOLUTE
    // FETCH FORWARD count, the result's columns noted at the first.
    QSqlQuery fetchForward(int count);
    // The next count rows from where the cursor stands, onto rows.
    void fetchOn(int count, std::vector<TSqlRow>& rows);
    QString name_;
    int passes_ = 0;  // the cursors declared for visits (Anew)
    QString statement_;
    int moveTo_ = -1;                 // the place the cursor moves to before the next batch; -1: where it is
    bool wroteSinceDeclare_ = false;  // the table may have changed since the declaration
    TSqlRow seekFrom_;                // the next batch follows this record
    int seekSkip_ = 0;                // its place as counted
    // The data set's own writes since the declaration: the records as it
    // counts them, in order, each piece a run of the cursor's rows (From,
    // Count) or a row it wrote (From kOwnRow: Row). None laid over yet: the
    // cursor's rows as they are.
    static constexpr int kOwnRow = -1;
    struct TPiece {
        int From = 0;
        int Count = 0;
        TSqlRow Row;
    };
    std::vector<TPiece> pieces_;
    bool overlaid_ = false;
    // The pieces start as one run of all the cursor's rows (counted once).
    void layOver();
    // The index of the piece that starts at place (a run split there), the
    // number of pieces when place is past the last record.
    size_t split(int place);
    // The places the next batch is read from follow a write at place that
    // counts delta records more from it on (an insert 1, a delete -1, a
    // change 0).
    void shiftAfter(int place, int delta);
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

// sql ordered also by the key after the columns of its closing ORDER BY, so
// that records alike in its order come in one order each time it runs
// (PostgreSQL hands them over in any order, which a change elsewhere in the
// table, this data set's own write among them, may change): sql read as a
// subquery and ordered again by those columns and then the key's. columns:
// the names of sql's result. sql itself where it has no order, where its
// order is not plain column names of its result, where a column named
// occurs twice there, or where the key is not among them.
QString SqlOrderedByKeyToo(const TSqlRows& rows, const QString& sql, const QStringList& columns, const QStringList& key);
// Whether sql closes with an ORDER BY of plain column names.
bool SqlHasPlainOrder(const QString& sql);

// A batch of records at a time, each statement ended after its batch. By
// position, each batch starts after the last record read, found again by
// its values (other programs' inserts and deletes before it move it); by
// key, after the last record's key, and where the row ids were numbered
// anew (VACUUM) after the last record found again by its values.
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
    std::unique_ptr<TSqlReading> Anew() override;
    bool Fetch(TSqlRow& row) override;
    bool CanReposition() const override { return true; }
    void Reposition(int skip) override;
    std::vector<TSqlRow> RowsAt(int skip, int count) override;
    std::vector<TSqlRow> RowsToShow(int skip, int count) override { return rowsAt(skip, count); }
    bool CanSeek() const override { return true; }
    bool FollowsKey() const override { return !seek_.empty(); }
    std::vector<TSqlRow> RowsBefore(const TSqlRow& row, int skip, int count) override;
    void SeekAfter(const TSqlRow& row, int skip) override;
    void Deleted(const TSqlRow& row, int place) override;
    // The record the next batch follows, where it is was: as now while the
    // change leaves its place in the order (the values of the order's
    // columns; by position, the row at its place holds it now).
    void Rewrote(const TSqlRow& was, const TSqlRow& now, int place) override;
    // By key: the records before it in the key's order counted (the rows of
    // its values first looked up in one pass); by position: the records
    // numbered in one pass, those of its values picked.
    std::vector<int> PlacesOf(const TSqlRow& row, bool byValues) override;
    // By key, the records at that end in the order batches are read in (the
    // last ones read backwards); by position, the records where rows are
    // counted, and the one after them. One statement of rows.size() + 1
    // records.
    TEndFound EndHolds(bool last, const std::vector<TSqlRow>& rows, int skip, bool all) override;
    // By key, the records read ahead and not yet fetched go: the next batch
    // follows the last record fetched with the table as the write leaves it,
    // so that a record the data set writes ahead of the reading (an insert,
    // a key changed) is met where the database orders it.
    void Wrote() override;
    // By position on SQLite, the plan of a batch's statement and the
    // indexes it names as they were made.
    QString orderPlan() override;
    QString readsFrom() const override { return from_; }
    bool ordersByKeptValues() const override { return !seek_.empty() && !rows_.RowIdAfter; }
    // By key, a change of the order's columns; by position, of the
    // columns the table is ordered by, or any change where a statement's
    // own ORDER BY orders the records.
    bool MayMove(const TSqlRow& was, const TSqlRow& now) const override;
    // A query's own ORDER BY, whose columns the reading cannot tell, orders
    // the records read by position.
    bool StatementOrders = false;

protected:
    std::vector<TSqlRow> rowsAt(int skip, int count) override;

private:
    QString termName(const TSqlSeekTerm& term) const;
    QString orderClause(bool reversed) const;
    QString seekCondition(const TSqlRow& row, bool after, std::vector<QVariant>& bound) const;
    // The condition that a record holds row's values (bound onto bound).
    void readBatch() override;
    // Runs sql with bound: on SQLite the last batch's statement again when
    // sql is its text (a walk by key prepares it once), else one prepared
    // anew.
    QSqlQuery& runBatch(const QString& sql, const std::vector<QVariant>& bound);
    // The records of a batch by position after batchLast_, found again.
    void readBatchByPosition();
    // The records at positions skip.. read ahead, up to count, fewer where
    // they hold kSqlBatchBytes; true where cut so.
    bool readAheadAt(int skip, int count);
    // at runs the statement for count records at positions skip..
    void runAt(QSqlQuery& at, int skip, int count);
    bool byPosition() const { return after_.empty(); }

    QString from_;
    std::vector<QVariant> values_;
    QStringList order_;
    std::vector<TSqlSeekTerm> seek_;
    std::vector<int> key_;
    int afterSkip_ = 0;    // seeking: the records up to after_, as the data set counts them
    TSqlRow after_;        // the last record read, when seeking
    int skip_ = 0;         // the records the next batch skips, when not seeking
    // Reading by position: the last record of the last batch (the next
    // batch starts after it, where it is found again); the data set's own
    // inserts and deletes move where it is looked for first.
    TSqlRow batchLast_;
    std::optional<QSqlQuery> batch_;  // the last batch's statement, ended
    QString batchSql_;                // its text; empty: not kept
};
