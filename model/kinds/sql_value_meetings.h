#pragma once
// Values that meet each other in a statement (TSqlValuePlaces::
// NumberMeeting). A database that types a bound value by what it meets
// (PostgreSQL) takes values meeting only each other as texts, where the
// numbers written there would be numbers: 9 < 10 holds, '9' < '10' does not.

#include "model/kinds/sql_statement.h"

#include <QtCore/QHash>
#include <vector>

namespace sql_value_places {
// Whether a function takes a text in its argument k (upper, trim, substr's
// first, length, ...; sql_comparison.cpp).
bool takesTextArgument(const QString& name, int argument);

struct TValueMeetings : TStatement {
    // What the value at a place meets, from least to most: Number where it
    // meets besides untyped ones a column of a number type (numberColumn).
    // Real where such a column is of real (float4), which a value beside it
    // itself keeps the type of (sql_comparison.cpp).
    enum class TMeets { Nothing, Untyped, Number, Real, Typed };
    virtual ~TValueMeetings() = default;
    // Whether tokens[a, e) is a column (qualified or not) of a table the
    // statement names whose type is known to be a number type; false where
    // the types are not known.
    virtual bool numberColumn(size_t /*a*/, size_t /*e*/) { return false; }
    // Whether it is such a column of real (float4) or holds one.
    virtual bool realColumn(size_t /*a*/, size_t /*e*/) { return false; }
    std::vector<bool> IsValue;  // a token where a value is bound
    QHash<quint64, bool> Untyped;
    QHash<quint64, TMeets> Meetings;
    QHash<quint64, TMeets> Columns;  // (first arm of a compound, column) -> what the column meets
    QHash<quint64, bool> ArmsUntyped;  // the same -> whether every arm gives it untyped

    // SELECTs and VALUES and the compounds UNION, INTERSECT and EXCEPT make
    // of them, read at the first look: each one's arms, the items of each
    // arm (a SELECT's select list, each row of a VALUES) and where each
    // item stands.
    struct TSelectItem {
        size_t From = 0, To = 0;  // the expression, its alias left out
        QString Name;             // its alias, or the column it names
    };
    struct TArmItem {
        size_t First = kNone;  // the first arm of its compound
        int Column = 0;
        size_t End = 0;
    };
    bool CompoundsRead = false;
    QHash<size_t, size_t> CompoundOf;                     // a SELECT or VALUES -> the first arm of its compound
    QHash<size_t, std::vector<size_t>> Arms;              // the first arm -> the arms, in order
    QHash<size_t, std::vector<TSelectItem>> SelectItems;  // a SELECT -> its select list
    QHash<size_t, TArmItem> ItemAt;                       // the first token of an arm's item -> the item
    QHash<size_t, std::vector<QString>> BodyNames;        // a derived table's or WITH's body -> its columns' names
    QHash<size_t, std::pair<size_t, int>> NamedColumns;   // a name's token -> the body and column it names (kNone: none)

    QHash<quint64, TMeets> Groups;  // see among

    static quint64 key(size_t a, size_t e) { return (quint64(a) << 32) | quint64(e); }
    // The items of the group at tokens[open] (not a select list), and its
    // item k (an empty range where it has none); of an aggregate's
    // arguments without the DISTINCT or ALL before them and the ORDER BY
    // after them.
    std::vector<std::pair<size_t, size_t>> itemsOf(size_t open);
    std::pair<size_t, size_t> itemAt(size_t open, int k);

    // Whether tokens[a, e) give a value of no type of their own: a value
    // bound there, NULL, a number written there, and unary signs,
    // parentheses, + - * / %, coalesce, greatest, least, nullif, min, max,
    // sum, avg, array_agg, the window functions lag, lead, first_value,
    // last_value and nth_value of its value (FILTER and OVER after them too),
    // the number functions
    // (round, abs, ...) and CASE results of those; and count, a number
    // whatever it counts, which a value meets as the number it spells.
    bool untyped(size_t a, size_t e);

    // Each of the ranges given untyped (or, for Number, columns of a number
    // type): what meeting them is.
    TMeets meeting(const std::vector<std::pair<size_t, size_t>>& ranges);

    // The same for a group of ranges a value is one of (by the group's
    // token and what kind of group it is), read once: nothing where the
    // value is alone.
    template <typename F>
    TMeets among(size_t at, int kind, F ranges);

    void readCompounds();
    // The select list of the SELECT at tokens[s].
    std::vector<TSelectItem> selectItems(size_t s) const;
    // Column k of each arm of the compound whose first arm is tokens[first]
    // (each row's of a VALUES); an empty range where an arm has none.
    std::vector<std::pair<size_t, size_t>> columnItems(size_t first, int k);
    // Whether each of them is untyped.
    bool armsUntyped(size_t first, int k);
    // What column k of that compound meets: its arms' items, then where the
    // compound stands (compoundContext).
    TMeets columnMeets(size_t first, int k);
    // A compound standing alone (an INSERT's source of one arm: its table's
    // columns),
    // after IN, ANY or ALL (what it is compared with), after EXISTS
    // (nothing), as a derived table or WITH (where the statement names the
    // column) or as a value (where that value stands).
    TMeets compoundContext(size_t first, int k);
    // Item k of the operand at tokens[from, to) (a row, a subquery's
    // columns; for k 0 the operand itself) as what a value meets.
    TMeets rowItemMeets(size_t from, size_t to, int k);
    // The group of items of the row at tokens[from, to) (ROW(a), (a, b));
    // kNone where it is no row.
    size_t rowOpen(size_t from, size_t to) const;
    // Item k of each row of the list after IN at tokens[list] (a row is
    // compared with each): what they meet with each other, read once; typed
    // where an item of the list is no row or has no item k.
    TMeets rowsIn(size_t list, int k);
    QHash<quint64, TMeets> RowLists;  // (list, k) -> rowsIn
    // Where the statement names column k of the derived table or WITH whose
    // body is the group at tokens[body]: what those names meet.
    TMeets flowsOf(size_t body, int k);
    // The names of the columns of that body: its alias's list of columns
    // (AS v(x, y)), WITH's (w(x, y) AS), else its first arm's aliases or
    // the columns they name (of VALUES: COLUMN1, ...).
    const std::vector<QString>& bodyNames(size_t body);
    // The body and column of a derived table or WITH that the name at
    // tokens[at] (of the qualifier before it, where given) names, as the
    // FROM lists around it give it, the innermost first; kNone where none
    // does or a table of the database may.
    std::pair<size_t, int> namedColumn(size_t at);

    // What the untyped expression at tokens[a, e) meets where it stands:
    // through unary signs and its own parentheses, the other arguments of
    // coalesce, greatest, least and nullif, min, max, sum, avg and array_agg
    // of it, lag, lead, first_value, last_value and nth_value of it (and
    // lag's and lead's default) (ArgumentFate), and
    // the other results of a CASE (and then what those meet), the other
    // operands of + - * / % (and what their whole meets), what a comparison,
    // IN, BETWEEN [SYMMETRIC] or CASE x WHEN compares it with (a CASE ...
    // END standing as one operand), the same place of a row compared
    // ((a, b), ROW(a, b)) and of each row of a list after IN, the other
    // rows of VALUES standing as a table.
    // Untyped too where it is a column of the statement's result (a select
    // list at the top, not an INSERT's) or given to a function for numbers
    // (round, abs, ...), which take the number it spells; typed where given
    // to a text function (upper, substr, ...). Nothing where it is given to
    // any other function, a cast, a LIMIT and the like, which type it as
    // they take it.
    TMeets meets(size_t a, size_t e);

    TMeets meetsOnce(size_t a, size_t e);

    // x IS [NOT] DISTINCT FROM y, which compares as = does: the IS before
    // y beginning at tokens[a], and y after the IS at tokens[e]; kNone where
    // there is no such comparison.
    size_t distinctBefore(size_t a) const;
    size_t distinctAfter(size_t e) const;
};
} // namespace sql_value_places
