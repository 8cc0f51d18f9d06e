// Parameter values given to PostgreSQL's numeric functions find what the same
// value written into the statement finds: a decimal written there is a
// numeric (round(2.5) is 3), so a decimal bound there is one too, where an
// untyped value would be taken as a double (round half to even: 2); a whole
// number is an integer, of which trunc and a sign are not ambiguous.

#include "model/kinds/sql_binding.h"
#include "tests/support/pg_server.h"
#include "tests/support/sql_rows_text.h"
#include "tests/support/sql_value_pairs.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <span>

namespace {
class PgValues : public testing::Test {
protected:
    void SetUp() override {
        TPgServer& server = SharedPgServer();
        ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
        db_ = server.AddDatabase(QStringLiteral("pg-values"));
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
        exec("DROP TABLE IF EXISTS pv");
        exec("CREATE TABLE pv (id int PRIMARY KEY, n int, r float8, d numeric(12, 4), txt text)");
        exec("INSERT INTO pv SELECT i, i, i + 0.5, i + 0.25, i::text FROM generate_series(-4, 20) AS i");
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pg-values"));
    }
    void exec(const char* sql) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    std::string rows(const QString& sql, const std::vector<QVariant>& values = {}) { return SqlRowsText(db_, sql, values); }
    // Each statement with each value bound where P1 stands finds what it
    // finds with the value written there.
    void expectFoundAsWritten(std::span<const char* const> shapes, std::span<const char* const> values) {
        for (const char* shape : shapes)
            for (const char* value : values) {
                const QString sql = QString::fromLatin1(shape);
                const QString v = QString::fromLatin1(value);
                SCOPED_TRACE(std::string(shape) + " with '" + value + "'");
                const std::string expected =
                    rows(QString(sql).replace(QRegularExpression(QStringLiteral("\\bP1\\b")), u'(' + v + u')'));
                const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), v}}, SqlDialectOf(db_));
                ASSERT_TRUE(b.RefusedName.isEmpty());
                EXPECT_EQ(rows(b.Text, b.Values), expected);
            }
    }

    QSqlDatabase db_;
};

// Whether a value spells a number PostgreSQL reads written in a statement.
bool spellsNumber(const QString& v) {
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*)")));
    return number.match(v).hasMatch();
}
} // namespace

// Each function PostgreSQL has for numeric and for double precision, with
// the value alone, after a sign, beside another argument, in the select list
// and in a condition, against the statement with the value written in.
TEST_F(PgValues, ANumberGivenToANumericFunctionIsTheNumberWrittenThere) {
    const char* shapes[] = {
        "SELECT id FROM pv WHERE n = round(P1) ORDER BY id",
        "SELECT id FROM pv WHERE n = round(-P1) ORDER BY id",
        "SELECT id FROM pv WHERE n = round(+P1) ORDER BY id",
        "SELECT id FROM pv WHERE d = round(P1, 2) ORDER BY id",
        "SELECT id FROM pv WHERE n = trunc(P1) ORDER BY id",
        "SELECT id FROM pv WHERE n = ceil(P1) ORDER BY id",
        "SELECT id FROM pv WHERE n = ceiling(P1) ORDER BY id",
        "SELECT id FROM pv WHERE n = floor(P1) ORDER BY id",
        "SELECT id FROM pv WHERE n = sign(P1) ORDER BY id",
        "SELECT id FROM pv WHERE r < power(P1, 2) ORDER BY id",
        "SELECT id FROM pv WHERE r < pow(2, P1) ORDER BY id",
        "SELECT id FROM pv WHERE d = abs(P1) ORDER BY id",
        "SELECT id FROM pv WHERE d = mod(P1, 7) ORDER BY id",
        "SELECT round(P1), trunc(P1, 1), abs(P1), sqrt(abs(P1)), exp(trunc(P1) / 100), power(P1, 3)",
        "SELECT ln(abs(P1) + 1), log(abs(P1) + 1), log10(abs(P1) + 1), floor(P1), ceil(P1), sign(P1)",
        "SELECT round(P1) = round(P1 * 1.0), pg_typeof(round(P1))",
        // in parentheses of its own, signs before them, blanks before the call
        "SELECT id FROM pv WHERE 3 = round((P1)) ORDER BY id",
        "SELECT round(((P1))), round ((P1)), round(-(P1)), round(+(-P1)), trunc((P1), 1), power((P1), 2)",
        "SELECT round(P1) + round((P1)), round(P1, (1)), round(( P1 ))",
        // a minus before it anywhere, which PostgreSQL cannot choose an operator for
        // untyped (as numerics: a minus written before a number at a type's end
        // makes it the narrower type, which a bound value cannot be cast to)
        "SELECT (- P1)::numeric, (-P1 + 1)::numeric, 10.0 - -P1, -P1 * 1.0",
        "SELECT id FROM pv WHERE 0 > -P1 ORDER BY id",
        "SELECT id FROM pv WHERE d < -(P1) ORDER BY id",
    };
    const char* values[] = {"2.5",  "0.5", ".5",   "3.",        "-2.5",  "+2.5", " 2.5 ", "1e1", "2.5e0", "12.3456",
                            "2.25", "3",   "-3",   "0.1000000000000000055511151231257827", "99999999999999999999.5",
                            "99999999999999999999", "-4.5", "2147483648", "-2147483648", "-2147483649", "9223372036854775808", "-9223372036854775808", "007", "-0"};
    expectFoundAsWritten(shapes, values);
}

// Elsewhere a value keeps taking the type of what it is compared with, and
// a text stays a text.
TEST_F(PgValues, AValueElsewhereTakesTheTypeItIsComparedWith) {
    const struct {
        const char* sql;
        const char* value;
        const char* found;
    } cases[] = {
        {"SELECT id FROM pv WHERE txt = P1", "2.50", ""},
        {"SELECT id FROM pv WHERE txt = P1", "2", "2"},
        {"SELECT id FROM pv WHERE upper(txt) = P1", "2", "2"},
        {"SELECT id FROM pv WHERE d = P1", "2.2500", "2"},
        {"SELECT id FROM pv WHERE r = P1", "2.5e0", "2"},
        {"SELECT id FROM pv WHERE round(d) = P1", "2", "2"},
        {"SELECT id FROM pv WHERE n = round(P1)", "abc", "error: ERROR:  invalid input syntax for type double precision: \"abc\""},
        {"SELECT id FROM pv WHERE n = round(P1)", "2", "2"},
        {"SELECT id FROM pv WHERE n = round('P1')", "2.5", "2"},
        // compared within what passes a value on to a numeric function
        {"SELECT round(CASE WHEN txt = P1 THEN 1 ELSE 0 END) FROM pv WHERE id = 2", "2.50", "0"},
        {"SELECT round(coalesce(nullif(txt, P1), '0')::int) FROM pv WHERE id = 2", "2", "0"},
        {"SELECT round(CASE P1 WHEN txt THEN 1 ELSE 0 END) FROM pv WHERE id = 2", "2", "1"},
    };
    for (const auto& c : cases) {
        const TBoundStatement b =
            BindSQLParameters(QString::fromLatin1(c.sql), {{QStringLiteral("P1"), QString::fromLatin1(c.value)}}, SqlDialectOf(db_));
        EXPECT_EQ(rows(b.Text, b.Values), c.found) << c.sql << " with '" << c.value << "'";
    }
}

// A number passed on unchanged (its own parentheses, a CASE's result,
// coalesce, nullif, greatest, least) to a numeric function, and a number
// given to an operator PostgreSQL has for numeric and for double precision
// or for each width of whole number (^, @, a unary sign), is the number
// written there too.
TEST_F(PgValues, ANumberPassedOnToANumericFunctionOrOperatorIsTheNumberWrittenThere) {
    const char* shapes[] = {
        "SELECT round(CASE WHEN true THEN P1 END), round(CASE WHEN false THEN 0 ELSE P1 END, 1)",
        "SELECT round(CASE WHEN n > 0 THEN P1 ELSE -P1 END) FROM pv WHERE id = 3",
        "SELECT round(CASE id WHEN 3 THEN P1 END) FROM pv WHERE id = 3",
        "SELECT round(coalesce(P1, 0)), round(coalesce(NULL, P1)), trunc(nullif(P1, 0), 1), abs(greatest(P1, -1))",
        "SELECT round(least((P1), 100)), ceil(-coalesce(P1, 0)), floor((CASE WHEN true THEN (P1) END))",
        "SELECT abs(coalesce(CASE WHEN true THEN P1 END, 0)), power(coalesce(P1, 1), 2)",
        "SELECT id FROM pv WHERE n = round(coalesce(P1, 0)) ORDER BY id",
        "SELECT id FROM pv WHERE n = round(CASE WHEN id > 0 THEN P1 END) ORDER BY id",
        "SELECT 2 ^ P1, P1 ^ 2, P1 ^ 0.5, (P1) ^ 1, 2 ^ -P1, 2 ^ (P1), round(P1 ^ 2, 2)",
        "SELECT 2 ^ CASE WHEN true THEN P1 END, coalesce(P1, 0) ^ 2",
        "SELECT @ P1, @(P1), @ coalesce(P1, 0), |/ @ P1, ||/ P1, @ - - P1",
        "SELECT + P1, - + P1, (+P1), -(-(P1)), - -P1 - - + P1",
        "SELECT id FROM pv WHERE r < 2 ^ P1 ORDER BY id",
        "SELECT id FROM pv WHERE d > @ P1 ORDER BY id",
    };
    const char* values[] = {"2.5",  "0.5", ".5", "3.", "-2.5", "+2.5", " 2.5 ", "1e1", "2.50", "0.125", "3",
                            "-3",   "+3",  "7",  "2147483648", "-2147483648", "3000000000", "9223372036854775808",
                            "99999999999999999999.5", "-0", "007"};
    expectFoundAsWritten(shapes, values);
}

// Values that meet only each other, NULL or numbers written in the statement
// are the numbers written there, each of the type written there would give:
// 9 < 10 holds, as '9' < '10' would not. A value that does not spell a
// number stays a text, as the same text written in quotes; beside a column
// or a text function the values take its type.
TEST_F(PgValues, ValuesMeetingOnlyEachOtherAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT greatest(P1, P2), least(P1, P2)", true},
        {"SELECT max(x) FROM (VALUES (P1), (P2)) AS v(x)", true},
        {"SELECT x FROM (VALUES (P1, 1), (P2, 2)) AS v(x, y) ORDER BY y", true},
        {"SELECT CASE WHEN true THEN P1 ELSE P2 END", true},
        {"SELECT (P1 - P2) / 2", true},
        {"SELECT round(greatest(P1, P2))", true},
        // a value meeting only numbers written there, passed on to round
        {"SELECT round(CASE WHEN true THEN P1 END + 0)", true},
        {"SELECT round(coalesce(P1, 0) * 1), round(coalesce(P2, 0)::numeric)", true},
        // beside a text column or a text function the values stay texts
        {"SELECT id FROM pv WHERE txt IN (P1, P2) ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt = coalesce(P1, P2) ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt BETWEEN P1 AND P2 ORDER BY id", false},
        {"SELECT id FROM pv WHERE P1 || P2 = txt ORDER BY id", false},
        {"SELECT id FROM pv WHERE CASE P1 WHEN P2 THEN txt END = txt ORDER BY id", true},
        {"SELECT id FROM pv WHERE upper(P1) = P2 ORDER BY id", false},
    };
    ExpectPairsFoundAsWritten(db_, kValuesMeeting, kValuePairs, spellsNumber, true);
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// The same where values meet each other only through what PostgreSQL types
// on its own: the arms of a UNION, the rows of VALUES, the elements of an
// ARRAY, a row compared with a row, a subquery's column (IN, ANY, ALL, a
// scalar subquery, a derived table or WITH and the names of its columns),
// IS DISTINCT FROM and generate_series, which cannot choose between its
// kinds of numbers for values of no type;
// and a value given to concat or format, which take any type and so cannot
// type a value bound there, is the text typed, as written in quotes.
TEST_F(PgValues, ValuesMeetingThroughUnionsRowsArraysAndSubqueriesAreTheNumbersWrittenThere) {
    exec("DROP TABLE IF EXISTS pins");
    exec("CREATE TABLE pins (n int)");
    const TPairShape shapes[] = {
        {"SELECT P1 UNION SELECT P2 ORDER BY 1", true},
        {"SELECT P1 UNION ALL SELECT P2 UNION SELECT 7 ORDER BY 1", true},
        {"SELECT P1 AS a, 1 UNION SELECT P2, 2 ORDER BY 1, 2", true},
        {"VALUES (P1), (P2) ORDER BY 1", true},
        {"SELECT P1 UNION VALUES (P2) ORDER BY 1", true},
        {"SELECT unnest(ARRAY[P1, P2]) ORDER BY 1", true},
        {"SELECT ARRAY[P1, P2, NULL]", true},
        {"SELECT max(x) FROM (SELECT P1 AS x UNION ALL SELECT P2) AS u", true},
        {"SELECT x FROM (SELECT P1 AS x UNION SELECT P2) AS u WHERE x < 10 ORDER BY x", true},
        {"SELECT x FROM (VALUES (P1)) AS v(x) WHERE x < P2", true},
        {"SELECT v.x FROM (VALUES (P1, 1), (P2, 2)) v (x, y) WHERE v.x > 2 ORDER BY y", true},
        {"WITH w(x) AS (VALUES (P1), (P2)) SELECT max(x), min(x) FROM w", true},
        {"WITH w AS (SELECT P1 AS x) SELECT x FROM w WHERE x < P2", true},
        {"SELECT 1 WHERE (P1, 1) < (P2, 1)", true},
        {"SELECT 1 WHERE (P1, P2) = (P2, P1)", true},
        {"SELECT 1 WHERE (P1, 0) IN (SELECT P2, 0)", true},
        {"SELECT 1 WHERE P1 < ALL (VALUES (P2))", true},
        {"SELECT 1 WHERE P1 < ANY (VALUES (P2), (5))", true},
        {"SELECT 1 WHERE P1 IN (SELECT P2)", true},
        {"SELECT 1 WHERE P1 NOT IN (SELECT P2 UNION SELECT 3)", true},
        {"SELECT 1 WHERE P1 = ANY (ARRAY[P2])", true},
        {"SELECT 1 WHERE P1 <> ALL (ARRAY[P2, 3])", true},
        {"SELECT 1 WHERE P1 < (SELECT P2)", true},
        {"SELECT (SELECT P1) + (SELECT P2)", true},
        {"SELECT 1 WHERE EXISTS (SELECT 1 WHERE P1 < P2)", true},
        {"INSERT INTO pins (n) SELECT P1 UNION ALL SELECT P2 RETURNING n", true},
        {"SELECT 1 WHERE P1 IS DISTINCT FROM P2", true},
        {"SELECT 1 WHERE P1 IS NOT DISTINCT FROM (P2)", true},
        {"SELECT concat(P1, P2), concat_ws('-', P1, P2), format('%s/%s', P1, P2)", false},
        // beside a text column they take its type, as before
        {"SELECT id FROM pv WHERE txt IN (SELECT P1 UNION SELECT P2) ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt = ANY (ARRAY[P1, P2]) ORDER BY id", false},
        {"SELECT id FROM pv, (VALUES (P1), (P2)) AS v(x) WHERE x = txt ORDER BY id", false},
        {"SELECT id FROM pv WHERE (txt, txt) = (P1, P2) ORDER BY id", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
    // a series between two values, of a few members
    const TPairShape series[] = {{"SELECT count(*), sum(g) FROM generate_series(P1, P2) AS g", true},
                                 {"SELECT count(*) FROM generate_series(P1, P2, 2)", true}};
    const TValuePair near[] = {{"9", "10"}, {"3.0", "7"}, {"-1", "1e1"}, {"2.50", "2.5"}, {"007", "9"}, {"1", "abc"}, {"", "3"}};
    ExpectPairsFoundAsWritten(db_, series, near, spellsNumber, true);
}


// The same through what passes a value on as it is where PostgreSQL reads
// it: min, max, sum and avg of a value (also in a scalar subquery over
// VALUES or a derived table), the results of a CASE standing as an operand,
// the members of ROW(...) compared pairwise, and BETWEEN SYMMETRIC, which
// compares as BETWEEN does; beside a text column they stay texts. A value
// summed or averaged alone is the number written there, as one given to
// generate_series: PostgreSQL cannot choose which sum an untyped value takes.
TEST_F(PgValues, ValuesMeetingThroughAggregatesCaseRowsAndBetweenSymmetricAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        // aggregates of a value
        {"SELECT min(P1) < P2", true},
        {"SELECT P1 < max(P2), max(P1) >= min(P2)", true},
        {"SELECT sum(P1) < P2, avg(P2) > P1", true},
        {"SELECT sum(P1), avg(P2), sum(-P1)", true},
        {"SELECT round(max(P1)), trunc(min(P2), 1)", true},
        {"SELECT coalesce(max(P1), 0) < P2, greatest(min(P1), P2), max(coalesce(P1, 0)) = min(P2)", true},
        {"SELECT 1 WHERE (SELECT max(x) FROM (VALUES (P1)) AS v(x)) < P2", true},
        {"SELECT 1 WHERE P1 < (SELECT min(x) FROM (VALUES (P2), (3)) AS v(x))", true},
        {"SELECT 1 WHERE (SELECT max(P1)) = (SELECT min(P2))", true},
        {"SELECT max(x) < P2 FROM (VALUES (P1)) AS v(x)", true},
        {"SELECT -max(P1) < P2, (SELECT sum(x) FROM (VALUES (P1)) AS v(x)) < P2", true},
        {"SELECT max(y) FROM (SELECT sum(x) AS y FROM (VALUES (P1), (P2)) AS v(x)) AS s", true},
        {"WITH w AS (SELECT max(x) AS m FROM (VALUES (P1)) AS v(x)) SELECT 1 FROM w WHERE m < P2", true},
        // CASE results standing as an operand
        {"SELECT CASE WHEN true THEN P1 END < P2", true},
        {"SELECT P2 > CASE WHEN false THEN 0 ELSE P1 END", true},
        {"SELECT CASE WHEN true THEN P1 END + 1 < P2 + 1", true},
        {"SELECT P1 = CASE WHEN true THEN P2 END, CASE WHEN true THEN P1 END IS DISTINCT FROM P2", true},
        {"SELECT CASE WHEN P1 < P2 THEN CASE WHEN true THEN P1 END END < P2", true},
        {"SELECT 1 WHERE CASE P1 WHEN 3 THEN P2 ELSE P1 END IN (P2, 9)", true},
        {"SELECT 1 WHERE CASE WHEN true THEN P1 END BETWEEN P2 AND 100", true},
        // rows compared member by member
        {"SELECT 1 WHERE ROW(P1, P2) = ROW(P2, P1)", true},
        {"SELECT 1 WHERE ROW(P1, 1) < ROW(P2, 1)", true},
        {"SELECT 1 WHERE ROW(P1) = ROW(P2)", true},
        {"SELECT 1 WHERE (P1, 0) <= ROW(P2, 0)", true},
        {"SELECT 1 WHERE ROW(P1, 0) IN (SELECT P2, 0)", true},
        {"SELECT 1 WHERE ROW(P1, P2) IN (VALUES (P2, P1))", true},
        {"SELECT 1 WHERE (SELECT P1, P2) = ROW(P2, P1)", true},
        {"SELECT 1 WHERE ROW(CASE WHEN true THEN P1 END, max(P2)) <> ROW(P2, P1)", true},
        {"SELECT 1 WHERE ROW(P1, P2) IS DISTINCT FROM ROW(P2, P1)", true},
        {"SELECT 1 WHERE (P1, 1) IS NOT DISTINCT FROM ROW(P2, 1)", true},
        // BETWEEN SYMMETRIC and ASYMMETRIC
        {"SELECT 1 WHERE P1 BETWEEN SYMMETRIC P2 AND 0", true},
        {"SELECT 1 WHERE P1 NOT BETWEEN SYMMETRIC 0 AND P2", true},
        {"SELECT 1 WHERE 5 BETWEEN SYMMETRIC P1 AND P2", true},
        {"SELECT 1 WHERE P1 BETWEEN ASYMMETRIC P2 AND 100", true},
        {"SELECT max(P1) BETWEEN SYMMETRIC P2 AND 0, P1 NOT BETWEEN SYMMETRIC P2 AND 1000", true},
        // beside a text column they stay texts
        {"SELECT id FROM pv WHERE txt = (SELECT max(P1)) OR txt = (SELECT min(P2)) ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt IN (SELECT min(x) FROM (VALUES (P1), (P2)) AS v(x)) ORDER BY id", false},
        {"SELECT id FROM pv WHERE CASE WHEN id > 0 THEN P1 ELSE P2 END = txt ORDER BY id", false},
        {"SELECT id FROM pv WHERE ROW(txt, txt) = ROW(P1, P2) ORDER BY id", false},
        {"SELECT id FROM pv WHERE ROW(txt, n) = ROW(P1, P2) ORDER BY id", false},
        {"SELECT id FROM pv WHERE ROW(txt, 1) IS NOT DISTINCT FROM ROW(P1, 1) ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt BETWEEN SYMMETRIC P1 AND P2 ORDER BY id", false},
        {"SELECT id FROM pv WHERE P1 BETWEEN SYMMETRIC txt AND P2 ORDER BY id", false},
        {"SELECT max(txt) < P1, min(txt) > P2 FROM pv", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// The same through a row in a list of rows after IN, an aggregate with a
// FILTER or OVER clause, which leaves its value as it is, count, which is a
// bigint (so what it is compared with is a number), and a numeric function
// of an aggregate, which keeps the aggregate's value a value; nested too.
// Beside a text column they stay texts.
TEST_F(PgValues, ValuesMeetingThroughRowListsFiltersWindowsAndCountsAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        // a row in a list of rows
        {"SELECT ROW(P1, P2) IN (ROW(P2, P1))", true},
        {"SELECT ROW(P1, 1) NOT IN (ROW(P2, 1), ROW(0, 0))", true},
        {"SELECT (P1, P2) IN ((P2, P1), (1, 2))", true},
        {"SELECT (P1, 0) IN (ROW(P2, 0)), ROW(P1, 0) IN ((P2, 0))", true},
        {"SELECT 1 WHERE ROW(P1, P2) IN (ROW(P2, P1), ROW(3, 3))", true},
        {"SELECT ROW(P1, P2) NOT IN (ROW(P2, P1), ROW(P1, P2))", true},
        // an aggregate with FILTER or OVER
        {"SELECT max(P1) FILTER (WHERE true) < P2", true},
        {"SELECT sum(P1) OVER () < P2", true},
        {"SELECT min(P1) FILTER (WHERE true) OVER () = P2", true},
        {"SELECT avg(P1) OVER (ORDER BY 1) <= P2, P2 > max(P1) OVER (PARTITION BY 1)", true},
        {"SELECT max(P1) OVER w < P2 WINDOW w AS ()", true},
        {"SELECT 1 HAVING max(P1) FILTER (WHERE true) < P2", true},
        {"SELECT (SELECT count(*) FROM pv ORDER BY 1) < P1, P2 > P1", true},
        {"SELECT coalesce(max(P1) FILTER (WHERE false), P2) < P1", true},
        // count
        {"SELECT count(P1) < P2", true},
        {"SELECT count(*) < P2, count(DISTINCT P1) = P2, P1 >= count(P2)", true},
        {"SELECT count(P1) FILTER (WHERE true) + P2, count(P1) OVER () * P2", true},
        {"SELECT 1 HAVING count(*) BETWEEN P1 AND P2", true},
        {"SELECT count(P1) IN (P2, 1), greatest(count(P1), P2)", true},
        // a numeric function of an aggregate
        {"SELECT abs(max(P1)) < P2", true},
        {"SELECT abs(sum(P1) OVER ()) < P2, round(min(P1)) = P2", true},
        {"SELECT P2 > ceil(max(P1) FILTER (WHERE true)), floor(-avg(P1)) < P2", true},
        {"SELECT trunc(abs(max(P1)), 1) <= P2, sign(sum(P1)) = sign(P2)", true},
        // nested
        {"SELECT ROW(max(P1) FILTER (WHERE true), count(P1)) IN (ROW(P2, 1))", true},
        {"SELECT abs(sum(P1) OVER ()) < (SELECT count(P2)) + P2", true},
        {"SELECT CASE WHEN true THEN abs(max(P1)) END < P2", true},
        {"SELECT 1 WHERE (SELECT max(x) FILTER (WHERE true) FROM (VALUES (P1)) AS v(x)) < P2", true},
        // beside a text column they stay texts
        {"SELECT id FROM pv WHERE ROW(txt, txt) IN (ROW(P1, P2)) ORDER BY id", false},
        {"SELECT id FROM pv WHERE ROW(txt, 0) IN (ROW(P1, 0), ROW(P2, 0)) ORDER BY id", false},
        {"SELECT max(txt) FILTER (WHERE true) < P1, min(txt) OVER () = P2 FROM pv WHERE id = 2", false},
        {"SELECT id FROM pv WHERE txt IN (SELECT max(P1) FILTER (WHERE true)) ORDER BY id", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
    const TValuePair near[] = {{"-1", "1e1"}, {"12", "12"}, {"2.50", "2.5"}, {"-2.5", "-3"}};
    ExpectPairsFoundAsWritten(db_, shapes, near, spellsNumber, true);
}

// The same through what gives a value on as it is where nothing else types
// it: the window functions lag, lead (the value and its default),
// first_value, last_value and nth_value, the aggregates min, max and
// array_agg, coalesce, greatest and least of it alone, a column of the
// statement's result, and a column of a derived table, of WITH or of a
// scalar subquery (which PostgreSQL makes a text where nothing in it types
// the value) given on to a function for numbers. Beside a text column or a
// text function they stay texts.
TEST_F(PgValues, ValuesGivenOnByWindowFunctionsAggregatesAndSubqueriesAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        // window functions
        {"SELECT lag(P1) OVER (), lead(P2) OVER ()", true},
        {"SELECT lag(P1, 0) OVER () < P2, lead(P2, 0) OVER () > P1", true},
        {"SELECT lag(P1, 1, P2) OVER (), lead(P1, 1, 0) OVER ()", true},
        {"SELECT first_value(P1) OVER () < P2, last_value(P2) OVER (ORDER BY 1) = P1", true},
        {"SELECT nth_value(P1, 1) OVER () >= P2, first_value(P2) OVER w WINDOW w AS ()", true},
        {"SELECT round(lag(P1, 0) OVER ()), abs(first_value(P2) OVER ()), -last_value(P1) OVER ()", true},
        {"SELECT coalesce(lag(P1) OVER (), P2), greatest(first_value(P1) OVER (), P2)", true},
        // aggregates and the like of a value alone, and the value alone
        {"SELECT max(P1), min(P2)", true},
        {"SELECT max(P1) FILTER (WHERE true), min(P2) OVER ()", true},
        {"SELECT array_agg(P1), array_agg(P2) FILTER (WHERE true)", true},
        {"SELECT array_agg(P1) < ARRAY[P2]", true},
        {"SELECT coalesce(P1), greatest(P2), least(P1, NULL)", true},
        {"SELECT P1, P2", true},
        {"SELECT P1 AS a, (SELECT P2) AS b", true},
        {"SELECT max(P1) UNION ALL SELECT P2", true},
        // a derived table's, WITH's or a scalar subquery's column
        {"SELECT x, y FROM (SELECT P1 AS x, P2 AS y) AS s", true},
        {"SELECT * FROM (SELECT P1 AS x, P2) AS s", true},
        {"SELECT abs(x), round(s.y) FROM (SELECT P1 AS x, P2 AS y) AS s", true},
        {"SELECT abs(x) < P2 FROM (SELECT max(P1) AS x) AS s", true},
        {"SELECT x FROM (SELECT x FROM (SELECT P1 AS x) AS i) AS o UNION SELECT P2 ORDER BY 1", true},
        {"WITH w AS (SELECT P1 AS x) SELECT abs(x), P2 FROM w", true},
        {"WITH w(x, y) AS (SELECT max(P1), lag(P2, 0) OVER ()) SELECT x, y FROM w", true},
        {"SELECT abs((SELECT P1)), round((SELECT max(P2)))", true},
        // beside a text column or a text function they stay texts
        {"SELECT upper(x), x FROM (SELECT P1 AS x) AS s", false},
        {"WITH w AS (SELECT P1 AS x, P2 AS y) SELECT length(x), y || '' FROM w", false},
        {"SELECT txt = lag(P1, 0) OVER (), coalesce(txt, P2) FROM pv WHERE id = 2", false},
        {"SELECT first_value(txt) OVER () = P1, lag(txt, 0) OVER () < P2 FROM pv WHERE id = 2", false},
        {"SELECT id FROM pv, (SELECT P1 AS x, P2 AS y) AS s WHERE x = txt OR y = txt ORDER BY id", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// A value tested for NULL alone gets no type from the test, which
// PostgreSQL refuses untyped: it is the number it spells, else the text
// typed, as written there (P1 IS NULL OR txt = P1 is a filter a user may
// leave empty). Where an operator or a comparison takes it first, what it
// meets there types it as before.
TEST_F(PgValues, AValueTestedForNullAloneIsTheValueWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT P1 IS NULL, P2 IS NOT NULL", true},
        {"SELECT (P1) ISNULL, ((P2)) NOTNULL", true},
        {"SELECT CASE WHEN P1 IS NOT NULL THEN 1 END, NOT P2 IS NULL", true},
        {"SELECT count(*) FROM pv WHERE P1 IS NULL AND P2 IS NULL OR id = 1", true},
        {"SELECT P1 + 1 IS NULL, P2 = 3 IS NULL, coalesce(P1, P2) IS NULL", true},
        {"SELECT id FROM pv WHERE P1 IS NULL OR txt = P1 OR txt = P2 ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt = P1 IS NOT NULL AND (P2 IS NOT NULL) AND id < 3 ORDER BY id", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// The JSON builders take values of any type as they are, as count does: a
// value there is the number it spells, else the text typed, as written there.
TEST_F(PgValues, AValueGivenToAJsonBuilderIsTheValueWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT json_build_object('a', P1, 'b', P2)", true},
        {"SELECT json_build_array(P1, P2)::text, jsonb_build_array(P1)", true},
        {"SELECT jsonb_build_object('a', P1) = jsonb_build_object('a', P2)", true},
        {"SELECT json_build_array(txt, P1) FROM pv WHERE id = 2", true},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// A derived table after LATERAL, an ordered-set aggregate (percentile_disc,
// mode) over a value, the functions that take a value of any type
// (to_json, num_nulls, array_agg, json_agg) and a subquery's column beside
// a column of a number type: the values are the numbers they spell there,
// as written. Beside a text column they stay texts.
TEST_F(PgValues, ValuesThroughLateralOrderedSetsAnyTypeFunctionsAndNumberColumnsAreTheNumbersWrittenThere) {
    // columns whose names differ only in case, a text one first
    exec("DROP TABLE IF EXISTS \"Twins\" CASCADE");
    exec("CREATE TABLE \"Twins\" (\"N\" text, n int)");
    exec("INSERT INTO \"Twins\" VALUES ('9', 9), ('10', 10), ('3.50', 3), ('abc', 7)");
    exec("CREATE VIEW twins_v AS SELECT * FROM \"Twins\"");
    // a table of another schema, of the name of one on the search path, whose n is a text
    exec("DROP SCHEMA IF EXISTS other CASCADE");
    exec("CREATE SCHEMA other");
    exec("CREATE TABLE other.pv (id int, n text)");
    exec("INSERT INTO other.pv VALUES (1, '9'), (2, '10'), (3, '3.50'), (4, 'abc')");
    const TPairShape shapes[] = {
        // a derived table after LATERAL
        {"SELECT y < P2 FROM pv, LATERAL (SELECT P1 AS y) AS l WHERE id = 1", true},
        {"SELECT l.y < P2 FROM pv JOIN LATERAL (SELECT P1 AS y) l ON true WHERE id = 1", true},
        {"SELECT y FROM pv CROSS JOIN LATERAL (SELECT P1 AS y UNION SELECT P2) AS l WHERE id = 1 ORDER BY y", true},
        {"SELECT id FROM pv, LATERAL (SELECT P1 AS y, P2 AS z) AS l WHERE n < y AND n > z ORDER BY id", true},
        // ordered-set aggregates give the value they order by
        {"SELECT percentile_disc(0.5) WITHIN GROUP (ORDER BY x) < P2 FROM (SELECT P1 AS x) AS s", true},
        {"SELECT mode() WITHIN GROUP (ORDER BY x DESC) < P2 FROM (SELECT P1 AS x UNION ALL SELECT P1) AS s", true},
        {"SELECT mode() WITHIN GROUP (ORDER BY x), percentile_disc(1) WITHIN GROUP (ORDER BY y) FROM (SELECT P1 AS x, P2 AS y) AS s", true},
        {"SELECT P1 < percentile_disc(0.5) WITHIN GROUP (ORDER BY x) FILTER (WHERE true) FROM (VALUES (P2)) AS v(x)", true},
        {"SELECT percentile_disc(0) WITHIN GROUP (ORDER BY x) FROM (VALUES (P1), (P2)) AS v(x)", true},
        // functions of any type, which refuse a value of none
        {"SELECT to_jsonb(P1), to_json(P2)", true},
        {"SELECT to_json(P1)::text = to_json(P2)::text, to_jsonb(x) FROM (SELECT P1 AS x) AS s", true},
        {"SELECT num_nulls(P1, P2), num_nonnulls(P1)", true},
        {"SELECT (array_agg(P1))[1] < P2, (array_agg(P2))[1]", true},
        {"SELECT (array_agg(x))[1] < P2 FROM (SELECT P1 AS x) AS s", true},
        {"SELECT json_agg(P1)::text, jsonb_agg(P2)", true},
        {"SELECT jsonb_object_agg('a', P1), json_object_agg('b', P2)::text", true},
        // a subquery's column beside a column of a number type
        {"SELECT id FROM pv WHERE (n, d) IN (SELECT P1, P2) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n = (SELECT coalesce(P1, 0)) OR n = (SELECT CASE WHEN true THEN P2 END) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n IN (VALUES (P1), (P2)) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n = (SELECT P1) OR n = (SELECT P2) ORDER BY id", true},
        {"SELECT id FROM pv WHERE d < (SELECT P1) AND r > (SELECT max(P2)) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n IN (SELECT P1 UNION SELECT P2) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n = ANY (SELECT P1) OR pv.n = ALL (SELECT P2) ORDER BY id", true},
        {"SELECT n = x, r < y FROM pv, (SELECT P1 AS x, P2 AS y) AS s WHERE id = 9", true},
        {"WITH w AS (SELECT P1 AS x) SELECT id FROM pv, w WHERE pv.n >= w.x AND n < (SELECT P2) ORDER BY id", true},
        {"SELECT n FROM twins_v WHERE (SELECT P1) = n OR n BETWEEN (SELECT P2) AND (SELECT P2) ORDER BY n", true},
        {"SELECT id FROM public.pv p JOIN (SELECT P1 AS x) s ON p.n = x OR EXISTS (SELECT 1 FROM (SELECT P2 AS y) t WHERE y = n) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n + 1 = (SELECT P1) OR (-d * 2) < (SELECT P2) OR pv.n % 3 = (SELECT P2) ORDER BY id", true},
        {"SELECT n FROM \"Twins\" WHERE n = (SELECT P1) OR \"Twins\".n IN (SELECT P2) ORDER BY n", true},
        // beside a text column they stay texts
        {"SELECT id FROM pv WHERE txt = (SELECT P1) OR txt IN (SELECT P2) ORDER BY id", false},
        {"SELECT id FROM other.pv WHERE n = (SELECT P1) OR other.pv.n IN (SELECT P2) ORDER BY id", false},
        {"SELECT id FROM pv WHERE txt || '' = (SELECT P1) OR length(txt) || 'x' IN (SELECT P2) ORDER BY id", false},
        {"SELECT t.n FROM \"Twins\" t WHERE \"N\" = (SELECT P1) OR t.\"N\" IN (SELECT P2) ORDER BY 1", false},
        {"SELECT id FROM pv, LATERAL (SELECT P1 AS y, P2 AS z) AS l WHERE txt = y OR txt = z ORDER BY id", false},
        {"SELECT percentile_disc(0.5) WITHIN GROUP (ORDER BY txt) < P1, mode() WITHIN GROUP (ORDER BY txt) = P2 FROM pv", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}


// The whole row of a derived table, of WITH, of a LATERAL subquery or of
// VALUES, and a record made of values (ROW(P1, P2)), given to a function
// that takes a value of any type (row_to_json, to_json, json_build_array,
// ...), hypothetical-set aggregates (rank(P1) WITHIN GROUP (ORDER BY n)),
// percentile_cont, aggregates with DISTINCT or ORDER BY in their
// parentheses, and a subquery's value beside a function, cast or aggregate
// of number columns, or inside their arithmetic: the values are the numbers
// they spell there, as written. Beside a text column or a text function
// they stay texts.
TEST_F(PgValues, ValuesThroughWholeRowsHypotheticalSetsAndSubqueriesBesideNumberExpressionsAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        // whole rows given to the JSON functions
        {"SELECT row_to_json(s)::text FROM (SELECT P1 AS a, P2 AS b) AS s", true},
        {"SELECT to_json(s)::text, to_jsonb(s)::text FROM (SELECT P1 AS a, P2 AS b) s", true},
        {"SELECT json_build_array(s, 1)::text, jsonb_build_object('r', s)::text FROM (SELECT P1 AS a, P2 AS b) AS s", true},
        {"WITH w AS (SELECT P1 AS a, P2 AS b) SELECT row_to_json(w)::text FROM w", true},
        {"WITH w(a, b) AS (VALUES (P1, P2)) SELECT to_jsonb(w)::text FROM w", true},
        {"SELECT row_to_json(l)::text FROM pv, LATERAL (SELECT P1 AS a, P2 AS b) AS l WHERE id = 1", true},
        {"SELECT row_to_json(v)::text FROM (VALUES (P1, P2)) AS v(a, b)", true},
        {"SELECT json_agg(s)::text, jsonb_agg(s)::text FROM (SELECT P1 AS a UNION ALL SELECT P2) AS s", true},
        {"SELECT row_to_json(s)::text FROM (SELECT * FROM (SELECT P1 AS a, P2 AS b) AS i) AS s", true},
        {"SELECT row_to_json(ROW(P1, P2))::text, to_jsonb(ROW(P1, 1))::text", true},
        {"SELECT to_json((P1, P2))::text, json_build_array(ROW(P2))::text", true},
        // ordered-set and hypothetical-set aggregates
        {"SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY x) < P2 FROM (SELECT P1 AS x) AS s", true},
        {"SELECT percentile_cont(ARRAY[0, 1]) WITHIN GROUP (ORDER BY x DESC) FROM (VALUES (P1), (P2)) AS v(x)", true},
        {"SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY (P1)), percentile_cont(1) WITHIN GROUP (ORDER BY x) FROM (SELECT P2 AS x) s", true},
        {"SELECT rank(P1) WITHIN GROUP (ORDER BY n) FROM pv", true},
        {"SELECT dense_rank(P1) WITHIN GROUP (ORDER BY d DESC), percent_rank(P2) WITHIN GROUP (ORDER BY r) FROM pv", true},
        {"SELECT cume_dist(P1, P2) WITHIN GROUP (ORDER BY n, id) FROM pv", true},
        // DISTINCT, ALL or ORDER BY within an aggregate's parentheses
        {"SELECT array_agg(P1)::text, array_agg(DISTINCT P2)::text", true},
        {"SELECT (array_agg(P1 ORDER BY 1))[1] < P2", true},
        {"SELECT array_agg(ALL P1)::text, json_agg(DISTINCT P2)::text, jsonb_agg(P1 ORDER BY 1)::text", true},
        {"SELECT count(DISTINCT P1), max(DISTINCT P2) < P1, sum(P1 ORDER BY 1)", true},
        // a subquery's value beside a function, cast or aggregate of number columns, or in their arithmetic
        {"SELECT id FROM pv WHERE abs(n) = (SELECT P1) OR round(d, 1) < (SELECT P2) ORDER BY id", true},
        {"SELECT id FROM pv WHERE length(txt) = (SELECT P1) OR char_length(txt) > (SELECT P2) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n::numeric = (SELECT P1) OR CAST(n AS float8) > (SELECT P2) ORDER BY id", true},
        {"SELECT id FROM pv WHERE n + (SELECT P1) = 5 OR (SELECT P2) * 2 < n ORDER BY id", true},
        {"SELECT count(*) FROM pv GROUP BY n % 2 HAVING sum(n) > (SELECT P1) ORDER BY 1", true},
        {"SELECT n % 3 FROM pv GROUP BY n % 3 HAVING count(*) > (SELECT P1) OR max(d) < (SELECT P2) ORDER BY 1", true},
        // a value compared with a number column itself
        {"SELECT id FROM pv WHERE n = P1 OR n = P2 ORDER BY id", true},
        {"SELECT id FROM pv WHERE P1 < n AND d <= P2 ORDER BY id", true},
        {"SELECT id FROM pv WHERE n IN (P1, P2) OR r BETWEEN P1 AND P2 ORDER BY id", true},
        {"SELECT id FROM pv WHERE n + P1 = 5 OR abs(n) = P2 OR n::numeric < P1 ORDER BY id", true},
        {"SELECT id FROM pv WHERE n = ANY (ARRAY[P1, P2]) OR n = coalesce(P2, 0) ORDER BY id", true},
        // whole rows beside their named columns, in an aggregate with ORDER BY
        {"SELECT to_json(s)::text FROM (SELECT P1 AS a, P2 AS b) AS s WHERE a < b OR a >= b", true},
        {"SELECT json_agg(w ORDER BY a)::text FROM (VALUES (P1), (P2)) AS w(a)", true},
        // the whole row written with its star, and an array made of a subquery
        {"SELECT json_build_array(s.*)::text, row_to_json(s.*)::text, to_jsonb(s.*)::text FROM (SELECT P1 AS a, P2 AS b) AS s", true},
        {"WITH w AS (SELECT P1 AS a, P2 AS b) SELECT to_json(w.*)::text, json_build_object('r', w.*)::text FROM w", true},
        {"SELECT json_agg(v.* ORDER BY a)::text FROM (VALUES (P1), (P2)) AS v(a)", true},
        {"SELECT s.* FROM (SELECT P1 AS a, P2 AS b) AS s", true},
        {"SELECT to_json(ARRAY(SELECT P1))::text, to_jsonb(ARRAY(SELECT P2 UNION ALL SELECT P1))::text", true},
        {"SELECT array_to_json(ARRAY(SELECT x FROM (VALUES (P1), (P2)) AS v(x)))::text, ARRAY(SELECT P1 UNION SELECT P2 ORDER BY 1)", true},
        {"SELECT id FROM pv WHERE n = ANY (ARRAY(SELECT P1 UNION SELECT P2)) ORDER BY id", true},
        // a value compared with what coalesce, greatest, least, nullif or a CASE makes of number columns
        {"SELECT id FROM pv WHERE coalesce(n, 0) = P1 OR greatest(n, 1) = P2 ORDER BY id", true},
        {"SELECT id FROM pv WHERE least(n, d) < P1 OR nullif(n, 0) = P2 ORDER BY id", true},
        {"SELECT id FROM pv WHERE CASE WHEN id > 0 THEN n ELSE 0 END = P1 OR coalesce(n, 0) IN (P2, 1) ORDER BY id", true},
        {"SELECT id, first_value(n) OVER (ORDER BY id) = P1, coalesce(d, n) BETWEEN P1 AND P2 FROM pv WHERE id < 3 ORDER BY id", true},
        // beside a text column or a text function they stay texts
        {"SELECT row_to_json(s)::text FROM (SELECT P1 AS a, P2 AS b) AS s, pv WHERE txt = a OR txt = b ORDER BY 1", false},
        {"SELECT row_to_json(s)::text FROM (SELECT upper(P1) AS a, P2 || '' AS b) AS s", false},
        {"SELECT rank(P1) WITHIN GROUP (ORDER BY txt), cume_dist(P2) WITHIN GROUP (ORDER BY txt) FROM pv", false},
        {"SELECT array_agg(DISTINCT txt ORDER BY txt)::text FROM pv WHERE txt IN (P1, P2)", false},
        {"SELECT id FROM pv WHERE upper(txt) = (SELECT P1) OR n::text = (SELECT P2) ORDER BY id", false},
        {"SELECT count(*) FROM pv GROUP BY n % 2 HAVING max(txt) > (SELECT P1) OR min(txt) = (SELECT P2) ORDER BY 1", false},
        {"SELECT row_to_json(s.*)::text FROM (SELECT upper(P1) AS a, P2 || '' AS b) AS s", false},
        {"SELECT id FROM pv WHERE coalesce(txt, '') = P1 OR greatest(txt, 'a') = P2 ORDER BY id", false},
        {"SELECT to_json(ARRAY(SELECT txt FROM pv WHERE txt IN (P1, P2) ORDER BY 1))::text", false},
    };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
    // what an UPDATE assigns to a whole-number column is still refused
    // where it is no whole number, which written there would be rounded;
    // beside a column of real a value keeps its type, which finds 0.1
    // where the decimal written there, compared as a double, would not
    exec("DROP TABLE IF EXISTS pf");
    exec("CREATE TABLE pf (id int, r4 real)");
    exec("INSERT INTO pf VALUES (1, 0.1), (2, 2.5)");
    const struct {
        const char* sql;
        const char* value;
        const char* found;
    } kept[] = {
        {"SELECT id FROM pf WHERE r4 = P1 OR r4 IN (P1, 7) ORDER BY id", "0.1", "1"},
        {"SELECT id FROM pf WHERE abs(r4) = P1 OR r4 * 2 < P1 ORDER BY id", "0.1", "1"},
        {"SELECT id FROM pf WHERE r4 = P1 ORDER BY id", "0.1", "1"},
        {"SELECT id FROM pf WHERE r4 = P1 ORDER BY id", "2.50", "2"},
        {"UPDATE pv SET n = P1 WHERE id = 1 RETURNING n", "3", "3"},
        {"UPDATE pv SET n = P1 WHERE id = 1 RETURNING n", "3.50", "error: ERROR:  invalid input syntax for type integer: \"3.50\""},
        {"UPDATE pv SET n = n + P1, d = P1 WHERE id = 1 RETURNING n", "2.5", "error: ERROR:  invalid input syntax for type integer: \"2.5\""},
        {"UPDATE pv SET d = P1 WHERE id = 1 AND n < P1 * 10 RETURNING d", "2.5", "2.5"},
        {"UPDATE pv SET n = (SELECT max(n) FROM pv WHERE n < P1) WHERE id = 1 RETURNING n", "3.50", "3"},
        {"WITH u AS (UPDATE pv SET n = coalesce(P1, 0) WHERE id = 1 RETURNING n) SELECT n FROM u", "2.5", "error: ERROR:  invalid input syntax for type integer: \"2.5\""},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(std::string(c.sql) + " with '" + c.value + "'");
        const TBoundStatement b = BindSQLParameters(QString::fromLatin1(c.sql), {{QStringLiteral("P1"), QString::fromLatin1(c.value)}}, SqlDialectOf(db_));
        EXPECT_EQ(rows(b.Text, b.Values), c.found);
    }
    // whatever form compares a value with a column of real (through a
    // subquery, LATERAL, WITH, VALUES or an array too), it finds what the
    // value beside the column finds; where a column of double precision
    // makes the expression a double, what the value beside that finds
    exec("DROP TABLE IF EXISTS pr");
    exec("CREATE TABLE pr (id int, r4 real, r8 float8)");
    exec("INSERT INTO pr VALUES (1, 0.1, 0.1), (2, 2.5, 2.5), (3, 16777216, 16777216), (4, NULL, NULL)");
    const struct {
        const char* reference;
        std::vector<const char*> forms;
    } families[] = {
        {"SELECT id FROM pr WHERE r4 = P1 ORDER BY id",
         {"SELECT id FROM pr WHERE P1 = r4 OR r4 IN (P1, P2) ORDER BY id",
          "SELECT id FROM pr WHERE r4 = (SELECT P1) ORDER BY id",
          "SELECT id FROM pr WHERE r4 IN (SELECT P1) OR r4 IN (SELECT P2 WHERE false) ORDER BY id",
          "SELECT id FROM pr WHERE r4 = ANY (ARRAY[P1, P2]) ORDER BY id",
          "SELECT id FROM pr WHERE r4 = ANY (SELECT P1 UNION SELECT P2) ORDER BY id",
          "SELECT id FROM pr WHERE r4 = ANY (ARRAY(SELECT P1)) ORDER BY id",
          "SELECT id FROM pr WHERE r4 IN (VALUES (P1), (P2)) ORDER BY id",
          "SELECT id FROM pr WHERE r4 = (SELECT x FROM (SELECT P1 AS x) AS s) ORDER BY id",
          "SELECT id FROM pr JOIN LATERAL (SELECT P1 AS y) AS l ON pr.r4 = l.y ORDER BY id",
          "WITH w AS (SELECT P1 AS x) SELECT id FROM pr, w WHERE r4 = w.x ORDER BY id",
          "SELECT id FROM pr WHERE EXISTS (SELECT 1 FROM (SELECT P1 AS y) AS l WHERE pr.r4 = l.y) ORDER BY id",
          "SELECT id FROM pr WHERE coalesce(r4, 0) = (SELECT P1) OR abs(r4) = ANY (ARRAY[P2]) ORDER BY id",
          "SELECT id FROM pr WHERE CASE WHEN r4 = (SELECT P1) THEN true END OR (r4, id) = (P2, 0) ORDER BY id"}},
        {"SELECT id FROM pr WHERE r8 + r4 * 0 = P1 ORDER BY id",
         {"SELECT id FROM pr WHERE r8 + r4 * 0 = (SELECT P1) OR r8 + r4 * 0 = ANY (ARRAY[P2]) ORDER BY id"}},
        {"SELECT id FROM pr WHERE coalesce(r4, r8) = P1 ORDER BY id",
         {"SELECT id FROM pr WHERE coalesce(r4, r8) = (SELECT P1) OR coalesce(r4, r8) IN (SELECT P2) ORDER BY id"}},
    };
    const TValuePair realValues[] = {{"0.1", "0.7"}, {"2.50", "0.7"}, {"1e-1", "0.7"}, {".1", "1e1"},   {"16777217", "0.7"},
                                     {"3", "0.7"},   {"-0.1", "0.7"}, {"abc", "0.7"}};
    for (const auto& family : families)
        for (const auto& [p1, p2] : realValues) {
            const std::vector<std::pair<QString, QString>> values{{QStringLiteral("P1"), QString::fromLatin1(p1)},
                                                                  {QStringLiteral("P2"), QString::fromLatin1(p2)}};
            const TBoundStatement reference = BindSQLParameters(QString::fromLatin1(family.reference), values, SqlDialectOf(db_));
            const std::string expected = rows(reference.Text, reference.Values);
            for (const char* form : family.forms) {
                SCOPED_TRACE(std::string(form) + " with '" + p1 + "', '" + p2 + "'");
                const TBoundStatement b = BindSQLParameters(QString::fromLatin1(form), values, SqlDialectOf(db_));
                const std::string found = rows(b.Text, b.Values);
                // a value no real spells is refused in any words
                if (expected.rfind("error", 0) == 0 && found.rfind("error", 0) == 0) continue;
                EXPECT_EQ(found, expected);
            }
        }
}
