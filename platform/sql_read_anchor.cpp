// Finding a record read before again where positions moved: another
// program inserted or deleted records before it, or numbered the rows anew
// (VACUUM), or the data set's own writes moved them. The record is found by
// its values; twins (records of the same values) are told apart by the
// records read around it. Where neither tells, the walk says so.

#include "platform/sql_reading.h"

#include "platform/record_store.h"
#include "platform/sql_native.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <tuple>

namespace {
// Records read around the one looked for, and the ones looked at beside a
// place where it may be.
constexpr int kNear = 64;
constexpr int kContext = 16;
// Twins looked at beside each other before the walk gives up.
constexpr size_t kMostTwins = 64;
} // namespace

std::optional<TSqlReading::TChangeStamp> TSqlReading::changeStamp() const {
    if (!rows_.Sqlite()) return std::nullopt;
    void* const handle = SqlNativeHandle<void>(rows_.Db, {"sqlite3*"});
    if (!stampQuery_ || handle != stampHandle_ || !stampQuery_->exec()) {
        // the first stamp, or a connection opened since the last (the kept
        // statement went with the one closed): its counts start anew
        ++stampConnection_;
        stampHandle_ = handle;
        stampQuery_.emplace(rows_.Db);
        stampQuery_->setForwardOnly(true);
        // the main file's: a database attached beside it may change unseen
        if (!stampQuery_->prepare(QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version), total_changes(),"
                                                 " (SELECT schema_version FROM pragma_schema_version),"
                                                 " (SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp'))")) ||
            !stampQuery_->exec()) {
            stampQuery_.reset();
            return std::nullopt;
        }
    }
    QSqlQuery& q = *stampQuery_;
    std::optional<TChangeStamp> stamp;
    if (q.next() && q.value(3).toLongLong() == 0)
        stamp = TChangeStamp{stampConnection_, q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    q.finish();
    return stamp;
}

void TSqlReading::orderKept(const std::optional<TChangeStamp>& now, bool fresh) {
    // an order that tells every record apart by values a table made anew
    // keeps counts the same records before each place however its rows lie
    if (!now || ordersByKeptValues()) return;
    if (orderSeen_ && orderSeen_->Connection == now->Connection && orderSeen_->Schema == now->Schema) return;
    QString plan = orderPlan();
    // the records alike in the order may stand otherwise among each other:
    // the ones after the record read last are not the ones not yet shown
    if (!fresh && orderSeen_ && plan != orderSeen_->Plan) throw EDatabaseError(LostPlaceText());
    tablesKept(now, fresh);
    orderSeen_ = TOrderSeen{now->Connection, now->Schema, std::move(plan)};
}

std::vector<TSqlReading::TTableSeen> TSqlReading::tablesNow() {
    // the names the statement spells (quoted or not, string literals left
    // out), as SQLite matches them, without regard to case
    static const QRegularExpression word(
        QStringLiteral(R"re("((?:[^"]|"")*)"|`((?:[^`]|``)*)`|\[([^\]]*)\]|'(?:[^']|'')*'|([A-Za-z_][A-Za-z0-9_$]*))re"));
    QSet<QString> names;
    for (auto it = word.globalMatch(readsFrom()); it.hasNext();) {
        const auto m = it.next();
        for (int g = 1; g <= 4; ++g)
            if (m.capturedLength(g) > 0) {
                QString name = m.captured(g);
                if (g == 1) name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                if (g == 2) name.replace(QStringLiteral("``"), QStringLiteral("`"));
                names.insert(name.toLower());
            }
    }
    std::vector<TTableSeen> tables;
    if (names.isEmpty()) return tables;
    QSqlQuery q(rows_.Db);
    q.setForwardOnly(true);
    rows_.Run(q, QStringLiteral("SELECT name, rowid, rootpage, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"), {});
    while (q.next())
        if (names.contains(q.value(0).toString().toLower()))
            tables.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toString()});
    return tables;
}

void TSqlReading::tablesKept(const std::optional<TChangeStamp>& now, bool fresh) {
    if (!now || (tablesSeen_ && tablesSeen_->Schema == now->Schema)) return;
    std::vector<TTableSeen> tables = tablesNow();
    if (tablesSeen_) {
        // compacting the file is one change of the schema, which places
        // every table anew and keeps each as it was, its definition too; any
        // one change that leaves every table where it was (an index made)
        // keeps them too. Two changes or more may have dropped a table and
        // made it again just as it was, its rows in another order.
        const auto& was = tablesSeen_->Tables;
        const bool one = now->Schema == tablesSeen_->Schema + 1;
        const bool same = tables == was;
        const bool compacted = one && tables.size() == was.size() &&
                               std::equal(tables.begin(), tables.end(), was.begin(), [](const TTableSeen& a, const TTableSeen& b) {
                                   return a.Name == b.Name && a.Sql == b.Sql;
                               });
        if (!compacted) reordered_.emplace_back(tablesSeen_->Schema, now->Schema);
        if (!fresh && !same && !compacted) throw EDatabaseError(LostPlaceText());
    }
    tablesSeen_ = TTablesSeen{now->Schema, std::move(tables)};
}

bool TSqlReading::SameOrder(const TSqlRow& a, const TSqlRow& b) const {
    if (!rows_.RowIdAfter || !rows_.Sqlite() || reordered_.empty()) return true;
    const size_t version = rows_.Columns.size() + 1;
    if (a.size() <= version || b.size() <= version) return true;
    const qint64 x = a[version].toLongLong(), y = b[version].toLongLong();
    const qint64 from = std::min(x, y), to = std::max(x, y);
    return std::none_of(reordered_.begin(), reordered_.end(), [&](const auto& r) { return r.first < to && r.second > from; });
}

void TSqlReading::countedFromStart(const std::optional<TChangeStamp>& before) {
    countedStamp_.reset();
    if (!before) return;
    if (const auto after = changeStamp(); after == before) countedStamp_ = before;
}

void TSqlReading::ShowsApart() {
    if (countedStamp_) --countedStamp_->Own;
}

std::optional<int> TSqlReading::drift(const std::optional<TChangeStamp>& now) {
    if (countedStamp_ && now && now->Connection == countedStamp_->Connection && now->Others == countedStamp_->Others &&
        now->Schema == countedStamp_->Schema &&
        now->Own >= countedStamp_->Own && now->Own - countedStamp_->Own <= kNear)
        return static_cast<int>(now->Own - countedStamp_->Own);
    countedStamp_.reset();
    return std::nullopt;
}

int TSqlReading::placeAfterDrift(const TSqlRow& row, int expected, const std::optional<int>& moved, bool reordered) {
    if (moved == 0) return expected;
    return moved ? findAgain(row, expected, moved).Position : placeOf(row, expected, reordered);
}

QString TSqlReading::LostPlaceText() {
    return QStringLiteral("Another program changed the records while they were read, so that the record read last "
                          "cannot be told from others: read it again (Refresh) to go on");
}

bool TSqlReading::sameRecord(const TSqlRow& a, const TSqlRow& b) const {
    const auto same = [&](size_t i) {
        return a.size() > i && b.size() > i && SameValue(a[i], b[i]);
    };
    if (!RecordKey.empty()) return std::all_of(RecordKey.begin(), RecordKey.end(), [&](int c) { return same(static_cast<size_t>(c)); });
    for (size_t i = 0; i < rows_.Columns.size(); ++i)
        if (!same(i)) return false;
    return true;
}

bool TSqlReading::sameRow(const TSqlRow& row, const TSqlRow& was) const {
    const size_t columns = rows_.Columns.size();
    if (rows_.RowIdAfter) {
        const size_t end = columns + static_cast<size_t>(rows_.IdentityCount());
        if (row.size() < end || was.size() < end) return false;
        return std::equal(row.begin() + static_cast<std::ptrdiff_t>(columns), row.begin() + static_cast<std::ptrdiff_t>(end),
                          was.begin() + static_cast<std::ptrdiff_t>(columns));
    }
    for (size_t i = 0; i < columns; ++i)
        if (!SameValue(i < row.size() ? row[i] : QVariant(), i < was.size() ? was[i] : QVariant())) return false;
    return true;
}

bool TSqlReading::changed(const TSqlRow& was, const TSqlRow& now, int c) const {
    const auto at = [](const TSqlRow& row, size_t i) { return i < row.size() ? row[i] : QVariant(); };
    if (c >= 0) return !SameValue(at(was, static_cast<size_t>(c)), at(now, static_cast<size_t>(c)));
    for (size_t i = 0; i < rows_.Columns.size(); ++i)
        if (!SameValue(at(was, i), at(now, i))) return true;
    return false;
}

void TSqlReading::follow(TSqlRow& row, const TSqlRow& was, const TSqlRow& now) const {
    if (!row.empty() && sameRow(row, was)) row = now;
}

void TSqlReading::Rewrote(const TSqlRow& was, const TSqlRow& now, int place) {
    (void)place;
    // the records read around it, which tell it apart by its neighbours
    // (the ones read ahead and not yet handed over stay as read)
    for (std::vector<TSqlRow>* run : {&recent_, &earlier_, &behind_})
        for (TSqlRow& row : *run) follow(row, was, now);
    for (size_t i = 0; i < readAheadAt_ && i < readAhead_.size(); ++i) follow(readAhead_[i], was, now);
    follow(behindNext_, was, now);
}

void TSqlReading::keep(std::vector<TSqlRow>&& rows, int from, int numbering, long serial) {
    if (rows.empty() || !KeepsContext) return;
    // runs of the present numbering go before those of an earlier one, and
    // among them (once the numbering changed) the run read last first
    const auto before = [this](int n, long s, int other, long otherSerial) {
        if ((n == numbering_) != (other == numbering_)) return n == numbering_;
        return numbering_ == 0 || s >= otherSerial;
    };
    if (!recent_.empty() && !before(numbering, serial, recentNumbering_, recentSerial_)) {
        if (!earlier_.empty() && !before(numbering, serial, earlierNumbering_, earlierSerial_)) return;
        earlier_ = std::move(rows);
        earlierFrom_ = from;
        earlierNumbering_ = numbering;
        earlierSerial_ = serial;
        return;
    }
    earlier_ = std::move(recent_);
    earlierFrom_ = recentFrom_;
    earlierNumbering_ = recentNumbering_;
    earlierSerial_ = recentSerial_;
    recent_ = std::move(rows);
    recentFrom_ = from;
    recentNumbering_ = numbering;
    recentSerial_ = serial;
}

void TSqlReading::remember(std::vector<TSqlRow>&& rows, int from) { keep(std::move(rows), from, numbering_, ++reads_); }

void TSqlReading::remember(const std::vector<TSqlRow>& rows, int from) {
    if (rows.empty() || !KeepsContext) return;
    keep(std::vector<TSqlRow>(rows), from, numbering_, ++reads_);
}

bool TSqlReading::readAt(const TSqlRow& row, int position) const {
    const std::tuple<const std::vector<TSqlRow>*, int, int> runs[] = {{&readAhead_, readAheadFrom_, readAheadNumbering_},
                                                                      {&recent_, recentFrom_, recentNumbering_},
                                                                      {&earlier_, earlierFrom_, earlierNumbering_}};
    for (const auto& [run, from, numbering] : runs) {
        const long i = static_cast<long>(position) - from;
        if (numbering == numbering_ && from != kNoPlace && i >= 0 && i < static_cast<long>(run->size()) &&
            (*run)[static_cast<size_t>(i)] == row)
            return true;
    }
    return false;
}

TSqlRow TSqlReading::before(const TSqlRow& row) const {
    // the batch read (as far as handed over), then the runs read before it
    struct TRun {
        const std::vector<TSqlRow>* Rows;
        size_t End;
        int From;
    };
    const TRun runs[] = {{&readAhead_, std::min(readAheadAt_, readAhead_.size()), readAheadFrom_},
                         {&recent_, recent_.size(), recentFrom_},
                         {&earlier_, earlier_.size(), earlierFrom_}};
    for (const TRun& run : runs) {
        const auto end = run.Rows->begin() + static_cast<std::ptrdiff_t>(run.End);
        const auto it = std::find(run.Rows->begin(), end, row);
        if (it == end) continue;
        if (it != run.Rows->begin()) return *(it - 1);
        // the first of its run: the last of the run read just before it
        for (const TRun& other : runs)
            if (other.Rows != run.Rows && run.From != kNoPlace && other.From != kNoPlace && other.End > 0 &&
                other.From + static_cast<int>(other.End) == run.From)
                return (*other.Rows)[other.End - 1];
        return {};
    }
    return {};
}

void TSqlReading::forgetDeleted(const TSqlRow& row, int place) {
    // in one run (its first end records): true where it held the record
    const auto forget = [&](std::vector<TSqlRow>& run, size_t end, int& from) {
        long best = -1;
        for (size_t i = 0; i < end; ++i) {
            if (run[i] != row) continue;
            const long distance = from == kNoPlace ? 0 : std::abs(static_cast<long>(from) + static_cast<long>(i) - place);
            const long bestDistance = best < 0 || from == kNoPlace ? -1 : std::abs(static_cast<long>(from) + best - place);
            if (best < 0 || distance < bestDistance) best = static_cast<long>(i);
        }
        if (best >= 0) {
            run.erase(run.begin() + best);
            return true;
        }
        if (from != kNoPlace && from > place) --from;
        return false;
    };
    if (forget(readAhead_, std::min(readAheadAt_, readAhead_.size()), readAheadFrom_)) --readAheadAt_;
    forget(recent_, recent_.size(), recentFrom_);
    forget(earlier_, earlier_.size(), earlierFrom_);
}

namespace {
// How many of the records read around the one looked for (context, it at
// index at) stand beside the place q of a result read again (near, from
// position base): going back and going on, a record of context that is no
// longer there passed over.
int neighbours(const std::vector<TSqlRow>& context, size_t at, const std::vector<TSqlRow>& near, int base, int q,
               const std::function<bool(const TSqlRow&, const TSqlRow&)>& same) {
    int score = 0;
    for (const int step : {-1, 1}) {
        long c = static_cast<long>(at) + step;
        for (long n = q - base + step; n >= 0 && n < static_cast<long>(near.size()) && c >= 0 &&
                                       c < static_cast<long>(context.size());
             n += step) {
            long found = -1;
            for (long look = c; look >= 0 && look < static_cast<long>(context.size()) && std::abs(look - c) < 8; look += step)
                if (same(near[static_cast<size_t>(n)], context[static_cast<size_t>(look)])) {
                    found = look;
                    break;
                }
            if (found < 0) break;
            ++score;
            c = found + step;
        }
    }
    return score;
}
} // namespace

TSqlReading::TPlace TSqlReading::findAgain(const TSqlRow& row, int expected, std::optional<int> moved, bool reordered) {
    const auto same = [this](const TSqlRow& a, const TSqlRow& b) { return sameRecord(a, b); };
    // the records read around it (the batch read last among them): where
    // it is there more than once (records without a row identity holding
    // the same values), the one read at the place counted for it
    const std::pair<const std::vector<TSqlRow>*, int*> runs[] = {
        {&readAhead_, &readAheadFrom_}, {&recent_, &recentFrom_}, {&earlier_, &earlierFrom_}};
    const std::vector<TSqlRow>* in = nullptr;
    int* inFrom = nullptr;
    size_t at = 0;
    for (const auto& [run, from] : runs) {
        const long i = static_cast<long>(expected) - *from;
        if (!in && *from != kNoPlace && i >= 0 && i < static_cast<long>(run->size()) && (*run)[static_cast<size_t>(i)] == row) {
            in = run;
            inFrom = from;
            at = static_cast<size_t>(i);
        }
    }
    for (const auto& [run, from] : runs) {
        if (const auto it = std::find(run->begin(), run->end(), row); !in && it != run->end()) {
            in = run;
            inFrom = from;
            at = static_cast<size_t>(it - run->begin());
        }
    }
    // the run counted anew from where the record is found
    const auto found = [&, atIn = at](TPlace place) {
        if (inFrom) *inFrom = place.Position - static_cast<int>(atIn);
        return place;
    };
    std::vector<TSqlRow> context;
    if (in) {
        const size_t from = at > static_cast<size_t>(kContext) ? at - kContext : 0;
        const size_t to = std::min(in->size(), at + kContext + 1);
        context.assign(in->begin() + static_cast<std::ptrdiff_t>(from), in->begin() + static_cast<std::ptrdiff_t>(to));
        at -= from;
    }
    if (context.empty()) context.push_back(row);
    // near where it was: found once, and standing among the records read
    // around it (or alone in its values near and far), it is there
    const int nearBase = std::max(0, expected - kNear);
    const std::vector<TSqlRow> near = rowsAt(nearBase, 2 * kNear + 1);
    std::vector<int> twins;
    for (size_t i = 0; i < near.size(); ++i)
        if (same(near[i], row)) twins.push_back(nearBase + static_cast<int>(i));
    if (moved) {
        // only this connection changed rows since the count: the record is
        // at most that many places from where it was counted
        std::vector<int> within;
        for (const int q : twins)
            if (std::abs(q - expected) <= *moved) within.push_back(q);
        if (within.size() == 1) return found({within[0], near[static_cast<size_t>(within[0] - nearBase)]});
    }
    const int enough = std::min(3, static_cast<int>(context.size()) - 1);
    if (twins.size() == 1 && neighbours(context, at, near, nearBase, twins[0], same) >= enough)
        return found({twins[0], near[static_cast<size_t>(twins[0] - nearBase)]});
    // else everywhere: each place that holds its values, told apart by the
    // records beside it
    twins.clear();
    const int most = batchRows();
    for (int from = 0;; from += most) {
        const std::vector<TSqlRow> batch = rowsAt(from, most);
        for (size_t i = 0; i < batch.size(); ++i)
            if (same(batch[i], row)) twins.push_back(from + static_cast<int>(i));
        if (twins.size() > kMostTwins || static_cast<int>(batch.size()) < most) break;
    }
    if (twins.empty() || twins.size() > kMostTwins) throw EDatabaseError(LostPlaceText());
    int best = -1, bestScore = -1, second = -1;
    TSqlRow bestRow;
    for (const int q : twins) {
        const int base = std::max(0, q - kContext);
        const std::vector<TSqlRow> around = rowsAt(base, 2 * kContext + 1);
        if (q - base >= static_cast<int>(around.size())) continue;
        const int score = neighbours(context, at, around, base, q, same);
        if (score > bestScore) {
            second = bestScore;
            bestScore = score;
            best = q;
            bestRow = around[static_cast<size_t>(q - base)];
        } else if (score > second) {
            second = score;
        }
    }
    if (best < 0 || (twins.size() > 1 && bestScore == second)) throw EDatabaseError(LostPlaceText());
    // found alone in its values, but where the rows may stand in another
    // order the records after it are the ones not yet shown only where the
    // records read beside it still stand there
    if (reordered && bestScore < enough) throw EDatabaseError(LostPlaceText());
    return found({best, bestRow});
}

QString TSqlReading::sameValues(const TSqlRow& row, std::vector<QVariant>& bound) const {
    std::vector<int> columns(rows_.Columns.size());
    std::iota(columns.begin(), columns.end(), 0);
    return rows_.SameAsRead(columns, row, bound);
}

std::vector<int> TSqlReading::numberedPlaces(const QString& statement, std::vector<QVariant> bound, const TSqlRow& row) {
    constexpr int kMostRows = 64;
    const QString sql = QStringLiteral("SELECT quell_n FROM (SELECT row_number() OVER () - 1 AS quell_n, quell_all.* FROM %1 "
                                       "AS quell_all) AS quell_numbered WHERE ")
                            .arg(SqlInParentheses(statement));
    QSqlQuery find(rows_.Db);
    rows_.Run(find, sql + sameValues(row, bound) + QStringLiteral(" LIMIT %1").arg(kMostRows), bound);
    std::vector<int> places;
    while (find.next()) places.push_back(find.value(0).toInt());
    return places;
}

int TSqlReading::placeOf(const TSqlRow& row, int expected, bool reordered) {
    return findAgain(row, expected, std::nullopt, reordered).Position;
}

std::vector<TSqlRow> TSqlReading::rowsBefore(int end, int count) { return rowsAt(end - count, count); }

std::vector<TSqlRow> TSqlReading::rowsBeforeByPosition(const TSqlRow& row, int skip, int count) {
    if (count <= 0) return {};
    if (behindNext_ != row) forgetBehind();
    if (static_cast<int>(behind_.size()) < count && !behindToStart_) {
        // where the record (or the first one kept) is now, then a batch
        // before it: as many as a batch forward reads, in one step
        const TSqlReadStep step(rows_);
        const TSqlRow from = behind_.empty() ? row : behind_.front();
        const int counted = skip - static_cast<int>(behind_.size());
        const auto stamp = changeStamp();
        orderKept(stamp, false);
        const int position = placeAfterDrift(from, counted, drift(stamp), reorderedSince(stamp));
        readUnder(stamp);
        const int first = std::max(0, position - std::max(count - static_cast<int>(behind_.size()), batchRows()));
        std::vector<TSqlRow> batch = rowsBefore(position, position - first);
        behindToStart_ = first == 0;
        remember(batch, first);
        behind_.insert(behind_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    }
    return takeBehind(count);
}

std::vector<TSqlRow> TSqlReading::takeBehind(int count) {
    const size_t take = std::min(behind_.size(), static_cast<size_t>(std::max(count, 0)));
    std::vector<TSqlRow> rows(std::make_move_iterator(behind_.end() - static_cast<std::ptrdiff_t>(take)),
                              std::make_move_iterator(behind_.end()));
    behind_.resize(behind_.size() - take);
    behindNext_ = rows.empty() ? TSqlRow() : rows.front();
    return rows;
}

bool TSqlReading::fetchBatched(TSqlRow& row) {
    if (readAheadAt_ >= readAhead_.size()) {
        if (lastBatch_) return false;
        readBatch();
        if (readAhead_.empty()) return false;
    }
    // copied where the batch is kept to tell twins apart once the next is read
    TSqlRow& next = readAhead_[readAheadAt_++];
    if (KeepsContext) {
        row = next;
        return true;
    }
    // else handed over, and the room row had kept for a record of the next batch
    row.swap(next);
    next.clear();
    if (next.capacity() > 0 && spareRows_.size() < static_cast<size_t>(kSqlBatch)) spareRows_.push_back(std::move(next));
    return true;
}

bool TSqlReading::readAhead(QSqlQuery& query, int most, bool cut) {
    TSqlRow row;
    size_t bytes = 0;
    bool wasCut = false;
    while (readAhead_.size() < static_cast<size_t>(most)) {
        if (row.capacity() == 0 && !spareRows_.empty()) {
            row = std::move(spareRows_.back());
            spareRows_.pop_back();
        }
        if (!rows_.Fetch(query, row)) break;
        bytes += SqlRowBytes(row);
        readAhead_.push_back(std::move(row));
        if (cut && bytes >= kSqlBatchBytes && readAhead_.size() < static_cast<size_t>(most)) {
            wasCut = true;
            break;
        }
    }
    learnBatch(readAhead_);
    return wasCut;
}

void TSqlReading::learnBatch(const std::vector<TSqlRow>& rows) {
    if (rows.empty()) return;
    size_t bytes = 0;
    for (const TSqlRow& r : rows) bytes += SqlRowBytes(r);
    const size_t each = std::max<size_t>(1, bytes / rows.size());
    batchRows_ = static_cast<int>(std::clamp<size_t>(kSqlBatchBytes / each, 1, kSqlBatch));
}

size_t TSqlReading::HeldBytes() const {
    size_t bytes = 0;
    for (size_t i = readAheadAt_; i < readAhead_.size(); ++i) bytes += SqlRowBytes(readAhead_[i]);
    for (const TSqlRow& r : behind_) bytes += SqlRowBytes(r);
    return bytes;
}

void TSqlReading::dropBatch() {
    keep(std::move(readAhead_), readAheadFrom_, readAheadNumbering_, readAheadSerial_);
    readAheadFrom_ = kNoPlace;
    readAhead_.clear();
    readAheadAt_ = 0;
    lastBatch_ = false;
}

void TSqlReading::forgetBehind() {
    behind_.clear();
    behindNext_.clear();
    behindToStart_ = false;
}
