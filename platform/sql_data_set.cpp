#include "platform/sql_data_set.h"
#include "platform/sql_column_bases.h"
#include "platform/sql_describe.h"
#include "platform/sql_reading.h"
#include "platform/sql_write_outcome.h"
#include "platform/sql_names.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlRecord>
#include <atomic>

// Opening chooses the way of reading (platform/sql_reading.h) and what the
// records carry (platform/sql_rows.h); the writes are in sql_write.cpp.

TSqlDataSet::TSqlDataSet(QObject* owner) : TDataSet(owner) {}
TSqlDataSet::~TSqlDataSet() = default;

void TSqlDataSet::checkConnection() const {
    if (!rows_.Db.isValid() || !rows_.Db.isOpen()) throw EDatabaseError(QStringLiteral("The database connection is not open"));
}

namespace {
std::atomic<int> cursorCounter{0};  // names the server-side cursors of this process

// The columns of a table's own statement whose values the driver reads less
// exactly than the database keeps them.
std::vector<std::pair<int, QString>> inexactColumns(const QSqlDatabase& db, const QString& sql) {
    std::vector<std::pair<int, QString>> columns;
    QSqlQuery probe(db);
    if (!probe.exec(sql + QStringLiteral(" LIMIT 0"))) return columns;
    const QSqlRecord record = probe.record();
    for (int i = 0; i < record.count(); ++i)
        if (SqlReadInexactly(record.field(i).typeID())) columns.emplace_back(i, record.fieldName(i));
    return columns;
}

// SQLite takes names that differ only in case for one: the subquery a
// statement is read through names its columns apart ("x" and "X:1"). Each
// column keeps the name the statement gives it, where no other column is
// spelt exactly so, as the statement read as it stands names it, so that
// the field "X" is the column "b AS X".
void nameAsWritten(std::vector<TDataSet::TColumn>& columns, const std::optional<QStringList>& written) {
    if (!written || written->size() != static_cast<qsizetype>(columns.size())) return;
    for (size_t i = 0; i < columns.size(); ++i)
        if (written->count(written->at(static_cast<qsizetype>(i))) == 1) columns[i].Name = written->at(static_cast<qsizetype>(i));
}

// PostgreSQL key types whose values the driver reads exactly, so that a
// batch can start right after the record read: whole numbers and texts.
bool seekableKeyType(int typeId) { return typeId == 20 || typeId == 21 || typeId == 23 || typeId == 25 || typeId == 1043; }
} // namespace

std::vector<TDataSet::TColumn> TSqlDataSet::startReading(const QString& sql, const std::vector<QVariant>& values,
                                                          const QString& table, bool own, bool mustSelect,
                                                          const QStringList& order) {
    // the schema before the records read under it (a change between the two
    // leaves this version unknown to a write, which then trusts no row id)
    schemaSeen_.Clear();
    if (own && rows_.Sqlite()) schemaSeen_.Note(rows_.Db);
    std::vector<TColumn> columns = chooseReading(sql, values, table, own, mustSelect, order);
    // a record is found again by its key, or (no key, or the row id that
    // VACUUM numbers anew) by all its values
    if (reading_) {
        reading_->RecordKey = rows_.RowIdAfter ? std::vector<int>() : keyColumns_;
        // by a primary key a walk never looks a record up among others
        reading_->KeepsContext = !reading_->FollowsKey() || rows_.RowIdAfter;
    }
    return columns;
}

std::vector<TDataSet::TColumn> TSqlDataSet::chooseReading(const QString& sql, const std::vector<QVariant>& values,
                                                           const QString& table, bool own, bool mustSelect,
                                                           const QStringList& order) {
    reading_.reset();
    rows_.Clear();
    keyColumns_.clear();
    viewKey_.clear();
    rowsNowSql_.clear();
    rowsNowValues_.clear();
    querySql_ = own ? QString() : sql;
    QStringList ownOrder;
    for (const QString& name : order) ownOrder << rows_.Quoted(name);
    QString statement =
        own && !ownOrder.isEmpty() ? sql + QStringLiteral(" ORDER BY ") + ownOrder.join(QStringLiteral(", ")) : sql;
    if (rows_.Postgres() && !table.isEmpty() && (own ? !ownOrder.isEmpty() : SqlHasPlainOrder(sql))) {
        // records alike in the order come in the key's order, the same
        // each time the statement runs (Refresh, a cursor declared anew,
        // a place counted again), whatever this data set or another
        // program wrote elsewhere in the table. A statement with values to
        // bind is described as the driver prepares it, its placeholders
        // typed by where they stand; it keeps them in the same order inside
        // the subquery that orders it again.
        const QSqlIndex primary = SqlPrimaryKey(rows_.Db, table);
        QStringList key;
        for (int k = 0; k < primary.count(); ++k) key << primary.fieldName(k);
        if (own) {
            for (const QString& name : key)
                if (!order.contains(name)) statement += QStringLiteral(", ") + rows_.Quoted(name);
        } else if (!key.isEmpty()) {
            if (const std::optional<QStringList> columns = DescribeStatementColumns(rows_.Db, sql))
                statement = SqlOrderedByKeyToo(rows_, sql, *columns, key);
        }
    }
    const TSqlReadingWay way = Reading;
    if (rows_.Postgres() && values.empty() && LooksLikeSelect(statement) && way != TSqlReadingWay::Whole) {
        // a cursor kept past the end of the transaction: the server holds
        // the rows, this process a batch of them
        const QString name = QStringLiteral("quell_cursor_%1").arg(++cursorCounter);
        QSqlQuery declare(rows_.Db);
        // a table without a primary key: the records carry the row's
        // identity (ctid) after their columns, so that a write names the
        // record it read (a view has none: read as it stands)
        const std::optional<QSqlIndex> primary = own ? std::optional(SqlPrimaryKey(rows_.Db, table)) : std::nullopt;
        if (primary && way != TSqlReadingWay::HeldCursor && readByKey(sql, table, order, *primary, way == TSqlReadingWay::ByPosition))
            return rows_.Columns;
        QString cursorStatement = statement;
        bool declared = false;
        if (primary && primary->isEmpty()) {
            rows_.RowIdAfter = true;
            rows_.TextForms = inexactColumns(rows_.Db, sql);
            const QString withIdentity =
                QStringLiteral("SELECT *%1 FROM %2").arg(rows_.HiddenList(), QuotedSqlTable(rows_.Db, table)) + statement.mid(sql.size());
            if (declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name, withIdentity))) {
                cursorStatement = withIdentity;
                declared = true;
            } else {
                rows_.RowIdAfter = false;
                rows_.TextForms.clear();
            }
        }
        if (declared ||
            declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name, SqlWithoutTrailingSemicolon(statement)))) {
            auto cursor = std::make_unique<TCursorReading>(rows_, name, cursorStatement);
            rowsNowSql_ = SqlWithoutTrailingSemicolon(cursorStatement);
            cursor->Start();
            reading_ = std::move(cursor);
            planKey(table, primary);
            return rows_.Columns;
        }
        // not a statement a cursor takes (or it fails): run as it stands
    }
    if (rows_.Sqlite() && (own || LooksLikeSelect(sql)) && way != TSqlReadingWay::Whole) {
        // the columns from the statement's first record (an expression is
        // typed by its value), then a batch at a time from it
        QString from = own ? sql : QStringLiteral("SELECT * FROM %1 AS quell_rows").arg(SqlInParentheses(sql));
        QSqlQuery probe(rows_.Db);
        probe.setForwardOnly(true);
        if (probe.prepare(from + QStringLiteral(" LIMIT 1"))) {
            for (const QVariant& v : values) probe.addBindValue(v);
            rows_.Exec(probe);
            rows_.Columns = rows_.ColumnsOf(probe, table);
            probe.finish();
            if (!own) nameAsWritten(rows_.Columns, DescribeStatementColumns(rows_.Db, sql));
            rows_.RowIdAfter = false;
            if (own && !SqlKeyIsRowId(rows_.Db, table) && !SqliteIsView(rows_.Db, table) &&
                SqlColumnNamed(rows_.Columns, QStringLiteral("rowid")) < 0 &&
                SqlColumnNamed(rows_.Columns, QStringLiteral("_rowid_")) < 0 && SqlColumnNamed(rows_.Columns, QStringLiteral("oid")) < 0) {
                // a table with a row id of its own: the records carry it, as the key
                rows_.RowIdAfter = true;
                const QString withRowId = QStringLiteral("SELECT *%1 FROM %2").arg(rows_.HiddenList(), QuotedSqlTable(rows_.Db, table));
                QSqlQuery check(rows_.Db);
                if (check.prepare(withRowId + QStringLiteral(" LIMIT 0")))
                    from = withRowId;
                else
                    rows_.RowIdAfter = false;
            }
            planKey(table);
            std::vector<TSqlSeekTerm> seek;
            if (way != TSqlReadingWay::ByPosition) seek = SqlSeekPlan(rows_, seekKey(), sql, table, own, order);
            auto batches = std::make_unique<TBatchReading>(rows_, from, values, ownOrder, std::move(seek), seekKey());
            rowsNowSql_ = from;
            rowsNowValues_ = values;
            static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
            batches->StatementOrders = !own && orderBy.match(sql).hasMatch();
            batches->Start();
            reading_ = std::move(batches);
            return rows_.Columns;
        }
        // not a statement that stands inside another: read whole below
    }
    std::optional<QSqlQuery> cursor(std::in_place, rows_.Db);
    cursor->setForwardOnly(rows_.Sqlite());
    // as it runs by itself, also where semicolons and comments end it
    if (!cursor->prepare(SqlWithoutTrailingSemicolon(statement))) throw EDatabaseError(SqlFailureText(cursor->lastError()));
    for (const QVariant& v : values) cursor->addBindValue(v);
    rows_.Exec(*cursor);
    if (mustSelect && !cursor->isSelect()) throw EDatabaseError(QStringLiteral("The statement does not return a result set"));
    rows_.Columns = rows_.ColumnsOf(*cursor, table);
    planKey(table);
    if (LooksLikeSelect(statement)) {
        rowsNowSql_ = SqlWithoutTrailingSemicolon(statement);
        rowsNowValues_ = values;
    }
    if (!rows_.Sqlite()) {
        reading_ = std::make_unique<TWholeReading>(rows_, std::move(cursor));
        return rows_.Columns;
    }
    // SQLite: every record now, so that the statement ends at once
    std::vector<TSqlRow> read;
    rows_.FetchAll(*cursor, read);
    reading_ = std::make_unique<TWholeReading>(rows_, std::nullopt, std::move(read));
    return rows_.Columns;
}

bool TSqlDataSet::readByKey(const QString& sql, const QString& table, const QStringList& order, const QSqlIndex& key,
                            bool byPosition) {
    // the primary key's index gives the order: without an order of the
    // table's own, or one that runs along the key's first columns
    if (key.isEmpty() || order.size() > key.count()) return false;
    for (int i = 0; i < order.size(); ++i)
        if (order.at(i) != key.fieldName(i)) return false;
    QSqlQuery probe(rows_.Db);
    probe.setForwardOnly(true);
    if (!probe.exec(sql + QStringLiteral(" LIMIT 0"))) return false;
    const QSqlRecord record = probe.record();
    for (int k = 0; k < key.count(); ++k) {
        const int c = SqlFieldNamed(record, key.fieldName(k));
        if (c < 0 || !seekableKeyType(record.field(c).typeID())) return false;
    }
    rows_.Columns = rows_.ColumnsOf(probe, table);
    probe.finish();
    planKey(table, key);
    std::vector<TSqlSeekTerm> seek = SqlSeekPlan(rows_, seekKey(), sql, table, true, order);
    if (seek.empty()) {
        rows_.Columns.clear();
        keyColumns_.clear();
        return false;
    }
    // by position: in the key's order, as by key
    QStringList keyOrder;
    for (int k = 0; k < key.count(); ++k) keyOrder << rows_.Quoted(key.fieldName(k));
    if (byPosition) seek.clear();
    auto batches = std::make_unique<TBatchReading>(rows_, sql, std::vector<QVariant>{}, keyOrder, std::move(seek), seekKey());
    rowsNowSql_ = SqlWithoutTrailingSemicolon(sql);
    batches->Start();
    reading_ = std::move(batches);
    return true;
}

void TSqlDataSet::planKey(const QString& table, const std::optional<QSqlIndex>& primary) {
    keyColumns_.clear();
    viewKey_.clear();
    // a query's columns: the written table's columns they are read from
    if (!querySql_.isEmpty() && !table.isEmpty()) MarkColumnBases(rows_.Db, querySql_, table, rows_.Columns);
    if (rows_.RowIdAfter) {
        // the row's whole identity: a row id VACUUM gave anew is another row
        for (int h = 0; h < rows_.IdentityCount(); ++h) keyColumns_.push_back(static_cast<int>(rows_.Columns.size()) + h);
        return;
    }
    if (table.isEmpty()) return;
    const QSqlIndex key = primary ? *primary : SqlPrimaryKey(rows_.Db, table);
    for (int k = 0; k < key.count(); ++k) {
        const int c = SqlBaseColumnNamed(rows_.Columns, key.fieldName(k));
        if (c < 0) {
            keyColumns_.clear();
            return;
        }
        keyColumns_.push_back(c);
    }
    if (!key.isEmpty() || !rows_.Sqlite() || !SqliteIsView(rows_.Db, table)) return;
    // a view of one table: the columns that show its key tell the records
    // this data set writes through the view's triggers from the others (it
    // is read as it stands, by position)
    for (const QString& name : SqliteViewRecordKey(rows_.Db, table)) {
        const int c = SqlBaseColumnNamed(rows_.Columns, name);
        if (c < 0) {
            viewKey_.clear();
            return;
        }
        viewKey_.push_back(c);
    }
}

std::vector<int> TSqlDataSet::seekKey() const {
    if (rows_.RowIdAfter && !keyColumns_.empty()) return {keyColumns_.front()};
    return keyColumns_;
}

bool TSqlDataSet::fetchNext(std::vector<QVariant>& row) { return reading_ && reading_->Fetch(row); }
bool TSqlDataSet::InternalCanReposition() const { return reading_ && reading_->CanReposition(); }
bool TSqlDataSet::InternalCanSeek() const { return reading_ && reading_->CanSeek(); }
size_t TSqlDataSet::InternalHeldBytes() const { return reading_ ? reading_->HeldBytes() : 0; }
bool TSqlDataSet::InternalFollowsKey() const { return reading_ && reading_->FollowsKey(); }
bool TSqlDataSet::InternalShowsItsStart() const { return reading_ && reading_->ShowsItsStart(); }
bool TSqlDataSet::InternalShowsOwnWritesWhereMade() const { return reading_ && reading_->ShowsOwnWritesWhereMade(); }
int TSqlDataSet::InternalPlaceByTheDatabase(int place) { return reading_ ? reading_->PlaceByTheDatabase(place) : place; }
bool TSqlDataSet::InternalSameOrder(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const {
    return !reading_ || reading_->SameOrder(a, b);
}

void TSqlDataSet::InternalShowsApart() {
    if (reading_) reading_->ShowsApart();
}

int TSqlDataSet::InternalPlaceLaidOver(const std::vector<QVariant>& row) {
    return reading_ ? reading_->PlaceLaidOver(row) : -1;
}

std::vector<std::pair<int, std::vector<QVariant>>> TSqlDataSet::InternalRowsLaidOver() const {
    return reading_ ? reading_->RowsLaidOver() : std::vector<std::pair<int, std::vector<QVariant>>>{};
}

void TSqlDataSet::InternalLayOver(const std::vector<QVariant>& row, int from, int to) {
    if (!reading_) return;
    reading_->Deleted(row, from);
    reading_->Inserted(row, to);
}

bool TSqlDataSet::InternalMayMove(const std::vector<QVariant>& was, const std::vector<QVariant>& now) const {
    return reading_ && reading_->MayMove(was, now);
}

void TSqlDataSet::wrote() {
    if (reading_) reading_->Wrote();
}

void TSqlDataSet::inserted(const std::vector<QVariant>& values) {
    if (reading_) reading_->Inserted(values, RecNo() - 1);
}

void TSqlDataSet::InternalReposition(int skip) {
    if (reading_) reading_->Reposition(skip);
}

void TSqlDataSet::InternalReadFromFirst() {
    if (reading_) reading_->ReadFromFirst();
}

std::vector<std::vector<QVariant>> TSqlDataSet::InternalRowsAt(int skip, int count) {
    if (!reading_ || count <= 0) return {};
    return reading_->RowsAt(skip, count);
}

std::vector<std::vector<QVariant>> TSqlDataSet::InternalRowsToShow(int skip, int count) {
    if (!reading_ || count <= 0) return {};
    return reading_->RowsToShow(skip, count);
}

bool TSqlDataSet::InternalReadEveryRow(const std::function<bool(std::vector<QVariant>&)>& row) {
    const std::unique_ptr<TSqlReading> pass = reading_ ? reading_->Anew() : nullptr;
    if (!pass) return false;
    for (TSqlRow read; pass->Fetch(read);)
        if (!row(read)) break;
    return true;
}

std::vector<std::vector<QVariant>> TSqlDataSet::InternalRowsBefore(const std::vector<QVariant>& row, int skip, int count) {
    if (!reading_) return {};
    return reading_->RowsBefore(row, skip, count);
}

void TSqlDataSet::InternalSeekAfter(const std::vector<QVariant>& row, int skip) {
    if (reading_) reading_->SeekAfter(row, skip);
}

std::vector<int> TSqlDataSet::InternalPlacesOf(const std::vector<QVariant>& row, bool byValues) {
    if (!reading_) return {};
    return reading_->PlacesOf(row, byValues);
}

std::optional<std::vector<QVariant>> TSqlDataSet::InternalRowNow(const std::vector<QVariant>& row) {
    if (!reading_ || rowsNowSql_.isEmpty()) return row;
    // by the key; a row's identity (a table without a key) may have been
    // given anew (VACUUM), so there by the columns' values
    std::vector<int> columns = rows_.RowIdAfter ? std::vector<int>() : InternalKeyColumns();
    if (columns.empty())
        for (size_t c = 0; c < rows_.Columns.size(); ++c) columns.push_back(static_cast<int>(c));
    for (const int c : columns)
        if (c < 0 || static_cast<size_t>(c) >= rows_.Columns.size() || static_cast<size_t>(c) >= row.size()) return row;
    std::vector<QVariant> bound = rowsNowValues_;
    const QString equal = rows_.SameAsRead(columns, row, bound);
    try {
        const TSqlReadStep step(rows_);
        QSqlQuery find(rows_.Db);
        rows_.Run(find,
                  QStringLiteral("SELECT * FROM %1 AS quell_now WHERE %2 LIMIT 1").arg(SqlInParentheses(rowsNowSql_), equal),
                  bound);
        TSqlRow now;
        if (!rows_.Fetch(find, now)) return std::nullopt;
        find.finish();
        return now;
    } catch (const EDatabaseError&) {
        // a statement that does not stand inside another: as read
        return row;
    }
}

TEndFound TSqlDataSet::InternalEndHolds(bool last, const std::vector<std::vector<QVariant>>& rows, int skip, bool all) {
    return reading_ ? reading_->EndHolds(last, rows, skip, all) : TEndFound::Unchecked;
}

void TSqlDataSet::InternalClose() {
    reading_.reset();
    rows_.Clear();
}

// ---------------------------------------------------------------- table

namespace {
// The table's name as the database spells it; empty when there is none.
QString existingTable(const QSqlDatabase& db, const QString& name) {
    const QStringList tables = db.tables(QSql::Tables) + db.tables(QSql::Views);
    for (const QString& t : tables)
        if (t == name) return t;
    for (const QString& t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return {};
}

// The table a write goes to: as the store names it, or as written when the
// store lists no such table (gone, or its list unreadable while the file is
// locked), so that the store's own error says what went wrong.
QString tableToWrite(const QSqlDatabase& db, const QString& name) {
    const QString table = existingTable(db, name.trimmed());
    return table.isEmpty() ? name.trimmed() : table;
}
} // namespace

std::vector<TDataSet::TColumn> TADOTable::InternalOpen() {
    checkConnection();
    if (TableName.trimmed().isEmpty()) throw EDatabaseError(QStringLiteral("Missing TableName property"));
    const QString table = existingTable(rows_.Db, TableName.trimmed());
    if (table.isEmpty()) throw EDatabaseError(QStringLiteral("Table '%1' does not exist").arg(TableName));
    const QStringList columns = SqlTableColumnNames(rows_.Db, table);
    QStringList order;
    std::vector<TColumn> named;
    for (const QString& c : columns) named.push_back({c});
    for (const QString& n : IndexFieldNames.split(u';', Qt::SkipEmptyParts)) {
        const QString name = n.trimmed();
        const int i = SqlColumnNamed(named, name);
        if (i < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        order << columns.at(i);
    }
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QuotedSqlTable(rows_.Db, table));
    return startReading(sql, {}, table, true, false, order);
}

bool TADOTable::InternalFetch(std::vector<QVariant>& row) { return fetchNext(row); }

void TADOTable::InternalInsert(std::vector<QVariant>& values) {
    insertInto(tableToWrite(rows_.Db, TableName), values);
    inserted(values);
}

void TADOTable::InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    updateIn(tableToWrite(rows_.Db, TableName), oldValues, values);
}

void TADOTable::InternalDelete(const std::vector<QVariant>& values) {
    deleteFrom(tableToWrite(rows_.Db, TableName), values);
}

// ---------------------------------------------------------------- query

std::vector<TDataSet::TColumn> TADOQuery::InternalOpen() {
    checkConnection();
    const QString base = baseTable();
    hasBaseTable_ = !base.isEmpty();
    return startReading(SQL, Parameters, base, false, true);
}

bool TADOQuery::InternalFetch(std::vector<QVariant>& row) { return fetchNext(row); }

int TADOQuery::ExecSQL() {
    checkConnection();
    QSqlQuery q(rows_.Db);
    if (!q.prepare(SQL)) throw EDatabaseError(SqlFailureText(q.lastError()));
    for (const QVariant& v : Parameters) q.addBindValue(v);
    rows_.Exec(q);
    return q.numRowsAffected();
}

namespace {
// sql with the text of its string literals and of everything in brackets
// left out ("f('a, b')" is "f()"), so that only its own clauses remain.
QString outerClauses(const QString& sql) {
    QString out;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j] != c) ++j;
            if (depth == 0) out += c == u'\'' ? QStringLiteral("''") : sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'(') {
            if (depth++ == 0) out += c;
        } else if (c == u')') {
            if (depth > 0 && --depth == 0) out += c;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}
} // namespace

QString TADOQuery::baseTable() const {
    // one table, with a name of its own for the statement or none
    static const QRegularExpression plain(
        QStringLiteral(R"(^\s*select\s+(?:(?!\bfrom\b).)+\bfrom\s+("(?:[^"]|"")+"|`(?:[^`]|``)+`|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*)"
                       R"((?:(?:as\s+)?(?!(?:where|order|group|join|inner|left|right|full|cross|natural|union|having|limit)\b)[A-Za-z_][A-Za-z0-9_]*\s*)?)"
                       R"((?:(?:where|order)\b(?:(?!\b(?:join|group|union|having)\b).)*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // comments read as the blanks they are, semicolons ending it left out
    const auto m = plain.match(outerClauses(SqlClausesOnly(SqlWithoutTrailingSemicolon(SQL))));
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    const QChar quote = name.front();
    if (quote == u'"' || quote == u'`') name = name.mid(1, name.size() - 2).replace(QString(2, quote), QString(quote));
    else if (quote == u'[') name = name.mid(1, name.size() - 2);
    return existingTable(rows_.Db, name);
}

bool TADOQuery::InternalCanModify() const { return hasBaseTable_; }

void TADOQuery::InternalInsert(std::vector<QVariant>& values) {
    insertInto(baseTable(), values);
    inserted(values);
}

void TADOQuery::InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    updateIn(baseTable(), oldValues, values);
}

void TADOQuery::InternalDelete(const std::vector<QVariant>& values) { deleteFrom(baseTable(), values); }
