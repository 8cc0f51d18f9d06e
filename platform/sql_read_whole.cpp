/*
 * The default RowsAt repositions, then fetches up to count records; a whole reading fetches from
 * its running query, else moves out each record read at once.
 */
#include "platform/sql_reading.h"

std::vector<TSqlRow> TSqlReading::RowsAt(int skip, int count) {
    Reposition(skip);
    std::vector<TSqlRow> rows;
    TSqlRow row;
    while (static_cast<int>(rows.size()) < count && Fetch(row)) rows.push_back(std::move(row));
    return rows;
}

TWholeReading::TWholeReading(TSqlRows& rows, std::optional<QSqlQuery> query, std::vector<TSqlRow> read)
    : TSqlReading(rows), query_(std::move(query)), read_(std::move(read)) {}

size_t TWholeReading::HeldBytes() const {
    size_t bytes = TSqlReading::HeldBytes();
    // Only records from at_ on still count, because Fetch moved the earlier ones out.
    for (size_t i = at_; i < read_.size(); ++i) bytes += SqlRowBytes(read_[i]);
    return bytes;
}

bool TWholeReading::Fetch(TSqlRow& row) {
    if (query_) return rows_.Fetch(*query_, row);
    if (at_ >= read_.size()) {
        // At the end, read_ is emptied and at_ is reset, so every later call returns false.
        read_.clear();
        at_ = 0;
        return false;
    }
    row = std::move(read_[at_++]);
    return true;
}
