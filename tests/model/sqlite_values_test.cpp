// Parameter values bound into statements on SQLite find what the same value
// written into the statement finds: as a number, or, where the statement
// compares it with a text column or uses it as a text, as a quoted text.
// Every statement shape runs with every spelling of a value, and the rows
// of the bound statement are compared with those of the written one.

#include "model/kinds/sql_binding.h"
#include "tests/support/sql_rows_text.h"
#include "tests/support/sql_value_pairs.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

namespace {
// The spellings, and whether each spells a number as SQLite reads one
// written into a statement.
const struct {
    const char* text;
    bool number;
} kSpellings[] = {
    {"3.50", true}, {"+3", true},   {"3", true},    {"-0", true},   {"1e3", true},  {" 3", true},
    {"3.", true},   {".5", true},   {"0x10", true}, {"3.5", true},  {"16", true},   {"1000", true},
    {"0", true},    {" 3.50 ", true}, {"-3.5", true}, {"1E3", true}, {"00016", true}, {"1e-1", true},
    {"9223372036854775808", true}, {"-0x10", true}, {"abc", false}, {"0x", false}, {"3,5", false},
    {"x1", false},  {"", false},    {"3.50.1", false},
};

enum class TTaken { Number, Text };

const struct {
    const char* sql;
    TTaken taken;
} kShapes[] = {
    // a column of a numeric type, or of none, and what the statement shows no type of
    {"SELECT id FROM t WHERE r = P1", TTaken::Number},
    {"SELECT id FROM t WHERE n = P1", TTaken::Number},
    {"SELECT id FROM t WHERE num = P1", TTaken::Number},
    {"SELECT id FROM t WHERE u = P1", TTaken::Number},
    {"SELECT id FROM t WHERE P1 = r", TTaken::Number},
    {"SELECT id FROM t WHERE t.r = P1", TTaken::Number},
    {"SELECT id FROM t AS a WHERE a.n = P1", TTaken::Number},
    {"SELECT id FROM t WHERE r * 1 = P1", TTaken::Number},
    {"SELECT id FROM t WHERE n + 0 >= P1", TTaken::Number},
    {"SELECT id FROM t WHERE n = P1 + 0", TTaken::Number},
    {"SELECT id FROM t WHERE -r = -P1", TTaken::Number},
    {"SELECT id FROM t WHERE r = (P1)", TTaken::Number},
    {"SELECT id FROM t WHERE P1 IN (3.5, 4, 16)", TTaken::Number},
    {"SELECT id FROM t WHERE P1 NOT IN (3.5, 4, 16)", TTaken::Number},
    {"SELECT id FROM t WHERE r IN (P1, 16)", TTaken::Number},
    {"SELECT id FROM t WHERE r BETWEEN P1 AND 1000", TTaken::Number},
    {"SELECT id FROM t WHERE P1 BETWEEN r AND n", TTaken::Number},
    {"SELECT id FROM t WHERE coalesce(u, 0) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE coalesce(txt, '') = P1", TTaken::Number},
    {"SELECT id FROM t WHERE coalesce(P1, 0) = r", TTaken::Number},
    {"SELECT id FROM t WHERE ifnull(r, 0) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE max(r, n) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE abs(r) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE CAST(txt AS REAL) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE CASE WHEN id > 2 THEN r ELSE n END = P1", TTaken::Number},
    {"SELECT id FROM v WHERE rr = P1", TTaken::Number},
    {"SELECT id FROM (SELECT id, r * 1 AS x FROM t) WHERE x = P1", TTaken::Number},
    {"SELECT id, max(r) AS m FROM t GROUP BY id HAVING m = P1 ORDER BY id", TTaken::Number},
    {"SELECT id FROM t WHERE id IN (SELECT id FROM t WHERE r = P1)", TTaken::Number},
    {"SELECT id FROM t WHERE r IN (SELECT P1)", TTaken::Number},
    // a text column, a text, a text function, and the value used as a text
    {"SELECT id FROM t WHERE txt = P1", TTaken::Text},
    {"SELECT id FROM t WHERE vc = P1", TTaken::Text},
    {"SELECT id FROM t WHERE P1 = txt ORDER BY id", TTaken::Text},
    {"SELECT id FROM t WHERE txt = +P1", TTaken::Text},
    {"SELECT id FROM t WHERE +txt = P1", TTaken::Text},
    {"SELECT id FROM t x WHERE x.txt = P1", TTaken::Text},
    {"SELECT id FROM v WHERE txt = P1", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (P1, 'zz')", TTaken::Text},
    {"SELECT id FROM t WHERE P1 IN ('3.50', '+3', 'abc')", TTaken::Text},
    {"SELECT id FROM t WHERE P1 IN (SELECT txt FROM t)", TTaken::Text},
    {"SELECT id FROM t WHERE txt BETWEEN P1 AND 'zzz'", TTaken::Text},
    {"SELECT id FROM t WHERE upper(txt) = upper(P1)", TTaken::Text},
    {"SELECT id FROM t WHERE trim(txt) = P1", TTaken::Text},
    {"SELECT id FROM t WHERE substr(txt, 1) = P1", TTaken::Text},
    {"SELECT id FROM t WHERE txt || '' = P1", TTaken::Text},
    {"SELECT id FROM t WHERE txt = P1 || ''", TTaken::Text},
    {"SELECT id FROM t WHERE txt = coalesce(P1, '')", TTaken::Text},
    {"SELECT id FROM t WHERE txt LIKE P1", TTaken::Text},
    {"SELECT id FROM t WHERE txt GLOB P1", TTaken::Text},
    {"SELECT id FROM t WHERE length(P1) = length(txt)", TTaken::Text},
    {"SELECT id FROM t WHERE CAST(r AS TEXT) = P1", TTaken::Text},
    {"SELECT id FROM t WHERE P1 = 'abc'", TTaken::Text},
    // through a subquery, a list, a row, a CASE or a derived table to what it
    // is compared with (P2 stands where a number is taken whatever P1 is)
    {"SELECT id FROM t WHERE txt IN (SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT DISTINCT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT 'zz' UNION SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT P1 UNION ALL SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt NOT IN (SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt = (SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE (SELECT P1) = txt", TTaken::Text},
    {"SELECT id FROM t WHERE txt = (SELECT (P1))", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (VALUES (P1))", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (VALUES ('zz'), (P1))", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN ('zz', (SELECT P1))", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT coalesce(P1, ''))", TTaken::Text},
    {"SELECT id FROM t WHERE EXISTS (SELECT 1 WHERE txt = P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT P1 FROM t AS s WHERE s.id = t.id)", TTaken::Text},
    {"SELECT id FROM t WHERE (txt) IN (SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt || '' IN (SELECT P1)", TTaken::Text},
    {"SELECT id FROM t WHERE txt = CASE WHEN id > 0 THEN P1 END", TTaken::Text},
    {"SELECT id FROM t WHERE txt = CASE WHEN id > 99 THEN 'zz' ELSE P1 END", TTaken::Text},
    {"SELECT id FROM t WHERE CASE txt WHEN P1 THEN 1 ELSE 0 END = 1", TTaken::Text},
    {"SELECT id FROM t WHERE CASE P1 WHEN 'zz' THEN 0 WHEN txt THEN 1 END = 1", TTaken::Text},
    {"SELECT id FROM t WHERE (txt, vc) = (P1, P1)", TTaken::Text},
    {"SELECT id FROM t WHERE (P1, P2) = (txt, r)", TTaken::Text},
    {"SELECT id FROM t WHERE (r, txt) IN (SELECT P2, P1)", TTaken::Text},
    {"SELECT id FROM t WHERE (txt, r) IN (VALUES (P1, P2))", TTaken::Text},
    {"SELECT id FROM t WHERE (txt, r) = (SELECT P1, P2)", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT x FROM (SELECT P1 AS x))", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT s.x FROM (SELECT P2 AS y, P1 x) AS s)", TTaken::Text},
    {"SELECT t.id FROM t, (SELECT P1 AS x) AS s WHERE t.txt = s.x", TTaken::Text},
    {"WITH c(x) AS (SELECT P1) SELECT id FROM t WHERE txt IN (SELECT x FROM c)", TTaken::Text},
    {"WITH c AS (SELECT P1 AS x) SELECT id FROM t, c WHERE c.x = txt", TTaken::Text},
    {"SELECT t.id FROM t JOIN (SELECT P1 AS x) s ON s.x = t.txt", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT x FROM (SELECT y AS x FROM (SELECT P1 AS y)))", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT * FROM (SELECT P1))", TTaken::Text},
    {"WITH c AS (SELECT P1) SELECT id FROM t WHERE txt IN (SELECT * FROM c)", TTaken::Text},
    {"SELECT id FROM t WHERE txt IN (SELECT s.* FROM (SELECT P1) AS s)", TTaken::Text},
    {"SELECT id FROM t WHERE txt BETWEEN (SELECT P1) AND 'zzz'", TTaken::Text},
    {"SELECT id FROM t WHERE num IN (SELECT P1)", TTaken::Number},
    {"SELECT id FROM t WHERE r = (SELECT P1)", TTaken::Number},
    {"SELECT id FROM t WHERE r IN (SELECT P1 UNION SELECT 'zz')", TTaken::Number},
    {"SELECT id FROM t WHERE (r, n) = (P1, P1)", TTaken::Number},
    {"SELECT id FROM t WHERE CASE WHEN P1 THEN 1 ELSE 0 END = 1", TTaken::Number},
    {"SELECT id FROM t WHERE CASE r WHEN P1 THEN 1 ELSE 0 END = 1", TTaken::Number},
    {"SELECT id FROM t WHERE r = CASE WHEN id > 0 THEN P1 END", TTaken::Number},
    {"SELECT id FROM t WHERE r IN (SELECT x FROM (SELECT P1 AS x))", TTaken::Number},
    {"SELECT id FROM t WHERE EXISTS (SELECT P1) AND r = P1", TTaken::Number},
    // printf and format take each argument as a text; a cast to a text type
    // keeps the text typed, to another type takes the number
    {"SELECT id FROM t WHERE printf('%s', P1) = txt", TTaken::Text},
    {"SELECT id FROM t WHERE format('%s', P1) = txt", TTaken::Text},
    {"SELECT id FROM t WHERE printf('x%sx', P1) = 'x' || txt || 'x'", TTaken::Text},
    {"SELECT id FROM t WHERE txt = CAST(P1 AS TEXT)", TTaken::Text},
    {"SELECT id FROM t WHERE txt = CAST(P1 AS VARCHAR(10))", TTaken::Text},
    {"SELECT id FROM t WHERE CAST(P1 AS CHARACTER(8)) = txt", TTaken::Text},
    {"SELECT id FROM t WHERE txt = CAST(+P1 AS CLOB)", TTaken::Text},
    {"SELECT id FROM t WHERE r = CAST(P1 AS REAL)", TTaken::Number},
    {"SELECT id FROM t WHERE n = CAST(P1 AS INTEGER)", TTaken::Number},
    {"SELECT id FROM t WHERE num = CAST(P1 AS NUMERIC)", TTaken::Number},
    // a cast to BLOB keeps the text a text gives and the one SQLite writes a
    // number in: what it is compared with decides
    {"SELECT id FROM t WHERE CAST(P1 AS BLOB) = CAST(txt AS BLOB)", TTaken::Text},
    {"SELECT id FROM t WHERE CAST(vc AS BLOB) = CAST(P1 AS BLOB)", TTaken::Text},
    {"SELECT id FROM t WHERE CAST(P1 AS BLOB) IN (CAST(txt AS BLOB), 'zz')", TTaken::Text},
    {"SELECT id FROM t WHERE CAST((P1) AS BLOB) = CAST(t.txt AS BLOB)", TTaken::Text},
    {"SELECT id FROM t WHERE hex(CAST(P1 AS BLOB)) = hex(txt)", TTaken::Text},
    {"SELECT id FROM t WHERE CAST(P1 AS BLOB) = CAST(r AS BLOB)", TTaken::Number},
    {"SELECT id FROM t WHERE CAST(n AS BLOB) = CAST(P1 AS BLOB)", TTaken::Number},
    {"SELECT id FROM t WHERE CAST(CAST(P1 AS BLOB) AS TEXT) = txt", TTaken::Text},
    {"SELECT id FROM t WHERE CAST(CAST(P1 AS BLOB) AS REAL) = r", TTaken::Number},
    {"SELECT id FROM t WHERE txt = CAST(P1 AS BLOB)", TTaken::Text},
    // a column of a derived table or of WITH takes the type of what it selects
    {"SELECT id FROM (SELECT id, txt AS s FROM t) WHERE s = P1", TTaken::Text},
    {"SELECT id FROM (SELECT id, txt AS s FROM t) AS q WHERE q.s = P1", TTaken::Text},
    {"SELECT id FROM (SELECT id, txt s FROM t) q WHERE P1 = q.s", TTaken::Text},
    {"SELECT id FROM (SELECT id, txt FROM t) WHERE txt = P1", TTaken::Text},
    {"SELECT id FROM (SELECT id, s FROM (SELECT id, vc AS s FROM t)) WHERE s IN (P1, 'zz')", TTaken::Text},
    {"SELECT id FROM (SELECT id, upper(txt) AS s FROM t) WHERE s = P1", TTaken::Text},
    {"WITH c(i, s) AS (SELECT id, txt FROM t) SELECT i FROM c WHERE s = P1", TTaken::Text},
    {"WITH c AS (SELECT id, txt AS s FROM t) SELECT id FROM c WHERE c.s = P1", TTaken::Text},
    {"WITH c AS (SELECT id, txt AS s FROM t) SELECT x.id FROM c AS x WHERE x.s BETWEEN P1 AND 'zzz'", TTaken::Text},
    {"SELECT id FROM (SELECT id, r AS s FROM t) WHERE s = P1", TTaken::Number},
    {"SELECT id FROM (SELECT id, r AS txt FROM t) WHERE txt = P1", TTaken::Number},
    {"SELECT id FROM (SELECT id, n AS s FROM t) AS q WHERE q.s = P1", TTaken::Number},
    {"WITH c(i, s) AS (SELECT id, num FROM t) SELECT i FROM c WHERE s = P1", TTaken::Number},
    {"WITH c AS (SELECT id, r AS txt FROM t) SELECT id FROM c WHERE txt = P1", TTaken::Number},
    {"SELECT id FROM (SELECT id, r AS txt FROM t) AS d WHERE EXISTS (SELECT 1 FROM t AS u WHERE u.id = d.id AND txt = P1)",
     TTaken::Text},
    {"SELECT id FROM (SELECT id, txt AS r FROM t) AS d WHERE EXISTS (SELECT 1 FROM t AS u WHERE u.id = d.id AND r = P1)",
     TTaken::Number},
    // max and min compare their arguments: beside a text or a text column a text
    {"SELECT id FROM t WHERE txt = max(P1, '')", TTaken::Text},
    {"SELECT id FROM t WHERE txt = (SELECT min(P1, vc) FROM t AS u WHERE u.id = t.id)", TTaken::Text},
    {"SELECT id FROM t WHERE r = max(P1, 0)", TTaken::Number},
    // and give one of them as it is: of a text column, a text
    {"SELECT id FROM t GROUP BY id HAVING max(txt) = P1", TTaken::Text},
    {"SELECT id FROM t GROUP BY id HAVING P1 = min(vc) ORDER BY id", TTaken::Text},
    {"SELECT id FROM t GROUP BY id HAVING max(n) = P1", TTaken::Number},
    {"SELECT id FROM t GROUP BY id HAVING min(r) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE min(P1, txt) = P1", TTaken::Text},
    {"SELECT id FROM t WHERE P1 = max(txt, P1)", TTaken::Text},
    {"SELECT id FROM t WHERE min(P1, r) = P1", TTaken::Number},
    {"SELECT id FROM t WHERE max(n, 0) = P1", TTaken::Number},
    // an alias of the select list, where FROM gives no column of its name, is what it selects
    {"SELECT id, txt AS s FROM t WHERE s = P1", TTaken::Text},
    {"SELECT id, txt s FROM t WHERE s IN (P1, 'zz')", TTaken::Text},
    {"SELECT txt AS s FROM t GROUP BY txt HAVING s = P1", TTaken::Text},
    {"SELECT id, upper(vc) AS s FROM t WHERE s = P1", TTaken::Text},
    {"SELECT id, r AS s FROM t WHERE s = P1", TTaken::Number},
    {"SELECT id, txt AS r FROM t WHERE r = P1", TTaken::Number},
    {"SELECT id, r * 1 AS s FROM t WHERE s = P1", TTaken::Number},
    {"SELECT id FROM (SELECT * FROM t) AS q WHERE q.txt = P1", TTaken::Text},
    {"SELECT id FROM (SELECT * FROM (SELECT id, vc AS s FROM t)) AS q WHERE q.s = P1", TTaken::Text},
    {"WITH c AS (SELECT t.* FROM t) SELECT id FROM c WHERE c.txt = P1", TTaken::Text},
    {"SELECT id FROM (SELECT * FROM t) AS q WHERE q.r = P1", TTaken::Number},
    {"SELECT q.id FROM (SELECT * FROM t) AS q, (SELECT id AS j, r AS txt FROM t) AS p WHERE p.j = q.id AND p.txt = P1", TTaken::Number},
};

// The statement with the value written where P1 stands, and where P2
// stands as the number it spells.
QString written(const QString& sql, const QString& value, bool asNumber, bool spellsNumber = false) {
    const QString text = u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
    const QString number = u'(' + value + u')';
    return QString(sql)
        .replace(QRegularExpression(QStringLiteral("\\bP1\\b")), asNumber ? number : text)
        .replace(QRegularExpression(QStringLiteral("\\bP2\\b")), spellsNumber ? number : text);
}

class SqliteValues : public testing::Test {
protected:
    void SetUp() override {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sqlite-values"));
        db_.setDatabaseName(dir_.filePath(QStringLiteral("values.db")));
        ASSERT_TRUE(db_.open());
        exec("PRAGMA synchronous = OFF");
        exec("PRAGMA journal_mode = MEMORY");
        exec("CREATE TABLE t (id INTEGER PRIMARY KEY, txt TEXT, vc VARCHAR(10), n INTEGER, r REAL, num NUMERIC, u)");
        exec("INSERT INTO t VALUES (1, '3.50', '3.50', 3, 3.5, 3.5, 3.5), (2, '+3', '+3', 16, 1000, 16, '3.50'),"
             " (3, '3', '3', 0, 0.5, 1000, 16), (4, '-0', '-0', 1000, 3.0, 0, 'abc'),"
             " (5, '1e3', '1e3', 4, 16, 3, 1000), (6, ' 3', ' 3', 3, 0.1, 0.5, '+3'),"
             " (7, '3.', '3.', 16, -3.5, -16, 0.5), (8, '.5', '.5', -16, 4, 9223372036854775807, -3.5),"
             " (9, '0x10', '0x10', 9223372036854775807, 9.2233720368547758e18, 4, 0),"
             " (10, 'abc', 'abc', 0, 0, 0, NULL), (11, '3.5', '3.5', 3, 3.5, 3.5, ' 3'), (12, '1000', '1000', 1000, 1000, 1000, '1e3'),"
             " (13, '16', '16', 16, 16, 16, 16), (14, '0', '0', 0, 0, 0, 0), (15, NULL, NULL, NULL, NULL, NULL, NULL)");
        exec("CREATE VIEW v AS SELECT id, txt, r * 1 AS rr FROM t");
        exec("CREATE TABLE w (a TEXT, b REAL, c INTEGER, d)");
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sqlite-values"));
    }
    void exec(const char* sql) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    // Every row the statement gives, its columns joined by "|", or its error.
    std::string rows(const QString& sql, const std::vector<QVariant>& values = {}) { return SqlRowsText(db_, sql, values); }
    std::string bound(const QString& sql, const QString& value) {
        const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), value}, {QStringLiteral("P2"), value}}, SqlDialectOf(db_));
        EXPECT_TRUE(b.RefusedName.isEmpty());
        return rows(b.Text, b.Values);
    }

    // Bound with every spelling, the statement finds what it finds with the
    // value written in it: as a number where taken so, else as a text.
    void expectTakenAsWritten(const char* shape, TTaken taken) {
        for (const auto& spelling : kSpellings) {
            const QString sql = QString::fromLatin1(shape);
            const QString value = QString::fromLatin1(spelling.text);
            SCOPED_TRACE(std::string(shape) + " with '" + spelling.text + "'");
            const std::string expected = rows(written(sql, value, spelling.number && taken == TTaken::Number));
            ASSERT_EQ(expected.rfind("error", 0), std::string::npos) << expected;
            EXPECT_EQ(bound(sql, value), expected);
        }
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
};
} // namespace

TEST_F(SqliteValues, ABoundValueFindsWhatTheValueWrittenInTheStatementFinds) {
    int compared = 0;
    for (const auto& shape : kShapes)
        for (const auto& spelling : kSpellings) {
            const QString sql = QString::fromLatin1(shape.sql);
            const QString value = QString::fromLatin1(spelling.text);
            SCOPED_TRACE(std::string(shape.sql) + " with '" + spelling.text + "'");
            const std::string expected =
                rows(written(sql, value, spelling.number && shape.taken == TTaken::Number, spelling.number));
            ASSERT_EQ(expected.rfind("error", 0), std::string::npos) << expected;
            EXPECT_EQ(bound(sql, value), expected);
            ++compared;
        }
    EXPECT_EQ(compared, int(std::size(kShapes) * std::size(kSpellings)));
    // a long list of places, each judged where it stands
    QString list = QStringLiteral("SELECT id FROM t WHERE r IN (P1");
    for (int i = 0; i < 2000; ++i) list += i % 2 ? QStringLiteral(", P1") : QStringLiteral(", 7");
    list += QStringLiteral(") OR txt = P1");
    for (const char* value : {"3.50", "+3", "0x10"})
        EXPECT_EQ(bound(list, QString::fromLatin1(value)),
                  rows(QString(list).replace(QStringLiteral("r IN (P1"), QStringLiteral("r IN (") + value)
                           .replace(QStringLiteral(", P1"), QStringLiteral(", ") + value)
                           .replace(QStringLiteral("txt = P1"), QStringLiteral("txt = '%1'").arg(QString::fromLatin1(value)))))
            << value;
}

// A collation leaves the type of what it names as it is, and REPLACE before
// "(" is the text function, not the word of INSERT OR REPLACE.
TEST_F(SqliteValues, ACollationOrAReplaceKeepsWhatTheValueIsComparedWith) {
    const struct {
        const char* sql;
        TTaken taken;
    } shapes[] = {
        {"SELECT id FROM t WHERE txt COLLATE NOCASE = P1", TTaken::Text},
        {"SELECT id FROM t WHERE t.txt COLLATE NOCASE IN (P1, 'zz')", TTaken::Text},
        {"SELECT id FROM t WHERE P1 = txt COLLATE NOCASE", TTaken::Text},
        {"SELECT id FROM t WHERE r COLLATE BINARY = P1", TTaken::Number},
        {"SELECT id FROM t WHERE txt = replace(P1, 'x', 'y')", TTaken::Text},
        {"SELECT id FROM t WHERE replace(txt, 'x', 'y') = P1", TTaken::Text},
    };
    for (const auto& shape : shapes) expectTakenAsWritten(shape.sql, shape.taken);
}

// A value written into a column keeps the text typed in a text column and
// is the number it spells in any other, as the same value written there.
TEST_F(SqliteValues, AValueStoredIsTakenByItsColumnsType) {
    const char* statements[] = {
        "INSERT INTO w (a, b, c, d) VALUES (P1, P1, P1, P1)",
        "INSERT INTO w (d, c, b, a) VALUES (P1, P1, P1, P1), (P1, P1, P1, P1)",
        "INSERT INTO w VALUES (P1, P1, P1, P1)",
        "UPDATE w SET a = P1, b = P1, c = P1, d = P1",
    };
    for (const auto& spelling : kSpellings) {
        const QString value = QString::fromLatin1(spelling.text);
        for (const char* statement : statements) {
            SCOPED_TRACE(std::string(statement) + " with '" + spelling.text + "'");
            const QString sql = QString::fromLatin1(statement);
            // the written form: a text into a, the number into the others
            QString text = sql;
            if (sql.startsWith(QLatin1String("UPDATE")))
                text.replace(QStringLiteral("a = P1"), QStringLiteral("a = '%1'").arg(value));
            else if (sql.contains(QLatin1String("(d, c, b, a)")))
                text.replace(QStringLiteral("P1, P1, P1, P1)"), QStringLiteral("P1, P1, P1, '%1')").arg(value));
            else
                text.replace(QStringLiteral("(P1,"), QStringLiteral("('%1',").arg(value));
            exec("DELETE FROM w");
            exec("INSERT INTO w VALUES (NULL, NULL, NULL, NULL)");
            EXPECT_EQ(rows(written(text, value, spelling.number)).rfind("error", 0), std::string::npos);
            const std::string expected = rows(QStringLiteral("SELECT quote(a), quote(b), quote(c), quote(d) FROM w"));
            exec("DELETE FROM w");
            exec("INSERT INTO w VALUES (NULL, NULL, NULL, NULL)");
            bound(sql, value);
            EXPECT_EQ(rows(QStringLiteral("SELECT quote(a), quote(b), quote(c), quote(d) FROM w")), expected);
        }
    }
}

// A value that a SELECT, a subquery or a row puts into a column is taken by
// the column's type too: the text typed in the text column a, the number it
// spells in the others (P2).
TEST_F(SqliteValues, AValueStoredThroughASelectOrARowIsTakenByItsColumnsType) {
    const char* statements[] = {
        "INSERT INTO w (a, b, c, d) SELECT P1, P2, P2, P2",
        "INSERT INTO w (d, a) SELECT P2, P1 UNION ALL SELECT P2, P1",
        "INSERT INTO w SELECT P1, P2, P2, P2",
        "INSERT INTO w (a, b) SELECT x, y FROM (SELECT P2 AS y, P1 AS x)",
        "WITH s(x) AS (SELECT P1) INSERT INTO w (a) SELECT x FROM s",
        "INSERT INTO w (a, b) SELECT * FROM (SELECT P1, P2)",
        "INSERT INTO w (a, b) SELECT s.* FROM (SELECT P1, P2) AS s",
        "INSERT INTO w (a, b) VALUES ((SELECT P1), (SELECT P2))",
        "UPDATE w SET a = (SELECT P1), b = (SELECT P2)",
        "UPDATE w SET (a, b) = (P1, P2)",
        "UPDATE w SET (b, a) = (SELECT P2, P1)",
        "UPDATE w SET a = CASE WHEN a IS NULL THEN P1 END",
    };
    for (const auto& spelling : kSpellings) {
        const QString value = QString::fromLatin1(spelling.text);
        for (const char* statement : statements) {
            SCOPED_TRACE(std::string(statement) + " with '" + spelling.text + "'");
            const QString sql = QString::fromLatin1(statement);
            exec("DELETE FROM w");
            if (sql.startsWith(QLatin1String("UPDATE"))) exec("INSERT INTO w VALUES (NULL, NULL, NULL, NULL)");
            const std::string done = rows(written(sql, value, false, spelling.number));
            ASSERT_EQ(done.rfind("error", 0), std::string::npos) << done;
            const std::string expected = rows(QStringLiteral("SELECT quote(a), quote(b), quote(c), quote(d) FROM w"));
            exec("DELETE FROM w");
            if (sql.startsWith(QLatin1String("UPDATE"))) exec("INSERT INTO w VALUES (NULL, NULL, NULL, NULL)");
            bound(sql, value);
            EXPECT_EQ(rows(QStringLiteral("SELECT quote(a), quote(b), quote(c), quote(d) FROM w")), expected);
        }
    }
}

// A statement cut short or with a parenthesis too many is still read to its
// end, every place bound once; the database then reports what is wrong.
TEST_F(SqliteValues, AStatementCutShortIsStillBoundPlaceByPlace) {
    const char* statements[] = {
        "SELECT id FROM t WHERE (txt IN (SELECT x FROM (SELECT P1 AS x)",
        "SELECT id FROM t WHERE txt IN (SELECT * FROM (SELECT P1",
        "SELECT id FROM (SELECT (P1 AS x) WHERE x = txt",
        "WITH c(x) AS (SELECT P1 SELECT x FROM c WHERE txt = x",
        "SELECT id FROM t WHERE txt = CASE WHEN P1 THEN P1",
        "SELECT id FROM t WHERE txt = P1 END) ) CASE P1 WHEN",
        "SELECT id FROM t WHERE (txt, r) = (P1, (SELECT P1,",
        "INSERT INTO w (a, b SELECT P1, P1",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        const QString sql = QString::fromLatin1(statement);
        const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), QStringLiteral("3.50")}}, SqlDialectOf(db_));
        EXPECT_EQ(b.Values.size(), size_t(sql.count(QStringLiteral("P1"))));
    }
}

// Spellings at the edges of SQLite's number syntax (past a double's range,
// blanks around the digits, other digits): a number where SQLite reads the
// value written into the statement as one, else the text typed.
TEST_F(SqliteValues, EdgeSpellingsAreTakenAsSqliteReadsThemWritten) {
    const QString zeros(400, u'0');
    const QString spellings[] = {
        QStringLiteral("1e400"), QStringLiteral("-1e400"), QStringLiteral("1e-400"), QStringLiteral("-0.1e-400"),
        QStringLiteral("1e308"), QStringLiteral("2e-324"), QStringLiteral("4.9e-324"), QStringLiteral("1") + zeros,
        QStringLiteral("0.") + zeros + QStringLiteral("1"), QStringLiteral("3\n"), QStringLiteral("\n3"),
        QStringLiteral("\t3.50\r"), QStringLiteral("\f3"), QStringLiteral("3\v"), QStringLiteral("\v3"),
        QStringLiteral("0x10\n"), QString::fromUtf8("٣"), QString::fromUtf8("３"), QStringLiteral("3\u00a0"),
        QStringLiteral("1E+3 "), QStringLiteral("-.5e-2")};
    for (const QString& value : spellings) {
        // SQLite's own reading of the value written as a number
        const std::string type = rows(QStringLiteral("SELECT typeof((%1))").arg(value));
        const bool number = type == "integer" || type == "real";
        for (const auto& shape : kShapes) {
            const QString sql = QString::fromLatin1(shape.sql);
            SCOPED_TRACE(std::string(shape.sql) + " with '" + value.toStdString() + "'");
            const std::string expected = rows(written(sql, value, number && shape.taken == TTaken::Number, number));
            ASSERT_EQ(expected.rfind("error", 0), std::string::npos) << expected;
            EXPECT_EQ(bound(sql, value), expected);
        }
        for (const char* shape : {"SELECT typeof(P1)", "SELECT P1 + 0", "SELECT P1"}) {
            const QString sql = QString::fromLatin1(shape);
            EXPECT_EQ(bound(sql, value), rows(written(sql, value, number))) << shape << " with '" << value.toStdString() << "'";
        }
    }
}

// Statements that store the value, of every conflict clause and with the
// table under a name of its own: a text column keeps the text typed, the
// others the number it spells, as the statement with the value written in.
TEST_F(SqliteValues, AValueStoredByAnyFormOfWriteIsTakenByItsColumnsType) {
    exec("CREATE UNIQUE INDEX wc ON w (c)");
    std::vector<std::pair<QString, QString>> shapes = {  // the statement, and the written one (T text, N number)
        {"INSERT INTO w AS x (a, b) VALUES (P1, P1)", "INSERT INTO w AS x (a, b) VALUES (T, N)"},
        {"INSERT INTO w AS x VALUES (P1, P1, NULL, NULL)", "INSERT INTO w AS x VALUES (T, N, NULL, NULL)"},
        {"INSERT OR IGNORE INTO main.w AS x (b, a) VALUES (P1, P1)", "INSERT OR IGNORE INTO main.w AS x (b, a) VALUES (N, T)"},
        {"INSERT INTO w AS x (a, b) SELECT P1, P1", "INSERT INTO w AS x (a, b) SELECT T, N"},
        {"INSERT INTO w (a, b) SELECT P1, P1", "INSERT INTO w (a, b) SELECT T, N"},
        {"INSERT INTO w AS x (a, b, c) VALUES (P1, P1, 1) ON CONFLICT (c) DO UPDATE SET a = P1, b = P1",
         "INSERT INTO w AS x (a, b, c) VALUES (T, N, 1) ON CONFLICT (c) DO UPDATE SET a = T, b = N"},
        {"UPDATE w SET (a, b) = (P1, P1)", "UPDATE w SET (a, b) = (T, N)"},
    };
    for (const char* conflict : {"IGNORE", "REPLACE", "ROLLBACK", "ABORT", "FAIL"}) {
        const QString update = QStringLiteral("UPDATE OR %1 ").arg(QString::fromLatin1(conflict));
        shapes.emplace_back(update + QStringLiteral("w SET a = P1, b = P1"), update + QStringLiteral("w SET a = T, b = N"));
        shapes.emplace_back(update + QStringLiteral("main.w AS x SET b = P1, a = P1 WHERE c IS NULL"),
                            update + QStringLiteral("main.w AS x SET b = N, a = T WHERE c IS NULL"));
        shapes.emplace_back(update + QStringLiteral("w SET (a, b) = (P1, P1)"), update + QStringLiteral("w SET (a, b) = (T, N)"));
        shapes.emplace_back(QStringLiteral("INSERT OR %1 INTO w AS x (a, b) VALUES (P1, P1)").arg(QString::fromLatin1(conflict)),
                            QStringLiteral("INSERT OR %1 INTO w AS x (a, b) VALUES (T, N)").arg(QString::fromLatin1(conflict)));
    }
    const auto stored = [&] { return rows(QStringLiteral("SELECT quote(a), quote(b) FROM w ORDER BY rowid")); };
    for (const auto& [sql, writtenSql] : shapes)
        for (const auto& spelling : kSpellings) {
            const QString value = QString::fromLatin1(spelling.text);
            SCOPED_TRACE(sql.toStdString() + " with '" + spelling.text + "'");
            const QString text = u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
            QString w = writtenSql;
            w.replace(QRegularExpression(QStringLiteral("\\bT\\b")), text)
                .replace(QRegularExpression(QStringLiteral("\\bN\\b")), spelling.number ? u'(' + value + u')' : text);
            exec("DELETE FROM w");
            exec("INSERT INTO w VALUES (NULL, NULL, NULL, NULL)");
            const std::string done = rows(w);
            ASSERT_EQ(done.rfind("error", 0), std::string::npos) << done;
            const std::string expected = stored();
            exec("DELETE FROM w");
            exec("INSERT INTO w VALUES (NULL, NULL, NULL, NULL)");
            bound(sql, value);
            EXPECT_EQ(stored(), expected);
        }
}

// Values that meet only each other (and numbers written there) are the
// numbers they spell, as the same numbers written in the statement; beside a
// text column or a text function they stay the texts typed.
TEST_F(SqliteValues, ValuesMeetingEachOtherAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT max(P1, P2), min(P1, P2)", true},
        {"SELECT max(column1) FROM (VALUES (P1), (P2))", true},
        {"SELECT id FROM t WHERE txt IN (P1, P2) ORDER BY id", false},
        {"SELECT id FROM t WHERE txt = coalesce(P1, P2) ORDER BY id", false},
        {"SELECT id FROM t WHERE txt BETWEEN P1 AND P2 ORDER BY id", false},
        {"SELECT id FROM t WHERE P1 || P2 = txt ORDER BY id", false},
    };
    const auto spellsNumber = [](const QString& v) { return SqliteNumberOf(v).isValid(); };
    ExpectPairsFoundAsWritten(db_, kValuesMeeting, kValuePairs, spellsNumber, false);
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, false);
}

// The same through an aggregate with a FILTER or OVER clause, count, a
// number function of an aggregate and a subquery in the select list; max and
// min of a text column beside them keep the texts typed.
TEST_F(SqliteValues, ValuesMeetingThroughFiltersWindowsAndCountsAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT max(P1) FILTER (WHERE 1) < P2", true},
        {"SELECT sum(P1) OVER () < P2", true},
        {"SELECT min(P1) FILTER (WHERE 1) OVER () = P2", true},
        {"SELECT avg(P1) OVER (ORDER BY 1) <= P2, P2 > max(P1) OVER (PARTITION BY 1)", true},
        {"SELECT max(P1) OVER w < P2 WINDOW w AS ()", true},
        {"SELECT n FROM t WHERE id = 1 GROUP BY n HAVING max(P1) FILTER (WHERE 1) < P2", true},
        {"SELECT (SELECT count(*) FROM t ORDER BY 1) < P1, P2 > P1", true},
        {"SELECT count(P1) < P2, count(*) < P2, count(DISTINCT P1) = P2, P1 >= count(P2)", true},
        {"SELECT count(P1) FILTER (WHERE 1) + P2, count(P1) OVER () * P2", true},
        {"SELECT abs(max(P1)) < P2, round(min(P1)) = P2, abs(sum(P1) OVER ()) < P2", true},
        {"SELECT P2 > ceil(max(P1) FILTER (WHERE 1)), floor(-avg(P1)) < P2", true},
        {"SELECT abs(sum(P1) OVER ()) < (SELECT count(P2)) + P2, CASE WHEN 1 THEN abs(max(P1)) END < P2", true},
        {"SELECT max(txt) FILTER (WHERE 1) < P1, min(txt) OVER () = P2 FROM t WHERE id = 2", false},
        {"SELECT max(txt) OVER w = P1 FROM t WHERE id = 2 WINDOW w AS ()", false},
        {"SELECT id FROM t WHERE txt IN (SELECT max(P1) FILTER (WHERE 1)) ORDER BY id", false},
        {"SELECT id FROM t WHERE (txt, 0) IN (SELECT max(P1) OVER (), 0) ORDER BY id", false},
    };
    const auto spellsNumber = [](const QString& v) { return SqliteNumberOf(v).isValid(); };
    // abs of the least 64-bit number overflows, written or bound
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// A cast to BLOB gives the bytes of the text it is given: compared with a
// cast of what gives texts (a text column passed on by coalesce, ifnull,
// nullif, iif or CASE) a value keeps the text typed, with a cast of what gives
// numbers it is the number. A BLOB column holds bytes, no texts: beside it a
// value is the number it spells, as the number written there.
TEST_F(SqliteValues, ACastToBlobIsComparedAsWhatTheOtherCastIsGiven) {
    exec("CREATE TABLE bl (id INTEGER PRIMARY KEY, txt TEXT, vc VARCHAR(10), n INTEGER, r REAL, b BLOB)");
    exec("INSERT INTO bl SELECT id, txt, vc, n, r, CAST(txt AS BLOB) FROM t");
    const struct {
        const char* sql;
        TTaken taken;
    } shapes[] = {
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(coalesce(txt, '') AS BLOB)", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(ifnull(txt, 0) AS BLOB) = CAST(P1 AS BLOB)", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(nullif(vc, 'zz') AS BLOB)", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(iif(id > 0, txt, n) AS BLOB)", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(CASE WHEN id > 0 THEN txt ELSE n END AS BLOB)", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST((coalesce(coalesce(txt, vc), '')) AS BLOB)", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) IN (CAST(coalesce(txt, '') AS BLOB), x'00')", TTaken::Text},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(coalesce(n, 0) AS BLOB)", TTaken::Number},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(nullif(r, txt) AS BLOB)", TTaken::Number},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = CAST(CASE WHEN id > 0 THEN r ELSE n END AS BLOB)", TTaken::Number},
        {"SELECT id FROM bl WHERE CAST(iif(id > 0, r, n) AS BLOB) = CAST(P1 AS BLOB)", TTaken::Number},
        {"SELECT id FROM bl WHERE CAST(P1 AS BLOB) = b", TTaken::Number},
        {"SELECT id FROM bl WHERE b = CAST(P1 AS BLOB)", TTaken::Number},
    };
    for (const auto& shape : shapes) expectTakenAsWritten(shape.sql, shape.taken);
}

// The same through the window functions lag, lead (the value and its
// default), first_value, last_value and nth_value, max and min of a value
// alone, the value alone, and a column of a derived table or of WITH; a
// value given on by a window function and compared with a text column keeps
// the text typed, as it does through coalesce.
TEST_F(SqliteValues, ValuesGivenOnByWindowFunctionsAndSubqueriesAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT lag(P1) OVER (), lead(P2) OVER ()", true},
        {"SELECT lag(P1, 0) OVER () < P2, lead(P2, 0) OVER () > P1", true},
        {"SELECT lag(P1, 1, P2) OVER (), lead(P1, 1, 0) OVER ()", true},
        {"SELECT first_value(P1) OVER () < P2, last_value(P2) OVER (ORDER BY 1) = P1", true},
        {"SELECT nth_value(P1, 1) OVER () >= P2, first_value(P2) OVER w WINDOW w AS ()", true},
        {"SELECT round(lag(P1, 0) OVER ()), abs(first_value(P2) OVER ()), -last_value(P1) OVER ()", true},
        {"SELECT max(P1), min(P2), coalesce(P1, NULL), max(P1) FILTER (WHERE 1)", true},
        {"SELECT P1, P2", true},
        {"SELECT x, y FROM (SELECT P1 AS x, P2 AS y) AS s", true},
        {"SELECT abs(x) < y FROM (SELECT P1 AS x, P2 AS y) AS s", true},
        {"WITH w(x, y) AS (SELECT max(P1), lag(P2, 0) OVER ()) SELECT x < y FROM w", true},
        {"SELECT txt = lag(P1, 0) OVER (), txt < first_value(P2) OVER () FROM t WHERE id = 2", false},
        {"SELECT id FROM t WHERE txt IN (SELECT nth_value(P1, 1) OVER () UNION SELECT lead(P2, 0) OVER ()) ORDER BY id", false},
        {"SELECT vc = lead(n, 1, P1) OVER (ORDER BY id) FROM t WHERE id = 14", false},
    };
    const auto spellsNumber = [](const QString& v) { return SqliteNumberOf(v).isValid(); };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}

// A subquery's, a derived table's or WITH's column beside a column of a
// number type, a value given to a JSON function and an ordered aggregate:
// the numbers written there; beside a text column the texts typed.
TEST_F(SqliteValues, ValuesThroughSubqueryColumnsBesideNumberColumnsAndJsonAreTheNumbersWrittenThere) {
    const TPairShape shapes[] = {
        {"SELECT id FROM t WHERE n = (SELECT P1) OR n = (SELECT P2) ORDER BY id", true},
        {"SELECT id FROM t WHERE r < (SELECT P1) AND n > (SELECT max(P2)) ORDER BY id", true},
        {"SELECT id FROM t WHERE n IN (SELECT P1 UNION SELECT P2) ORDER BY id", true},
        {"SELECT id FROM t WHERE n IN (VALUES (P1), (P2)) ORDER BY id", true},
        {"SELECT id FROM t WHERE n = (SELECT coalesce(P1, 0)) OR n = (SELECT CASE WHEN 1 THEN P2 END) ORDER BY id", true},
        {"SELECT n = x, r < y FROM t, (SELECT P1 AS x, P2 AS y) AS s WHERE id = 3", true},
        {"WITH w AS (SELECT P1 AS x) SELECT id FROM t, w WHERE t.n >= w.x AND n < (SELECT P2) ORDER BY id", true},
        {"SELECT json_array(P1, P2), json_object('a', P1), json_quote(P2)", true},
        {"SELECT json_group_array(x) FROM (SELECT P1 AS x UNION ALL SELECT P2) AS s", true},
        {"SELECT group_concat(x, ',' ORDER BY x) FROM (SELECT P1 AS x UNION ALL SELECT P2) AS s", false},
        {"SELECT id FROM t WHERE txt = (SELECT P1) OR txt IN (SELECT P2) ORDER BY id", false},
        {"SELECT id FROM t, (SELECT P1 AS y, P2 AS z) AS l WHERE txt = y OR txt = z ORDER BY id", false},
    };
    const auto spellsNumber = [](const QString& v) { return SqliteNumberOf(v).isValid(); };
    ExpectPairsFoundAsWritten(db_, shapes, kValuePairs, spellsNumber, true);
}
