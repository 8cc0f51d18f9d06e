// The data layer over Qt SQL, run against an SQLite file and a private
// PostgreSQL server with the same cases.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
using Backend = TBackend;

class DataSet : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam(), QStringLiteral("data-set-test-%1").arg(++counter), dir_, db_);
        if (HasFatalFailure()) return;
        name_ = db_.connectionName();
        for (const char* table : {"orders", "customers", "cities"}) exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40), balance DOUBLE PRECISION)");
        exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER, amount DOUBLE PRECISION)");
        exec("CREATE TABLE cities (code VARCHAR(10) PRIMARY KEY, title VARCHAR(40))");
        exec("INSERT INTO customers VALUES (1, 'Ada', 'LON', 10.5), (2, 'Bob', 'PAR', 0), (3, 'Cy', 'LON', 7.25),"
             " (4, 'O''Brien', 'DUB', 3)");
        exec("INSERT INTO orders VALUES (1, 1, 5), (2, 1, 6), (3, 3, 7), (4, 2, 8)");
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
    std::unique_ptr<TADOTable> table(const QString& name, const QString& order = QStringLiteral("id")) {
        auto t = std::make_unique<TADOTable>();
        t->SetConnection(db_);
        t->TableName = name;
        t->IndexFieldNames = order;
        return t;
    }
    QStringList column(TDataSet& set, const QString& field) {
        QStringList values;
        set.First();
        while (!set.Eof()) {
            values << set.FieldByName(field)->AsString();
            set.Next();
        }
        return values;
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
};

// Appends the name of each event to a log as it fires.
void Record(TDataSet& set, QStringList& log) {
    auto hook = [&log](const char* name) { return [&log, name](TDataSet&) { log << QString::fromLatin1(name); }; };
    set.BeforeOpen = hook("BeforeOpen");
    set.AfterOpen = hook("AfterOpen");
    set.BeforeScroll = hook("BeforeScroll");
    set.AfterScroll = hook("AfterScroll");
    set.BeforeEdit = hook("BeforeEdit");
    set.AfterEdit = hook("AfterEdit");
    set.BeforeInsert = hook("BeforeInsert");
    set.AfterInsert = hook("AfterInsert");
    set.OnNewRecord = hook("OnNewRecord");
    set.BeforePost = hook("BeforePost");
    set.AfterPost = hook("AfterPost");
    set.BeforeCancel = hook("BeforeCancel");
    set.AfterCancel = hook("AfterCancel");
    set.BeforeDelete = hook("BeforeDelete");
    set.AfterDelete = hook("AfterDelete");
    set.BeforeClose = hook("BeforeClose");
    set.AfterClose = hook("AfterClose");
}
} // namespace

// A control linked to a data set (a navigator) asks about its records as
// soon as its state changes, also when the state says it is opening and its
// records are not there yet.
TEST_P(DataSet, ListenersOfTheOpeningStateFindNoRecordsYet) {
    auto t = table("customers");
    QStringList seen;
    QObject::connect(t.get(), &TDataSet::StateChanged, [&] {
        t->FetchMore(5);
        seen << QStringLiteral("%1 %2 %3").arg(int(t->State())).arg(t->IsEmpty()).arg(t->RecordCount());
    });
    t->Open();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("%1 1 0").arg(int(dsOpening)), QStringLiteral("%1 0 4").arg(int(dsBrowse))}));
}

TEST_P(DataSet, WalksTheRecordsWithBofAndEof) {
    auto t = table("customers");
    t->Open();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(column(*t, "name"), (QStringList{"Ada", "Bob", "Cy", "O'Brien"}));
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 4);
    t->Prior();
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "Cy");  // names without regard to case
    EXPECT_EQ(t->FieldByName("id")->AsInteger(), 3);
    EXPECT_DOUBLE_EQ(t->FieldByName("balance")->AsFloat(), 7.25);
    t->First();
    t->Prior();
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_THROW(t->FieldByName("missing"), EDatabaseError);
    EXPECT_EQ(t->FindField("missing"), nullptr);
    t->Close();
    EXPECT_EQ(t->State(), dsInactive);
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_THROW(t->Next(), EDatabaseError);
}

TEST_P(DataSet, FiresEventsInOrder) {
    auto t = table("customers");
    QStringList log;
    Record(*t, log);
    t->Open();
    EXPECT_EQ(log, (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll"}));
    log.clear();
    t->Next();
    EXPECT_EQ(log, (QStringList{"BeforeScroll", "AfterScroll"}));
    log.clear();
    t->Edit();
    t->FieldByName("name")->SetAsString("Bobby");
    t->Post();
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
    log.clear();
    t->Edit();
    t->FieldByName("name")->SetAsString("Nobody");
    t->Cancel();
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
    EXPECT_EQ(t->FieldByName("name")->AsString(), "Bobby");
    log.clear();
    t->Insert();
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    log.clear();
    t->Cancel();
    t->Delete();
    EXPECT_EQ(log, (QStringList{"BeforeCancel", "AfterCancel", "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    log.clear();
    t->Close();
    EXPECT_EQ(log, (QStringList{"BeforeClose", "AfterClose"}));
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE name = 'Bobby'"), 0);  // deleted
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 3);
}

TEST_P(DataSet, EditsInsertsAndDeletesReachTheDatabase) {
    auto t = table("customers");
    t->Open();
    EXPECT_THROW(t->FieldByName("name")->SetAsString("x"), EDatabaseError);  // not in edit mode
    t->Append();
    EXPECT_EQ(t->State(), dsInsert);
    t->FieldByName("id")->SetAsInteger(9);
    t->FieldByName("name")->SetAsString("Dee");
    t->FieldByName("balance")->SetText("1.5");
    t->Post();
    EXPECT_EQ(t->RecNo(), 5);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 9 AND name = 'Dee' AND balance = 1.5"), 1);
    t->First();
    t->Edit();
    t->FieldByName("city")->Clear();
    t->Next();  // moving on posts the change
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 1 AND city IS NULL"), 1);
    // a refused post leaves the record in edit state with its values
    t->First();
    t->Edit();
    t->FieldByName("id")->SetAsInteger(2);  // a key that exists
    EXPECT_THROW(t->Post(), EDatabaseError);
    EXPECT_EQ(t->State(), dsEdit);
    t->Cancel();
    EXPECT_EQ(t->FieldByName("id")->AsInteger(), 1);
    // a query of one table writes to it, finding the record by its old values
    TADOQuery byValues;
    byValues.SetConnection(db_);
    byValues.SQL = "SELECT name, city FROM customers WHERE city = 'PAR'";
    byValues.Open();
    ASSERT_TRUE(byValues.CanModify());
    exec("UPDATE customers SET city = 'ROM' WHERE id = 2");  // changed by someone else since it was read
    byValues.Edit();
    byValues.FieldByName("name")->SetAsString("Guess");
    EXPECT_THROW(byValues.Post(), EDatabaseError);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE name = 'Guess'"), 0);
    byValues.Cancel();
    t->Refresh();
    EXPECT_EQ(t->RecordCount(), 5);
    // two equal records of a query of a table without key (a table names
    // the row it read): a change that would hit both is undone
    exec("DROP TABLE IF EXISTS twins");
    exec("CREATE TABLE twins (name VARCHAR(10))");
    exec("INSERT INTO twins VALUES ('same'), ('same')");
    auto twins = std::make_unique<TADOQuery>();
    twins->SetConnection(db_);
    twins->SQL = QStringLiteral("SELECT name FROM twins");
    twins->Open();
    twins->Edit();
    twins->FieldByName("name")->SetAsString("changed");
    EXPECT_THROW(twins->Post(), EDatabaseError);
    EXPECT_EQ(count("SELECT count(*) FROM twins WHERE name = 'same'"), 2);
    twins->Cancel();
    EXPECT_THROW(twins->Delete(), EDatabaseError);
    EXPECT_EQ(count("SELECT count(*) FROM twins"), 2);
    t->LockType = ltReadOnly;
    EXPECT_THROW(t->Edit(), EDatabaseError);
}

TEST_P(DataSet, AWriteToATableThatIsGoneReportsTheStoresOwnError) {
    auto t = table("cities", "code");
    t->Open();
    EXPECT_EQ(t->RecordCount(), 2);  // every row read: the statement is done
    exec("DROP TABLE cities");
    t->Append();
    t->FieldByName("code")->SetAsString("ROM");
    try {
        t->Post();
        ADD_FAILURE() << "posted to a dropped table";
    } catch (const EDatabaseError& e) {
        const QString& text = e.Message;
        EXPECT_TRUE(text.contains(QStringLiteral("cities"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("syntax"))) << text.toStdString();
    }
    t->Cancel();
}

TEST_P(DataSet, FilterAndIndexOrder) {
    auto t = table("customers", "city;name");
    t->Open();
    EXPECT_EQ(column(*t, "name"), (QStringList{"O'Brien", "Ada", "Cy", "Bob"}));
    t->SetFilter("city = 'lon' or balance >= 3 and not name like 'o*'");
    t->SetFiltered(true);
    EXPECT_EQ(column(*t, "name"), (QStringList{"Ada", "Cy"}));
    t->SetFilter("name = 'O''Brien'");
    EXPECT_EQ(column(*t, "name"), (QStringList{"O'Brien"}));
    t->SetFilter("[balance] > 100");
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Eof() && t->Bof());
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 4);
    for (const char* bad : {"name = 'x", "name =", "(a = 1", "a ~ 1"})
        EXPECT_THROW(t->SetFilter(bad), EDatabaseError) << bad;
    EXPECT_EQ(t->Filter(), "[balance] > 100");  // a filter that does not read changes nothing
    EXPECT_THROW(table("customers", "nosuch")->Open(), EDatabaseError);
    EXPECT_THROW(table("nosuch")->Open(), EDatabaseError);
}

TEST_P(DataSet, DetailFollowsItsMasterAndCyclesAreRefused) {
    auto master = table("customers");
    TDataSource masterSource;
    masterSource.SetDataSet(master.get());
    auto detail = table("orders", "customer;id");  // a table's index fields are its detail fields
    detail->SetMasterFields("id");
    detail->SetMasterSource(&masterSource);
    master->Open();
    detail->Open();
    EXPECT_EQ(column(*detail, "amount"), (QStringList{"5", "6"}));
    master->Next();
    EXPECT_EQ(column(*detail, "amount"), (QStringList{"8"}));
    master->Last();
    EXPECT_TRUE(detail->IsEmpty());
    // a master must not lead back to the detail
    TDataSource detailSource;
    detailSource.SetDataSet(detail.get());
    EXPECT_THROW(master->SetMasterSource(&detailSource), EDatabaseError);
    EXPECT_THROW(detail->SetMasterSource(&detailSource), EDatabaseError);
    EXPECT_EQ(master->MasterSource(), nullptr);
    EXPECT_EQ(detail->MasterSource(), &masterSource);
}

TEST_P(DataSet, LocateAndBookmarks) {
    auto t = table("customers");
    t->Open();
    EXPECT_TRUE(t->Locate("name", "cy", {.CaseInsensitive = true}));
    EXPECT_EQ(t->RecNo(), 3);
    const TBookmark mark = t->GetBookmark();
    EXPECT_FALSE(t->Locate("name", "cy", {}));
    EXPECT_EQ(t->RecNo(), 3);  // not moved
    EXPECT_TRUE(t->Locate("name", "O'", {.PartialKey = true}));
    EXPECT_TRUE(t->Locate("city;balance", QVariantList{"LON", "10.5"}));
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_THROW(t->Locate("nosuch", "x"), EDatabaseError);
    t->Last();
    t->GotoBookmark(mark);
    EXPECT_EQ(t->FieldByName("name")->AsString(), "Cy");
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(mark));
    EXPECT_THROW(t->GotoBookmark(mark), EDatabaseError);
}

// A table of two and a half windows: records outside the window are read
// again from the database, in desktop and in web session reading.
TEST_P(DataSet, TablesLargerThanTheWindowWalkSeekEditAndMark) {
    constexpr int kRows = TDataSet::kRecordWindow * 5 / 2;
    exec("DROP TABLE IF EXISTS big");
    exec("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    exec(NumberedInsert(GetParam() == Backend::SQLite, QStringLiteral("big"), QStringLiteral("i, 'n' || i"), kRows));
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "web reading" : "desktop reading");
        auto t = table("big");
        t->ReadsAllAtOpen = web;
        t->Open();
        TField* name = t->FieldByName("name");
        const TBookmark early = t->GetBookmark();
        int walked = 0;
        for (; !t->Eof(); t->Next())
            if (name->AsString() == QStringLiteral("n%1").arg(++walked)) continue;
            else ADD_FAILURE() << "record " << walked << " reads " << name->AsString().toStdString();
        EXPECT_EQ(walked, kRows);
        EXPECT_EQ(t->RecordCount(), kRows);
        for (int i = 0; i < 3; ++i) t->Prior();  // back over records still held
        EXPECT_EQ(name->AsString(), QStringLiteral("n%1").arg(kRows - 3));
        // far back, far ahead and back again: read again where they are
        for (const int recNo : {2, kRows - 1, 7, kRows + 50}) {
            t->SetRecNo(recNo);
            const int at = std::min(recNo, kRows);
            EXPECT_EQ(t->RecNo(), at);
            EXPECT_EQ(name->AsString(), QStringLiteral("n%1").arg(at));
            EXPECT_EQ(name->DisplayTextAt(at - 1 > 0 ? at - 1 : 1), QStringLiteral("n%1").arg(std::max(at - 1, 1)));
        }
        t->GotoBookmark(early);
        EXPECT_EQ(t->RecNo(), 1);
        EXPECT_EQ(name->AsString(), "n1");
        // an edit of an early record shows after the window moved away and back
        t->SetRecNo(10);
        t->Edit();
        name->SetAsString(web ? "web ten" : "ten");
        t->Post();
        const TBookmark ten = t->GetBookmark();
        t->Last();
        EXPECT_TRUE(t->Locate("id", 10));
        EXPECT_EQ(name->AsString(), web ? "web ten" : "ten");
        t->Last();
        t->GotoBookmark(ten);
        EXPECT_EQ(t->FieldByName("id")->AsInteger(), 10);
        // a delete far from the start, then the count and the neighbours
        t->SetRecNo(kRows - 100);
        t->Delete();
        EXPECT_EQ(t->FieldByName("id")->AsInteger(), kRows - 99);
        t->First();
        EXPECT_EQ(t->RecordCount(), kRows - 1);
        t->SetRecNo(kRows - 100);
        EXPECT_EQ(t->FieldByName("id")->AsInteger(), kRows - 99);
        // an appended record stays in place until read again
        t->Append();
        t->FieldByName("id")->SetAsInteger(kRows + 1);
        name->SetAsString("last");
        t->Post();
        EXPECT_EQ(t->RecNo(), kRows);
        t->First();
        t->Last();
        EXPECT_EQ(name->AsString(), "last");
        EXPECT_EQ(t->RecordCount(), kRows);
        // serving lookups: every record kept from now on, the current one stays
        EXPECT_EQ(t->Lookup("id", 3, "name").toString(), "n3");
        EXPECT_EQ(t->Lookup("id", kRows - 1, "name").toString(), QStringLiteral("n%1").arg(kRows - 1));
        EXPECT_EQ(t->RecNo(), kRows);
        EXPECT_EQ(name->AsString(), "last");
        // switching a filter on keeps the records the filter passes
        t->SetFilter("id < 4");
        t->SetFiltered(true);
        EXPECT_EQ(column(*t, "id"), (QStringList{"1", "2", "3"}));
        t->Close();
        exec(QStringLiteral("UPDATE big SET name = 'n10' WHERE id = 10"));
        exec(QStringLiteral("INSERT INTO big VALUES (%1, 'n%1')").arg(kRows - 100));
        exec(QStringLiteral("DELETE FROM big WHERE id = %1").arg(kRows + 1));
    }
}

TEST_P(DataSet, CalculatedAndLookupFields) {
    auto cities = table("cities", "code");
    cities->Open();
    auto t = table("customers");
    t->AddField(std::make_unique<TField>("id", ftInteger));
    t->AddField(std::make_unique<TField>("name", ftWideString));
    t->AddField(std::make_unique<TField>("city", ftWideString));
    t->AddField(std::make_unique<TField>("balance", ftFloat));
    auto* doubled = t->AddField(std::make_unique<TField>("doubled", ftFloat, fkCalculated));
    auto* cityName = t->AddField(std::make_unique<TField>("cityname", ftWideString, fkLookup));
    cityName->KeyFields = "city";
    cityName->LookupDataSet = cities.get();
    cityName->LookupKeyFields = "code";
    cityName->LookupResultField = "title";
    int calls = 0;
    t->OnCalcFields = [&](TDataSet& set) {
        ++calls;
        EXPECT_EQ(set.State(), dsCalcFields);
        set.FieldByName("doubled")->SetAsFloat(set.FieldByName("balance")->AsFloat() * 2);
    };
    t->Open();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(doubled->AsFloat(), 21);
    EXPECT_EQ(cityName->AsString(), "London");
    t->Locate("name", "O'Brien");
    EXPECT_TRUE(cityName->IsNull());  // no such city
    EXPECT_EQ(doubled->DisplayTextAt(1), "21");  // another record, not moved
    EXPECT_EQ(t->RecNo(), 4);
    t->Edit();
    t->FieldByName("balance")->SetAsFloat(4);
    EXPECT_DOUBLE_EQ(doubled->AsFloat(), 8);  // recomputed when a field changes
    EXPECT_THROW(doubled->SetAsFloat(1), EDatabaseError);
    t->Cancel();
    t->Close();
    EXPECT_EQ(t->FieldCount(), 6);  // persistent fields stay
    auto wrong = table("customers");
    wrong->AddField(std::make_unique<TField>("nosuch", ftInteger));
    EXPECT_THROW(wrong->Open(), EDatabaseError);
    EXPECT_FALSE(wrong->Active());
}

TEST_P(DataSet, QueryBindsParametersAndRunsCommands) {
    TADOQuery q;
    q.SetConnection(db_);
    q.SQL = "SELECT name FROM customers WHERE name = ? OR city = ?";
    q.Parameters = {QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE customers; --")};
    q.Open();
    EXPECT_EQ(column(q, "name"), (QStringList{"O'Brien"}));
    q.Close();
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 4);
    // a statement over two tables reads but does not write
    q.SQL = "SELECT c.name, o.amount FROM customers c JOIN orders o ON o.customer = c.id";
    q.Parameters.clear();
    q.Open();
    EXPECT_FALSE(q.CanModify());
    EXPECT_THROW(q.Edit(), EDatabaseError);
    q.Close();
    q.SQL = "UPDATE orders SET amount = amount + ? WHERE customer = ?";
    q.Parameters = {1, 1};
    EXPECT_EQ(q.ExecSQL(), 2);
    EXPECT_THROW(q.Open(), EDatabaseError);  // returns no records
    q.SQL = "SELECT nonsense FROM";
    EXPECT_THROW(q.Open(), EDatabaseError);
    EXPECT_FALSE(q.Active());
    TADOQuery unconnected;
    unconnected.SQL = "SELECT 1";
    EXPECT_THROW(unconnected.Open(), EDatabaseError);
}

TEST_P(DataSet, DataSourceSignalsFollowTheDataSet) {
    auto t = table("customers");
    TDataSource source;
    source.SetDataSet(t.get());
    int states = 0, changes = 0, updates = 0;
    QObject::connect(&source, &TDataSource::StateChange, [&] { ++states; });
    QObject::connect(&source, &TDataSource::DataChange, [&](TField*) { ++changes; });
    QObject::connect(&source, &TDataSource::UpdateData, [&] {
        ++updates;
        t->FieldByName("name")->SetAsString("From control");
    });
    t->Open();
    EXPECT_GT(states, 0);
    EXPECT_EQ(source.State(), dsBrowse);
    changes = 0;
    t->Next();
    EXPECT_GT(changes, 0);
    t->Edit();
    t->Post();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE name = 'From control'"), 1);
    source.SetEnabled(false);
    EXPECT_EQ(source.State(), dsInactive);
    t.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
}

// Another program's connection to the same database.
class OtherProgram {
public:
    explicit OtherProgram(const QSqlDatabase& like) {
        static int counter = 0;
        name_ = QStringLiteral("other-program-%1").arg(++counter);
        db_ = QSqlDatabase::cloneDatabase(like, name_);
        EXPECT_TRUE(db_.open()) << db_.lastError().text().toStdString();
    }
    ~OtherProgram() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    // Whether the statement ran; "database is locked" and the like are false.
    bool Exec(const QString& sql) { return QSqlQuery(db_).exec(sql); }

private:
    QString name_;
    QSqlDatabase db_;
};

// Another program deletes or inserts records while a data set walks a table
// or a query of one table larger than its window: each record still shows
// once, in order, the walk ends at the real first record, and the other
// program's writes are never held up by the walk.
TEST_P(DataSet, WalksShowEachRecordOnceWhileAnotherProgramWrites) {
    constexpr int kRows = TSqlDataSet::kBatch + TDataSet::kRecordWindow * 2;
    OtherProgram other(db_);
    enum Kind { KeyedTable, Query, TableWithoutKey };
    for (const Kind kind : {KeyedTable, Query, TableWithoutKey})
        for (const bool web : {false, true}) {
            const bool query = kind == Query;
            SCOPED_TRACE(kind == KeyedTable ? "table" : query ? "query" : "table without key");
            SCOPED_TRACE(web ? "web reading" : "desktop reading");
            exec("DROP TABLE IF EXISTS big");
            exec(kind == TableWithoutKey ? "CREATE TABLE big (id INTEGER, name VARCHAR(20))"
                                         : "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20))");
            exec(NumberedInsert(GetParam() == Backend::SQLite, QStringLiteral("big"), QStringLiteral("2 * i, 'n' || i"),
                                kRows));
            std::unique_ptr<TSqlDataSet> set;
            if (query) {
                auto q = std::make_unique<TADOQuery>();
                q->SetConnection(db_);
                q->SQL = QStringLiteral("SELECT id, name FROM big WHERE id > 0 ORDER BY id");
                set = std::move(q);
            } else {
                set = table("big");
            }
            set->ReadsAllAtOpen = web;
            set->Open();
            TField* id = set->FieldByName("id");
            // forward: records inserted behind and ahead of the walk
            int walked = 0;
            int last = 0;
            int evens = 0;
            for (; !set->Eof(); set->Next(), ++walked) {
                if (walked == TDataSet::kRecordWindow + 10) {
                    EXPECT_TRUE(other.Exec(QStringLiteral("INSERT INTO big SELECT id - 1, 'odd' FROM big WHERE id % 400 = 0")));
                }
                const int now = id->AsInteger();
                if (now <= last) ADD_FAILURE() << "record " << now << " after " << last;
                last = now;
                if (now % 2 == 0) ++evens;
            }
            EXPECT_EQ(evens, kRows);
            // back: a thousand records deleted ahead of the walk
            EXPECT_TRUE(other.Exec(QStringLiteral("DELETE FROM big WHERE id % 2 = 1")));
            EXPECT_TRUE(other.Exec(QStringLiteral("DELETE FROM big WHERE id BETWEEN 2000 AND 3998")));
            last = std::numeric_limits<int>::max();
            int back = 0;
            for (; !set->Bof(); set->Prior()) {
                const int now = id->AsInteger();
                if (now >= last) ADD_FAILURE() << "record " << now << " before " << last;
                last = now;
                ++back;
            }
            EXPECT_EQ(last, 2);
            EXPECT_EQ(set->RecNo(), 1);
            EXPECT_GE(back, kRows - 1000);
            set->Close();
        }
}

// Refresh keeps the current record by its key (and its bookmark), and a
// refresh that cannot read leaves the data set closed, as a failed open does.
TEST_P(DataSet, RefreshKeepsTheRecordByKeyAndClosesWhenItCannotRead) {
    auto t = table("customers", "name");
    t->Open();
    ASSERT_TRUE(t->Locate("id", 3));
    const TBookmark mark = t->GetBookmark();
    OtherProgram other(db_);
    EXPECT_TRUE(other.Exec("UPDATE customers SET name = 'Zed', balance = 1 WHERE id = 3"));
    t->Refresh();
    EXPECT_EQ(t->FieldByName("id")->AsInteger(), 3);
    EXPECT_EQ(t->FieldByName("name")->AsString(), "Zed");
    EXPECT_EQ(t->RecNo(), 4);
    t->First();
    t->GotoBookmark(mark);
    EXPECT_EQ(t->FieldByName("id")->AsInteger(), 3);
    EXPECT_TRUE(other.Exec("DROP TABLE customers"));
    EXPECT_THROW(t->Refresh(), EDatabaseError);
    EXPECT_FALSE(t->Active());
    EXPECT_EQ(t->State(), dsInactive);
    EXPECT_THROW(t->Next(), EDatabaseError);
}

// What the page gave a field (its get-text handler, as a display format
// installs it, and its edit format) still applies after a refresh, as after
// the navigator's Refresh or the designer reading its tables again after Run.
TEST_P(DataSet, RefreshKeepsWhatTheFieldsWereGiven) {
    auto t = table("customers", "name");
    t->Open();
    TField* balance = t->FieldByName("balance");
    ASSERT_NE(balance, nullptr);
    balance->OnGetText = [](TField&, QString& text, bool display) {
        if (display) text = QStringLiteral("formatted");
    };
    balance->EditFormat = QStringLiteral("0.00E+00");
    ASSERT_EQ(balance->DisplayText(), QStringLiteral("formatted"));
    t->Refresh();
    TField* after = t->FieldByName("balance");
    EXPECT_EQ(after, balance) << "the same field: a control or an action may hold it";
    EXPECT_EQ(after->DisplayText(), QStringLiteral("formatted"));
    EXPECT_EQ(after->EditFormat, QStringLiteral("0.00E+00"));
}

// A post the database refuses says what the database said.
TEST_P(DataSet, AFailedPostShowsTheDatabasesOwnMessage) {
    auto t = table("customers");
    t->Open();
    t->Append();
    t->FieldByName("id")->SetAsInteger(1);  // taken
    try {
        t->Post();
        ADD_FAILURE() << "posted a key that is taken";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("unique"), Qt::CaseInsensitive)) << e.Message.toStdString();
        EXPECT_FALSE(e.Message.contains(QStringLiteral("Unable to"))) << e.Message.toStdString();
    }
    t->Cancel();
}

// Text typed into whole-number and exact decimal fields reaches the database
// digit for digit; a whole number past 64 bits is the field's error.
TEST_P(DataSet, TextSetsLargeWholeNumbersAndDecimalsExactly) {
    const bool sqlite = GetParam() == Backend::SQLite;
    exec("DROP TABLE IF EXISTS exact");
    exec(sqlite ? "CREATE TABLE exact (id INTEGER PRIMARY KEY, big BIGINT, price CURRENCY, amount NUMERIC(19,4))"
                : "CREATE TABLE exact (id INTEGER PRIMARY KEY, big BIGINT, price NUMERIC(19,4), amount NUMERIC(19,4))");
    auto t = table("exact");
    t->Open();
    struct Case {
        const char* big;
        const char* amount;
    };
    const Case cases[] = {{"9223372036854775806", "12345678901234.5678"}, {"9007199254740993", "-0.0001"},
                          {"-9223372036854775808", "7"}};
    int id = 0;
    for (const Case& c : cases) {
        t->Append();
        t->FieldByName("id")->SetAsInteger(++id);
        t->FieldByName("big")->SetText(QString::fromLatin1(c.big));
        t->FieldByName("amount")->SetText(QString::fromLatin1(c.amount));
        if (sqlite) t->FieldByName("price")->SetText("12");
        t->Post();
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(big AS TEXT), CAST(amount AS TEXT) FROM exact WHERE id = %1").arg(id)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.big));
        if (!sqlite) {
            EXPECT_EQ(q.value(1).toString().toDouble(), QString::fromLatin1(c.amount).toDouble());
            EXPECT_TRUE(q.value(1).toString().startsWith(QString::fromLatin1(c.amount))) << q.value(1).toString().toStdString();
        }
    }
    if (sqlite) {
        EXPECT_EQ(count("SELECT count(*) FROM exact WHERE typeof(price) = 'integer'"), 3);
    }
    t->Edit();
    for (const char* bad : {"9223372036854775808", "99999999999999999999", "-1e19"})
        EXPECT_THROW(t->FieldByName("big")->SetText(QString::fromLatin1(bad)), EDatabaseError) << bad;
    EXPECT_EQ(t->FieldByName("big")->AsString(), "-9223372036854775808");
    t->Cancel();
}

// A new record shows what the database stored for it (its generated key,
// defaults) at once, so it can be changed and deleted without reading again.
TEST_P(DataSet, ANewRecordTakesItsGeneratedKeyAndDefaults) {
    const bool sqlite = GetParam() == Backend::SQLite;
    exec("DROP TABLE IF EXISTS tags");
    exec(sqlite ? "CREATE TABLE tags (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20), stamp VARCHAR(10) DEFAULT 'new')"
                : "CREATE TABLE tags (id SERIAL PRIMARY KEY, name VARCHAR(20), stamp VARCHAR(10) DEFAULT 'new')");
    exec("INSERT INTO tags (name) VALUES ('first')");
    auto t = table("tags");
    t->Open();
    t->Append();
    t->FieldByName("name")->SetAsString("second");
    t->Post();
    EXPECT_EQ(t->FieldByName("id")->AsInteger(), 2);
    EXPECT_EQ(t->FieldByName("stamp")->AsString(), "new");
    t->Edit();
    t->FieldByName("name")->SetAsString("changed");
    t->Post();
    EXPECT_EQ(count("SELECT count(*) FROM tags WHERE id = 2 AND name = 'changed'"), 1);
    t->Delete();
    EXPECT_EQ(count("SELECT count(*) FROM tags"), 1);
}

// A number typed as text is taken as the number of the field's type it
// reads as, or refused with the field's error leaving the field as it was;
// never a thousands separator dropped or a fraction rounded away.
TEST_P(DataSet, TypedNumbersAreTakenAsWrittenOrRefused) {
    const bool sqlite = GetParam() == Backend::SQLite;
    exec("DROP TABLE IF EXISTS typed");
    exec(sqlite ? "CREATE TABLE typed (id INTEGER PRIMARY KEY, whole INTEGER, big BIGINT, real DOUBLE PRECISION)"
                : "CREATE TABLE typed (id INTEGER PRIMARY KEY, whole INTEGER, big BIGINT, real DOUBLE PRECISION,"
                  " dec NUMERIC(40,20))");
    auto t = table("typed");
    t->Open();
    t->Append();
    t->FieldByName("id")->SetAsInteger(1);
    QStringList fields = {"whole", "big", "real"};
    if (!sqlite) fields << "dec";
    for (const QString& name : fields) t->FieldByName(name)->SetAsInteger(7);
    const struct {
        const char* field;
        const char* text;
    } refused[] = {
        {"whole", "1,5"}, {"whole", "1.5"}, {"whole", "1e3"}, {"whole", "0x10"}, {"big", "9007199254740993.0"},
        {"big", "1,000"}, {"real", "1,5"}, {"real", "1.5.0"}, {"real", "--1"}, {"dec", "1,5"}, {"dec", "1..5"},
        {"dec", "1e"},
    };
    for (const auto& r : refused) {
        if (!fields.contains(QString::fromLatin1(r.field))) continue;
        SCOPED_TRACE(std::string(r.field) + " " + r.text);
        TField* f = t->FieldByName(QString::fromLatin1(r.field));
        EXPECT_THROW(f->SetText(QString::fromLatin1(r.text)), EDatabaseError);
        EXPECT_THROW(f->SetAsString(QString::fromLatin1(r.text)), EDatabaseError);
        EXPECT_EQ(f->AsString(), "7");
    }
    t->FieldByName("whole")->SetText(" -42 ");
    t->FieldByName("big")->SetText("9007199254740993");
    t->FieldByName("real")->SetText("1.5e3");
    if (!sqlite) t->FieldByName("dec")->SetText("12345678901234567890.12345678901234567890");
    t->Post();
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(sqlite ? "SELECT whole, CAST(big AS TEXT), real FROM typed"
                              : "SELECT whole, CAST(big AS TEXT), real, CAST(dec AS TEXT) FROM typed"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), -42);
    EXPECT_EQ(q.value(1).toString(), "9007199254740993");
    EXPECT_EQ(q.value(2).toDouble(), 1500.0);
    if (!sqlite) {
        EXPECT_EQ(q.value(3).toString(), "12345678901234567890.12345678901234567890");
    }
}

// An exact decimal reads back with every digit it holds, and a value copied
// from it through its text (a script variable, a parameter) is written back
// unchanged.
TEST_P(DataSet, ExactDecimalsReadBackWhole) {
    const bool sqlite = GetParam() == Backend::SQLite;
    exec("DROP TABLE IF EXISTS exact");
    exec(sqlite ? "CREATE TABLE exact (id INTEGER PRIMARY KEY, amount CURRENCY, copy CURRENCY)"
                : "CREATE TABLE exact (id INTEGER PRIMARY KEY, amount NUMERIC(40,20), copy NUMERIC(40,20))");
    const char* stored = sqlite ? "123456789.1234" : "12345678901234567890.12345678901234567890";
    const char* read = sqlite ? "123456789.1234" : "12345678901234567890.1234567890123456789";
    exec(QStringLiteral("INSERT INTO exact VALUES (1, %1, NULL), (2, 7, NULL)").arg(QString::fromLatin1(stored)));
    auto t = table("exact");
    t->Open();
    EXPECT_EQ(t->FieldByName("amount")->AsString(), QString::fromLatin1(read));
    const QString copied = t->FieldByName("amount")->AsString();
    t->Edit();
    t->FieldByName("copy")->SetAsString(copied);
    t->Post();
    EXPECT_EQ(count("SELECT count(*) FROM exact WHERE copy = amount AND id = 1"), 1);
    t->Next();
    EXPECT_EQ(t->FieldByName("amount")->AsString(), "7");
    EXPECT_EQ(t->FieldByName("amount")->AsLargeInt(), 7);
    // charts, reports and filters take it as the number it is
    EXPECT_EQ(t->FieldByName("amount")->NumberOf(t->FieldByName("amount")->Value()).toDouble(), 7.0);
    exec("UPDATE exact SET copy = 10 WHERE id = 2");
    t->Refresh();
    t->SetFilter("amount < copy");
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 1);
}

// A currency value is kept with every digit it has, or refused where the
// database cannot keep it (SQLite holds a number with decimals as a REAL of
// 15 significant digits); it is never rounded without a word.
TEST_P(DataSet, CurrencyIsKeptDigitForDigitOrRefused) {
    const bool sqlite = GetParam() == Backend::SQLite;
    exec("DROP TABLE IF EXISTS money");
    exec(sqlite ? "CREATE TABLE money (id INTEGER PRIMARY KEY, price CURRENCY NULL)"
                : "CREATE TABLE money (id INTEGER PRIMARY KEY, price NUMERIC(19,4) NULL)");
    exec("INSERT INTO money VALUES (1, 10.25)");  // as an older file holds it: a REAL on SQLite
    auto t = table("money");
    t->Open();
    EXPECT_EQ(t->FieldByName("price")->AsString(), "10.25");
    const char* kept[] = {"123456789.1234", "-922337203685477", "0.0001"};
    int id = 1;
    for (const char* text : kept) {
        t->Append();
        t->FieldByName("id")->SetAsInteger(++id);
        t->FieldByName("price")->SetText(QString::fromLatin1(text));
        t->Post();
    }
    const char* tooLong = "12345678901234.5678";
    t->Append();
    t->FieldByName("id")->SetAsInteger(++id);
    if (sqlite) {
        t->FieldByName("price")->SetText("5");
        EXPECT_THROW(t->FieldByName("price")->SetText(QString::fromLatin1(tooLong)), EDatabaseError);
        EXPECT_EQ(t->FieldByName("price")->AsString(), "5");
    } else {
        t->FieldByName("price")->SetText(QString::fromLatin1(tooLong));
    }
    t->Post();
    t->Close();
    t->Open();
    QStringList expected = {"10.25"};
    for (const char* text : kept) expected << QString::fromLatin1(text);
    expected << (sqlite ? "5" : tooLong);
    EXPECT_EQ(column(*t, "price"), expected);
}

// Locate compares a key as the field's type when it reads as one (a whole
// number exactly, an exact decimal digit for digit), else as its text, on
// SQLite as on PostgreSQL; a value SQLite keeps as text in a number column
// is compared as the text it is.
TEST_P(DataSet, LocateComparesAKeyAsTheFieldsTypeElseAsText) {
    const bool sqlite = GetParam() == Backend::SQLite;
    exec("DROP TABLE IF EXISTS keyed");
    exec(sqlite ? "CREATE TABLE keyed (id INTEGER PRIMARY KEY, big BIGINT, amount CURRENCY, ratio DOUBLE PRECISION)"
                : "CREATE TABLE keyed (id INTEGER PRIMARY KEY, big BIGINT, amount NUMERIC(40,20), ratio DOUBLE PRECISION)");
    exec(sqlite ? "INSERT INTO keyed VALUES (1, 9007199254740992, 10.25, 0.5), (2, 9007199254740993, 10.5, 1.5),"
                  " (3, 'abc', NULL, NULL), (4, 0, 7, 3)"
                : "INSERT INTO keyed VALUES (1, 9007199254740992, 12345678901234567890.1, 0.5),"
                  " (2, 9007199254740993, 12345678901234567890.12, 1.5), (3, NULL, NULL, NULL), (4, 0, 7, 3)");
    auto t = table("keyed");
    t->Open();
    const struct {
        const char* field;
        QVariant key;
        int id;  // 0: not found
    } cases[] = {
        {"big", QStringLiteral("9007199254740993"), 2},
        {"big", QStringLiteral(" 9007199254740993 "), 2},
        {"big", QVariant::fromValue<qlonglong>(9007199254740993LL), 2},
        {"big", QStringLiteral("9007199254740993.0"), 0},
        {"big", QStringLiteral("+0"), 4},
        {"big", 0, 4},
        {"big", 0.0, 4},
        {"big", QStringLiteral("1,5"), 0},
        {"amount", sqlite ? QStringLiteral("10.50") : QStringLiteral("12345678901234567890.120"), 2},
        {"amount", sqlite ? QStringLiteral("10.25") : QStringLiteral("12345678901234567890.1"), 1},
        {"amount", 7, 4},
        {"amount", 7.0, 4},
        {"amount", QStringLiteral("seven"), 0},
        {"ratio", QStringLiteral("1.50"), 2},
        {"ratio", 1.5, 2},
        {"ratio", QStringLiteral("3"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.key.toString().toStdString());
        t->First();
        EXPECT_EQ(t->Locate(QString::fromLatin1(c.field), c.key), c.id != 0);
        if (c.id != 0) {
            EXPECT_EQ(t->FieldByName("id")->AsInteger(), c.id);
        }
    }
    if (sqlite) {
        EXPECT_TRUE(t->Locate("big", QStringLiteral("abc")));
        EXPECT_EQ(t->FieldByName("id")->AsInteger(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DataSet, testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

TEST(SqliteDeclaredTypes, WordsAndAffinityRules) {
    const struct {
        const char* declared;
        TFieldType type;
    } cases[] = {
        {"DATE", ftDate}, {"time", ftTime}, {"DATETIME", ftDateTime}, {"TIMESTAMP", ftDateTime},
        {"DOUBLE PRECISION", ftFloat}, {"FLOAT", ftFloat}, {"REAL", ftFloat}, {"NUMERIC(10,2)", ftFloat},
        {"BIGINT", ftLargeint}, {"SMALLINT", ftSmallint}, {"UNSIGNED BIG INT", ftLargeint}, {"INTEGER", ftLargeint},
        {"VARCHAR(10)", ftWideString}, {"NATIVE CHARACTER(70)", ftWideString}, {"CLOB", ftWideString},
        {"BLOB", ftBlob}, {"IMAGE", ftBlob}, {"MEMO", ftWideMemo}, {"BIT", ftBoolean}, {"CURRENCY", ftCurrency},
        {"", ftUnknown},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.declared);
        EXPECT_EQ(SqliteDeclaredFieldType(QString::fromLatin1(k.declared)), k.type);
    }
}

TEST(SqliteDeclaredTypes, TablesAndQueriesTypeTheirColumnsByTheDeclarations) {
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("declared-types"));
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE \"my t\" (d DATE, t TIME, dt DATETIME, ts TIMESTAMP, x DOUBLE PRECISION, "
                           "b BIGINT, s VARCHAR(10), n)"));
        ASSERT_TRUE(q.exec("INSERT INTO \"my t\" VALUES ('2024-02-29', '13:45:00', '2024-02-29T13:45:00', "
                           "'2024-02-29 13:45:00', 2.5, 9000000000, 'x', 1)"));
        const std::vector<std::pair<const char*, TFieldType>> expected = {
            {"d", ftDate}, {"t", ftTime}, {"dt", ftDateTime}, {"ts", ftDateTime}, {"x", ftFloat}, {"b", ftLargeint},
            {"s", ftWideString}};
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("my t");
        TADOQuery query;
        query.SetConnection(db);
        query.SQL = QStringLiteral("SELECT * FROM \"my t\"");
        for (TDataSet* set : std::initializer_list<TDataSet*>{&table, &query}) {
            set->Open();
            for (const auto& [name, type] : expected) {
                SCOPED_TRACE(name);
                EXPECT_EQ(set->FieldByName(QString::fromLatin1(name))->DataType(), type);
            }
            // 29 February 2024 is day 45351
            EXPECT_DOUBLE_EQ(set->FieldByName("d")->AsDateTime(), 45351.0);
            EXPECT_DOUBLE_EQ(std::floor(set->FieldByName("dt")->AsDateTime()), 45351.0);
            EXPECT_DOUBLE_EQ(set->FieldByName("x")->AsFloat(), 2.5);
            set->Close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("declared-types"));
}

// Three connections to one SQLite file in its default rollback-journal mode,
// each waiting a quarter of a second at most for the others' locks.
TEST(SqliteFileSharing, ReadingAheadLetsGoOfTheFileAndAFailedCommitEndsItsTransaction) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.db"));
    const QStringList names = {QStringLiteral("share-a"), QStringLiteral("share-b"), QStringLiteral("share-c")};
    {
        std::vector<QSqlDatabase> dbs;
        for (const QString& name : names) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
            ASSERT_TRUE(db.open());
            dbs.push_back(db);
        }
        QSqlQuery make(dbs[0]);
        ASSERT_TRUE(make.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20))"));
        for (int id = 1; id <= 50; ++id)
            ASSERT_TRUE(make.exec(QStringLiteral("INSERT INTO t VALUES (%1, 'n%1')").arg(id)));
        auto table = [](const QSqlDatabase& db, bool readAhead) {
            auto t = std::make_unique<TADOTable>();
            t->SetConnection(db);
            t->TableName = QStringLiteral("t");
            t->IndexFieldNames = QStringLiteral("id");
            t->ReadsAllAtOpen = readAhead;
            return t;
        };
        auto name = [&](int id) {
            QSqlQuery q(dbs[2]);
            return q.exec(QStringLiteral("SELECT name FROM t WHERE id = %1").arg(id)) && q.next() ? q.value(0).toString()
                                                                                                : QString();
        };

        // a statement partly read keeps the file: the other connection's
        // write cannot be committed, and is undone whole
        auto writer = table(dbs[1], true);
        writer->Open();
        {
            QSqlQuery partly(dbs[0]);
            partly.setForwardOnly(true);
            ASSERT_TRUE(partly.exec("SELECT * FROM t"));
            ASSERT_TRUE(partly.next());
            writer->Edit();
            writer->FieldByName("name")->SetAsString("changed");
            EXPECT_THROW(writer->Post(), EDatabaseError);
            writer->Cancel();
        }
        // the failed commit ended its transaction: a third connection writes
        EXPECT_TRUE(QSqlQuery(dbs[2]).exec("UPDATE t SET name = 'third' WHERE id = 2"));
        EXPECT_EQ(name(1), "n1");

        // a table that reads every record at open lets go of the file at once
        auto ahead = table(dbs[0], true);
        ahead->Open();
        writer->Edit();
        writer->FieldByName("name")->SetAsString("changed");
        writer->Post();
        EXPECT_EQ(name(1), "changed");
        EXPECT_EQ(ahead->RecordCount(), 50);
        ahead->Last();
        EXPECT_EQ(ahead->FieldByName("name")->AsString(), "n50");
    }
    for (const QString& name : names) QSqlDatabase::removeDatabase(name);
}

// A table past its first batch holds no statement between batches, so
// another connection writes while it shows a record there, in a web session
// and on the desktop alike.
TEST(SqliteFileSharing, ReadingInBatchesLetsGoOfTheFileBetweenBatches) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("batches.db"));
    const int rows = TSqlDataSet::kBatch * 2 + 10;
    {
        std::vector<QSqlDatabase> dbs;
        for (const char* name : {"batch-reader", "batch-writer"}) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(name));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
            ASSERT_TRUE(db.open());
            dbs.push_back(db);
        }
        QSqlQuery make(dbs[0]);
        ASSERT_TRUE(make.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20))"));
        ASSERT_TRUE(make.exec(NumberedInsert(true, QStringLiteral("t"), QStringLiteral("i, 'n' || i"), rows)));
        for (const bool web : {true, false}) {
            SCOPED_TRACE(web ? "web reading" : "desktop reading");
            TADOTable t;
            t.SetConnection(dbs[0]);
            t.TableName = QStringLiteral("t");
            t.ReadsAllAtOpen = web;
            t.Open();
            t.SetRecNo(TSqlDataSet::kBatch + 5);
            EXPECT_EQ(t.FieldByName("name")->AsString(), QStringLiteral("n%1").arg(TSqlDataSet::kBatch + 5));
            EXPECT_TRUE(QSqlQuery(dbs[1]).exec("UPDATE t SET name = 'written' WHERE id = 1"));
            t.Last();
            EXPECT_EQ(t.RecNo(), rows);
        }
    }
    for (const char* name : {"batch-reader", "batch-writer"}) QSqlDatabase::removeDatabase(QLatin1String(name));
}

// A text column declared with a length takes that many characters; one
// without, and every other type, has no limit. A table's fields carry it.
TEST(SqliteDeclaredTypes, ATextColumnsDeclaredLengthIsItsFieldsLimit) {
    const struct {
        const char* declared;
        int length;
    } cases[] = {{"VARCHAR(3)", 3}, {"varchar ( 40 )", 40}, {"NVARCHAR(10)", 10}, {"CHAR(1)", 1},
                 {"TEXT", 0},       {"VARCHAR", 0},        {"DECIMAL(10)", 0},   {"INTEGER(4)", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        EXPECT_EQ(SqliteDeclaredLength(QString::fromLatin1(c.declared)), c.length);
    }
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("declared-lengths"));
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE months (short VARCHAR(3), name TEXT, n INTEGER)"));
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("months");
        table.Open();
        EXPECT_EQ(table.FieldByName("short")->MaxLength, 3);
        EXPECT_EQ(table.FieldByName("name")->MaxLength, 0);
        EXPECT_EQ(table.FieldByName("n")->MaxLength, 0);
        // a control's own limit and the field's: the lesser, either alone, or none
        EXPECT_EQ(FieldTextLimit(table.FieldByName("short")), 3);
        EXPECT_EQ(FieldTextLimit(table.FieldByName("short"), 2), 2);
        EXPECT_EQ(FieldTextLimit(table.FieldByName("short"), 8), 3);
        EXPECT_EQ(FieldTextLimit(table.FieldByName("name"), 8), 8);
        EXPECT_EQ(FieldTextLimit(table.FieldByName("name")), 0);
        EXPECT_EQ(FieldTextLimit(nullptr), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("declared-lengths"));
}
