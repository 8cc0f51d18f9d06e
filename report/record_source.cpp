/*
 * Rows are read through visible_, the indices of the rows that pass Filter, which First rebuilds
 * before rewinding; Next and FieldValue walk that list, so First must run before reading.
 * RecordCount applies Filter anew to every row.
 */
#include "report/record_source.h"

void TMemoryRecords::First() {
    visible_.clear();
    for (size_t i = 0; i < Rows.size(); ++i)
        if (!Filter || Filter(Rows[i])) visible_.push_back(i);
    pos_ = 0;
}

void TMemoryRecords::Next() {
    if (pos_ < visible_.size()) ++pos_;
}

int TMemoryRecords::RecordCount() const {
    if (!Filter) return static_cast<int>(Rows.size());
    int n = 0;
    for (const QVariantList& row : Rows) n += Filter(row) ? 1 : 0;
    return n;
}

QVariant TMemoryRecords::FieldValue(const QString& field) const {
    if (Eof()) return {};
    qsizetype column = -1;
    // Names match case-insensitively and the first match wins; a row shorter than Fields gives an
    // invalid value.
    for (qsizetype i = 0; i < Fields.size() && column < 0; ++i)
        if (Fields[i].compare(field, Qt::CaseInsensitive) == 0) column = i;
    const QVariantList& row = Rows[visible_[pos_]];
    return column >= 0 && column < row.size() ? row[column] : QVariant();
}
