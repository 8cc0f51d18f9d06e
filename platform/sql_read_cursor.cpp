#include "platform/sql_reading.h"

#include <QtSql/QSqlError>
#include <algorithm>
#include <iterator>

TCursorReading::TCursorReading(TSqlRows& rows, QString name, QString statement)
    : TSqlReading(rows), name_(std::move(name)), statement_(std::move(statement)) {
    readAheadFrom_ = 0;  // the first batch is the first records
}

TCursorReading::~TCursorReading() {
    try {
        if (rows_.Db.isValid() && rows_.Db.isOpen()) QSqlQuery(rows_.Db).exec(QStringLiteral("CLOSE %1").arg(name_));
    } catch (...) {}
}

void TCursorReading::readBatch() {
    // the batch's place: after the last one, or where the cursor moves
    int at = readAheadFrom_ != kNoPlace ? readAheadFrom_ + static_cast<int>(readAhead_.size()) : kNoPlace;
    dropBatch();
    if (!seekFrom_.empty()) {
        // after a record: where it is now
        const TSqlRow from = std::exchange(seekFrom_, TSqlRow());
        at = placeOf(from, seekSkip_) + 1;
        move(at);
        moveTo_ = -1;
    } else if (moveTo_ >= 0) {
        at = moveTo_;
        move(moveTo_);
        moveTo_ = -1;
        counted_ = 0;  // the data set counts from this place in the cursor
    }
    QSqlQuery fetch(rows_.Db);
    if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kSqlBatch).arg(name_)))
        throw EDatabaseError(SqlFailureText(fetch.lastError()));
    if (rows_.Columns.empty()) {
        rows_.Columns = rows_.ColumnsOf(fetch);
        rows_.Columns.resize(rows_.Columns.size() - std::min(rows_.Columns.size(), static_cast<size_t>(rows_.HiddenCount())));
    }
    readAhead(fetch);
    readAheadFrom_ = at;
    readAheadNumbering_ = numbering_;
    readAheadSerial_ = ++reads_;
    lastBatch_ = static_cast<int>(readAhead_.size()) < kSqlBatch;
}

bool TCursorReading::Fetch(TSqlRow& row) { return fetchBatched(row); }

void TCursorReading::Reposition(int skip) {
    dropBatch();
    seekFrom_.clear();
    // the data set counts from a place in the cursor
    counted_ = 0;
    ownCounts_.clear();
    // the cursor moves when the next batch is fetched: a walk back asks
    // for the records before the window and then for the place after it
    moveTo_ = skip;
}

bool TCursorReading::MayMove(const TSqlRow& was, const TSqlRow& now) const { return changed(was, now); }

std::vector<int> TCursorReading::PlacesOf(const TSqlRow& row, bool byValues) {
    (void)byValues;  // by every column's value, the key's among them
    return numberedPlaces(statement_, {}, row);
}

void TCursorReading::ReadFromFirst() {
    if (wroteSinceDeclare_) move(0);
    Reposition(0);
    declaredAnew_ = false;
}

void TCursorReading::move(int skip) {
    QSqlQuery move(rows_.Db);
    if (wroteSinceDeclare_) {
        // the cursor's rows are those of its start: the data set's own
        // writes since then show only in a new one
        move.exec(QStringLiteral("CLOSE %1").arg(name_));
        if (!move.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name_, SqlWithoutTrailingSemicolon(statement_))))
            throw EDatabaseError(SqlFailureText(move.lastError()));
        wroteSinceDeclare_ = false;
        declaredAnew_ = true;
        ++numbering_;
        countedBefore_ = counted_.value_or(0);
        countsBefore_ = std::exchange(ownCounts_, {});
        counted_.reset();
    }
    if (!move.exec(QStringLiteral("MOVE ABSOLUTE %1 IN %2").arg(skip).arg(name_)))
        throw EDatabaseError(SqlFailureText(move.lastError()));
}

std::vector<TSqlRow> TCursorReading::rowsAt(int skip, int count) {
    std::vector<TSqlRow> rows;
    if (count <= 0) return rows;
    move(skip);
    QSqlQuery fetch(rows_.Db);
    if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_)))
        throw EDatabaseError(SqlFailureText(fetch.lastError()));
    rows_.FetchAll(fetch, rows);
    return rows;
}

int TCursorReading::placeOf(const TSqlRow& row, int expected) {
    if (wroteSinceDeclare_) move(0);
    if (!declaredAnew_) return expected;
    // a record read in this declaration stands where it was read: its
    // rows are one state of the table, where twins need no telling apart
    if (counted_ && readAt(row, expected - *counted_)) return expected - *counted_;
    // a record read before: found again by its values, and the data set's
    // count of the records read around it set against the cursor's places
    int before = expected;
    for (auto own = countsBefore_.rbegin(); own != countsBefore_.rend(); ++own)
        if (own->second > 0 ? before > own->first : before >= own->first) before -= own->second;
    const int place = findAgain(row, before - countedBefore_).Position;
    counted_ = expected - place;
    return place;
}

std::vector<TSqlRow> TCursorReading::rowsBefore(int end, int count) {
    std::vector<TSqlRow> rows;
    if (count <= 0) return rows;
    move(end + 1);
    QSqlQuery fetch(rows_.Db);
    if (!fetch.exec(QStringLiteral("FETCH BACKWARD %1 FROM %2").arg(count).arg(name_)))
        throw EDatabaseError(SqlFailureText(fetch.lastError()));
    rows_.FetchAll(fetch, rows);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<TSqlRow> TCursorReading::RowsAt(int skip, int count) {
    dropBatch();
    moveTo_ = -1;
    seekFrom_.clear();
    ownCounts_.clear();
    std::vector<TSqlRow> rows = rowsAt(skip, count);
    remember(rows, skip);
    counted_ = 0;
    return rows;
}

std::vector<TSqlRow> TCursorReading::RowsBefore(const TSqlRow& row, int skip, int count) {
    std::vector<TSqlRow> rows = rowsBeforeByPosition(row, skip, count);
    // fewer than asked: the first record reached, from which the data set
    // counts the records anew, as the cursor does
    if (static_cast<int>(rows.size()) < count) counted_ = 0;
    return rows;
}

void TCursorReading::SeekAfter(const TSqlRow& row, int skip) {
    dropBatch();
    moveTo_ = -1;
    seekFrom_ = row;
    seekSkip_ = skip;
}

void TCursorReading::Wrote() {
    wroteSinceDeclare_ = true;
    forgetBehind();
}
