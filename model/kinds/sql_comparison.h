#pragma once
// How SQLite takes a value bound into a statement. A bound value has no
// type affinity: SQLite compares a text with a number by kind (every number
// is less than every text) unless the other side brings an affinity (a
// column's declared type, a CAST) that converts it. So a value that spells
// a number is bound as a number, the way the same number written into the
// statement compares, except where it is compared with, or used as, a text:
// beside a column whose declared type makes it a text column (CHAR, CLOB,
// TEXT and no INT), a quoted text, a text function's result or argument
// (upper, trim, substr, replace, printf, ||, LIKE, GLOB, max or min beside
// a text or a text column, ...) or a CAST to a
// text type (CAST(P1 AS TEXT)); a CAST to BLOB is what it is compared with,
// of a text column a text column (CAST(P1 AS BLOB) = CAST(txt AS BLOB)),
// also through coalesce, ifnull, nullif, iif or CASE (CAST(coalesce(txt, '')
// AS BLOB)); a BLOB column, which holds bytes, takes a number.
// There it stays the text typed, which a text
// column then finds as it is ("3.50", "+3", "007"). A column of a derived
// table or of WITH is what it selects (a text column's alias is a text
// column), a column named in a subquery the innermost FROM's that has it,
// and a name no FROM gives in WHERE, GROUP BY, HAVING or ORDER BY the
// select list's item of that alias. A column of no declared type, a view's
// computed column, an alias of a calculation, CASE, coalesce, max and any
// other expression whose type the statement does not show take a number.
//
// A value also meets what it is compared with or stored in through what
// passes it on unchanged: a subquery's result (txt IN (SELECT P1), txt =
// (SELECT P1), IN (VALUES (P1))), a column of a derived table or of WITH
// where the statement names it (txt = s.x), a row of values ((txt, n) =
// (P1, P2)), a CASE (CASE txt WHEN P1, txt = CASE ... THEN P1 END), coalesce,
// and INSERT ... SELECT into a text column (also INSERT INTO name AS alias,
// UPDATE OR IGNORE name).
//
// The statement is read once (TSqlValuePlaces); each place is then judged
// from the tokens around it, so binding is linear in the statement's length.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct TSqlQuoting {
    bool BracketsQuoteNames = false;  // [name]
    bool BackticksQuoteNames = false; // `name`
};

// A table's (or view's) columns in order with their declared types; empty
// when there is no such table.
struct TSqlColumn {
    QString Name;
    QString DeclaredType;
};
using TSqlTableColumns = std::function<std::vector<TSqlColumn>(const QString& table)>;

// Whether a declared type gives a column SQLite's text affinity.
bool IsTextAffinity(const QString& declaredType);

// How a value is taken where it stands, from least to most text: compared
// with a number or something of no shown type; beside a text column (or a
// CAST to a text type, or a column of a type the binding cannot learn),
// whose affinity turns a bound number into its text; used as a text itself,
// where only a bound text is one.
enum class TSqlValueUse { Number, TextColumn, Text };

// What a value reaches where it is passed on unchanged through unary signs,
// its own parentheses, a CASE's result, an argument a function gives as it
// is (ArgumentFate: coalesce, greatest, least, nullif's first, min or max of
// it alone, lag, lead, first_value, ...) (round(P1), power(-P1, 2),
// round((P1)), round(coalesce(P1, 0)), 2 ^ CASE WHEN b THEN P1 END,
// round(max(P1)), round(lag(P1) OVER ())).
struct TSqlValueReach {
    QString Function;  // the function it is then a whole argument of, upper-cased; empty where none
    QString Operator;  // the operator it is then an operand of: "^" on either side, or one written before it (@, |/); empty where none
    int Signs = 0;     // the unary signs on the way
    int Folded = 0;    // the minus signs right before it, through parentheses alone, which PostgreSQL reads
                       // with a number written there: -(2147483648) is an integer
    bool TestedForNull = false;  // it is alone tested for NULL (P1 IS NULL, (P1) NOTNULL), which gives it no type
    bool InRow = false;          // it is an item of a row (ROW(P1, P2), (P1, P2)), which untyped is refused where nothing types it
};

class TSqlValuePlaces {
public:
    // columns: the declared types of the tables the statement names; without
    // it every column counts as a text column. values: where the statement's
    // values are bound (sql[start, end) each), which NumberMeeting knows.
    TSqlValuePlaces(const QString& sql, const TSqlQuoting& quoting, TSqlTableColumns columns,
                    const std::vector<std::pair<qsizetype, qsizetype>>& values = {});
    ~TSqlValuePlaces();
    // How the value standing at sql[start, end) (outside quotes) is taken.
    TSqlValueUse Use(qsizetype start, qsizetype end);
    // What the value standing at sql[start, end) (outside quotes) reaches.
    TSqlValueReach Reach(qsizetype start, qsizetype end) const;
    // How PostgreSQL takes the value bound at sql[start, end) as a number.
    // Number where it meets other values and
    // nothing that has a type of its own: only other values bound, NULL and
    // numbers written in the statement, through unary signs, parentheses,
    // + - * / %, comparisons (IS DISTINCT FROM too), IN, BETWEEN (SYMMETRIC
    // too), CASE (its results also where the CASE is an operand), coalesce,
    // greatest, least, nullif, the aggregates min, max, sum and avg (FILTER
    // and OVER after them too), percentile_disc and mode of the value they
    // order by (WITHIN GROUP (ORDER BY x)), the number functions of those
    // and the functions of any type (to_json, num_nulls), count (a
    // number), the same column of the arms of a UNION and of the rows of
    // VALUES, the elements of an ARRAY, the same place of rows compared
    // ((a, b), ROW(a, b); a row and each row of the list after IN), a
    // subquery's column where it is compared and a derived (also LATERAL)
    // table's or WITH's column where the statement names it (P1 < P2,
    // greatest(P1, P2), P1 BETWEEN P2 AND 1000, coalesce(P1, 0) * 1,
    // SELECT P1 UNION SELECT P2, P1 = ANY (ARRAY[P2]), P1 IN (SELECT P2),
    // min(P1) < P2, ROW(P1, P2) = ROW(P2, P1), CASE WHEN b THEN P1 END < P2,
    // (SELECT max(x) FROM (VALUES (P1)) AS v(x)) < P2, ROW(P1, 1) IN
    // (ROW(P2, 1)), max(P1) FILTER (WHERE b) < P2, abs(max(P1)) < P2,
    // count(*) < P2).
    // A column, a quoted text, a function's result or a cast met anywhere
    // on the way gives a type, and so does any other operator.
    // Besides those, a value that is a subquery's, a derived table's or
    // WITH's column (also through max, coalesce, ...) may meet columns of a
    // number type (smallint, integer, bigint, numeric, real, double
    // precision) of the tables the statement names, where columns tells
    // their types (PostgreSQL's catalog, names spelt as the database keeps
    // them), as a number written there would: n = (SELECT P1),
    // n IN (SELECT P1), n < x FROM (SELECT P1 AS x) s; so may a number
    // function, length, count, sum, avg, min or max of such columns, their
    // arithmetic or a cast to a number type (abs(n) = (SELECT P1),
    // n + (SELECT P1) = 5, n::numeric = (SELECT P1)). Beside such a column
    // itself (n = P1, abs(n) < P1) a value is the number it spells too,
    // except in a row compared with a row (ROW(txt, n) = ROW(P1, P2)) and
    // in what an UPDATE's SET assigns (SET n = P1, SET n = n + P1), where
    // it takes the column's type, and beside a column of real (float4),
    // which PostgreSQL compares with a decimal written there as a double:
    // there too it takes the column's type (r4 = P1 finds 0.1).
    // Real where it meets such a column of real, or an expression of it
    // without double precision, in whatever form (r4 = P1, r4 =
    // (SELECT P1), r4 = ANY (ARRAY[P1]), a derived table's column beside
    // r4): it is the real it spells, as where it meets it directly, so one
    // column finds a value alike whatever form the comparison takes. None
    // elsewhere: it takes the type of what it meets.
    enum class TNumberMeeting { None, Number, Real };
    TNumberMeeting NumberMeeting(qsizetype start, qsizetype end);

private:
    struct TReading;
    std::unique_ptr<TReading> reading_;
};

// The functions PostgreSQL has for numeric and for double precision (round,
// trunc, ceil, ceiling, floor, power, pow, abs, sign, sqrt, exp, ln, log,
// log10, mod), by their upper-cased names: of numbers they give a number.
bool IsNumberFunction(const QString& name);

// How PostgreSQL takes a value given to a function it has for values of any
// type, by the function's upper-cased name: as it is typed, so untyped it
// is refused, and a subquery's column is a text there. Variadic ones (count,
// num_nulls, num_nonnulls, json_build_object, json_object_agg, ...) take a
// text written in quotes as a text; Polymorphic ones (to_json, to_jsonb,
// array_agg, json_agg, jsonb_agg) refuse it as they refuse a value of no
// type; None for any other function.
enum class TSqlAnyType { None, Variadic, Polymorphic };
TSqlAnyType AnyTypeFunction(const QString& name);

// What a function's result is of its argument k, by the function's
// upper-cased name, in the one list both dialects read:
// - Given: that argument as it is (coalesce, ifnull, greatest, least, min,
//   max, nullif's first, iif's results, and the window functions lag and
//   lead (the value and its default, not the offset), first_value,
//   last_value and nth_value (not the place));
// - Compared: compared with the one given (nullif's second);
// - Gathered: of that argument's type, gathered from its values (sum, avg,
//   array_agg);
// - Other: anything else (an offset, a condition, any other function).
enum class TSqlArgumentFate { Other, Compared, Gathered, Given };
TSqlArgumentFate ArgumentFate(const QString& function, int argument);

// A value that spells a number as SQLite reads one written into a
// statement: blanks around it, a sign, digits with a decimal point and an
// exponent ("3.50", "+3", " 3", "3.", ".5", "1e3") or a hexadecimal whole
// number ("0x10"): a whole number within 64 bits as one, any other number as
// a double, past a double's range an infinity ("1e400") and below it zero
// ("1e-400"). Blanks are those of a statement (no vertical tab), digits
// ASCII ones. Null when it is no number.
QVariant SqliteNumberOf(const QString& value);
