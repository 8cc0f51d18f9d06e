#include "model/kinds/sql_statement.h"

#include <algorithm>
#include <cstring>

namespace sql_value_places {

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
        } else if (c == u'(' || c == u'[') {
            // brackets that quote no name hold an array's elements or a subscript
            push(TKind::Open, QString(c), i + 1);
        } else if (c == u')' || c == u']') {
            push(TKind::Close, QString(c), i + 1);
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

void TStatement::Read() {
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
    OrderIn.assign(n, kNone);
    InSet.assign(n, false);
    std::vector<size_t> open;
    std::vector<int> commas{0};
    std::vector<bool> inFrom{false};
    std::vector<bool> inSet{false};
    std::vector<TList> lists(1);
    for (size_t i = 0; i < n; ++i) {
        const TToken& t = Tokens[i];
        if (t.Kind == TKind::Close && !open.empty()) {
            Match[i] = open.back();
            Match[open.back()] = i;
            open.pop_back();
            commas.pop_back();
            inFrom.pop_back();
            inSet.pop_back();
            lists.pop_back();
        }
        Parent[i] = open.empty() ? kNone : open.back();
        // UPDATE ... SET a = x, b = y: the list runs to WHERE, FROM or RETURNING
        if (isWord(t, "SET")) inSet.back() = true;
        else if (isWord(t, "WHERE") || isWord(t, "FROM") || isWord(t, "RETURNING") || (t.Kind == TKind::Other && t.Text == QLatin1String(";")))
            inSet.back() = false;
        InSet[i] = inSet.back();
        if (isWord(t, "ORDER") && i + 1 < n && isWord(Tokens[i + 1], "BY") && !open.empty() && OrderIn[open.back()] == kNone)
            OrderIn[open.back()] = i;
        Item[i] = commas.back();
        if (t.Kind == TKind::Comma) ++commas.back();
        readList(i, lists.back());
        if (t.Kind == TKind::Open) {
            if (i > 0 && isWord(Tokens[i - 1], "VALUES")) ValuesRow[i] = i - 1;
            else if (i > 1 && Tokens[i - 1].Kind == TKind::Comma && Tokens[i - 2].Kind == TKind::Close &&
                     Match[i - 2] != kNone)
                ValuesRow[i] = ValuesRow[Match[i - 2]];
            // FROM (...), JOIN (...), a comma of a FROM list, each also with LATERAL between
            const auto opensItem = [&](size_t w) {
                return isWord(Tokens[w], "FROM") || isWord(Tokens[w], "JOIN") || (Tokens[w].Kind == TKind::Comma && inFrom.back());
            };
            FromItem[i] = i > 0 && (opensItem(i - 1) || (i > 1 && isWord(Tokens[i - 1], "LATERAL") && opensItem(i - 2)));
            open.push_back(i);
            commas.push_back(0);
            inFrom.push_back(false);
            inSet.push_back(false);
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
void TStatement::readList(size_t i, TList& list) {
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
    } else if (t.Kind == TKind::Word && ends.contains(t.Text) && !(i > 0 && isWord(t, "GROUP") && isWord(Tokens[i - 1], "WITHIN"))) {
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

bool TStatement::isName(size_t i) const {
    return i < Tokens.size() && (Tokens[i].Kind == TKind::Name || (Tokens[i].Kind == TKind::Word && !isKeyword(Tokens[i])));
}

QString TStatement::speltName(size_t i) const {
    const TToken& t = Tokens[i];
    if (t.Kind != TKind::Name) return t.Text.toLower();
    const QChar close = Sql[t.Start] == u'[' ? QChar(u']') : Sql[t.Start];
    QString inner = Sql.mid(t.Start + 1, std::max<qsizetype>(0, t.End - t.Start - 2));
    if (close != u']') inner.replace(QString(2, close), QString(close));
    return inner;
}

// A table named at tokens[i] (schema.table), and its alias; inScope:
// its columns are named in the group it stands in (not INSERT's).
void TStatement::table(size_t i, bool inScope) {
    const size_t level = Parent[i - 1];  // where the word before it stands
    // UPDATE OR IGNORE name
    if (isWord(Tokens[i - 1], "UPDATE") && i + 1 < Tokens.size() && isWord(Tokens[i], "OR")) i += 2;
    // FROM LATERAL (...) names a derived table, FROM LATERAL f(...) what f(...) alone would
    if (i + 1 < Tokens.size() && isWord(Tokens[i], "LATERAL")) {
        if (Tokens[i + 1].Kind == TKind::Open) return;
        if (isName(i + 1)) ++i;
    }
    if (!isName(i)) return;
    while (i + 2 < Tokens.size() && Tokens[i + 1].Kind == TKind::Dot && isName(i + 2)) i += 2;
    const QString name = Tokens[i].Text;
    Tables << name;
    size_t a = i + 1;
    if (a < Tokens.size() && isWord(Tokens[a], "AS")) ++a;
    if (isName(a)) Aliases.insert(Tokens[a].Text, name);
    if (inScope) SourcesIn[level].push_back({kNone, name, isName(a) ? Tokens[a].Text : name, i});
}

// Where the operand ending before, and the one starting at, each token
// stands: an operand runs over the tokens of its level that are no
// boundary, a group in parentheses as one.
void TStatement::readOperands() {
    const size_t n = Tokens.size();
    std::vector<bool> stops(n);
    for (size_t j = 0; j < n; ++j) {
        const TToken& t = Tokens[j];
        stops[j] = t.Kind == TKind::Open || t.Kind == TKind::Close || isBoundary(t);
        // an aggregate's WITHIN GROUP (...) is part of its operand
        if (j > 0 && isWord(t, "GROUP") && isWord(Tokens[j - 1], "WITHIN")) stops[j] = false;
    }
    // the token that opens the group tokens[j] closes (an Open for a Close,
    // with cases a CASE for its END), and the one that closes the group
    // tokens[j] opens; kNone where none
    const auto read = [&](bool cases, std::vector<size_t>& starts, std::vector<size_t>& ends) {
        const auto opens = [&](size_t j) {
            if (Tokens[j].Kind == TKind::Close) return Match[j];
            const size_t c = CaseOf[j];
            return cases && c != kNone && CaseEnd[c] == j ? c : kNone;
        };
        const auto closes = [&](size_t j) {
            if (Tokens[j].Kind == TKind::Open) return Match[j];
            return cases ? CaseEnd[j] : kNone;
        };
        starts.assign(n + 1, 0);
        for (size_t j = 1; j <= n; ++j) {
            const size_t open = opens(j - 1);
            starts[j] = open != kNone ? starts[open] : stops[j - 1] ? j : starts[j - 1];
        }
        ends.assign(n + 1, n);
        for (size_t j = n; j-- > 0;) {
            const size_t close = closes(j);
            ends[j] = close != kNone ? ends[close + 1] : stops[j] ? j : ends[j + 1];
        }
    };
    read(false, OperandStarts, OperandEnds);
    read(true, ValueStarts, ValueEnds);
}

size_t TStatement::pastAggregateClauses(size_t after) const {
    const size_t n = Tokens.size();
    const auto group = [&](size_t at) { return at < n && Tokens[at].Kind == TKind::Open && Match[at] != kNone; };
    if (after + 1 < n && isWord(Tokens[after], "WITHIN") && isWord(Tokens[after + 1], "GROUP") && group(after + 2))
        after = Match[after + 2] + 1;
    if (after < n && isWord(Tokens[after], "FILTER") && group(after + 1)) after = Match[after + 1] + 1;
    if (after < n && isWord(Tokens[after], "OVER")) {
        if (group(after + 1)) return Match[after + 1] + 1;
        if (isName(after + 1)) return after + 2;
    }
    return after;
}

std::pair<size_t, size_t> TStatement::orderedSetValue(size_t f) const {
    const size_t n = Tokens.size();
    if (!(isWord(Tokens[f], "PERCENTILE_DISC") || isWord(Tokens[f], "MODE")) || f + 1 >= n || Tokens[f + 1].Kind != TKind::Open ||
        Match[f + 1] == kNone)
        return {f, f};
    const size_t within = Match[f + 1] + 1, open = within + 2;
    if (open + 3 >= n || !isWord(Tokens[within], "WITHIN") || !isWord(Tokens[within + 1], "GROUP") || Tokens[open].Kind != TKind::Open ||
        Match[open] == kNone || !isWord(Tokens[open + 1], "ORDER") || !isWord(Tokens[open + 2], "BY"))
        return {f, f};
    size_t end = open + 3;
    while (end < Match[open] && !(Parent[end] == open && (Tokens[end].Kind == TKind::Comma || isWord(Tokens[end], "ASC") ||
                                                          isWord(Tokens[end], "DESC") || isWord(Tokens[end], "NULLS") ||
                                                          isWord(Tokens[end], "USING"))))
        ++end;
    return {open + 3, end};
}

std::pair<size_t, size_t> TStatement::sortKeyAt(size_t open, int k) const {
    const size_t n = Tokens.size();
    if (open + 3 >= n || Match[open] == kNone || !isWord(Tokens[open + 1], "ORDER") || !isWord(Tokens[open + 2], "BY")) return {open, open};
    const size_t close = Match[open];
    size_t from = open + 3;
    for (int key = 0; from < close; ++key) {
        size_t to = from;
        while (to < close && !(Parent[to] == open && (Tokens[to].Kind == TKind::Comma || isWord(Tokens[to], "ASC") ||
                                                      isWord(Tokens[to], "DESC") || isWord(Tokens[to], "NULLS") ||
                                                      isWord(Tokens[to], "USING"))))
            to = Tokens[to].Kind == TKind::Open && Match[to] != kNone && Match[to] < close ? Match[to] + 1 : to + 1;
        if (key == k) return to > from ? std::pair{from, to} : std::pair{open, open};
        while (to < close && !(Parent[to] == open && Tokens[to].Kind == TKind::Comma)) ++to;
        from = to + 1;
    }
    return {open, open};
}

size_t TStatement::withinGroupOf(size_t open) const {
    if (open < 4 || !isWord(Tokens[open - 1], "GROUP") || !isWord(Tokens[open - 2], "WITHIN") || Tokens[open - 3].Kind != TKind::Close ||
        Match[open - 3] == kNone || Match[open - 3] == 0)
        return kNone;
    const size_t f = Match[open - 3] - 1;
    return isCallGroup(f + 1) ? f : kNone;
}

bool TStatement::isCallGroup(size_t open) const {
    return open > 0 && open < Tokens.size() && Tokens[open].Kind == TKind::Open && Tokens[open].Text == QLatin1String("(") &&
           (Tokens[open - 1].Kind == TKind::Name || (Tokens[open - 1].Kind == TKind::Word && !isKeyword(Tokens[open - 1])));
}

bool TStatement::isRowGroup(size_t open) const {
    if (open == kNone || open == 0 || Match[open] == kNone || Tokens[open].Text != QLatin1String("(")) return false;
    if (isWord(Tokens[open - 1], "ROW")) return true;
    return !isCallGroup(open) && Item[Match[open] - 1] > 0 && !isWord(Tokens[open - 1], "IN") && ValuesRow[open] == kNone &&
           !isWord(Tokens[open + 1], "SELECT") && !isWord(Tokens[open + 1], "VALUES");
}

bool TStatement::wholeItem(size_t a, size_t e) const {
    if (a >= Tokens.size() || e <= a) return false;
    const size_t open = Parent[a];
    if (open == kNone || Match[open] == kNone) return false;
    const bool call = isCallGroup(open);
    const bool starts = a == open + 1 || Tokens[a - 1].Kind == TKind::Comma ||
                        (call && a == open + 2 && (isWord(Tokens[open + 1], "DISTINCT") || isWord(Tokens[open + 1], "ALL")));
    const bool ends = e == Match[open] || (e < Tokens.size() && Tokens[e].Kind == TKind::Comma) || (call && e == OrderIn[open]);
    return starts && ends;
}

// The results (after THEN and ELSE) of the CASE at tokens[c].
std::vector<std::pair<size_t, size_t>> TStatement::caseResults(size_t c) const {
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

// The first token of each item of the group at tokens[open]: of its
// select list when it is (SELECT ...).
const std::vector<size_t>& TStatement::itemStarts(size_t open) {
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
std::pair<size_t, size_t> TStatement::selectItemAt(size_t open, int k) {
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

// Whether tokens[from, to) is a row of values: (a, b) or (SELECT a, b ...).
bool TStatement::isRow(size_t from, size_t to) const {
    if (to < from + 3 || Tokens[from].Kind != TKind::Open || Match[from] != to - 1) return false;
    if (isWord(Tokens[from + 1], "SELECT")) return Width[from + 1] > 1;
    return Item[to - 2] > 0;  // the commas of the group, counted at the token before its ")"
}

// Whether the group at tokens[open] is the body of a common table
// expression: WITH name [(columns)] AS [[NOT] MATERIALIZED] (...).
size_t TStatement::cteAs(size_t open) const {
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
QString TStatement::columnName(size_t s, int k, size_t start, size_t end) const {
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
size_t TStatement::starOf(size_t from) const {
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
const TStatement::TUses& TStatement::usesOf(size_t open) {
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
        // row_to_json(s.*): the whole row, as row_to_json(s); SELECT s.*
        // FROM ...: its columns, as SELECT * FROM s
        if (!uses.Source.isEmpty() && Tokens[j].Text == uses.Source && j + 2 < n && Tokens[j + 1].Kind == TKind::Dot &&
            isOp(Tokens[j + 2], "*") && !(j > 0 && Tokens[j - 1].Kind == TKind::Dot)) {
            if (wholeItem(j, j + 3) && isCallGroup(Parent[j])) uses.Rows.push_back({j, j + 3});
            else if (j > 0 && isWord(Tokens[j - 1], "SELECT") && j + 3 < n && isWord(Tokens[j + 3], "FROM")) uses.Stars.push_back(j + 2);
            continue;
        }
        if (j + 1 < n && (Tokens[j + 1].Kind == TKind::Open || Tokens[j + 1].Kind == TKind::Dot)) continue;
        size_t use = j;
        if (j >= 2 && Tokens[j - 1].Kind == TKind::Dot) {
            const QString& qualifier = Tokens[j - 2].Text;
            if (uses.Source.isEmpty() || (qualifier != uses.Source && Aliases.value(qualifier) != uses.Source)) continue;
            use = j - 2;
        }
        // row_to_json(s): the whole row, each of its columns
        if (use == j && !uses.Source.isEmpty() && Tokens[j].Text == uses.Source && wholeItem(j, j + 1) && isCallGroup(Parent[j]))
            uses.Rows.push_back({j, j + 1});
        uses.Names[Tokens[j].Text].push_back({use, j + 1});
    }
    return *Uses.insert(open, std::move(uses));
}

// Whether tokens[a, e) is a whole item of the select list it stands in.
bool TStatement::selectItem(size_t a, size_t e) const {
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
bool TStatement::insertsInto(size_t first) const {
    if (first == 0) return false;
    size_t table = first - 1;
    if (Tokens[table].Kind == TKind::Close && Match[table] != kNone) {
        if (Match[table] == 0) return false;
        table = Match[table] - 1;
    }
    if (table >= 2 && isName(table) && isWord(Tokens[table - 1], "AS")) table -= 2;  // INTO name AS alias
    if (!isName(table) || table == 0) return false;
    size_t into = table - 1;
    if (into >= 2 && Tokens[into].Kind == TKind::Dot) into -= 2;
    return isWord(Tokens[into], "INTO");
}
} // namespace sql_value_places
