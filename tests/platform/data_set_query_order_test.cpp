// A query whose closing ORDER BY names columns shows its records in the
// order the statement itself gives them, whichever way the data set reads
// it: a name qualified by its table, where the result gives that name to
// another value, and a comment that mentions an order, included.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
// Each statement must return all 3000 rows when run by itself. The walks stop after 3001 records,
// so a data set that never reaches its end still fails instead of looping.
constexpr int kOrderRows = 3000;

struct TOrderCase {
    TBackend Backend;
    TSqlReadingWay Way;
};

class QueryOrder : public testing::TestWithParam<TOrderCase> {
protected:
    void SetUp() override {
        // Numbers the database name, so each test of each instantiation opens its own database.
        static int counter = 0;
        OpenBackendDb(GetParam().Backend, QStringLiteral("query-order-%1").arg(++counter), dir_, db_);
    }
    void TearDown() override { CloseDb(db_); }
    bool sqlite() const { return GetParam().Backend == TBackend::SQLite; }
    // the ids the statement gives run by itself
    std::vector<int> statementIds(const QString& sql, const std::vector<QVariant>& values) {
        // Runs the statement straight on the connection, binding values by position, and keeps the
        // first column of each row as an int. A failed prepare or exec is recorded but does not
        // stop the test, so the list may come back short.
        std::vector<int> ids;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) ids.push_back(q.value(0).toInt());
        return ids;
    }
    QTemporaryDir dir_;
    QSqlDatabase db_;
};

TEST_P(QueryOrder, TheRecordsComeInTheStatementsOwnOrder) {
    ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS items"));
    // price unique, round(price) with ties; name unique, upper(name) with
    // ties; tag and v unique and in opposite orders
    ExecOn(db_, QStringLiteral("CREATE TABLE items (id int PRIMARY KEY, price numeric, name text, tag int, v int)"));
    // tag runs 1..3000 and v runs 2999..0, so they sort in opposite orders. Since 37 shares no
    // factor with 3000, (i*37)%3000 differs for each i, so price is unique while round(price)
    // repeats; i=1 gives 3.7 and i=2 gives 7.4. Names start with 'a' or 'A' by parity, then five
    // zero-padded digits, then i. SQLite has no lpad, so substr takes the last five characters.
    const QString rows = sqlite() ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                                   "INSERT INTO items SELECT i, ((i * 37) % %1) / 10.0, "
                                                   "CASE WHEN i % 2 = 0 THEN 'a' ELSE 'A' END || "
                                                   "substr('00000' || ((i * 53) % %1), -5, 5) || i, i, %1 - i FROM s")
                                  : QStringLiteral("INSERT INTO items SELECT i, ((i * 37) % %1) / 10.0, "
                                                   "CASE WHEN i % 2 = 0 THEN 'a' ELSE 'A' END || "
                                                   "lpad(((i * 53) % %1)::text, 5, '0') || i, i, %1 - i "
                                                   "FROM generate_series(1, %1) AS i");
    // arg fills every %1 with the row count.
    ExecOn(db_, rows.arg(kOrderRows));
    const char* statements[] = {
        // the order names the table's column, the result a value of that name
        "SELECT id, round(price) AS price FROM items i ORDER BY i.price",
        "SELECT id, upper(name) AS name FROM items i ORDER BY i.name",
        "SELECT id, tag AS v, v AS tag FROM items ORDER BY items.v",
        "SELECT id, tag AS v, v AS tag FROM items ORDER BY items.v DESC",
        "SELECT i.id, -i.tag AS tag FROM items AS i ORDER BY i.tag",
        // a comment or a text that mentions an order
        "SELECT id, v FROM items ORDER BY v, id -- order by v",
        "SELECT id, v FROM items -- order by v\nORDER BY tag",
        "SELECT id, v FROM items /* order by v */ ORDER BY tag DESC",
        "SELECT id, 'order by v' AS note FROM items ORDER BY price, id",
        // plain names: the result's own values
        "SELECT id, round(price) AS price FROM items ORDER BY price, id",
        "SELECT id, tag AS v, v AS tag FROM items ORDER BY v",
        "SELECT id, v FROM items ORDER BY v DESC",
        "SELECT i.id, i.v FROM items i ORDER BY i.v",
        // with a value bound (0: every row)
        "SELECT id, round(price) AS price FROM items i WHERE i.tag > ? ORDER BY i.price",
        "SELECT id, tag AS v, v AS tag FROM items WHERE tag > ? ORDER BY items.v",
        "SELECT id, v FROM items WHERE tag > ? ORDER BY v, id -- order by v",
        "SELECT id, round(price) AS price FROM items WHERE tag > ? ORDER BY price, id",
    };
    for (const char* text : statements) {
        const QString sql = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        // Any '?' in the text means one bound 0. Because tag starts at 1, tag > 0 keeps every row,
        // so the expected count still holds.
        const std::vector<QVariant> values = sql.contains(u'?') ? std::vector<QVariant>{0} : std::vector<QVariant>{};
        const std::vector<int> expected = statementIds(sql, values);
        // Stops the test: without the full order from the statement itself, nothing below can be
        // compared.
        ASSERT_EQ(expected.size(), size_t(kOrderRows));
        // A fresh data set for each statement, bound to the fixture's connection and read the way
        // this instance names; it takes the same SQL and bound values that gave the expected ids.
        TADOQuery set;
        set.SetConnection(db_);
        set.Reading = GetParam().Way;
        set.SQL = sql;
        set.Parameters = values;
        // Failing to open counts as a failure of this statement only, and the loop goes on to the
        // next one.
        try {
            set.Open();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "refused: " << e.Message.toStdString();
            continue;
        }
        TField* id = set.FieldByName(QStringLiteral("id"));
        std::vector<int> shown;
        for (set.First(); !set.Eof() && shown.size() <= size_t(kOrderRows); set.Next()) shown.push_back(id->AsInteger());
        // Returns how many leading ids match the expected order, stopping at the end of the
        // shorter list. It equals expected.size() only when every expected id came in place.
        const auto firstWrong = [&](const std::vector<int>& ids) {
            size_t at = 0;
            while (at < std::min(ids.size(), expected.size()) && ids[at] == expected[at]) ++at;
            return at;
        };
        const size_t wrong = firstWrong(shown);
        // Checks the length separately, because firstWrong does not flag extra records after a
        // matching prefix.
        EXPECT_EQ(shown.size(), expected.size());
        // A shown list that ends early is reported as id -1 at the first missing place.
        if (wrong < expected.size())
            ADD_FAILURE() << "walking on, the first record out of the statement's order is number " << wrong << ": id "
                          << (wrong < shown.size() ? shown[wrong] : -1) << " where the statement gives " << expected[wrong];
        std::vector<int> back;
        // Walks from the last record to the first, then reverses the list, so a wrong backward
        // order is compared against the statement's forward order.
        for (set.Last(); !set.Bof() && back.size() <= size_t(kOrderRows); set.Prior()) back.push_back(id->AsInteger());
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(firstWrong(back), expected.size()) << "walking back";
        set.Close();
    }
}

// Eight cases: ByKey runs only on SQLite and HeldCursor only on PostgreSQL. Each backend also runs
// Chosen, Whole and ByPosition.
INSTANTIATE_TEST_SUITE_P(
    Ways, QueryOrder,
    testing::Values(TOrderCase{TBackend::SQLite, TSqlReadingWay::Chosen}, TOrderCase{TBackend::SQLite, TSqlReadingWay::Whole},
                    TOrderCase{TBackend::SQLite, TSqlReadingWay::ByKey}, TOrderCase{TBackend::SQLite, TSqlReadingWay::ByPosition},
                    TOrderCase{TBackend::PostgreSQL, TSqlReadingWay::Chosen},
                    TOrderCase{TBackend::PostgreSQL, TSqlReadingWay::Whole},
                    TOrderCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor},
                    TOrderCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition}),
    [](const testing::TestParamInfo<TOrderCase>& info) {
        std::string name = info.param.Backend == TBackend::SQLite ? "SQLite" : "PostgreSQL";
        switch (info.param.Way) {
        case TSqlReadingWay::Whole: return name + "Whole";
        case TSqlReadingWay::HeldCursor: return name + "HeldCursor";
        case TSqlReadingWay::ByKey: return name + "ByKey";
        case TSqlReadingWay::ByPosition: return name + "ByPosition";
        // Chosen and any other way share this name suffix.
        default: return name + "Chosen";
        }
    });
} // namespace
