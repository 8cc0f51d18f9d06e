#include "platform/sql_data_set.h"

#include <QtCore/QHash>
#include <atomic>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlRecord>

// Writes of an edited record: a table or a plain single-table query writes to
// its table with bound values. The record is found by the table's primary key
// when the driver reports one, else by all its old non-blob values (null
// compared with IS NULL). A write that finds no record raises, so a record
// that someone else changed is never overwritten by a guess.

TFieldType FieldTypeOf(QMetaType type, const QString&) {
    switch (type.id()) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Short: case QMetaType::UShort: return ftSmallint;
    case QMetaType::Int: case QMetaType::UInt: return ftInteger;
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong: case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Float: return ftSingle;
    case QMetaType::Double: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    case QMetaType::QString: return ftWideString;
    default: return ftUnknown;
    }
}

TFieldType SqliteDeclaredFieldType(const QString& declared) {
    const QString type = declared.simplified().toUpper();
    if (type.isEmpty()) return ftUnknown;
    const QString word = type.section(u'(', 0, 0).trimmed();
    if (word == QLatin1String("DATE")) return ftDate;
    if (word == QLatin1String("TIME")) return ftTime;
    if (word == QLatin1String("DATETIME") || word == QLatin1String("TIMESTAMP")) return ftDateTime;
    if (word == QLatin1String("BOOLEAN") || word == QLatin1String("BOOL") || word == QLatin1String("BIT")) return ftBoolean;
    if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY")) return ftCurrency;
    if (word == QLatin1String("MEMO")) return ftWideMemo;
    if (word == QLatin1String("IMAGE")) return ftBlob;
    if (word == QLatin1String("COUNTER")) return ftInteger;  // the Access word of an Auto Number field
    if (type.contains(QLatin1String("INT"))) {
        if (word == QLatin1String("SMALLINT") || word == QLatin1String("TINYINT")) return ftSmallint;
        if (word == QLatin1String("BIGINT")) return ftLargeint;
        return ftInteger;
    }
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return ftWideString;
    if (type.contains(QLatin1String("BLOB"))) return ftBlob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return ftFloat;
    return ftFloat;  // numeric affinity: DECIMAL, NUMERIC and any other word
}

TSqlDataSet::~TSqlDataSet() {
    try {
        closeServerCursor();
    } catch (...) {}
}

// SQLite reads a result row by row while other statements run on the same
// connection. The network drivers may hold only one pending result per
// connection, so there the whole result is read when the statement runs.
bool TSqlDataSet::readsLazily() const { return db_.driverName() == QLatin1String("QSQLITE"); }

void TSqlDataSet::checkConnection() const {
    if (!db_.isValid() || !db_.isOpen()) throw EDatabaseError(QStringLiteral("The database connection is not open"));
}

void TSqlDataSet::execChecked(QSqlQuery& query) const {
    if (!query.exec()) throw EDatabaseError(query.lastError().text().trimmed());
}

std::vector<TDataSet::TColumn> TSqlDataSet::columnsOf(const QSqlQuery& query, const QString& table) const {
    std::vector<TColumn> columns;
    const QSqlRecord record = query.record();
    // Qt's SQLite driver reports every declared type it does not know (DATE,
    // DATETIME, BIGINT, DOUBLE PRECISION...) as text: read the declarations.
    QHash<QString, QString> declared;
    if (!table.isEmpty() && db_.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery info(db_);
        if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(db_.driver()->escapeIdentifier(table, QSqlDriver::TableName))))
            while (info.next()) declared.insert(info.value(1).toString().toLower(), info.value(2).toString());
    }
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        TColumn c;
        c.Name = f.name();
        c.Type = FieldTypeOf(f.metaType(), db_.driverName());
        if (c.Type == ftWideString) {
            const TFieldType byDeclaration = SqliteDeclaredFieldType(declared.value(f.name().toLower()));
            if (byDeclaration != ftUnknown) c.Type = byDeclaration;
        }
        if (c.Type == ftLargeint && f.isAutoValue()) c.Type = ftAutoInc;
        c.Size = f.length() > 0 && c.Type == ftWideString ? f.length() : (c.Type == ftWideString ? 255 : 0);
        columns.push_back(c);
    }
    return columns;
}

namespace {
// A statement that yields rows and can stand inside a cursor or a subquery.
bool looksLikeSelect(const QString& sql) {
    static const QRegularExpression select(QStringLiteral(R"(^\s*\(*\s*(select|with|values|table)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch();
}

QString withoutTrailingSemicolon(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
    return sql;
}

std::atomic<int> cursorCounter{0};  // names the server-side cursors of this process
} // namespace

std::vector<TDataSet::TColumn> TSqlDataSet::startReading(const QString& sql, const std::vector<QVariant>& values,
                                                          const QString& table, bool ownStatement, bool mustSelect) {
    readAhead_.clear();
    readAheadAt_ = 0;
    columns_.clear();
    position_ = 0;
    lastBatch_ = false;
    statement_ = sql;
    values_ = values;
    ownStatement_ = ownStatement;
    wraps_ = false;
    wroteSinceDeclare_ = false;
    const QString driver = db_.driverName();
    if (driver == QLatin1String("QPSQL") && values.empty() && looksLikeSelect(sql)) {
        // a cursor kept past the end of the transaction: the server holds
        // the rows, this process a batch of them
        const QString name = QStringLiteral("quell_cursor_%1").arg(++cursorCounter);
        QSqlQuery declare(db_);
        if (declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name, withoutTrailingSemicolon(sql)))) {
            serverCursor_ = name;
            reading_ = TReading::ServerCursor;
            readBatch();
            return columns_;
        }
        // not a statement a cursor takes (or it fails): run as it stands
    }
    cursor_.emplace(db_);
    const bool lazy = readsLazily();
    cursor_->setForwardOnly(lazy);
    if (!cursor_->prepare(sql)) throw EDatabaseError(cursor_->lastError().text().trimmed());
    for (const QVariant& v : values) cursor_->addBindValue(v);
    execChecked(*cursor_);
    if (mustSelect && !cursor_->isSelect()) throw EDatabaseError(QStringLiteral("The statement does not return a result set"));
    columns_ = columnsOf(*cursor_, table);
    if (!lazy) {
        reading_ = TReading::Whole;
        return columns_;
    }
    if (!ReadsAllAtOpen) {
        reading_ = TReading::Statement;
        return columns_;
    }
    // the first batch from the statement just run; the next ones from the
    // statement run again past the records read (a query inside a
    // subquery, when SQLite takes it there; else every record now)
    reading_ = TReading::Batches;
    if (!ownStatement_ && looksLikeSelect(sql)) {
        QSqlQuery probe(db_);
        wraps_ = probe.prepare(QStringLiteral("SELECT * FROM (%1) LIMIT 1 OFFSET 0").arg(withoutTrailingSemicolon(sql)));
    }
    std::vector<QVariant> row;
    const bool all = !ownStatement_ && !wraps_;
    while ((all || static_cast<int>(readAhead_.size()) < kBatch) && fetchFrom(*cursor_, row)) readAhead_.push_back(row);
    lastBatch_ = all || static_cast<int>(readAhead_.size()) < kBatch;
    cursor_.reset();
    return columns_;
}

void TSqlDataSet::runStatement(int skip, int limit) {
    cursor_.emplace(db_);
    cursor_->setForwardOnly(true);
    QString sql = statement_;
    int skipHere = 0;
    if (ownStatement_)
        sql = QStringLiteral("%1 LIMIT %2 OFFSET %3").arg(sql).arg(limit).arg(skip);
    else if (wraps_)
        sql = QStringLiteral("SELECT * FROM (%1) LIMIT %2 OFFSET %3").arg(withoutTrailingSemicolon(sql)).arg(limit).arg(skip);
    else
        skipHere = skip;
    if (!cursor_->prepare(sql)) throw EDatabaseError(cursor_->lastError().text().trimmed());
    for (const QVariant& v : values_) cursor_->addBindValue(v);
    execChecked(*cursor_);
    while (skipHere-- > 0 && cursor_->next()) {}
}

void TSqlDataSet::readBatch() {
    readAhead_.clear();
    readAheadAt_ = 0;
    if (reading_ == TReading::ServerCursor) {
        QSqlQuery fetch(db_);
        if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kBatch).arg(serverCursor_)))
            throw EDatabaseError(fetch.lastError().text().trimmed());
        if (columns_.empty()) columns_ = columnsOf(fetch);
        std::vector<QVariant> row;
        while (fetchFrom(fetch, row)) readAhead_.push_back(row);
    } else {
        runStatement(position_, kBatch);
        std::vector<QVariant> row;
        while (static_cast<int>(readAhead_.size()) < kBatch && fetchFrom(*cursor_, row)) readAhead_.push_back(row);
        cursor_.reset();
    }
    lastBatch_ = static_cast<int>(readAhead_.size()) < kBatch;
}

bool TSqlDataSet::fetchNext(std::vector<QVariant>& row) {
    if (reading_ == TReading::Whole || reading_ == TReading::Statement) {
        if (!cursor_ || !fetchFrom(*cursor_, row)) return false;
        ++position_;
        return true;
    }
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
    ++position_;
    return true;
}

bool TSqlDataSet::InternalCanReposition() const {
    return reading_ == TReading::Statement || reading_ == TReading::ServerCursor ||
           (reading_ == TReading::Batches && (ownStatement_ || wraps_));
}

void TSqlDataSet::InternalReposition(int skip) {
    readAhead_.clear();
    readAheadAt_ = 0;
    position_ = skip;
    lastBatch_ = false;
    switch (reading_) {
    case TReading::Whole: break;
    case TReading::Statement:
        runStatement(skip, -1);
        break;
    case TReading::Batches: break;  // the next fetch reads the batch
    case TReading::ServerCursor: {
        QSqlQuery move(db_);
        if (wroteSinceDeclare_) {
            // the cursor's rows are those of its start: this data set's own
            // writes since then show only in a new one
            move.exec(QStringLiteral("CLOSE %1").arg(serverCursor_));
            if (!move.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2")
                               .arg(serverCursor_, withoutTrailingSemicolon(statement_))))
                throw EDatabaseError(move.lastError().text().trimmed());
            wroteSinceDeclare_ = false;
        }
        if (!move.exec(QStringLiteral("MOVE ABSOLUTE %1 IN %2").arg(skip).arg(serverCursor_)))
            throw EDatabaseError(move.lastError().text().trimmed());
        break;
    }
    }
}

void TSqlDataSet::closeServerCursor() {
    if (serverCursor_.isEmpty()) return;
    if (db_.isValid() && db_.isOpen()) QSqlQuery(db_).exec(QStringLiteral("CLOSE %1").arg(serverCursor_));
    serverCursor_.clear();
}

bool TSqlDataSet::fetchFrom(QSqlQuery& query, std::vector<QVariant>& row) {
    if (!query.next()) {
        if (query.lastError().isValid()) throw EDatabaseError(query.lastError().text().trimmed());
        query.finish();  // the statement ends here, not when the data set closes
        return false;
    }
    const int n = static_cast<int>(columns_.size());
    row.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        QVariant& v = row[static_cast<size_t>(i)];
        v = query.value(i);
        if (v.isNull()) v = QVariant();
    }
    return true;
}

void TSqlDataSet::InternalClose() {
    cursor_.reset();
    closeServerCursor();
    reading_ = TReading::Whole;
    readAhead_.clear();
    readAheadAt_ = 0;
    columns_.clear();
}

QString TSqlDataSet::quoted(const QString& identifier) const {
    return db_.driver()->escapeIdentifier(identifier, QSqlDriver::FieldName);
}

namespace {
bool isBlobColumn(TFieldType t) { return t == ftBlob || t == ftGraphic; }
} // namespace

void TSqlDataSet::insertInto(const QString& table, std::vector<QVariant>& values) {
    checkConnection();
    wroteSinceDeclare_ = true;
    QStringList names, marks;
    std::vector<QVariant> bound;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!values[i].isValid() || values[i].isNull()) continue;  // defaults and generated keys stay the store's
        names << quoted(columns_[i].Name);
        marks << QStringLiteral("?");
        bound.push_back(values[i]);
    }
    const QString tableName = db_.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    QSqlQuery q(db_);
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(tableName, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text().trimmed());
    for (const QVariant& v : bound) q.addBindValue(v);
    execChecked(q);
    // a generated key of the new record
    const QVariant id = q.lastInsertId();
    if (id.isValid()) {
        const QSqlIndex key = db_.primaryIndex(table);
        if (key.count() == 1)
            for (size_t i = 0; i < columns_.size(); ++i)
                if (columns_[i].Name.compare(key.fieldName(0), Qt::CaseInsensitive) == 0 &&
                    (!values[i].isValid() || values[i].isNull()))
                    values[i] = id;
    }
}

namespace {
// The WHERE clause that finds a record by its key or by all its old values.
QString whereOf(const QSqlDatabase& db, const QString& table, const std::vector<TDataSet::TColumn>& columns,
                const std::vector<QVariant>& old, std::vector<QVariant>& bound) {
    const QSqlIndex key = db.primaryIndex(table);
    std::vector<size_t> use;
    for (int k = 0; k < key.count(); ++k)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].Name.compare(key.fieldName(k), Qt::CaseInsensitive) == 0) use.push_back(i);
    if (use.empty() || static_cast<int>(use.size()) != key.count()) {
        use.clear();
        for (size_t i = 0; i < columns.size(); ++i)
            if (!isBlobColumn(columns[i].Type) && columns[i].Type != ftFloat && columns[i].Type != ftSingle) use.push_back(i);
    }
    QStringList parts;
    for (size_t i : use) {
        const QString name = db.driver()->escapeIdentifier(columns[i].Name, QSqlDriver::FieldName);
        if (!old[i].isValid() || old[i].isNull()) {
            parts << name + QStringLiteral(" IS NULL");
        } else {
            parts << name + QStringLiteral(" = ?");
            bound.push_back(old[i]);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}
} // namespace

void TSqlDataSet::updateIn(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    checkConnection();
    wroteSinceDeclare_ = true;
    QStringList sets;
    std::vector<QVariant> bound;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (values[i] == oldValues[i] && values[i].isNull() == oldValues[i].isNull()) continue;
        sets << quoted(columns_[i].Name) + QStringLiteral(" = ?");
        bound.push_back(values[i].isValid() ? values[i] : QVariant(QMetaType::fromType<QString>()));
    }
    if (sets.isEmpty()) return;
    const QString where = whereOf(db_, table, columns_, oldValues, bound);
    QSqlQuery q(db_);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(db_.driver()->escapeIdentifier(table, QSqlDriver::TableName),
                                 sets.join(QStringLiteral(", ")), where.isEmpty() ? QStringLiteral("1 = 0") : where);
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text().trimmed());
    for (const QVariant& v : bound) q.addBindValue(v);
    execOneRow(q, QStringLiteral("updating"));
}

// Runs a write that must change exactly one record. Inside a transaction of
// its own (when none is open) a write that would change several records
// (identical records of a table without key) is undone, never half done.
void TSqlDataSet::execOneRow(QSqlQuery& q, const QString& what) {
    bool own = false;
    if (readsLazily()) {
        // SQLite: the write lock is taken at the start, so a second writer
        // waits for the first instead of failing at once (two deferred
        // transactions that both read and then write would lock each other
        // out, and SQLite gives one of them up without waiting)
        own = QSqlQuery(db_).exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        own = db_.driver()->hasFeature(QSqlDriver::Transactions) && db_.transaction();
    }
    try {
        execChecked(q);
    } catch (...) {
        if (own) db_.rollback();
        throw;
    }
    const int rows = q.numRowsAffected();
    if (rows == 1 || rows < 0) {
        if (own && !db_.commit()) {
            // a commit that failed (the file stayed locked) leaves the
            // transaction open, holding the file against every other writer
            const QString error = db_.lastError().text().trimmed();
            db_.rollback();
            throw EDatabaseError(error);
        }
        return;
    }
    if (own) db_.rollback();  // without a transaction the driver's change stands, but is reported
    if (rows == 0)
        throw EDatabaseError(QStringLiteral("Row cannot be located for %1. Some values may have been changed since it was last read.")
                                 .arg(what));
    throw EDatabaseError(QStringLiteral("Key column information is insufficient or incorrect. Too many rows were affected by %1.")
                             .arg(what));
}

void TSqlDataSet::deleteFrom(const QString& table, const std::vector<QVariant>& values) {
    checkConnection();
    wroteSinceDeclare_ = true;
    std::vector<QVariant> bound;
    const QString where = whereOf(db_, table, columns_, values, bound);
    QSqlQuery q(db_);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(db_.driver()->escapeIdentifier(table, QSqlDriver::TableName),
                                 where.isEmpty() ? QStringLiteral("1 = 0") : where);
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text().trimmed());
    for (const QVariant& v : bound) q.addBindValue(v);
    execOneRow(q, QStringLiteral("deleting"));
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
    const QString table = existingTable(db_, TableName.trimmed());
    if (table.isEmpty()) throw EDatabaseError(QStringLiteral("Table '%1' does not exist").arg(TableName));
    const QSqlRecord columns = db_.record(table);
    QStringList order;
    for (const QString& n : IndexFieldNames.split(u';', Qt::SkipEmptyParts)) {
        const QString name = n.trimmed();
        const int i = columns.indexOf(name);
        if (i < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        order << quoted(columns.fieldName(i));
    }
    QString sql = QStringLiteral("SELECT * FROM %1").arg(db_.driver()->escapeIdentifier(table, QSqlDriver::TableName));
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return startReading(sql, {}, table, true, false);
}

bool TADOTable::InternalFetch(std::vector<QVariant>& row) { return fetchNext(row); }

void TADOTable::InternalInsert(std::vector<QVariant>& values) { insertInto(tableToWrite(db_, TableName), values); }

void TADOTable::InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    updateIn(tableToWrite(db_, TableName), oldValues, values);
}

void TADOTable::InternalDelete(const std::vector<QVariant>& values) {
    deleteFrom(tableToWrite(db_, TableName), values);
}

// ---------------------------------------------------------------- query

std::vector<TDataSet::TColumn> TADOQuery::InternalOpen() {
    checkConnection();
    return startReading(SQL, Parameters, db_.driverName() == QLatin1String("QSQLITE") ? baseTable() : QString(), false, true);
}

bool TADOQuery::InternalFetch(std::vector<QVariant>& row) { return fetchNext(row); }

int TADOQuery::ExecSQL() {
    checkConnection();
    QSqlQuery q(db_);
    if (!q.prepare(SQL)) throw EDatabaseError(q.lastError().text().trimmed());
    for (const QVariant& v : Parameters) q.addBindValue(v);
    execChecked(q);
    return q.numRowsAffected();
}

QString TADOQuery::baseTable() const {
    static const QRegularExpression plain(
        QStringLiteral(R"(^\s*select\s+(?:(?!\bfrom\b).)+\bfrom\s+("[^"]+"|`[^`]+`|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*)"
                       R"((?:(?:where|order)\b(?:(?!\b(?:join|group|union|having)\b).)*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = plain.match(SQL);
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    if (name.startsWith(u'"') || name.startsWith(u'`') || name.startsWith(u'[')) name = name.mid(1, name.size() - 2);
    return existingTable(db_, name);
}

bool TADOQuery::InternalCanModify() const { return !baseTable().isEmpty(); }

void TADOQuery::InternalInsert(std::vector<QVariant>& values) { insertInto(baseTable(), values); }

void TADOQuery::InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    updateIn(baseTable(), oldValues, values);
}

void TADOQuery::InternalDelete(const std::vector<QVariant>& values) { deleteFrom(baseTable(), values); }
