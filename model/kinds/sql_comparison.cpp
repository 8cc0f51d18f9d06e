#include "model/kinds/sql_comparison.h"

#include "model/kinds/sql_value_meetings.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <algorithm>
#include <cstring>
#include <optional>

namespace sql_value_places {
// Functions whose result is a text.
bool isTextFunction(const QString& name) {
    static const QStringList names = {"LOWER",    "UPPER",     "TRIM",         "LTRIM",      "RTRIM",   "REPLACE",
                                      "SUBSTR",   "SUBSTRING", "PRINTF",       "FORMAT",     "HEX",     "QUOTE",
                                      "CHAR",     "SOUNDEX",   "GROUP_CONCAT", "STRING_AGG", "CONCAT",  "CONCAT_WS",
                                      "TYPEOF",   "DATE",      "TIME",         "DATETIME",   "STRFTIME", "UNHEX"};
    return names.contains(name);
}

// Functions that take a text in every argument, or in their first only.
bool takesTextArgument(const QString& name, int argument) {
    static const QStringList all = {"LOWER",   "UPPER", "TRIM",  "LTRIM",   "RTRIM",      "REPLACE",   "INSTR",
                                    "LENGTH",  "OCTET_LENGTH", "UNICODE", "HEX", "QUOTE", "LIKE", "GLOB",
                                    "SOUNDEX", "UNHEX", "CONCAT", "CONCAT_WS", "GROUP_CONCAT", "STRING_AGG",
                                    "PRINTF",  "FORMAT"};
    static const QStringList first = {"SUBSTR", "SUBSTRING"};
    return all.contains(name) || (argument == 0 && first.contains(name));
}

// Functions whose result is one of their arguments as it is, or is compared
// with them (nullif).
bool passesArgumentOn(const QString& name, int argument) {
    const TSqlArgumentFate fate = ArgumentFate(name, argument);
    return fate == TSqlArgumentFate::Given || fate == TSqlArgumentFate::Compared;
}

using TKindOf = TSqlValueUse;
constexpr TKindOf kNumber = TSqlValueUse::Number, kColumn = TSqlValueUse::TextColumn, kText = TSqlValueUse::Text;

// Of the number types, those PostgreSQL holds as binary fractions, from
// narrowest to widest: what an expression of such columns is.
enum class TFloat { None, Real, Double };

// The statement read once, with what SQLite makes of each value in it.
struct TReader : TValueMeetings {
    TSqlTableColumns Columns;
    QHash<QString, std::vector<TSqlColumn>> Known;
    QHash<quint64, TKindOf> Operands;
    QHash<quint64, TKindOf> Flows;  // (derived table or CTE, column) -> how its uses take it
    using TColumnNames = std::vector<std::pair<QString, int>>;
    QHash<size_t, TColumnNames> SourceColumns;  // body -> its columns' names and numbers, by name
    QHash<size_t, TKindOf> Arguments;  // a call's group -> what its arguments give
    QSet<size_t> Resolving;  // bodies (and SELECTs) whose columns (aliases) are being judged
    QHash<size_t, QHash<QString, std::pair<size_t, size_t>>> SelectAliases;  // SELECT -> alias -> its item

    const std::vector<TSqlColumn>& columnsOf(const QString& table) {
        auto it = Known.find(table);
        if (it == Known.end()) it = Known.insert(table, Columns(table));
        return *it;
    }

    // A column of a table the FROM lists around it give, the innermost
    // first, of a number type, by the names as the database keeps them
    // (PostgreSQL folds a name written without quotes to lower case).
    bool numberColumnAt(size_t a, size_t e, TFloat* floating = nullptr) {
        size_t at = a;
        QString qualifier;
        if (e == a + 3 && Tokens[a + 1].Kind == TKind::Dot && isName(a) && isName(a + 2)) {
            qualifier = Tokens[a].Text;
            at = a + 2;
        } else if (e != a + 1 || !isName(a)) {
            return false;
        }
        const QString& name = Tokens[at].Text;
        const QString spelt = speltName(at);
        for (size_t level = Parent[at];; level = Parent[level]) {
            const TSpeltColumns& columns = speltColumns(level);
            // the first source of the FROM (of that name) with such a column
            size_t first = kNone;
            QString type;
            const auto consider = [&](size_t source, const QString& declared) {
                if (first == kNone || source < first) {
                    first = source;
                    type = declared;
                }
            };
            if (qualifier.isEmpty()) {
                if (const auto it = columns.Derived.constFind(name); it != columns.Derived.constEnd()) consider(*it, {});
                if (const auto it = columns.Tables.constFind(spelt); it != columns.Tables.constEnd()) consider(it->first, it->second);
            } else {
                const std::vector<TSource>& sources = SourcesIn[level];
                for (const size_t i : columns.ByName.value(qualifier)) {
                    const TSource& source = sources[i];
                    if (source.Body != kNone) {
                        const std::vector<QString>& names = bodyNames(source.Body);
                        if (std::find(names.begin(), names.end(), name) != names.end()) consider(i, {});
                    } else if (const auto it = columns.TableTypes.constFind({i, spelt}); it != columns.TableTypes.constEnd()) {
                        consider(i, *it);
                    }
                    if (first != kNone) break;
                }
            }
            if (first != kNone) {
                if (floating) *floating = floatOf(type);
                return isNumberType(type);
            }
            if (level == kNone) return false;
        }
    }

    // Such a column, or numbers written there, values and such columns
    // with + - * / % and parentheses (n + 1, -d * 2), a subquery of values
    // among them (n + (SELECT P1)), the number functions (abs, round, ...),
    // length and count of anything, sum, avg, min and max of such, what
    // coalesce, greatest, least, nullif, lag and the like or a CASE give of
    // such (coalesce(n, 0)), and a cast to a number type (n::numeric,
    // CAST(txt AS int)), of which PostgreSQL makes a number.
    QHash<quint64, bool> NumberColumns;
    bool numberColumn(size_t a, size_t e) override {
        if (!Columns || e <= a) return false;
        if (const auto it = NumberColumns.constFind(key(a, e)); it != NumberColumns.constEnd()) return *it;
        // the type of x::type, where the operand read before a comparison
        // begins after the colons: a number type gives a number
        if (a > 0 && Tokens[a - 1].Kind == TKind::Other && Tokens[a - 1].Text == QLatin1String(":") && Tokens[a - 1].End == Tokens[a].Start) {
            const auto [type, end] = typeAt(Tokens[a].Kind == TKind::Mark ? a : a - 1, e);
            const bool number = end == e && isNumberType(type);
            NumberColumns.insert(key(a, e), number);
            Floats.insert(key(a, e), number ? floatOf(type) : TFloat::None);
            return number;
        }
        bool columns = false, numbers = true;
        TFloat floats = TFloat::None;
        for (size_t j = a; j < e && numbers;) {
            const TToken& t = Tokens[j];
            const bool group = t.Kind == TKind::Open && t.Text == QLatin1String("(") && Match[j] != kNone && Match[j] < e;
            if (group && !isWord(Tokens[j + 1], "SELECT") && !isWord(Tokens[j + 1], "VALUES")) {
                ++j;  // parentheses of an expression: what they hold
                continue;
            }
            if (t.Kind == TKind::Close && t.Text == QLatin1String(")")) {
                ++j;
                continue;
            }
            if (isNumberOperator(t)) {
                ++j;
                continue;
            }
            bool number = false, column = true;
            TFloat floating = TFloat::None;
            size_t u = j + 1;
            const bool call = isName(j) && j + 1 < e && Tokens[j + 1].Kind == TKind::Open && Tokens[j + 1].Text == QLatin1String("(") &&
                              Match[j + 1] != kNone && Match[j + 1] < e;
            if (IsValue[j] || t.Kind == TKind::Number || isWord(t, "NULL")) {
                number = true;
                column = false;
            } else if (group) {
                number = untyped(j, Match[j] + 1);  // (SELECT P1)
                column = false;
                u = Match[j] + 1;
            } else if (isWord(t, "CAST") && j + 1 < e && Tokens[j + 1].Kind == TKind::Open && Match[j + 1] != kNone && Match[j + 1] < e) {
                size_t as = j + 2;
                while (as < Match[j + 1] && !(Parent[as] == j + 1 && isWord(Tokens[as], "AS"))) ++as;
                const QString type = as < Match[j + 1] ? typeAt(as + 1, Match[j + 1]).first : QString();
                number = isNumberType(type);
                floating = floatOf(type);
                u = Match[j + 1] + 1;
            } else if (call) {
                const QString& name = t.Text;
                u = std::min(pastAggregateClauses(Match[j + 1] + 1), e);
                static const QStringList counts = {"COUNT", "LENGTH", "CHAR_LENGTH", "CHARACTER_LENGTH", "OCTET_LENGTH"};
                if (t.Kind == TKind::Word && (IsNumberFunction(name) || counts.contains(name))) {
                    number = true;
                    // abs of a real is a real; the other number functions
                    // have no real form and take it as a double
                    if (IsNumberFunction(name))
                        for (const auto& [from, to] : itemsOf(j + 1))
                            if (const TFloat f = floatOf(from, to); f != TFloat::None)
                                floating = std::max(floating, isWord(t, "ABS") ? f : TFloat::Double);
                } else if (isWord(t, "SUM") || isWord(t, "AVG") || isWord(t, "MIN") || isWord(t, "MAX")) {
                    const auto items = itemsOf(j + 1);
                    number = !items.empty();
                    for (const auto& [from, to] : items) {
                        number = number && (untyped(from, to) || numberColumn(from, to));
                        // the average of reals is a double
                        if (const TFloat f = number ? floatOf(from, to) : TFloat::None; f != TFloat::None)
                            floating = std::max(floating, isWord(t, "AVG") ? TFloat::Double : f);
                    }
                } else if (t.Kind == TKind::Word && (ArgumentFate(name, 0) == TSqlArgumentFate::Given || ArgumentFate(name, 1) == TSqlArgumentFate::Given)) {
                    // coalesce(n, 0), greatest(n, d), nullif(n, 0), lag(n) OVER (): of the values it gives
                    const auto items = itemsOf(j + 1);
                    bool all = true;
                    for (size_t k = 0; k < items.size() && all; ++k) {
                        if (ArgumentFate(name, int(k)) != TSqlArgumentFate::Given) continue;
                        const auto [from, to] = items[k];
                        number = all = untyped(from, to) || numberColumn(from, to);
                        floating = std::max(floating, number ? floatOf(from, to) : TFloat::None);
                    }
                }
            } else if (isWord(t, "CASE") && CaseEnd[j] != kNone && CaseEnd[j] < e) {
                // a CASE of such results (CASE WHEN b THEN n ELSE 0 END)
                const auto results = caseResults(j);
                number = !results.empty();
                for (const auto& [from, to] : results) {
                    number = number && (untyped(from, to) || numberColumn(from, to));
                    floating = std::max(floating, number ? floatOf(from, to) : TFloat::None);
                }
                u = CaseEnd[j] + 1;
            } else {
                u = j + 2 < e && Tokens[j + 1].Kind == TKind::Dot ? j + 3 : j + 1;
                number = !(u < e && Tokens[u].Kind == TKind::Open) && numberColumnAt(j, u, &floating);
            }
            // x::type, of a number type or not
            while (u + 1 < e && Tokens[u].Kind == TKind::Other && Tokens[u].Text == QLatin1String(":") &&
                   Tokens[u].End == Tokens[u + 1].Start) {
                const auto [type, end] = typeAt(u + 1, e);
                number = isNumberType(type);
                floating = floatOf(type);
                column = true;
                u = end;
            }
            numbers = number;
            columns = columns || column;
            floats = std::max(floats, floating);
            j = u;
        }
        const bool number = columns && numbers;
        NumberColumns.insert(key(a, e), number);
        Floats.insert(key(a, e), number ? floats : TFloat::None);
        return number;
    }

    // Whether such a range is of real (float4): a column of real or a cast
    // to it, alone or with numbers, whole-number and numeric columns (of
    // which PostgreSQL makes a real too), but no double precision, which
    // makes the whole a double. PostgreSQL compares a real with a number
    // written there as a double, so 0.1 finds none of its values, where a
    // value typed as the real it meets finds them.
    QHash<quint64, TFloat> Floats;
    TFloat floatOf(size_t a, size_t e) { return numberColumn(a, e) ? Floats.value(key(a, e)) : TFloat::None; }
    bool realColumn(size_t a, size_t e) override { return floatOf(a, e) == TFloat::Real; }

    static TFloat floatOf(const QString& type) {
        static const QRegularExpression real(QRegularExpression::anchoredPattern(QStringLiteral(R"(real|float4|float\s*\(\s*([1-9]|1[0-9]|2[0-4])\s*\))")),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression double_(
            QRegularExpression::anchoredPattern(QStringLiteral(R"(double\s+precision|float8|float|float\s*\(\s*(2[5-9]|[34][0-9]|5[0-3])\s*\))")),
            QRegularExpression::CaseInsensitiveOption);
        const QString t = type.trimmed();
        if (real.match(t).hasMatch()) return TFloat::Real;
        return double_.match(t).hasMatch() ? TFloat::Double : TFloat::None;
    }

    // The type named at tokens[from, to) (double precision, numeric(10, 2),
    // pg_catalog.int4) in lower case, and one past its last token; an array
    // type is no number type, so it keeps its brackets.
    // After "::" the reading gives ":" and a mark of the colon and the
    // name (":numeric"), or two colons before a quoted name.
    std::pair<QString, size_t> typeAt(size_t from, size_t to) const {
        if (from >= to) return {{}, from};
        size_t j = from;
        QString type;
        if (Tokens[j].Kind == TKind::Mark && Tokens[j].Text.startsWith(u':') && Tokens[j].Text.size() > 1) {
            type = Tokens[j].Text.mid(1).toLower();
        } else {
            if (Tokens[j].Kind == TKind::Other && Tokens[j].Text == QLatin1String(":")) ++j;
            if (j >= to || !isName(j)) return {{}, j};
        }
        while (j + 2 < to && Tokens[j + 1].Kind == TKind::Dot && isName(j + 2)) j += 2;
        if (j > from || type.isEmpty()) type = Tokens[j].Text.toLower();
        ++j;
        if (type == QLatin1String("double") && j < to && isWord(Tokens[j], "PRECISION")) {
            type += QStringLiteral(" precision");
            ++j;
        }
        if (j < to && Tokens[j].Kind == TKind::Open && Tokens[j].Text == QLatin1String("(") && Match[j] != kNone && Match[j] < to) j = Match[j] + 1;
        if (j < to && Tokens[j].Kind == TKind::Open && Tokens[j].Text == QLatin1String("[")) type += QStringLiteral("[]");
        return {type, j};
    }

    // The columns the sources of one FROM level give, made at the first
    // look: a derived table's or WITH's by name, a table's by its name as
    // the database spells it, each with the first source that has it.
    struct TSpeltColumns {
        QHash<QString, size_t> Derived;
        QHash<QString, std::pair<size_t, QString>> Tables;          // -> (source, declared type)
        QHash<std::pair<size_t, QString>, QString> TableTypes;      // (source, column) -> declared type
        QHash<QString, std::vector<size_t>> ByName;                 // the name a source goes by -> its sources
    };
    QHash<size_t, TSpeltColumns> SpeltColumns;
    const TSpeltColumns& speltColumns(size_t level) {
        if (const auto it = SpeltColumns.constFind(level); it != SpeltColumns.constEnd()) return *it;
        TSpeltColumns columns;
        const std::vector<TSource> sources = SourcesIn.value(level);  // a copy: bodyNames may read more
        for (size_t i = 0; i < sources.size(); ++i) {
            const TSource& source = sources[i];
            columns.ByName[source.Name].push_back(i);
            if (source.Body != kNone) {
                for (const QString& column : bodyNames(source.Body))
                    if (!column.isEmpty()) columns.Derived.insert(column, std::min(i, columns.Derived.value(column, i)));
                continue;
            }
            if (source.At == kNone) continue;
            // the table's name as the database keeps it, in quotes, after its schema's where written
            QString table;
            for (size_t at = source.At;; at -= 2) {
                table.prepend(u'"' + QString(speltName(at)).replace(u'"', QStringLiteral("\"\"")) + u'"');
                if (at < 2 || Tokens[at - 1].Kind != TKind::Dot || !isName(at - 2)) break;
                table.prepend(u'.');
            }
            for (const TSqlColumn& c : columnsOf(table)) {
                columns.TableTypes.insert({i, c.Name}, c.DeclaredType);
                if (!columns.Tables.contains(c.Name)) columns.Tables.insert(c.Name, {i, c.DeclaredType});
            }
        }
        return *SpeltColumns.insert(level, std::move(columns));
    }

    // smallint, integer, bigint, numeric, decimal, real, double precision,
    // with their precision and scale; no array of them.
    static bool isNumberType(const QString& type) {
        static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral(
            R"((smallint|integer|bigint|int|int2|int4|int8|numeric|decimal|real|double precision|float|float4|float8)(\s*\([0-9, ]*\))?)")),
                                               QRegularExpression::CaseInsensitiveOption);
        return number.match(type.trimmed()).hasMatch();
    }

    std::optional<QString> declaredType(const QString& table, const QString& column) {
        for (const TSqlColumn& c : columnsOf(table))
            if (c.Name.compare(column, Qt::CaseInsensitive) == 0) return c.DeclaredType;
        return std::nullopt;
    }

    // The number of the column name of the derived table or common table
    // expression whose body is the group at tokens[body]; -1 when it has
    // none of that name or its columns are no select list.
    int sourceColumn(size_t body, const QString& name) {
        auto it = SourceColumns.constFind(body);
        if (it == SourceColumns.constEnd()) {
            TColumnNames columns;
            if (isWord(Tokens[body + 1], "SELECT")) {
                const std::vector<size_t>& starts = itemStarts(body);
                for (int k = 0; k < int(starts.size()); ++k) {
                    const auto [from, to] = selectItemAt(body, k);
                    // SELECT *, SELECT x.*: its columns are those of its FROM
                    const bool star = to > from && isOp(Tokens[to - 1], "*") && (to == from + 1 || Tokens[to - 2].Kind == TKind::Dot);
                    columns.push_back({star ? QStringLiteral("*") : columnName(body + 1, k, from, to), k});
                }
                if (!FromItem[body]) {  // WITH name (columns) AS (...)
                    const size_t before = cteAs(body) - 1;
                    if (Tokens[before].Kind == TKind::Close) {
                        columns.clear();
                        const std::vector<size_t>& names = itemStarts(Match[before]);
                        for (int k = 0; k < int(names.size()); ++k)
                            if (isName(names[size_t(k)])) columns.push_back({Tokens[names[size_t(k)]].Text, k});
                    }
                }
            }
            // by name, the first of a name first
            std::stable_sort(columns.begin(), columns.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            it = SourceColumns.insert(body, std::move(columns));
        }
        if (name.isEmpty()) return -1;
        const auto found = std::lower_bound(it->begin(), it->end(), name, [](const auto& c, const QString& n) { return c.first < n; });
        return found != it->end() && found->first == name ? found->second : -1;
    }

    // The column (of the qualifier, when given) named at tokens[at] as the
    // FROM lists around it give it, the innermost first: how its values are
    // taken; nullopt when none of them names it.
    std::optional<TKindOf> scopedColumnText(size_t at, const QString& qualifier, const QString& name) {
        for (size_t level = Parent[at];; level = Parent[level]) {
            if (const auto found = levelColumnText(level, qualifier, name)) return found;
            // a name in WHERE, GROUP BY, HAVING or ORDER BY that no FROM
            // gives: the select list's alias, which is what it selects
            if (level == Parent[at] && qualifier.isEmpty() && SelectOf[at] == kNone && ClauseOf[at] != kNone)
                if (const auto found = aliasText(ClauseOf[at], name)) return found;
            if (level == kNone) return std::nullopt;
        }
    }

    // The item of the select list of the SELECT at tokens[s] whose alias is
    // name: how its values are taken; nullopt when none has that alias.
    std::optional<TKindOf> aliasText(size_t s, const QString& name) {
        auto it = SelectAliases.constFind(s);
        if (it == SelectAliases.constEnd()) {
            QHash<QString, std::pair<size_t, size_t>> aliases;
            const size_t n = Tokens.size(), level = Parent[s];
            size_t from = s + 1;
            if (from < n && (isWord(Tokens[from], "DISTINCT") || isWord(Tokens[from], "ALL"))) ++from;
            for (size_t j = from;; ++j) {
                const bool inList = j < n && (Parent[j] != level || SelectOf[j] != kNone);
                if (inList && Parent[j] != level) continue;
                if (inList && Tokens[j].Kind != TKind::Comma) continue;
                // tokens[from, j) is an item: expression [AS] alias
                if (j >= from + 2 && isName(j - 1) && Parent[j - 1] == level) {
                    size_t end = j - 1;
                    if (isWord(Tokens[end - 1], "AS")) --end;
                    else if (!(isName(end - 1) || Tokens[end - 1].Kind == TKind::Close || Tokens[end - 1].Kind == TKind::Text))
                        end = from;
                    if (end > from && !aliases.contains(Tokens[j - 1].Text)) aliases.insert(Tokens[j - 1].Text, {from, end});
                }
                if (!inList) break;
                from = j + 1;
            }
            it = SelectAliases.insert(s, std::move(aliases));
        }
        const auto item = it->constFind(name);
        if (item == it->constEnd() || Resolving.contains(s)) return std::nullopt;
        const auto [from, to] = *item;
        Resolving.insert(s);
        const TKindOf text = operandText(from, to);
        Resolving.remove(s);
        return text;
    }

    // The same for the sources of one FROM level.
    std::optional<TKindOf> levelColumnText(size_t level, const QString& qualifier, const QString& name) {
        const auto sources = SourcesIn.constFind(level);
        if (sources == SourcesIn.constEnd()) return std::nullopt;
        // a few sources are looked through, many through an index
        std::vector<size_t> candidates;
        if (sources->size() <= kFewSources) {
            for (size_t i = 0; i < sources->size(); ++i) candidates.push_back(i);
        } else {
            const TLevelIndex& index = levelIndex(level);
            const auto& by = qualifier.isEmpty() ? index.ByColumn : index.ByName;
            // copies: judging a column may index another level
            if (const auto found = by.constFind(qualifier.isEmpty() ? name : qualifier); found != by.constEnd())
                candidates = *found;
            if (qualifier.isEmpty())
                for (const size_t i : index.ByColumn.value(QStringLiteral("*"))) candidates.push_back(i);
        }
        for (const size_t i : candidates) {
            const TSource& source = (*sources)[i];
            if (!qualifier.isEmpty() && source.Name != qualifier) continue;
            if (source.Body == kNone) {
                if (const auto type = declaredType(source.Table, name)) return IsTextAffinity(*type) ? kColumn : kNumber;
                continue;
            }
            if (Resolving.contains(source.Body)) continue;
            const int k = sourceColumn(source.Body, name);
            if (k < 0 && sourceColumn(source.Body, QStringLiteral("*")) < 0) continue;
            // the column takes the type of the expression it selects, or
            // through SELECT * that of the column of its FROM
            Resolving.insert(source.Body);
            const std::optional<TKindOf> text =
                k >= 0 ? std::optional<TKindOf>(selectColumnText(source.Body, k)) : levelColumnText(source.Body, {}, name);
            Resolving.remove(source.Body);
            if (text) return text;
        }
        return std::nullopt;
    }

    static constexpr size_t kFewSources = 8;
    // The sources of one FROM level by the columns they have and by the
    // names they go by, in the order of the FROM, made at the first look.
    struct TLevelIndex {
        QHash<QString, std::vector<size_t>> ByColumn, ByName;
    };
    QHash<size_t, TLevelIndex> LevelIndexes;
    const TLevelIndex& levelIndex(size_t level) {
        if (const auto it = LevelIndexes.constFind(level); it != LevelIndexes.constEnd()) return *it;
        TLevelIndex index;
        const std::vector<TSource>& sources = SourcesIn[level];
        for (size_t i = 0; i < sources.size(); ++i) {
            const TSource& source = sources[i];
            index.ByName[source.Name].push_back(i);
            if (source.Body == kNone) {
                for (const TSqlColumn& c : columnsOf(source.Table)) index.ByColumn[c.Name.toUpper()].push_back(i);
            } else {
                sourceColumn(source.Body, {});
                for (const auto& [column, k] : SourceColumns[source.Body])
                    if (!column.isEmpty()) index.ByColumn[column].push_back(i);
            }
        }
        return *LevelIndexes.insert(level, std::move(index));
    }

    // Whether a column named at tokens[at] (of the table or alias qualifier,
    // when given) is a text column; a name no table of the statement has is
    // no column.
    TKindOf columnText(size_t at, const QString& qualifier, const QString& name) {
        if (!Columns) return kColumn;
        if (const auto scoped = scopedColumnText(at, qualifier, name)) return *scoped;
        const auto column = [](const std::optional<QString>& type) { return type && IsTextAffinity(*type) ? kColumn : kNumber; };
        if (!qualifier.isEmpty()) return column(declaredType(Aliases.value(qualifier, qualifier), name));
        for (const QString& table : Tables)
            if (const auto type = declaredType(table, name)) return column(type);
        return kNumber;
    }

    // What tokens[from, to) give.
    TKindOf operandText(size_t from, size_t to) {
        // a unary plus keeps the value but not a column's type: +txt is a text
        bool plus = false;
        while (from < to && isOp(Tokens[from], "+")) {
            ++from;
            plus = true;
        }
        if (from >= to) return kNumber;
        // x COLLATE name: a collation leaves x's type as it is
        if (to == from + 1 && from >= 2 && isWord(Tokens[from - 1], "COLLATE"))
            return operandText(operandStart(from - 1), from - 1);
        const quint64 key = (quint64(from) << 32) | quint64(to);
        if (const auto it = Operands.constFind(key); it != Operands.constEnd()) return plus && *it == kColumn ? kText : *it;
        const TKindOf text = operandTextOnce(from, to);
        Operands.insert(key, text);
        return plus && text == kColumn ? kText : text;
    }

    TKindOf operandTextOnce(size_t from, size_t to) {
        bool arithmetic = false;
        for (size_t j = from; j < to; ++j) {
            const TToken& t = Tokens[j];
            if (t.Kind == TKind::Open && Match[j] != kNone && Match[j] < to) j = Match[j];
            else if (isOp(t, "||")) return kText;
            else if (isArithmetic(t)) arithmetic = true;
        }
        if (arithmetic) return kNumber;
        const TToken& first = Tokens[from];
        const size_t count = to - from;
        if (count == 1) {
            if (first.Kind == TKind::Text) return kText;
            if (first.Kind == TKind::Name || (first.Kind == TKind::Word && !isKeyword(first)))
                return columnText(from, {}, first.Text);
            return kNumber;
        }
        if (Tokens[to - 2].Kind == TKind::Dot && isName(to - 1) && isName(to - 3))
            return columnText(from, Tokens[to - 3].Text, Tokens[to - 1].Text);
        // (expression), (SELECT ...)
        if (first.Kind == TKind::Open && Match[from] == to - 1) {
            if (isWord(Tokens[from + 1], "SELECT")) return selectColumnText(from, 0);
            return operandText(from + 1, to - 1);
        }
        // function(arguments), an aggregate's FILTER (...) and OVER (...) after it
        if (callSpans(from, to)) {
            if (first.Text == QLatin1String("CAST")) {
                // a cast to BLOB: the bytes of the texts it is given
                if (const size_t as = blobCastAs(from + 1); as != kNone && as > from + 2) return givenText(from + 2, as);
                return castText(from + 1);
            }
            // max and min (aggregate or not) give one of their arguments as it is:
            // of a text column, a text
            if (first.Text == QLatin1String("MAX") || first.Text == QLatin1String("MIN")) return argumentsText(from + 1);
            return isTextFunction(first.Text) ? kText : kNumber;
        }
        return kNumber;
    }

    // Whether tokens[from, to) is a call: name(arguments), with the FILTER
    // (...) and OVER (...) of an aggregate after it.
    bool callSpans(size_t from, size_t to) const {
        return to >= from + 3 && Tokens[from].Kind == TKind::Word && Tokens[from + 1].Kind == TKind::Open && Match[from + 1] != kNone &&
               pastAggregateClauses(Match[from + 1] + 1) == to;
    }

    // What the values of tokens[from, to) are where only their kind counts
    // (the bytes a cast to BLOB gives): coalesce, ifnull, nullif, iif, max,
    // min and CASE give one of their arguments or results as it is, so a
    // text where one of those is a text or a text column's.
    TKindOf givenText(size_t from, size_t to) {
        const TKindOf text = operandText(from, to);
        if (text != kNumber || to < from + 2) return text;
        const TToken& first = Tokens[from];
        if (first.Kind == TKind::Open && Match[from] == to - 1)
            return isWord(Tokens[from + 1], "SELECT") ? text : givenText(from + 1, to - 1);
        std::vector<std::pair<size_t, size_t>> given;  // the arguments or results it gives
        if (callSpans(from, to)) {
            const std::vector<size_t>& starts = itemStarts(from + 1);
            for (size_t k = 0; k < starts.size(); ++k)
                if (ArgumentFate(first.Text, int(k)) == TSqlArgumentFate::Given)
                    given.push_back({starts[k], k + 1 < starts.size() ? starts[k + 1] - 1 : Match[from + 1]});
        } else if (isWord(first, "CASE") && CaseEnd[from] == to - 1) {
            given = caseResults(from);
        }
        TKindOf most = text;
        for (const auto& [a, e] : given) most = std::max(most, givenText(a, e));
        return most;
    }

    // CAST(... AS type): as a column of the type.
    TKindOf castText(size_t open) const { return IsTextAffinity(castType(open)) ? kColumn : kNumber; }

    QString castType(size_t open) const {
        const size_t close = Match[open];
        QString type;
        bool after = false;
        for (size_t j = open + 1; j < close; ++j) {
            if (Parent[j] != open) continue;
            if (isWord(Tokens[j], "AS")) after = true;
            else if (after) type += Tokens[j].Text + u' ';
        }
        return type;
    }

    // The AS of CAST(... AS BLOB), which gives the bytes of the text it is
    // given or of the text SQLite writes a number in; kNone for any other type.
    size_t blobCastAs(size_t open) const {
        const QString type = castType(open);
        if (!type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("INT")) || IsTextAffinity(type)) return kNone;
        for (size_t j = open + 1; j < Match[open]; ++j)
            if (Parent[j] == open && isWord(Tokens[j], "AS")) return j;
        return kNone;
    }

    // (SELECT x, y ...): whether its column k (x for 0) is a text.
    TKindOf selectColumnText(size_t open, int k) {
        const auto [from, to] = selectItemAt(open, k);
        return from < to ? operandText(from, to) : kNumber;
    }

    // The k-th value of the row at tokens[from, to), or for k 0 the value
    // there: whether it is a text.
    TKindOf itemText(size_t from, size_t to, int k) {
        if (from < to && Tokens[from].Kind == TKind::Open && Match[from] == to - 1) {
            if (isWord(Tokens[from + 1], "SELECT")) return selectColumnText(from, k);
            if (isRow(from, to)) {
                const std::vector<size_t>& starts = itemStarts(from);
                if (k >= int(starts.size())) return kNumber;
                const size_t end = size_t(k) + 1 < starts.size() ? starts[size_t(k) + 1] - 1 : to - 1;
                return operandText(starts[size_t(k)], end);
            }
        }
        return k == 0 ? operandText(from, to) : kNumber;
    }

    // The k-th value of the row at tokens[a, e), or for k 0 the value
    // there: how it is taken where the row stands.
    TKindOf rowContext(size_t a, size_t e, int k) {
        if (!isRow(a, e)) return k == 0 ? contextText(a, e) : kNumber;
        const size_t n = Tokens.size();
        // (a, b) = (value, c), (value, c) = (a, b), (value, c) IN (SELECT a, b ...)
        if (a > 0 && isComparison(Tokens[a - 1])) return itemText(operandStart(a - 1), a - 1, k);
        if (e < n && isComparison(Tokens[e])) {
            size_t from = e + 1;
            if (isWord(Tokens[e], "IS") && from < n && isWord(Tokens[from], "NOT")) ++from;
            return itemText(from, operandEnd(from), k);
        }
        size_t in = e;
        if (in + 1 < n && isWord(Tokens[in], "NOT")) ++in;
        if (in + 2 < n && isWord(Tokens[in], "IN") && Tokens[in + 1].Kind == TKind::Open && Match[in + 1] != kNone &&
            isWord(Tokens[in + 2], "SELECT"))
            return selectColumnText(in + 1, k);
        return kNumber;
    }

    // Column k of the derived table or common table expression whose body is
    // the group at tokens[open], its item of the select list standing at
    // tokens[start, end) of the compound begun at tokens[s]: how the
    // statement takes it where it names it.
    TKindOf flowText(size_t open, int k, size_t s, size_t start, size_t end) {
        const quint64 key = (quint64(open) << 32) | quint64(k);
        if (const auto it = Flows.constFind(key); it != Flows.constEnd()) return *it;
        Flows.insert(key, kNumber);  // a use that leads back here adds nothing
        QString name;
        if (!FromItem[open]) {  // WITH name (columns) AS (...)
            const size_t before = cteAs(open) - 1;
            if (Tokens[before].Kind == TKind::Close) {
                const std::vector<size_t>& names = itemStarts(Match[before]);
                if (size_t(k) < names.size() && isName(names[size_t(k)])) name = Tokens[names[size_t(k)]].Text;
            }
        }
        if (name.isEmpty()) name = columnName(s, k, start, end);
        // copies: judging a use may read another table's uses into the hash
        const std::vector<size_t> stars = usesOf(open).Stars;
        const std::vector<std::pair<size_t, size_t>> named = usesOf(open).Names.value(name);
        TKindOf text = kNumber;
        // SELECT * FROM (...), SELECT * FROM cte: the column goes on as that select's
        for (const size_t all : stars) text = std::max(text, resultText(SelectOf[all], k, all, all + 1));
        for (const auto& [use, after] : named) text = std::max(text, contextText(use, after));
        Flows.insert(key, text);
        return text;
    }

    // A SELECT or VALUES at the top of the statement: column k of the table
    // it inserts into, when it does.
    TKindOf selectedInto(size_t s, int k) { return insertsInto(s) ? insertedText(s, k) : kNumber; }

    // The value is the whole item k of the select list (or row of VALUES) of
    // the compound begun at tokens[s], standing at tokens[start, end): what
    // that column meets.
    TKindOf resultText(size_t s, int k, size_t start, size_t end) {
        const size_t open = Parent[s];
        if (open == kNone || Match[open] == kNone) return selectedInto(s, k);
        if (open > 0) {
            size_t in = open - 1;
            if (isWord(Tokens[in], "EXISTS")) return kNumber;
            if (isWord(Tokens[in], "IN")) {
                if (in > 0 && isWord(Tokens[in - 1], "NOT")) --in;
                return itemText(operandStart(in), in, k);
            }
        }
        if (FromItem[open] || cteAs(open) != kNone) return flowText(open, k, s, start, end);
        return rowContext(open, Match[open] + 1, k);
    }

    // (a, b, ...) or (SELECT ...) that a value is compared with by IN.
    TKindOf listText(size_t open) {
        const size_t close = Match[open];
        if (close == kNone) return kNumber;
        if (open + 1 < close && isWord(Tokens[open + 1], "SELECT")) return selectColumnText(open, 0);
        const quint64 key = (quint64(open) << 32) | quint64(open);
        if (const auto it = Operands.constFind(key); it != Operands.constEnd()) return *it;
        TKindOf text = kNumber;
        for (size_t from = open + 1; from < close && text != kText;) {
            size_t to = from;
            while (to < close && !(Parent[to] == open && Tokens[to].Kind == TKind::Comma)) ++to;
            text = std::max(text, operandText(from, to));
            from = to + 1;
        }
        Operands.insert(key, text);
        return text;
    }

    // What the arguments of the call whose group is at tokens[open] give,
    // each compared with the others: a text column's values as texts.
    TKindOf argumentsText(size_t open) {
        if (const auto it = Arguments.constFind(open); it != Arguments.constEnd()) return *it;
        const std::vector<size_t>& starts = itemStarts(open);
        TKindOf text = kNumber;
        for (size_t k = 0; k < starts.size() && text != kText; ++k) {
            const size_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : Match[open];
            if (operandText(starts[k], end) != kNumber) text = kText;
        }
        Arguments.insert(open, text);
        return text;
    }

    // The subject of BETWEEN at tokens[between] (NOT BETWEEN too).
    TKindOf betweenSubject(size_t between) {
        if (between > 0 && isWord(Tokens[between - 1], "NOT")) --between;
        return operandText(operandStart(between), between);
    }

    // The value is column k of the VALUES or SELECT at tokens[values]: the
    // column of the INSERT it goes into.
    TKindOf insertedText(size_t values, int k) {
        if (!Columns) return kColumn;
        if (values == 0) return kNumber;
        size_t table = values - 1;
        QStringList names;
        if (Tokens[table].Kind == TKind::Close && Match[table] != kNone) {
            const size_t list = Match[table];
            for (size_t j = list + 1; j < table; ++j)
                if (Parent[j] == list && isName(j)) names << Tokens[j].Text;
            if (list == 0) return kNumber;
            table = list - 1;
        }
        if (table >= 2 && isName(table) && isWord(Tokens[table - 1], "AS")) table -= 2;  // INTO name AS alias
        if (!isName(table)) return kNumber;
        const QString name = Tokens[table].Text;
        if (!names.isEmpty()) {
            if (k >= names.size()) return kNumber;
            const auto type = declaredType(name, names[k]);
            return type && IsTextAffinity(*type) ? kColumn : kNumber;
        }
        const std::vector<TSqlColumn>& columns = columnsOf(name);
        return k < int(columns.size()) && IsTextAffinity(columns[size_t(k)].DeclaredType) ? kColumn : kNumber;
    }

    // How the expression at tokens[a, e) is taken where it stands.
    TKindOf contextText(size_t a, size_t e) {
        const size_t n = Tokens.size();
        const TToken* prev = a > 0 ? &Tokens[a - 1] : nullptr;
        const TToken* next = e < n ? &Tokens[e] : nullptr;
        if ((prev && isArithmetic(*prev)) || (next && isArithmetic(*next))) return kNumber;
        if ((prev && isOp(*prev, "||")) || (next && isOp(*next, "||"))) return kText;
        if ((prev && isPatternWord(*prev)) || (next && isPatternWord(*next))) return kText;
        if (next && isWord(*next, "NOT") && e + 1 < n && isPatternWord(Tokens[e + 1])) return kText;
        // a = value, a IS NOT value
        if (prev && (isComparison(*prev) || (isWord(*prev, "NOT") && a >= 2 && isWord(Tokens[a - 2], "IS")))) {
            const size_t op = isComparison(*prev) ? a - 1 : a - 2;
            return operandText(operandStart(op), op);
        }
        // value = a, value IS NOT a
        if (next && isComparison(*next)) {
            size_t from = e + 1;
            if (isWord(*next, "IS") && from < n && isWord(Tokens[from], "NOT")) ++from;
            return operandText(from, operandEnd(from));
        }
        // a BETWEEN value AND b, a BETWEEN b AND value
        if (prev && isWord(*prev, "BETWEEN")) return betweenSubject(a - 1);
        if (prev && isWord(*prev, "AND")) {
            const size_t low = operandStart(a - 1);
            if (low > 0 && isWord(Tokens[low - 1], "BETWEEN")) return betweenSubject(low - 1);
        }
        // value BETWEEN a AND b
        const bool notBefore = next && isWord(*next, "NOT") && e + 1 < n;
        if (next && (isWord(*next, "BETWEEN") || (notBefore && isWord(Tokens[e + 1], "BETWEEN")))) {
            const size_t from = e + (notBefore ? 2 : 1);
            const size_t lowEnd = operandEnd(from);
            TKindOf text = operandText(from, lowEnd);
            if (lowEnd < n && isWord(Tokens[lowEnd], "AND")) text = std::max(text, operandText(lowEnd + 1, operandEnd(lowEnd + 1)));
            return text;
        }
        // value IN (list), value IN (SELECT ...)
        if (next && (isWord(*next, "IN") || (notBefore && isWord(Tokens[e + 1], "IN")))) {
            const size_t open = e + (notBefore ? 2 : 1);
            return open < n && Tokens[open].Kind == TKind::Open ? listText(open) : kNumber;
        }
        // CASE ... THEN value ... END: where the CASE stands
        if (prev && (isWord(*prev, "THEN") || isWord(*prev, "ELSE")) && next &&
            (isWord(*next, "WHEN") || isWord(*next, "ELSE") || isWord(*next, "END")) && CaseOf[a - 1] == CaseOf[e]) {
            const size_t c = CaseOf[e];
            if (c != kNone && CaseEnd[c] != kNone) return contextText(c, CaseEnd[c] + 1);
        }
        // CASE a WHEN value THEN: compared with a
        if (prev && isWord(*prev, "WHEN") && next && isWord(*next, "THEN") && CaseOf[a - 1] == CaseOf[e]) {
            const size_t c = CaseOf[e];
            if (c != kNone && !isWord(Tokens[c + 1], "WHEN")) return operandText(c + 1, operandEnd(c + 1));
            return kNumber;
        }
        // CASE value WHEN a THEN ... WHEN b THEN ...: compared with each
        if (prev && isWord(*prev, "CASE") && next && isWord(*next, "WHEN") && CaseEnd[a - 1] != kNone) {
            TKindOf text = kNumber;
            for (size_t j = e; j < CaseEnd[a - 1] && text != kText; ++j)
                if (CaseOf[j] == a - 1 && isWord(Tokens[j], "WHEN")) text = std::max(text, operandText(j + 1, operandEnd(j + 1)));
            return text;
        }
        // an item of a select list: where its column goes
        if (selectItem(a, e)) return resultText(SelectOf[a], Column[a], a, e);
        // an item of a group: a list after IN, a function's argument, a row of VALUES, parentheses
        const size_t open = Parent[a];
        if (open == kNone || Match[open] == kNone) return kNumber;
        const size_t close = Match[open];
        // CAST(value AS type): as a column of the type; to BLOB, as the cast is taken
        if (a == open + 1 && open > 0 && isWord(Tokens[open - 1], "CAST") && next && isWord(*next, "AS"))
            return blobCastAs(open) == e ? contextText(open - 1, close + 1) : castText(open);
        const bool item = (a == open + 1 || Tokens[a - 1].Kind == TKind::Comma) &&
                          (e == close || (e < n && Tokens[e].Kind == TKind::Comma));
        if (!item) return kNumber;
        if (open > 0) {
            const TToken& before = Tokens[open - 1];
            if (isWord(before, "IN")) {
                size_t in = open - 1;
                if (in > 0 && isWord(Tokens[in - 1], "NOT")) --in;
                return operandText(operandStart(in), in);
            }
            if (const size_t values = ValuesRow[open]; values != kNone) {
                // VALUES standing as a select (IN (VALUES ...), a derived table, a compound)
                const bool select = values > 0 && (Tokens[values - 1].Kind == TKind::Open || isWord(Tokens[values - 1], "UNION") ||
                                                   isWord(Tokens[values - 1], "ALL") || isWord(Tokens[values - 1], "EXCEPT") ||
                                                   isWord(Tokens[values - 1], "INTERSECT"));
                return select ? resultText(values, Item[a], a, e) : insertedText(values, Item[a]);
            }
            // REPLACE is a word of INSERT OR REPLACE too, but only a function before "("
            if (before.Kind == TKind::Word && (!isKeyword(before) || before.Text == QLatin1String("REPLACE"))) {
                if (before.Text == QLatin1String("CAST")) return castText(open);
                if (takesTextArgument(before.Text, Item[a])) return kText;
                if (passesArgumentOn(before.Text, Item[a])) {
                    TKindOf text = contextText(open - 1, pastAggregateClauses(close + 1));
                    // max and min compare their arguments with each other, a text
                    // column's values as the texts they are
                    if (before.Text == QLatin1String("MAX") || before.Text == QLatin1String("MIN"))
                        text = std::max(text, argumentsText(open));
                    return text;
                }
                return kNumber;
            }
        }
        if (a == open + 1 && e == close) return contextText(open, close + 1);
        return rowContext(open, close + 1, Item[a]);
    }

};
} // namespace sql_value_places

bool IsTextAffinity(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("INT"))) return false;
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"));
}

struct TSqlValuePlaces::TReading : sql_value_places::TReader {};

TSqlValuePlaces::TSqlValuePlaces(const QString& sql, const TSqlQuoting& quoting, TSqlTableColumns columns,
                                 const std::vector<std::pair<qsizetype, qsizetype>>& values)
    : reading_(std::make_unique<TReading>()) {
    reading_->Sql = sql;
    reading_->Tokens = sql_value_places::tokensOf(sql, quoting);
    reading_->Columns = std::move(columns);
    reading_->Read();
    reading_->IsValue.assign(reading_->Tokens.size(), false);
    for (const auto& [start, end] : values)
        if (const auto [a, e] = sql_value_places::tokensAt(reading_->Tokens, start, end, ""); e == a + 1) reading_->IsValue[a] = true;
}

TSqlValuePlaces::~TSqlValuePlaces() = default;


TSqlValueUse TSqlValuePlaces::Use(qsizetype start, qsizetype end) {
    // a unary plus before the value keeps what it is
    const auto [a, e] = sql_value_places::tokensAt(reading_->Tokens, start, end, "+");
    if (e == a) return TSqlValueUse::Number;
    return reading_->contextText(a, e);
}

namespace sql_value_places {
// Whether tokens[k] and the token after it are written together (^@, |/).
bool glued(const TTokens& tokens, size_t k) { return k + 1 < tokens.size() && tokens[k].End == tokens[k + 1].Start; }

bool isOperatorChar(const TToken& t) { return t.Kind == TKind::Op || t.Kind == TKind::Other; }

// The expression a value at tokens[a, e) gives itself to unchanged, widened
// over unary signs, its own parentheses (not a call's), a CASE's result and
// an argument a function gives as it is (ArgumentFate: coalesce, greatest,
// least, nullif's first, the one of min or max, the value of lag, lead,
// first_value, ...); the signs passed on the way are added to reach.
std::pair<size_t, size_t> passedOn(const TReader& r, size_t a, size_t e, TSqlValueReach& reach) {
    const TTokens& tokens = r.Tokens;
    bool folding = true;  // only minus signs and parentheses so far
    for (;;) {
        const size_t signed_ = widenedOverSigns(tokens, a, "+-");
        for (size_t j = a; j-- > signed_;) {
            ++reach.Signs;
            folding = folding && isOp(tokens[j], "-");
            reach.Folded += folding ? 1 : 0;
        }
        a = signed_;
        const size_t open = r.Parent[a];
        const bool inGroup = open != kNone && r.Match[open] != kNone;
        const bool call = open != kNone && open > 0 &&
                          ((tokens[open - 1].Kind == TKind::Word && !isKeyword(tokens[open - 1])) || tokens[open - 1].Kind == TKind::Name);
        if (inGroup && a == open + 1 && r.Match[open] == e && !call) {
            a = open;
            e = e + 1;
            continue;
        }
        folding = false;
        if (a > 0 && e < tokens.size() && (isWord(tokens[a - 1], "THEN") || isWord(tokens[a - 1], "ELSE")) &&
            (isWord(tokens[e], "WHEN") || isWord(tokens[e], "ELSE") || isWord(tokens[e], "END")) && r.CaseOf[a - 1] == r.CaseOf[e]) {
            if (const size_t c = r.CaseOf[e]; c != kNone && r.CaseEnd[c] != kNone) {
                a = c;
                e = r.CaseEnd[c] + 1;
                continue;
            }
        }
        if (inGroup && open > 0 && r.wholeItem(a, e)) {
            const TToken& name = tokens[open - 1];
            // min and max of one value: that value
            const bool single = r.Item[a] == 0 && (e == r.Match[open] || e == r.OrderIn[open]);
            const bool given = name.Kind == TKind::Word && ArgumentFate(name.Text, r.Item[a]) == TSqlArgumentFate::Given;
            if (given && (single || !(isWord(name, "MIN") || isWord(name, "MAX")))) {
                a = open - 1;
                e = r.pastAggregateClauses(r.Match[open] + 1);  // max(x) FILTER (...) OVER (...) is max(x) too
                continue;
            }
        }
        return {a, e};
    }
}

// Whether the value at tokens[a, e), in parentheses of its own or none, is
// alone tested for NULL (P1 IS NULL, (P1) IS NOT NULL, P1 NOTNULL): nothing
// there gives it a type. An operator or comparison before it takes it
// first (x = P1 IS NULL tests x = P1).
bool testedForNull(const TReader& r, size_t a, size_t e) {
    const TTokens& tokens = r.Tokens;
    for (size_t open = r.Parent[a]; open != kNone && a == open + 1 && r.Match[open] == e; open = r.Parent[a]) {
        if (open > 0 && ((tokens[open - 1].Kind == TKind::Word && !isKeyword(tokens[open - 1])) || tokens[open - 1].Kind == TKind::Name))
            break;  // a call's parentheses
        a = open;
        e = e + 1;
    }
    static const QStringList starts = {"AND", "OR", "NOT", "WHERE", "ON", "HAVING", "WHEN", "THEN", "ELSE", "SELECT", "DISTINCT", "ALL", "RETURNING"};
    const bool alone = a == 0 || tokens[a - 1].Kind == TKind::Open || tokens[a - 1].Kind == TKind::Comma ||
                       (tokens[a - 1].Kind == TKind::Word && starts.contains(tokens[a - 1].Text));
    if (!alone || e >= tokens.size()) return false;
    if (isWord(tokens[e], "ISNULL") || isWord(tokens[e], "NOTNULL")) return true;
    size_t null = e + 1;
    if (null < tokens.size() && isWord(tokens[null], "NOT")) ++null;
    return isWord(tokens[e], "IS") && null < tokens.size() && isWord(tokens[null], "NULL");
}

// The operator written right before tokens[a] where it stands as a prefix
// (@ x, |/ x); empty where none.
QString prefixOperator(const TTokens& tokens, size_t a) {
    size_t k = a;
    while (k > 0 && isOperatorChar(tokens[k - 1]) && (k == a || glued(tokens, k - 1))) --k;
    if (k == a) return {};
    // after the start, a parenthesis, a comma, another operator or a keyword
    if (k > 0 && tokens[k - 1].Kind != TKind::Open && tokens[k - 1].Kind != TKind::Comma && !isOperatorChar(tokens[k - 1]) &&
        !(tokens[k - 1].Kind == TKind::Word && isKeyword(tokens[k - 1])))
        return {};
    QString op;
    for (size_t j = k; j < a; ++j) op += tokens[j].Text;
    return op;
}
} // namespace sql_value_places

TSqlValueReach TSqlValuePlaces::Reach(qsizetype start, qsizetype end) const {
    using namespace sql_value_places;
    const TReader& r = *reading_;
    TSqlValueReach reach;
    const auto [first, last] = tokensAt(r.Tokens, start, end, "");
    if (last == first) return reach;
    reach.TestedForNull = testedForNull(r, first, last);
    const auto [a, e] = passedOn(r, first, last, reach);
    const TTokens& tokens = r.Tokens;
    // a binary ^ on either side, written alone
    const auto caret = [&](size_t k) {
        return k < tokens.size() && tokens[k].Text == QLatin1String("^") && tokens[k].Kind == TKind::Other &&
               !(k > 0 && glued(tokens, k - 1) && isOperatorChar(tokens[k - 1])) && !(glued(tokens, k) && isOperatorChar(tokens[k + 1]));
    };
    if (caret(e) || (a > 0 && caret(a - 1))) reach.Operator = QStringLiteral("^");
    else reach.Operator = prefixOperator(tokens, a);
    const size_t open = r.Parent[a];
    if (open == kNone || open == 0 || r.Match[open] == kNone) return reach;
    const bool whole = r.wholeItem(a, e);
    reach.InRow = whole && r.isRowGroup(open);
    const TToken& name = tokens[open - 1];
    if (whole && name.Kind == TKind::Word && !isKeyword(name)) reach.Function = name.Text;
    return reach;
}

TSqlValuePlaces::TNumberMeeting TSqlValuePlaces::NumberMeeting(qsizetype start, qsizetype end) {
    using namespace sql_value_places;
    TReader& r = *reading_;
    const auto [a, e] = tokensAt(r.Tokens, start, end, "");
    if (e != a + 1) return TNumberMeeting::None;
    const TReader::TMeets met = r.meets(a, e);
    // beside a column of real it is the real it spells, whatever the form
    if (met == TReader::TMeets::Real) return TNumberMeeting::Real;
    if (met != TReader::TMeets::Number) return met == TReader::TMeets::Untyped ? TNumberMeeting::Number : TNumberMeeting::None;
    // a column of a number type meets the value typed beside it as that
    // column's type, but not a subquery's or derived table's column, of
    // which PostgreSQL makes an untyped value a text first
    r.readCompounds();
    const auto column = [&](size_t from, size_t to) {
        const auto item = r.ItemAt.constFind(from);
        return item != r.ItemAt.constEnd() && item->End == to && r.Parent[item->First] != kNone;
    };
    TSqlValueReach reach;
    const auto [from, to] = passedOn(r, a, e, reach);
    if (column(a, e) || column(from, to)) return TNumberMeeting::Number;
    // beside such a column itself (n = P1, abs(n) < P1, n IN (P1, P2)) it
    // is the number it spells too, as written there: n = 3.50 is a numeric
    // comparison where an untyped "3.50" would be refused as an integer;
    // not in a row (ROW(txt, n) = ROW(P1, P2)) nor in what an UPDATE's SET
    // assigns, where a decimal into a whole-number column stays refused
    if (r.isRowGroup(r.Parent[from])) return TNumberMeeting::None;
    // (out of the parentheses and calls around it, up to the statement it stands in)
    const auto statement = [&](size_t open) {
        static const char* const starts[] = {"SELECT", "VALUES", "WITH", "UPDATE", "INSERT", "DELETE"};
        return std::any_of(std::begin(starts), std::end(starts), [&](const char* w) { return isWord(r.Tokens[open + 1], w); });
    };
    size_t at = from;
    while (r.Parent[at] != kNone && !statement(r.Parent[at])) at = r.Parent[at];
    return r.InSet[at] ? TNumberMeeting::None : TNumberMeeting::Number;
}

TSqlArgumentFate ArgumentFate(const QString& function, int argument) {
    using F = TSqlArgumentFate;
    constexpr unsigned kAll = ~0u, kFirst = 1u, kFirstAndThird = 5u;  // by argument: bit k for argument k
    static const struct {
        const char* Name;
        F Fate;
        unsigned Arguments;
    } functions[] = {
        {"COALESCE", F::Given, kAll},          {"IFNULL", F::Given, kAll},    {"GREATEST", F::Given, kAll},
        {"LEAST", F::Given, kAll},             {"MIN", F::Given, kAll},       {"MAX", F::Given, kAll},
        {"NULLIF", F::Given, kFirst},          {"NULLIF", F::Compared, ~kFirst}, {"IIF", F::Given, ~kFirst},
        {"LAG", F::Given, kFirstAndThird},     {"LEAD", F::Given, kFirstAndThird}, {"FIRST_VALUE", F::Given, kFirst},
        {"LAST_VALUE", F::Given, kFirst},      {"NTH_VALUE", F::Given, kFirst}, {"SUM", F::Gathered, kAll},
        {"AVG", F::Gathered, kAll},            {"ARRAY_AGG", F::Gathered, kFirst},
    };
    if (argument < 0) return F::Other;
    const unsigned bit = argument < 32 ? 1u << argument : 0u;
    for (const auto& f : functions)
        if (function == QLatin1String(f.Name) && ((f.Arguments & bit) || (f.Arguments == kAll))) return f.Fate;
    return F::Other;
}

bool IsNumberFunction(const QString& name) {
    static const QStringList names = {"ABS", "CEIL", "CEILING", "FLOOR", "ROUND", "TRUNC", "SIGN", "SQRT",
                                      "EXP", "LN",  "LOG",     "LOG10", "POWER", "POW",   "MOD"};
    return names.contains(name);
}

TSqlAnyType AnyTypeFunction(const QString& name) {
    static const QStringList variadic = {"COUNT",          "NUM_NULLS",         "NUM_NONNULLS",       "JSON_BUILD_OBJECT",
                                         "JSON_BUILD_ARRAY", "JSONB_BUILD_OBJECT", "JSONB_BUILD_ARRAY", "JSON_OBJECT_AGG",
                                         "JSONB_OBJECT_AGG"};
    static const QStringList polymorphic = {"TO_JSON", "TO_JSONB", "ARRAY_AGG", "JSON_AGG", "JSONB_AGG"};
    if (variadic.contains(name)) return TSqlAnyType::Variadic;
    if (polymorphic.contains(name)) return TSqlAnyType::Polymorphic;
    return TSqlAnyType::None;
}

QVariant SqliteNumberOf(const QString& value) {
    // the blanks SQLite's tokenizer skips (no vertical tab), and ASCII digits
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([ \t\n\f\r]*([+-]?)([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n\f\r]*)")));
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([ \t\n\f\r]*([+-]?)0[xX]0*([0-9a-fA-F]{1,16})[ \t\n\f\r]*)")));
    if (const QRegularExpressionMatch m = hex.match(value); m.hasMatch()) {
        bool ok = false;
        const qlonglong n = qlonglong(m.captured(2).toULongLong(&ok, 16));  // 64 bits, as SQLite reads them
        if (!ok) return {};
        return m.captured(1) == QLatin1String("-") ? -n : n;
    }
    const QRegularExpressionMatch m = number.match(value);
    if (!m.hasMatch()) return {};
    const QString digits = m.captured(2) + m.captured(4);
    const bool negative = m.captured(1) == QLatin1String("-");
    bool ok = false;
    if (m.captured(3).isEmpty() && m.captured(4).isEmpty()) {
        const qlonglong whole = (m.captured(1) + digits).toLongLong(&ok);
        if (ok) return whole;
    }
    // past a double's range SQLite reads an infinity, below it zero
    const double d = digits.toDouble(&ok);
    return negative ? -d : d;
}
