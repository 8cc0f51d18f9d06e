#pragma once
// Two values bound where P1 and P2 stand in a statement find what the
// statement finds with the values written there: a value that spells a
// number as the number in parentheses where the shape takes numbers, any
// other (and every value where the shape takes texts) as a quoted text.

#include "model/kinds/sql_binding.h"
#include "tests/support/sql_rows_text.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <utility>

struct TPairShape {
    const char* Sql;
    bool Numbers;  // whether values that spell numbers are written as numbers
};
using TValuePair = std::pair<const char*, const char*>;

// Statements where the two values meet only each other and numbers written
// there, in the words of SQLite and PostgreSQL alike.
inline constexpr TPairShape kValuesMeeting[] = {
    {"SELECT 1 WHERE P1 < P2", true},
    {"SELECT 1 WHERE P1 > P2", true},
    {"SELECT 1 WHERE P1 = P2", true},
    {"SELECT 1 WHERE P1 <> (P2)", true},
    {"SELECT 1 WHERE P1 <= -P2", true},
    {"SELECT 1 WHERE P1 IN (P2)", true},
    {"SELECT 1 WHERE P2 NOT IN (P1, 7)", true},
    {"SELECT 1 WHERE P1 BETWEEN P2 AND 1000", true},
    {"SELECT 1 WHERE 0 BETWEEN P1 AND P2", true},
    {"SELECT 1 WHERE P1 NOT BETWEEN 1 AND P2", true},
    {"SELECT coalesce(P1, P2), coalesce(NULL, P2), nullif(P1, P2)", true},
    {"SELECT CASE WHEN P1 < P2 THEN 1 ELSE 0 END", true},
    {"SELECT CASE P1 WHEN P2 THEN 1 WHEN 3 THEN 2 ELSE 0 END", true},
    {"SELECT P1 + P2, P1 * P2 - 1", true},
    {"SELECT 1 WHERE P1 < P2 + 1", true},
    {"SELECT 1 WHERE coalesce(P1, P2) < 5", true},
    {"SELECT 1 WHERE P1 < 5", true},
    {"SELECT P1 + 0, 10 - P2", true},
};

// Whole numbers, at the edges of 32 and 64 bits too, decimals, other
// spellings of numbers, texts that are no numbers and empty texts.
inline constexpr TValuePair kValuePairs[] = {
    {"9", "10"},  {"15", "9"}, {"2.5", "10"}, {"3.0", "3"}, {"-1", "-2"}, {"1e1", ".5"}, {"+3", " 3 "}, {"007", "7"},
    {"3.50", "3.5"}, {"2147483648", "2147483647"}, {"9223372036854775808", "9223372036854775807"},
    {"-9223372036854775808", "1"}, {"abc", "10"}, {"9", "abc"}, {"abc", "abd"}, {"", "3"}, {"", ""},
};

// errorsAlike: a refusal of the bound statement counts as the written one's
// in any words (a database may word the refusal of a text that is no number
// as a value or as a written text apart); else the written statement must run.
inline void ExpectPairsFoundAsWritten(const QSqlDatabase& db, std::span<const TPairShape> shapes, std::span<const TValuePair> pairs,
                                      const std::function<bool(const QString&)>& spellsNumber, bool errorsAlike) {
    const auto literal = [&](const char* value, bool numbers) {
        const QString v = QString::fromLatin1(value);
        return numbers && spellsNumber(v) ? u'(' + v + u')' : u'\'' + v + u'\'';
    };
    for (const TPairShape& shape : shapes)
        for (const auto& [a, b] : pairs) {
            const QString sql = QString::fromLatin1(shape.Sql);
            SCOPED_TRACE(std::string(shape.Sql) + " with '" + a + "', '" + b + "'");
            const std::string expected = SqlRowsText(db, QString(sql)
                                                             .replace(QRegularExpression(QStringLiteral("\\bP1\\b")), literal(a, shape.Numbers))
                                                             .replace(QRegularExpression(QStringLiteral("\\bP2\\b")), literal(b, shape.Numbers)));
            const bool refused = expected.rfind("error", 0) == 0;
            if (!errorsAlike) {
                ASSERT_FALSE(refused) << expected;
            }
            const TBoundStatement bound = BindSQLParameters(
                sql, {{QStringLiteral("P1"), QString::fromLatin1(a)}, {QStringLiteral("P2"), QString::fromLatin1(b)}}, SqlDialectOf(db));
            const std::string got = SqlRowsText(db, bound.Text, bound.Values);
            if (refused && got.rfind("error", 0) == 0) continue;
            EXPECT_EQ(got, expected);
        }
}
