#include "platform/sql_reading.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <algorithm>
#include <iterator>

namespace {
// The terms of a statement's closing ORDER BY when each is a plain column
// name with ASC or DESC: (name, descending). False when there is an ORDER BY
// of any other form; true and none when there is no ORDER BY.
bool plainOrderTerms(const QString& sql, std::vector<std::pair<QString, bool>>& terms) {
    static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    for (auto it = orderBy.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        at = m.capturedEnd();
    }
    if (at < 0) return true;
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*(?:(?:"[^"]+"|`[^`]+`|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*\.\s*)?)"
                       R"(("[^"]+"|`[^`]+`|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*(asc|desc)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : SqlWithoutTrailingSemicolon(sql.mid(at)).split(u',')) {
        const auto m = term.match(part);
        if (!m.hasMatch()) return false;
        QString name = m.captured(1);
        const QString lower = name.toLower();
        if (lower == QLatin1String("limit") || lower == QLatin1String("collate") || lower == QLatin1String("nulls")) return false;
        if (name.startsWith(u'"') || name.startsWith(u'`') || name.startsWith(u'[')) name = name.mid(1, name.size() - 2);
        terms.emplace_back(name, m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
    }
    return true;
}
} // namespace

std::vector<TSqlSeekTerm> SqlSeekPlan(const TSqlRows& rows, const std::vector<int>& key, const QString& sql,
                                      const QString& table, bool own, const QStringList& order) {
    std::vector<TSqlSeekTerm> seek;
    if (key.empty()) return seek;
    std::vector<std::pair<QString, bool>> terms;
    if (own) {
        for (const QString& name : order) terms.emplace_back(name, false);
    } else if (!plainOrderTerms(sql, terms)) {
        return seek;
    }
    // without an order of its own a SQLite statement shows the records as
    // the table keeps them, by row id: the key orders them so only when it is
    // the row id (a PostgreSQL table is read by key only in its key's order)
    if (terms.empty() && !rows.RowIdAfter && rows.Sqlite() && !SqlKeyIsRowId(rows.Db, table)) return seek;
    for (const auto& [name, descending] : terms) {
        const int c = SqlColumnNamed(rows.Columns, name);
        if (c < 0) return seek;
        seek.push_back({c, descending});
    }
    // the key after the order's columns makes the order total
    for (int c : key)
        if (std::none_of(seek.begin(), seek.end(), [c](const TSqlSeekTerm& t) { return t.Column == c; }))
            seek.push_back({c, false});
    return seek;
}

TBatchReading::TBatchReading(TSqlRows& rows, QString from, std::vector<QVariant> values, QStringList order,
                             std::vector<TSqlSeekTerm> seek, std::vector<int> key)
    : TSqlReading(rows), from_(std::move(from)), values_(std::move(values)), order_(std::move(order)),
      seek_(std::move(seek)), key_(std::move(key)) {}

QString TBatchReading::termName(const TSqlSeekTerm& term) const {
    const size_t c = static_cast<size_t>(term.Column);
    return c < rows_.Columns.size() ? rows_.Quoted(rows_.Columns[c].Name) : rows_.IdentityName();
}

QString TBatchReading::orderClause(bool reversed) const {
    QStringList parts;
    if (!seek_.empty()) {
        for (const TSqlSeekTerm& t : seek_)
            parts << termName(t) + (t.Descending != reversed ? QStringLiteral(" DESC") : QString());
    } else {
        parts = order_;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// The records after (or before) row in the seek order: for each term, the
// ones equal on the terms before it and past it on this one. SQLite orders
// null before every value.
QString TBatchReading::seekCondition(const TSqlRow& row, bool after, std::vector<QVariant>& bound) const {
    if (!rows_.Sqlite() && seek_.size() > 1) {
        // PostgreSQL: a key of several columns in its index's order is one
        // row comparison, which the index answers where the expanded form
        // would have it scanned from its start for every batch
        QStringList names, marks;
        std::vector<QVariant> values;
        for (const TSqlSeekTerm& t : seek_) {
            const size_t c = static_cast<size_t>(t.Column);
            const QVariant v = c < row.size() ? row[c] : QVariant();
            if (t.Descending || !v.isValid() || v.isNull() || std::find(key_.begin(), key_.end(), t.Column) == key_.end())
                break;
            names << termName(t);
            marks << QStringLiteral("?");
            values.push_back(v);
        }
        if (values.size() == seek_.size()) {
            bound.insert(bound.end(), values.begin(), values.end());
            return QStringLiteral("(%1) %2 (%3)")
                .arg(names.join(QStringLiteral(", ")), after ? QStringLiteral(">") : QStringLiteral("<"), marks.join(QStringLiteral(", ")));
        }
    }
    QStringList any;
    QStringList equal;
    std::vector<QVariant> equalValues;
    for (const TSqlSeekTerm& t : seek_) {
        const QString name = termName(t);
        const size_t c = static_cast<size_t>(t.Column);
        const QVariant v = c < row.size() ? row[c] : QVariant();
        const bool isNull = !v.isValid() || v.isNull();
        // nulls come first in this term's direction of reading; a key has
        // none (and a comparison without IS NULL uses its index)
        const bool nullsFirst = t.Descending != after;
        const bool keyTerm = std::find(key_.begin(), key_.end(), t.Column) != key_.end();
        QString past;
        if (isNull) {
            if (nullsFirst) past = name + QStringLiteral(" IS NOT NULL");
        } else {
            const QString op = (t.Descending != after) ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
            past = nullsFirst || keyTerm ? QStringLiteral("(%1%2)").arg(name, op)
                                         : QStringLiteral("(%1%2 OR %1 IS NULL)").arg(name, op);
        }
        if (!past.isEmpty()) {
            QStringList conj = equal;
            conj << past;
            any << QStringLiteral("(%1)").arg(conj.join(QStringLiteral(" AND ")));
            bound.insert(bound.end(), equalValues.begin(), equalValues.end());
            if (!isNull) bound.push_back(v);
        }
        if (isNull) {
            equal << name + QStringLiteral(" IS NULL");
        } else {
            equal << name + QStringLiteral(" = ?");
            equalValues.push_back(v);
        }
    }
    return any.isEmpty() ? QStringLiteral("1 = 0") : any.join(QStringLiteral(" OR "));
}

void TBatchReading::readBatch() {
    readAhead_.clear();
    readAheadAt_ = 0;
    TSqlRow row;
    std::vector<QVariant> bound = values_;
    QString sql = from_;
    if (!after_.empty()) sql += QStringLiteral(" WHERE ") + seekCondition(after_, true, bound);
    // by position after records the data set inserted: each may lie before
    // the next batch or after it, so the batch starts at the last record read
    // and goes on past the first of the next few that equals it
    const int inserted = after_.empty() && skip_ > 0 && !batchLast_.empty() ? insertedSinceBatch_ : 0;
    const int from = inserted > 0 ? skip_ - 1 : skip_;
    sql += orderClause(false) + QStringLiteral(" LIMIT %1").arg(kSqlBatch + (inserted > 0 ? inserted + 1 : 0));
    if (after_.empty() && from > 0) sql += QStringLiteral(" OFFSET %1").arg(from);
    int passed = 0;  // rows read again before the batch
    {
        QSqlQuery batch(rows_.Db);
        rows_.Run(batch, sql, bound);
        if (inserted > 0) {
            std::vector<TSqlRow> head;
            while (static_cast<int>(head.size()) <= inserted && rows_.Fetch(batch, row)) head.push_back(row);
            passed = 1;
            for (size_t i = 0; i < head.size(); ++i)
                if (head[i] == batchLast_) {
                    passed = static_cast<int>(i) + 1;
                    break;
                }
            for (size_t i = static_cast<size_t>(passed); i < head.size(); ++i) readAhead_.push_back(std::move(head[i]));
        }
        while (static_cast<int>(readAhead_.size()) < kSqlBatch && rows_.Fetch(batch, row)) readAhead_.push_back(row);
    }  // the statement ends here
    if (!after_.empty() && rows_.StaleIdentity(after_, readAhead_)) {
        // the rows were numbered anew since after_ was read: from its
        // place on, and by the new numbers after that
        Reposition(afterSkip_);
        readBatch();
        return;
    }
    insertedSinceBatch_ = 0;
    lastBatch_ = static_cast<int>(readAhead_.size()) < kSqlBatch;
    if (!seek_.empty() && !readAhead_.empty()) {
        afterSkip_ = (after_.empty() ? from + passed : afterSkip_) + static_cast<int>(readAhead_.size());
        after_ = readAhead_.back();
    } else {
        skip_ = from + passed + static_cast<int>(readAhead_.size());
        if (!readAhead_.empty()) batchLast_ = readAhead_.back();
    }
}

bool TBatchReading::Fetch(TSqlRow& row) {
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

void TBatchReading::Reposition(int skip) {
    readAhead_.clear();
    readAheadAt_ = 0;
    lastBatch_ = false;
    // the next fetch reads the batch
    after_.clear();
    skip_ = skip;
    batchLast_.clear();
    insertedSinceBatch_ = 0;
}

std::vector<TSqlRow> TBatchReading::RowsAt(int skip, int count) {
    if (count <= 0) return {};
    if (!seek_.empty()) return TSqlReading::RowsAt(skip, count);
    std::vector<TSqlRow> rows;
    TSqlRow row;
    std::vector<QVariant> bound = values_;
    QSqlQuery at(rows_.Db);
    rows_.Run(at, from_ + orderClause(false) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(skip), bound);
    while (static_cast<int>(rows.size()) < count && rows_.Fetch(at, row)) rows.push_back(row);
    return rows;
}

std::vector<TSqlRow> TBatchReading::RowsBefore(const TSqlRow& row, int skip, int count) {
    std::vector<TSqlRow> rows;
    if (!CanSeek() || count <= 0) return rows;
    if (behindNext_ != row) forgetBehind();
    if (static_cast<int>(behind_.size()) < count && !behindToStart_) {
        // a batch before the record (or before the ones kept), as many as a
        // batch forward reads: each statement may have to sort the table
        const int want = std::max(count - static_cast<int>(behind_.size()), kSqlBatch);
        const TSqlRow from = behind_.empty() ? row : behind_.front();
        std::vector<QVariant> bound = values_;
        const QString sql = from_ + QStringLiteral(" WHERE ") + seekCondition(from, false, bound) + orderClause(true) +
                            QStringLiteral(" LIMIT %1").arg(want);
        std::vector<TSqlRow> batch;
        TSqlRow one;
        {
            QSqlQuery before(rows_.Db);
            rows_.Run(before, sql, bound);
            while (static_cast<int>(batch.size()) < want && rows_.Fetch(before, one)) batch.push_back(one);
        }
        if (rows_.StaleIdentity(from, batch)) {
            // the rows were numbered anew since they were read: the ones at
            // the places before row
            forgetBehind();
            const int first = std::max(0, skip - count);
            if (skip - first <= 0) return rows;
            bound = values_;
            QSqlQuery at(rows_.Db);
            rows_.Run(at, from_ + orderClause(false) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(skip - first).arg(first),
                      bound);
            while (rows_.Fetch(at, one)) rows.push_back(one);
            return rows;
        }
        behindToStart_ = static_cast<int>(batch.size()) < want;
        behind_.insert(behind_.begin(), std::make_move_iterator(batch.rbegin()), std::make_move_iterator(batch.rend()));
    }
    const size_t take = std::min(behind_.size(), static_cast<size_t>(count));
    rows.assign(std::make_move_iterator(behind_.end() - static_cast<std::ptrdiff_t>(take)),
                std::make_move_iterator(behind_.end()));
    behind_.resize(behind_.size() - take);
    behindNext_ = rows.empty() ? TSqlRow() : rows.front();
    return rows;
}

void TBatchReading::SeekAfter(const TSqlRow& row, int skip) {
    if (!CanSeek()) return;
    readAhead_.clear();
    readAheadAt_ = 0;
    lastBatch_ = false;
    after_ = row;
    afterSkip_ = skip + 1;
    skip_ = 0;
    batchLast_.clear();
    insertedSinceBatch_ = 0;
}

void TBatchReading::Inserted() {
    if (byPosition()) ++insertedSinceBatch_;
}

void TBatchReading::Deleted() {
    // by position: the record was read, so the next batch starts one earlier
    if (byPosition() && skip_ > 0) --skip_;
    // by key: the record lay at or before the last one read
    if (!after_.empty() && afterSkip_ > 0) --afterSkip_;
}

void TBatchReading::forgetBehind() {
    behind_.clear();
    behindNext_.clear();
    behindToStart_ = false;
}
