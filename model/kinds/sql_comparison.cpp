#include "model/kinds/sql_comparison.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <algorithm>
#include <cstring>
#include <optional>

// The reader's own names, in a namespace of their own.
namespace sql_value_places {
enum class TKind { Word, Number, Text, Name, Mark, Op, Open, Close, Comma, Dot, Other };

struct TToken {
    TKind Kind;
    QString Text;  // a word upper-cased, a quoted name without its quotes, an operator as written
    qsizetype Start = 0, End = 0;
};
using TTokens = std::vector<TToken>;
constexpr size_t kNone = static_cast<size_t>(-1);

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens of the statement, comments left out, with where each stands.
TTokens tokensOf(QStringView s, const TSqlQuoting& quoting) {
    TTokens tokens;
    const qsizetype n = s.size();
    tokens.reserve(size_t(n / 4));
    qsizetype i = 0;
    const auto until = [&](QChar close) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == close) {
                if (close != u']' && j + 1 < n && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    const auto push = [&](TKind kind, QString text, qsizetype end) {
        tokens.push_back({kind, std::move(text), i, end});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = s.indexOf(u'\n', i);
            i = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            push(TKind::Text, {}, until(u'\''));
        } else if (c == u'"' || (c == u'[' && quoting.BracketsQuoteNames) || (c == u'`' && quoting.BackticksQuoteNames)) {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = until(close);
            QString inner = s.mid(i + 1, std::max<qsizetype>(0, end - i - 2)).toString();
            if (close != u']') inner.replace(QString(2, close), QString(close));
            push(TKind::Name, inner.toUpper(), end);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.' ||
                             ((s[j] == u'+' || s[j] == u'-') && (s[j - 1] == u'e' || s[j - 1] == u'E'))))
                ++j;
            push(TKind::Number, s.mid(i, j - i).toString(), j);
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j])) ++j;
            push(TKind::Word, s.mid(i, j - i).toString().toUpper(), j);
        } else if ((c == u':' || c == u'@' || c == u'?') && (next.isNull() || isWordChar(next) || c == u'?')) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j])) ++j;
            push(TKind::Mark, s.mid(i, j - i).toString(), j);
        } else if (c == u'(') {
            push(TKind::Open, QStringLiteral("("), i + 1);
        } else if (c == u')') {
            push(TKind::Close, QStringLiteral(")"), i + 1);
        } else if (c == u',') {
            push(TKind::Comma, QStringLiteral(","), i + 1);
        } else if (c == u'.') {
            push(TKind::Dot, QStringLiteral("."), i + 1);
        } else if (QStringLiteral("=<>!|+-*/%&~").contains(c)) {
            static const QStringList pairs = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
            const QString two = s.mid(i, 2).toString();
            const QString op = pairs.contains(two) ? two : QString(c);
            push(TKind::Op, op, i + op.size());
        } else {
            push(TKind::Other, QString(c), i + 1);
        }
    }
    return tokens;
}

bool isWord(const TToken& t, const char* word) { return t.Kind == TKind::Word && t.Text == QLatin1String(word); }
bool isOp(const TToken& t, const char* op) { return t.Kind == TKind::Op && t.Text == QLatin1String(op); }

bool isComparison(const TToken& t) {
    static const QStringList ops = {"=", "==", "<", "<=", ">", ">=", "<>", "!="};
    return (t.Kind == TKind::Op && ops.contains(t.Text)) || isWord(t, "IS");
}

bool isArithmetic(const TToken& t) {
    static const QStringList ops = {"+", "-", "*", "/", "%", "&", "|", "<<", ">>", "~"};
    return t.Kind == TKind::Op && ops.contains(t.Text);
}

// The operators every database has for numbers: + - * / %.
bool isNumberOperator(const TToken& t) { return t.Kind == TKind::Op && t.Text.size() == 1 && QStringLiteral("+-*/%").contains(t.Text); }

// The words that compare or match texts.
bool isPatternWord(const TToken& t) {
    return isWord(t, "LIKE") || isWord(t, "GLOB") || isWord(t, "REGEXP") || isWord(t, "MATCH") || isWord(t, "ESCAPE");
}

// Words that open or join conditions and clauses: where an operand ends.
const QStringList& boundaryWords() {
    static const QStringList words = {
        "AND",    "OR",       "NOT",      "WHERE",   "ON",     "HAVING",  "WHEN",      "THEN",  "ELSE",   "CASE",
        "END",    "SELECT",   "SET",      "BETWEEN", "IN",     "IS",      "LIKE",      "GLOB",  "REGEXP", "MATCH",
        "BY",     "FROM",     "JOIN",     "VALUES",  "DISTINCT", "ALL",   "RETURNING", "LIMIT", "OFFSET", "UNION",
        "EXCEPT", "INTERSECT", "ESCAPE",  "AS",      "USING",  "INTO",    "UPDATE",    "COLLATE", "ORDER", "GROUP",
        "WINDOW", "DO"};
    return words;
}

bool isBoundary(const TToken& t) {
    if (t.Kind == TKind::Comma || t.Kind == TKind::Other || isComparison(t)) return true;
    return t.Kind == TKind::Word && boundaryWords().contains(t.Text);
}

// tokens[a] or the first of the unary signs before it that are one of signs.
size_t widenedOverSigns(const TTokens& tokens, size_t a, const char* signs) {
    const auto sign = [&](const TToken& t) { return t.Kind == TKind::Op && t.Text.size() == 1 && strchr(signs, t.Text[0].toLatin1()); };
    while (a > 0 && sign(tokens[a - 1]) &&
           (a == 1 || isBoundary(tokens[a - 2]) || tokens[a - 2].Kind == TKind::Op || tokens[a - 2].Kind == TKind::Open))
        --a;
    return a;
}

// The tokens of sql[start, end), from the first to one past the last,
// widened over the unary signs before them that are one of signs.
std::pair<size_t, size_t> tokensAt(const TTokens& tokens, qsizetype start, qsizetype end, const char* signs) {
    const auto first = std::lower_bound(tokens.begin(), tokens.end(), start,
                                        [](const TToken& t, qsizetype at) { return t.Start < at; });
    size_t a = size_t(first - tokens.begin());
    size_t e = a;
    while (e < tokens.size() && tokens[e].End <= end) ++e;
    if (e == a) return {a, e};
    return {widenedOverSigns(tokens, a, signs), e};
}

// A word that is no name of a table, column or function.
bool isKeyword(const TToken& t) {
    static const QStringList more = {"EXISTS", "OVER",  "FILTER", "WITH",   "RECURSIVE", "DEFAULT", "CONFLICT",
                                     "NOTHING", "LEFT", "RIGHT",  "INNER",  "OUTER",     "CROSS",   "NATURAL",
                                     "FULL",   "PARTITION", "TABLE", "INSERT", "REPLACE", "DELETE", "INDEXED"};
    return t.Kind == TKind::Word && (boundaryWords().contains(t.Text) || more.contains(t.Text));
}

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

// Functions whose result is one of their arguments as it is.
bool passesArgumentOn(const QString& name, int argument) {
    static const QStringList names = {"COALESCE", "IFNULL", "NULLIF", "MAX", "MIN"};
    return names.contains(name) || (name == QLatin1String("IIF") && argument > 0);
}

using TKindOf = TSqlValueUse;
constexpr TKindOf kNumber = TSqlValueUse::Number, kColumn = TSqlValueUse::TextColumn, kText = TSqlValueUse::Text;

// The statement read once: its tokens, how they nest, the tables it names.
struct TReader {
    TTokens Tokens;
    std::vector<size_t> Match;     // an Open's Close and a Close's Open; kNone otherwise
    std::vector<size_t> Parent;    // the Open of the group a token stands in; kNone at the top
    std::vector<int> Item;         // the token's item number within its group (commas before it)
    std::vector<size_t> ValuesRow; // an Open that begins a row of VALUES: that VALUES token
    std::vector<size_t> SelectOf;  // a token of a select list: the first SELECT of its compound; kNone otherwise
    std::vector<int> Column;       // and the result column it stands in
    std::vector<int> Width;        // a SELECT that begins a compound: how many columns it gives
    std::vector<size_t> CaseOf;    // the innermost CASE a token stands in at its own level; kNone outside
    std::vector<size_t> CaseEnd;   // a CASE's END
    std::vector<size_t> ClauseOf;  // the SELECT at the token's level whose select list or clause it stands in
    std::vector<bool> FromItem;    // an Open that stands as a table of a FROM list (a derived table)
    std::vector<size_t> OperandStarts, OperandEnds;  // by token: see operandStart, operandEnd
    QHash<QString, QString> Aliases;  // alias (upper case) -> table
    QStringList Tables;
    TSqlTableColumns Columns;
    QHash<QString, std::vector<TSqlColumn>> Known;
    QHash<quint64, TKindOf> Operands;
    QHash<quint64, TKindOf> Flows;  // (derived table or CTE, column) -> how its uses take it
    QHash<size_t, std::vector<size_t>> Starts;  // a group -> where its items begin
    // Where the statement names the columns of a derived table or common
    // table expression: each name's uses, and the "*" of SELECT * FROM it.
    struct TUses {
        QString Source;  // the alias or name it goes by
        QHash<QString, std::vector<std::pair<size_t, size_t>>> Names;
        std::vector<size_t> Stars;
    };
    QHash<size_t, TUses> Uses;  // derived table or CTE -> where the statement names it
    // What a FROM (or UPDATE) names, by the group it stands in (kNone at the
    // top): a table (Body kNone) or the body of a derived table or common
    // table expression, and the name its columns go by.
    struct TSource {
        size_t Body = kNone;
        QString Table;
        QString Name;
    };
    QHash<size_t, std::vector<TSource>> SourcesIn;
    using TColumnNames = std::vector<std::pair<QString, int>>;
    QHash<size_t, TColumnNames> SourceColumns;  // body -> its columns' names and numbers, by name
    QHash<size_t, TKindOf> Arguments;  // a call's group -> what its arguments give
    QSet<size_t> Resolving;  // bodies (and SELECTs) whose columns (aliases) are being judged
    QHash<size_t, QHash<QString, std::pair<size_t, size_t>>> SelectAliases;  // SELECT -> alias -> its item

    // Where the select list of one nesting level stands.
    struct TList {
        size_t First = kNone;  // the first SELECT of the compound
        size_t Current = kNone;  // the SELECT whose clauses follow
        bool On = false;
        int Column = 0;
        std::vector<size_t> Cases;
    };

    void Read() {
        const size_t n = Tokens.size();
        Match.assign(n, kNone);
        Parent.assign(n, kNone);
        Item.assign(n, 0);
        ValuesRow.assign(n, kNone);
        SelectOf.assign(n, kNone);
        Column.assign(n, 0);
        Width.assign(n, 0);
        CaseOf.assign(n, kNone);
        CaseEnd.assign(n, kNone);
        ClauseOf.assign(n, kNone);
        FromItem.assign(n, false);
        std::vector<size_t> open;
        std::vector<int> commas{0};
        std::vector<bool> inFrom{false};
        std::vector<TList> lists(1);
        for (size_t i = 0; i < n; ++i) {
            const TToken& t = Tokens[i];
            if (t.Kind == TKind::Close && !open.empty()) {
                Match[i] = open.back();
                Match[open.back()] = i;
                open.pop_back();
                commas.pop_back();
                inFrom.pop_back();
                lists.pop_back();
            }
            Parent[i] = open.empty() ? kNone : open.back();
            Item[i] = commas.back();
            if (t.Kind == TKind::Comma) ++commas.back();
            readList(i, lists.back());
            if (t.Kind == TKind::Open) {
                if (i > 0 && isWord(Tokens[i - 1], "VALUES")) ValuesRow[i] = i - 1;
                else if (i > 1 && Tokens[i - 1].Kind == TKind::Comma && Tokens[i - 2].Kind == TKind::Close &&
                         Match[i - 2] != kNone)
                    ValuesRow[i] = ValuesRow[Match[i - 2]];
                FromItem[i] = i > 0 && (isWord(Tokens[i - 1], "FROM") || isWord(Tokens[i - 1], "JOIN") ||
                                        (Tokens[i - 1].Kind == TKind::Comma && inFrom.back()));
                open.push_back(i);
                commas.push_back(0);
                inFrom.push_back(false);
                lists.emplace_back();
                continue;
            }
            // the tables named: after FROM, JOIN, UPDATE, INTO and the commas of a FROM list
            if (t.Kind != TKind::Word && t.Kind != TKind::Comma) continue;
            if (isWord(t, "FROM")) inFrom.back() = true;
            else if (t.Kind == TKind::Word && boundaryWords().contains(t.Text) && !isWord(t, "JOIN") && !isWord(t, "ON") &&
                     !isWord(t, "AS"))
                inFrom.back() = false;
            const bool names = isWord(t, "FROM") || isWord(t, "JOIN") || isWord(t, "UPDATE") || isWord(t, "INTO") ||
                               (t.Kind == TKind::Comma && inFrom.back());
            if (names) table(i + 1, !isWord(t, "INTO"));
        }
        // derived tables and common table expressions, and the names of the latter
        QHash<QString, size_t> ctes;
        for (size_t i = 0; i < n; ++i) {
            if (Tokens[i].Kind != TKind::Open || Match[i] == kNone) continue;
            if (FromItem[i]) {
                size_t alias = Match[i] + 1;
                if (alias < n && isWord(Tokens[alias], "AS")) ++alias;
                SourcesIn[Parent[i]].push_back({i, {}, isName(alias) ? Tokens[alias].Text : QString()});
            } else if (const size_t as = cteAs(i); as != kNone) {
                size_t before = as - 1;
                if (Tokens[before].Kind == TKind::Close) before = Match[before] - 1;
                if (isName(before)) ctes.insert(Tokens[before].Text, i);
            }
        }
        for (auto level = SourcesIn.begin(); level != SourcesIn.end(); ++level)
            for (TSource& source : *level)
                if (source.Body == kNone)
                    if (const auto cte = ctes.constFind(source.Table); cte != ctes.constEnd()) source.Body = *cte;
        readOperands();
    }

    // Tokens[i] within one nesting level: the select list it stands in and
    // the CASE it belongs to.
    void readList(size_t i, TList& list) {
        static const QStringList ends = {"FROM",  "WHERE",  "GROUP",     "HAVING",  "WINDOW",   "ORDER",
                                         "LIMIT", "UNION",  "EXCEPT",    "INTERSECT", "VALUES", "RETURNING"};
        const TToken& t = Tokens[i];
        if (isWord(t, "SELECT")) {
            const bool compound = i > 0 && list.First != kNone &&
                                  (isWord(Tokens[i - 1], "UNION") || isWord(Tokens[i - 1], "ALL") ||
                                   isWord(Tokens[i - 1], "EXCEPT") || isWord(Tokens[i - 1], "INTERSECT"));
            if (!compound) list.First = i;
            list.Current = i;
            list.On = true;
            list.Column = 0;
        } else if (t.Kind == TKind::Word && ends.contains(t.Text)) {
            list.On = false;
        } else if (list.On) {
            SelectOf[i] = list.First;
            Column[i] = list.Column;
            Width[list.First] = std::max(Width[list.First], list.Column + 1);
            if (t.Kind == TKind::Comma) ++list.Column;
        }
        ClauseOf[i] = list.Current;
        if (isWord(t, "CASE")) list.Cases.push_back(i);
        if (!list.Cases.empty()) CaseOf[i] = list.Cases.back();
        if (isWord(t, "END") && !list.Cases.empty()) {
            CaseEnd[list.Cases.back()] = i;
            list.Cases.pop_back();
        }
    }

    bool isName(size_t i) const {
        return i < Tokens.size() && (Tokens[i].Kind == TKind::Name || (Tokens[i].Kind == TKind::Word && !isKeyword(Tokens[i])));
    }

    // A table named at tokens[i] (schema.table), and its alias; inScope:
    // its columns are named in the group it stands in (not INSERT's).
    void table(size_t i, bool inScope) {
        const size_t level = Parent[i - 1];  // where the word before it stands
        // UPDATE OR IGNORE name
        if (isWord(Tokens[i - 1], "UPDATE") && i + 1 < Tokens.size() && isWord(Tokens[i], "OR")) i += 2;
        if (!isName(i)) return;
        while (i + 2 < Tokens.size() && Tokens[i + 1].Kind == TKind::Dot && isName(i + 2)) i += 2;
        const QString name = Tokens[i].Text;
        Tables << name;
        size_t a = i + 1;
        if (a < Tokens.size() && isWord(Tokens[a], "AS")) ++a;
        if (isName(a)) Aliases.insert(Tokens[a].Text, name);
        if (inScope) SourcesIn[level].push_back({kNone, name, isName(a) ? Tokens[a].Text : name});
    }

    const std::vector<TSqlColumn>& columnsOf(const QString& table) {
        auto it = Known.find(table);
        if (it == Known.end()) it = Known.insert(table, Columns(table));
        return *it;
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

    // The operand that ends before tokens[to]: its first token.
    size_t operandStart(size_t to) const { return OperandStarts[to]; }

    // The operand that starts at tokens[from]: one past its last token.
    size_t operandEnd(size_t from) const { return OperandEnds[from]; }

    // Where the operand ending before, and the one starting at, each token
    // stands: an operand runs over the tokens of its level that are no
    // boundary, a group in parentheses as one.
    void readOperands() {
        const size_t n = Tokens.size();
        const auto stops = [](const TToken& t) { return t.Kind == TKind::Open || t.Kind == TKind::Close || isBoundary(t); };
        OperandStarts.assign(n + 1, 0);
        for (size_t j = 1; j <= n; ++j) {
            const TToken& t = Tokens[j - 1];
            if (t.Kind == TKind::Close && Match[j - 1] != kNone) OperandStarts[j] = OperandStarts[Match[j - 1]];
            else OperandStarts[j] = stops(t) ? j : OperandStarts[j - 1];
        }
        OperandEnds.assign(n + 1, n);
        for (size_t j = n; j-- > 0;) {
            const TToken& t = Tokens[j];
            if (t.Kind == TKind::Open && Match[j] != kNone) OperandEnds[j] = OperandEnds[Match[j] + 1];
            else OperandEnds[j] = stops(t) ? j : OperandEnds[j + 1];
        }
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
        // function(arguments)
        if (first.Kind == TKind::Word && Tokens[from + 1].Kind == TKind::Open && Match[from + 1] == to - 1) {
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
        if (first.Kind == TKind::Word && Tokens[from + 1].Kind == TKind::Open && Match[from + 1] == to - 1) {
            const std::vector<size_t>& starts = itemStarts(from + 1);
            for (size_t k = 0; k < starts.size(); ++k)
                if (passesArgumentOn(first.Text, int(k)) && (first.Text != QLatin1String("NULLIF") || k == 0))
                    given.push_back({starts[k], k + 1 < starts.size() ? starts[k + 1] - 1 : to - 1});
        } else if (isWord(first, "CASE") && CaseEnd[from] == to - 1) {
            given = caseResults(from);
        }
        TKindOf most = text;
        for (const auto& [a, e] : given) most = std::max(most, givenText(a, e));
        return most;
    }

    // The results (after THEN and ELSE) of the CASE at tokens[c].
    std::vector<std::pair<size_t, size_t>> caseResults(size_t c) const {
        std::vector<std::pair<size_t, size_t>> results;
        const size_t end = CaseEnd[c];
        for (size_t j = c + 1; j < end; ++j) {
            if (CaseOf[j] != c || !(isWord(Tokens[j], "THEN") || isWord(Tokens[j], "ELSE"))) continue;
            size_t k = j + 1;
            while (k < end && !(CaseOf[k] == c && (isWord(Tokens[k], "WHEN") || isWord(Tokens[k], "ELSE")))) ++k;
            results.push_back({j + 1, k});
            j = k - 1;
        }
        return results;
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

    // The first token of each item of the group at tokens[open]: of its
    // select list when it is (SELECT ...).
    const std::vector<size_t>& itemStarts(size_t open) {
        if (const auto it = Starts.constFind(open); it != Starts.constEnd()) return *it;
        const size_t close = Match[open], select = open + 1;
        const bool query = isWord(Tokens[select], "SELECT");
        size_t first = open + 1;
        if (query) {
            first = select + 1;
            if (first < close && (isWord(Tokens[first], "DISTINCT") || isWord(Tokens[first], "ALL"))) ++first;
        }
        std::vector<size_t> starts{first};
        for (size_t j = first; j < close; ++j) {  // the tokens of the group's own level
            if (query && SelectOf[j] != select) break;
            if (Tokens[j].Kind == TKind::Open && Match[j] != kNone) j = Match[j] - 1;
            else if (Tokens[j].Kind == TKind::Comma) starts.push_back(j + 1);
        }
        return *Starts.insert(open, std::move(starts));
    }

    // (SELECT x, y ...): where its item k (x for 0) stands, its alias left
    // out; an empty range when it has no such item.
    std::pair<size_t, size_t> selectItemAt(size_t open, int k) {
        const size_t close = Match[open], select = open + 1;
        const auto ends = [&](size_t j) {
            return Parent[j] == open && (Tokens[j].Kind == TKind::Comma || SelectOf[j] != select || isWord(Tokens[j], "AS"));
        };
        const std::vector<size_t>& starts = itemStarts(open);
        if (k >= int(starts.size())) return {open, open};
        const size_t from = starts[size_t(k)];
        size_t to = from;
        while (to < close && !ends(to)) ++to;
        // a name after the column without AS is its alias ("SELECT txt x")
        if (to >= from + 2 && isName(to - 1) && Parent[to - 1] == open &&
            (isName(to - 2) || Tokens[to - 2].Kind == TKind::Close || Tokens[to - 2].Kind == TKind::Text))
            --to;
        return {from, to};
    }

    // (SELECT x, y ...): whether its column k (x for 0) is a text.
    TKindOf selectColumnText(size_t open, int k) {
        const auto [from, to] = selectItemAt(open, k);
        return from < to ? operandText(from, to) : kNumber;
    }

    // Whether tokens[from, to) is a row of values: (a, b) or (SELECT a, b ...).
    bool isRow(size_t from, size_t to) const {
        if (to < from + 3 || Tokens[from].Kind != TKind::Open || Match[from] != to - 1) return false;
        if (isWord(Tokens[from + 1], "SELECT")) return Width[from + 1] > 1;
        return Item[to - 2] > 0;  // the commas of the group, counted at the token before its ")"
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

    // Whether the group at tokens[open] is the body of a common table
    // expression: WITH name [(columns)] AS [[NOT] MATERIALIZED] (...).
    size_t cteAs(size_t open) const {
        size_t as = open;
        while (as > 0 && (isWord(Tokens[as - 1], "MATERIALIZED") || isWord(Tokens[as - 1], "NOT"))) --as;
        if (as < 2 || !isWord(Tokens[as - 1], "AS")) return kNone;
        const TToken& before = Tokens[as - 2];
        if (!(isName(as - 2) || (before.Kind == TKind::Close && Match[as - 2] != kNone))) return kNone;
        const TToken& first = Tokens[open + 1];
        return isWord(first, "SELECT") || isWord(first, "VALUES") || isWord(first, "WITH") ? as - 1 : kNone;
    }

    // The name of column k of the SELECT or VALUES at tokens[s], whose item
    // stands at tokens[start, end): its alias, or the column it names.
    QString columnName(size_t s, int k, size_t start, size_t end) const {
        if (isWord(Tokens[s], "VALUES")) return QStringLiteral("COLUMN%1").arg(k + 1);
        const size_t n = Tokens.size();
        if (end + 1 < n && isWord(Tokens[end], "AS") && isName(end + 1)) return Tokens[end + 1].Text;
        if (end < n && isName(end) && SelectOf[end] == s) return Tokens[end].Text;
        if (end == start + 1 && isName(start)) return Tokens[start].Text;
        if (end == start + 3 && Tokens[start + 1].Kind == TKind::Dot && isName(start + 2)) return Tokens[start + 2].Text;
        return {};
    }

    // SELECT * FROM x, x beginning at tokens[from] and alone in its FROM
    // list: that SELECT's "*", whose columns are x's; kNone otherwise.
    size_t starOf(size_t from) const {
        const size_t n = Tokens.size();
        if (from < 3 || !isWord(Tokens[from - 1], "FROM") || !isOp(Tokens[from - 2], "*") || !isWord(Tokens[from - 3], "SELECT"))
            return kNone;
        size_t j = from + 1;
        if (Tokens[from].Kind == TKind::Open && Match[from] != kNone) j = Match[from] + 1;
        if (j + 1 < n && isWord(Tokens[j], "AS")) ++j;
        if (isName(j)) ++j;
        const bool joined = j < n && (Tokens[j].Kind == TKind::Comma || isWord(Tokens[j], "JOIN") || isWord(Tokens[j], "LEFT") ||
                                      isWord(Tokens[j], "RIGHT") || isWord(Tokens[j], "FULL") || isWord(Tokens[j], "INNER") ||
                                      isWord(Tokens[j], "CROSS") || isWord(Tokens[j], "NATURAL"));
        return joined ? kNone : from - 2;
    }

    // The uses of the derived table or common table expression whose body is
    // the group at tokens[open], read once for all its columns.
    const TUses& usesOf(size_t open) {
        if (const auto it = Uses.constFind(open); it != Uses.constEnd()) return *it;
        TUses uses;
        const size_t n = Tokens.size(), close = Match[open], scope = Parent[open];
        const size_t to = scope == kNone || Match[scope] == kNone ? n : Match[scope];
        size_t from = scope == kNone ? 0 : scope + 1;
        if (FromItem[open]) {
            size_t alias = close + 1;
            if (alias < n && isWord(Tokens[alias], "AS")) ++alias;
            if (isName(alias)) uses.Source = Tokens[alias].Text;
            if (const size_t all = starOf(open); all != kNone) uses.Stars.push_back(all);
        } else {
            size_t before = cteAs(open) - 1;
            if (Tokens[before].Kind == TKind::Close) before = Match[before] - 1;
            if (isName(before)) uses.Source = Tokens[before].Text;
            from = close + 1;  // WITH names it after its body
        }
        for (size_t j = from; j < to; ++j) {
            if (j == open) {
                j = close;
                continue;
            }
            if (!isName(j) || (j > 0 && isWord(Tokens[j - 1], "AS"))) continue;
            if (!FromItem[open] && Tokens[j].Text == uses.Source)
                if (const size_t all = starOf(j); all != kNone) uses.Stars.push_back(all);
            if (j + 1 < n && (Tokens[j + 1].Kind == TKind::Open || Tokens[j + 1].Kind == TKind::Dot)) continue;
            size_t use = j;
            if (j >= 2 && Tokens[j - 1].Kind == TKind::Dot) {
                const QString& qualifier = Tokens[j - 2].Text;
                if (uses.Source.isEmpty() || (qualifier != uses.Source && Aliases.value(qualifier) != uses.Source)) continue;
                use = j - 2;
            }
            uses.Names[Tokens[j].Text].push_back({use, j + 1});
        }
        return *Uses.insert(open, std::move(uses));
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
    TKindOf selectedInto(size_t s, int k) {
        if (s == 0) return kNumber;
        size_t table = s - 1;
        if (Tokens[table].Kind == TKind::Close && Match[table] != kNone) {
            if (Match[table] == 0) return kNumber;
            table = Match[table] - 1;
        }
        if (table >= 2 && isName(table) && isWord(Tokens[table - 1], "AS")) table -= 2;  // INTO name AS alias
        if (!isName(table) || table == 0) return kNumber;
        size_t into = table - 1;
        if (into >= 2 && Tokens[into].Kind == TKind::Dot) into -= 2;
        return isWord(Tokens[into], "INTO") ? insertedText(s, k) : kNumber;
    }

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

    // Whether tokens[a, e) is a whole item of the select list it stands in.
    bool selectItem(size_t a, size_t e) const {
        const size_t n = Tokens.size();
        if (a == 0 || SelectOf[a] == kNone) return false;
        const TToken& before = Tokens[a - 1];
        const bool starts = isWord(before, "SELECT") || (before.Kind == TKind::Comma && SelectOf[a - 1] != kNone) ||
                            ((isWord(before, "DISTINCT") || isWord(before, "ALL")) && a >= 2 && isWord(Tokens[a - 2], "SELECT"));
        if (!starts) return false;
        if (e >= n || SelectOf[e] != SelectOf[a]) return true;
        const TToken& after = Tokens[e];
        return after.Kind == TKind::Comma || after.Kind == TKind::Other || isWord(after, "AS") || isName(e);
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
                    TKindOf text = contextText(open - 1, close + 1);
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

    // Values that meet each other. A database that types a bound value by
    // what it meets (PostgreSQL) takes values meeting only each other as
    // texts, where the numbers written there would be numbers: 9 < 10 holds,
    // '9' < '10' does not. What the value at a place meets is one of these,
    // from least to most:
    enum class TMeets { Nothing, Untyped, Typed };
    std::vector<bool> IsValue;  // a token where a value is bound
    QHash<quint64, bool> Untyped;
    QHash<quint64, TMeets> Meetings;
    QHash<quint64, bool> RowsUntyped;

    static quint64 key(size_t a, size_t e) { return (quint64(a) << 32) | quint64(e); }

    // The items of the group at tokens[open] (not a select list).
    std::vector<std::pair<size_t, size_t>> itemsOf(size_t open) {
        const std::vector<size_t>& starts = itemStarts(open);
        std::vector<std::pair<size_t, size_t>> items;
        for (size_t k = 0; k < starts.size(); ++k) items.push_back({starts[k], k + 1 < starts.size() ? starts[k + 1] - 1 : Match[open]});
        return items;
    }

    // Whether tokens[a, e) give a value of no type of their own: a value
    // bound there, NULL, a number written there, and unary signs,
    // parentheses, + - * / %, coalesce, greatest, least, nullif and CASE
    // results of those.
    bool untyped(size_t a, size_t e) {
        if (e <= a) return false;
        if (const auto it = Untyped.constFind(key(a, e)); it != Untyped.constEnd()) return *it;
        bool all = true;
        for (size_t j = a; j < e && all; ++j) {
            const TToken& t = Tokens[j];
            if (IsValue[j] || t.Kind == TKind::Number || isWord(t, "NULL")) continue;
            if (isNumberOperator(t)) continue;
            if (t.Kind == TKind::Open && Match[j] != kNone && Match[j] < e) {
                const size_t close = Match[j];
                all = !isWord(Tokens[j + 1], "SELECT") && !isWord(Tokens[j + 1], "VALUES") && untyped(j + 1, close);
                j = close;
                continue;
            }
            if (isWord(t, "CASE") && CaseEnd[j] != kNone && CaseEnd[j] < e) {
                for (const auto& [from, to] : caseResults(j)) all = all && untyped(from, to);
                j = CaseEnd[j];
                continue;
            }
            const bool passing = isWord(t, "COALESCE") || isWord(t, "GREATEST") || isWord(t, "LEAST") || isWord(t, "NULLIF");
            if (passing && j + 1 < e && Tokens[j + 1].Kind == TKind::Open && Match[j + 1] != kNone && Match[j + 1] < e) {
                for (const auto& [from, to] : itemsOf(j + 1)) all = all && untyped(from, to);
                j = Match[j + 1];
                continue;
            }
            all = false;
        }
        Untyped.insert(key(a, e), all);
        return all;
    }

    // Each of the ranges given untyped: what meeting them is.
    TMeets meeting(const std::vector<std::pair<size_t, size_t>>& ranges) {
        for (const auto& [a, e] : ranges)
            if (!untyped(a, e)) return TMeets::Typed;
        return TMeets::Untyped;
    }

    // The same for a group of ranges a value is one of (by the group's
    // token and what kind of group it is), read once: nothing where the
    // value is alone.
    QHash<quint64, TMeets> Groups;
    template <typename F>
    TMeets among(size_t at, int kind, F ranges) {
        const quint64 id = key(at, size_t(kind));
        if (const auto it = Groups.constFind(id); it != Groups.constEnd()) return *it;
        const std::vector<std::pair<size_t, size_t>> all = ranges();
        const TMeets met = all.size() < 2 ? TMeets::Nothing : meeting(all);
        Groups.insert(id, met);
        return met;
    }

    // Column k of each row of the VALUES at tokens[v], which stands as a
    // derived table: whether all are untyped, and there are two rows at least.
    bool valuesColumnUntyped(size_t v, int k) {
        if (const auto it = RowsUntyped.constFind(key(v, size_t(k))); it != RowsUntyped.constEnd()) return *it;
        bool all = true;
        int rows = 0;
        for (size_t row = v + 1; all && row < Tokens.size() && Tokens[row].Kind == TKind::Open && Match[row] != kNone;) {
            const auto items = itemsOf(row);
            all = size_t(k) < items.size() && untyped(items[size_t(k)].first, items[size_t(k)].second);
            ++rows;
            const size_t after = Match[row] + 1;
            row = after + 1 < Tokens.size() && Tokens[after].Kind == TKind::Comma ? after + 1 : Tokens.size();
        }
        RowsUntyped.insert(key(v, size_t(k)), all && rows > 1);
        return all && rows > 1;
    }

    // What the untyped expression at tokens[a, e) meets where it stands:
    // through unary signs and its own parentheses, the other arguments of
    // coalesce, greatest, least and nullif and the other results of a CASE
    // (and then what those meet), the other operands of + - * / % (and what
    // their whole meets), what a comparison, IN, BETWEEN or CASE x WHEN
    // compares it with, the other rows of VALUES standing as a table.
    // Nothing where it is given to a function, a cast, a select list, a
    // LIMIT and the like, which type it as they take it.
    TMeets meets(size_t a, size_t e) {
        for (;;) {
            a = widenedOverSigns(Tokens, a, "+-");
            const size_t open = Parent[a];
            // a call's parentheses, a list after IN and a row of VALUES are no parentheses of its own
            const bool group = open != kNone && open > 0 &&
                               (Tokens[open - 1].Kind == TKind::Name || (Tokens[open - 1].Kind == TKind::Word && !isKeyword(Tokens[open - 1])) ||
                                isWord(Tokens[open - 1], "IN") || ValuesRow[open] != kNone);
            if (open == kNone || a != open + 1 || Match[open] != e || group) break;
            a = open;
            e = e + 1;
        }
        if (const auto it = Meetings.constFind(key(a, e)); it != Meetings.constEnd()) return *it;
        const TMeets met = meetsOnce(a, e);
        Meetings.insert(key(a, e), met);
        return met;
    }

    TMeets meetsOnce(size_t a, size_t e) {
        const size_t n = Tokens.size();
        const TToken* prev = a > 0 ? &Tokens[a - 1] : nullptr;
        const TToken* next = e < n ? &Tokens[e] : nullptr;
        const auto with = [](TMeets x, TMeets y) { return std::max(x, y); };
        // x::type
        if (next && next->Kind == TKind::Other && next->Text == QLatin1String(":")) return TMeets::Nothing;
        // CASE ... THEN value ...: beside the other results, then where the CASE stands
        if (prev && next && (isWord(*prev, "THEN") || isWord(*prev, "ELSE")) &&
            (isWord(*next, "WHEN") || isWord(*next, "ELSE") || isWord(*next, "END")) && CaseOf[a - 1] == CaseOf[e] &&
            CaseOf[e] != kNone && CaseEnd[CaseOf[e]] != kNone) {
            const size_t c = CaseOf[e];
            const TMeets others = among(c, 0, [&] { return caseResults(c); });
            return others == TMeets::Typed ? others : with(others, meets(c, CaseEnd[c] + 1));
        }
        // a whole item of a group: an argument, a list after IN, a row of VALUES
        const size_t open = Parent[a];
        if (open != kNone && open > 0 && Match[open] != kNone && (a == open + 1 || Tokens[a - 1].Kind == TKind::Comma) &&
            (e == Match[open] || Tokens[e].Kind == TKind::Comma) && !isWord(Tokens[open + 1], "SELECT")) {
            const TToken& before = Tokens[open - 1];
            if (isWord(before, "COALESCE") || isWord(before, "GREATEST") || isWord(before, "LEAST") || isWord(before, "NULLIF")) {
                const TMeets others = among(open, 1, [&] { return itemsOf(open); });
                return others == TMeets::Typed ? others : with(others, meets(open - 1, Match[open] + 1));
            }
            if (isWord(before, "IN")) {
                size_t in = open - 1;
                if (in > 0 && isWord(Tokens[in - 1], "NOT")) --in;
                return among(open, 2, [&] {
                    auto ranges = itemsOf(open);
                    ranges.push_back({operandStart(in), in});
                    return ranges;
                });
            }
            if (const size_t v = ValuesRow[open]; v != kNone) {
                const bool table = v > 0 && Tokens[v - 1].Kind == TKind::Open && FromItem[v - 1];
                return table && valuesColumnUntyped(v, Item[a]) ? TMeets::Untyped : TMeets::Nothing;
            }
            return before.Kind == TKind::Word || before.Kind == TKind::Name ? TMeets::Nothing : TMeets::Typed;
        }
        // + - * / %: the other operands, then what the whole meets
        if ((prev && isNumberOperator(*prev)) || (next && isNumberOperator(*next))) {
            const size_t from = operandStart(a), to = operandEnd(e);
            if (!untyped(from, to)) return TMeets::Typed;
            return with(TMeets::Untyped, meets(from, to));
        }
        // another operator on either side
        if ((prev && (prev->Kind == TKind::Op || prev->Kind == TKind::Other) && !isComparison(*prev)) ||
            (next && (next->Kind == TKind::Op || next->Kind == TKind::Other) && !isComparison(*next)))
            return TMeets::Typed;
        // a comparison (IS tests, which type nothing, aside)
        using TRanges = std::vector<std::pair<size_t, size_t>>;
        if (prev && isComparison(*prev)) return isWord(*prev, "IS") ? TMeets::Nothing : meeting(TRanges{{operandStart(a - 1), a - 1}});
        if (next && isComparison(*next)) return isWord(*next, "IS") ? TMeets::Nothing : meeting(TRanges{{e + 1, operandEnd(e + 1)}});
        // BETWEEN: the subject and both bounds
        const bool notAfter = next && isWord(*next, "NOT") && e + 1 < n;
        if (next && (isWord(*next, "BETWEEN") || (notAfter && isWord(Tokens[e + 1], "BETWEEN")))) {
            const size_t low = e + (notAfter ? 2 : 1), lowEnd = operandEnd(std::min(low, n));
            if (lowEnd >= n || !isWord(Tokens[lowEnd], "AND")) return TMeets::Typed;
            return meeting(TRanges{{low, lowEnd}, {lowEnd + 1, operandEnd(lowEnd + 1)}});
        }
        if (prev && isWord(*prev, "BETWEEN")) {
            size_t between = a - 1;
            if (between > 0 && isWord(Tokens[between - 1], "NOT")) --between;
            if (!next || !isWord(*next, "AND")) return TMeets::Typed;
            return meeting(TRanges{{operandStart(between), between}, {e + 1, operandEnd(e + 1)}});
        }
        if (prev && isWord(*prev, "AND")) {
            const size_t low = operandStart(a - 1);
            if (low > 0 && isWord(Tokens[low - 1], "BETWEEN")) {
                size_t between = low - 1;
                if (between > 0 && isWord(Tokens[between - 1], "NOT")) --between;
                return meeting(TRanges{{operandStart(between), between}, {low, a - 1}});
            }
        }
        // value IN (list)
        if (next && (isWord(*next, "IN") || (notAfter && isWord(Tokens[e + 1], "IN")))) {
            const size_t list = e + (notAfter ? 2 : 1);
            if (list >= n || Tokens[list].Kind != TKind::Open || Match[list] == kNone || isWord(Tokens[list + 1], "SELECT") ||
                isWord(Tokens[list + 1], "VALUES"))
                return TMeets::Typed;
            return among(list, 2, [&] {
                auto ranges = itemsOf(list);
                ranges.push_back({a, e});
                return ranges;
            });
        }
        // CASE value WHEN a ... WHEN b, CASE a WHEN value: the subject and each WHEN
        const bool subject = prev && isWord(*prev, "CASE") && next && isWord(*next, "WHEN");
        const bool when = prev && isWord(*prev, "WHEN") && next && isWord(*next, "THEN") && CaseOf[a - 1] == CaseOf[e] && CaseOf[e] != kNone &&
                          !isWord(Tokens[CaseOf[e] + 1], "WHEN");
        if (subject || when) {
            const size_t c = subject ? a - 1 : CaseOf[e];
            if (CaseEnd[c] == kNone) return TMeets::Typed;
            return among(c, 3, [&] {
                std::vector<std::pair<size_t, size_t>> compared{{c + 1, operandEnd(c + 1)}};
                for (size_t j = c + 1; j < CaseEnd[c]; ++j)
                    if (CaseOf[j] == c && isWord(Tokens[j], "WHEN")) compared.push_back({j + 1, operandEnd(j + 1)});
                return compared;
            });
        }
        return TMeets::Nothing;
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
    reading_->Tokens = sql_value_places::tokensOf(sql, quoting);
    reading_->Columns = std::move(columns);
    reading_->Read();
    reading_->IsValue.assign(reading_->Tokens.size(), false);
    for (const auto& [start, end] : values)
        if (const auto [a, e] = sql_value_places::tokensAt(reading_->Tokens, start, end, ""); e == a + 1) reading_->IsValue[a] = true;
}

TSqlValuePlaces::~TSqlValuePlaces() = default;

bool TSqlValuePlaces::MeetsOnlyValues(qsizetype start, qsizetype end) {
    const auto [a, e] = sql_value_places::tokensAt(reading_->Tokens, start, end, "");
    return e == a + 1 && reading_->meets(a, e) == sql_value_places::TReader::TMeets::Untyped;
}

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
// an argument of coalesce, greatest, least or nullif's first; the signs
// passed on the way are added to reach.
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
        if (inGroup && open > 0 && (a == open + 1 || tokens[a - 1].Kind == TKind::Comma) &&
            (e == r.Match[open] || tokens[e].Kind == TKind::Comma)) {
            const TToken& name = tokens[open - 1];
            if (isWord(name, "COALESCE") || isWord(name, "GREATEST") || isWord(name, "LEAST") ||
                (isWord(name, "NULLIF") && r.Item[a] == 0)) {
                a = open - 1;
                e = r.Match[open] + 1;
                continue;
            }
        }
        return {a, e};
    }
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
    const bool whole = (a == open + 1 || tokens[a - 1].Kind == TKind::Comma) && (e == r.Match[open] || tokens[e].Kind == TKind::Comma);
    const TToken& name = tokens[open - 1];
    if (whole && name.Kind == TKind::Word && !isKeyword(name)) reach.Function = name.Text;
    return reach;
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
