/*
 * Keeps SQLite's schema text, read in one statement with its version, for the latest few versions,
 * to tell whether rows may have been renumbered since a noted version. RowIdsKeptSince answers
 * only for a version kept earlier, and keeps the present one too.
 */
#include "platform/sql_schema_seen.h"

#include <QtSql/QSqlQuery>

namespace {
// Ordered by version, the smallest go first past this count.
constexpr size_t kVersionsKept = 8;
} // namespace

std::optional<std::pair<qint64, QString>> TSqliteSchemaSeen::present(const QSqlDatabase& db) {
    // Other drivers have no schema version, so no answer.
    if (db.driverName() != QLatin1String("QSQLITE")) return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // every object's kind, name, table and statement; not where its pages
    // lie, which VACUUM may change
    if (!q.exec(QStringLiteral("SELECT (SELECT schema_version FROM pragma_schema_version()),"
                               " (SELECT group_concat(quote(type) || quote(name) || quote(tbl_name) || quote(sql), ',')"
                               " FROM (SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name))")) ||
        !q.next())
        return std::nullopt;
    std::pair<qint64, QString> seen{q.value(0).toLongLong(), q.value(1).toString()};
    q.finish();
    return seen;
}

void TSqliteSchemaSeen::keep(qint64 version, const QString& schema) {
    schemas_[version] = schema;
    while (schemas_.size() > kVersionsKept) schemas_.erase(schemas_.begin());
}

void TSqliteSchemaSeen::Note(const QSqlDatabase& db) {
    if (const auto seen = present(db)) keep(seen->first, seen->second);
}

std::optional<QVariant> TSqliteSchemaSeen::RowIdsKeptSince(const QSqlDatabase& db, const QVariant& read) {
    bool number = false;
    const qint64 version = read.toLongLong(&number);
    if (!number) return std::nullopt;
    const auto then = schemas_.find(version);
    if (then == schemas_.end()) return std::nullopt;
    const auto now = present(db);
    if (!now) return std::nullopt;
    if (now->first == version) return QVariant(now->first);
    // Read at 5, now 6 under other text: that change alone raised it, so 6. Now 6 under the same
    // text, or now 7: none.
    const bool kept = now->first == version + 1 && now->second != then->second;
    keep(now->first, now->second);
    if (kept) return QVariant(now->first);
    return std::nullopt;
}
