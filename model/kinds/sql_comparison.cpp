#include "model/kinds/sql_comparison.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <vector>

namespace {
enum class TKind { Word, Number, Text, Name, Mark, Op, Open, Close, Comma, Dot, Other };

struct TToken {
    TKind Kind;
    QString Text;  // a word upper-cased, an operator as written
};
using TTokens = std::vector<TToken>;
constexpr size_t kNone = static_cast<size_t>(-1);

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens of a piece of a statement, comments left out.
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
            i = until(u'\'');
            tokens.push_back({TKind::Text, {}});
        } else if (c == u'"' || (c == u'[' && quoting.BracketsQuoteNames) || (c == u'`' && quoting.BackticksQuoteNames)) {
            const qsizetype end = until(c == u'[' ? QChar(u']') : c);
            tokens.push_back({TKind::Name, s.mid(i, end - i).toString()});
            i = end;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.' ||
                             ((s[j] == u'+' || s[j] == u'-') && (s[j - 1] == u'e' || s[j - 1] == u'E'))))
                ++j;
            tokens.push_back({TKind::Number, s.mid(i, j - i).toString()});
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j])) ++j;
            tokens.push_back({TKind::Word, s.mid(i, j - i).toString().toUpper()});
            i = j;
        } else if ((c == u':' || c == u'@' || c == u'?') && (next.isNull() || isWordChar(next) || c == u'?')) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j])) ++j;
            tokens.push_back({TKind::Mark, s.mid(i, j - i).toString()});
            i = j;
        } else if (c == u'(') {
            tokens.push_back({TKind::Open, QStringLiteral("(")});
            ++i;
        } else if (c == u')') {
            tokens.push_back({TKind::Close, QStringLiteral(")")});
            ++i;
        } else if (c == u',') {
            tokens.push_back({TKind::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == u'.') {
            tokens.push_back({TKind::Dot, QStringLiteral(".")});
            ++i;
        } else if (QStringLiteral("=<>!|+-*/%&~").contains(c)) {
            static const QStringList pairs = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
            const QString two = s.mid(i, 2).toString();
            const QString op = pairs.contains(two) ? two : QString(c);
            tokens.push_back({TKind::Op, op});
            i += op.size();
        } else {
            tokens.push_back({TKind::Other, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isWord(const TToken& t, const char* word) { return t.Kind == TKind::Word && t.Text == QLatin1String(word); }

bool isComparison(const TToken& t) {
    static const QStringList ops = {"=", "==", "<", "<=", ">", ">=", "<>", "!="};
    return (t.Kind == TKind::Op && ops.contains(t.Text)) || isWord(t, "IS");
}

bool isArithmetic(const TToken& t) {
    static const QStringList ops = {"+", "-", "*", "/", "%", "&", "|", "<<", ">>", "~"};
    return t.Kind == TKind::Op && ops.contains(t.Text);
}

// Where an operand ends: a comparison, a comma, a word that opens or joins
// conditions or clauses.
bool isBoundary(const TToken& t) {
    static const QStringList words = {
        "AND",   "OR",     "NOT",    "WHERE",  "ON",     "HAVING", "WHEN",      "THEN",     "ELSE",  "CASE",
        "END",   "SELECT", "SET",    "BETWEEN", "IN",    "IS",     "LIKE",      "GLOB",     "REGEXP", "MATCH",
        "BY",    "FROM",   "JOIN",   "VALUES", "DISTINCT", "ALL",  "RETURNING", "LIMIT",    "OFFSET", "UNION",
        "EXCEPT", "INTERSECT", "ESCAPE", "AS",  "USING",  "INTO",   "UPDATE",    "COLLATE"};
    if (t.Kind == TKind::Comma || t.Kind == TKind::Other || isComparison(t)) return true;
    return t.Kind == TKind::Word && words.contains(t.Text);
}

// The operand that ends before tokens[to]: its first token's index.
size_t operandStart(const TTokens& tokens, size_t to) {
    int depth = 0;
    size_t j = to;
    for (; j > 0; --j) {
        const TToken& t = tokens[j - 1];
        if (t.Kind == TKind::Close) ++depth;
        else if (t.Kind == TKind::Open && depth-- == 0) break;
        else if (depth == 0 && isBoundary(t)) break;
    }
    return j;
}

// The operand that starts at tokens[from]: one past its last token.
size_t operandEnd(const TTokens& tokens, size_t from) {
    int depth = 0;
    size_t j = from;
    for (; j < tokens.size(); ++j) {
        const TToken& t = tokens[j];
        if (t.Kind == TKind::Open) ++depth;
        else if (t.Kind == TKind::Close && depth-- == 0) break;
        else if (depth == 0 && isBoundary(t)) break;
    }
    return j;
}

// The index of the parenthesis that closes the one at open; npos when none.
size_t matchingClose(const TTokens& tokens, size_t open, size_t end) {
    int depth = 0;
    for (size_t j = open; j < end; ++j) {
        if (tokens[j].Kind == TKind::Open) ++depth;
        else if (tokens[j].Kind == TKind::Close && --depth == 0) return j;
    }
    return kNone;
}

bool numericTypeWords(const TTokens& tokens, size_t from, size_t to) {
    for (size_t j = from; j < to; ++j)
        for (const char* part : {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC"})
            if (tokens[j].Kind == TKind::Word && tokens[j].Text.contains(QLatin1String(part))) return true;
    return false;
}

// Whether tokens[from, to) give a number that no column's type converts.
bool numericExpression(const TTokens& tokens, size_t from, size_t to) {
    if (from >= to) return false;
    int depth = 0;
    bool arithmetic = false;
    for (size_t j = from; j < to; ++j) {
        const TToken& t = tokens[j];
        if (t.Kind == TKind::Open) ++depth;
        else if (t.Kind == TKind::Close) --depth;
        else if (depth == 0 && t.Kind == TKind::Op && t.Text == QLatin1String("||")) return false;  // a text
        else if (depth == 0 && isArithmetic(t)) arithmetic = true;
    }
    if (arithmetic) return true;
    const TToken& first = tokens[from];
    if (to - from == 1) return first.Kind == TKind::Number || isWord(first, "TRUE") || isWord(first, "FALSE");
    // (expression)
    if (first.Kind == TKind::Open && matchingClose(tokens, from, to) == to - 1)
        return !isWord(tokens[from + 1], "SELECT") && numericExpression(tokens, from + 1, to - 1);
    // function(arguments)
    if (first.Kind == TKind::Word && tokens[from + 1].Kind == TKind::Open && matchingClose(tokens, from + 1, to) == to - 1) {
        if (first.Text == QLatin1String("CAST")) {
            for (size_t j = to - 2; j > from + 1; --j)
                if (isWord(tokens[j], "AS")) return numericTypeWords(tokens, j + 1, to - 1);
            return false;
        }
        static const QStringList numeric = {
            "ABS",   "ROUND", "LENGTH", "OCTET_LENGTH", "INSTR", "UNICODE", "RANDOM", "COUNT", "SUM",     "TOTAL",
            "AVG",   "SIGN",  "CEIL",   "CEILING",      "FLOOR", "TRUNC",   "EXP",    "LN",    "LOG",     "LOG10",
            "LOG2",  "POW",   "POWER",  "SQRT",         "MOD",   "PI",      "SIN",    "COS",   "TAN",     "ASIN",
            "ACOS",  "ATAN",  "ATAN2",  "DEGREES",      "RADIANS", "JULIANDAY", "UNIXEPOCH", "CHANGES",
            "TOTAL_CHANGES", "LAST_INSERT_ROWID"};
        return numeric.contains(first.Text);
    }
    return false;
}
} // namespace

bool ComparedWithNumber(QStringView sql, qsizetype start, qsizetype end, const TSqlQuoting& quoting) {
    const TTokens before = tokensOf(sql.left(start), quoting);
    const TTokens after = tokensOf(sql.mid(end), quoting);
    // a term of arithmetic
    if (!before.empty() && isArithmetic(before.back())) return true;
    if (!after.empty() && isArithmetic(after.front())) return true;
    if (!before.empty()) {
        const size_t last = before.size() - 1;
        // a = value, a IS NOT value
        if (isComparison(before.back()) || (isWord(before.back(), "NOT") && last > 0 && isWord(before[last - 1], "IS"))) {
            const size_t op = isComparison(before.back()) ? last : last - 1;
            return numericExpression(before, operandStart(before, op), op);
        }
        // a BETWEEN value / a BETWEEN low AND value
        size_t between = kNone;
        if (isWord(before.back(), "BETWEEN")) between = last;
        else if (isWord(before.back(), "AND")) {
            const size_t low = operandStart(before, last);
            if (low > 0 && isWord(before[low - 1], "BETWEEN")) between = low - 1;
        }
        // a IN (value, value)
        if (before.back().Kind == TKind::Open || before.back().Kind == TKind::Comma) {
            int depth = 0;
            for (size_t j = before.size(); j > 0; --j) {
                const TKind k = before[j - 1].Kind;
                if (k == TKind::Close) ++depth;
                else if (k == TKind::Open && depth-- == 0) {
                    if (j >= 2 && isWord(before[j - 2], "IN")) between = j - 2;
                    break;
                }
            }
        }
        if (between != kNone) {
            if (between > 0 && isWord(before[between - 1], "NOT")) --between;
            return numericExpression(before, operandStart(before, between), between);
        }
    }
    if (!after.empty()) {
        // value = a, value BETWEEN a AND b
        size_t from = kNone;
        if (isComparison(after.front())) from = after.size() > 1 && isWord(after.front(), "IS") && isWord(after[1], "NOT") ? 2 : 1;
        else if (isWord(after.front(), "BETWEEN")) from = 1;
        else if (isWord(after.front(), "NOT") && after.size() > 1 && isWord(after[1], "BETWEEN")) from = 2;
        if (from != kNone) return numericExpression(after, from, operandEnd(after, from));
    }
    return false;
}

QVariant SqliteNumberOf(const QString& value) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)"));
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
