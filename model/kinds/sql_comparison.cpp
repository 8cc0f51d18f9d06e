#include "model/kinds/sql_comparison.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>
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
                                    "SOUNDEX", "UNHEX", "CONCAT", "CONCAT_WS", "GROUP_CONCAT", "STRING_AGG"};
    static const QStringList first = {"SUBSTR", "SUBSTRING", "PRINTF", "FORMAT"};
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
    QHash<QString, QString> Aliases;  // alias (upper case) -> table
    QStringList Tables;
    TSqlTableColumns Columns;
    QHash<QString, std::vector<TSqlColumn>> Known;
    QHash<quint64, TKindOf> Operands;

    void Read() {
        const size_t n = Tokens.size();
        Match.assign(n, kNone);
        Parent.assign(n, kNone);
        Item.assign(n, 0);
        ValuesRow.assign(n, kNone);
        std::vector<size_t> open;
        std::vector<int> commas{0};
        std::vector<bool> inFrom{false};
        for (size_t i = 0; i < n; ++i) {
            const TToken& t = Tokens[i];
            if (t.Kind == TKind::Close && !open.empty()) {
                Match[i] = open.back();
                Match[open.back()] = i;
                open.pop_back();
                commas.pop_back();
                inFrom.pop_back();
            }
            Parent[i] = open.empty() ? kNone : open.back();
            Item[i] = commas.back();
            if (t.Kind == TKind::Comma) ++commas.back();
            if (t.Kind == TKind::Open) {
                if (i > 0 && isWord(Tokens[i - 1], "VALUES")) ValuesRow[i] = i - 1;
                else if (i > 1 && Tokens[i - 1].Kind == TKind::Comma && Tokens[i - 2].Kind == TKind::Close &&
                         Match[i - 2] != kNone)
                    ValuesRow[i] = ValuesRow[Match[i - 2]];
                open.push_back(i);
                commas.push_back(0);
                inFrom.push_back(false);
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
            if (names) table(i + 1);
        }
    }

    bool isName(size_t i) const {
        return i < Tokens.size() && (Tokens[i].Kind == TKind::Name || (Tokens[i].Kind == TKind::Word && !isKeyword(Tokens[i])));
    }

    // A table named at tokens[i] (schema.table), and its alias.
    void table(size_t i) {
        if (!isName(i)) return;
        while (i + 2 < Tokens.size() && Tokens[i + 1].Kind == TKind::Dot && isName(i + 2)) i += 2;
        const QString name = Tokens[i].Text;
        Tables << name;
        size_t a = i + 1;
        if (a < Tokens.size() && isWord(Tokens[a], "AS")) ++a;
        if (isName(a)) Aliases.insert(Tokens[a].Text, name);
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

    // Whether a column (of the table or alias qualifier, when given) is a
    // text column; a name no table of the statement has is no column.
    TKindOf columnText(const QString& qualifier, const QString& name) {
        if (!Columns) return kColumn;
        const auto column = [](const std::optional<QString>& type) { return type && IsTextAffinity(*type) ? kColumn : kNumber; };
        if (!qualifier.isEmpty()) return column(declaredType(Aliases.value(qualifier, qualifier), name));
        for (const QString& table : Tables)
            if (const auto type = declaredType(table, name)) return column(type);
        return kNumber;
    }

    // The operand that ends before tokens[to]: its first token.
    size_t operandStart(size_t to) const {
        size_t j = to;
        while (j > 0) {
            const TToken& t = Tokens[j - 1];
            if (t.Kind == TKind::Close && Match[j - 1] != kNone) {
                j = Match[j - 1];
                continue;
            }
            if (t.Kind == TKind::Open || t.Kind == TKind::Close || isBoundary(t)) break;
            --j;
        }
        return j;
    }

    // The operand that starts at tokens[from]: one past its last token.
    size_t operandEnd(size_t from) const {
        size_t j = from;
        while (j < Tokens.size()) {
            const TToken& t = Tokens[j];
            if (t.Kind == TKind::Open && Match[j] != kNone) {
                j = Match[j] + 1;
                continue;
            }
            if (t.Kind == TKind::Open || t.Kind == TKind::Close || isBoundary(t)) break;
            ++j;
        }
        return j;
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
                return columnText({}, first.Text);
            return kNumber;
        }
        if (Tokens[to - 2].Kind == TKind::Dot && isName(to - 1) && isName(to - 3))
            return columnText(Tokens[to - 3].Text, Tokens[to - 1].Text);
        // (expression), (SELECT ...)
        if (first.Kind == TKind::Open && Match[from] == to - 1) {
            if (isWord(Tokens[from + 1], "SELECT")) return firstColumnText(from);
            return operandText(from + 1, to - 1);
        }
        // function(arguments)
        if (first.Kind == TKind::Word && Tokens[from + 1].Kind == TKind::Open && Match[from + 1] == to - 1) {
            if (first.Text == QLatin1String("CAST")) return castText(from + 1);
            return isTextFunction(first.Text) ? kText : kNumber;
        }
        return kNumber;
    }

    // CAST(... AS type): as a column of the type.
    TKindOf castText(size_t open) const {
        const size_t close = Match[open];
        QString type;
        bool after = false;
        for (size_t j = open + 1; j < close; ++j) {
            if (Parent[j] != open) continue;
            if (isWord(Tokens[j], "AS")) after = true;
            else if (after) type += Tokens[j].Text + u' ';
        }
        return IsTextAffinity(type) ? kColumn : kNumber;
    }

    // (SELECT x ...): whether x is a text.
    TKindOf firstColumnText(size_t open) {
        size_t from = open + 2;
        if (from < Tokens.size() && (isWord(Tokens[from], "DISTINCT") || isWord(Tokens[from], "ALL"))) ++from;
        size_t to = from;
        while (to < Match[open] && !(Parent[to] == open && (Tokens[to].Kind == TKind::Comma || isWord(Tokens[to], "FROM") ||
                                                              isWord(Tokens[to], "AS"))))
            ++to;
        return operandText(from, to);
    }

    // (a, b, ...) or (SELECT ...) that a value is compared with by IN.
    TKindOf listText(size_t open) {
        const size_t close = Match[open];
        if (close == kNone) return kNumber;
        if (open + 1 < close && isWord(Tokens[open + 1], "SELECT")) return firstColumnText(open);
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

    // The subject of BETWEEN at tokens[between] (NOT BETWEEN too).
    TKindOf betweenSubject(size_t between) {
        if (between > 0 && isWord(Tokens[between - 1], "NOT")) --between;
        return operandText(operandStart(between), between);
    }

    // The value is item k of the VALUES row opened at tokens[open]: the
    // column of the INSERT it goes into.
    TKindOf insertedText(size_t open, int k) {
        if (!Columns) return kColumn;
        const size_t values = ValuesRow[open];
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
        // an item of a group: a list after IN, a function's argument, a row of VALUES, parentheses
        const size_t open = Parent[a];
        if (open == kNone || Match[open] == kNone) return kNumber;
        const size_t close = Match[open];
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
            if (ValuesRow[open] != kNone) return insertedText(open, Item[a]);
            // REPLACE is a word of INSERT OR REPLACE too, but only a function before "("
            if (before.Kind == TKind::Word && (!isKeyword(before) || before.Text == QLatin1String("REPLACE"))) {
                if (before.Text == QLatin1String("CAST")) return castText(open);
                if (takesTextArgument(before.Text, Item[a])) return kText;
                if (passesArgumentOn(before.Text, Item[a])) return contextText(open - 1, close + 1);
                return kNumber;
            }
        }
        if (a == open + 1 && e == close) return contextText(open, close + 1);
        return kNumber;
    }
};
} // namespace sql_value_places

bool IsTextAffinity(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("INT"))) return false;
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"));
}

struct TSqlValuePlaces::TReading : sql_value_places::TReader {};

TSqlValuePlaces::TSqlValuePlaces(const QString& sql, const TSqlQuoting& quoting, TSqlTableColumns columns)
    : reading_(std::make_unique<TReading>()) {
    reading_->Tokens = sql_value_places::tokensOf(sql, quoting);
    reading_->Columns = std::move(columns);
    reading_->Read();
}

TSqlValuePlaces::~TSqlValuePlaces() = default;

TSqlValueUse TSqlValuePlaces::Use(qsizetype start, qsizetype end) {
    using namespace sql_value_places;
    const TTokens& tokens = reading_->Tokens;
    const auto first = std::lower_bound(tokens.begin(), tokens.end(), start,
                                        [](const TToken& t, qsizetype at) { return t.Start < at; });
    size_t a = size_t(first - tokens.begin());
    size_t e = a;
    while (e < tokens.size() && tokens[e].End <= end) ++e;
    if (e == a) return TSqlValueUse::Number;
    // a unary plus before the value keeps what it is
    while (a > 0 && isOp(tokens[a - 1], "+") &&
           (a == 1 || isBoundary(tokens[a - 2]) || tokens[a - 2].Kind == TKind::Op || tokens[a - 2].Kind == TKind::Open))
        --a;
    return reading_->contextText(a, e);
}

QVariant SqliteNumberOf(const QString& value) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)"));
    static const QRegularExpression hex(QStringLiteral(R"(^\s*([+-]?)0[xX]0*([0-9a-fA-F]{1,16})\s*$)"));
    if (const QRegularExpressionMatch m = hex.match(value); m.hasMatch()) {
        bool ok = false;
        const qlonglong n = qlonglong(m.captured(2).toULongLong(&ok, 16));  // 64 bits, as SQLite reads them
        if (!ok) return {};
        return m.captured(1) == QLatin1String("-") ? -n : n;
    }
    if (!number.match(value).hasMatch()) return {};
    QString text = value.trimmed();
    if (text.startsWith(u'+')) text.remove(0, 1);
    bool ok = false;
    if (!text.contains(u'.') && !text.contains(u'e', Qt::CaseInsensitive)) {
        const qlonglong whole = text.toLongLong(&ok);
        if (ok) return whole;
    }
    const double d = text.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}
