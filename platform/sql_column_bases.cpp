#include "platform/sql_column_bases.h"

#include "platform/sql_describe.h"
#include "platform/sql_names.h"

#include <QtCore/QRegularExpression>

namespace {
// Of the table's columns that show one base column (a view may show it
// twice), the one the result column stands for: the only one, else the one
// spelt as the result column, else the only one spelt so ignoring case.
const TColumnOrigin* shownAs(const std::vector<const TColumnOrigin*>& showing, const QString& name) {
    if (showing.size() == 1) return showing.front();
    for (const TColumnOrigin* o : showing)
        if (o->Name == name) return o;
    const TColumnOrigin* found = nullptr;
    for (const TColumnOrigin* o : showing) {
        if (o->Name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (found) return nullptr;
        found = o;
    }
    return found;
}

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
        if (const TColumnOrigin* mine = shownAs(ColumnsReading(*own, from.Table, from.Column), c.Name)) {
            c.Base = mine->Name;
            c.ReadOnly = false;
        }
    }
}
