#pragma once
// A statement read once for judging the values bound in it
// (TSqlValuePlaces): its tokens, comments left out, how they nest, its
// select lists and CASEs, where each operand begins and ends, and the
// tables, derived tables and common table expressions its FROMs name.

#include "model/kinds/sql_comparison.h"

#include <QtCore/QHash>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <cstddef>
#include <utility>
#include <vector>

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

inline bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens of the statement, comments left out, with where each stands.
TTokens tokensOf(QStringView s, const TSqlQuoting& quoting);

inline bool isWord(const TToken& t, const char* word) { return t.Kind == TKind::Word && t.Text == QLatin1String(word); }
inline bool isOp(const TToken& t, const char* op) { return t.Kind == TKind::Op && t.Text == QLatin1String(op); }
bool isComparison(const TToken& t);
bool isArithmetic(const TToken& t);
// The operators every database has for numbers: + - * / %.
bool isNumberOperator(const TToken& t);
// The words that compare or match texts.
bool isPatternWord(const TToken& t);
// Words that open or join conditions and clauses: where an operand ends.
const QStringList& boundaryWords();
bool isBoundary(const TToken& t);
// tokens[a] or the first of the unary signs before it that are one of signs.
size_t widenedOverSigns(const TTokens& tokens, size_t a, const char* signs);
// The tokens of sql[start, end), from the first to one past the last,
// widened over the unary signs before them that are one of signs.
std::pair<size_t, size_t> tokensAt(const TTokens& tokens, qsizetype start, qsizetype end, const char* signs);
// A word that is no name of a table, column or function.
bool isKeyword(const TToken& t);

// The statement read once: its tokens, how they nest, the tables it names.
struct TStatement {
    QString Sql;  // the statement as written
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
    std::vector<size_t> OrderIn;   // an Open: the first ORDER (BY) of its own level; kNone where none
    std::vector<bool> InSet;       // a token of the list of an UPDATE's SET (or DO UPDATE SET) at its level
    std::vector<size_t> OperandStarts, OperandEnds;  // by token: see operandStart, operandEnd
    std::vector<size_t> ValueStarts, ValueEnds;      // by token: see valueStart, valueEnd
    QHash<QString, QString> Aliases;  // alias (upper case) -> table
    QStringList Tables;
    QHash<size_t, std::vector<size_t>> Starts;  // a group -> where its items begin
    // Where the statement names the columns of a derived table or common
    // table expression: each name's uses, and the "*" of SELECT * FROM it
    // (or of SELECT s.* FROM ...).
    struct TUses {
        QString Source;  // the alias or name it goes by
        QHash<QString, std::vector<std::pair<size_t, size_t>>> Names;
        std::vector<size_t> Stars;
        std::vector<std::pair<size_t, size_t>> Rows;  // its whole row given to a function (row_to_json(s), row_to_json(s.*))
    };
    QHash<size_t, TUses> Uses;  // derived table or CTE -> where the statement names it
    // What a FROM (or UPDATE) names, by the group it stands in (kNone at the
    // top): a table (Body kNone) or the body of a derived table or common
    // table expression, and the name its columns go by.
    struct TSource {
        size_t Body = kNone;
        QString Table;
        QString Name;
        size_t At = kNone;  // where the table's name stands
    };
    QHash<size_t, std::vector<TSource>> SourcesIn;
    // Where the select list of one nesting level stands.
    struct TList {
        size_t First = kNone;  // the first SELECT of the compound
        size_t Current = kNone;  // the SELECT whose clauses follow
        bool On = false;
        int Column = 0;
        std::vector<size_t> Cases;
    };

    // Reads the structure of Tokens.
    void Read();

    // Tokens[i] within one nesting level: the select list it stands in and
    // the CASE it belongs to.
    void readList(size_t i, TList& list);

    bool isName(size_t i) const;

    // The name at tokens[i] as a database that folds names written
    // without quotes to lower case keeps it: in quotes as written there.
    QString speltName(size_t i) const;

    // A table named at tokens[i] (schema.table), and its alias; inScope:
    // its columns are named in the group it stands in (not INSERT's).
    void table(size_t i, bool inScope);

    // The operand that ends before tokens[to]: its first token.
    size_t operandStart(size_t to) const { return OperandStarts[to]; }

    // The operand that starts at tokens[from]: one past its last token.
    size_t operandEnd(size_t from) const { return OperandEnds[from]; }

    // The same with a CASE ... END as one, as a database reads it: the
    // operand a value meets beside a comparison (CASE ... END < P1).
    size_t valueStart(size_t to) const { return ValueStarts[to]; }
    size_t valueEnd(size_t from) const { return ValueEnds[from]; }

    // Where the operand ending before, and the one starting at, each token
    // stands: an operand runs over the tokens of its level that are no
    // boundary, a group in parentheses as one (and for valueStart and
    // valueEnd a CASE ... END as one too).
    void readOperands();

    // A call closed before tokens[after]: one past the WITHIN GROUP (...),
    // FILTER (WHERE ...) and OVER (...) or OVER name that follow it, which
    // leave an aggregate's value as it is; after itself where none follows.
    size_t pastAggregateClauses(size_t after) const;

    // percentile_disc(...) or mode() WITHIN GROUP (ORDER BY x) at
    // tokens[f], which gives the value x as it is: where x stands (the
    // first sort expression, its ASC, DESC, NULLS or USING left out); an
    // empty range where tokens[f] begins no such aggregate.
    std::pair<size_t, size_t> orderedSetValue(size_t f) const;

    // The sort expression k of the group at tokens[open] that follows an
    // aggregate's WITHIN GROUP (ORDER BY x, y), its ASC, DESC, NULLS or
    // USING left out; an empty range where it has none.
    std::pair<size_t, size_t> sortKeyAt(size_t open, int k) const;

    // The aggregate whose WITHIN GROUP (ORDER BY ...) is the group at
    // tokens[open]: its name's token; kNone where it is no such group.
    size_t withinGroupOf(size_t open) const;

    // Whether the group at tokens[open] holds a function's arguments.
    bool isCallGroup(size_t open) const;

    // Whether the group at tokens[open] is a row: ROW(a), (a, b); not a
    // call's arguments, a list after IN, a row of VALUES or a subquery.
    bool isRowGroup(size_t open) const;

    // Whether tokens[a, e) is a whole item of the group it stands in: a
    // function's argument (also after an aggregate's DISTINCT or ALL and
    // before its ORDER BY: array_agg(DISTINCT x ORDER BY x)), an item of a
    // list or of a row.
    bool wholeItem(size_t a, size_t e) const;

    // The results (after THEN and ELSE) of the CASE at tokens[c].
    std::vector<std::pair<size_t, size_t>> caseResults(size_t c) const;

    // The first token of each item of the group at tokens[open]: of its
    // select list when it is (SELECT ...).
    const std::vector<size_t>& itemStarts(size_t open);

    // (SELECT x, y ...): where its item k (x for 0) stands, its alias left
    // out; an empty range when it has no such item.
    std::pair<size_t, size_t> selectItemAt(size_t open, int k);

    // Whether tokens[from, to) is a row of values: (a, b) or (SELECT a, b ...).
    bool isRow(size_t from, size_t to) const;

    // Whether the group at tokens[open] is the body of a common table
    // expression: WITH name [(columns)] AS [[NOT] MATERIALIZED] (...).
    size_t cteAs(size_t open) const;

    // The name of column k of the SELECT or VALUES at tokens[s], whose item
    // stands at tokens[start, end): its alias, or the column it names.
    QString columnName(size_t s, int k, size_t start, size_t end) const;

    // SELECT * FROM x, x beginning at tokens[from] and alone in its FROM
    // list: that SELECT's "*", whose columns are x's; kNone otherwise.
    size_t starOf(size_t from) const;

    // The uses of the derived table or common table expression whose body is
    // the group at tokens[open], read once for all its columns.
    const TUses& usesOf(size_t open);

    // Whether tokens[a, e) is a whole item of the select list it stands in.
    bool selectItem(size_t a, size_t e) const;

    // Whether the SELECT or VALUES at tokens[first], at the top of the
    // statement, is the source of an INSERT (INTO name [AS alias] [(columns)]).
    bool insertsInto(size_t first) const;
};
} // namespace sql_value_places
