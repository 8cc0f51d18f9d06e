// A parameter's value compared as what the statement compares it with: any
// spelling of a number against a calculation, the text typed against a
// column; and a value that stands for a name goes in as that name, however
// it is spelt. On an SQLite file and a private PostgreSQL server.

#include "model/kinds/data_set_columns.h"
#include "model/kinds/database.h"
#include "model/kinds/sql_binding.h"
#include "platform/sql_data_set.h"
#include "tests/support/pg_server.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
enum class TSpellingsBackend { SQLite, PostgreSQL };

class ParameterSpellings : public testing::TestWithParam<TSpellingsBackend> {
protected:
    void SetUp() override {
        static int counter = 0;
        name_ = QStringLiteral("parameter-spellings-%1").arg(++counter);
        if (GetParam() == TSpellingsBackend::SQLite) {
            db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db_.setDatabaseName(dir_.filePath(QStringLiteral("spellings.db")));
        } else {
            TPgServer& server = SharedPgServer();
            ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
            db_ = server.AddDatabase(name_);
        }
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
        exec(R"(DROP TABLE IF EXISTS "my.scores")");
        exec(R"(CREATE TABLE "my.scores" (id INTEGER PRIMARY KEY, score DOUBLE PRECISION, code VARCHAR(10), "[code]" VARCHAR(10)))");
        exec(R"(INSERT INTO "my.scores" VALUES (1, 3.0, '3.50', 'c'), (2, 3.5, '007', 'a'), (3, 4.0, '+3', 'b'))");
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    bool sqlite() const { return GetParam() == TSpellingsBackend::SQLite; }
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The ids a statement with parameter P1 gives for value, joined by ",".
    std::string idsFor(const QString& sql, const QString& value) {
        const TBoundStatement b = BindSQLParameters(sql, {{QStringLiteral("P1"), value}}, SqlDialectOf(db_));
        EXPECT_TRUE(b.RefusedName.isEmpty()) << sql.toStdString();
        TADOQuery q;
        q.SetConnection(db_);
        q.SQL = b.Text;
        q.Parameters = b.Values;
        q.Open();
        QStringList ids;
        for (; !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("id"))->AsString();
        return ids.join(u',').toStdString();
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
};

std::string backendName(const testing::TestParamInfo<TSpellingsBackend>& info) {
    return info.param == TSpellingsBackend::SQLite ? "SQLite" : "PostgreSQL";
}
} // namespace

TEST_P(ParameterSpellings, ANumberComparedWithACalculationIsANumberInAnySpelling) {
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
        if (!sqlite() && !c.both) continue;
        SCOPED_TRACE(std::string(c.where) + " with '" + c.value + "'");
        EXPECT_EQ(idsFor(from + QString::fromLatin1(c.where), QString::fromLatin1(c.value)), c.ids);
    }
}

// A value that stands where a name goes is the column it names, whatever
// quotes or brackets its name holds; a table named my.table lists its columns.
TEST_P(ParameterSpellings, AValueWhereANameGoesIsTheColumnItSpells) {
    EXPECT_EQ(idsFor(QStringLiteral(R"(SELECT * FROM "my.scores" ORDER BY P1)"), QStringLiteral("[code]")), "2,3,1");
    EXPECT_EQ(idsFor(QStringLiteral(R"(SELECT * FROM "my.scores" ORDER BY P1)"), QStringLiteral("code")), "3,2,1");
    TZxDBTableBlock table;
    table.Table.TableName = QStringLiteral("my.scores");
    EXPECT_EQ(DataSetFieldNames(table, nullptr, db_, 0), (QStringList{"id", "score", "code", "[code]"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ParameterSpellings,
                         testing::Values(TSpellingsBackend::SQLite, TSpellingsBackend::PostgreSQL), backendName);
