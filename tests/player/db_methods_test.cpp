// The table and query methods through the catalogue's dispatch, called by
// call-object-method actions on a loaded page window over an SQLite file.

#include "catalogue/catalogue.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/database.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {
// Adds a 24 by 24 object of the given type with its kind block and returns the object. The caller
// casts Properties to the matching block.
TZxObject& AddDataSet(TPageFormBase& page, const QString& name, TObjectType type) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = type;
    o->Width = o->Height = 24;
    o->Properties = CreateKindBlock(type);
    page.PanelObject->Objects.push_back(std::move(o));
    return *page.PanelObject->Objects.back();
}

// Each test loads page 0 into `form`: Table1 is open on customers in id order and Query1 holds a
// SELECT of names. The page variables s, i, f, b, d and e are typed for the methods' results.
class DBMethods : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TestDialogs().AllowAny();
        savedForm_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        ASSERT_TRUE(dir_.isValid());
        const QString file = dir_.filePath(QStringLiteral("shop.db"));
        // The doubled quote stores O'Brien. Prices 2.7, 1 and 10 and quantities 4, 1 and 3 are the
        // values the tests read back. Every photo is left NULL.
        MakeSqliteFile(file, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, qty INTEGER, photo BLOB)",
                              "INSERT INTO customers (id, name, price, qty) VALUES (1, 'Ada', 2.7, 4), (2, 'O''Brien', 1, 1),"
                              " (3, 'Cy', 10, 3)"});
        connection_ = &AddSqliteConnection(QStringLiteral("Db"), file);
        ASSERT_TRUE(connection_->DoOpen(0));

        TPageFormBase page;
        page.InitForm(QStringLiteral("Data"));
        // Each variable is created as vtNil and then typed by index, so the order of names fixes
        // the types: s String, i Integer, f Float, b Boolean, d DateTime, e String.
        for (const char* name : {"s", "i", "f", "b", "d", "e"})
            page.Variables.push_back(NewVariable(QString::fromLatin1(name), vtNil));
        page.Variables[0]->VarType = vtString;
        page.Variables[1]->VarType = vtInteger;
        page.Variables[2]->VarType = vtFloat;
        page.Variables[3]->VarType = vtBoolean;
        page.Variables[4]->VarType = vtDateTime;
        page.Variables[5]->VarType = vtString;  // stays empty
        auto& t = static_cast<TZxDBTableBlock&>(*AddDataSet(page, "Table1", otDBTable).Properties);
        t.DatabaseName = QStringLiteral("Db");
        t.Table.TableName = QStringLiteral("customers");
        t.Table.IndexFieldNames = QStringLiteral("id");
        t.Active = true;
        auto& q = static_cast<TZxDBQueryBlock&>(*AddDataSet(page, "Query1", otDBQuery).Properties);
        q.DatabaseName = QStringLiteral("Db");
        q.SQL = QStringLiteral("SELECT name FROM customers ORDER BY id");
        page.DoDBObjects();  // the table is stored open, as the designer saves an open one
        AddProjectPage(QStringLiteral("Data"), PageBlob(page));
        ASSERT_TRUE(form.LoadPage(0));
    }
    void TearDown() override {
        form.CloseDataSets();
        Project.Forms.clear();
        GeneralForm = std::move(savedForm_);
        ModelTest::TearDown();
    }
    // Runs one call-object-method action on `form`, with the receiver's name first and the
    // arguments after a newline.
    void Call(const char* receiver, const char* method, const QString& arguments = {}) {
        const QString r = QString::fromLatin1(receiver);
        TZxActions list = List({Action(ctCallObjectMethod, r, QString::fromLatin1(method),
                                       arguments.isEmpty() ? r : r + QStringLiteral("\n") + arguments)});
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    // Reads a page variable under the "~" name the method arguments use and renders it as text.
    // Integers and floats go through QString::number, Booleans become "true" or "false", and
    // anything else gives StringValue. For example, FloatValue 2.7 gives "2.7".
    QString Var(const char* name) {
        const PVariable v = form.GetVariable(QStringLiteral("~") + QString::fromLatin1(name));
        switch (v->VarType) {
        case vtInteger: return QString::number(v->IntValue);
        case vtFloat: return QString::number(v->FloatValue);
        case vtBoolean: return v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
        default: return v->StringValue;
        }
    }
    TADOTable& Table() {
        return static_cast<TZxDBTableBlock&>(*form.GetZxObjectFromName(QStringLiteral("Table1"))->Properties).Table;
    }
    int count(const QString& sql) {
        QSqlQuery q(connection_->Database());
        // Returns the first column of the first row, or -1 when the statement fails or returns no
        // row.
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

    QTemporaryDir dir_;
    TZxDBConnection* connection_ = nullptr;
    TZentrixForm form;

private:
    std::unique_ptr<TGeneralForm> savedForm_;
};
} // namespace

TEST(DBMethodLists, NamesAndRows) {
    QStringList table, query, webTable;
    // With the last flag set, the table list loses two methods (24 against 22), LoadBlobFromFile
    // among them.
    GetMethodNames(otDBTable, table, false, false);
    GetMethodNames(otDBQuery, query, false, false);
    GetMethodNames(otDBTable, webTable, false, true);
    EXPECT_EQ(table.size(), 24);
    EXPECT_EQ(table.last(), "SetFilter");
    // The query list has 25 entries and ends with SetSQL and ExecuteSQL, while the table list ends
    // with SetFilter.
    EXPECT_EQ(query.size(), 25);
    EXPECT_EQ(query.mid(23), (QStringList{"SetSQL", "ExecuteSQL"}));
    EXPECT_EQ(webTable.size(), 22);
    EXPECT_FALSE(webTable.contains("LoadBlobFromFile"));
    QStringList rows;
    // The argument rows are compared as exact strings, in order.
    GetMethodArguments(rows, otDBTable, QStringLiteral("Locate"), false);
    EXPECT_EQ(rows, (QStringList{"vor:~i31~~DBTable", "sor:~~KeyFieldName", "sor:~~KeyValue", "bo:~~CaseInsensitive",
                                 "bo:~~PartialKey"}));
    rows.clear();
    GetMethodArguments(rows, otDBQuery, QStringLiteral("SetSQL"), false);
    EXPECT_EQ(rows, (QStringList{"vor:~i30~~DBQuery", "sor:~~SQLStatement"}));
}

TEST_F(DBMethods, ReadAndWriteFieldsThroughTheDispatch) {
    ASSERT_TRUE(Table().Active());
    // Arguments after the receiver name the variables that receive results: GetActive fills ~b and
    // GetRecordCount fills ~i, giving "true" and "3".
    Call("Table1", "GetActive", "~b");
    Call("Table1", "GetRecordCount", "~i");
    EXPECT_EQ(Var("b") + Var("i"), "true3");
    Call("Table1", "GetValue", "price\n~i");  // 2.7 into an integer variable
    // The price 2.7 read into the integer ~i comes out as 3, not 2.
    EXPECT_EQ(Var("i"), "3");
    // The value fills both ~s and ~f, and both read "2.7". The bare "~" between them names no
    // variable.
    Call("Table1", "GetFieldValue", "price\n~s\n~\n~f");
    EXPECT_EQ(Var("s") + "|" + Var("f"), "2.7|2.7");
    Call("Table1", "GetFieldValue", "name\n~s");
    EXPECT_EQ(Var("s"), "Ada");
    Call("Table1", "Edit");
    // Only in edit mode: the file shows qty 5 for id 1 once Post runs.
    Call("Table1", "SetFieldValue", "qty\n~\n5\n1.5");
    Call("Table1", "GetState", "~i");
    // GetState reports 2 while editing and 3 while inserting.
    EXPECT_EQ(Var("i"), "2");
    Call("Table1", "Post");
    EXPECT_EQ(count("SELECT qty FROM customers WHERE id = 1"), 5);
    Call("Table1", "Insert");
    Call("Table1", "GetState", "~i");
    EXPECT_EQ(Var("i"), "3");
    // Cancel drops the inserted record, so Last reaches id 3.
    Call("Table1", "Cancel");
    Call("Table1", "Last");
    Call("Table1", "Edit");
    Call("Table1", "SetValue", "name\n~s");  // from the string variable
    Call("Table1", "Post");
    // Id 3 is now named "Ada", copied from ~s, which GetFieldValue filled earlier.
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 3 AND name = 'Ada'"), 1);
    Call("Table1", "GetValue", "nosuch\n~s");  // a missing field does nothing
    EXPECT_EQ(Var("s"), "Ada");
}

TEST_F(DBMethods, LocateFilterAndMoves) {
    Call("Table1", "Locate", "name\nO'B");  // too few arguments
    // With too few arguments Locate does not move: the table stays on record 1.
    EXPECT_EQ(Table().RecNo(), 1);
    Call("Table1", "Locate", "name\no'b\ntrue\n~");  // partial when omitted
    // The lower-case "o'b" with case-insensitivity on and partial matching taken as on finds
    // O'Brien, record 2.
    EXPECT_EQ(Table().RecNo(), 2);
    // An exact, case-sensitive match: "Cy" is record 3.
    Call("Table1", "Locate", "name\nCy\nfalse\nfalse");
    EXPECT_EQ(Table().RecNo(), 3);
    Call("Table1", "First");
    Call("Table1", "Next");
    EXPECT_EQ(Table().RecNo(), 2);
    // Two rows have qty above 2 (4 and 3), so the filtered record count is 2.
    Call("Table1", "SetFilter", "qty > 2");
    Call("Table1", "GetRecordCount", "~i");
    EXPECT_EQ(Var("i"), "2");
    // ~e holds an empty string, and an empty filter turns filtering off.
    Call("Table1", "SetFilter", "~e");
    EXPECT_FALSE(Table().Filtered());
    // Close and Open act on the data set itself, which GetActive then reports.
    Call("Table1", "Close");
    Call("Table1", "GetActive", "~b");
    EXPECT_EQ(Var("b"), "false");
    Call("Table1", "Open");
    EXPECT_TRUE(Table().Active());
}

TEST_F(DBMethods, QueryStatementsAndBlobs) {
    // SetSQL replaces the statement and Open runs it, leaving Cy as the current record.
    Call("Query1", "SetSQL", "SELECT name FROM customers WHERE id = 3");
    Call("Query1", "Open");
    Call("Query1", "GetFieldValue", "name\n~s");
    EXPECT_EQ(Var("s"), "Cy");
    Call("Query1", "SetSQL", "UPDATE customers SET qty = 0");
    Call("Query1", "GetFieldValue", "name\n~s");  // still the open statement's record
    EXPECT_EQ(Var("s"), "Cy");
    // ExecuteSQL runs the UPDATE, so every qty in the file becomes 0.
    Call("Query1", "ExecuteSQL");
    EXPECT_EQ(count("SELECT sum(qty) FROM customers"), 0);

    const QString in = dir_.filePath(QStringLiteral("in.png")), out = dir_.filePath(QStringLiteral("out.png"));
    // The blob goes in from one file and out to another, and the bytes read back must equal the
    // bytes written.
    const QByteArray bytes = PngBytes(3, 2);
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // LoadBlobFromFile runs between Edit and Post, and SaveBlobToFile then reads the posted value.
    Call("Table1", "Edit");
    Call("Table1", "LoadBlobFromFile", "photo\n" + in);
    Call("Table1", "Post");
    Call("Table1", "SaveBlobToFile", "photo\n" + out);
    QFile back(out);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    Call("Table1", "SaveBlobToFile", "name\n" + out + "2");  // not a blob field: nothing
    EXPECT_FALSE(QFile::exists(out + "2"));
}

// The moves, edits and refresh that have a method and an action command, each
// step run through one of the two on the loaded page; rows inserted behind the
// data set's back show only after a refresh.
TEST_F(DBMethods, MovesEditsAndRefreshThroughMethodsAndCommands) {
    struct Step {
        const char* sqlBefore;                     // run on the file first, when not null
        std::variant<const char*, TCommandType> call;  // a method name or an action command
        int recNo;
        TDataSetState state;
        int records;  // the data set's record count afterwards
    };
    // The steps run in order on one table, each expecting the state the earlier steps leave. For
    // example, after id 4 is inserted behind the table, Next still counts 3 records. After two
    // refreshes the count is 5, Append makes 6 with RecNo 6, and Cancel returns to 5 on record 5.
    const Step steps[] = {
        {nullptr, ctDataSetLast, 3, dsBrowse, 3},
        {nullptr, "Prior", 2, dsBrowse, 3},
        {nullptr, ctDataSetPrior, 1, dsBrowse, 3},
        {nullptr, ctDataSetPrior, 1, dsBrowse, 3},  // already at the first
        {nullptr, ctDataSetNext, 2, dsBrowse, 3},
        {"INSERT INTO customers (id, name) VALUES (4, 'Di')", ctDataSetNext, 3, dsBrowse, 3},
        {nullptr, "Refresh", 3, dsBrowse, 4},  // the current record stays current
        {"INSERT INTO customers (id, name) VALUES (5, 'Ed')", ctDataSetRefresh, 3, dsBrowse, 5},
        {nullptr, "Append", 6, dsInsert, 6},
        {nullptr, "Cancel", 5, dsBrowse, 5},
        {nullptr, ctDataSetPrior, 4, dsBrowse, 5},
        {nullptr, ctDataSetInsert, 4, dsInsert, 6},  // before the current record
        {nullptr, "Cancel", 4, dsBrowse, 5},
        {nullptr, ctDataSetPrior, 3, dsBrowse, 5},
        {nullptr, "Delete", 3, dsBrowse, 4},  // "Cy" goes, "Di" becomes the third
    };
    ASSERT_TRUE(Table().Active());
    for (const Step& s : steps) {
        const auto* method = std::get_if<const char*>(&s.call);
        // Labels each failure with the method name, or with "command" and the command's number.
        const std::string what = method ? *method : "command " + std::to_string(std::get<TCommandType>(s.call));
        if (s.sqlBefore) {
            QSqlQuery q(connection_->Database());
            // The statement goes to the file through its own query, past the data set.
            ASSERT_TRUE(q.exec(QString::fromLatin1(s.sqlBefore))) << s.sqlBefore;
        }
        if (method) {
            Call("Table1", *method);
        } else {
            TZxActions list = List({Command(std::get<TCommandType>(s.call), QStringLiteral("Table1"))});
            RunActionsFromEvent(&list, &form, &list.Variables);
        }
        EXPECT_EQ(Table().State(), s.state) << what;
        EXPECT_EQ(Table().RecordCount(), s.records) << what;
        EXPECT_EQ(Table().RecNo(), s.recNo) << what;
    }
    // The file keeps four rows without Cy, and the current third record is Di.
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE name = 'Cy'"), 0);
    EXPECT_EQ(Table().FieldByName("name")->AsString(), "Di");
}
