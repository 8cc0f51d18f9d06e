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

std::unique_ptr<TSqlReading> TCursorReading::Anew() {
    // named after this cursor, which no other reading of the connection shares
    const QString name = QStringLiteral("%1_pass_%2").arg(name_).arg(++passes_);
    QSqlQuery declare(rows_.Db);
    if (!declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name, SqlWithoutTrailingSemicolon(statement_))))
        throw EDatabaseError(SqlFailureText(declare.lastError()));
    auto pass = std::make_unique<TCursorReading>(rows_, name, statement_);
    pass->RecordKey = RecordKey;
    pass->KeepsContext = KeepsContext;
    return pass;
}

QSqlQuery TCursorReading::fetchForward(int count) {
    QSqlQuery fetch(rows_.Db);
    if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_)))
        throw EDatabaseError(SqlFailureText(fetch.lastError()));
    if (rows_.Columns.empty()) {
        rows_.Columns = rows_.ColumnsOf(fetch);
        rows_.Columns.resize(rows_.Columns.size() - std::min(rows_.Columns.size(), static_cast<size_t>(rows_.HiddenCount())));
    }
    return fetch;
}

void TCursorReading::fetchOn(int count, std::vector<TSqlRow>& rows) {
    if (count <= 0) return;
    QSqlQuery fetch = fetchForward(count);
    rows_.FetchAll(fetch, rows, rows.size() + static_cast<size_t>(count));
}

void TCursorReading::readBatch() {
    // the batch's place: after the last one, or where the cursor moves
    int at = readAheadFrom_ != kNoPlace ? readAheadFrom_ + static_cast<int>(readAhead_.size()) : kNoPlace;
    dropBatch();
    bool moved = false;
    if (!seekFrom_.empty()) {
        // after a record: where it is counted
        seekFrom_.clear();
        at = seekSkip_ + 1;
        moved = true;
    } else if (moveTo_ >= 0) {
        at = moveTo_;
        moved = true;
    }
    moveTo_ = -1;
    const int most = batchRows();
    if (overlaid_) {
        // the records as the data set counts them, its writes among them
        readAhead_ = rowsAt(std::max(at, 0), most);
        learnBatch(readAhead_);
        at = std::max(at, 0);
    } else {
        if (moved) move(at);
        // the cursor stands after every record fetched: none is left unread
        QSqlQuery fetch = fetchForward(most);
        readAhead(fetch, most, false);
    }
    readAheadFrom_ = at;
    readAheadNumbering_ = numbering_;
    readAheadSerial_ = ++reads_;
    lastBatch_ = static_cast<int>(readAhead_.size()) < most;
}

bool TCursorReading::Fetch(TSqlRow& row) { return fetchBatched(row); }

void TCursorReading::Reposition(int skip) {
    dropBatch();
    seekFrom_.clear();
    // the cursor moves when the next batch is fetched: a walk back asks
    // for the records before the window and then for the place after it
    moveTo_ = skip;
}

std::vector<int> TCursorReading::PlacesOf(const TSqlRow& row, bool byValues) {
    (void)byValues;  // by every column's value, the key's among them
    return numberedPlaces(statement_, {}, row);
}

int TCursorReading::PlaceLaidOver(const TSqlRow& row) {
    // its row in the cursor, where the statement holds it once; then its
    // place among the pieces laid over the cursor's rows
    const std::vector<int> now = PlacesOf(row, false);
    if (now.size() != 1 || wroteSinceDeclare_) return -1;
    layOver();
    int at = 0;
    for (const TPiece& piece : pieces_) {
        if (piece.From != kOwnRow && now.front() >= piece.From && now.front() < piece.From + piece.Count)
            return at + now.front() - piece.From;
        at += piece.Count;
    }
    return -1;
}

std::vector<std::pair<int, TSqlRow>> TCursorReading::RowsLaidOver() const {
    std::vector<std::pair<int, TSqlRow>> rows;
    int at = 0;
    for (const TPiece& piece : pieces_) {
        if (piece.From == kOwnRow) rows.emplace_back(at, piece.Row);
        at += piece.Count;
    }
    return rows;
}

void TCursorReading::ReadFromFirst() {
    if (wroteSinceDeclare_) declare();
    Reposition(0);
}

void TCursorReading::declare() {
    // the cursor's rows are those of its declaration: the table as the data
    // set's writes (and other programs') left it shows in a new one
    QSqlQuery declare(rows_.Db);
    declare.exec(QStringLiteral("CLOSE %1").arg(name_));
    if (!declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name_, SqlWithoutTrailingSemicolon(statement_))))
        throw EDatabaseError(SqlFailureText(declare.lastError()));
    wroteSinceDeclare_ = false;
    overlaid_ = false;
    pieces_.clear();
    ++numbering_;
}

void TCursorReading::move(int skip) {
    QSqlQuery move(rows_.Db);
    if (!move.exec(QStringLiteral("MOVE ABSOLUTE %1 IN %2").arg(skip).arg(name_)))
        throw EDatabaseError(SqlFailureText(move.lastError()));
}

std::vector<TSqlRow> TCursorReading::rowsAt(int skip, int count) {
    std::vector<TSqlRow> rows;
    if (count <= 0) return rows;
    skip = std::max(skip, 0);
    if (!overlaid_) {
        move(skip);
        fetchOn(count, rows);
        return rows;
    }
    // piece by piece from the one that holds place skip
    int at = 0;
    for (const TPiece& piece : pieces_) {
        if (static_cast<int>(rows.size()) >= count) break;
        const int next = skip + static_cast<int>(rows.size());
        if (next < at + piece.Count) {
            const int from = next - at;
            const int take = std::min(piece.Count - from, count - static_cast<int>(rows.size()));
            if (piece.From == kOwnRow) {
                rows.push_back(piece.Row);
            } else {
                move(piece.From + from);
                const size_t had = rows.size();
                fetchOn(take, rows);
                // fewer than the cursor held when counted: it no longer
                // holds its rows (closed and declared again elsewhere)
                if (static_cast<int>(rows.size() - had) < take) throw EDatabaseError(LostPlaceText());
            }
        }
        at += piece.Count;
    }
    return rows;
}

std::vector<TSqlRow> TCursorReading::rowsBefore(int end, int count) {
    std::vector<TSqlRow> rows;
    count = std::min(count, end);
    if (count <= 0) return rows;
    if (overlaid_) return rowsAt(end - count, count);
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
    seekFrom_.clear();
    std::vector<TSqlRow> rows = rowsAt(skip, count);
    remember(rows, skip);
    // a fetch reads on after them
    moveTo_ = std::max(skip, 0) + static_cast<int>(rows.size());
    return rows;
}

std::vector<TSqlRow> TCursorReading::RowsToShow(int skip, int count) {
    std::vector<TSqlRow> rows;
    if (count <= 0 || skip < 0) return rows;
    QSqlQuery shown(rows_.Db);
    rows_.Run(shown,
              QStringLiteral("SELECT * FROM %1 AS quell_shown LIMIT %2 OFFSET %3")
                  .arg(SqlInParentheses(statement_), QString::number(count), QString::number(skip)),
              {});
    rows_.FetchAll(shown, rows, static_cast<size_t>(count));
    return rows;
}

std::vector<TSqlRow> TCursorReading::RowsBefore(const TSqlRow& row, int skip, int count) {
    return rowsBeforeByPosition(row, skip, count);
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

void TCursorReading::layOver() {
    if (overlaid_) return;
    // the rows the cursor holds, counted once by moving past them
    QSqlQuery count(rows_.Db);
    if (!count.exec(QStringLiteral("MOVE ABSOLUTE 0 IN %1").arg(name_)) ||
        !count.exec(QStringLiteral("MOVE FORWARD ALL IN %1").arg(name_)))
        throw EDatabaseError(SqlFailureText(count.lastError()));
    const int held = count.numRowsAffected();
    if (held < 0) throw EDatabaseError(LostPlaceText());
    // from here every batch names its place (the cursor stands at its end)
    pieces_.assign(1, TPiece{0, held, {}});
    overlaid_ = true;
}

size_t TCursorReading::split(int place) {
    int at = 0;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const int count = pieces_[i].Count;
        if (place < at + count) {
            const int k = place - at;
            if (k <= 0) return i;
            // only a run of the cursor's rows holds more than one
            TPiece rest{pieces_[i].From + k, count - k, {}};
            pieces_[i].Count = k;
            pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
            return i + 1;
        }
        at += count;
    }
    return pieces_.size();
}

void TCursorReading::shiftAfter(int place, int delta) {
    // a record the data set wrote was read already: the records read ahead
    // and not yet handed over come after it (else they are read again)
    if (readAheadFrom_ != kNoPlace) {
        const int next = readAheadFrom_ + static_cast<int>(readAheadAt_);
        if (place < next || (delta > 0 && place == next)) {
            readAheadFrom_ += delta;
        } else if (readAheadAt_ < readAhead_.size()) {
            dropBatch();
            moveTo_ = next;
        }
    }
    if (moveTo_ >= 0 && (place < moveTo_ || (delta > 0 && place == moveTo_))) moveTo_ += delta;
    if (!seekFrom_.empty() && place <= seekSkip_) seekSkip_ += delta;
}

void TCursorReading::Inserted(const TSqlRow& row, int place) {
    layOver();
    const size_t i = split(place);
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i), TPiece{kOwnRow, 1, row});
    shiftAfter(place, 1);
}

void TCursorReading::Deleted(const TSqlRow& row, int place) {
    (void)row;
    layOver();
    const size_t i = split(place);
    if (i < pieces_.size()) {
        TPiece& piece = pieces_[i];
        if (piece.From != kOwnRow && piece.Count > 1) {
            ++piece.From;
            --piece.Count;
        } else {
            pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    shiftAfter(place, -1);
}

void TCursorReading::Rewrote(const TSqlRow& was, const TSqlRow& now, int place) {
    TSqlReading::Rewrote(was, now, place);
    layOver();
    split(place + 1);
    const size_t i = split(place);
    if (i < pieces_.size()) pieces_[i] = TPiece{kOwnRow, 1, now};
    shiftAfter(place, 0);
}

int TCursorReading::PlaceByTheDatabase(int place) {
    int earlier = 0;
    int at = 0;
    for (const TPiece& piece : pieces_) {
        if (at >= place) break;
        if (piece.From == kOwnRow) {
            // where no other row holds its values, the database tells
            try {
                const std::vector<int> now = PlacesOf(piece.Row, true);
                if (now.size() == 1 && now.front() >= place) ++earlier;
            } catch (const EDatabaseError&) {
            }
        }
        at += piece.Count;
    }
    return place - earlier;
}
