#include "platform/sql_reading.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtSql/QSqlError>
#include <algorithm>
#include <iterator>

namespace {
// The terms of a statement's closing ORDER BY when each is a plain column
// name of the result with ASC or DESC: (name, descending). False when there
// is an ORDER BY of any other form, a name qualified by its table among them
// (the result may give that name to another value); true and none when there
// is no ORDER BY.
bool plainOrderTerms(const QString& sql, std::vector<std::pair<QString, bool>>& terms) {
    static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
    const QString clauses = SqlClausesOnly(sql);
    qsizetype at = -1;
    for (auto it = orderBy.globalMatch(clauses); it.hasNext();) {
        const auto m = it.next();
        at = m.capturedEnd();
    }
    if (at < 0) return true;
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*("[^"]+"|`[^`]+`|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*(asc|desc)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : SqlWithoutTrailingSemicolon(clauses.mid(at)).split(u',')) {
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
        if (c < 0) return {};
        seek.push_back({c, descending});
    }
    // the key after the order's columns makes the order total
    for (int c : key)
        if (std::none_of(seek.begin(), seek.end(), [c](const TSqlSeekTerm& t) { return t.Column == c; }))
            seek.push_back({c, false});
    return seek;
}

bool SqlHasPlainOrder(const QString& sql) {
    std::vector<std::pair<QString, bool>> terms;
    return plainOrderTerms(sql, terms) && !terms.empty();
}

QString SqlOrderedByKeyToo(const TSqlRows& rows, const QString& sql, const QStringList& columns, const QStringList& key) {
    std::vector<std::pair<QString, bool>> terms;
    if (key.isEmpty() || !plainOrderTerms(sql, terms) || terms.empty()) return sql;
    const auto once = [&](const QString& name) { return columns.count(name) == 1; };
    QStringList parts;
    for (const auto& [name, descending] : terms) {
        if (!once(name)) return sql;
        parts << rows.Quoted(name) + (descending ? QStringLiteral(" DESC") : QString());
    }
    bool added = false;
    for (const QString& k : key) {
        if (!once(k)) return sql;
        if (std::none_of(terms.begin(), terms.end(), [&](const auto& t) { return t.first == k; })) {
            parts << rows.Quoted(k);
            added = true;
        }
    }
    if (!added) return sql;
    return QStringLiteral("SELECT * FROM %1 AS quell_rows ORDER BY %2").arg(SqlInParentheses(sql), parts.join(QStringLiteral(", ")));
}

TBatchReading::TBatchReading(TSqlRows& rows, QString from, std::vector<QVariant> values, QStringList order,
                             std::vector<TSqlSeekTerm> seek, std::vector<int> key)
    : TSqlReading(rows), from_(std::move(from)), values_(std::move(values)), order_(std::move(order)),
      seek_(std::move(seek)), key_(std::move(key)) {}

std::unique_ptr<TSqlReading> TBatchReading::Anew() {
    auto pass = std::make_unique<TBatchReading>(rows_, from_, values_, order_, seek_, key_);
    pass->StatementOrders = StatementOrders;
    pass->RecordKey = RecordKey;
    pass->KeepsContext = KeepsContext;
    return pass;
}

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
    dropBatch();
    if (byPosition()) {
        readBatchByPosition();
        return;
    }
    std::optional<TSqlReadStep> step;
    const int most = batchRows();
    bool cut = false;
    for (int tries = 0;; ++tries) {
        std::vector<QVariant> bound = values_;
        const QString sql = from_ + QStringLiteral(" WHERE ") + seekCondition(after_, true, bound) + orderClause(false) +
                            QStringLiteral(" LIMIT %1").arg(most);
        {
            QSqlQuery& batch = runBatch(sql, bound);
            // the statement ends after its batch (SQLite's stays prepared for the next)
            const auto end = qScopeGuard([this] {
                if (batchSql_.isEmpty()) batch_.reset();
                else batch_->finish();
            });
            cut = readAhead(batch, most, true);
        }
        if (!rows_.StaleIdentity(after_, readAhead_)) break;
        readAhead_.clear();
        // (within one step the numbering stays: never a batch of another)
        if (tries == 2) throw EDatabaseError(LostPlaceText());
        // the rows were numbered anew since after_ was read (VACUUM): on
        // after the record where it is now, found again and read after in
        // one step
        if (!step) step.emplace(rows_);
        tablesKept(changeStamp(), false);
        const TPlace place = findAgain(after_, afterSkip_ - 1, std::nullopt, true);
        after_ = place.Row;
        afterSkip_ = place.Position + 1;
    }
    lastBatch_ = !cut && static_cast<int>(readAhead_.size()) < most;
    readAheadFrom_ = afterSkip_;
    if (!readAhead_.empty()) {
        afterSkip_ += static_cast<int>(readAhead_.size());
        after_ = readAhead_.back();
    }
}

QSqlQuery& TBatchReading::runBatch(const QString& sql, const std::vector<QVariant>& bound) {
    // SQLite's statement is kept (PostgreSQL would refuse a kept SELECT * once
    // another program changed the table's columns, failing a transaction)
    if (batch_ && batchSql_ == sql) {
        for (size_t i = 0; i < bound.size(); ++i) batch_->bindValue(static_cast<int>(i), bound[i]);
        if (batch_->exec()) return *batch_;
        // the database's refusal; else the statement went with its connection,
        // which was closed and opened again since: prepared anew
        if (!batch_->lastError().nativeErrorCode().isEmpty()) throw EDatabaseError(rows_.FailureText(batch_->lastError()));
    }
    batchSql_.clear();
    batch_.emplace(rows_.Db);
    rows_.Run(*batch_, sql, bound);
    if (rows_.Sqlite()) batchSql_ = sql;
    return *batch_;
}

void TBatchReading::readBatchByPosition() {
    // after the last record read, where it is now (found again and read
    // after in one step); the first batch (and one after a reposition) from
    // the place counted
    int from = skip_;
    const TSqlReadStep step(rows_);
    const auto stamp = changeStamp();
    orderKept(stamp, batchLast_.empty() && skip_ == 0);
    if (!batchLast_.empty()) from = placeAfterDrift(batchLast_, skip_ - 1, drift(stamp), reorderedSince(stamp)) + 1;
    const int most = batchRows();
    const bool cut = readAheadAt(from, most);
    readUnder(stamp);
    readAheadFrom_ = from;
    if (batchLast_.empty()) countedFromStart(stamp);
    lastBatch_ = !cut && static_cast<int>(readAhead_.size()) < most;
    skip_ = from + static_cast<int>(readAhead_.size());
    if (readAhead_.empty()) return;
    if (!seek_.empty()) {
        // by key from here on
        afterSkip_ = skip_;
        after_ = readAhead_.back();
    } else {
        batchLast_ = readAhead_.back();
    }
}

void TBatchReading::runAt(QSqlQuery& at, int skip, int count) {
    std::vector<QVariant> bound = values_;
    QString sql = from_ + orderClause(false) + QStringLiteral(" LIMIT %1").arg(count);
    if (skip > 0) sql += QStringLiteral(" OFFSET %1").arg(skip);
    rows_.Run(at, sql, bound);
}

bool TBatchReading::readAheadAt(int skip, int count) {
    readAhead_.clear();
    if (count <= 0) return false;
    QSqlQuery at(rows_.Db);
    runAt(at, skip, count);
    return readAhead(at, count, true);
}

std::vector<TSqlRow> TBatchReading::rowsAt(int skip, int count) {
    std::vector<TSqlRow> rows;
    if (count <= 0) return rows;
    QSqlQuery at(rows_.Db);
    runAt(at, skip, count);
    rows_.FetchAll(at, rows, static_cast<size_t>(count));
    return rows;
}

bool TBatchReading::Fetch(TSqlRow& row) { return fetchBatched(row); }

void TBatchReading::Reposition(int skip) {
    dropBatch();
    // the next fetch reads the batch
    after_.clear();
    skip_ = skip;
    batchLast_.clear();
}

std::vector<TSqlRow> TBatchReading::RowsAt(int skip, int count) {
    if (count <= 0) return {};
    if (!seek_.empty()) return TSqlReading::RowsAt(skip, count);
    // read from where the data set numbers its records, as a reposition
    const TSqlReadStep step(rows_);
    const auto stamp = changeStamp();
    orderKept(stamp, skip == 0);
    std::vector<TSqlRow> rows = rowsAt(skip, count);
    readUnder(stamp);
    countedFromStart(stamp);
    remember(rows, skip);
    return rows;
}

std::vector<TSqlRow> TBatchReading::RowsBefore(const TSqlRow& row, int skip, int count) {
    if (seek_.empty()) return rowsBeforeByPosition(row, skip, count);
    if (count <= 0) return {};
    if (behindNext_ != row) forgetBehind();
    if (static_cast<int>(behind_.size()) < count && !behindToStart_) {
        // a batch before the record (or before the ones kept), as many as a
        // batch forward reads: each statement may have to sort the table
        const int want = std::max(count - static_cast<int>(behind_.size()), batchRows());
        TSqlRow from = behind_.empty() ? row : behind_.front();
        std::vector<TSqlRow> batch;
        std::optional<TSqlReadStep> step;
        for (int tries = 0;; ++tries) {
            std::vector<QVariant> bound = values_;
            const QString sql = from_ + QStringLiteral(" WHERE ") + seekCondition(from, false, bound) + orderClause(true) +
                                QStringLiteral(" LIMIT %1").arg(want);
            {
                QSqlQuery before(rows_.Db);
                rows_.Run(before, sql, bound);
                rows_.FetchAll(before, batch, static_cast<size_t>(want));
            }
            if (!rows_.StaleIdentity(from, batch)) break;
            batch.clear();
            if (tries == 2) throw EDatabaseError(LostPlaceText());
            // the rows were numbered anew since they were read (VACUUM):
            // before the record where it is now, in one step
            if (!step) step.emplace(rows_);
            tablesKept(changeStamp(), false);
            from = findAgain(from, skip - static_cast<int>(behind_.size()), std::nullopt, true).Row;
            if (!behind_.empty()) behind_.front() = from;
        }
        behindToStart_ = static_cast<int>(batch.size()) < want;
        std::reverse(batch.begin(), batch.end());
        // the records before the first one kept, as counted
        const int first = skip - static_cast<int>(behind_.size()) - static_cast<int>(batch.size());
        remember(batch, first);
        behind_.insert(behind_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    }
    return takeBehind(count);
}

void TBatchReading::SeekAfter(const TSqlRow& row, int skip) {
    dropBatch();
    if (seek_.empty()) {
        // by position: after the record where it is found again
        after_.clear();
        batchLast_ = row;
        skip_ = skip + 1;
        return;
    }
    after_ = row;
    afterSkip_ = skip + 1;
    skip_ = 0;
    batchLast_.clear();
}

void TBatchReading::Wrote() {
    TSqlReading::Wrote();
    if (byPosition() || readAheadAt_ >= readAhead_.size()) return;
    // the last record fetched was handed over: it is the one just before the
    // next one read ahead, as the table is before the write
    TSqlRow next = readAhead_[readAheadAt_];
    int nextSkip = afterSkip_ - static_cast<int>(readAhead_.size() - readAheadAt_);
    const TSqlReadStep step(rows_);
    if (rows_.StaleIdentity(next, {})) {
        // the rows were numbered anew since it was read (VACUUM): before it
        // where it is now, found again by its values; where that cannot be
        // told, the batch read ahead stays and the next one finds its place
        try {
            tablesKept(changeStamp(), false);
            const TPlace place = findAgain(next, nextSkip, std::nullopt, true);
            next = place.Row;
            nextSkip = place.Position;
        } catch (const EDatabaseError&) {
            return;
        }
    }
    std::vector<QVariant> bound = values_;
    const QString sql = from_ + QStringLiteral(" WHERE ") + seekCondition(next, false, bound) + orderClause(true) +
                        QStringLiteral(" LIMIT 1");
    std::vector<TSqlRow> last;
    {
        QSqlQuery before(rows_.Db);
        rows_.Run(before, sql, bound);
        rows_.FetchAll(before, last, 1);
    }
    if (last.empty()) return;  // nothing fetched before it
    afterSkip_ = nextSkip;
    dropBatch();
    after_ = std::move(last.front());
}

void TBatchReading::Deleted(const TSqlRow& row, int place) {
    // a record the data set read: the next batch starts one earlier, after
    // the record before it when it was the last one read (the records read
    // hold none this data set deleted, so that one is still there; none
    // known: by position from the records counted before it)
    TSqlRow previous = before(row);
    forgetDeleted(row, place);
    if (byPosition()) {
        if (skip_ > 0) --skip_;
        if (!batchLast_.empty() && row == batchLast_) batchLast_ = std::move(previous);
        return;
    }
    if (afterSkip_ > 0) --afterSkip_;
    if (row == after_ && !previous.empty()) after_ = std::move(previous);
}

void TBatchReading::Rewrote(const TSqlRow& was, const TSqlRow& now, int place) {
    TSqlReading::Rewrote(was, now, place);
    if (!after_.empty() && sameRow(after_, was)) {
        // by key: where the order's values stay, so does its place
        const bool stays = std::all_of(seek_.begin(), seek_.end(), [&](const TSqlSeekTerm& t) {
            const size_t c = static_cast<size_t>(t.Column);
            return c >= rows_.Columns.size() || (c < was.size() && c < now.size() && SameValue(was[c], now[c]));
        });
        if (stays) after_ = now;
    }
    if (!batchLast_.empty() && sameRow(batchLast_, was) && skip_ > 0) {
        // by position: the row at its place holds it now
        const std::vector<TSqlRow> there = rowsAt(skip_ - 1, 1);
        if (!there.empty() && sameRecord(there.front(), now)) batchLast_ = now;
    }
}

QString TBatchReading::orderPlan() {
    if (!byPosition() || !rows_.Sqlite()) return {};
    std::vector<QVariant> bound = values_;
    QString plan;
    {
        QSqlQuery steps(rows_.Db);
        rows_.Run(steps, QStringLiteral("EXPLAIN QUERY PLAN ") + from_ + orderClause(false) +
                             QStringLiteral(" LIMIT %1 OFFSET 1").arg(kSqlBatch), bound);
        while (steps.next()) plan += steps.value(1).toString() + u' ' + steps.value(3).toString() + u'\n';
    }
    // an index dropped and made anew under its name may order otherwise
    QSqlQuery indexes(rows_.Db);
    rows_.Run(indexes,
              QStringLiteral("SELECT group_concat(name || ' ' || ifnull(sql, ''), char(10)) FROM (SELECT name, sql FROM"
                             " (SELECT type, name, sql FROM sqlite_master UNION ALL SELECT type, name, sql FROM sqlite_temp_master)"
                             " WHERE type = 'index' AND instr(?, 'INDEX ' || name) > 0 ORDER BY name)"),
              {plan});
    if (indexes.next()) plan += indexes.value(0).toString();
    return plan;
}

bool TBatchReading::MayMove(const TSqlRow& was, const TSqlRow& now) const {
    if (!seek_.empty())
        return std::any_of(seek_.begin(), seek_.end(), [&](const TSqlSeekTerm& t) {
            return t.Column < static_cast<int>(rows_.Columns.size()) && changed(was, now, t.Column);
        });
    if (StatementOrders) return changed(was, now);
    for (int c = 0; c < static_cast<int>(rows_.Columns.size()); ++c)
        if (order_.contains(rows_.Quoted(rows_.Columns[static_cast<size_t>(c)].Name)) && changed(was, now, c)) return true;
    return false;
}

TEndFound TBatchReading::EndHolds(bool last, const std::vector<TSqlRow>& rows, int skip, bool all) {
    const size_t n = rows.size();
    std::vector<TSqlRow> now;
    size_t from = 0;  // where rows begin in now
    if (!seek_.empty()) {
        std::vector<QVariant> bound = values_;
        QSqlQuery end(rows_.Db);
        rows_.Run(end, from_ + orderClause(last) + QStringLiteral(" LIMIT %1").arg(n + 1), bound);
        rows_.FetchAll(end, now, n + 1);
        if (last) std::reverse(now.begin(), now.end());
        // one more than rows: a record before them (after them, at the start)
        if (now.size() < n || (all && now.size() != n)) return TEndFound::Changed;
        if (last) from = now.size() - n;
    } else {
        now = rowsAt(last ? skip : 0, static_cast<int>(n) + 1);
        if (now.size() < n || ((last || all) && now.size() != n)) return TEndFound::Changed;
    }
    for (size_t i = 0; i < n; ++i)
        if (!sameRecord(now[from + i], rows[i])) return TEndFound::Changed;
    // by key at the end, as many records before them as counted (the key's
    // index counts them): where another program deleted or added records
    // before them, they are read again where the database numbers them
    if (last && !seek_.empty() && n > 0) {
        const std::vector<int> before = now.size() > n ? PlacesOf(rows.front(), false) : std::vector<int>{0};
        if (before.size() != 1 || before.front() != skip) return TEndFound::Changed;
    }
    return TEndFound::Same;
}

std::vector<int> TBatchReading::PlacesOf(const TSqlRow& row, bool byValues) {
    constexpr int kMostRows = 64;
    const TSqlReadStep step(rows_);
    std::vector<int> places;
    if (seek_.empty()) return numberedPlaces(from_ + orderClause(false), values_, row);
    std::vector<TSqlRow> rows;
    if (byValues) {
        // the rows that hold its values now, with their identity
        std::vector<QVariant> bound = values_;
        QSqlQuery find(rows_.Db);
        rows_.Run(find, from_ + QStringLiteral(" WHERE ") + sameValues(row, bound) + QStringLiteral(" LIMIT %1").arg(kMostRows), bound);
        rows_.FetchAll(find, rows, kMostRows);
    } else {
        rows.push_back(row);
    }
    for (const TSqlRow& r : rows) {
        // the records before it in the order batches are read in
        std::vector<QVariant> bound = values_;
        QSqlQuery count(rows_.Db);
        rows_.Run(count, QStringLiteral("SELECT count(*) FROM (%1 WHERE %2) AS quell_before")
                             .arg(from_, seekCondition(r, false, bound)), bound);
        if (count.next()) places.push_back(count.value(0).toInt());
    }
    return places;
}
