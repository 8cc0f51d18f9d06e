#include "platform/sql_data_set.h"
#include "platform/sql_names.h"
#include "platform/sql_reading.h"
#include "platform/sql_pg_dates.h"
#include "platform/sql_write_outcome.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>

// Writes of an edited record: a table or a plain single-table query writes to
// its table with bound values. The record is found by the table's primary key
// when the driver reports one; else a table's record by the row's identity it
// was read with (SQLite's row id, PostgreSQL's ctid) and its old values, a
// query's by all its old values (null compared with IS NULL). A write that
// finds no record raises, so a record that someone else changed or deleted is
// never overwritten by a guess, nor its twin.

void TSqlDataSet::insertInto(const QString& table, std::vector<QVariant>& values) {
    checkConnection();
    wrote();
    QStringList names, marks;
    std::vector<QVariant> bound;
    for (size_t i = 0; i < rows_.Columns.size(); ++i) {
        if (!values[i].isValid() || values[i].isNull()) continue;  // defaults and generated keys stay the store's
        if (rows_.Columns[i].ReadOnly) continue;
        names << rows_.Quoted(rows_.Columns[i].BaseName());
        marks << QStringLiteral("?");
        bound.push_back(values[i]);
    }
    const QString tableName = QuotedSqlTable(rows_.Db, table);
    QSqlQuery q(rows_.Db);
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(tableName, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // the record as the database stored it: its generated key and defaults,
    // so that it can be changed or deleted at once
    // (an SQLite view returns no record its INSTEAD OF trigger wrote)
    const bool view = SqliteIsView(rows_.Db, table);
    QString returns = view ? QString() : returningClause();
    // the new row's ctid where the records carry none, to read it again by
    const bool ctid = !returns.isEmpty() && rows_.Postgres() && !rows_.RowIdAfter && PostgresIsPlainTable(rows_.Db, table);
    if (ctid) returns += QStringLiteral(", ctid AS quell_written_row");
    const bool returning = !returns.isEmpty() && q.prepare(sql + returns);
    if (!returning && !q.prepare(sql)) throw EDatabaseError(SqlFailureText(q.lastError()));
    for (const QVariant& v : bound) q.addBindValue(v);
    // SQLite counts no row a view's INSTEAD OF trigger writes: its changes
    // tell whether it wrote anything
    const qint64 changesBefore = view ? SqliteTotalChanges(rows_.Db) : -1;
    rows_.Exec(q);
    const auto lastRowId = [this] {
        QSqlQuery last(rows_.Db);
        return last.exec(QStringLiteral("SELECT last_insert_rowid()")) && last.next() ? last.value(0) : QVariant();
    };
    if (returning && q.isSelect()) {
        // no record: a BEFORE trigger skipped the insert
        if (!q.next()) throw EDatabaseError(SqlTriggerSkippedText(QStringLiteral("inserting")));
        takeStored(q, values);
        const QVariant written = ctid ? q.record().value(QStringLiteral("quell_written_row")) : QVariant();
        q.finish();
        // SQLite: the row the insert wrote, triggers' inserts elsewhere aside
        readInserted(table, values, rows_.Sqlite() ? lastRowId() : written);
        return;
    }
    q.finish();
    if (view) {
        if (SqliteTotalChanges(rows_.Db) == changesBefore) throw EDatabaseError(SqlTriggerSkippedText(QStringLiteral("inserting")));
        readInserted(table, values, QVariant());
        return;
    }
    // a generated key of the new record
    const QVariant id = q.lastInsertId();
    if (id.isValid()) {
        const QSqlIndex key = SqlPrimaryKey(rows_.Db, table);
        if (key.count() == 1)
            if (const int i = SqlBaseColumnNamed(rows_.Columns, key.fieldName(0)); i >= 0 && (!values[i].isValid() || values[i].isNull()))
                values[i] = id;
    }
}

QString TSqlDataSet::identityWhere(const QString& table, const std::vector<QVariant>& values, std::vector<QVariant>& bound) const {
    if (!rows_.Sqlite() && !rows_.Postgres()) return {};
    QStringList conditions;
    // by a key: the table's primary key, else the columns of a view that
    // show the key of the table it reads
    const QSqlIndex primary = SqlPrimaryKey(rows_.Db, table);
    QStringList key;
    for (int k = 0; k < primary.count(); ++k) key << primary.fieldName(k);
    if (key.isEmpty() && !rows_.RowIdAfter && rows_.Sqlite()) key = SqliteViewKey(rows_.Db, table);
    for (const QString& name : key) {
        const int i = SqlBaseColumnNamed(rows_.Columns, name);
        if (i < 0 || !values[static_cast<size_t>(i)].isValid()) {
            conditions.clear();
            bound.clear();
            break;
        }
        conditions << rows_.Quoted(name) + QStringLiteral(" = ?");
        bound.push_back(values[static_cast<size_t>(i)]);
    }
    // by the row's identity: a trigger that changed the row gave
    // PostgreSQL's row a newer version than the one the write returned
    if (conditions.isEmpty() && rows_.RowIdAfter && values.size() > rows_.Columns.size()) {
        bound = {values[rows_.Columns.size()]};
        if (rows_.Sqlite()) {
            conditions << rows_.IdentityName() + QStringLiteral(" = ?");
        } else {
            conditions << QStringLiteral("ctid = currtid2(?, CAST(? AS tid))");
            bound.insert(bound.begin(), QuotedSqlTable(rows_.Db, table));
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

int TSqlDataSet::readOne(const QString& table, const QString& where, const std::vector<QVariant>& bound,
                         std::vector<QVariant>& values) {
    QSqlQuery q(rows_.Db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT *%1 FROM %2 WHERE %3").arg(rows_.HiddenList(), QuotedSqlTable(rows_.Db, table), where)))
        return -1;
    for (const QVariant& v : bound) q.addBindValue(v);
    if (!q.exec()) return -1;
    if (!q.next()) return 0;
    std::vector<QVariant> read = values;
    takeStored(q, read);
    if (q.next()) return 2;  // several: no guess among them
    q.finish();
    values = std::move(read);
    return 1;
}

void TSqlDataSet::readInserted(const QString& table, std::vector<QVariant>& values, const QVariant& written) {
    if (!rows_.Sqlite() && !rows_.Postgres()) return;
    std::vector<QVariant> bound;
    const QString where = identityWhere(table, values, bound);
    if (!where.isEmpty()) {
        if (readOne(table, where, bound, values) != 0) return;
    } else if (written.isValid()) {
        const QString row = rows_.Sqlite() ? QStringLiteral("_rowid_ = ?") : QStringLiteral("ctid = currtid2(?, CAST(? AS tid))");
        bound = rows_.Sqlite() ? std::vector<QVariant>{written} : std::vector<QVariant>{QuotedSqlTable(rows_.Db, table), written};
        if (readOne(table, row, bound, values) > 0) return;
    }
    // by the values written, where a trigger left them (a column given none
    // is the database's to fill: a view's computed column, a default)
    bound.clear();
    QStringList parts;
    for (size_t i = 0; i < rows_.Columns.size(); ++i)
        if (!rows_.Columns[i].ReadOnly && values[i].isValid() && !values[i].isNull()) parts << matchOf(i, values, bound);
    if (parts.isEmpty() || readOne(table, parts.join(QStringLiteral(" AND ")), bound, values) != 0) return;
    throw EWrittenAway(SqlWrittenAwayText(true));
}

std::optional<TSqlDataSet::TWhere> TSqlDataSet::unchangedWhere(const QString& table, const std::vector<QVariant>& oldValues,
                                                               const std::vector<QVariant>& values) const {
    if (!rows_.Sqlite() && !rows_.Postgres()) return std::nullopt;
    std::vector<QVariant> bound;
    if (!identityWhere(table, oldValues, bound).isEmpty()) return std::nullopt;
    bound.clear();
    QStringList parts;
    for (size_t i = 0; i < rows_.Columns.size(); ++i)
        if (!rows_.Columns[i].ReadOnly && values[i] == oldValues[i] && values[i].isNull() == oldValues[i].isNull())
            parts << matchOf(i, oldValues, bound);
    if (parts.isEmpty()) return std::nullopt;
    TWhere found{table, parts.join(QStringLiteral(" AND ")), bound};
    if (SqlRowsMatching(rows_.Db, table, found.Where, found.Bound) != 1) return std::nullopt;
    return found;
}

void TSqlDataSet::readUpdated(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                              const std::optional<TWhere>& unchanged) {
    if (!rows_.Sqlite() && !rows_.Postgres()) return;
    // by its key or its row's identity
    std::vector<QVariant> bound;
    const QString where = identityWhere(table, values, bound);
    const int byIdentity = where.isEmpty() ? 0 : readOne(table, where, bound, values);
    if (byIdentity != 0) return;
    // by the values written, where a trigger left them (a key of a type
    // read less exactly than the database keeps it is found so too)
    bound.clear();
    QStringList parts;
    for (size_t i = 0; i < rows_.Columns.size(); ++i)
        if (!rows_.Columns[i].ReadOnly) parts << matchOf(i, values, bound);
    const int asWritten = parts.isEmpty() ? -1 : readOne(table, parts.join(QStringLiteral(" AND ")), bound, values);
    if (asWritten != 0) return;
    // no key: by the columns the write left as they were, which told the
    // record from every other one before it
    if (unchanged && readOne(table, unchanged->Where, unchanged->Bound, values) == 1) return;
    // the database holds no record as it was written: a trigger removed it
    // or changed it past finding
    if (reading_) reading_->Deleted(oldValues, RecNo() - 1);
    throw EWrittenAway(SqlWrittenAwayText(false));
}

QString TSqlDataSet::returningClause() const {
    if (!rows_.Sqlite() && !rows_.Postgres()) return {};
    return QStringLiteral(" RETURNING *") + rows_.HiddenList();
}

void TSqlDataSet::takeStored(const QSqlQuery& q, std::vector<QVariant>& values) const {
    const QSqlRecord stored = q.record();
    for (size_t i = 0; i < rows_.Columns.size(); ++i) {
        // by the name as it stands (a record's own lookup reads "a.b" as
        // column b of table a; Qt's SQLite driver drops double quotes)
        if (rows_.Columns[i].ReadOnly) continue;
        QString name = rows_.Columns[i].BaseName();
        if (rows_.Sqlite()) name.remove(u'"');
        const int at = SqlFieldNamed(stored, name);
        if (at < 0) continue;
        QVariant v = q.value(at);
        if (v.isNull()) v = QVariant();
        else if (rows_.Postgres() && IsPostgresDateTimeType(rows_.Columns[i].TypeId)) v = PostgresDateValue(q, at, v);
        values[i] = v;
    }
    const int hidden = rows_.HiddenCount();
    values.resize(rows_.Columns.size() + static_cast<size_t>(hidden));
    for (int h = 0; h < hidden; ++h) values[rows_.Columns.size() + static_cast<size_t>(h)] = q.value(stored.count() - hidden + h);
}


namespace {
// PostgreSQL's types without "=" (or whose "=" compares less than the
// value, such as a box's area), read as the text the database gives: json,
// jsonpath, xml and the geometric types, and arrays of them.
bool comparedAsText(int typeId) {
    switch (typeId) {
    case 114: case 142: case 600: case 601: case 602: case 603: case 604: case 628: case 718:
    case 199: case 143: case 1017: case 1018: case 1019: case 1020: case 1027: case 629: case 719:
    case 4072: case 4073:
        return true;
    default:
        return false;
    }
}
} // namespace

QString TSqlDataSet::matchOf(size_t i, const std::vector<QVariant>& old, std::vector<QVariant>& bound) const {
    const TColumn& column = rows_.Columns[i];
    const QString name = rows_.Quoted(column.BaseName());
    const QVariant& v = old[i];
    if (!v.isValid() || v.isNull()) return name + QStringLiteral(" IS NULL");
    if (rows_.Postgres() && IsPostgresDateTimeType(column.TypeId) && v.typeId() == QMetaType::QString) {
        // a date or time no date type holds, read as the database's own text
        bound.push_back(v);
        return name + QStringLiteral("::text = ?");
    }
    // SQLite's driver binds an empty blob as null
    if (rows_.Sqlite() && v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()) return name + QStringLiteral(" = x''");
    if (!rows_.Sqlite() && (comparedAsText(column.TypeId) || SqlReadInexactly(column.TypeId))) {
        // the text the database gives: types without "=" (json, point) and
        // the times the driver reads to the millisecond, whose text a
        // table's record carries
        const auto form = std::find_if(rows_.TextForms.begin(), rows_.TextForms.end(),
                                       [i](const auto& f) { return f.first == static_cast<int>(i); });
        const size_t at = rows_.Columns.size() + static_cast<size_t>(rows_.IdentityCount()) + static_cast<size_t>(form - rows_.TextForms.begin());
        if (SqlReadInexactly(column.TypeId) && (form == rows_.TextForms.end() || at >= old.size())) {
            // a query's: as read, the nearest millisecond (time with time
            // zone has no difference and reads as no time at all); the day's
            // last half millisecond reads as 23:59:59.999 (the driver's time,
            // PostgresDateValue's timestamp)
            const QString type = column.TypeId == 1083 ? QStringLiteral("time")
                               : column.TypeId == 1114 ? QStringLiteral("timestamp")
                               : column.TypeId == 1184 ? QStringLiteral("timestamptz") : QString();
            bound.push_back(v);
            if (type.isEmpty()) return name + QStringLiteral(" = ?");
            bound.push_back(v);
            const bool lastOfDay = (v.typeId() == QMetaType::QTime && v.toTime() == QTime(23, 59, 59, 999)) ||
                                   (v.typeId() == QMetaType::QDateTime && v.toDateTime().time() == QTime(23, 59, 59, 999));
            return QStringLiteral("(%1 - CAST(? AS %2) >= INTERVAL '-0.5 milliseconds' AND %1 - CAST(? AS %2) < INTERVAL '%3 milliseconds')")
                .arg(name, type, lastOfDay ? QStringLiteral("1") : QStringLiteral("0.5"));
        }
        bound.push_back(SqlReadInexactly(column.TypeId) ? old[at].toString() : v.toString());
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
    const QSqlIndex key = SqlPrimaryKey(rows_.Db, table);
    std::vector<size_t> use;
    for (int k = 0; k < key.count(); ++k)
        if (const int i = SqlBaseColumnNamed(rows_.Columns, key.fieldName(k)); i >= 0) use.push_back(static_cast<size_t>(i));
    QStringList parts;
    if (use.empty() || static_cast<int>(use.size()) != key.count()) {
        use.clear();
        if (rows_.RowIdAfter && old.size() >= rows_.Columns.size() + static_cast<size_t>(rows_.HiddenCount())) {
            const QStringList terms = rows_.HiddenTerms();
            for (int h = 0; h < rows_.IdentityCount(); ++h) {
                parts << terms[h] + QStringLiteral(" = ?");
                QVariant value = old[rows_.Columns.size() + static_cast<size_t>(h)];
                // SQLite's schema version: the present one where only a
                // change that left the rows where they were raised it
                if (h == 1 && rows_.Sqlite())
                    if (const auto kept = schemaSeen_.RowIdsKeptSince(rows_.Db, value)) value = *kept;
                bound.push_back(value);
            }
        }
        // every column read from the table (an expression's value is none of its)
        for (size_t i = 0; i < rows_.Columns.size(); ++i)
            if (!rows_.Columns[i].ReadOnly) use.push_back(i);
    }
    for (size_t i : use) parts << matchOf(i, old, bound);
    return parts.join(QStringLiteral(" AND "));
}

void TSqlDataSet::updateIn(const QString& table, const std::vector<QVariant>& oldValues, std::vector<QVariant>& values) {
    checkConnection();
    wrote();
    QStringList sets;
    std::vector<QVariant> bound;
    for (size_t i = 0; i < rows_.Columns.size(); ++i) {
        if (values[i] == oldValues[i] && values[i].isNull() == oldValues[i].isNull()) continue;
        if (rows_.Columns[i].ReadOnly) continue;
        sets << rows_.Quoted(rows_.Columns[i].BaseName()) + QStringLiteral(" = ?");
        bound.push_back(values[i].isValid() ? values[i] : QVariant(QMetaType::fromType<QString>()));
    }
    if (sets.isEmpty()) return;
    std::vector<QVariant> whereBound;
    const QString where = whereOf(table, oldValues, whereBound);
    bound.insert(bound.end(), whereBound.begin(), whereBound.end());
    QSqlQuery q(rows_.Db);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(QuotedSqlTable(rows_.Db, table),
                                 sets.join(QStringLiteral(", ")), where.isEmpty() ? QStringLiteral("1 = 0") : where);
    // the record as the database stored it (a real column's float, a
    // numeric's rounding, a trigger's change; PostgreSQL's new identity of
    // the changed row), as reading it again would show it
    // (an SQLite view returns no record its INSTEAD OF trigger wrote)
    const QString returns = SqliteIsView(rows_.Db, table) ? QString() : returningClause();
    const bool returning = !returns.isEmpty() && q.prepare(sql + returns);
    if (!returning && !q.prepare(sql)) throw EDatabaseError(SqlFailureText(q.lastError()));
    for (const QVariant& v : bound) q.addBindValue(v);
    const std::optional<TWhere> unchanged = unchangedWhere(table, oldValues, values);
    execOneRow(q, QStringLiteral("updating"), {table, where, whereBound}, returning ? &values : nullptr);
    q.finish();
    readUpdated(table, oldValues, values, unchanged);
    if (reading_) reading_->Rewrote(oldValues, values, RecNo() - 1);
}

// Runs a write that must change exactly one record. Inside a transaction of
// its own (when none is open) a write that would change several records
// (identical records of a table without key) is undone, never half done.
void TSqlDataSet::execOneRow(QSqlQuery& q, const QString& what, const TWhere& found, std::vector<QVariant>* stored) {
    bool own = false;
    if (rows_.Sqlite()) {
        // SQLite: the write lock is taken at the start, so a second writer
        // waits for the first instead of failing at once (two deferred
        // transactions that both read and then write would lock each other
        // out, and SQLite gives one of them up without waiting)
        own = QSqlQuery(rows_.Db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        own = rows_.Db.driver()->hasFeature(QSqlDriver::Transactions) && rows_.Db.transaction();
    }
    // inside a transaction the caller opened: a savepoint, so that a write
    // that changed several records is undone without ending that transaction
    const bool savepoint = !own && (rows_.Sqlite() || rows_.Postgres()) &&
                           QSqlQuery(rows_.Db).exec(QStringLiteral("SAVEPOINT quell_one_row"));
    const auto undoToSavepoint = [this, savepoint] {
        if (!savepoint) return;
        QSqlQuery(rows_.Db).exec(QStringLiteral("ROLLBACK TO SAVEPOINT quell_one_row"));
        QSqlQuery(rows_.Db).exec(QStringLiteral("RELEASE SAVEPOINT quell_one_row"));
    };
    // SQLite counts no row a view's INSTEAD OF trigger writes: the view's
    // rows the write finds are counted before it, and the trigger's changes
    // tell whether it ran
    const bool view = SqliteIsView(rows_.Db, found.Table);
    const int viewRows = view ? SqlRowsMatching(rows_.Db, found.Table, found.Where, found.Bound) : -1;
    const qint64 changesBefore = view ? SqliteTotalChanges(rows_.Db) : -1;
    try {
        rows_.Exec(q);
    } catch (...) {
        if (own) rows_.Db.rollback();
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
    bool skipped = false;
    if (rows == 0 && view) {
        if (viewRows == 1 && SqliteTotalChanges(rows_.Db) > changesBefore)
            rows = 1;
        else if (viewRows == 1)
            skipped = true;
        else
            rows = std::max(viewRows, 0);
    } else if (rows == 0) {
        // still there: a trigger skipped the write; else changed or gone
        skipped = SqlRowsMatching(rows_.Db, found.Table, found.Where, found.Bound) == 1;
    }
    if (rows == 1 || rows < 0) {
        if (savepoint) QSqlQuery(rows_.Db).exec(QStringLiteral("RELEASE SAVEPOINT quell_one_row"));
        if (own && !rows_.Db.commit()) {
            // a commit that failed (the file stayed locked) leaves the
            // transaction open, holding the file against every other writer
            const QString error = rows_.FailureText(rows_.Db.lastError());
            rows_.Db.rollback();
            throw EDatabaseError(error);
        }
        if (rows == 1 && !returned.empty()) *stored = std::move(returned);
        return;
    }
    q.finish();
    if (own) rows_.Db.rollback();  // without a transaction the driver's change stands, but is reported
    undoToSavepoint();
    if (rows == 0) throw EDatabaseError(skipped ? SqlTriggerSkippedText(what) : SqlRecordMovedText(what));
    throw EDatabaseError(QStringLiteral("Row cannot be located for %1. %2 rows hold the values it was read with.").arg(what).arg(rows));
}

void TSqlDataSet::deleteFrom(const QString& table, const std::vector<QVariant>& values) {
    checkConnection();
    wrote();
    std::vector<QVariant> bound;
    const QString where = whereOf(table, values, bound);
    QSqlQuery q(rows_.Db);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(QuotedSqlTable(rows_.Db, table),
                                 where.isEmpty() ? QStringLiteral("1 = 0") : where);
    if (!q.prepare(sql)) throw EDatabaseError(SqlFailureText(q.lastError()));
    for (const QVariant& v : bound) q.addBindValue(v);
    execOneRow(q, QStringLiteral("deleting"), {table, where, bound});
    if (reading_) reading_->Deleted(values, RecNo() - 1);
}

