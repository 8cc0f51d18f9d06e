#include "platform/sql_column_bases.h"

#include "platform/sql_describe.h"
#include "platform/sql_names.h"

#include <QtCore/QRegularExpression>

namespace {
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether the select list of sql is "*" or plain column names, each with
// no alias (a table's name or alias before it allowed).
bool plainSelectList(const QString& sql) {
    static const QRegularExpression plain(
        QStringLiteral(R"(^\s*select\s+(?:\*|(?:(?:[A-Za-z_][A-Za-z0-9_]*|"[^"]+")\s*\.\s*)?(?:[A-Za-z_][A-Za-z0-9_]*|"[^"]+"))"
                       R"((?:\s*,\s*(?:(?:[A-Za-z_][A-Za-z0-9_]*|"[^"]+")\s*\.\s*)?(?:[A-Za-z_][A-Za-z0-9_]*|"[^"]+"))*\s+from\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return plain.match(sql).hasMatch();
}
} // namespace

void MarkColumnBases(const QSqlDatabase& db, const QString& sql, const QString& table,
                     std::vector<TDataSet::TColumn>& columns) {
    const auto origins = DescribeColumnOrigins(db, sql);
    // the table's own columns and where the database reads them from: the
    // table itself, or for a view the columns it shows
    const auto own = DescribeColumnOrigins(db, QStringLiteral("SELECT * FROM %1").arg(QuotedSqlTable(db, table)));
    if (!origins || !own || origins->size() != columns.size()) {
        const bool plain = plainSelectList(sql);
        for (TDataSet::TColumn& c : columns) c.ReadOnly = !plain;
        return;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        TDataSet::TColumn& c = columns[i];
        const TColumnOrigin& from = (*origins)[i];
        c.Base.clear();
        c.ReadOnly = true;
        if (from.Column.isEmpty()) continue;
        int found = 0;
        for (const TColumnOrigin& mine : *own) {
            if (!same(mine.Table, from.Table) || !same(mine.Column, from.Column)) continue;
            // one base column shown twice by a view: the one of the same name
            if (found++ == 0 || same(mine.Name, c.Name)) c.Base = mine.Name;
        }
        c.ReadOnly = c.Base.isEmpty() || (found > 1 && !same(c.Base, c.Name));
        if (c.ReadOnly) c.Base.clear();
    }
}
