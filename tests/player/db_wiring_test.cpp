// Table and query objects on a page, against an SQLite file the test makes:
// opening and closing with each message level, SQL parameters from the
// page's objects, the wiring after a page has loaded (fields, formats,
// events, masters) and the data-set commands of action lists.

#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/page_objects.h"
#include "tests/support/pg_server.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
// The caption of the boxes that DoActive and DoExecuteSQL show.
const QString kInfo = QStringLiteral("Information");

// An unchecked cast of an object's Properties to Block, so the caller must pick the block type
// that matches the object's type.
template <typename Block> Block& BlockOf(TZxObject& o) { return static_cast<Block&>(*o.Properties); }

// SetUp makes the file and opens "Db" but loads no page. Each test builds its own blocks or pages,
// and Load keeps the loaded page in page_.
class DBPage : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        savedForm_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("shop.db"));
        // Customer cities are LON, DUB and PAR, but cities has only LON and PAR, so the lookup
        // finds nothing for DUB. Customer 1 has orders of 5 and 6, and customer 3 one order of 7.
        MakeSqliteFile(file_, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, qty INTEGER, city TEXT)",
                               "INSERT INTO customers VALUES (1, 'Ada', 2.5, 4, 'LON'), (2, 'O''Brien', 1234.5, 1, 'DUB'),"
                               " (3, 'Cy', 10, 3, 'PAR')",
                               "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER, amount DOUBLE)",
                               "INSERT INTO orders VALUES (1, 1, 5), (2, 1, 6), (3, 3, 7)",
                               "CREATE TABLE cities (code TEXT PRIMARY KEY, title TEXT)",
                               "INSERT INTO cities VALUES ('LON', 'London'), ('PAR', 'Paris')"});
        connection_ = &AddSqliteConnection(QStringLiteral("Db"), file_);
        ASSERT_TRUE(connection_->DoOpen(0));
    }
    void TearDown() override {
        // The loaded page goes first, while the test's GeneralForm and connection still exist.
        page_.reset();
        GeneralForm = std::move(savedForm_);
        // IsDesigner is global, and tests set it to true.
        IsDesigner = false;
        ModelTest::TearDown();
    }
    int count(const QString& sql) {
        QSqlQuery q(connection_->Database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    // Saves the page built in `designed` and loads it into a fresh page form,
    // as a player does.
    TPageFormBase& Load(TPageFormBase& designed) {
        const QByteArray blob = PageBlob(designed);
        page_ = std::make_unique<TPageFormBase>();
        TMemoryStream s(blob);
        EXPECT_TRUE(page_->LoadFromStream(s, false));
        return *page_;
    }
    QStringList Column(TDataSet& set, const QString& field, bool display = false) {
        QStringList values;
        // Reads by record number through ValueAt or, with display set, DisplayTextAt, for records
        // 1 to RecordCount.
        for (int r = 1; r <= set.RecordCount(); ++r)
            values << (display ? set.FieldByName(field)->DisplayTextAt(r) : set.FieldByName(field)->ValueAt(r).toString());
        return values;
    }

    QTemporaryDir dir_;
    QString file_;
    TZxDBConnection* connection_ = nullptr;
    std::unique_ptr<TPageFormBase> page_;

private:
    std::unique_ptr<TGeneralForm> savedForm_;
};
} // namespace

TEST_F(DBPage, DoActiveReportsByMessageLevelAndRole) {
    // MissingName leaves DatabaseName empty, and UnknownConnection names "Nope". ClosedConnection
    // closes Db before the call, OpenFails names the table "missing", and Fine has nothing wrong.
    enum Problem { MissingName, UnknownConnection, ClosedConnection, OpenFails, Fine };
    struct Case {
        Problem problem;
        bool designer;
        int level;
        const char* box;  // the box shown; "" none
        bool open;
        bool raises = false;
    } cases[] = {
        {MissingName, false, 0, "", false},
        {MissingName, false, 1, "Database property is missing.", false},
        {MissingName, true, 2, "Database property is missing.", false},
        {UnknownConnection, false, 0, "", false},
        {UnknownConnection, false, 1, "Database connection can not be found \"Nope\".", false},
        {UnknownConnection, true, 2, "Database connection can not be found \"Nope\".", false},
        {ClosedConnection, false, 1, "", false},
        {ClosedConnection, false, 2, "", false},
        {ClosedConnection, true, 0, "", false},
        {ClosedConnection, true, 1, "The database connection \"Db\" is not connected. Open it?", false},
        {OpenFails, false, 0, "", false},
        {OpenFails, false, 1, "Failed to open DBTable \"Table1\".\nTable 'missing' does not exist", false},
        {OpenFails, true, 1, "Failed to open DBTable \"Table1\".\nTable 'missing' does not exist", false},
        {OpenFails, false, 2, "", false, true},
        {Fine, false, 1, "", true},
        {Fine, true, 2, "", true},
    };
    // By the cases, level 0 never shows a box. A closed connection asks to be opened only in the
    // designer at level 1. A failed open at level 2 in the player throws EDatabaseError instead of
    // showing a box.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.problem).arg(c.designer).arg(c.level).toStdString());
        TestDialogs().Reset();
        IsDesigner = c.designer;
        // Reopens Db when an earlier ClosedConnection case left it closed.
        if (!connection_->Connected()) connection_->DoOpen(0);
        TZxDBTableBlock t;
        t.ObjectName = QStringLiteral("Table1");
        t.DatabaseName = c.problem == MissingName ? QString() : c.problem == UnknownConnection ? QStringLiteral("Nope")
                                                                                                : QStringLiteral("Db");
        t.Table.TableName = c.problem == OpenFails ? QStringLiteral("missing") : QStringLiteral("customers");
        if (c.problem == ClosedConnection) connection_->DoClose();
        // The expected box is answered No, so the question about a closed connection leaves it
        // closed.
        if (*c.box) TestDialogs().Expect(kInfo, QString::fromUtf8(c.box), mrNo);
        if (c.raises) { EXPECT_THROW(t.DoActive(true, c.level), EDatabaseError); }
        else t.DoActive(true, c.level);
        EXPECT_EQ(t.Table.Active(), c.open);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        // Exactly one box when one is expected, and none otherwise.
        EXPECT_EQ(TestDialogs().Shown().size(), *c.box ? 1u : 0u);
    }
    // the query says which statement failed; the answer Yes opens the connection
    IsDesigner = true;
    connection_->DoClose();
    TZxDBQueryBlock q;
    q.ObjectName = QStringLiteral("Query1");
    q.DatabaseName = QStringLiteral("Db");
    q.SQL = QStringLiteral("SELECT nonsense FROM nowhere");
    TestDialogs().Reset();
    TestDialogs().Expect(kInfo, QStringLiteral("The database connection \"Db\" is not connected. Open it?"), mrYes);
    TestDialogs().Expect(kInfo, QStringLiteral("Failed to open DBQuery \"Query1\". SQL: SELECT nonsense FROM nowhere\n"
                                               "no such table: nowhere"));
    // Answering Yes opens Db. The bad SQL then fails in a second box that names the query and its
    // SQL, with SQLite's reason on the next line.
    q.DoActive(nullptr, true, 1);
    EXPECT_TRUE(connection_->Connected());
    EXPECT_FALSE(q.Query.Active());
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    // a web project's player shows nothing
    IsDesigner = false;
    // In a web stand-alone project's player, the same failing open shows no dialog at all.
    Project.ApplicationType = atWebStandAlone;
    TestDialogs().Reset();
    q.DoActive(nullptr, true, 1);
    EXPECT_TRUE(TestDialogs().Shown().empty());
}

TEST_F(DBPage, SqlParametersAreBoundNeverPasted) {
    TPageFormBase page;
    TZxObject& edit = AddKindObject(*page.PanelObject, "Edit1", otEdit);
    TZxObject& spin = AddKindObject(*page.PanelObject, "Spin1", otSpinEdit);
    TZxDBQueryBlock q;
    q.ObjectName = QStringLiteral("Query1");
    q.DatabaseName = QStringLiteral("Db");
    // :who appears once as a parameter and once inside the quoted literal ':who'. Only the first
    // is bound, so exactly the O'Brien row matches and the SQL text stays as written.
    q.SQL = QStringLiteral("SELECT name FROM customers WHERE name = :who OR name = ':who' ORDER BY id");
    // Each row gives a parameter name, the object that supplies its value and a field. "Unused"
    // does not occur in the SQL.
    q.Params = {{":who", "Edit1", ""}, {"Unused", "NoSuchObject", ""}};
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("O'Brien");
    q.DoActive(&page, true, 1);
    ASSERT_TRUE(q.Query.Active());
    EXPECT_EQ(q.Query.RecordCount(), 1);
    EXPECT_EQ(q.Query.FieldByName("name")->AsString(), "O'Brien");
    EXPECT_EQ(q.SQL, "SELECT name FROM customers WHERE name = :who OR name = ':who' ORDER BY id");  // unchanged

    // The text that tries to end the literal and drop the table is bound as a plain value: the
    // query opens, finds no row, and all 3 rows remain.
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("'; DROP TABLE customers; --");
    q.DoActive(&page, true, 1);
    EXPECT_TRUE(q.Query.Active());
    EXPECT_EQ(q.Query.RecordCount(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 3);

    // P1 and P10 each get their own value
    q.SQL = QStringLiteral("SELECT id FROM customers WHERE id = P1 OR id = P10 ORDER BY id");
    q.Params = {{"P1", "Edit1", ""}, {"P10", "Spin1", ""}};
    // P1 is not matched inside P10: Edit1 supplies 1 and Spin1 supplies 3, so ids 1 and 3 come
    // back.
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("1");
    BlockOf<TZxSpinEditBlock>(spin).Value = 3;
    q.DoActive(&page, true, 1);
    EXPECT_EQ(Column(q.Query, "id"), (QStringList{"1", "3"}));

    // a parameter without value: the box, and the query stays closed
    q.Params = {{"P1", "Gone", ""}};
    TestDialogs().Expect(QStringLiteral("SQLParameter Error"),
                         QStringLiteral("SQLParameter \"P1\": Object can not be found. \"Gone\""));
    q.DoActive(&page, true, 1);
    EXPECT_FALSE(q.Query.Active());
    // a table object's field; a closed one has no value
    TZxObject& table = AddKindObject(*page.PanelObject, "Table1", otDBTable);
    auto& t = BlockOf<TZxDBTableBlock>(table);
    t.DatabaseName = QStringLiteral("Db");
    t.Table.TableName = QStringLiteral("customers");
    // A table object supplies the named field of its current record.
    q.Params = {{"P1", "Table1", "id"}};
    TestDialogs().Expect(QStringLiteral("SQLParameter Error"),
                         QStringLiteral("SQLParameter \"P1\": The DataSet is not active. \"Table1\""));
    // DoSQL returns false while Table1 is closed.
    EXPECT_FALSE(q.DoSQL(&page, 1));
    t.DoActive(true, 1);
    t.Table.Last();
    ASSERT_TRUE(q.DoSQL(&page, 1));
    // After Last the current id is 3. The SQL still says P10, but with only P1 in Params the
    // single bound value is the string "3".
    EXPECT_EQ(q.Query.Parameters, (std::vector<QVariant>{QStringLiteral("3")}));  // P10 is no parameter now
    q.Params = {{"P1", "Table1", "nosuch"}};
    TestDialogs().Expect(QStringLiteral("SQLParameter Error"),
                         QStringLiteral("SQLParameter \"P1\": The Field Name can not be found. \"nosuch\""));
    EXPECT_FALSE(q.DoSQL(&page, 1));
    // check box and list box values
    TZxObject& check = AddKindObject(*page.PanelObject, "Check1", otCheckBox);
    // With CheckedValue cleared, a checked box supplies "true". ItemIndex 2 has no entry among the
    // two Values, and the bound value is the item text "c".
    BlockOf<TZxCheckBoxBlock>(check).CheckedValue.clear();
    BlockOf<TZxCheckBoxBlock>(check).State = cbChecked;
    TZxObject& list = AddKindObject(*page.PanelObject, "List1", otListBox);
    BlockOf<TZxListBoxBlock>(list).Items = QStringList{"a", "b", "c"};
    BlockOf<TZxListBoxBlock>(list).Values = QStringList{"x", "y"};
    BlockOf<TZxListBoxBlock>(list).ItemIndex = 2;
    q.SQL = QStringLiteral("SELECT P1, P2");
    q.Params = {{"P1", "Check1", ""}, {"P2", "List1", ""}};
    ASSERT_TRUE(q.DoSQL(&page, 1));
    EXPECT_EQ(q.Query.Parameters, (std::vector<QVariant>{QStringLiteral("true"), QStringLiteral("c")}));
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
}

TEST_F(DBPage, ExecuteSQLRunsCommandsWithBoundValues) {
    TPageFormBase page;
    TZxObject& edit = AddKindObject(*page.PanelObject, "Edit1", otEdit);
    // The text tries to close the VALUES list and add a DELETE. Bound as a value, it simply
    // becomes row 9's name: 4 rows, one with exactly that name.
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("Zed'); DELETE FROM customers; --");
    TZxDBQueryBlock q;
    q.ObjectName = QStringLiteral("Query1");
    q.DatabaseName = QStringLiteral("Db");
    q.SQL = QStringLiteral("INSERT INTO customers (id, name) VALUES (9, NewName)");
    q.Params = {{"NewName", "Edit1", ""}};
    q.DoExecuteSQL(&page, 1);
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 4);
    // The doubled quote in the check is SQL's escape for the quote stored in the name.
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE name = 'Zed''); DELETE FROM customers; --'"), 1);
    q.SQL = QStringLiteral("UPDATE nowhere SET a = 1");
    // At level 1 the failing statement shows the box with its SQL, and at level 2 the same failure
    // throws EDatabaseError.
    TestDialogs().Expect(kInfo, QStringLiteral("Failed to ExecuteSQL \"Query1\". SQL: UPDATE nowhere SET a = 1"));
    q.DoExecuteSQL(&page, 1);
    EXPECT_THROW(q.DoExecuteSQL(&page, 2), EDatabaseError);
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
}

TEST_F(DBPage, LoadedPageWiresFieldsFormatsEventsAndMasters) {
    TPageFormBase designed;
    designed.InitForm(QStringLiteral("Shop"));
    // Cities is the lookup source for the CityName field of Table1.
    TZxObject& cities = AddKindObject(*designed.PanelObject, "Cities", otDBTable);
    BlockOf<TZxDBTableBlock>(cities).DatabaseName = QStringLiteral("Db");
    BlockOf<TZxDBTableBlock>(cities).Table.TableName = QStringLiteral("cities");
    BlockOf<TZxDBTableBlock>(cities).Active = true;
    TZxObject& customers = AddKindObject(*designed.PanelObject, "Table1", otDBTable);
    {
        auto& t = BlockOf<TZxDBTableBlock>(customers);
        t.DatabaseName = QStringLiteral("Db");
        t.Table.TableName = QStringLiteral("customers");
        t.Table.IndexFieldNames = QStringLiteral("id");
        t.Active = true;
        // By the values checked below, Total is price times qty (2.5 × 4 = 10), Half is price / 2
        // (1.25) and Twelve is 10 + 5 − 3 = 12. LessOne is price times qty minus 1 (2.5 × 4 − 1 =
        // 9).
        t.CalFields = {{"Total", ftCurrency, 0, {{"price", "qty", ""}}, {}},
                       {"Half", ftFloat, 0, {{"", "price", "2"}}, {}},
                       {"Twelve", ftInteger, 0, {{"10", "", ""}, {"5", "", ""}}, {{"3", "", ""}}},
                       {"HalfText", ftString, 20, {{"", "price", "2"}}, {}},
                       {"LessOne", ftWideString, 20, {{"price", "qty", ""}}, {{"1", "", ""}}}};
        // CityName matches city against Cities.code and shows its title, so DUB gives an empty
        // value.
        t.Fields = {{"CityName", ftWideString, 20, "city", "Cities", "code", "title"}};
        // "#,##0.00" turns 1234.5 into "1,234.50", and "[~]" wraps the name as "[Ada]". "QTY"
        // differs in case from the field qty.
        t.FieldFormats = {{"price", "#,##0.00"}, {"name", "[~]"}, {"QTY", "0.0"}};
        t.CustomEvents.ActionsGroup[0].Actions = {Message("scrolled")};  // AfterScroll
        t.CustomEvents.ActionsGroup[4].Actions = {Message("calc")};      // OnCalcFields
    }
    TZxObject& orders = AddKindObject(*designed.PanelObject, "Orders", otDBTable);
    {
        auto& t = BlockOf<TZxDBTableBlock>(orders);
        t.DatabaseName = QStringLiteral("Db");
        t.Table.TableName = QStringLiteral("orders");
        // Orders is indexed by customer then id and linked through id to Table1, so it holds only
        // the current customer's orders.
        t.Table.IndexFieldNames = QStringLiteral("customer;id");
        t.Table.SetMasterFields(QStringLiteral("id"));
        t.MasterSource = QStringLiteral("Table1");
        t.Active = true;
    }
    TZxObject& panel = AddKindObject(*designed.PanelObject, "Panel1", otPanel);
    // Nested sits inside Panel1 rather than directly on the page's panel.
    TZxObject& nested = AddKindObject(panel, "Nested", otDBTable);
    BlockOf<TZxDBTableBlock>(nested).DatabaseName = QStringLiteral("Db");
    BlockOf<TZxDBTableBlock>(nested).Table.TableName = QStringLiteral("customers");
    BlockOf<TZxDBTableBlock>(nested).Active = true;
    BlockOf<TZxDBTableBlock>(nested).FieldFormats = {{"name", "<~>"}};

    TestDialogs().AllowAny();
    // as in the designer: the page's data sets are open, and stored so
    designed.DoDBObjects();
    TPageFormBase& page = Load(designed);
    auto& t = BlockOf<TZxDBTableBlock>(*page.GetZxObjectFromName("Table1"));
    ASSERT_TRUE(t.Table.Active());
    // Panel1 was added last and Nested is its first child. Loading leaves it closed although it
    // was stored Active.
    auto& inner = BlockOf<TZxDBTableBlock>(*page.PanelObject->Objects.back()->Objects.front());
    EXPECT_FALSE(inner.Table.Active());
    // opened by an action, a nested object formats its fields too
    inner.DoActive(true, 1);
    ASSERT_TRUE(inner.Table.Active());
    EXPECT_EQ(inner.Table.FieldByName("name")->DisplayText(), "<Ada>");
    // Table1's AfterScroll and OnCalcFields messages have appeared by now.
    EXPECT_TRUE(BoxTexts().contains("scrolled"));
    EXPECT_TRUE(BoxTexts().contains("calc"));
    EXPECT_EQ(Column(t.Table, "Total"), (QStringList{"10", "1234.5", "30"}));
    EXPECT_EQ(Column(t.Table, "Half"), (QStringList{"1.25", "617.25", "5"}));
    EXPECT_EQ(Column(t.Table, "Twelve"), (QStringList{"12", "12", "12"}));
    // text fields take the number in the fixed format, without group separators
    EXPECT_EQ(Column(t.Table, "HalfText"), (QStringList{"1.25", "617.25", "5"}));
    // LessOne keeps its declared wide-string type while holding the computed number: 1234.5 × 1 −
    // 1 = 1233.5.
    EXPECT_EQ(Column(t.Table, "LessOne"), (QStringList{"9", "1233.5", "29"}));
    EXPECT_EQ(t.Table.FieldByName("LessOne")->DataType(), ftWideString);
    EXPECT_EQ(Column(t.Table, "CityName"), (QStringList{"London", "", "Paris"}));
    EXPECT_EQ(Column(t.Table, "price", true), (QStringList{"2.50", "1,234.50", "10.00"}));
    EXPECT_EQ(Column(t.Table, "name", true), (QStringList{"[Ada]", "[O'Brien]", "[Cy]"}));
    // a format whose name differs in case sets the edit format but shows the plain text
    EXPECT_EQ(Column(t.Table, "qty", true), (QStringList{"4", "1", "3"}));
    EXPECT_EQ(t.Table.FieldByName("qty")->EditFormat, "0.0");
    EXPECT_EQ(t.Table.FieldByName("qty")->Text(), "4");
    // the detail follows its master
    auto& o = BlockOf<TZxDBTableBlock>(*page.GetZxObjectFromName("Orders"));
    // Table1 is on Ada (id 1), so the detail shows her orders of 5 and 6.
    EXPECT_EQ(Column(o.Table, "amount"), (QStringList{"5", "6"}));
    const qsizetype before = BoxTexts().count("scrolled");
    // Moving to Cy (id 3) fires AfterScroll once more and leaves one order, 7, in the detail.
    page.DoAction(Command(ctDataSetLast, "Table1"), nullptr, nullptr);
    EXPECT_EQ(BoxTexts().count("scrolled"), before + 1);
    EXPECT_EQ(Column(o.Table, "amount"), (QStringList{"7"}));
    // closing the page closes its data sets
    page.CloseDataSets();
    EXPECT_FALSE(t.Table.Active());
}

TEST_F(DBPage, DataSetCommandsOfActionLists) {
    TPageFormBase page;
    TZxObject& edit = AddKindObject(*page.PanelObject, "Edit1", otEdit);
    TZxObject& check = AddKindObject(*page.PanelObject, "Check1", otCheckBox);
    TZxObject& table = AddKindObject(*page.PanelObject, "Table1", otDBTable);
    auto& t = BlockOf<TZxDBTableBlock>(table);
    t.ObjectName = QStringLiteral("Table1");
    t.DatabaseName = QStringLiteral("Db");
    t.Table.TableName = QStringLiteral("customers");
    t.Table.IndexFieldNames = QStringLiteral("id");
    // Builds an action on Table1 with p2 and p3 as its further parameters. OptionBool asks for a
    // partial Locate.
    const auto run = [&](TCommandType c, const QString& p2 = {}, const QString& p3 = {}, bool option = false) {
        TZxAction a = Action(c, QStringLiteral("Table1"), p2, p3);
        a.OptionBool = option;
        page.DoAction(a, nullptr, nullptr);
    };
    // The block is not stored Active, so ctOpenDataSet opens the table.
    run(ctOpenDataSet);
    ASSERT_TRUE(t.Table.Active());
    run(ctDataSetLast);
    EXPECT_EQ(t.Table.RecNo(), 3);
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("O'B");
    // Locate searches the name field for Edit1's text.
    run(ctDataSetLocate, "name", "Edit1");  // exact: not found
    EXPECT_EQ(t.Table.RecNo(), 3);
    run(ctDataSetLocate, "name", "Edit1", true);  // partial
    EXPECT_EQ(t.Table.RecNo(), 2);
    run(ctDataSetEdit);
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("Bea");
    run(ctSetDataSetFieldValue, "name", "Edit1");
    BlockOf<TZxCheckBoxBlock>(check).State = cbChecked;
    // The checked box is stored into qty, and the file then holds qty = 1 for id 2.
    run(ctSetDataSetFieldValue, "qty", "Check1");  // a check mark as a Boolean
    run(ctSetDataSetFieldValue, "nosuch", "Edit1");  // no such field: nothing
    run(ctDataSetPost);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 2 AND name = 'Bea' AND qty = 1"), 1);
    // a field value outside edit mode is the data layer's error
    EXPECT_THROW(run(ctSetDataSetFieldValue, "name", "Edit1"), EDatabaseError);
    run(ctDataSetAppend);
    EXPECT_EQ(t.Table.State(), dsInsert);
    run(ctDataSetCancel);
    run(ctDataSetFirst);
    // Cancel adds no row, and deleting the first record (Ada) leaves 2 rows in the file.
    run(ctDataSetDelete);
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 2);
    run(ctCloseDataSet);
    EXPECT_FALSE(t.Table.Active());
    // a name that is no table or query does nothing
    page.DoAction(Command(ctDataSetFirst, "Edit1"), nullptr, nullptr);
}

TEST_F(DBPage, AConnectionStringReachesAPostgreSQLServer) {
    // The test stops at once when the shared server reports an error.
    TPgServer& server = SharedPgServer();
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = QStringLiteral("Pg");
    c->DBConnectionType = dctString;
    // A string-type connection built from the server's host, port, user, password and database.
    c->DBConnectionString = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;User ID=%3;Password=%4;Database=%5")
                                .arg(server.Host())
                                .arg(server.Port())
                                .arg(server.User(), server.Password(), server.Database());
    TZxDBConnection& pg = *c;
    GeneralForm->DBConnections.push_back(std::move(c));
    ASSERT_TRUE(pg.DoOpen(1));
    {
        QSqlQuery q(pg.Database());
        // The table is dropped and created again because the server is shared between tests.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE IF EXISTS people")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20))")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO people VALUES (1, 'Ada'), (2, 'O''Brien')")));
    }
    TPageFormBase page;
    TZxObject& edit = AddKindObject(*page.PanelObject, "Edit1", otEdit);
    BlockOf<TZxEditBlock>(edit).Text = QStringLiteral("O'Brien");
    TZxDBQueryBlock q;
    q.ObjectName = QStringLiteral("Query1");
    q.DatabaseName = QStringLiteral("Pg");
    q.SQL = QStringLiteral("SELECT id FROM people WHERE name = :who");
    q.Params = {{":who", "Edit1", ""}};
    // The bound :who value "O'Brien" finds id 2.
    q.DoActive(&page, true, 1);
    ASSERT_TRUE(q.Query.Active());
    EXPECT_EQ(q.Query.FieldByName("id")->AsInteger(), 2);
    TZxDBTableBlock t;
    t.ObjectName = QStringLiteral("Table1");
    t.DatabaseName = QStringLiteral("Pg");
    t.Table.TableName = QStringLiteral("people");
    t.Table.IndexFieldNames = QStringLiteral("id");
    t.DoActive(true, 1);
    ASSERT_TRUE(t.Table.Active());
    // Edits and posts through the table block, closes both data sets, then reads the row back
    // through a separate query.
    t.Table.Last();
    t.Table.Edit();
    t.Table.FieldByName("name")->SetAsString("Bea");
    t.Table.Post();
    q.Query.Close();
    t.Table.Close();
    QSqlQuery check(pg.Database());
    ASSERT_TRUE(check.exec(QStringLiteral("SELECT name FROM people WHERE id = 2")) && check.next());
    EXPECT_EQ(check.value(0).toString(), "Bea");
}

namespace {
// A connection to the test program's PostgreSQL server, named name.
TZxDBConnection& AddPgConnection(const QString& name) {
    TPgServer& server = SharedPgServer();
    EXPECT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = name;
    c->DBConnectionType = dctString;
    c->DBConnectionString = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;User ID=%3;Password=%4;Database=%5")
                                .arg(server.Host())
                                .arg(server.Port())
                                .arg(server.User(), server.Password(), server.Database());
    TZxDBConnection& made = *c;
    GeneralForm->DBConnections.push_back(std::move(c));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(made.DoOpen(1));
    return made;
}

// SQL texts with a parameter P1 in every kind of place, each with a value,
// against one connection: the rows found, or the box of a refused value;
// the table is whole after every case.
void CheckParameterPlaces(TZxDBConnection& connection) {
    QSqlQuery setup(connection.Database());
    ASSERT_TRUE(setup.exec(QStringLiteral("DROP TABLE IF EXISTS people")));
    ASSERT_TRUE(setup.exec(QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20))")));
    ASSERT_TRUE(setup.exec(QStringLiteral("INSERT INTO people VALUES (1, 'Ada'), (2, 'O''Brien'), (3, 'Adam')")));
    TPageFormBase page;
    TZxObject& edit = AddKindObject(*page.PanelObject, "Edit1", otEdit);
    // Each case gives the SQL, Edit1's value, and either the ids found in order or the text of the
    // box that refuses the value.
    struct Case {
        const char* sql;
        const char* value;
        QStringList ids;  // the rows found, in order
        const char* refusal = "";  // the box's text instead
    } cases[] = {
        {"SELECT id FROM people WHERE name LIKE '%P1%' ORDER BY id", "Ad", {"1", "3"}},
        {"SELECT id FROM people WHERE name LIKE '%P1%' ORDER BY id", "'", {"2"}},
        {"SELECT id FROM people WHERE name = 'P1'", "O'Brien", {"2"}},
        {"SELECT id FROM people WHERE name = 'O''P1'", "Brien", {"2"}},
        {"SELECT id FROM people WHERE name = P1", "Ada' OR '1'='1", {}},
        {"SELECT id FROM people WHERE id = P1", "3", {"3"}},
        {"SELECT id FROM people WHERE \"P1\" = 'Ada'", "name", {"1"}},
        {"SELECT id FROM people ORDER BY P1 DESC", "id", {"3", "2", "1"}},
        {"SELECT id FROM people ORDER BY P1 DESC", "NAME", {"2", "3", "1"}},
        {"SELECT id FROM P1 ORDER BY id", "people", {"1", "2", "3"}},
        {"SELECT id, 'P10' AS a, 'xP1' AS b FROM people WHERE id = P1", "2", {"2"}},
        {"SELECT id FROM people ORDER BY P1", "1; DROP TABLE people",
         {},
         "SQLParameter \"P1\": The value can not be used as a name. \"1; DROP TABLE people\""},
        {"SELECT id FROM P1", "people; DELETE FROM people",
         {},
         "SQLParameter \"P1\": The value can not be used as a name. \"people; DELETE FROM people\""},
    };
    // P1 takes its value in every kind of place. Inside a quoted pattern, "Ad" finds Ada and Adam
    // (1, 3), and "'" finds O'Brien. After ORDER BY, "id" and "NAME" act as column names, and
    // after FROM "people" acts as the table. A value containing ";" used as a name shows the
    // refusal box instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.value);
        TZxDBQueryBlock q;
        q.ObjectName = QStringLiteral("Query1");
        q.DatabaseName = connection.DBConnectionName;
        q.SQL = QString::fromLatin1(c.sql);
        q.Params = {{"P1", "Edit1", ""}};
        BlockOf<TZxEditBlock>(edit).Text = QString::fromLatin1(c.value);
        if (*c.refusal) TestDialogs().Expect(QStringLiteral("SQLParameter Error"), QString::fromLatin1(c.refusal));
        // Each case's query opens on the page that holds Edit1.
        q.DoActive(&page, true, 1);
        if (*c.refusal) {
            EXPECT_FALSE(q.Query.Active());
        } else {
            ASSERT_TRUE(q.Query.Active()) << q.Query.SQL.toStdString();
            QStringList ids;
            for (int r = 1; r <= q.Query.RecordCount(); ++r) ids << q.Query.FieldByName("id")->ValueAt(r).toString();
            EXPECT_EQ(ids, c.ids);
        }
        // The table must still have 3 rows after every case, so no value ran as a statement.
        q.Query.Close();
        QSqlQuery check(connection.Database());
        ASSERT_TRUE(check.exec(QStringLiteral("SELECT COUNT(*) FROM people")) && check.next());
        EXPECT_EQ(check.value(0).toInt(), 3);
    }
    // a supplier that is gone: the box, also for a name inside a quoted text
    TZxDBQueryBlock q;
    q.ObjectName = QStringLiteral("Query1");
    q.DatabaseName = connection.DBConnectionName;
    q.SQL = QStringLiteral("SELECT id FROM people WHERE name LIKE '%P1%'");
    q.Params = {{"P1", "Gone", ""}};
    TestDialogs().Expect(QStringLiteral("SQLParameter Error"),
                         QStringLiteral("SQLParameter \"P1\": Object can not be found. \"Gone\""));
    q.DoActive(&page, true, 1);
    EXPECT_FALSE(q.Query.Active());
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    // Removes the table so the next run on the shared server starts from nothing.
    ASSERT_TRUE(setup.exec(QStringLiteral("DROP TABLE people")));
}
} // namespace

// The parameter cases on the fixture's SQLite file.
TEST_F(DBPage, SQLParametersInEveryPlaceOnSQLite) { CheckParameterPlaces(*connection_); }

// A query that fails to open says why, in the database's own words on a
// line of their own: on SQLite a table that is not there, on PostgreSQL a
// parameter holding a NUL.
TEST_F(DBPage, AFailedOpenSaysTheDatabasesReason) {
    IsDesigner = true;
    TPageFormBase page;
    TZxObject& edit = AddKindObject(*page.PanelObject, "Edit1", otEdit);
    struct Case {
        TZxDBConnection* connection;
        const char* sql;
        QString value;
        const char* reason;
    } cases[] = {
        {connection_, "SELECT id FROM missing WHERE name = P1", "x", "no such table: missing"},
        {&AddPgConnection(QStringLiteral("Pg")), "SELECT 1 AS id WHERE 'a' = P1", QStringLiteral("a") + QChar(0) + u'b',
         "ERROR:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TZxDBQueryBlock q;
        q.ObjectName = QStringLiteral("Query1");
        q.DatabaseName = c.connection->DBConnectionName;
        q.SQL = QString::fromLatin1(c.sql);
        q.Params = {{"P1", "Edit1", ""}};
        BlockOf<TZxEditBlock>(edit).Text = c.value;
        TestDialogs().Reset();
        // An expected box with empty text. Its shown text is checked afterwards by its first line
        // and by the part after the first newline.
        TestDialogs().Expect(kInfo, QString());
        q.DoActive(&page, true, 1);
        EXPECT_FALSE(q.Query.Active());
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        const QString text = TestDialogs().Shown().front().Text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Failed to open DBQuery \"Query1\". SQL: "))) << text.toStdString();
        // section(u'\n', 1) takes everything after the first line, where the database's reason
        // stands.
        EXPECT_TRUE(text.section(u'\n', 1).contains(QString::fromUtf8(c.reason))) << text.toStdString();
    }
}

// The same parameter cases on a PostgreSQL connection named "Pg".
TEST_F(DBPage, SQLParametersInEveryPlaceOnPostgreSQL) { CheckParameterPlaces(AddPgConnection(QStringLiteral("Pg"))); }
