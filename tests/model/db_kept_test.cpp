// What a user's data goes through unchanged, on an SQLite file and a private
// PostgreSQL server: listing a query's fields runs nothing, a parameter's
// value never turns into a name, numbers compare as numbers (in any spelling
// where the statement compares them with a calculation), a name is the
// column it spells, and lookup fields do not depend on the order in which
// data sets open.

#include "model/kinds/data_set_columns.h"
#include "model/kinds/database.h"
#include "model/kinds/sql_binding.h"
#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
using TKeptBackend = TBackend;

class DataKept : public testing::TestWithParam<TKeptBackend> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam(), QStringLiteral("data-kept-%1").arg(++counter), dir_, db_);
        if (HasFatalFailure()) return;
        name_ = db_.connectionName();
        for (const char* table : {"users", "cities"}) exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        exec("CREATE TABLE users (id INTEGER PRIMARY KEY, pw VARCHAR(20), score INTEGER, city VARCHAR(10))");
        exec("INSERT INTO users VALUES (1, 'secret', 40, 'LON'), (2, 'other', 55, 'PAR'), (3, 'third', 90, 'LON')");
        exec("CREATE TABLE cities (code VARCHAR(10) PRIMARY KEY, title VARCHAR(40))");
        exec("INSERT INTO cities VALUES ('LON', 'London'), ('PAR', 'Paris')");
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString& sql) { ExecOn(db_, sql); }
    int count(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next()) return -1;
        return q.value(0).toInt();
    }
    // The rows a statement with parameter P1 gives for value.
    int rowsFor(const QString& sql, const QString& value) {
        const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), value}}, SqlDialectOf(db_));
        EXPECT_TRUE(b.RefusedName.isEmpty()) << sql.toStdString();
        TADOQuery q;
        q.SetConnection(db_);
        q.SQL = b.Text;
        q.Parameters = b.Values;
        q.Open();
        return q.RecordCount();
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
};
} // namespace

TEST_P(DataKept, ListingAQuerysFieldsRunsNoStatement) {
    const struct {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"SELECT id, pw AS password FROM users WHERE score > 10", {"id", "password"}},
        {"UPDATE users SET pw = 'x'", {}},
        {"DELETE FROM users WHERE id = 1", {}},
        {"DELETE FROM users", {}},
        {"INSERT INTO users VALUES (9, 'new', 1, 'LON')", {}},
        {"DROP TABLE users", {}},
        {"this is no statement", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TZxDBQueryBlock query;
        query.SQL = QString::fromLatin1(c.sql);
        EXPECT_EQ(DataSetFieldNames(query, nullptr, db_, 0), c.names);
        EXPECT_FALSE(query.Query.Active());
    }
    // the database's own description, not a SELECT around the statement:
    // SQLite names the columns of a statement no SELECT could wrap
    if (GetParam() == TKeptBackend::SQLite) {
        TZxDBQueryBlock query;
        query.SQL = QStringLiteral("PRAGMA table_info(users)");
        EXPECT_EQ(DataSetFieldNames(query, nullptr, db_, 0),
                  QStringList({"cid", "name", "type", "notnull", "dflt_value", "pk"}));
    }
    // every row as it was, and the table still there
    EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE pw = 'secret'"), 1);
    exec("SELECT 1");  // the connection is fit for the next statement
}

TEST_P(DataKept, AParameterValueIsNeverMadeANameAndNumbersCompareAsNumbers) {
    // a value quoted as a name where a value goes is a text: "pw" finds no
    // password, never the column pw itself
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE pw = \"P1\"", "pw"), 0);
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE pw = \"P1\"", "wrong"), 0);
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE pw = \"P1\"", "secret"), 1);
    // a value outside quotes that reads as a number compares as one
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE score * 1 > P1", "50"), 2);
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE round(score) >= P1", "55"), 2);
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE score = P1", "40"), 1);
    EXPECT_EQ(rowsFor("SELECT * FROM users WHERE city = P1", "LON"), 2);
    // where a name goes it is still a name
    EXPECT_EQ(rowsFor("SELECT * FROM users ORDER BY P1", "score"), 3);
}

TEST_P(DataKept, ALookupFieldIsWorkedOutWhenItsLookupDataSetOpensLater) {
    auto users = std::make_unique<TADOTable>();
    users->SetConnection(db_);
    users->TableName = QStringLiteral("users");
    users->IndexFieldNames = QStringLiteral("id");
    auto cities = std::make_unique<TADOTable>();
    cities->SetConnection(db_);
    cities->TableName = QStringLiteral("cities");
    users->AddField(std::make_unique<TField>("id", ftInteger));
    users->AddField(std::make_unique<TField>("city", ftWideString));
    auto* title = users->AddField(std::make_unique<TField>("citytitle", ftWideString, fkLookup));
    title->KeyFields = QStringLiteral("city");
    title->LookupDataSet = cities.get();
    title->LookupKeyFields = QStringLiteral("code");
    title->LookupResultField = QStringLiteral("title");
    int changes = 0;
    QObject::connect(users.get(), &TDataSet::FieldChanged, [&](TField* field) { changes += field == nullptr; });
    users->Open();  // before its lookup table, as a page may open them
    EXPECT_TRUE(title->IsNull());
    changes = 0;
    cities->Open();
    EXPECT_EQ(title->AsString(), QStringLiteral("London"));
    EXPECT_GT(changes, 0);  // the controls show it
    users->Next();
    EXPECT_EQ(title->AsString(), QStringLiteral("Paris"));
    cities->Close();
    EXPECT_TRUE(title->IsNull());
}

// A text compared with a text column finds its rows on every database,
// whatever number it looks like; a number in its plain form still compares
// as a number with a computed value.
TEST_P(DataKept, TextsThatLookLikeNumbersFindTheirRows) {
    exec("DROP TABLE IF EXISTS codes");
    exec("CREATE TABLE codes (id INTEGER PRIMARY KEY, name VARCHAR(30))");
    const char* texts[] = {"1.50", "+44", "1e3", "007", ".5", "-0", "12345678901234567890", "1.2345678901234567",
                           "0.00001", "50", "-3", "1.5"};
    int id = 0;
    for (const char* text : texts)
        exec(QStringLiteral("INSERT INTO codes VALUES (%1, '%2')").arg(++id).arg(QString::fromLatin1(text)));
    for (const char* text : texts) {
        EXPECT_EQ(rowsFor(QStringLiteral("SELECT * FROM codes WHERE name = P1"), QString::fromLatin1(text)), 1) << text;
        TADOQuery command;
        command.SetConnection(db_);
        const TBoundStatement b = BindSQLParameters(QStringLiteral("DELETE FROM codes WHERE name = P1"),
                                                    {{QStringLiteral("P1"), QString::fromLatin1(text)}}, SqlDialectOf(db_));
        command.SQL = b.Text;
        command.Parameters = b.Values;
        EXPECT_EQ(command.ExecSQL(), 1) << text;
    }
    EXPECT_EQ(count("SELECT count(*) FROM codes"), 0);
    EXPECT_EQ(rowsFor(QStringLiteral("SELECT * FROM users WHERE score * 1 > P1"), QStringLiteral("50")), 2);
    EXPECT_EQ(rowsFor(QStringLiteral("SELECT * FROM users WHERE score * 1 > P1"), QStringLiteral("-3")), 3);
}

namespace {
// The ids, joined by ",", that a statement with parameter P1 gives for value on db.
std::string idsFor(const QSqlDatabase& db, const QString& sql, const QString& value) {
    const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), value}}, SqlDialectOf(db));
    EXPECT_TRUE(b.RefusedName.isEmpty()) << sql.toStdString();
    TADOQuery q;
    q.SetConnection(db);
    q.SQL = b.Text;
    q.Parameters = b.Values;
    q.Open();
    QStringList ids;
    for (; !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("id"))->AsString();
    return ids.join(u',').toStdString();
}

// The table "my.scores", made anew.
void makeScores(const QSqlDatabase& db) {
    for (const char* sql : {R"(DROP TABLE IF EXISTS "my.scores")",
                            R"(CREATE TABLE "my.scores" (id INTEGER PRIMARY KEY, score DOUBLE PRECISION, code VARCHAR(10), "[code]" VARCHAR(10)))",
                            R"(INSERT INTO "my.scores" VALUES (1, 3.0, '3.50', 'c'), (2, 3.5, '007', 'a'), (3, 4.0, '+3', 'b'))"}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
}
} // namespace

// A parameter compared with a calculation is a number in any spelling; beside
// a column, or a function that gives a text, it is the text typed.
TEST_P(DataKept, ANumberComparedWithACalculationIsANumberInAnySpelling) {
    makeScores(db_);
    const QString from = QStringLiteral(R"(SELECT * FROM "my.scores" WHERE )");
    const struct {
        const char* where;
        const char* value;
        const char* ids;
        bool both;  // PostgreSQL reads the value as the type compared with: not "3.0" nor "3e0" as an integer
    } cases[] = {
        {"score * 1 > P1 ORDER BY id", "3.50", "3", true},
        {"score * 1 >= P1 ORDER BY id", " 3.5 ", "2,3", true},
        {"P1 < score * 1 ORDER BY id", "3.50", "3", true},
        {"id + 0 = P1", "3.0", "3", false},
        {"id + 0 = P1", "+3", "3", true},
        {"id + 0 = P1", " 3", "3", true},
        {"id + 0 = P1", "3e0", "3", false},
        {"abs(score) > P1 ORDER BY id", "3.50", "3", true},
        {"score * 1 BETWEEN P1 AND 4 ORDER BY id", "3.50", "2,3", true},
        {"id + 0 IN (1, P1) ORDER BY id", "+3", "1,3", true},
        {"CAST(code AS REAL) = P1", "3.50", "1", true},
        // beside a column the column's type decides
        {"score = P1", "3.50", "2", true},
        {"code = P1", "3.50", "1", true},
        {"code = P1", "007", "2", true},
        {"code = P1", "+3", "3", true},
        // a function that gives a text compares a text
        {"upper(code) = P1", "007", "2", true},
        {"code || '' = P1", "+3", "3", true},
    };
    for (const auto& c : cases) {
        if (!(GetParam() == TKeptBackend::SQLite) && !c.both) continue;
        SCOPED_TRACE(std::string(c.where) + " with '" + c.value + "'");
        EXPECT_EQ(idsFor(db_, from + QString::fromLatin1(c.where), QString::fromLatin1(c.value)), c.ids);
    }
}

// A value that stands where a name goes is the column it names, whatever
// quotes or brackets its name holds; a table named my.table lists its columns.
TEST_P(DataKept, AValueWhereANameGoesIsTheColumnItSpells) {
    makeScores(db_);
    EXPECT_EQ(idsFor(db_, QStringLiteral(R"(SELECT * FROM "my.scores" ORDER BY P1)"), QStringLiteral("[code]")), "2,3,1");
    EXPECT_EQ(idsFor(db_, QStringLiteral(R"(SELECT * FROM "my.scores" ORDER BY P1)"), QStringLiteral("code")), "3,2,1");
    TZxDBTableBlock table;
    table.Table.TableName = QStringLiteral("my.scores");
    EXPECT_EQ(DataSetFieldNames(table, nullptr, db_, 0), (QStringList{"id", "score", "code", "[code]"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DataKept, testing::Values(TKeptBackend::SQLite, TKeptBackend::PostgreSQL),
                         BackendName);

TEST(DataKeptBinding, QuotedNamesAndNumbersOnSQLite) {
    // the SQLite dialect, without a database to ask for names
    TSqlDialect lite;
    lite.QuotedValueIsText = true;
    lite.BracketsQuoteNames = true;
    lite.BackticksQuoteNames = true;
    lite.BindsNumbers = true;
    lite.QuoteName = [](const QString& name) { return u'"' + name + u'"'; };
    const std::vector<std::pair<QString, QString>> values = {{"P1", "50"}, {"P2", "x"}, {"Z", "007"}};
    const struct {
        const char* sql;
        const char* text;
        QVariantList bound;
    } cases[] = {
        {"WHERE a = \"P2\" AND b = [P2] AND c = `P2`", "WHERE a = ? AND b = ? AND c = ?", {"x", "x", "x"}},
        {"SELECT [x'] FROM t WHERE a = P2", "SELECT [x'] FROM t WHERE a = ?", {"x"}},
        // opening a condition it names the column tested; on the right it is a value
        {"WHERE \"P2\" = 1 AND a = \"P2\"", "WHERE \"x\" = 1 AND a = ?", {"x"}},
        {"SELECT `it's` FROM t WHERE a = P2", "SELECT `it's` FROM t WHERE a = ?", {"x"}},
        {"SELECT * FROM [P2] ORDER BY \"P2\"", "SELECT * FROM \"x\" ORDER BY \"x\"", {}},
        {"WHERE a > P1 AND b = 'P1' AND c = Z", "WHERE a > ? AND b = ? AND c = ?", {qlonglong(50), "50", "007"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const TBoundStatement b = BindSQLParameters(QString::fromLatin1(c.sql), values, lite);
        EXPECT_EQ(b.Text, QString::fromLatin1(c.text));
        ASSERT_EQ(b.Values.size(), size_t(c.bound.size()));
        for (size_t i = 0; i < b.Values.size(); ++i) {
            EXPECT_EQ(b.Values[i], c.bound[qsizetype(i)]);
            EXPECT_EQ(b.Values[i].typeId(), c.bound[qsizetype(i)].typeId());
        }
    }
    for (const char* number : {"-3", "2.5", "0.125"}) {
        const TBoundStatement b = BindSQLParameters(QStringLiteral("a = P1"), {{QStringLiteral("P1"), QString::fromLatin1(number)}}, lite);
        EXPECT_NE(b.Values.at(0).typeId(), QMetaType::QString) << number;
    }
    EXPECT_EQ(SqliteDeclaredFieldType(QStringLiteral("COUNTER")), ftInteger);  // an Auto Number of an older file
}

// A name in brackets or backticks is a name whatever it holds, for the
// binding and for the check of which parameters a statement uses alike.
TEST(DataKeptBinding, BracketNamesHoldingQuotesAreReadAsNamesByBothScanners) {
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bracket-names"));
        db.setDatabaseName(dir.filePath(QStringLiteral("names.db")));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (\"M'v x\" INTEGER, \"a--v\" INTEGER)")));
        const TSqlDialect lite = SqlDialectOf(db);
        const struct {
            const char* sql;
            const char* text;
        } cases[] = {
            {"SELECT [M'P1 x] FROM t", "SELECT \"M'v x\" FROM t"},
            {"SELECT `M'P1 x`, [a--P1] FROM t", "SELECT \"M'v x\", \"a--v\" FROM t"},
            {"SELECT [a\"P1] FROM t", nullptr},  // no such name: refused, never a text
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sql);
            const QString sql = QString::fromLatin1(c.sql);
            EXPECT_TRUE(SQLUsesParameter(sql, QStringLiteral("P1"), lite));
            const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), QStringLiteral("v")}}, lite);
            EXPECT_TRUE(b.Values.empty());
            if (c.text) {
                EXPECT_EQ(b.Text.toStdString(), c.text);
            }
            else EXPECT_EQ(b.RefusedName, QStringLiteral("P1"));
        }
        EXPECT_FALSE(SQLUsesParameter(QStringLiteral("SELECT [x'] FROM t -- P1"), QStringLiteral("P1"), lite));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bracket-names"));
}
