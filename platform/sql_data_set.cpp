#include "platform/sql_data_set.h"
#include "platform/sql_describe.h"
#include "platform/sql_names.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlRecord>

// Writes of an edited record: a table or a plain single-table query writes to
// its table with bound values. The record is found by the table's primary key
// when the driver reports one; else a table's record by the row's identity it
// was read with (SQLite's row id, PostgreSQL's ctid) and its old values, a
// query's by all its old values (null compared with IS NULL). A write that
// finds no record raises, so a record that someone else changed or deleted is
// never overwritten by a guess, nor its twin.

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

namespace {
bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

// What a failure says: the database's own message (the driver's words, such
// as "Unable to fetch row", only when the database gave none).
QString failureText(const QSqlError& error) {
    const QString own = error.databaseText().trimmed();
    return own.isEmpty() ? error.text().trimmed() : own;
}
} // namespace

void TSqlDataSet::checkConnection() const {
    if (!db_.isValid() || !db_.isOpen()) throw EDatabaseError(QStringLiteral("The database connection is not open"));
}

void TSqlDataSet::execChecked(QSqlQuery& query) const {
    if (!query.exec()) throw EDatabaseError(writeFailureText(query.lastError()));
}

QString TSqlDataSet::writeFailureText(const QSqlError& error) const {
    // SQLite goes on reading a file deleted or moved under an open
    // connection, and calls a write to it "attempt to write a readonly
    // database"
    const QString path = db_.databaseName();
    if (isSqlite(db_) && !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file:")) &&
        !QFileInfo::exists(path))
        return QStringLiteral("The database file \"%1\" was deleted or moved while it was open.").arg(path);
    return failureText(error);
}

std::vector<TDataSet::TColumn> TSqlDataSet::columnsOf(const QSqlQuery& query, const QString& table) const {
    std::vector<TColumn> columns;
    const QSqlRecord record = query.record();
    // Qt's SQLite driver reports every declared type it does not know (DATE,
    // DATETIME, BIGINT, DOUBLE PRECISION...) as text: read the declarations.
    QHash<QString, QString> declared;
    if (!table.isEmpty() && isSqlite(db_)) {
        QSqlQuery info(db_);
        if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedSqlTable(db_, table))))
            while (info.next()) declared.insert(info.value(1).toString().toLower(), info.value(2).toString());
    }
    // Qt's SQLite driver drops every double quote from the names it reports
    // (a column "q" would be written to as q): the statement's own names
    QStringList names;
    if (isSqlite(db_))
        if (const auto described = DescribeStatementColumns(db_, query.lastQuery()); described && described->size() == record.count())
            names = *described;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        TColumn c;
        c.Name = names.isEmpty() ? f.name() : names.at(i);
        c.Type = FieldTypeOf(f.metaType(), db_.driverName());
        c.TypeId = f.typeID();
        if (c.Type == ftWideString) {
            const TFieldType byDeclaration = SqliteDeclaredFieldType(declared.value(c.Name.toLower()));
            if (byDeclaration != ftUnknown) c.Type = byDeclaration;
        }
        if (c.Type == ftLargeint && f.isAutoValue()) c.Type = ftAutoInc;
        // PostgreSQL's exact decimals (type numeric), which the driver reports as floating point
        constexpr int kPgNumeric = 1700;
        if (db_.driverName() == QLatin1String("QPSQL") && f.typeID() == kPgNumeric) c.Type = ftFMTBcd;
        c.Size = f.length() > 0 && c.Type == ftWideString ? f.length() : (c.Type == ftWideString ? 255 : 0);
        columns.push_back(c);
    }
    return columns;
}

namespace {
QString withoutTrailingSemicolon(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
    return sql;
}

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
    for (const QString& part : withoutTrailingSemicolon(sql.mid(at)).split(u',')) {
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

int columnNamed(const std::vector<TDataSet::TColumn>& columns, const QString& name) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// Whether the table's primary key is SQLite's row id under another name
// (one column declared INTEGER PRIMARY KEY).
bool keyIsRowId(const QSqlDatabase& db, const QString& table) {
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedSqlTable(db, table))))
        return false;
    int keys = 0;
    bool integer = false;
    while (info.next())
        if (info.value(5).toInt() > 0) {
            ++keys;
            integer = info.value(2).toString().trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    return keys == 1 && integer;
}

std::atomic<int> cursorCounter{0};  // names the server-side cursors of this process

// PostgreSQL's times, which the driver reads to the millisecond only: time,
// timestamp, timestamp with time zone, time with time zone.
bool readInexactly(int typeId) { return typeId == 1083 || typeId == 1114 || typeId == 1184 || typeId == 1266; }

// The columns of a table's own statement whose values the driver reads less
// exactly than the database keeps them.
std::vector<std::pair<int, QString>> inexactColumns(const QSqlDatabase& db, const QString& sql) {
    std::vector<std::pair<int, QString>> columns;
    QSqlQuery probe(db);
    if (!probe.exec(sql + QStringLiteral(" LIMIT 0"))) return columns;
    const QSqlRecord record = probe.record();
    for (int i = 0; i < record.count(); ++i)
        if (readInexactly(record.field(i).typeID())) columns.emplace_back(i, record.fieldName(i));
    return columns;
}

// SQLite's count of schema changes, which VACUUM raises too.
const QString kSchemaVersion = QStringLiteral("(SELECT schema_version FROM pragma_schema_version())");
} // namespace

std::vector<TDataSet::TColumn> TSqlDataSet::startReading(const QString& sql, const std::vector<QVariant>& values,
                                                          const QString& table, bool own, bool mustSelect,
                                                          const QStringList& order) {
    readAhead_.clear();
    readAheadAt_ = 0;
    columns_.clear();
    keyColumns_.clear();
    seek_.clear();
    after_.clear();
    rowIdAfter_ = false;
    textForms_.clear();
    afterSkip_ = 0;
    skip_ = 0;
    batchLast_.clear();
    insertedSinceBatch_ = 0;
    moveTo_ = -1;
    paged_ = false;
    lastBatch_ = false;
    values_ = values;
    wroteSinceDeclare_ = false;
    forgetBehind();
    ownOrder_.clear();
    for (const QString& name : order) ownOrder_ << quoted(name);
    statement_ = own && !ownOrder_.isEmpty() ? sql + QStringLiteral(" ORDER BY ") + ownOrder_.join(QStringLiteral(", ")) : sql;
    const QString driver = db_.driverName();
    if (driver == QLatin1String("QPSQL") && values.empty() && LooksLikeSelect(statement_)) {
        // a cursor kept past the end of the transaction: the server holds
        // the rows, this process a batch of them
        const QString name = QStringLiteral("quell_cursor_%1").arg(++cursorCounter);
        QSqlQuery declare(db_);
        // a table without a primary key: the records carry the row's
        // identity (ctid) after their columns, so that a write names the
        // record it read (a view has none: read as it stands)
        const std::optional<QSqlIndex> primary = own ? std::optional(SqlPrimaryKey(db_, table)) : std::nullopt;
        if (primary && readByKey(sql, table, order, *primary)) return columns_;
        if (primary && primary->isEmpty()) {
            rowIdAfter_ = true;
            textForms_ = inexactColumns(db_, sql);
            const QString withIdentity =
                QStringLiteral("SELECT *%1 FROM %2").arg(hiddenList(), QuotedSqlTable(db_, table)) + statement_.mid(sql.size());
            if (declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name, withIdentity))) {
                statement_ = withIdentity;
            } else {
                rowIdAfter_ = false;
                textForms_.clear();
            }
        }
        if (rowIdAfter_ ||
            declare.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2").arg(name, withoutTrailingSemicolon(statement_)))) {
            serverCursor_ = name;
            reading_ = TReading::ServerCursor;
            readBatch();
            planSeek(sql, table, own, order, primary);
            return columns_;
        }
        // not a statement a cursor takes (or it fails): run as it stands
    }
    if (isSqlite(db_) && (own || LooksLikeSelect(sql))) {
        // the columns from the statement's first record (an expression is
        // typed by its value), then a batch at a time from it
        from_ = own ? sql : QStringLiteral("SELECT * FROM (%1) AS quell_rows").arg(withoutTrailingSemicolon(sql));
        QSqlQuery probe(db_);
        probe.setForwardOnly(true);
        if (probe.prepare(from_ + QStringLiteral(" LIMIT 1"))) {
            for (const QVariant& v : values) probe.addBindValue(v);
            execChecked(probe);
            columns_ = columnsOf(probe, table);
            probe.finish();
            rowIdAfter_ = false;
            if (own && !keyIsRowId(db_, table) && columnNamed(columns_, QStringLiteral("rowid")) < 0 &&
                columnNamed(columns_, QStringLiteral("_rowid_")) < 0 && columnNamed(columns_, QStringLiteral("oid")) < 0) {
                // a table with a row id of its own: the records carry it, as the key
                rowIdAfter_ = true;
                const QString withRowId = QStringLiteral("SELECT *%1 FROM %2").arg(hiddenList(), QuotedSqlTable(db_, table));
                QSqlQuery check(db_);
                if (check.prepare(withRowId + QStringLiteral(" LIMIT 0")))
                    from_ = withRowId;
                else
                    rowIdAfter_ = false;
            }
            reading_ = TReading::Batches;
            paged_ = true;
            planSeek(sql, table, own, order);
            readBatch();
            return columns_;
        }
        // not a statement that stands inside another: read whole below
    }
    cursor_.emplace(db_);
    cursor_->setForwardOnly(isSqlite(db_));
    if (!cursor_->prepare(statement_)) throw EDatabaseError(failureText(cursor_->lastError()));
    for (const QVariant& v : values) cursor_->addBindValue(v);
    execChecked(*cursor_);
    if (mustSelect && !cursor_->isSelect()) throw EDatabaseError(QStringLiteral("The statement does not return a result set"));
    columns_ = columnsOf(*cursor_, table);
    planSeek(sql, table, own, order);
    if (!isSqlite(db_)) {
        reading_ = TReading::Whole;
        return columns_;
    }
    // SQLite: every record now, so that the statement ends at once
    reading_ = TReading::Batches;
    std::vector<QVariant> row;
    while (fetchFrom(*cursor_, row)) readAhead_.push_back(row);
    lastBatch_ = true;
    cursor_.reset();
    return columns_;
}

namespace {
// PostgreSQL key types whose values the driver reads exactly, so that a
// batch can start right after the record read: whole numbers and texts.
bool seekableKeyType(int typeId) { return typeId == 20 || typeId == 21 || typeId == 23 || typeId == 25 || typeId == 1043; }
} // namespace

bool TSqlDataSet::readByKey(const QString& sql, const QString& table, const QStringList& order, const QSqlIndex& key) {
    // the primary key's index gives the order: without an order of the
    // table's own, or one that runs along the key's first columns
    if (key.isEmpty() || order.size() > key.count()) return false;
    for (int i = 0; i < order.size(); ++i)
        if (order.at(i).compare(key.fieldName(i), Qt::CaseInsensitive) != 0) return false;
    QSqlQuery probe(db_);
    probe.setForwardOnly(true);
    if (!probe.exec(sql + QStringLiteral(" LIMIT 0"))) return false;
    const QSqlRecord record = probe.record();
    for (int k = 0; k < key.count(); ++k) {
        const int c = record.indexOf(key.fieldName(k));
        if (c < 0 || !seekableKeyType(record.field(c).typeID())) return false;
    }
    columns_ = columnsOf(probe, table);
    probe.finish();
    from_ = sql;
    reading_ = TReading::Batches;
    paged_ = true;
    planSeek(sql, table, true, order, key);
    if (seek_.empty()) {
        columns_.clear();
        keyColumns_.clear();
        reading_ = TReading::Whole;
        paged_ = false;
        return false;
    }
    readBatch();
    return true;
}

void TSqlDataSet::planSeek(const QString& sql, const QString& table, bool own, const QStringList& order,
                           const std::optional<QSqlIndex>& primary) {
    // the key: the row id the records carry, else the primary key's
    // columns, all in the result
    if (rowIdAfter_) {
        keyColumns_ = {static_cast<int>(columns_.size())};
    } else if (!table.isEmpty()) {
        const QSqlIndex key = primary ? *primary : SqlPrimaryKey(db_, table);
        for (int k = 0; k < key.count(); ++k) {
            const int c = columnNamed(columns_, key.fieldName(k));
            if (c < 0) {
                keyColumns_.clear();
                break;
            }
            keyColumns_.push_back(c);
        }
    }
    if (reading_ != TReading::Batches || !paged_ || keyColumns_.empty()) return;
    std::vector<std::pair<QString, bool>> terms;
    if (own) {
        for (const QString& name : order) terms.emplace_back(name, false);
    } else if (!plainOrderTerms(sql, terms)) {
        return;
    }
    // without an order of its own a SQLite statement shows the records as
    // the table keeps them, by row id: the key orders them so only when it is
    // the row id (a PostgreSQL table is read by key only in its key's order)
    if (terms.empty() && !rowIdAfter_ && isSqlite(db_) && !keyIsRowId(db_, table)) return;
    for (const auto& [name, descending] : terms) {
        const int c = columnNamed(columns_, name);
        if (c < 0) return;
        seek_.push_back({c, descending});
    }
    // the key after the order's columns makes the order total
    for (int c : keyColumns_)
        if (std::none_of(seek_.begin(), seek_.end(), [c](const TSeekTerm& t) { return t.Column == c; }))
            seek_.push_back({c, false});
}

QString TSqlDataSet::termName(const TSeekTerm& term) const {
    const size_t c = static_cast<size_t>(term.Column);
    return c < columns_.size() ? quoted(columns_[c].Name) : identityName();
}

QString TSqlDataSet::orderClause(bool reversed) const {
    QStringList parts;
    if (!seek_.empty()) {
        for (const TSeekTerm& t : seek_)
            parts << termName(t) + (t.Descending != reversed ? QStringLiteral(" DESC") : QString());
    } else {
        parts = ownOrder_;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// The records after (or before) row in the seek order: for each term, the
// ones equal on the terms before it and past it on this one. SQLite orders
// null before every value.
QString TSqlDataSet::seekCondition(const std::vector<QVariant>& row, bool after, std::vector<QVariant>& bound) const {
    if (!isSqlite(db_) && seek_.size() > 1) {
        // PostgreSQL: a key of several columns in its index's order is one
        // row comparison, which the index answers where the expanded form
        // would have it scanned from its start for every batch
        QStringList names, marks;
        std::vector<QVariant> values;
        for (const TSeekTerm& t : seek_) {
            const size_t c = static_cast<size_t>(t.Column);
            const QVariant v = c < row.size() ? row[c] : QVariant();
            if (t.Descending || !v.isValid() || v.isNull() ||
                std::find(keyColumns_.begin(), keyColumns_.end(), t.Column) == keyColumns_.end())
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
    for (const TSeekTerm& t : seek_) {
        const QString name = termName(t);
        const size_t c = static_cast<size_t>(t.Column);
        const QVariant v = c < row.size() ? row[c] : QVariant();
        const bool isNull = !v.isValid() || v.isNull();
        // nulls come first in this term's direction of reading; a key has
        // none (and a comparison without IS NULL uses its index)
        const bool nullsFirst = t.Descending != after;
        const bool keyTerm = std::find(keyColumns_.begin(), keyColumns_.end(), t.Column) != keyColumns_.end();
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

void TSqlDataSet::runBatch(QSqlQuery& query, const QString& sql, const std::vector<QVariant>& bound) {
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw EDatabaseError(failureText(query.lastError()));
    for (const QVariant& v : bound) query.addBindValue(v);
    execChecked(query);
}

void TSqlDataSet::readBatch() {
    readAhead_.clear();
    readAheadAt_ = 0;
    std::vector<QVariant> row;
    if (reading_ == TReading::ServerCursor) {
        if (moveTo_ >= 0) {
            moveServerCursor(moveTo_);
            moveTo_ = -1;
        }
        QSqlQuery fetch(db_);
        if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kBatch).arg(serverCursor_)))
            throw EDatabaseError(failureText(fetch.lastError()));
        if (columns_.empty()) {
            columns_ = columnsOf(fetch);
            columns_.resize(columns_.size() - std::min(columns_.size(), static_cast<size_t>(hiddenCount())));
        }
        while (fetchFrom(fetch, row)) readAhead_.push_back(row);
        lastBatch_ = static_cast<int>(readAhead_.size()) < kBatch;
        return;
    }
    std::vector<QVariant> bound = values_;
    QString sql = from_;
    if (!after_.empty()) sql += QStringLiteral(" WHERE ") + seekCondition(after_, true, bound);
    // by position after records this data set inserted: each may lie before
    // the next batch or after it, so the batch starts at the last record read
    // and goes on past the first of the next few that equals it
    const int inserted = after_.empty() && skip_ > 0 && !batchLast_.empty() ? insertedSinceBatch_ : 0;
    const int from = inserted > 0 ? skip_ - 1 : skip_;
    sql += orderClause(false) + QStringLiteral(" LIMIT %1").arg(kBatch + (inserted > 0 ? inserted + 1 : 0));
    if (after_.empty() && from > 0) sql += QStringLiteral(" OFFSET %1").arg(from);
    int passed = 0;  // rows read again before the batch
    {
        QSqlQuery batch(db_);
        runBatch(batch, sql, bound);
        if (inserted > 0) {
            std::vector<std::vector<QVariant>> head;
            while (static_cast<int>(head.size()) <= inserted && fetchFrom(batch, row)) head.push_back(row);
            passed = 1;
            for (size_t i = 0; i < head.size(); ++i)
                if (head[i] == batchLast_) {
                    passed = static_cast<int>(i) + 1;
                    break;
                }
            for (size_t i = static_cast<size_t>(passed); i < head.size(); ++i) readAhead_.push_back(std::move(head[i]));
        }
        while (static_cast<int>(readAhead_.size()) < kBatch && fetchFrom(batch, row)) readAhead_.push_back(row);
    }  // the statement ends here
    if (!after_.empty() && staleIdentity(after_, readAhead_)) {
        // the rows were numbered anew since after_ was read: from its
        // place on, and by the new numbers after that
        InternalReposition(afterSkip_);
        readBatch();
        return;
    }
    insertedSinceBatch_ = 0;
    lastBatch_ = static_cast<int>(readAhead_.size()) < kBatch;
    if (!seek_.empty() && !readAhead_.empty()) {
        afterSkip_ = (after_.empty() ? from + passed : afterSkip_) + static_cast<int>(readAhead_.size());
        after_ = readAhead_.back();
    } else {
        skip_ = from + passed + static_cast<int>(readAhead_.size());
        if (!readAhead_.empty()) batchLast_ = readAhead_.back();
    }
}

bool TSqlDataSet::readsByPosition() const { return reading_ == TReading::Batches && paged_ && after_.empty(); }

bool TSqlDataSet::fetchNext(std::vector<QVariant>& row) {
    if (reading_ == TReading::Whole) return cursor_ && fetchFrom(*cursor_, row);
    if (readAheadAt_ >= readAhead_.size()) {
        if (lastBatch_) {
            readAhead_.clear();
            readAheadAt_ = 0;
            lastBatch_ = true;
            return false;
        }
        readBatch();
        if (readAhead_.empty()) return false;
    }
    row = std::move(readAhead_[readAheadAt_++]);
    return true;
}

bool TSqlDataSet::InternalCanReposition() const {
    return reading_ == TReading::ServerCursor || (reading_ == TReading::Batches && paged_);
}

void TSqlDataSet::InternalReposition(int skip) {
    readAhead_.clear();
    readAheadAt_ = 0;
    lastBatch_ = false;
    switch (reading_) {
    case TReading::Whole: break;
    case TReading::Batches:
        // the next fetch reads the batch
        after_.clear();
        skip_ = skip;
        batchLast_.clear();
        insertedSinceBatch_ = 0;
        break;
    case TReading::ServerCursor:
        // the cursor moves when the next batch is fetched: a walk back asks
        // for the records before the window and then for the place after it
        moveTo_ = skip;
        break;
    }
}

void TSqlDataSet::moveServerCursor(int skip) {
    QSqlQuery move(db_);
    if (wroteSinceDeclare_) {
        // the cursor's rows are those of its start: this data set's own
        // writes since then show only in a new one
        move.exec(QStringLiteral("CLOSE %1").arg(serverCursor_));
        if (!move.exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR %2")
                           .arg(serverCursor_, withoutTrailingSemicolon(statement_))))
            throw EDatabaseError(failureText(move.lastError()));
        wroteSinceDeclare_ = false;
    }
    if (!move.exec(QStringLiteral("MOVE ABSOLUTE %1 IN %2").arg(skip).arg(serverCursor_)))
        throw EDatabaseError(failureText(move.lastError()));
}

std::vector<std::vector<QVariant>> TSqlDataSet::InternalRowsAt(int skip, int count) {
    std::vector<std::vector<QVariant>> rows;
    if (count <= 0) return rows;
    std::vector<QVariant> row;
    if (reading_ == TReading::ServerCursor) {
        readAhead_.clear();
        readAheadAt_ = 0;
        moveTo_ = -1;
        const int end = skip + count;
        if (wroteSinceDeclare_) forgetBehind();
        const int kept = static_cast<int>(behind_.size());
        if (skip < behindAt_ || end > behindAt_ + kept) {
            // a batch that ends with the records asked for (or with the
            // ones kept, when they follow), fetched backward from the one
            // after it: a walk back finds the cursor there already (where
            // the last step back left it), so the server reads each record
            // once, a batch per round trip as forward
            const bool follows = kept > 0 && skip < behindAt_ && end >= behindAt_ && end <= behindAt_ + kept;
            if (!follows) forgetBehind();
            const int readEnd = follows ? behindAt_ : end;
            const int from = std::max(0, std::min(skip, readEnd - kBatch));
            moveServerCursor(readEnd + 1);
            QSqlQuery fetch(db_);
            if (!fetch.exec(QStringLiteral("FETCH BACKWARD %1 FROM %2").arg(readEnd - from).arg(serverCursor_)))
                throw EDatabaseError(failureText(fetch.lastError()));
            std::vector<std::vector<QVariant>> batch;
            while (fetchFrom(fetch, row)) batch.push_back(row);
            behind_.insert(behind_.begin(), std::make_move_iterator(batch.rbegin()), std::make_move_iterator(batch.rend()));
            behindAt_ = readEnd - static_cast<int>(batch.size());
        }
        // the records after the ones asked for are the window's now
        behind_.resize(static_cast<size_t>(std::clamp(end - behindAt_, 0, static_cast<int>(behind_.size()))));
        for (int i = std::max(0, skip - behindAt_); i < static_cast<int>(behind_.size()); ++i)
            rows.push_back(behind_[static_cast<size_t>(i)]);
        return rows;
    }
    if (reading_ == TReading::Batches && paged_ && seek_.empty()) {
        std::vector<QVariant> bound = values_;
        QSqlQuery at(db_);
        runBatch(at, from_ + orderClause(false) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(skip), bound);
        while (static_cast<int>(rows.size()) < count && fetchFrom(at, row)) rows.push_back(row);
        return rows;
    }
    return TDataSet::InternalRowsAt(skip, count);
}

std::vector<std::vector<QVariant>> TSqlDataSet::InternalRowsBefore(const std::vector<QVariant>& row, int skip, int count) {
    std::vector<std::vector<QVariant>> rows;
    if (!InternalCanSeek() || count <= 0) return rows;
    if (behindNext_ != row) forgetBehind();
    if (static_cast<int>(behind_.size()) < count && !behindToStart_) {
        // a batch before the record (or before the ones kept), as many as a
        // batch forward reads: each statement may have to sort the table
        const int want = std::max(count - static_cast<int>(behind_.size()), kBatch);
        const std::vector<QVariant> from = behind_.empty() ? row : behind_.front();
        std::vector<QVariant> bound = values_;
        const QString sql = from_ + QStringLiteral(" WHERE ") + seekCondition(from, false, bound) + orderClause(true) +
                            QStringLiteral(" LIMIT %1").arg(want);
        std::vector<std::vector<QVariant>> batch;
        std::vector<QVariant> one;
        {
            QSqlQuery before(db_);
            runBatch(before, sql, bound);
            while (static_cast<int>(batch.size()) < want && fetchFrom(before, one)) batch.push_back(one);
        }
        if (staleIdentity(from, batch)) {
            // the rows were numbered anew since they were read: the ones at
            // the places before row
            forgetBehind();
            const int first = std::max(0, skip - count);
            if (skip - first <= 0) return rows;
            bound = values_;
            QSqlQuery at(db_);
            runBatch(at, from_ + orderClause(false) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(skip - first).arg(first),
                     bound);
            while (fetchFrom(at, one)) rows.push_back(one);
            return rows;
        }
        behindToStart_ = static_cast<int>(batch.size()) < want;
        behind_.insert(behind_.begin(), std::make_move_iterator(batch.rbegin()), std::make_move_iterator(batch.rend()));
    }
    const size_t take = std::min(behind_.size(), static_cast<size_t>(count));
    rows.assign(std::make_move_iterator(behind_.end() - static_cast<std::ptrdiff_t>(take)),
                std::make_move_iterator(behind_.end()));
    behind_.resize(behind_.size() - take);
    behindNext_ = rows.empty() ? std::vector<QVariant>() : rows.front();
    return rows;
}

void TSqlDataSet::forgetBehind() {
    behind_.clear();
    behindAt_ = -1;
    behindNext_.clear();
    behindToStart_ = false;
}

void TSqlDataSet::wrote() {
    wroteSinceDeclare_ = true;
    forgetBehind();
}

void TSqlDataSet::InternalSeekAfter(const std::vector<QVariant>& row, int skip) {
    if (!InternalCanSeek()) return;
    readAhead_.clear();
    readAheadAt_ = 0;
    lastBatch_ = false;
    after_ = row;
    afterSkip_ = skip + 1;
    skip_ = 0;
    batchLast_.clear();
    insertedSinceBatch_ = 0;
}

void TSqlDataSet::closeServerCursor() {
    if (serverCursor_.isEmpty()) return;
    if (db_.isValid() && db_.isOpen()) QSqlQuery(db_).exec(QStringLiteral("CLOSE %1").arg(serverCursor_));
    serverCursor_.clear();
}

bool TSqlDataSet::fetchFrom(QSqlQuery& query, std::vector<QVariant>& row) {
    if (!query.next()) {
        if (query.lastError().isValid()) throw EDatabaseError(failureText(query.lastError()));
        query.finish();  // the statement ends here, not when the data set closes
        return false;
    }
    const int n = static_cast<int>(columns_.size()) + hiddenCount();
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
    forgetBehind();
    closeServerCursor();
    reading_ = TReading::Whole;
    readAhead_.clear();
    readAheadAt_ = 0;
    columns_.clear();
    seek_.clear();
    after_.clear();
    paged_ = false;
    rowIdAfter_ = false;
    textForms_.clear();
}

QString TSqlDataSet::quoted(const QString& identifier) const {
    return QuotedSqlName(db_, identifier);
}

void TSqlDataSet::insertInto(const QString& table, std::vector<QVariant>& values) {
    checkConnection();
    wrote();
    QStringList names, marks;
    std::vector<QVariant> bound;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!values[i].isValid() || values[i].isNull()) continue;  // defaults and generated keys stay the store's
        names << quoted(columns_[i].Name);
        marks << QStringLiteral("?");
        bound.push_back(values[i]);
    }
    const QString tableName = QuotedSqlTable(db_, table);
    QSqlQuery q(db_);
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(tableName, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // the record as the database stored it: its generated key and defaults,
    // so that it can be changed or deleted at once
    const QString returns = returningClause();
    const bool returning = !returns.isEmpty() && q.prepare(sql + returns);
    if (!returning && !q.prepare(sql)) throw EDatabaseError(failureText(q.lastError()));
    for (const QVariant& v : bound) q.addBindValue(v);
    execChecked(q);
    if (readsByPosition()) ++insertedSinceBatch_;
    if (returning && q.isSelect() && q.next()) {
        takeStored(q, values);
        q.finish();
        return;
    }
    q.finish();
    // a generated key of the new record
    const QVariant id = q.lastInsertId();
    if (id.isValid()) {
        const QSqlIndex key = SqlPrimaryKey(db_, table);
        if (key.count() == 1)
            for (size_t i = 0; i < columns_.size(); ++i)
                if (columns_[i].Name.compare(key.fieldName(0), Qt::CaseInsensitive) == 0 &&
                    (!values[i].isValid() || values[i].isNull()))
                    values[i] = id;
    }
}

QString TSqlDataSet::returningClause() const {
    if (!isSqlite(db_) && db_.driverName() != QLatin1String("QPSQL")) return {};
    return QStringLiteral(" RETURNING *") + hiddenList();
}

void TSqlDataSet::takeStored(const QSqlQuery& q, std::vector<QVariant>& values) const {
    const QSqlRecord stored = q.record();
    for (size_t i = 0; i < columns_.size(); ++i) {
        // by the name as it stands (a record's own lookup reads "a.b" as
        // column b of table a; Qt's SQLite driver drops double quotes)
        QString name = columns_[i].Name;
        if (isSqlite(db_)) name.remove(u'"');
        int at = -1;
        for (int j = 0; j < stored.count() && at < 0; ++j)
            if (stored.fieldName(j).compare(name, Qt::CaseInsensitive) == 0) at = j;
        if (at < 0) continue;
        const QVariant v = q.value(at);
        values[i] = v.isNull() ? QVariant() : v;
    }
    const int hidden = hiddenCount();
    values.resize(columns_.size() + static_cast<size_t>(hidden));
    for (int h = 0; h < hidden; ++h) values[columns_.size() + static_cast<size_t>(h)] = q.value(stored.count() - hidden + h);
}

QString TSqlDataSet::identityName() const {
    return isSqlite(db_) ? QStringLiteral("_rowid_") : QStringLiteral("ctid");
}

QStringList TSqlDataSet::hiddenTerms() const {
    if (!rowIdAfter_) return {};
    QStringList terms;
    if (isSqlite(db_))
        terms << identityName() << kSchemaVersion;
    else
        terms << identityName() << QStringLiteral("xmin::text") << QStringLiteral("pg_relation_filenode(tableoid)");
    for (const auto& [column, name] : textForms_) terms << quoted(name) + QStringLiteral("::text");
    return terms;
}

QString TSqlDataSet::hiddenList() const {
    const QStringList terms = hiddenTerms();
    return terms.isEmpty() ? QString() : QStringLiteral(", ") + terms.join(QStringLiteral(", "));
}

namespace {
// PostgreSQL's types without "=" (or whose "=" compares less than the
// value, such as a box's area), read as the text the database gives: json,
// xml and the geometric types, and arrays of them.
bool comparedAsText(int typeId) {
    switch (typeId) {
    case 114: case 142: case 600: case 601: case 602: case 603: case 604: case 628: case 718:
    case 199: case 143: case 1017: case 1018: case 1019: case 1020: case 1027: case 629: case 719:
        return true;
    default:
        return false;
    }
}
} // namespace

QString TSqlDataSet::matchOf(size_t i, const std::vector<QVariant>& old, std::vector<QVariant>& bound) const {
    const TColumn& column = columns_[i];
    const QString name = quoted(column.Name);
    const QVariant& v = old[i];
    if (!v.isValid() || v.isNull()) return name + QStringLiteral(" IS NULL");
    // SQLite's driver binds an empty blob as null
    if (isSqlite(db_) && v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()) return name + QStringLiteral(" = x''");
    if (!isSqlite(db_) && (comparedAsText(column.TypeId) || readInexactly(column.TypeId))) {
        // the text the database gives: types without "=" (json, point) and
        // the times the driver reads to the millisecond, whose text a
        // table's record carries
        const auto form = std::find_if(textForms_.begin(), textForms_.end(),
                                       [i](const auto& f) { return f.first == static_cast<int>(i); });
        const size_t at = columns_.size() + static_cast<size_t>(identityCount()) + static_cast<size_t>(form - textForms_.begin());
        if (readInexactly(column.TypeId) && (form == textForms_.end() || at >= old.size())) {
            // a query's: as read, the nearest millisecond (time with time
            // zone has no difference and reads as no time at all)
            const QString type = column.TypeId == 1083 ? QStringLiteral("time")
                               : column.TypeId == 1114 ? QStringLiteral("timestamp")
                               : column.TypeId == 1184 ? QStringLiteral("timestamptz") : QString();
            bound.push_back(v);
            if (type.isEmpty()) return name + QStringLiteral(" = ?");
            bound.push_back(v);
            return QStringLiteral("(%1 - CAST(? AS %2) >= INTERVAL '-0.5 milliseconds' AND %1 - CAST(? AS %2) < INTERVAL '0.5 milliseconds')")
                .arg(name, type);
        }
        bound.push_back(readInexactly(column.TypeId) ? old[at].toString() : v.toString());
        return name + QStringLiteral("::text = ?");
    }
    bound.push_back(v);
    return name + QStringLiteral(" = ?");
}

// The WHERE clause that finds the record read: by the table's primary key;
// else by the row's identity the record carries (see hiddenTerms) and all its
// old values, so that a record changed or deleted since it was read is not
// found, nor a record that took its place; else (a query) by all its old
// values. Every value compares exactly: floats as the database gave them,
// blobs byte for byte, exact decimals as numbers, NULL as NULL.
QString TSqlDataSet::whereOf(const QString& table, const std::vector<QVariant>& old, std::vector<QVariant>& bound) const {
    const QSqlIndex key = SqlPrimaryKey(db_, table);
    std::vector<size_t> use;
    for (int k = 0; k < key.count(); ++k)
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].Name.compare(key.fieldName(k), Qt::CaseInsensitive) == 0) use.push_back(i);
    QStringList parts;
    if (use.empty() || static_cast<int>(use.size()) != key.count()) {
        use.clear();
        if (rowIdAfter_ && old.size() >= columns_.size() + static_cast<size_t>(hiddenCount())) {
            const QStringList terms = hiddenTerms();
            for (int h = 0; h < identityCount(); ++h) {
                parts << terms[h] + QStringLiteral(" = ?");
                bound.push_back(old[columns_.size() + static_cast<size_t>(h)]);
            }
        }
        for (size_t i = 0; i < columns_.size(); ++i) use.push_back(i);
    }
    for (size_t i : use) parts << matchOf(i, old, bound);
    return parts.join(QStringLiteral(" AND "));
}

void TSqlDataSet::updateIn(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    checkConnection();
    wrote();
    QStringList sets;
    std::vector<QVariant> bound;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (values[i] == oldValues[i] && values[i].isNull() == oldValues[i].isNull()) continue;
        sets << quoted(columns_[i].Name) + QStringLiteral(" = ?");
        bound.push_back(values[i].isValid() ? values[i] : QVariant(QMetaType::fromType<QString>()));
    }
    if (sets.isEmpty()) return;
    const QString where = whereOf(table, oldValues, bound);
    QSqlQuery q(db_);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(QuotedSqlTable(db_, table),
                                 sets.join(QStringLiteral(", ")), where.isEmpty() ? QStringLiteral("1 = 0") : where);
    // the record as the database stored it (a real column's float, a
    // numeric's rounding, a trigger's change; PostgreSQL's new identity of
    // the changed row), as reading it again would show it
    const QString returns = returningClause();
    const bool returning = !returns.isEmpty() && q.prepare(sql + returns);
    if (!returning && !q.prepare(sql)) throw EDatabaseError(failureText(q.lastError()));
    for (const QVariant& v : bound) q.addBindValue(v);
    execOneRow(q, QStringLiteral("updating"), returning ? &values : nullptr);
    q.finish();
}

// Runs a write that must change exactly one record. Inside a transaction of
// its own (when none is open) a write that would change several records
// (identical records of a table without key) is undone, never half done.
void TSqlDataSet::execOneRow(QSqlQuery& q, const QString& what, std::vector<QVariant>* stored) {
    bool own = false;
    if (isSqlite(db_)) {
        // SQLite: the write lock is taken at the start, so a second writer
        // waits for the first instead of failing at once (two deferred
        // transactions that both read and then write would lock each other
        // out, and SQLite gives one of them up without waiting)
        own = QSqlQuery(db_).exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        own = db_.driver()->hasFeature(QSqlDriver::Transactions) && db_.transaction();
    }
    // inside a transaction the caller opened: a savepoint, so that a write
    // that changed several records is undone without ending that transaction
    const bool savepoint = !own && (isSqlite(db_) || db_.driverName() == QLatin1String("QPSQL")) &&
                           QSqlQuery(db_).exec(QStringLiteral("SAVEPOINT quell_one_row"));
    const auto undoToSavepoint = [this, savepoint] {
        if (!savepoint) return;
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK TO SAVEPOINT quell_one_row"));
        QSqlQuery(db_).exec(QStringLiteral("RELEASE SAVEPOINT quell_one_row"));
    };
    try {
        execChecked(q);
    } catch (...) {
        if (own) db_.rollback();
        undoToSavepoint();
        throw;
    }
    int rows = q.numRowsAffected();
    std::vector<QVariant> returned;
    if (stored && q.isSelect()) {
        // the records the write returned, read before its transaction ends
        // (SQLite commits no statement in progress, and counts the changes
        // of such a statement only when it has ended)
        rows = 0;
        while (q.next())
            if (rows++ == 0) {
                returned = *stored;
                takeStored(q, returned);
            }
        q.finish();
    }
    if (rows == 1 || rows < 0) {
        if (savepoint) QSqlQuery(db_).exec(QStringLiteral("RELEASE SAVEPOINT quell_one_row"));
        if (own && !db_.commit()) {
            // a commit that failed (the file stayed locked) leaves the
            // transaction open, holding the file against every other writer
            const QString error = writeFailureText(db_.lastError());
            db_.rollback();
            throw EDatabaseError(error);
        }
        if (rows == 1 && !returned.empty()) *stored = std::move(returned);
        return;
    }
    q.finish();
    if (own) db_.rollback();  // without a transaction the driver's change stands, but is reported
    undoToSavepoint();
    if (rows == 0)
        throw EDatabaseError(QStringLiteral("Row cannot be located for %1. Some values may have been changed since it was last read.")
                                 .arg(what));
    throw EDatabaseError(QStringLiteral("Row cannot be located for %1. %2 rows hold the values it was read with.").arg(what).arg(rows));
}

void TSqlDataSet::deleteFrom(const QString& table, const std::vector<QVariant>& values) {
    checkConnection();
    wrote();
    std::vector<QVariant> bound;
    const QString where = whereOf(table, values, bound);
    QSqlQuery q(db_);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(QuotedSqlTable(db_, table),
                                 where.isEmpty() ? QStringLiteral("1 = 0") : where);
    if (!q.prepare(sql)) throw EDatabaseError(failureText(q.lastError()));
    for (const QVariant& v : bound) q.addBindValue(v);
    execOneRow(q, QStringLiteral("deleting"));
    // by position: the record was read, so the next batch starts one earlier
    if (readsByPosition() && skip_ > 0) --skip_;
    // by key: the record lay at or before the last one read
    if (!after_.empty() && afterSkip_ > 0) --afterSkip_;
}

bool TSqlDataSet::staleIdentity(const std::vector<QVariant>& row, const std::vector<std::vector<QVariant>>& rows) const {
    if (!rowIdAfter_ || !isSqlite(db_)) return false;
    const size_t version = columns_.size() + 1;
    if (row.size() <= version) return false;
    if (!rows.empty() && rows.front().size() > version) return rows.front()[version] != row[version];
    QSqlQuery now(db_);
    return now.exec(QStringLiteral("PRAGMA schema_version")) && now.next() && now.value(0) != row[version];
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
    const QStringList columns = SqlTableColumnNames(db_, table);
    QStringList order;
    for (const QString& n : IndexFieldNames.split(u';', Qt::SkipEmptyParts)) {
        const QString name = n.trimmed();
        const auto i = std::find_if(columns.begin(), columns.end(),
                                    [&](const QString& c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
        if (i == columns.end()) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        order << *i;
    }
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QuotedSqlTable(db_, table));
    return startReading(sql, {}, table, true, false, order);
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
    return startReading(SQL, Parameters, baseTable(), false, true);
}

bool TADOQuery::InternalFetch(std::vector<QVariant>& row) { return fetchNext(row); }

int TADOQuery::ExecSQL() {
    checkConnection();
    QSqlQuery q(db_);
    if (!q.prepare(SQL)) throw EDatabaseError(failureText(q.lastError()));
    for (const QVariant& v : Parameters) q.addBindValue(v);
    execChecked(q);
    return q.numRowsAffected();
}

QString TADOQuery::baseTable() const {
    static const QRegularExpression plain(
        QStringLiteral(R"(^\s*select\s+(?:(?!\bfrom\b).)+\bfrom\s+("(?:[^"]|"")+"|`(?:[^`]|``)+`|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*)"
                       R"((?:(?:where|order)\b(?:(?!\b(?:join|group|union|having)\b).)*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = plain.match(SQL);
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    const QChar quote = name.front();
    if (quote == u'"' || quote == u'`') name = name.mid(1, name.size() - 2).replace(QString(2, quote), QString(quote));
    else if (quote == u'[') name = name.mid(1, name.size() - 2);
    return existingTable(db_, name);
}

bool TADOQuery::InternalCanModify() const { return !baseTable().isEmpty(); }

void TADOQuery::InternalInsert(std::vector<QVariant>& values) { insertInto(baseTable(), values); }

void TADOQuery::InternalUpdate(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    updateIn(baseTable(), oldValues, values);
}

void TADOQuery::InternalDelete(const std::vector<QVariant>& values) { deleteFrom(baseTable(), values); }
