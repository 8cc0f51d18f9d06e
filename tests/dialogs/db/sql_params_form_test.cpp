/*
 * Checks the SQL parameter dialog for a query block. Each parameter has a name, a supplying object
 * and a field of it. The fixture runs in designer mode on a page holding Query1, Table1 and Edit1.
 * Query1 starts with "[Param1]", which has no supplier, and "[Param3]", fed by Table1's id. Tests
 * cover when EditSQLParams writes back, and how the object box enables the field box. They also
 * cover the messages raised before a field list can be filled. The last test shows how a table
 * inside a panel is named under each script syntax, and how a scripted object picker sets the
 * supplier.
 */
#include "dialogs/db/db_connections_form.h"
#include "dialogs/db/sql_params_form.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"
#include "tests/dialogs/db/db_test_connection.h"
#include "tests/editors/editor_fixture.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {
class SQLParamsTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        IsDesigner = true;
        page.PanelObject = std::make_unique<TZxObject>();
        query = add("Query1", otDBQuery, std::make_unique<TZxDBQueryBlock>());
        table = add("Table1", otDBTable, std::make_unique<TZxDBTableBlock>());
        add("Edit1", otEdit, nullptr);
        // Each parameter is written as name, object name, field name.
        queryBlock()->Params = {{"[Param1]", {}, {}}, {"[Param3]", "Table1", "id"}};
    }
    void TearDown() override {
        // Drops the form the tests created for their connections, so none reach the next test.
        GeneralForm.reset();
        ModalTest::TearDown();
    }
    // Appends an object to the page's panel, which owns it, and returns a raw pointer for later
    // access.
    TZxObject* add(const char* name, TObjectType type, std::unique_ptr<TKindBlock> block) {
        auto o = std::make_unique<TZxObject>();
        o->ObjectName = QString::fromLatin1(name);
        o->ObjectType = type;
        o->Properties = std::move(block);
        TZxObject* raw = o.get();
        page.PanelObject->Objects.push_back(std::move(o));
        return raw;
    }
    // The casts match the block types SetUp gave each object.
    TZxDBQueryBlock* queryBlock() { return static_cast<TZxDBQueryBlock*>(query->Properties.get()); }
    TZxDBTableBlock* tableBlock() { return static_cast<TZxDBTableBlock*>(table->Properties.get()); }
    TPageFormBase page;
    TZxObject* query = nullptr;
    TZxObject* table = nullptr;
};
using Step = std::function<void(TSQLParamsForm&)>;
} // namespace

TEST_F(SQLParamsTest, OnlyOKAfterAChangeReplacesTheParameters) {
    const struct {
        const char* what;
        Step step;
        bool result;
    } cases[] = {
        {"OK without change", [](TSQLParamsForm& f) { f.OKButton->click(); }, false},
        {"Cancel after changes",
         [](TSQLParamsForm& f) {
             f.NameEdit->textEdited(QStringLiteral("[X]"));
             f.AddClick();
             f.CancelButton->click();
         },
         false},
        {"OK after a change",
         [](TSQLParamsForm& f) {
             EXPECT_EQ(f.NameEdit->text(), QStringLiteral("[Param1]"));  // the first row is selected
             f.AddClick();
             // With "[Param1]" and "[Param3]" present, the added row is named "[Param2]".
             EXPECT_EQ(f.List->topLevelItem(2)->text(0), QStringLiteral("[Param2]"));
             f.OKButton->click();
         },
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<TSQLParam> before = queryBlock()->Params;
        Modal().ThenOn<TSQLParamsForm>(k.step);
        EXPECT_EQ(EditSQLParams(query, page), k.result);
        // Any false result must leave the parameter list exactly as it was before the dialog.
        if (!k.result) { EXPECT_EQ(queryBlock()->Params, before); }
    }
    ASSERT_EQ(queryBlock()->Params.size(), 3u);
    EXPECT_EQ(queryBlock()->Params[2], (TSQLParam{"[Param2]", {}, {}}));
    // A null object and a table, which is not a query, both return false.
    EXPECT_FALSE(EditSQLParams(nullptr, page));
    EXPECT_FALSE(EditSQLParams(table, page));
}

TEST_F(SQLParamsTest, SuppliersAndTheFieldListsMessageChain) {
    TSQLParamsForm form(queryBlock()->Params, page);
    EXPECT_EQ(form.ObjectBox->count(), 3);  // the query itself, the table and the edit box
    // Row 1 is "[Param3]", so its supplier and field are loaded into the boxes.
    form.List->setCurrentItem(form.List->topLevelItem(1));
    EXPECT_EQ(form.ObjectBox->currentText(), QStringLiteral("Table1"));
    EXPECT_TRUE(form.FieldBox->isEnabled());
    EXPECT_EQ(form.FieldBox->currentText(), QStringLiteral("id"));

    // Choosing a supplier that is not a data set disables the field box and clears the parameter's
    // field name.
    form.ObjectBox->activated(form.ObjectBox->findText(QStringLiteral("Edit1")));
    EXPECT_FALSE(form.FieldBox->isEnabled());
    EXPECT_TRUE(form.FieldBox->currentText().isEmpty());
    EXPECT_TRUE(form.Params[1].FieldName.isEmpty());
    EXPECT_EQ(form.Params[1].ObjectName, QStringLiteral("Edit1"));
    form.ObjectBox->activated(form.ObjectBox->findText(QStringLiteral("Table1")));
    EXPECT_TRUE(form.FieldBox->isEnabled());

    // Each FieldListDropDown call stops at the first thing missing. First the table has no
    // DatabaseName, then no connection has the name "Main".
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database property of the DataSet is missing."));
    form.FieldListDropDown();
    tableBlock()->DatabaseName = QStringLiteral("Main");
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database connection \"Main\" can not be found."));
    form.FieldListDropDown();

    QTemporaryDir dir;
    GeneralForm = std::make_unique<TGeneralForm>();
    TZxDBConnection& connection = AddEmptyDatabaseConnection(dir);
    // Now the connection exists but is closed. No leaves it closed, Yes connects it, and a third
    // call asks nothing.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The database connection \"Main\" is not connected. Open it?"), mrNo);
    form.FieldListDropDown();
    EXPECT_FALSE(connection.Connected());
    TestDialogs().Expect(QStringLiteral("Information"), {}, mrYes);
    form.FieldListDropDown();
    EXPECT_TRUE(connection.Connected());
    form.FieldListDropDown();  // connected: no question
    // Closed before dir removes the database file.
    connection.DoClose();

    // "[Param3]" is still current; answering No keeps both parameters.
    TestDialogs().Expect(QStringLiteral("Delete parameter"), QStringLiteral("Delete parameter \"[Param3]\", continue?"), mrNo);
    form.DeleteClick();
    EXPECT_EQ(form.Params.size(), 2u);
    TestDialogs().Expect(QStringLiteral("Clear parameters"), QStringLiteral("Delete all the parameters, continue?"), mrYes);
    form.ClearClick();
    EXPECT_TRUE(form.Params.empty());
    // With no parameter left, the name editor is disabled.
    EXPECT_FALSE(form.NameEdit->isEnabled());
    form.ClearClick();  // nothing left: no question
}

TEST_F(SQLParamsTest, ANestedSupplierByPathOrByNameAndTheObjectPicker) {
    // a table inside a panel, open on a connected database
    auto panel = std::make_unique<TZxObject>();
    panel->ObjectName = QStringLiteral("Panel1");
    panel->ObjectType = otPanel;
    auto nested = std::make_unique<TZxObject>();
    nested->ObjectName = QStringLiteral("Table2");
    nested->ObjectType = otDBTable;
    auto block = std::make_unique<TZxDBTableBlock>();
    TZxDBTableBlock& nestedBlock = *block;
    nested->Properties = std::move(block);
    panel->Objects.push_back(std::move(nested));
    page.PanelObject->Objects.push_back(std::move(panel));
    QTemporaryDir dir;
    GeneralForm = std::make_unique<TGeneralForm>();
    TZxDBConnection& connection = AddEmptyDatabaseConnection(dir);
    ASSERT_TRUE(connection.DoOpen(2));
    ASSERT_TRUE(QSqlQuery(connection.Database()).exec(QStringLiteral("CREATE TABLE t(id INTEGER, name TEXT)")));
    nestedBlock.DatabaseName = QStringLiteral("Main");
    // The nested table is opened on the live connection, so its field list can be filled without
    // the message chain.
    nestedBlock.Table.SetConnection(connection.Database());
    nestedBlock.Table.TableName = QStringLiteral("t");
    nestedBlock.Table.Open();

    auto editors = std::make_unique<ScriptedEditorService>();
    ScriptedEditorService& picker = *editors;
    // The scripted picker replaces the global editor service. TRestore's destructor puts back the
    // syntax and clears the service even when an ASSERT leaves the test early.
    SetEditorService(std::move(editors));
    // the picker and the syntax are the test's own until it ends
    struct TRestore {
        TAppScriptType syntax = Project.AppScriptType;
        ~TRestore() {
            Project.AppScriptType = syntax;
            SetEditorService(nullptr);
        }
    } restore;
    const struct {
        TAppScriptType syntax;
        const char* name;
    } cases[] = {{apstNone, "Panel1 - Table2"}, {apstScript, "Table2"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Project.AppScriptType = k.syntax;
        const QString name = QString::fromLatin1(k.name);
        // A single parameter with no supplier yet, so the field box starts disabled.
        TSQLParamsForm form({{"[P]", {}, {}}}, page);
        const int index = form.ObjectBox->findText(name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(form.ObjectBox->findText(k.syntax == apstScript ? QStringLiteral("Panel1 - Table2") : QStringLiteral("Table2")), -1);
        EXPECT_FALSE(form.FieldBox->isEnabled());

        // chosen in the box: the field box opens and lists the table's fields
        form.ObjectBox->activated(index);
        EXPECT_EQ(form.Params[0].ObjectName, name);
        EXPECT_TRUE(form.FieldBox->isEnabled());
        form.FieldListDropDown();
        // Entry 1 is "name", after "id".
        ASSERT_EQ(form.FieldBox->count(), 2);
        EXPECT_EQ(form.FieldBox->itemText(1), QStringLiteral("name"));

        // "Select...": the picker lists the suppliers, starting on the current one
        picker.Objects = {form.ObjectBox->findText(QStringLiteral("Edit1"))};
        form.SelectClick();
        ASSERT_FALSE(picker.ObjectListsShown.empty());
        const QStringList shown = picker.ObjectListsShown.back().first;
        EXPECT_EQ(shown.size(), form.ObjectBox->count());
        EXPECT_EQ(picker.ObjectListsShown.back().second, index);
        EXPECT_EQ(form.Params[0].ObjectName, QStringLiteral("Edit1"));
        // Edit1 is not a data set, so picking it disables the field box.
        EXPECT_FALSE(form.FieldBox->isEnabled());
        // cancelled: nothing changes
        form.SelectClick();
        EXPECT_EQ(form.Params[0].ObjectName, QStringLiteral("Edit1"));
        // the nested table again through the picker
        picker.Objects = {index};
        form.SelectClick();
        EXPECT_EQ(form.Params[0].ObjectName, name);
        EXPECT_EQ(form.ObjectBox->currentText(), name);
        EXPECT_TRUE(form.FieldBox->isEnabled());
        EXPECT_TRUE(form.Changed);

        // no parameter selected: no picker
        const size_t openings = picker.ObjectListsShown.size();
        // With no current parameter, SelectClick does not open the picker.
        form.List->setCurrentItem(nullptr);
        form.SelectClick();
        EXPECT_EQ(picker.ObjectListsShown.size(), openings);
    }
    nestedBlock.Table.Close();
    nestedBlock.Table.SetConnection(QSqlDatabase());
    connection.DoClose();
}
