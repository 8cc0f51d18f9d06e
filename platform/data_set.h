#pragma once
// The data layer: a data set is a cursor over the records of a table or a
// query, with fields, a current record and the states browse, edit and insert.
// Data sources link data-aware controls, grids, charts and reports to a data
// set. The concrete data sets over Qt SQL are in platform/sql_data_set.h.
//
// Records are read from the database lazily: moving past the last fetched
// record, Last and RecordCount fetch the rest. A grid may ask FetchedCount and
// FetchMore so that its first paint never reads the whole table.
// The records live in a record store (platform/record_store.h). When the
// reader can run its statement again from a given record (the data sets over
// SQL), an unfiltered data set without a master keeps only a window of
// kRecordWindow records (and the current one) in memory: a record outside it
// is read again from the database, just before the window by the key of the
// window's first record where the records have a key, else by position where
// that record is found again. Such a re-read shows the records as the database
// has them then, so a record this data set inserted or whose key it changed
// appears where the database orders it (until then, and for a walk that
// passed it, only where it was written), and records other programs added or
// removed show or go without any other record shown twice or skipped. First
// and Last where the window holds that end check it against the database and
// read it again where another program deleted or added records there; else
// they read that end by position, so they land on a record still there. A
// filtered or detail data set keeps every record it has read.
//
// Events (std::function, one handler each) fire in this order:
//   Open:    BeforeOpen, (fields made, first record), AfterOpen, AfterScroll
//   Close:   BeforeClose, AfterClose
//   Move:    BeforeScroll, (move), AfterScroll  (also at either end, unmoved)
//   Edit:    BeforeEdit, AfterEdit
//   Insert:  BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Post:    (UpdateRecord), BeforePost, (write), AfterPost
//   Cancel:  BeforeCancel, AfterCancel
//   Delete:  BeforeDelete, BeforeScroll, (delete), AfterDelete, AfterScroll
// OnCalcFields runs whenever a record's calculated fields are computed (when a
// record is fetched, after a post, after a field of an edited record changed);
// during it State() is dsCalcFields and the fields show that record.
// An event handler may raise; the operation then stops where it was.
//
// The Qt signals on TDataSource tell linked controls what changed.

#include "platform/exceptions.h"
#include "platform/record_store.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A failure of the data layer: a closed data set asked for records, a field
// that does not exist, a post the database refused, a read-only data set.
class EDatabaseError : public Exception { using Exception::Exception; };
// Raised by a data set's InternalUpdate or InternalInsert when the record was
// written but is no longer where it was written (a trigger of the database
// removed it or changed its key): Post takes the record out of the data set
// and passes the message on.
class EWrittenAway : public EDatabaseError { using EDatabaseError::EDatabaseError; };

// The field types; the stored byte of a field definition is the ordinal.
enum TFieldType : uint8_t {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
    ftStream, ftTimeStampOffset, ftObject, ftSingle
};
inline constexpr int kFieldTypeCount = ftSingle + 1;

// The states of a data set; the ordinal is what "GetState" reports.
enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue,
    dsBlockRead, dsInternalCalc, dsOpening
};

enum TFieldKind { fkData, fkCalculated, fkLookup };

// How records are locked for writing; ltReadOnly refuses every change.
enum TLockType : uint8_t { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;
};

// A mark of one record that stays valid while the record exists (inserts and
// deletes of other records do not move it, nor Refresh or a reading again).
// The data set keeps the values of the records marked last: a record that
// left the window, or was read again, is found by them near its place, else
// where the database counts it by its key or its values. A mark is "Record
// not found" only when its record is gone.
struct TBookmark {
    int64_t Id = -1;
    bool IsNull() const { return Id < 0; }
    bool operator==(const TBookmark&) const = default;
};

class TDataSet;

// One column of a data set's records, or a lookup or calculated value.
// Owned by its data set. Values read and written through the field belong to
// the current record (in edit or insert state, the record being edited).
class TField {
public:
    TField(QString fieldName, TFieldType dataType, TFieldKind kind = fkData);
    ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const QString& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    TFieldKind FieldKind() const { return kind_; }
    TDataSet* DataSet() const { return dataSet_; }
    // The position in the data set's field list; -1 when not attached.
    int Index() const;

    int Size = 0;          // the length of a string field
    int MaxLength = 0;     // the characters a text column is declared to take; 0: no limit
    int DisplayWidth = 0;  // characters a grid column shows; 0: from Size or the type
    QString DisplayLabel;  // a grid column's title; empty: the field name
    bool ReadOnly = false;
    bool Visible = true;
    // A number format ("0.00", "#,##0.##") that the edit text of a numeric field uses.
    QString EditFormat;

    // Lookup fields: the fields of this data set whose values are looked up
    // in LookupDataSet's LookupKeyFields; the value is its LookupResultField.
    // Several names are separated by ";".
    QString KeyFields;
    QPointer<TDataSet> LookupDataSet;
    QString LookupKeyFields;
    QString LookupResultField;

    // Gives the text a control shows (DisplayText true) or edits (false);
    // without a handler the field's own text.
    std::function<void(TField& sender, QString& text, bool displayText)> OnGetText;

    bool IsNumeric() const;
    bool IsDateTime() const;  // date, time, date-time or time stamp
    bool IsBlob() const;      // blob, memo, graphic and the other long types

    bool IsNull() const;
    QVariant Value() const;  // null QVariant for a null value
    void SetValue(const QVariant& value);
    void Clear() { SetValue(QVariant()); }

    // The conversions raise EDatabaseError for a value of another kind that
    // does not convert ("'abc' is not a valid integer value").
    QString AsString() const;
    int32_t AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const;  // rounded to four decimal places
    double AsDateTime() const;  // TDateTime: days since 30 December 1899
    bool AsBoolean() const;
    QByteArray AsBytes() const;  // the raw bytes of a blob
    void SetAsString(const QString& value);
    void SetAsInteger(int32_t value);
    void SetAsLargeInt(int64_t value);
    void SetAsFloat(double value);
    void SetAsCurrency(double value);
    void SetAsDateTime(double value);
    void SetAsBoolean(bool value);
    void SetAsBytes(const QByteArray& value);

    // The text shown (through OnGetText, else the value's text) and the text
    // edited (OnGetText with false, else EditFormat for numbers).
    QString DisplayText() const;
    QString Text() const;
    // Sets the value from edited text: '' clears it; numbers and date-times
    // read with the fixed number format; EDatabaseError when it does not read.
    // Whole numbers are read exactly and currency and decimal fields keep
    // the digits as written (to the places a decimal column can keep); a
    // whole number outside the range of the field's type is the field's
    // error, which states that range.
    void SetText(const QString& text);

    // The same for any fetched record, by its record number (1-based), without
    // moving the current record: what a grid shows in its rows.
    QVariant ValueAt(int recNo) const;
    QString DisplayTextAt(int recNo) const;
    // A value of this field (Value, ValueAt) for arithmetic, charts and
    // number formats: an exact decimal the database gave as its digits is a
    // double there; any other value is given as it is.
    QVariant NumberOf(const QVariant& value) const;

private:
    friend class TDataSet;
    // The value Value gives, where it is kept.
    const QVariant& currentValue() const;
    QString fieldName_;
    TFieldType dataType_;
    TFieldKind kind_;
    TDataSet* dataSet_ = nullptr;
    int column_ = -1;  // the value's position in a record
};

// The most characters a control's text for field takes: its own limit
// maxLength (0: none) or the field's declared length, whichever is less; 0
// for no limit. The desktop's and the web's controls keep to it alike.
int FieldTextLimit(const TField* field, int maxLength = 0);

class TDataSource;

class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    // -- open state
    virtual bool Active() const;
    void SetActive(bool active);
    void Open();   // EDatabaseError when the records cannot be read
    void Close();  // an edit in progress is cancelled
    TDataSetState State() const { return state_; }
    // About the bytes of the records it holds in memory: every one read, or
    // its window (see TRecordStore::HeldBytes), and the ones read ahead of
    // them; none while closed.
    size_t RecordsHeldBytes() const { return store_ ? store_->HeldBytes() + InternalHeldBytes() : 0; }

    // -- fields. While closed, fields added with AddField are persistent: an
    // open binds them to the columns of the same name and makes no others.
    // Without persistent fields an open makes one field per column and a
    // close frees them.
    const std::vector<std::unique_ptr<TField>>& Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* FindField(const QString& name) const;  // without regard to case; null when none
    TField* FieldByName(const QString& name) const; // EDatabaseError "Field 'X' not found" when none
    QStringList FieldNames() const;
    // Attaches field (closed data set only); the data set owns it.
    TField* AddField(std::unique_ptr<TField> field);
    // Frees every field (closed data set only).
    void ClearFields();
    // Hands every field over to the caller (closed data set only), leaving
    // none; AddField puts them back.
    std::vector<std::unique_ptr<TField>> TakeFields();
    // The record's field values by name (";"-separated names give a list).
    QVariant FieldValues(const QString& names) const;

    // -- records and navigation
    virtual int RecordCount() const;  // all records (fetches the rest); 0 when closed
    int RecNo() const;                // the current record, 1-based; 0 when none
    void SetRecNo(int recNo);         // clamps into 1..RecordCount
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);  // the distance moved
    // Records fetched so far, and fetching of more (grids).
    int FetchedCount() const;
    bool CanFetchMore() const;
    void FetchMore(int count);
    // Reads every record once, in order from the first, without moving the
    // current record or firing events: visit runs for each with its number
    // in the walk (0, 1, ...) while the fields show that record (Value,
    // DisplayText). The walk reads on from the record read last, as Next
    // does, so records other programs add or remove meanwhile shift none of
    // the others: each record still there shows once. While a record is
    // edited or inserted, it counts as typed so far, and the edit stays.
    void ForEachRecord(const std::function<void(int index)>& visit) const;

    // -- editing
    void Edit();
    void Insert();  // a new record before the current one
    void Append();  // a new record at the end
    void Post();    // writes the edited record; raises EDatabaseError when refused
    void Cancel();
    void Delete();
    // Reads the records again, keeping the current one (by its key where the
    // records have one, else by its values); when they cannot be read the
    // data set is closed and EDatabaseError raised, as Open does.
    void Refresh();
    // Asks linked controls to write their pending text into the fields (an
    // open grid cell editor, a data-aware control being edited). A control
    // whose value its field refuses reports the field's error through
    // RefuseRecordUpdate; UpdateRecord then raises it, so the post or move
    // that asked stops and nothing is written.
    void UpdateRecord();
    bool UpdatingRecord() const { return updating_; }
    void RefuseRecordUpdate(const QString& message);
    bool CanModify() const;
    bool Modified() const { return modified_; }
    TLockType LockType = ltOptimistic;

    // -- search, bookmarks
    // Makes the first record whose key fields (";"-separated) equal the values
    // current; false, not moved, when none. EDatabaseError for a missing field.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});
    // The value of resultField of the first record matching, without moving.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);
    TBookmark GetBookmark() const;
    bool BookmarkValid(const TBookmark& mark) const;
    void GotoBookmark(const TBookmark& mark);  // EDatabaseError when the record is gone

    // -- filter ("Name = 'x' and (Price > 3 or Code like 'A*')"), evaluated on
    // the fetched records, never sent to the database.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter);  // EDatabaseError when it does not read
    // A filter read from a stored record: kept as written even when it does
    // not read, so the record loads and saves unchanged; while filtering is
    // on, opening the data set (or switching filtering on while open) then
    // fails with the reason.
    void SetStoredFilter(const QString& filter);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    // -- master-detail: the detail shows the records whose MasterFields'
    // values (detail fields: DetailFields, else the same names) equal the
    // master's current record. A master that is this data set, or whose chain
    // of masters leads back to it, is refused with EDatabaseError.
    TDataSource* MasterSource() const { return masterSource_.data(); }
    void SetMasterSource(TDataSource* source);
    QString MasterFields() const { return masterFields_; }
    void SetMasterFields(const QString& names);
    QString DetailFields;
    // The detail fields in use (a table: its index fields when set).
    virtual QString DetailFieldNames() const { return DetailFields; }

    // -- events
    using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll, BeforeInsert,
        AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete,
        AfterDelete, OnNewRecord, OnCalcFields;

    // The data sources that show this data set.
    const std::vector<TDataSource*>& DataSources() const { return sources_; }

signals:
    // Opened or closed, or the field list changed.
    void LayoutChanged();
    // The records changed (fetched more, inserted, deleted, refreshed, filter).
    void RecordsChanged();
    // The current record moved.
    void Scrolled();
    void StateChanged();
    // A field of the current record changed (field null: the whole record).
    void FieldChanged(TField* field);

public:
    // One column of the records a concrete data set reads.
    struct TColumn {
        QString Name;
        TFieldType Type = ftUnknown;
        int Size = 0;
        int MaxLength = 0;  // the characters a text column is declared to take; 0: no limit
        int TypeId = 0;  // the database's own number of the column's type (a PostgreSQL oid); 0 when unknown
        // The column of the written table a write of this one goes to;
        // empty: Name.
        QString Base;
        // Read from no column of the table written to (an expression,
        // another table's column): its field refuses every value.
        bool ReadOnly = false;
        const QString& BaseName() const { return Base.isEmpty() ? Name : Base; }
    };

protected:
    // -- what a concrete data set provides
    // Prepares reading: the columns of the result.
    virtual std::vector<TColumn> InternalOpen() = 0;
    // Reads the next record's column values into row; false at the end.
    virtual bool InternalFetch(std::vector<QVariant>& row) = 0;
    virtual void InternalClose() = 0;
    // Writes a new record (values in column order; the store may fill in
    // generated values) or changes an existing one (old values identify it).
    virtual void InternalInsert(std::vector<QVariant>& values) = 0;
    virtual void InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) = 0;
    virtual void InternalDelete(const std::vector<QVariant>& values) = 0;
    virtual bool InternalCanModify() const { return true; }
    // Whether InternalReposition works; the data set then keeps only a window
    // of records.
    virtual bool InternalCanReposition() const { return false; }
    // About the bytes of the records read and not yet fetched (a batch read
    // ahead, records kept for a walk back).
    virtual size_t InternalHeldBytes() const { return 0; }
    // Runs the statement again (or moves its cursor) so that the next
    // InternalFetch reads the record after the first skip records.
    virtual void InternalReposition(int skip) { (void)skip; }
    // As InternalReposition(0) when every record is read again from the
    // first: positions counted before are let go, the records read from here
    // are counted anew.
    virtual void InternalReadFromFirst() { InternalReposition(0); }
    // Up to count records after the first skip; InternalFetch then reads
    // on from where the next InternalReposition puts it. By default a
    // reposition and fetches.
    virtual std::vector<std::vector<QVariant>> InternalRowsAt(int skip, int count);
    // Every record from the first, each handed to row in order, read by a
    // reading of its own that goes on after the last record it read as a
    // walk does (by key, else where that record is found again), so that
    // the records others insert or delete meanwhile move nothing, until row
    // returns false; the data set's own reading stays where it was. False
    // where it cannot read so (nothing read).
    virtual bool InternalReadEveryRow(const std::function<bool(std::vector<QVariant>&)>& row) {
        (void)row;
        return false;
    }
    // Up to count records after the first skip, read only to be shown
    // (InternalFetch reads on as before); none where they cannot be read so.
    virtual std::vector<std::vector<QVariant>> InternalRowsToShow(int skip, int count) {
        (void)skip;
        (void)count;
        return {};
    }
    // Whether records are read again relative to a record by its key: a
    // window then reads the records just before it by key, and the ones
    // after a record from that record on.
    virtual bool InternalCanSeek() const { return false; }
    // Up to count records before row, in order; skip: the records before row
    // as the data set counts them, for a reader that cannot find row by its
    // key any more.
    virtual std::vector<std::vector<QVariant>> InternalRowsBefore(const std::vector<QVariant>& row, int skip, int count) {
        (void)row;
        (void)skip;
        (void)count;
        return {};
    }
    // The next InternalFetch reads the record after row (skip records before it).
    virtual void InternalSeekAfter(const std::vector<QVariant>& row, int skip) {
        (void)row;
        (void)skip;
    }
    // Whether InternalSeekAfter follows row by its key (else by its values).
    virtual bool InternalFollowsKey() const { return false; }
    // Where the records of row's key (byValues: of its columns' values) are
    // now, counted from the first record, as one statement the database
    // answers by the key's order (an index) finds them; none where the
    // records cannot be counted so.
    virtual std::vector<int> InternalPlacesOf(const std::vector<QVariant>& row, bool byValues) {
        (void)row;
        (void)byValues;
        return {};
    }
    // Whether the database holds rows (the records a window holds at one
    // end, in order) there now, as one statement reading that end finds
    // (IRecordReader::EndHolds).
    virtual TEndFound InternalEndHolds(bool last, const std::vector<std::vector<QVariant>>& rows, int skip, bool all) {
        (void)last;
        (void)rows;
        (void)skip;
        (void)all;
        return TEndFound::Unchecked;
    }
    // The columns that tell one record from every other (a primary key);
    // empty when the records have none.
    virtual std::vector<int> InternalKeyColumns() const { return {}; }
    // Whether the records read are the rows as they were when the reading
    // started (a cursor the server keeps): after this data set's own writes
    // the reading goes on from the table as written, so that records read
    // before and after a write belong to two states of the table.
    virtual bool InternalShowsItsStart() const { return false; }
    // Whether the records read show this data set's own inserts, changes and
    // deletes where it made them, wherever they are read again (a held
    // cursor with its writes laid over its rows): no row of such a record
    // is met elsewhere, so none needs to be known as shown already.
    virtual bool InternalShowsOwnWritesWhereMade() const { return false; }
    // Such a reading: where the database counts the record now that this
    // data set counts at place (from the first record), as far as its own
    // writes before it tell (the rows of them the database orders after it).
    virtual int InternalPlaceByTheDatabase(int place) { return place; }
    // This data set shows one more record apart from where the database
    // counts it (Refresh kept a record it wrote on the side of the current
    // one where it showed): places it counts may be one further off, as
    // after a write of its own.
    virtual void InternalShowsApart() {}
    // A reading that lays this data set's writes over its rows (a held
    // cursor): where it counts row's row now (from the first record), -1
    // where it cannot tell; the records this data set wrote that it lays
    // over its rows, each at its place; and that row counted at from is
    // left out there and shown at to instead (to counted without it).
    virtual int InternalPlaceLaidOver(const std::vector<QVariant>& row) {
        (void)row;
        return -1;
    }
    virtual std::vector<std::pair<int, std::vector<QVariant>>> InternalRowsLaidOver() const { return {}; }
    // The database's row of row now, as a record reads it: by row's key
    // (its values where the records have none); nullopt where the database
    // holds none, row itself where this reading cannot look.
    virtual std::optional<std::vector<QVariant>> InternalRowNow(const std::vector<QVariant>& row) { return row; }
    virtual void InternalLayOver(const std::vector<QVariant>& row, int from, int to) {
        (void)row;
        (void)from;
        (void)to;
    }
    // Whether a record this data set changed from was to now, its key the
    // same, may stand elsewhere in the order the records are read in (a
    // column they are ordered by changed).
    virtual bool InternalMayMove(const std::vector<QVariant>& was, const std::vector<QVariant>& now) const {
        (void)was;
        (void)now;
        return false;
    }
    // Where the key is the row's identity: whether a and b carry identities
    // of one numbering of the rows (no VACUUM gave the rows new ones
    // between reading the one and the other).
    virtual bool InternalSameNumbering(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const {
        (void)a;
        (void)b;
        return true;
    }
    // Whether records read as a and as b stand toward each other as when
    // the one read first was read (IRecordReader::SameOrder).
    virtual bool InternalSameOrder(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const {
        (void)a;
        (void)b;
        return true;
    }
    // Why the database cannot keep an exact decimal (a plain decimal text) of
    // a field digit for digit; empty when it can.
    virtual QString InternalDecimalNotKept(const QString& plain) const {
        (void)plain;
        return {};
    }
    // Notes that something listens to this data set's signals.
    void connectNotify(const QMetaMethod& signal) override;

public:
    // The records a windowed data set keeps in memory besides the current one.
    static constexpr int kRecordWindow = TWindowStore::Size;

private:
    using TRecord = TDataRecord;
    class TReaderLink;
    static constexpr int kNone = TRecordStore::Missing;  // no current record
    friend class TField;
    friend class TDataSource;
    void attachSource(TDataSource* s);
    void detachSource(TDataSource* s);
    void masterChanged();
    void setState(TDataSetState s);
    void notifyData(TField* field);
    void notifyScroll();
    void fire(const TDataSetNotifyEvent& e);
    void checkActive() const;
    void checkBrowseMove();
    bool fetchOne();
    void fetchAll();
    int knownCount() const;  // records read or known to exist so far
    int first() const;       // the first record's position
    bool wantsWindow() const;
    std::unique_ptr<TRecordStore> makeKeepAll();
    void startReading();     // the first record after an open or refresh
    void abandonOpen();      // closed after an open or refresh that failed
    void keepAll();          // a window to keeping every record (filter, master, lookups)
    bool sameRecord(const TRecord& a, const std::vector<QVariant>& was, const std::vector<int>& key) const;
    // Reads the record at recNo (counted from 1) and sets pos to its
    // position; false when there is none.
    bool readAtRecNo(int& pos, int recNo) const;
    // ForEachRecord while a record is edited and the window does not hold
    // the first record: every record from the first, read by a reading of
    // its own that goes on as a walk does (InternalReadEveryRow; the window,
    // the reading and the edit stay as they are), the edited or new one as
    // typed so far.
    // visit handed each record (false: no more).
    void visitBeside(const std::function<bool(const TRecord&)>& visit);
    // Every record from the first, in order, handed to visit until it
    // returns false: read on through the store as a walk does (the current
    // record met where the reading finds it), else beside the records held
    // (visitBeside).
    void passEvery(const std::function<bool(const TRecord&)>& visit);
    // Reads the record a step from the current one (1 Next, -1 Prior);
    // false when there is none.
    bool stepTo(int direction);
    // Reads the records again from the first when a window holds or let go
    // of a record this data set inserted or whose key it changed, or holds
    // records of a reading's start from before this data set's own writes;
    // true when it did.
    bool readAgainWithOwnRecords();
    // Whether a window holds or let go of a record this data set inserted or
    // whose key it changed, or holds records of a reading's start from before
    // this data set's own writes, and can read its records again: a walk from
    // a jump there would show some records twice or never.
    bool ownWritesMislead() const;
    // A jump to an end (last: Last, else First) reads that end as the
    // database has it now (TWindowStore::ReadEndAgain), so that it lands on
    // the record there and the walk from it shows the records as the database
    // has them.
    void readEndAgain(bool last);
    // Reads to the last record (Last, a record number past the end): read
    // again from the first after this data set's own inserts or key changes,
    // else the end as the database has it now.
    void readToTheEnd();
    // A jump other than to an end or a record number (Locate, a bookmark)
    // to the record at target where this data set's own writes mislead a
    // walk (ownWritesMislead): the window reads the
    // records around target again, so that the walks from it either way
    // show each record once, where the database orders it; target: where
    // that record is now (found again by its key, else its values).
    void readAgainAround(int& target);
    // Where the record with these values (its key, where the records have
    // one) is after the records were read again: near place first, else
    // through the records when far is set; kNone when it is not there.
    // (platform/data_set_find.cpp)
    int findAgain(const std::vector<QVariant>& was, const std::vector<int>& key, int place, bool far);
    // The first of records (in their order) still there: each near its
    // place (places, by index), else, when far is set, in one pass through
    // the records; its index in records (which) and position (pos).
    bool findFirstOf(const std::vector<std::vector<QVariant>>& records, const std::vector<int>& places,
                     const std::vector<int>& key, bool far, size_t& which, int& pos);
    // Whether key is the row's identity the records carry after their
    // columns (a table without a primary key), which VACUUM gives anew.
    bool identityKey(const std::vector<int>& key) const;
    // A marked record: near place, else at a place the database counts for
    // its key (or its values, where the key is its row's identity), the
    // nearest place; kNone when it is gone.
    int findMarkedFar(const std::vector<QVariant>& was, const std::vector<int>& key, int place);
    bool sameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& was) const;  // by the columns' values
    // Whether rows a and b, read at any two times, are of one record: by its
    // key, else by all it carries; where the key is its row's identity, also
    // by its values when the two were read in different numberings of the
    // rows (another program's VACUUM gave them new row ids meanwhile).
    bool sameRow(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const;
    // a is the record was: by its key, or by its values where the key is its row's identity
    bool foundAs(const TRecord& a, const std::vector<QVariant>& was, const std::vector<int>& key) const;
    std::vector<QVariant> keyOf(const std::vector<QVariant>& raw) const;  // the values of its key columns
    // Whether row is a record this data set wrote, met again where the
    // database orders it by a read forward (direction 1) or back (-1).
    bool shownAlready(const std::vector<QVariant>& row, int direction);
    struct TOwnRow;
    // Whether row is the database's row of the own record: by its key, or
    // by its values where VACUUM gave the row the identity that is its key
    // anew.
    bool isOwnRow(const TOwnRow& own, const std::vector<QVariant>& row) const;
    void ownWritten(const TRecord& r);  // r was inserted or its key changed
    // A record this data set wrote, as Refresh found it: on which side of
    // the current record it showed (-1 before, 1 after) and how far.
    struct TWritten {
        std::vector<QVariant> Raw;
        std::vector<QVariant> Extra;
        int Side = 0;
        int Offset = 0;
    };
    // After a Refresh, each such record shows on the side of the current
    // record where it showed before, once: its row as the database orders
    // it on the other side (or beyond the records read) is not shown.
    void placeWritten(std::vector<TWritten>& written);
    // The place the database gives the record the window shows at place.
    int placeByTheDatabase(int place);
    void dropCurrent();                 // the current record leaves the records held
    void passOwn(int direction);        // the current record is left by a step
    void jumped();                      // the current record moved other than by a step
    bool acceptRecord(const TRecord& r) const;
    void computeCalculated(TRecord& r);
    void rebuildVisible();
    TRecord* current();
    const TRecord* recordAt(int recNo) const;
    QVariant valueOf(const TField& f, const TRecord& r) const { return valueIn(f, r); }
    const QVariant& valueIn(const TField& f, const TRecord& r) const;  // a null value when r has none
    void setValue(TField& f, const QVariant& v);
    void bindFields(const std::vector<TColumn>& columns);
    // Lookup fields follow their lookup data sets: when one opens (or
    // closes) the current record's lookup values are worked out again, so
    // the order in which data sets open never changes what they show.
    void watchLookupSources();
    void lookupSourceChanged();

    struct TFilterNode;
    std::vector<std::unique_ptr<TField>> fields_;
    bool persistentFields_ = false;
    std::unique_ptr<TReaderLink> link_;
    std::unique_ptr<TRecordStore> store_;  // null while closed
    int64_t epoch_ = 0;   // counts the numberings of the records (stores, a window's anew): their marks differ
    int64_t nextInsertId_ = 0;
    int current_ = kNone;  // the current record's position in the store
    bool bof_ = true, eof_ = true;
    bool modified_ = false;
    int columnCount_ = 0;
    std::vector<bool> readOnlyColumns_;  // by column: TColumn::ReadOnly
    TDataSetState state_ = dsInactive;
    std::vector<QVariant> editOld_;  // the edited record's values before the edit
    // The records this data set inserted or whose key it changed: their
    // keys, and the way the current record last left each by a step (1
    // Next, -1 Prior; 0 none since a jump).
    struct TOwnRow {
        int64_t Id;
        std::vector<QVariant> Key;
        int Passed = 0;
        std::vector<QVariant> Raw;  // the record as written
        // its row's key in each numbering of the rows given since (a table
        // without a key after VACUUM), where one was met
        std::vector<std::vector<QVariant>> Renumbered;
    };
    std::vector<TOwnRow> ownRows_;
    // This data set wrote since its records were read (an open, a refresh,
    // a reading again from the first or around a jump's record).
    bool wroteSinceRead_ = false;
    // The values of the records marked last, by their marks, and the marks
    // in the order they were made.
    static constexpr size_t kMarksKept = 256;
    mutable std::map<int64_t, std::vector<QVariant>> marked_;
    mutable std::deque<int64_t> markOrder_;
    // The position of the record of a mark; kNone when it is gone.
    int findMarked(int64_t id) const;
    QString filter_;
    QString filterError_;  // why the stored filter does not read; empty when it does
    std::shared_ptr<TFilterNode> filterTree_;
    bool filtered_ = false;
    QPointer<TDataSource> masterSource_;  // empty once the master's source is freed
    QString masterFields_;
    QMetaObject::Connection masterLink_;
    std::vector<TDataSource*> sources_;
    const TRecord* calcRecord_ = nullptr;  // the record OnCalcFields works on
    // Whether anything was ever connected to this data set's signals: a walk
    // that nothing watches spends nothing on the signals of each step.
    std::atomic<bool> heard_ = false;
    bool updating_ = false;  // UpdateRecord is asking the controls
    QString refused_;        // the first field error a control reported meanwhile
};

// Links controls to a data set. The signals follow the data set's changes
// while Enabled; they stop when the data set is freed.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr);
    ~TDataSource() override;
    TDataSet* DataSet() const { return dataSet_.data(); }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // dsInactive without a data set.
    TDataSetState State() const;

signals:
    // The current record moved, its values changed (field null: all of them),
    // or the records or fields changed.
    void DataChange(TField* field);
    // The data set's state changed (opened, closed, edit, insert, browse).
    void StateChange();
    // A post is about to write the record: linked controls write their text.
    void UpdateData();

private:
    friend class TDataSet;
    QPointer<TDataSet> dataSet_;
    bool enabled_ = true;
};
