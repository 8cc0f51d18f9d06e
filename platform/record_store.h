#pragma once
// Where a data set keeps the records it has read: every record (a filtered or
// detail data set, or one whose reader cannot read again), or a window of
// them (an unfiltered data set over SQL). The data set's state machine sees
// one interface: records by position, read on demand.
//
// Positions are the data set's own numbering of the records. A window that
// reads records again by key learns how many records lie before it only when
// it gets there: after another program inserted records, positions before
// the first known one may be negative; First() is the first record's.

#include <QtCore/QVariant>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One record as a data set holds it.
struct TDataRecord {
    int64_t Id = 0;
    std::vector<QVariant> Raw;    // the columns as read from the database (and a key the reader adds after them)
    std::vector<QVariant> Extra;  // calculated and lookup values, by field index
    bool New = false;             // inserted, not yet posted
    // Its values are not the ones it was read with (this data set inserted
    // or changed it): a window never reads on from it by its key.
    bool Changed = false;
    // This data set inserted it, or changed its key or the columns the
    // records are ordered by: the database may order it elsewhere than it
    // shows.
    bool Written = false;
};

using TRecordValues = std::vector<QVariant>;

// Whether two values read are alike: a null (or no value) is like a null only.
inline bool SameValue(const QVariant& a, const QVariant& b) {
    const bool nullA = !a.isValid() || a.isNull();
    const bool nullB = !b.isValid() || b.isNull();
    return nullA == nullB && (nullA || a == b);
}

// About the bytes a record takes in memory: its texts at two bytes a
// character, its byte arrays, and a fixed part for each value and for itself.
size_t RecordBytes(const TDataRecord& record);

// What one statement reading an end of the records found there.
enum class TEndFound {
    Unchecked,  // the reader cannot tell (it shows the records as they were)
    Same,       // the records the store holds there, none past them
    Changed     // others
};

// What a store reads from: the data set's statement.
class IRecordReader {
public:
    static constexpr int Missing = INT32_MIN;
    virtual ~IRecordReader() = default;
    // The next record's column values (a reader may add values of its own
    // after them, such as a key); false at the end.
    virtual bool ReadRow(TRecordValues& row) = 0;
    // Reading again from the record after the first skip records.
    virtual bool CanReposition() const = 0;
    virtual void Reposition(int skip) = 0;
    // Up to count records after the first skip (a reader that can
    // reposition); ReadRow then reads on from where the next Reposition puts
    // it.
    virtual std::vector<TRecordValues> RowsAt(int skip, int count) = 0;
    // Reading again relative to a record by its key: up to count records
    // before row (in order), and from the record after row on. skip: the
    // records before row as the store counts them from the first, which a
    // reader uses where row's key no longer finds it.
    virtual bool CanSeek() const = 0;
    virtual std::vector<TRecordValues> RowsBefore(const TRecordValues& row, int skip, int count) = 0;
    virtual void SeekAfter(const TRecordValues& row, int skip) = 0;
    // Whether SeekAfter follows row by its key; else by its values, found
    // again where they are now.
    virtual bool FollowsKey() const { return false; }
    // Whether the database holds rows (the records at one end, in order: the
    // last ones, else the first ones) there now, with no other record past
    // them there, as one statement reading that end finds; skip: the
    // records before rows.front() as the store counts them; all: rows are
    // every record, so that none lies beyond them at either end.
    virtual TEndFound EndHolds(bool last, const std::vector<TRecordValues>& rows, int skip, bool all) {
        (void)last;
        (void)rows;
        (void)skip;
        (void)all;
        return TEndFound::Unchecked;
    }
    // Whether a window letting go of record keeps it to show at its place
    // again when a read reaches there: this data set wrote it where the
    // database orders it elsewhere, and a read on or back from the
    // window's records meets the database's row of it there, which does not
    // show while the window keeps it.
    virtual bool KeepsPlace(const TDataRecord& record) const {
        (void)record;
        return false;
    }
    // A window reading on shows a record this data set wrote at its place,
    // where the database orders it elsewhere: the records after it are
    // counted one place further on than the database counts them.
    virtual void ShowsApart() {}
    // Up to count records after the first skip, read only to be shown:
    // where the reading goes on stays as it was (none where the reader
    // cannot read so).
    virtual std::vector<TRecordValues> RowsToShow(int skip, int count) {
        (void)skip;
        (void)count;
        return {};
    }
    // Makes a record read ready to show (its size, calculated fields).
    virtual void Prepare(TDataRecord& record) = 0;
    // The data set's current record (Missing: none) and whether it is being
    // edited: a window keeps it while it is outside, and never drops it
    // while edited.
    virtual int CurrentPosition() const = 0;
    virtual bool Editing() const = 0;
    // The current record, held outside the window, is at pos now: a read
    // before the window found another count of records before it than the
    // store had, so that the records there are numbered anew.
    virtual void CurrentMoved(int pos) = 0;
    // Whether two rows are of one record (by its key where the records have
    // one, else by all their values).
    virtual bool SameRecord(const TRecordValues& a, const TRecordValues& b) const = 0;
    // Whether records read as a and as b stand toward each other as they did
    // when the one read first was read: false where a table they are read
    // from may have been made anew with its rows in another order between
    // the two readings.
    virtual bool SameOrder(const TRecordValues& a, const TRecordValues& b) const {
        (void)a;
        (void)b;
        return true;
    }
};

class TRecordStore {
public:
    static constexpr int Missing = IRecordReader::Missing;
    explicit TRecordStore(IRecordReader& reader) : reader_(reader) {}
    virtual ~TRecordStore() = default;
    TRecordStore(const TRecordStore&) = delete;
    TRecordStore& operator=(const TRecordStore&) = delete;

    virtual bool Windowed() const = 0;
    virtual int First() const = 0;      // the first record's position
    virtual int End() const = 0;        // past the last record read or known to exist
    virtual bool Complete() const = 0;  // the last record was read
    // Whether First() is the first record's position for certain (else
    // records may lie before it, found when read).
    virtual bool FirstKnown() const { return true; }
    int Count() const { return End() - First(); }
    // The record at pos, read when needed; null when there is none (or it
    // cannot be read while a record is edited).
    virtual TDataRecord* At(int pos) = 0;
    // The record at pos when in memory, without reading.
    virtual TDataRecord* Loaded(int pos) const = 0;
    // The record at pos for a pass through the records in their order from
    // the first (a visit of every record, a search), read when needed: as
    // At, except that the current record held past the records read, or
    // before them, is met where the reading there finds it, its place only
    // counted so far (a record this data set wrote that showed after it may
    // show before it now, where the database orders it, and the other way).
    virtual TDataRecord* Passing(int pos) { return At(pos); }
    // While a record is edited, the record at pos that At cannot read (the
    // records held stay as they are): read beside them, to be shown only,
    // never to move to; null when there is none.
    virtual const TDataRecord* ToShow(int pos) {
        (void)pos;
        return nullptr;
    }
    // The records read to be shown go (the data set's state changed).
    virtual void ForgetShown() {}
    // Reads one more record onto the end; false at the end.
    virtual bool ReadNext() = 0;
    // Reads to the end.
    virtual void ReadAll() = 0;
    // Makes pos (or the end) reachable for an insert or delete there.
    virtual void Reach(int pos) = 0;
    virtual void Insert(int pos, std::unique_ptr<TDataRecord> record) = 0;
    virtual void Erase(int pos) = 0;
    // The position of the record with this id; Missing when gone.
    virtual int Find(int64_t id) = 0;
    // The record with this id when it is in memory to stay (nothing is
    // read): a window's current record held outside it does not count.
    virtual const TDataRecord* Holding(int64_t id) const = 0;
    // About the bytes of the records in memory (see RecordBytes).
    virtual size_t HeldBytes() const = 0;
    // The records in memory to stay, each with its position (a record kept
    // at its place outside the window too), nothing read.
    virtual std::vector<std::pair<int, const TDataRecord*>> InMemory() const = 0;

    // A record's id from the count of reads and its position.
    static int64_t IdOf(int64_t epoch, int pos) { return (epoch << 32) | static_cast<uint32_t>(pos); }

protected:
    // The next record read (into the record let go last, when there is one);
    // null at the end.
    std::unique_ptr<TDataRecord> readRecord(int64_t id);
    // A record of a row read already.
    std::unique_ptr<TDataRecord> readRecord(int64_t id, TRecordValues&& row);
    // A record let go: its values go now, its memory holds the next one read.
    void recycle(std::unique_ptr<TDataRecord> record);
    // The next row read; false at the end.
    virtual bool readRow(TRecordValues& row) { return reader_.ReadRow(row); }
    IRecordReader& reader_;

private:
    std::unique_ptr<TDataRecord> spare_;
};

// Every record read, the ones that pass Accept visible by position 0, 1, ...
class TKeepAllStore final : public TRecordStore {
public:
    using TAccept = std::function<bool(const TDataRecord&)>;
    TKeepAllStore(IRecordReader& reader, TAccept accept, int64_t epoch);
    bool Windowed() const override { return false; }
    int First() const override { return 0; }
    int End() const override { return static_cast<int>(visible_.size()); }
    bool Complete() const override { return complete_; }
    TDataRecord* At(int pos) override;
    TDataRecord* Loaded(int pos) const override;
    bool ReadNext() override;
    void ReadAll() override;
    void Reach(int) override {}
    void Insert(int pos, std::unique_ptr<TDataRecord> record) override;
    void Erase(int pos) override;
    int Find(int64_t id) override;
    const TDataRecord* Holding(int64_t id) const override;
    size_t HeldBytes() const override;
    std::vector<std::pair<int, const TDataRecord*>> InMemory() const override;
    // Takes records already read (in order) before reading on.
    void Adopt(std::deque<std::unique_ptr<TDataRecord>> records, bool complete);
    // Checks every record read against Accept again.
    void Rebuild();

private:
    TAccept accept_;
    std::vector<std::unique_ptr<TDataRecord>> records_;
    std::vector<int> visible_;  // indexes of records_ that pass
    bool complete_ = false;
    int64_t epoch_;
    int next_ = 0;
};

// A window of at most Size records (and the current one), read again from
// the database when the data set moves outside it: by key just before it,
// else by position.
class TWindowStore final : public TRecordStore {
public:
    static constexpr int Size = 2048;
    // About the bytes the window's records hold at most: where records are
    // large it keeps fewer than Size (the current one at least), and reads
    // fewer at a time, so that what a data set holds stays small whatever
    // its table holds.
    static constexpr size_t Bytes = size_t(8) << 20;
    // epochs: the count of numberings of the data set's records, which this
    // store's own numberings anew go on, so that a mark of an earlier store
    // (before a Refresh) never names a record of this one by its place
    TWindowStore(IRecordReader& reader, int64_t& epochs);
    bool Windowed() const override { return true; }
    int First() const override { return first_; }
    int End() const override { return known_; }
    bool Complete() const override { return complete_; }
    bool FirstKnown() const override { return firstExact_; }
    TDataRecord* At(int pos) override;
    TDataRecord* Loaded(int pos) const override;
    TDataRecord* Passing(int pos) override;
    // A screenful of records and more around pos, by position, outside the
    // window; the window, the reading and the edited record stay as they are.
    const TDataRecord* ToShow(int pos) override;
    void ForgetShown() override { shown_.clear(); }
    bool ReadNext() override;
    void ReadAll() override;
    void Reach(int pos) override;
    void Insert(int pos, std::unique_ptr<TDataRecord> record) override;
    void Erase(int pos) override;
    int Find(int64_t id) override;
    const TDataRecord* Holding(int64_t id) const override;
    size_t HeldBytes() const override;
    std::vector<std::pair<int, const TDataRecord*>> InMemory() const override;
    // The records in memory when they run from the first one without a gap
    // (all of them: the current one too); empty otherwise.
    bool HoldsTheStart() const;
    // The last record was read and the window runs to it (a window read
    // again from its start after the end was read does not).
    bool HoldsTheEnd() const;
    // A jump to pos outside the window (a record number): the records there
    // read by position with the table as it is now, from a little before it
    // (the last ones there are where fewer are left); true when read.
    bool ReadAround(int pos);
    // A jump to an end (last: the end, else the start), so that it finds the
    // records the database has there now: a window that holds that end
    // checks it by one statement reading that end, and is read again there by
    // position where another program deleted or added records there since
    // they were read; else that end is read by position (the records read
    // ahead of the window, and a record read on from, may be older than the
    // table). True when the window was read again; the data set holds no
    // current record meanwhile.
    bool ReadEndAgain(bool last);
    // Lets go of every record held and reads the window again by position
    // from a little before pos, as ReadAround does also inside the window:
    // the records there as the database orders them now, numbered as before
    // (a mark finds its record by its values). The data set holds no current
    // record meanwhile; false when it cannot read again (a record being
    // edited).
    bool ReadAgainAround(int pos);
    std::deque<std::unique_ptr<TDataRecord>> TakeRecords();

private:
    int windowEnd() const { return base_ + static_cast<int>(window_.size()); }
    // Lets go of the window's first records past Size, or while they hold
    // more than Bytes.
    void trim();
    // The bytes of the window's records counted anew (windowBytes_).
    void countWindow();
    // How many records of the size read lately Bytes holds, at most most
    // (at least one).
    int rowsWithin(int most) const;
    // The record at pos read when the window does not hold it (At).
    TDataRecord* readTo(int pos);
    // A step from the current record held far from the window (a read far
    // on or back, a count of the records, a visit, left it there) to pos
    // beside it: the window starts anew at it and reads on or back from it
    // (by its key, else where it is found again), as the walk that reached
    // it would, so that the records this data set wrote stay where the walk
    // showed them (a reading by position from elsewhere would show them
    // where the database orders them, on the other side of it perhaps,
    // never met by the walk).
    void readAroundHeld(int pos);
    bool reposition(int start);  // by position
    // Reads again by position from start (the data set's jumps far ahead);
    // where no record is there now, the last records there are.
    bool readFrom(int start);
    // Reads again by position from the first record (First), the records
    // after the window read when a walk gets there.
    bool readStart();
    bool readBack(int pos);      // by key (else by position), the records before the window
    // Puts rows, the records at newBase.., before the window (held record
    // kept; a record of placed, where it is not null, instead of its row),
    // dropping records at its end to keep its size.
    void prepend(std::vector<TRecordValues> rows, int newBase, std::vector<std::unique_ptr<TDataRecord>> placed = {});
    // A record let go of (a walk left it behind the window): kept at its
    // place where it keeps it (IRecordReader::KeepsPlace), else gone.
    void letGo(std::unique_ptr<TDataRecord> record, int at);
    // The record kept at pos (at or past pos: pastToo), taking it.
    std::unique_ptr<TDataRecord> takePlaced(int pos, bool pastToo);
    // The records kept before the window put among rows, the records read
    // just before it (in order): each where its place falls among them, and
    // where the read reached the first record (start), the ones before
    // them first. Returns them beside rows (null: a row read).
    std::vector<std::unique_ptr<TDataRecord>> placeBefore(std::vector<TRecordValues>& rows, bool start);
    void holdCurrent();
    void dropHeldUnlessCurrent(int pos);
    // The records that followed the held one in the window (from index
    // from), and whether row is one of them: a read that meets one before
    // the held record finds it gone.
    void noteHeldFollowers(size_t from);
    bool followsHeld(const TRecordValues& row) const;
    // The held record, which another program deleted: kept as it was read,
    // never read on from by its key.
    std::unique_ptr<TDataRecord> takeHeldAsGone();
    // The first (or last) record of the window that holds the values it
    // was read with, a window reads on from by key; -1 when none does.
    int anchorIndex(bool front) const;
    // The reader reads on after the window: after its last record that
    // holds the values it was read with, else by position. checked: the
    // database was just found to hold the window's records as they are, in
    // order (EndHolds), so the reading goes on after the window's last
    // record where this data set changed it too (by its key, else by its
    // place just counted): its row is never met again as the next record.
    void readOnAfterWindow(bool checked = false);
    // The next row read, the rows of the window's records after the one it
    // reads on after (afterAnchor_) passed over where met first.
    bool readRow(TRecordValues& row) override;
    // A read before the window found the records before it elsewhere than
    // counted (rows: the ones read, from newBase; counted: the first
    // record's position as counted before): the positions before the
    // window are numbered anew, the current record held there goes where it
    // is now, and marks of records there no longer find them.
    void renumberBefore(const std::vector<TRecordValues>& rows, int newBase, int counted);

    std::deque<std::unique_ptr<TDataRecord>> window_;
    int base_ = 0;   // the position of window_.front()
    // About the bytes of the window's records: added as records are read
    // on, counted anew where the window changes otherwise (records changed
    // in place may make it a little off, which trim's count corrects).
    size_t windowBytes_ = 0;
    size_t lastBytes_ = 0;  // the bytes of the last record read on
    // The records read beside the window to be shown while a record is
    // edited, from shownBase_ on.
    static constexpr int kShown = 256;
    std::deque<std::unique_ptr<TDataRecord>> shown_;
    int shownBase_ = 0;
    int first_ = 0;
    bool firstExact_ = true;  // false: records may lie before first_
    int known_ = 0;
    bool complete_ = false;
    std::unique_ptr<TDataRecord> held_;  // the current record while outside the window
    int heldAt_ = Missing;
    // A read before its place met records that no longer stand toward it as
    // when it was read (its table made anew in another order): its place is
    // not known, and it is met where a read finds its row, else at the end.
    bool heldAdrift_ = false;
    // Records this data set wrote that the window let go of, each at its
    // place in the window's numbering: a walk back or on over that
    // place shows it there again (the database's row of it is not shown
    // while it is kept), and one reaching the end before it (another
    // program deleted records) shows it there. A reading from elsewhere (a
    // jump's, by position) lets them go.
    struct TPlaced {
        std::unique_ptr<TDataRecord> Record;
        int At = 0;
    };
    std::vector<TPlaced> placed_;
    // The window's last records, which this data set changed, when the
    // reading goes on after the last record before them that holds the
    // values it was read with: the database's rows of those changed in
    // their places come first there, and are the window's already.
    std::vector<TRecordValues> afterAnchor_;
    static constexpr size_t kHeldFollowers = 16;
    std::vector<TRecordValues> heldNext_;  // the records that followed it, as read
    int64_t& epochs_;
    int64_t epoch_;
    // Marks of the count of reads before the last numbering anew: valid from
    // this position on (the window and after it); -1: none.
    int64_t renumberedEpoch_ = -1;
    int renumberedFrom_ = 0;
};
