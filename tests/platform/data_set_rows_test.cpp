// Which record a write reaches, and how the record store keeps its records
// in place through inserts, deletes, repositioning and walks back, on an
// SQLite file and a private PostgreSQL server; tables and columns of any
// spelling are the ones their names spell.

#include "platform/sql_data_set.h"
#include "platform/sql_describe.h"
#include "platform/sql_names.h"
#include "tests/support/backend_db.h"
#include "tests/support/sqlite_statements.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>

namespace rows_test {
// A database, and a second connection to it standing for another program.
class Rows : public TBackendTest {
protected:
    void SetUp() override {
        TBackendTest::SetUp();
        openOther();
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

    // A query of sql, or (sql empty) the table, open.
    std::unique_ptr<TSqlDataSet> openAs(const QString& sql, const QString& table) {
        std::unique_ptr<TSqlDataSet> set;
        if (!sql.isEmpty()) {
            auto q = std::make_unique<TADOQuery>();
            q->SQL = sql;
            set = std::move(q);
        } else {
            auto t = std::make_unique<TADOTable>();
            t->TableName = table;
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
        exec(NumberedInsert(sqlite(), QStringLiteral("big"), QStringLiteral("2 * i, 'n' || i"), count));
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
};
} // namespace rows_test

using rows_test::Rows;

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

// A write names the record it read by every value it read: rows that differ
// only in a blob or an exact decimal, or not at all, are told apart after
// another program moved the rows (VACUUM, a row id or slot used again, a
// record deleted under a query). The write then fails and changes nothing.
struct MovedRow {
    const char* what;
    int server;  // 0 both, 1 SQLite, 2 PostgreSQL
    const char* create;
    const char* insert;
    const char* select;  // a query's statement; empty: the table
    int record;          // the record written, 1-based, in the order read
    const char* other;   // what the other program does, ";"-separated
    const char* field;   // the field set to 5; empty: the record is deleted
    const char* after;   // the SELECT that shows the table afterwards
    const char* expected;
};
const MovedRow kMovedRows[] = {
    {"blob, the highest row id used again", 1, "CREATE TABLE t (n INTEGER, b BLOB)", "(1, x'41'), (1, x'42')", "", 2,
     "DELETE FROM t WHERE b = x'42'; INSERT INTO t VALUES (1, x'43')", "n", "SELECT n, b FROM t ORDER BY b", "1|A, 1|C"},
    {"blob after VACUUM", 1, "CREATE TABLE t (n INTEGER, b BLOB)", "(0, x'58'), (1, x'41'), (1, x'42')", "", 2,
     "DELETE FROM t WHERE b = x'41'; VACUUM", "", "SELECT n, b FROM t ORDER BY b", "1|B, 0|X"},
    {"twins after VACUUM", 1, "CREATE TABLE t (n INTEGER, s TEXT)", "(0, 'x'), (1, 'y'), (1, 'y')", "", 2,
     "DELETE FROM t WHERE _rowid_ = 2; VACUUM", "", "SELECT n, s FROM t ORDER BY n", "0|x, 1|y"},
    {"bytea after VACUUM FULL", 2, "CREATE TABLE t (n INTEGER, b BYTEA)", "(0, 'X'), (1, 'A'), (1, 'B')", "", 2,
     "DELETE FROM t WHERE b = 'A'; VACUUM FULL t", "n", "SELECT n, b FROM t ORDER BY b", "1|B, 0|X"},
    {"numeric after VACUUM and an insert", 2, "CREATE TABLE t (n INTEGER, d NUMERIC(10,2))", "(1, 1), (1, 2)", "", 1,
     "DELETE FROM t WHERE d = 1; VACUUM t; INSERT INTO t VALUES (1, 3)", "n", "SELECT n, d FROM t ORDER BY d",
     "1|2.00, 1|3.00"},
    {"only a numeric, VACUUM FULL", 2, "CREATE TABLE t (d NUMERIC)", "(1), (2), (3)", "", 2,
     "DELETE FROM t WHERE d = 2; VACUUM FULL t", "d", "SELECT d FROM t ORDER BY d", "1, 3"},
    {"twins after VACUUM FULL", 2, "CREATE TABLE t (n INTEGER)", "(0), (1), (1)", "", 2,
     "DELETE FROM t WHERE ctid = '(0,2)'; VACUUM FULL t", "", "SELECT n FROM t ORDER BY n", "0, 1"},
    {"twins after VACUUM and an insert", 2, "CREATE TABLE t (n INTEGER)", "(1), (1)", "", 1,
     "DELETE FROM t WHERE ctid = '(0,1)'; VACUUM t; INSERT INTO t VALUES (1)", "", "SELECT n FROM t ORDER BY n", "1, 1"},
    {"only a bytea, VACUUM FULL", 2, "CREATE TABLE t (b BYTEA)", "('A'), ('B')", "", 1,
     "DELETE FROM t WHERE b = 'A'; VACUUM FULL t", "", "SELECT b FROM t ORDER BY b", "B"},
    {"blob through a query", 0, "CREATE TABLE t (n INTEGER, b %BLOB%)", "(1, %A%), (1, %B%)", "SELECT n, b FROM t ORDER BY b", 1,
     "DELETE FROM t WHERE b = %A%", "n", "SELECT n, b FROM t ORDER BY b", "1|B"},
    {"decimal through a query", 2, "CREATE TABLE t (n INTEGER, d NUMERIC(30,20))",
     "(1, 0.10000000000000000001), (1, 0.1)", "SELECT n, d FROM t ORDER BY d DESC", 1,
     "DELETE FROM t WHERE d > 0.1", "n", "SELECT n, d FROM t", "1|0.10000000000000000000"},
};

TEST_P(Rows, AWriteFailsWhenTheRecordItReadWasMoved) {
    for (const MovedRow& c : kMovedRows) {
        if ((c.server == 1 && !sqlite()) || (c.server == 2 && sqlite())) continue;
        SCOPED_TRACE(c.what);
        // the blob type and literals of either database
        const auto spelled = [this](QString sql) {
            return sql.replace("%BLOB%", sqlite() ? "BLOB" : "BYTEA")
                .replace("%A%", sqlite() ? "x'41'" : "'A'")
                .replace("%B%", sqlite() ? "x'42'" : "'B'");
        };
        exec("DROP TABLE IF EXISTS t");
        exec(spelled(c.create));
        exec(spelled(QStringLiteral("INSERT INTO t VALUES %1").arg(c.insert)));
        auto set = openAs(QString::fromLatin1(c.select), "t");
        set->MoveBy(c.record - 1);
        for (const QString& sql : spelled(c.other).split(u';')) otherExec(sql.trimmed());
        try {
            if (*c.field) {
                set->Edit();
                set->FieldByName(c.field)->SetAsInteger(5);
                set->Post();
            } else {
                set->Delete();
            }
            ADD_FAILURE() << "the write reached a record";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message.startsWith("Row cannot be located")) << e.what();
        }
        if (set->State() != dsBrowse) set->Cancel();
        EXPECT_EQ(rows(c.after), c.expected);
        set->Close();
    }
}

// Rows that differ only in a value read inexactly or compared through its
// text (microseconds, json, point), in a float's last digit or in a blob: a
// write reaches just the record it read, through a table and a query.
TEST_P(Rows, AWriteReachesTheRecordItReadByEveryColumn) {
    for (const bool query : {false, true}) {
        SCOPED_TRACE(query ? "query" : "table");
        exec("DROP TABLE IF EXISTS t");
        if (sqlite()) {
            exec("CREATE TABLE t (n INTEGER, r REAL, d NUMERIC, s TEXT, b BLOB, w DATETIME)");
            exec("INSERT INTO t VALUES (1, 0.1 + 0.2, 1.5, 'a', x'00ff', '2024-01-02 03:04:05'),"
                 " (1, 0.3, 1.5, 'a', x'00ff', '2024-01-02 03:04:05'), (1, 0.3, 1.5, 'a', x'00fe', '2024-01-02 03:04:05')");
        } else {
            exec("CREATE TABLE t (n INTEGER, r DOUBLE PRECISION, f REAL, d NUMERIC, s TEXT, b BYTEA, j JSON, p POINT,"
                 " w TIMESTAMPTZ, tm TIME)");
            exec("INSERT INTO t VALUES"
                 " (1, 0.1::float8 + 0.2::float8, 1.1, 1.50, 'a', '\\x00ff', '{\"a\": 1}', '(1,2)',"
                 " '2024-01-02 03:04:05.123456+00', '03:04:05.123456'),"
                 " (1, 0.3, 1.1, 1.50, 'a', '\\x00ff', '{\"a\": 1}', '(1,2)', '2024-01-02 03:04:05.123456+00', '03:04:05.123456'),"
                 // a query reads times to the millisecond: its rows differ in a blob instead
                 " (1, 0.3, 1.1, 1.50, 'a', '\\x00ff', '{\"a\": 1}', '(1,2)', '2024-01-02 03:04:05.123457+00', '03:04:05.123456')");
            if (query) exec("UPDATE t SET b = '\\x00fe' WHERE w > '2024-01-02 03:04:05.123456+00'");
        }
        auto set = openAs(query ? "SELECT * FROM t" : "", "t");
        for (int record = 1; record <= 3; ++record) {
            set->Edit();
            set->FieldByName("n")->SetAsInteger(record + 1);
            set->Post();
            set->Next();
        }
        const QString all = QStringLiteral("SELECT n FROM t ORDER BY r DESC, b DESC%1").arg(sqlite() ? "" : ", w");
        EXPECT_EQ(rows(all), "2, 3, 4");

        set->First();
        set->Next();
        set->Delete();
        EXPECT_EQ(rows(all), "2, 4");
        // a twin of the record another program made: a write to it, inside a
        // transaction the program opened, reaches neither and is undone
        // within that transaction
        exec("INSERT INTO t SELECT * FROM t WHERE n = 4");
        exec("BEGIN");
        set->Edit();
        set->FieldByName("n")->SetAsInteger(5);
        if (query) EXPECT_THROW(set->Post(), EDatabaseError);
        else set->Post();  // a table's record names its row
        set->Cancel();
        EXPECT_EQ(rows("SELECT n FROM t ORDER BY n"), query ? "2, 4, 4" : "2, 4, 5");
        exec("COMMIT");
        set->Close();
    }
}

// Two rows that differ only in a column of one type: a write reaches the
// record it read through a table and through a query, whatever the type.
TEST_P(Rows, EveryColumnTypeTellsRowsApart) {
    struct TypeCase {
        const char* type;
        const char* a;
        const char* b;
        bool queryTwins = false;  // a query reads a and b alike (times to the millisecond)
    };
    const std::vector<TypeCase> cases =
        sqlite() ? std::vector<TypeCase>{{"INTEGER", "1", "2"},
                                         {"REAL", "0.1", "0.1 + 1e-16"},
                                         {"NUMERIC", "1.5", "1.25"},
                                         {"TEXT", "'a'", "'a '"},
                                         {"BLOB", "x''", "x'00'"},
                                         {"DATE", "'2024-01-02'", "'2024-01-03'"},
                                         {"DATETIME", "'2024-01-02 03:04:05.123'", "'2024-01-02 03:04:05.124'"},
                                         {"BOOLEAN", "0", "1"},
                                         {"", "1", "'1'"}}
                 : std::vector<TypeCase>{{"NUMERIC", "1.5", "1.50000000000000000001"},
                                         {"DOUBLE PRECISION", "0.1", "0.1::float8 + 1e-16::float8"},
                                         {"REAL", "1.1", "1.1000001"},
                                         {"BYTEA", "''", "'\\x00'"},
                                         {"JSON", "'{\"a\": 1}'", "'{\"a\":1}'"},
                                         {"JSONB", "'{\"a\": 1}'", "'{\"a\": 2}'"},
                                         {"XML", "'<a/>'", "'<b/>'"},
                                         {"POINT", "'(1,2)'", "'(1,3)'"},
                                         {"TIMESTAMPTZ", "'2024-01-02 03:04:05.123456+00'", "'2024-01-02 03:04:05.123457+00'", true},
                                         {"TIMESTAMPTZ", "'2024-01-02 03:04:05.123456+00'", "'2024-01-02 03:04:05.124456+00'"},
                                         {"TIMESTAMP", "'2024-01-02 03:04:05.123456'", "'2024-01-02 03:04:05.123457'", true},
                                         {"TIMESTAMP", "'2024-01-02 03:04:05.9996'", "'2024-01-02 03:04:05.9984'"},
                                         {"TIME", "'03:04:05.123456'", "'03:04:05.123457'", true},
                                         {"TIME", "'03:04:05.0004'", "'03:04:05.0006'"},
                                         // read as the database's text, which the driver reads as no time
                                         {"TIMETZ", "'03:04:05.123456+01'", "'03:04:05.223457+01'"},
                                         {"DATE", "'2024-01-02'", "'2024-01-03'"},
                                         {"INTERVAL", "'1 day'", "'25 hours'"},
                                         {"UUID", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12'"},
                                         {"INET", "'10.0.0.1'", "'10.0.0.2'"},
                                         {"MONEY", "1.5", "1.25"},
                                         {"INTEGER[]", "'{1,2}'", "'{1,3}'"},
                                         {"CHAR(3)", "'a'", "'b'"},
                                         {"BOOLEAN", "false", "true"},
                                         {"BIT VARYING", "B'1'", "B'10'"}};
    for (const TypeCase& c : cases) {
        for (const bool query : {false, true}) {
            SCOPED_TRACE(std::string(c.type) + (query ? " query" : " table"));
            exec("DROP TABLE IF EXISTS typed");
            exec(QStringLiteral("CREATE TABLE typed (n INTEGER, v %1)").arg(c.type));
            exec(QStringLiteral("INSERT INTO typed VALUES (1, %1), (1, %2)").arg(c.a, c.b));
            // the row whose value is a, by its text
            const QString isA = sqlite() ? QStringLiteral("v IS %1").arg(c.a)
                                         : QStringLiteral("v::text = CAST((%1) AS %2)::text").arg(c.a, c.type);
            auto set = openAs(query ? "SELECT n, v FROM typed" : "", "typed");
            const bool twins = query && c.queryTwins;
            try {
                set->Edit();
                set->FieldByName("n")->SetAsInteger(3);
                set->Post();
                EXPECT_FALSE(twins);
                EXPECT_EQ(rows("SELECT n FROM typed WHERE " + isA), "3");
                EXPECT_EQ(rows("SELECT n FROM typed WHERE NOT (" + isA + ")"), "1");
                set->Next();
                set->Delete();
                EXPECT_EQ(rows("SELECT n FROM typed"), "3");
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(twins) << e.what();
                EXPECT_TRUE(e.Message.startsWith("Row cannot be located")) << e.what();
                set->Cancel();
                EXPECT_EQ(rows("SELECT n FROM typed"), "1, 1");
            }
            set->Close();
        }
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

// A table without a key, its rows numbered anew by another program's VACUUM
// (on PostgreSQL VACUUM FULL) while a walk goes forward, or back from the
// last record: each record shows once, in order.
TEST_P(Rows, AWalkSeesEveryRecordOnceThroughAnotherProgramsVacuum) {
    constexpr int kCount = 20000;
    const QString vacuum = sqlite() ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM FULL big");
    const auto fill = [&] {
        // every other row deleted: the rows' numbers have gaps to close;
        // the ids left are 2, 6, 10...
        fillBig(2 * kCount, false);
        exec("DELETE FROM big WHERE id % 4 = 0");
    };
    fill();
    auto t = openAs("", "big");
    TField* id = t->FieldByName("id");
    int walked = 0;
    for (int last = -1; !t->Eof(); t->Next(), ++walked) {
        if (walked == kCount / 4) otherExec(vacuum);
        const int now = id->AsInteger();
        if (now != last + 4 && last >= 0) ADD_FAILURE() << "record " << now << " after " << last;
        last = now;
    }
    EXPECT_EQ(walked, kCount);
    t->Close();

    fill();
    t->Open();
    id = t->FieldByName("id");
    t->Last();
    otherExec(vacuum);
    int back = 0;
    for (int last = 4 * kCount + 2; !t->Bof(); t->Prior(), ++back) {
        const int now = id->AsInteger();
        if (now != last - 4) ADD_FAILURE() << "record " << now << " before " << last;
        last = now;
    }
    EXPECT_EQ(back, kCount);
    // a write to a record read after the VACUUM reaches it
    if (!sqlite()) t->Refresh();  // read before it, from the server's cursor
    t->Edit();
    t->FieldByName("id")->SetAsInteger(0);
    t->Post();
    EXPECT_EQ(rows("SELECT count(*) FROM big WHERE id = 0"), "1");
}

// A record this data set inserted into a table without a key shows where it
// was inserted and nowhere else, however far the walk on from it reads, and
// after a jump where the database orders it, once.
TEST_P(Rows, ARecordInsertedShowsOnceInAWalk) {
    for (const int count : {10, TSqlDataSet::kBatch + TDataSet::kRecordWindow}) {
        SCOPED_TRACE(count);
        fillBig(count, false);
        auto t = openAs("", "big");
        t->MoveBy(3);
        t->Insert();
        t->FieldByName("id")->SetAsInteger(7);
        t->FieldByName("name")->SetAsString("new");
        t->Post();
        // the walk on from it, however far it reads, meets it no more
        int last = 0;
        EXPECT_EQ(walkToTheEnd(*t, last), count - 2);
        EXPECT_EQ(last, 2 * count);
        // after a jump it shows where the database orders it: a table
        // without a key keeps a new row after the others
        std::vector<int> ids, want;
        for (t->First(); !t->Eof(); t->Next()) ids.push_back(t->FieldByName("id")->AsInteger());
        for (int i = 1; i <= count; ++i) want.push_back(2 * i);
        want.push_back(7);
        EXPECT_TRUE(ids == want) << ids.size() << " records of " << want.size();
        // appended, then walked again from the first record (which a large
        // table reads anew, in the database's order)
        t->Append();
        t->FieldByName("id")->SetAsInteger(2 * count + 1);
        t->Post();
        std::set<int> seen;
        for (t->First(); !t->Eof(); t->Next())
            if (!seen.insert(t->FieldByName("id")->AsInteger()).second) ADD_FAILURE() << "twice: " << t->FieldByName("id")->AsInteger();
        EXPECT_EQ(seen.size(), size_t(count + 2));
        // inserted and deleted again: the row another program then adds
        // under the same row id, read in a later batch, is a record of its own
        if (!sqlite() || count < TSqlDataSet::kBatch) continue;
        t->Close();
        t->Open();
        t->MoveBy(3);
        t->Insert();
        t->FieldByName("id")->SetAsInteger(-1);
        t->Post();
        t->Delete();
        otherExec("INSERT INTO big VALUES (-2, 'other')");
        int others = 0;
        for (t->First(); !t->Eof(); t->Next()) others += t->FieldByName("id")->AsInteger() == -2 ? 1 : 0;
        EXPECT_EQ(others, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, Rows, testing::Values(TBackend::SQLite, TBackend::PostgreSQL), BackendName);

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

namespace rows_test {
// Counts the SELECT statements an SQLite connection starts, through SQLite's
// own trace (taken from the library the driver loaded).
class TSelectCount {
public:
    explicit TSelectCount(const QSqlDatabase& db)
        : hook_(db, [this](const char* sql) {
              if (qstrnicmp(sql, "SELECT", 6) == 0) ++Count;
          }) {}
    bool Works() const { return hook_.Works(); }
    int Count = 0;

private:
    TSqliteStatementHook hook_;
};
} // namespace rows_test

// A table named my.table whose columns are named [name], name, "q" and a.b:
// a table and a query over it open, and a post, an insert and a delete each
// reach the column and the table they name, with a key and without one.
TEST_P(Rows, TablesAndColumnsAreTheOnesTheirNamesSpell) {
    for (const bool keyed : {true, false}) {
        for (const bool query : {false, true}) {
            SCOPED_TRACE(std::string(keyed ? "keyed " : "keyless ") + (query ? "query" : "table"));
            exec(R"(DROP TABLE IF EXISTS "my.table")");
            exec(QStringLiteral(R"(CREATE TABLE "my.table" (id INTEGER%1, "[name]" VARCHAR(20), name VARCHAR(20), )"
                                R"("""q""" VARCHAR(20), "a.b" VARCHAR(20)))")
                     .arg(keyed ? QStringLiteral(" PRIMARY KEY") : QString()));
            exec(R"(INSERT INTO "my.table" VALUES (1, 'bracketed', 'plain', 'quoted', 'dotted'), (2, 'b2', 'p2', 'q2', 'd2'))");
            std::unique_ptr<TSqlDataSet> set;
            if (query) {
                auto q = std::make_unique<TADOQuery>();
                q->SQL = QStringLiteral(R"(SELECT * FROM "my.table" ORDER BY id)");
                set = std::move(q);
            } else {
                auto t = std::make_unique<TADOTable>();
                t->TableName = QStringLiteral("my.table");
                t->IndexFieldNames = QStringLiteral("id");
                set = std::move(t);
            }
            set->SetConnection(db_);
            ASSERT_NO_THROW(set->Open());
            EXPECT_EQ(set->FieldNames(), (QStringList{"id", "[name]", "name", "\"q\"", "a.b"}));
            set->Edit();
            set->FieldByName(QStringLiteral("[name]"))->SetAsString(QStringLiteral("new"));
            set->FieldByName(QStringLiteral("\"q\""))->SetAsString(QStringLiteral("q!"));
            set->FieldByName(QStringLiteral("a.b"))->SetAsString(QStringLiteral("d!"));
            ASSERT_NO_THROW(set->Post());
            set->Append();
            set->FieldByName(QStringLiteral("id"))->SetAsInteger(3);
            set->FieldByName(QStringLiteral("[name]"))->SetAsString(QStringLiteral("b3"));
            set->FieldByName(QStringLiteral("a.b"))->SetAsString(QStringLiteral("d3"));
            ASSERT_NO_THROW(set->Post());
            EXPECT_EQ(set->FieldByName(QStringLiteral("a.b"))->AsString(), QStringLiteral("d3"));
            set->First();
            set->Next();
            ASSERT_NO_THROW(set->Delete());
            EXPECT_EQ(rows(R"(SELECT id, "[name]", name, """q""", "a.b" FROM "my.table" ORDER BY id)"),
                      "1|new|plain|q!|d!, 3|b3|||d3");
        }
    }
    if (!sqlite()) {
        // a table of another schema, which the connection lists as schema.table
        exec("DROP SCHEMA IF EXISTS sales CASCADE");
        exec("CREATE SCHEMA sales");
        exec("CREATE TABLE sales.orders (id INTEGER PRIMARY KEY, amount INTEGER)");
        exec("INSERT INTO sales.orders VALUES (1, 10)");
        ASSERT_TRUE(db_.tables().contains(QStringLiteral("sales.orders")));
        TADOTable orders;
        orders.SetConnection(db_);
        orders.TableName = QStringLiteral("sales.orders");
        orders.IndexFieldNames = QStringLiteral("id");
        ASSERT_NO_THROW(orders.Open());
        orders.Edit();
        orders.FieldByName(QStringLiteral("amount"))->SetAsInteger(11);
        ASSERT_NO_THROW(orders.Post());
        EXPECT_EQ(rows("SELECT amount FROM sales.orders"), "11");
        EXPECT_EQ(SqlPrimaryKey(db_, QStringLiteral("sales.orders")).fieldName(0), QStringLiteral("id"));
        exec("DROP SCHEMA sales CASCADE");
    }
    EXPECT_EQ(SqlTableColumnNames(db_, QStringLiteral("MY.TABLE")), (QStringList{"id", "[name]", "name", "\"q\"", "a.b"}));
    EXPECT_EQ(QuotedSqlName(db_, QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

// Walking back from the last record to the first through a table larger
// than the window shows every record once, in order, with a post of this
// data set half way; on SQLite, ordered by a column that no index holds,
// the walk back asks the database no more often than the walk forward.
TEST_P(Rows, AWalkBackShowsEveryRecordOnceAndReadsABatchAtATime) {
    constexpr int kRecords = 3 * TSqlDataSet::kBatch + 100;
    exec("DROP TABLE IF EXISTS walk");
    exec("CREATE TABLE walk (id INTEGER PRIMARY KEY, name VARCHAR(20), note VARCHAR(20))");
    // names in the reverse order of the ids, so that the order is the names'
    exec(sqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                   " INSERT INTO walk SELECT i, printf('n%06d', %1 - i), '' FROM n")
                        .arg(kRecords)
                  : QStringLiteral("INSERT INTO walk SELECT i, 'n' || lpad((%1 - i)::text, 6, '0'), '' "
                                   "FROM generate_series(1, %1) AS i")
                        .arg(kRecords));
    TADOTable table;
    table.SetConnection(db_);
    table.TableName = QStringLiteral("walk");
    table.IndexFieldNames = QStringLiteral("name");
    table.Open();
    TField* id = table.FieldByName(QStringLiteral("id"));

    std::unique_ptr<rows_test::TSelectCount> selects;
    if (sqlite()) selects = std::make_unique<rows_test::TSelectCount>(db_);
    ASSERT_TRUE(!selects || selects->Works());
    int forward = 0;
    for (int expected = kRecords; !table.Eof(); table.Next(), --expected) {
        ASSERT_EQ(id->AsInteger(), expected);
        ++forward;
    }
    EXPECT_EQ(forward, kRecords);
    const int forwardSelects = selects ? selects->Count : 0;

    table.Last();
    if (selects) selects->Count = 0;
    int back = 0;
    for (int expected = 1; !table.Bof(); table.Prior(), ++expected) {
        ASSERT_EQ(id->AsInteger(), expected);
        ++back;
    }
    EXPECT_EQ(back, kRecords);
    if (selects) {
        EXPECT_LE(selects->Count, forwardSelects) << "forward " << forwardSelects;
        selects.reset();
    }

    // a post half way back: the rest of the walk reads the table again
    table.Last();
    for (int expected = 1; !table.Bof(); table.Prior(), ++expected) {
        ASSERT_EQ(id->AsInteger(), expected);
        if (expected == kRecords / 2) {
            table.Edit();
            table.FieldByName(QStringLiteral("note"))->SetAsString(QStringLiteral("seen"));
            table.Post();
        }
    }
    EXPECT_EQ(rows("SELECT count(*) FROM walk WHERE note = 'seen'"), "1");
}

// A table with a key, read in the key's order whatever order its rows have
// on the disk: another program's changes show as a walk forward and a walk
// back come to them, each record once.
TEST_P(Rows, AWalkBackShowsEveryRecordOnceOfAKeyedTableAsOtherProgramsChangeIt) {
    constexpr int kCount = 2 * TSqlDataSet::kBatch + 100;
    fillBig(kCount, true);
    otherExec("UPDATE big SET name = 'first, changed' WHERE id = 2");  // on PostgreSQL now the last row on the disk
    TADOTable t;
    t.SetConnection(db_);
    t.TableName = QStringLiteral("big");
    t.Open();
    TField* id = t.FieldByName(QStringLiteral("id"));
    EXPECT_EQ(id->AsInteger(), 2);
    EXPECT_EQ(t.FieldByName(QStringLiteral("name"))->AsString(), "first, changed");
    // forward: a record added past the end and one removed ahead of the walk
    int walked = 0;
    std::set<int> seen;
    for (int last = 0; !t.Eof(); t.Next(), ++walked) {
        if (walked == TSqlDataSet::kBatch / 2) {
            otherExec(QStringLiteral("INSERT INTO big VALUES (%1, 'added')").arg(2 * kCount + 1));
            otherExec(QStringLiteral("DELETE FROM big WHERE id = %1").arg(2 * kCount - 2));
        }
        const int now = id->AsInteger();
        if (now <= last) ADD_FAILURE() << "record " << now << " after " << last;
        last = now;
        seen.insert(now);
    }
    EXPECT_EQ(walked, kCount);
    EXPECT_TRUE(seen.count(2 * kCount + 1));
    EXPECT_FALSE(seen.count(2 * kCount - 2));
    // back: a record added before the window, far behind it
    t.Last();
    EXPECT_EQ(id->AsInteger(), 2 * kCount + 1);
    walked = 0;
    seen.clear();
    for (int last = 2 * kCount + 2; !t.Bof(); t.Prior(), ++walked) {
        if (walked == TSqlDataSet::kBatch / 2) otherExec("INSERT INTO big VALUES (3, 'added')");
        const int now = id->AsInteger();
        if (now >= last) ADD_FAILURE() << "record " << now << " before " << last;
        last = now;
        seen.insert(now);
    }
    EXPECT_EQ(walked, kCount + 1);
    EXPECT_TRUE(seen.count(3));
    // a write half way reaches its record
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), 2 * TSqlDataSet::kBatch));
    t.Edit();
    t.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("edited"));
    t.Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT id FROM big WHERE name = 'edited'")), std::to_string(2 * TSqlDataSet::kBatch));
    t.Close();

    // a key of two columns: each batch follows the last record by both
    exec("DROP TABLE IF EXISTS pairs");
    exec("CREATE TABLE pairs (a INTEGER, b VARCHAR(10), PRIMARY KEY (a, b))");
    exec(sqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                   " INSERT INTO pairs SELECT i / 3, 'b' || (2 - i % 3) FROM n").arg(kCount - 1)
                  : QStringLiteral("INSERT INTO pairs SELECT i / 3, 'b' || (2 - i % 3) FROM generate_series(0, %1) AS i")
                        .arg(kCount - 1));
    TADOTable pairs;
    pairs.SetConnection(db_);
    pairs.TableName = QStringLiteral("pairs");
    pairs.IndexFieldNames = QStringLiteral("a;b");
    pairs.Open();
    const auto at = [&] {
        return std::make_pair(pairs.FieldByName(QStringLiteral("a"))->AsInteger(),
                              pairs.FieldByName(QStringLiteral("b"))->AsString().toStdString());
    };
    walked = 0;
    for (std::pair<int, std::string> last{-1, ""}; !pairs.Eof(); pairs.Next(), ++walked) {
        if (!(last < at())) ADD_FAILURE() << at().first << at().second << " after " << last.first << last.second;
        last = at();
    }
    EXPECT_EQ(walked, kCount);
    pairs.Last();
    walked = 0;
    for (std::pair<int, std::string> last{kCount, ""}; !pairs.Bof(); pairs.Prior(), ++walked) {
        if (!(at() < last)) ADD_FAILURE() << at().first << at().second << " before " << last.first << last.second;
        last = at();
    }
    EXPECT_EQ(walked, kCount);
}

// A grid and a navigator ask a query whether its records can be written at
// every row they paint: the answer, the single table of a plain statement
// or none, is the one found when the query was opened, not the database's
// table list read again for each asking (a walk of 12,000 records through a
// grid read it 13,000 times and took seven times as long as the table's).
TEST_P(Rows, AQueryToldWhetherItCanBeWrittenDoesNotReadTheTableListEachTime) {
    exec("DROP TABLE IF EXISTS asked");
    exec("CREATE TABLE asked (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    exec("INSERT INTO asked VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    const struct {
        const char* sql;
        bool writable;
    } cases[] = {
        {"SELECT * FROM asked ORDER BY id", true},
        {"SELECT a.id, b.name FROM asked a JOIN asked b ON b.id = a.id", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::unique_ptr<TSqlDataSet> q = openAs(QString::fromLatin1(c.sql), {});
        ASSERT_TRUE(q->Active());
        std::optional<rows_test::TSelectCount> selects;
        if (sqlite()) selects.emplace(db_);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(q->CanModify(), c.writable) << i;
        if (selects) {
            ASSERT_TRUE(selects->Works());
            EXPECT_LE(selects->Count, 2);
        }
    }
}
