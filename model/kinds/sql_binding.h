#pragma once
// Putting the values of a query's SQL parameters into its statement. A
// parameter is a name written in the statement; its value never becomes part
// of the statement's text as it stands:
// - where a value stands (WHERE a = P1), the name becomes a "?" placeholder
//   bound to the value;
// - a quoted text that holds names ('%P1%', 'a''P1') becomes one placeholder
//   bound to the text with each name replaced by its value;
// - where a name stands (ORDER BY P1, FROM P1, t.P1, a "P1" that the dialect
//   reads as a quoted name, a quoted name as an item of a select list), the
//   value goes in as a name quoted by the database's rule (QuotedSqlName,
//   platform/sql_names.h), and only when it is a
//   plain name (letters, digits, "_") or the name of a table or field of the
//   database; any other value is refused; [name] and `name`, where the
//   dialect reads them as names, are names whatever they hold (a quote, a
//   comment mark);
// - a quoted name ("P1", [P1], `P1`) where no name goes (the right side of
//   a comparison, a value list) is bound as a text on a database's own
//   dialect, so a value never turns a comparison into one between two
//   columns; opening a condition (WHERE "P1" = 'x') it names the column;
// - on SQLite a value outside quotes that is a number in the form SQLite
//   writes it ("50", "-3", "1.5") is bound as a number, as the number
//   written there would be; any other spelling ("1.50", "+44", "1e3",
//   "0x10") is bound as a number too unless it is compared with a text
//   column, a quoted text or a text function (also through a subquery, a
//   row or a CASE), or is itself used as a text (||, LIKE, upper(P1)):
//   there it stays the text typed, which a text column then finds
//   (TSqlValuePlaces, sql_comparison.h).
// - on PostgreSQL a value that spells a number given to round, trunc, ceil,
//   floor, power, abs, sqrt, ..., to the operators ^, @, |/ and ||/, or
//   after a unary sign, also through its own parentheses, a CASE's result,
//   coalesce, greatest, least or nullif's first argument, min or max of
//   it alone or the window functions that give it on (lag, lead,
//   first_value, last_value, nth_value), goes in cast to
//   the type of the number written there: CAST(? AS numeric) for "2.5",
//   ".5", "1e1" or a whole number past 64 bits (round(2.5) is 3, as a double
//   2), integer or bigint for a whole number (trunc of an untyped value is
//   refused as ambiguous, @ takes it as a double); so does a value that
//   meets only other values, NULL and numbers written there (P1 < P2,
//   greatest(P1, P2), P1 + P2, P1 / 3, SELECT P1 UNION SELECT P2,
//   P1 = ANY (ARRAY[P2]), P1 IN (SELECT P2)), which untyped PostgreSQL would
//   take as texts ('9' < '10' is false) or refuse as ambiguous, and one
//   given to generate_series, sum or avg (min(P1) < P2, ROW(P1, P2) =
//   ROW(P2, P1), P1 BETWEEN SYMMETRIC P2 AND 0, lag(P1) OVER () < P2 too),
//   and one nothing else types: a column of the statement's result
//   (SELECT P1, SELECT max(P1), SELECT array_agg(P1)) and a subquery's
//   column given on to such a function (SELECT abs(x) FROM (SELECT P1 AS
//   x) s), which PostgreSQL makes a text or cannot type; beside a column, a quoted text or a
//   function's result it stays untyped and takes their type. A value given
//   to concat, concat_ws or format, which take any type, goes in as
//   CAST(? AS text), the text typed; one tested for NULL alone (P1 IS
//   NULL) or given to count, num_nulls or a JSON builder (json_build_object,
//   json_object_agg), which untyped is refused, as the number it spells,
//   else as that text; one given to to_json, to_jsonb, json_agg or
//   array_agg as the number it spells, else untyped, which is refused as a
//   text written in quotes is. A subquery's column compared with a column
//   of a number type (n = (SELECT P1), n IN (SELECT P1 UNION SELECT P2),
//   n < x FROM (SELECT P1 AS x) s), which PostgreSQL would make a text, is
//   the number it spells too, the column's type read from the catalog
//   (TSqlDialect::TableColumns); so is a value compared with such a column
//   itself or with a number function, length, count, sum, avg, min, max,
//   arithmetic or cast to a number type of such columns (n = P1 with 3.50
//   is a numeric comparison, as written), but not what an UPDATE's SET
//   assigns, a value in a row compared with a row nor one beside a column
//   of real (which compares 0.1 written there as a double), which take the
//   column's type; beside a column of real that is CAST(? AS real) in
//   whatever form it meets it (r4 = (SELECT P1), r4 = ANY (ARRAY[P1]), a
//   derived table's column compared with it), so one column finds a value
//   alike in every form. The whole row of a derived table, WITH or VALUES given
//   to a function of any type (row_to_json(s), row_to_json(s.*), to_json(s)) passes its
//   columns on as they are, and the items of a record given to one
//   (row_to_json(ROW(P1, P2))) are the numbers they spell, else
//   CAST(? AS text); percentile_cont takes the number it orders by, a
//   hypothetical-set aggregate (rank(P1) WITHIN GROUP (ORDER BY n))
//   compares its argument with what it orders by, and an aggregate's
//   DISTINCT and ORDER BY leave its arguments as they are.
// Names match left to right as whole words (P1 never inside P10 or xP1), the
// longest at a place first, compared with case; comments are left alone.

#include "model/kinds/sql_comparison.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <utility>
#include <vector>

class QSqlDatabase;

// How a database reads quotes and spells names.
struct TSqlDialect {
    // "..." is a quoted text, not a quoted name.
    bool DoubleQuotedIsText = false;
    // A quoted name holding a parameter where no name goes is bound as a text.
    bool QuotedValueIsText = false;
    // [name] and `name` are quoted names.
    bool BracketsQuoteNames = false;
    bool BackticksQuoteNames = false;
    // A value outside quotes that reads as a number is bound as a number.
    bool BindsNumbers = false;
    // A value that spells a number, given to a function or operator the
    // database has for numeric and for double precision (round, trunc, ^), or
    // meeting only other values and numbers (P1 < P2), is cast to the type of
    // the number written there (PostgreSQL takes an untyped value there as a
    // double or a text, or cannot choose).
    bool NumberArgumentsAreTyped = false;
    // The name quoted for the statement.
    std::function<QString(const QString&)> QuoteName;
    // A table's columns with their declared types (SQLite; on PostgreSQL
    // from the catalog, by the name quoted as the database keeps it, after
    // its schema's where the statement names one); unset where the binding
    // needs none.
    std::function<std::vector<TSqlColumn>(const QString&)> TableColumns;
    // The name as the database spells it (case aside); empty when the
    // database has no table or field of that name.
    std::function<QString(const QString&)> KnownName;
};
// The dialect of db's driver; without a valid handle a standard one that
// knows no names.
TSqlDialect SqlDialectOf(const QSqlDatabase& db);

struct TBoundStatement {
    QString Text;                  // with "?" where the values go
    std::vector<QVariant> Values;  // in placeholder order
    // A parameter whose value could not stand as a name, and the value; the
    // statement is then unusable.
    QString RefusedName;
    QString RefusedValue;
};

// values: each used name with its value (the first pair of a name counts).
TBoundStatement BindSQLParameters(const QString& sql, const std::vector<std::pair<QString, QString>>& values,
                                  const TSqlDialect& dialect);
// Whether name occurs in sql where BindSQLParameters, read by the same
// dialect, puts a value for it.
bool SQLUsesParameter(const QString& sql, const QString& name, const TSqlDialect& dialect = TSqlDialect());
