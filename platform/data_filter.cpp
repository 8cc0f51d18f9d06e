/*
 * Parses a filter text into a tree and tests records against it. tokenize produces tokens, Parser
 * builds TNode trees by recursive descent (or binds loosest, then and, then not), and evaluate
 * walks the tree, asking the TFieldValue callable for each named field's TField and value.
 * Comparisons first try an exact numeric comparison through sideNumber and CompareFieldNumbers,
 * then fall back to compare. Read errors throw EDatabaseError with a 1-based position.
 */
#include "platform/data_filter.h"

#include "platform/data_set.h"
#include "platform/datetime.h"
#include "platform/field_number.h"
#include "platform/format.h"

#include <QtCore/QDateTime>

#include <QtCore/QRegularExpression>
#include <vector>

// And and Or use left and right, Not only left; Compare uses op and the side fields, where a side
// that is not a field keeps its literal in leftValue or rightValue, an invalid QVariant standing
// for null.
struct TFilterExpression::TNode {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::shared_ptr<const TNode> left, right;
    // Compare: each side a field name or a literal
    QString op;
    bool leftIsField = false, rightIsField = false;
    QString leftName, rightName;
    QVariant leftValue, rightValue;
    std::optional<TFieldNumber> leftNumber, rightNumber;  // a number literal, as written
};

namespace {
struct TToken {
    enum Kind { End, Name, String, Number, Date, Op, Open, Close } kind = End;
    QString text;
    int pos = 0;
};

// Always ends the list with an End token whose pos is the text length, so the parser can peek past
// the last real token. fail reads the current index: an unclosed text reports the position just
// past the end, an unclosed date or name that of its opening mark.
std::vector<TToken> tokenize(const QString& s) {
    std::vector<TToken> out;
    int i = 0;
    const int n = static_cast<int>(s.size());
    auto fail = [&](const QString& why) {
        throw EDatabaseError(QStringLiteral("Filter cannot be read at position %1: %2").arg(i + 1).arg(why));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        TToken t;
        t.pos = i;
        if (c == u'(') { t.kind = TToken::Open; ++i; }
        else if (c == u')') { t.kind = TToken::Close; ++i; }
        else if (c == u'\'' || c == u'"') {
            const QChar q = c;
            ++i;
            QString v;
            for (;;) {
                if (i >= n) fail(QStringLiteral("a text is not closed"));
                if (s[i] == q) {
                    // A doubled quote stands for one quote character, so 'it''s' reads as it's;
                    // the other quote kind needs no doubling inside.
                    if (i + 1 < n && s[i + 1] == q) { v += q; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            t.kind = TToken::String;
            t.text = v;
        } else if (c == u'#') {
            const int end = static_cast<int>(s.indexOf(u'#', i + 1));
            if (end < 0) fail(QStringLiteral("a date is not closed"));
            t.kind = TToken::Date;
            t.text = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == u'[') {
            const int end = static_cast<int>(s.indexOf(u']', i + 1));
            if (end < 0) fail(QStringLiteral("a field name is not closed"));
            t.kind = TToken::Name;
            t.text = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'.'))) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == u'.' || s[j] == u'e' || s[j] == u'E' ||
                             ((s[j] == u'-' || s[j] == u'+') && (s[j - 1] == u'e' || s[j - 1] == u'E'))))
                ++j;
            t.kind = TToken::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
            t.kind = TToken::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            int j = i + 1;
            // A following '=' or, after '<', a '>' forms a two-character operator, so <=, >=, <>
            // and != are single tokens; a lone '!' is refused.
            if (j < n && (s[j] == u'=' || (c == u'<' && s[j] == u'>'))) ++j;
            t.kind = TToken::Op;
            t.text = s.mid(i, j - i);
            if (t.text == QLatin1String("!")) fail(QStringLiteral("unknown operator"));
            i = j;
        } else {
            fail(QStringLiteral("unexpected character '%1'").arg(c));
        }
        out.push_back(t);
    }
    TToken end;
    end.pos = n;
    out.push_back(end);
    return out;
}

class Parser {
public:
    explicit Parser(std::vector<TToken> tokens) : t_(std::move(tokens)) {}
    std::shared_ptr<const TFilterExpression::TNode> parse() {
        auto node = orExpr();
        if (peek().kind != TToken::End) fail(QStringLiteral("unexpected text"));
        return node;
    }

private:
    using Node = TFilterExpression::TNode;
    const TToken& peek() const { return t_[pos_]; }
    // Never moves past the final End token, so peek stays valid however many tokens a failing rule
    // takes.
    const TToken& take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
    bool keyword(const char* word) const {
        return peek().kind == TToken::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void fail(const QString& why) const {
        throw EDatabaseError(QStringLiteral("Filter cannot be read at position %1: %2").arg(peek().pos + 1).arg(why));
    }
    // Chains are built leftwards, so a=1 or b=2 or c=3 becomes Or(Or(a=1, b=2), c=3); and binds
    // tighter because each operand of or is a whole andExpr.
    std::shared_ptr<const Node> orExpr() {
        auto left = andExpr();
        while (keyword("or")) {
            take();
            auto n = std::make_shared<Node>();
            n->kind = Node::Or;
            n->left = left;
            n->right = andExpr();
            left = n;
        }
        return left;
    }
    std::shared_ptr<const Node> andExpr() {
        auto left = notExpr();
        while (keyword("and")) {
            take();
            auto n = std::make_shared<Node>();
            n->kind = Node::And;
            n->left = left;
            n->right = notExpr();
            left = n;
        }
        return left;
    }
    std::shared_ptr<const Node> notExpr() {
        // not applies to the next not, parenthesised or comparison expression only, so not a=1 and
        // b=2 negates just a=1.
        if (keyword("not")) {
            take();
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->left = notExpr();
            return n;
        }
        if (peek().kind == TToken::Open) {
            take();
            auto inner = orExpr();
            if (peek().kind != TToken::Close) fail(QStringLiteral("')' expected"));
            take();
            return inner;
        }
        return comparison();
    }
    // A bare null is a null literal and any other name a field; a number keeps both its double
    // value and its written form, which the exact comparison uses.
    void operand(bool& isField, QString& name, QVariant& value, std::optional<TFieldNumber>& number) {
        const TToken tok = take();
        switch (tok.kind) {
        case TToken::Name:
            if (tok.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                isField = false;
                value = QVariant();
            } else {
                isField = true;
                name = tok.text;
            }
            return;
        case TToken::String: isField = false; value = tok.text; return;
        case TToken::Number: {
            double d = 0;
            if (!TryStrToFloat(tok.text, d)) {
                // Stepping back makes fail report the position of this token rather than of the
                // one after it.
                --pos_;
                fail(QStringLiteral("'%1' is not a number").arg(tok.text));
            }
            isField = false;
            value = d;
            number = WrittenNumber(tok.text);
            return;
        }
        case TToken::Date: {
            TDateTime d = 0;
            if (!TryStrToDateTime(tok.text, d)) {
                --pos_;
                fail(QStringLiteral("'%1' is not a date").arg(tok.text));
            }
            isField = false;
            // Stored as a QDateTime, which is how compare recognises a date comparison when the
            // literal stands on the right.
            value = DateTimeToQDateTime(d);
            return;
        }
        default:
            --pos_;
            fail(QStringLiteral("a field name or a value expected"));
        }
    }
    std::shared_ptr<const Node> comparison() {
        auto n = std::make_shared<Node>();
        operand(n->leftIsField, n->leftName, n->leftValue, n->leftNumber);
        if (peek().kind == TToken::Op) {
            n->op = take().text;
            if (n->op == QLatin1String("!=")) n->op = QStringLiteral("<>");
        } else if (keyword("like")) {
            take();
            n->op = QStringLiteral("like");
        } else if (keyword("is")) {
            take();
            bool negate = false;
            if (keyword("not")) {
                take();
                negate = true;
            }
            if (!keyword("null")) fail(QStringLiteral("null expected"));
            take();
            n->op = negate ? QStringLiteral("<>") : QStringLiteral("=");
            n->rightValue = QVariant();
            return n;
        } else {
            fail(QStringLiteral("a comparison expected"));
        }
        operand(n->rightIsField, n->rightName, n->rightValue, n->rightNumber);
        return n;
    }

    std::vector<TToken> t_;
    size_t pos_ = 0;
};

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Builds an anchored regular expression: * and % match any run, _ and ? one character, everything
// else literally; matching ignores case and spans line breaks, so 'ab%' matches 'ABC'.
bool likeMatch(const QString& text, const QString& pattern) {
    QString rx;
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'%') rx += QStringLiteral(".*");
        else if (c == u'_' || c == u'?') rx += u'.';
        else rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

// -1, 0, 1; the comparison of a field's value with a literal or another value
int compare(const TField* field, const QVariant& a, const QVariant& b) {
    // Reads a value as a double: text through TryStrToFloat, a bool as 0 or 1, anything else
    // through QVariant's conversion; false when it is not a number.
    auto number = [](const QVariant& v, double& d) {
        if (v.typeId() == QMetaType::QString) return TryStrToFloat(v.toString(), d);
        if (v.typeId() == QMetaType::Bool) {
            d = v.toBool();
            return true;
        }
        bool ok = false;
        d = v.toDouble(&ok);
        return ok;
    };
    if (b.typeId() == QMetaType::QDateTime) {
        // a #date# literal: the value as a date (a date value or an ISO text)
        const double want = QDateTimeToDateTime(b.toDateTime());
        // The left value may be a date-time, a date taken at the start of its day, or ISO text
        // with or without a time; a value that reads as none of these counts as 0.
        QDateTime dt;
        if (a.typeId() == QMetaType::QDateTime) dt = a.toDateTime();
        else if (a.typeId() == QMetaType::QDate) dt = a.toDate().startOfDay();
        else {
            dt = QDateTime::fromString(a.toString().trimmed(), Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDate::fromString(a.toString().trimmed(), Qt::ISODate).startOfDay();
        }
        const double have = dt.isValid() ? QDateTimeToDateTime(dt) : 0;
        return have < want ? -1 : have > want ? 1 : 0;
    }
    // an exact decimal the database gave as its digits compares as a number
    const bool textual = a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString && !(field && field->IsNumeric());
    // Two texts compare as text unless the field is numeric, so between plain text values '10'
    // sorts before '9'; otherwise two values that both read as numbers compare numerically, and
    // anything else compares as case-insensitive text.
    double x = 0, y = 0;
    if (!textual && number(a, x) && number(b, y)) return x < y ? -1 : x > y ? 1 : 0;
    const int c = a.toString().compare(b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// One side of a comparison as a number where it is one: a numeric field's
// value by the field's type, a number literal as written, a text literal
// compared with a numeric field as that field's type reads it.
std::optional<TFieldNumber> sideNumber(const TField* field, const QVariant& v, const std::optional<TFieldNumber>& written,
                                       const TField* other) {
    // A non-numeric field gives no number even when the other side is a number literal, so such a
    // comparison goes to compare.
    if (field) return field->IsNumeric() ? FieldNumber(field->DataType(), v) : std::nullopt;
    if (written) return written;
    if (other && other->IsNumeric() && v.typeId() == QMetaType::QString) return FieldNumber(other->DataType(), v);
    return std::nullopt;
}

bool evaluate(const TFilterExpression::TNode& n, const TFilterExpression::TFieldValue& value) {
    using Node = TFilterExpression::TNode;
    switch (n.kind) {
    case Node::And: return evaluate(*n.left, value) && evaluate(*n.right, value);
    case Node::Or: return evaluate(*n.left, value) || evaluate(*n.right, value);
    case Node::Not: return !evaluate(*n.left, value);
    case Node::Compare: break;
    }
    const TField* left = nullptr;
    const TField* right = nullptr;
    QVariant a = n.leftValue, b = n.rightValue;
    if (n.leftIsField) std::tie(left, a) = value(n.leftName);
    if (n.rightIsField) std::tie(right, b) = value(n.rightName);
    const TField* field = left ? left : right;
    // With a null on either side only = and <> can hold: = when both are null, <> when just one
    // is; so [x] < 5 is false for a null x, and like with a null is false as well.
    if (isNull(a) || isNull(b)) {
        const bool both = isNull(a) && isNull(b);
        if (n.op == QLatin1String("=")) return both;
        if (n.op == QLatin1String("<>")) return !both;
        return false;
    }
    if (n.op == QLatin1String("like")) return likeMatch(a.toString(), b.toString());
    // whole numbers and exact decimals digit for digit
    std::optional<int> exact;
    // A date literal on the right always goes to compare, and the exact comparison applies only
    // when both sides give a number.
    if (b.typeId() != QMetaType::QDateTime)
        if (const auto x = sideNumber(left, a, n.leftNumber, right))
            if (const auto y = sideNumber(right, b, n.rightNumber, left)) exact = CompareFieldNumbers(*x, *y);
    const int c = exact ? *exact : compare(field, a, b);
    if (n.op == QLatin1String("=")) return c == 0;
    if (n.op == QLatin1String("<>")) return c != 0;
    if (n.op == QLatin1String("<")) return c < 0;
    if (n.op == QLatin1String(">")) return c > 0;
    if (n.op == QLatin1String("<=")) return c <= 0;
    if (n.op == QLatin1String(">=")) return c >= 0;
    return false;
}
} // namespace

bool TFilterExpression::Matches(const TFieldValue& value) const { return !Root || evaluate(*Root, value); }

// Whitespace-only text gives the empty expression without tokenizing; any other text must parse
// completely, or EDatabaseError is thrown.
TFilterExpression ParseFilter(const QString& text) {
    TFilterExpression e;
    if (text.trimmed().isEmpty()) return e;
    e.Root = Parser(tokenize(text)).parse();
    return e;
}
