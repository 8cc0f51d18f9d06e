// Which record a write reaches, and how the record store keeps its records
// in place through inserts, deletes and repositioning, on an SQLite file and
// a private PostgreSQL server.

#include "platform/sql_data_set.h"
#include "platform/sql_describe.h"
#include "tests/support/pg_server.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace rows_test {
enum class Server { SQLite, PostgreSQL };

std::string serverName(const testing::TestParamInfo<Server>& info) {
    return info.param == Server::SQLite ? "SQLite" : "PostgreSQL";
}

// A database, and a second connection to it standing for another program.
class Rows : public testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        static int counter = 0;
        name_ = QStringLiteral("rows-test-%1").arg(++counter);
        if (GetParam() == Server::SQLite) {
            db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db_.setDatabaseName(dir_.filePath(QStringLiteral("rows.db")));
        } else {
            TPgServer& server = SharedPgServer();
            ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
            db_ = server.AddDatabase(name_);
        }
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
        other_ = QSqlDatabase::cloneDatabase(db_, name_ + QStringLiteral("-other"));
        ASSERT_TRUE(other_.open()) << other_.lastError().text().toStdString();
    }
    void TearDown() override {
        db_.close();
        other_.close();
        db_ = other_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        QSqlDatabase::removeDatabase(name_ + QStringLiteral("-other"));
    }
    bool sqlite() const { return GetParam() == Server::SQLite; }
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void otherExec(const QString& sql) {
        QSqlQuery q(other_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The rows of a SELECT, each as "a|b|c", joined by ", ".
    std::string rows(const QString& sql) {
        QStringList out;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
            out << row.join(u'|');
        }
        return out.join(QStringLiteral(", ")).toStdString();
    }
    std::unique_ptr<TSqlDataSet> open(bool query, const QString& table, const QString& order) {
        std::unique_ptr<TSqlDataSet> set;
        if (query) {
            auto q = std::make_unique<TADOQuery>();
            q->SQL = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order);
            set = std::move(q);
        } else {
            auto t = std::make_unique<TADOTable>();
            t->TableName = table;
            t->IndexFieldNames = order;
            set = std::move(t);
        }
        set->SetConnection(db_);
        set->Open();
        return set;
    }

    // The table "big" with the ids 2, 4, ... 2 * count, in a random order of
    // rows on the disk for PostgreSQL too (no key: ids are the only order).
    void fillBig(int count, bool keyed) {
        exec("DROP TABLE IF EXISTS big");
        exec(keyed ? "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20))"
                   : "CREATE TABLE big (id INTEGER, name VARCHAR(20))");
        exec(sqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                       " INSERT INTO big SELECT 2 * i, 'n' || i FROM n").arg(count)
                      : QStringLiteral("INSERT INTO big SELECT 2 * i, 'n' || i FROM generate_series(1, %1) AS i").arg(count));
    }
    // The ids from the current record to the last; a failure names each id
    // that does not follow the one before it.
    int walkToTheEnd(TDataSet& set, int& last) {
        TField* id = set.FieldByName("id");
        int walked = 0;
        last = 0;
        for (; !set.Eof(); set.Next(), ++walked) {
            const int now = id->AsInteger();
            if (now <= last) ADD_FAILURE() << "record " << now << " after " << last << " at " << set.RecNo();
            last = now;
        }
        return walked;
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};
} // namespace rows_test

using rows_test::Rows;
using rows_test::Server;

// Two records of a table without a key that differ only in a float column:
// a post or delete of one never reaches the other, whether another program
// deleted, renamed or left alone the one that was read.
TEST_P(Rows, AWriteWithoutAKeyReachesOnlyTheRecordItRead) {
    for (const bool query : {false, true}) {
        SCOPED_TRACE(query ? "query" : "table");
        exec("DROP TABLE IF EXISTS twins");
        exec(sqlite() ? "CREATE TABLE twins (n INTEGER, name VARCHAR(20), r REAL)"
                      : "CREATE TABLE twins (n INTEGER, name VARCHAR(20), r DOUBLE PRECISION)");
        exec("INSERT INTO twins VALUES (1, 'x', 1.5), (1, 'x', 2.5)");
        const QString all = QStringLiteral("SELECT n, name, r FROM twins ORDER BY r, name");

        // the record read is gone: the post fails and the twin stays
        auto set = open(query, "twins", "r");
        set->Edit();
        set->FieldByName("name")->SetAsString("y");
        otherExec("DELETE FROM twins WHERE r = 1.5");
        EXPECT_THROW(set->Post(), EDatabaseError);
        EXPECT_EQ(rows(all), "1|x|2.5");
        set->Cancel();
        set->Close();

        // the record read was renamed: the delete fails and the twin stays
        exec("INSERT INTO twins VALUES (1, 'x', 1.5)");
        set = open(query, "twins", "r");
        otherExec("UPDATE twins SET name = 'z' WHERE r = 1.5");
        EXPECT_THROW(set->Delete(), EDatabaseError);
        EXPECT_EQ(rows(all), "1|z|1.5, 1|x|2.5");
        set->Close();

        // left alone: each write reaches its own record, twice in a row
        exec("UPDATE twins SET name = 'x'");
        set = open(query, "twins", "r");
        set->Edit();
        set->FieldByName("name")->SetAsString("y");
        set->Post();
        set->Edit();
        set->FieldByName("n")->SetAsInteger(2);
        set->Post();
        EXPECT_EQ(rows(all), "2|y|1.5, 1|x|2.5");
        set->Next();
        set->Delete();
        EXPECT_EQ(rows(all), "2|y|1.5");
        // a record this data set inserted is found again by what it stored
        set->Append();
        set->FieldByName("n")->SetAsInteger(2);
        set->FieldByName("name")->SetAsString("y");
        set->FieldByName("r")->SetAsFloat(3.5);
        set->Post();
        set->Edit();
        set->FieldByName("name")->SetAsString("w");
        set->Post();
        set->Delete();
        EXPECT_EQ(rows(all), "2|y|1.5");
        set->Close();
        if (query) continue;
        // a table tells even equal records apart
        exec("INSERT INTO twins VALUES (2, 'y', 1.5)");
        set = open(false, "twins", "r");
        set->Edit();
        set->FieldByName("name")->SetAsString("v");
        set->Post();
        EXPECT_EQ(rows(all), "2|v|1.5, 2|y|1.5");
        set->Delete();
        EXPECT_EQ(rows(all), "2|y|1.5");
    }
}

// The ways a data set reads a table larger than its window: by key (a keyed
// table), and by position (a query ordered by an expression: OFFSET on
// SQLite, a server cursor on PostgreSQL).
struct RowsReading {
    const char* what;
    bool keyed;
    const char* sql;  // empty: the table
};
const RowsReading kRowsReadings[] = {{"keyed table", true, ""},
                                     {"query by position", false, "SELECT * FROM big ORDER BY id + 0"}};

std::unique_ptr<TSqlDataSet> openBig(QSqlDatabase& db, const RowsReading& reading) {
    std::unique_ptr<TSqlDataSet> set;
    if (*reading.sql) {
        auto q = std::make_unique<TADOQuery>();
        q->SQL = QString::fromLatin1(reading.sql);
        set = std::move(q);
    } else {
        auto t = std::make_unique<TADOTable>();
        t->TableName = "big";
        t->IndexFieldNames = "id";
        set = std::move(t);
    }
    set->SetConnection(db);
    set->Open();
    return set;
}

// Walked back from the last record, each record shows once; read to the
// end and back to the start, a data set that then keeps every record (a
// filter) still has all of them.
TEST_P(Rows, AFilterAfterLastAndFirstKeepsEveryRecord) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 100;
    for (const RowsReading& reading : kRowsReadings) {
        SCOPED_TRACE(reading.what);
        fillBig(kCount, reading.keyed);
        auto set = openBig(db_, reading);
        set->Last();
        // back to the first: each record once, in order
        int back = 0;
        for (int last = 2 * kCount + 2; !set->Bof(); set->Prior(), ++back) {
            const int now = set->FieldByName("id")->AsInteger();
            if (now != last - 2) ADD_FAILURE() << "record " << now << " before " << last;
            last = now;
        }
        EXPECT_EQ(back, kCount);
        set->Last();
        set->First();
        set->Next();
        EXPECT_EQ(set->FieldByName("id")->AsInteger(), 4);
        EXPECT_EQ(set->Lookup("id", 2 * kCount, "name").toString(), QStringLiteral("n%1").arg(kCount));
        set->SetFilter("id > 0");
        set->SetFiltered(true);
        EXPECT_EQ(set->RecordCount(), kCount);
        set->First();
        int last = 0;
        EXPECT_EQ(walkToTheEnd(*set, last), kCount);
    }
}

// The current record left behind by a grid that read ahead of it is deleted,
// or a record inserted before it: each record then shows once, in order.
TEST_P(Rows, DeleteAndInsertBeforeARecordTheWindowLeftBehind) {
    constexpr int kCount = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 100;
    for (const RowsReading& reading : kRowsReadings) {
        for (const int at : {0, 5}) {
            SCOPED_TRACE(reading.what);
            SCOPED_TRACE(at);
            fillBig(kCount, reading.keyed);
            auto set = openBig(db_, reading);
            set->MoveBy(at);
            set->FetchMore(TDataSet::kRecordWindow + 10);  // as a grid does
            set->Delete();
            EXPECT_EQ(set->FieldByName("id")->AsInteger(), 2 * at + 4);
            EXPECT_EQ(set->RecNo(), at + 1);
            int last = 0;
            EXPECT_EQ(walkToTheEnd(*set, last), kCount - 1 - at);
            EXPECT_EQ(last, 2 * kCount);
            set->Close();

            fillBig(kCount, reading.keyed);
            set = openBig(db_, reading);
            set->MoveBy(at);
            set->FetchMore(TDataSet::kRecordWindow + 10);
            set->Insert();
            set->FieldByName("id")->SetAsInteger(2 * at + 1);  // where the database orders it too
            set->FieldByName("name")->SetAsString("new");
            set->Post();
            EXPECT_EQ(set->RecNo(), at + 1);
            set->First();
            EXPECT_EQ(walkToTheEnd(*set, last), kCount + 1);
            EXPECT_EQ(last, 2 * kCount);
            set->Close();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, Rows, testing::Values(Server::SQLite, Server::PostgreSQL), rows_test::serverName);

// A file deleted under an open connection: a write says so, instead of
// SQLite's "attempt to write a readonly database".
TEST(RowsMessages, AWriteToADeletedFileSaysItWasDeleted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.db"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows-gone"));
    {
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES (1, 'a')"));
        TADOTable t;
        t.SetConnection(db);
        t.TableName = "t";
        t.Open();
        ASSERT_TRUE(QFile::remove(path));
        t.Edit();
        t.FieldByName("name")->SetAsString("b");
        try {
            t.Post();
            ADD_FAILURE() << "posted to a deleted file";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message.toStdString(),
                      QStringLiteral("The database file \"%1\" was deleted or moved while it was open.").arg(path).toStdString());
        }
        t.Cancel();
        t.Close();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("rows-gone"));
}

// A statement's column names are learnt by preparing it, never by running
// it: on SQLite and on PostgreSQL alike (inside a transaction too, which a
// statement that does not prepare leaves usable).
TEST_P(Rows, ColumnNamesAreDescribedWithoutRunningTheStatement) {
    exec("DROP TABLE IF EXISTS kept");
    exec("CREATE TABLE kept (id INTEGER, name VARCHAR(20))");
    exec("INSERT INTO kept VALUES (1, 'a'), (2, 'b')");
    struct Case {
        const char* sql;
        std::optional<QStringList> names;
    };
    const Case cases[] = {
        {"SELECT id, name AS label FROM kept WHERE id = ?", QStringList{"id", "label"}},
        {"SELECT * FROM kept", QStringList{"id", "name"}},
        {"DELETE FROM kept", QStringList{}},
        {"UPDATE kept SET name = 'x'", QStringList{}},
        {"INSERT INTO kept VALUES (3, 'c')", QStringList{}},
        {"DROP TABLE kept", QStringList{}},
        {"WITH gone AS (DELETE FROM kept RETURNING id) SELECT count(*) AS n FROM gone", QStringList{"n"}},
        {"SELECT nonsense FROM nowhere", std::nullopt},
    };
    for (const bool inTransaction : {false, true}) {
        if (inTransaction) {
            ASSERT_TRUE(db_.transaction());
        }
        for (const Case& c : cases) {
            // SQLite takes no DELETE inside WITH
            if (sqlite() && QByteArray(c.sql).startsWith("WITH")) continue;
            SCOPED_TRACE(c.sql);
            const std::optional<QStringList> names = DescribeStatementColumns(db_, QString::fromLatin1(c.sql));
            ASSERT_EQ(names.has_value(), c.names.has_value());
            if (names) {
                EXPECT_EQ(names->join(u',').toStdString(), c.names->join(u',').toStdString());
            }
        }
        EXPECT_EQ(rows("SELECT id, name FROM kept ORDER BY id"), "1|a, 2|b");
        if (inTransaction) {
            EXPECT_TRUE(db_.commit()) << db_.lastError().text().toStdString();
        }
    }
    EXPECT_EQ(rows("SELECT id, name FROM kept ORDER BY id"), "1|a, 2|b");
}
