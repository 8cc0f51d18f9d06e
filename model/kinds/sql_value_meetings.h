#pragma once
// Values that meet each other in a statement (TSqlValuePlaces::
// MeetsOnlyValues). A database that types a bound value by what it meets
// (PostgreSQL) takes values meeting only each other as texts, where the
// numbers written there would be numbers: 9 < 10 holds, '9' < '10' does not.

#include "model/kinds/sql_statement.h"

#include <QtCore/QHash>
#include <vector>

namespace sql_value_places {
struct TValueMeetings : TStatement {
    // What the value at a place meets, from least to most.
    enum class TMeets { Nothing, Untyped, Typed };
    std::vector<bool> IsValue;  // a token where a value is bound
    QHash<quint64, bool> Untyped;
    QHash<quint64, TMeets> Meetings;
    QHash<quint64, bool> RowsUntyped;

    QHash<quint64, TMeets> Groups;  // see among

    static quint64 key(size_t a, size_t e) { return (quint64(a) << 32) | quint64(e); }
    // The items of the group at tokens[open] (not a select list).
    std::vector<std::pair<size_t, size_t>> itemsOf(size_t open);

    // Whether tokens[a, e) give a value of no type of their own: a value
    // bound there, NULL, a number written there, and unary signs,
    // parentheses, + - * / %, coalesce, greatest, least, nullif and CASE
    // results of those.
    bool untyped(size_t a, size_t e);

    // Each of the ranges given untyped: what meeting them is.
    TMeets meeting(const std::vector<std::pair<size_t, size_t>>& ranges);

    // The same for a group of ranges a value is one of (by the group's
    // token and what kind of group it is), read once: nothing where the
    // value is alone.
    template <typename F>
    TMeets among(size_t at, int kind, F ranges);

    // Column k of each row of the VALUES at tokens[v], which stands as a
    // derived table: whether all are untyped, and there are two rows at least.
    bool valuesColumnUntyped(size_t v, int k);

    // What the untyped expression at tokens[a, e) meets where it stands:
    // through unary signs and its own parentheses, the other arguments of
    // coalesce, greatest, least and nullif and the other results of a CASE
    // (and then what those meet), the other operands of + - * / % (and what
    // their whole meets), what a comparison, IN, BETWEEN or CASE x WHEN
    // compares it with, the other rows of VALUES standing as a table.
    // Nothing where it is given to a function, a cast, a select list, a
    // LIMIT and the like, which type it as they take it.
    TMeets meets(size_t a, size_t e);

    TMeets meetsOnce(size_t a, size_t e);
};
} // namespace sql_value_places
