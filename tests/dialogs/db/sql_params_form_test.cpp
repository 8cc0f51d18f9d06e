#include "dialogs/db/db_connections_form.h"
#include "dialogs/db/sql_params_form.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QTemporaryDir>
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
        queryBlock()->Params = {{"[Param1]", {}, {}}, {"[Param3]", "Table1", "id"}};
    }
    void TearDown() override {
        GeneralForm.reset();
        ModalTest::TearDown();
    }
    TZxObject* add(const char* name, TObjectType type, std::unique_ptr<TKindBlock> block) {
        auto o = std::make_unique<TZxObject>();
        o->ObjectName = QString::fromLatin1(name);
        o->ObjectType = type;
        o->Properties = std::move(block);
        TZxObject* raw = o.get();
        page.PanelObject->Objects.push_back(std::move(o));
        return raw;
    }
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
        if (!k.result) EXPECT_EQ(queryBlock()->Params, before);
    }
    ASSERT_EQ(queryBlock()->Params.size(), 3u);
    EXPECT_EQ(queryBlock()->Params[2], (TSQLParam{"[Param2]", {}, {}}));
    EXPECT_FALSE(EditSQLParams(nullptr, page));
    EXPECT_FALSE(EditSQLParams(table, page));
}

TEST_F(SQLParamsTest, SuppliersAndTheFieldListsMessageChain) {
    TSQLParamsForm form(queryBlock()->Params, page);
    EXPECT_EQ(form.ObjectBox->count(), 3);  // the query itself, the table and the edit box
    form.List->setCurrentItem(form.List->topLevelItem(1));
    EXPECT_EQ(form.ObjectBox->currentText(), QStringLiteral("Table1"));
    EXPECT_TRUE(form.FieldBox->isEnabled());
    EXPECT_EQ(form.FieldBox->currentText(), QStringLiteral("id"));

    form.ObjectBox->activated(form.ObjectBox->findText(QStringLiteral("Edit1")));
    EXPECT_FALSE(form.FieldBox->isEnabled());
    EXPECT_TRUE(form.FieldBox->currentText().isEmpty());
    EXPECT_TRUE(form.Params[1].FieldName.isEmpty());
    EXPECT_EQ(form.Params[1].ObjectName, QStringLiteral("Edit1"));
    form.ObjectBox->activated(form.ObjectBox->findText(QStringLiteral("Table1")));
    EXPECT_TRUE(form.FieldBox->isEnabled());

    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database property of the DataSet is missing."));
    form.FieldListDropDown();
    tableBlock()->DatabaseName = QStringLiteral("Main");
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database connection \"Main\" can not be found."));
    form.FieldListDropDown();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.db"));
    ASSERT_FALSE(CreateEmptyDatabase(file));
    GeneralForm = std::make_unique<TGeneralForm>();
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = QStringLiteral("Main");
    c->DBConnectionString = file;
    TZxDBConnection& connection = *c;
    GeneralForm->DBConnections.push_back(std::move(c));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The database connection \"Main\" is not connected. Open it?"), mrNo);
    form.FieldListDropDown();
    EXPECT_FALSE(connection.Connected());
    TestDialogs().Expect(QStringLiteral("Information"), {}, mrYes);
    form.FieldListDropDown();
    EXPECT_TRUE(connection.Connected());
    form.FieldListDropDown();  // connected: no question
    connection.DoClose();

    TestDialogs().Expect(QStringLiteral("Delete parameter"), QStringLiteral("Delete parameter \"[Param3]\", continue?"), mrNo);
    form.DeleteClick();
    EXPECT_EQ(form.Params.size(), 2u);
    TestDialogs().Expect(QStringLiteral("Clear parameters"), QStringLiteral("Delete all the parameters, continue?"), mrYes);
    form.ClearClick();
    EXPECT_TRUE(form.Params.empty());
    EXPECT_FALSE(form.NameEdit->isEnabled());
    form.ClearClick();  // nothing left: no question
}
