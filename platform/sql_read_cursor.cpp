#include "platform/sql_reading.h"

#include <QtSql/QSqlError>
#include <algorithm>
#include <iterator>

TCursorReading::TCursorReading(TSqlRows& rows, QString name, QString statement)
    : TSqlReading(rows), name_(std::move(name)), statement_(std::move(statement)) {}

TCursorReading::~TCursorReading() {
    try {
        if (rows_.Db.isValid() && rows_.Db.isOpen()) QSqlQuery(rows_.Db).exec(QStringLiteral("CLOSE %1").arg(name_));
    } catch (...) {}
}

void TCursorReading::readBatch() {
    readAhead_.clear();
    readAheadAt_ = 0;
    if (moveTo_ >= 0) {
        move(moveTo_);
        moveTo_ = -1;
    }
    QSqlQuery fetch(rows_.Db);
    if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kSqlBatch).arg(name_)))
        throw EDatabaseError(SqlFailureText(fetch.lastError()));
    if (rows_.Columns.empty()) {
        rows_.Columns = rows_.ColumnsOf(fetch);
        rows_.Columns.resize(rows_.Columns.size() - std::min(rows_.Columns.size(), static_cast<size_t>(rows_.HiddenCount())));
    }
    TSqlRow row;
    while (rows_.Fetch(fetch, row)) readAhead_.push_back(row);
    lastBatch_ = static_cast<int>(readAhead_.size()) < kSqlBatch;
}

bool TCursorReading::Fetch(TSqlRow& row) {
    if (readAheadAt_ >= readAhead_.size()) {
        if (lastBatch_) {
            readAhead_.clear();
            readAheadAt_ = 0;
            return false;
        }
        readBatch();
        if (readAhead_.empty()) return false;
    }
    row = std::move(readAhead_[readAheadAt_++]);
    return true;
}

void TCursorReading::Reposition(int skip) {
    readAhead_.clear();
    readAheadAt_ = 0;
    lastBatch_ = false;
    // the cursor moves when the next batch is fetched: a walk back asks
    // for the records before the window and then for the place after it
    moveTo_ = skip;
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
    }
    if (!move.exec(QStringLiteral("MOVE ABSOLUTE %1 IN %2").arg(skip).arg(name_)))
        throw EDatabaseError(SqlFailureText(move.lastError()));
}

std::vector<TSqlRow> TCursorReading::RowsAt(int skip, int count) {
    std::vector<TSqlRow> rows;
    if (count <= 0) return rows;
    TSqlRow row;
    readAhead_.clear();
    readAheadAt_ = 0;
    moveTo_ = -1;
    const int end = skip + count;
    if (wroteSinceDeclare_) forgetBehind();
    const int kept = static_cast<int>(behind_.size());
    if (skip < behindAt_ || end > behindAt_ + kept) {
        // a batch that ends with the records asked for (or with the ones
        // kept, when they follow), fetched backward from the one after it:
        // a walk back finds the cursor there already (where the last step
        // back left it), so the server reads each record once, a batch per
        // round trip as forward
        const bool follows = kept > 0 && skip < behindAt_ && end >= behindAt_ && end <= behindAt_ + kept;
        if (!follows) forgetBehind();
        const int readEnd = follows ? behindAt_ : end;
        const int from = std::max(0, std::min(skip, readEnd - kSqlBatch));
        move(readEnd + 1);
        QSqlQuery fetch(rows_.Db);
        if (!fetch.exec(QStringLiteral("FETCH BACKWARD %1 FROM %2").arg(readEnd - from).arg(name_)))
            throw EDatabaseError(SqlFailureText(fetch.lastError()));
        std::vector<TSqlRow> batch;
        while (rows_.Fetch(fetch, row)) batch.push_back(row);
        behind_.insert(behind_.begin(), std::make_move_iterator(batch.rbegin()), std::make_move_iterator(batch.rend()));
        behindAt_ = readEnd - static_cast<int>(batch.size());
    }
    // the records after the ones asked for are the window's now
    behind_.resize(static_cast<size_t>(std::clamp(end - behindAt_, 0, static_cast<int>(behind_.size()))));
    for (int i = std::max(0, skip - behindAt_); i < static_cast<int>(behind_.size()); ++i)
        rows.push_back(behind_[static_cast<size_t>(i)]);
    return rows;
}

void TCursorReading::Wrote() {
    wroteSinceDeclare_ = true;
    forgetBehind();
}

void TCursorReading::forgetBehind() {
    behind_.clear();
    behindAt_ = -1;
}
