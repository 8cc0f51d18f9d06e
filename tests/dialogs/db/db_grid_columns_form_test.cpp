/*
 * Checks the dialog that edits a data-aware grid's column list. Tests call its click handlers
 * directly or reach it through EditDBGridColumns. The fixture builds a page whose panel holds a
 * table object "Table1" and an edit box "Edit1". It keeps a raw pointer to the table's block so
 * tests can open and close its data set, and swaps in a fresh GeneralForm that TearDown puts back.
 * Each message box a step will show must be queued with TestDialogs().Expect, and each nested
 * dialog scripted with Modal().ThenOn, before the call that raises it.
 */
#include "dialogs/db/db_grid_columns_form.h"
#include "dialogs/db/select_fields_form.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/sql_data_set.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"
#include "tests/dialogs/db/db_test_connection.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
class DBGridColumnsTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        page.PanelObject = std::make_unique<TZxObject>();
        auto table = std::make_unique<TZxObject>();
        table->ObjectName = QStringLiteral("Table1");
        table->ObjectType = otDBTable;
        auto block = std::make_unique<TZxDBTableBlock>();
        tableBlock = block.get();
        table->Properties = std::move(block);
        page.PanelObject->Objects.push_back(std::move(table));
        auto edit = std::make_unique<TZxObject>();
        edit->ObjectName = QStringLiteral("Edit1");
        edit->ObjectType = otEdit;
        page.PanelObject->Objects.push_back(std::move(edit));
        // The global form is swapped out, not just replaced, so connections a test adds through
        // AddEmptyDatabaseConnection land in a form of its own and the saved one comes back
        // untouched.
        savedForm_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
    }
    void TearDown() override {
        // Closes the data set and drops its connection handle in case a test left it open; this
        // runs before the saved global form is restored.
        tableBlock->Table.Close();
        tableBlock->Table.SetConnection(QSqlDatabase());
        GeneralForm = std::move(savedForm_);
        ModalTest::TearDown();
    }
    // Reads the text of every list row, so tests compare captions as the user sees them, for
    // example "[Column0]" for a column with no field name.
    QStringList captions(const TDBGridColumnsForm& form) {
        QStringList out;
        for (int i = 0; i < form.List->count(); ++i) out << form.List->item(i)->text();
        return out;
    }
    TPageFormBase page;
    // Points into the block owned by the table object in page, so it stays valid as long as the
    // fixture does.
    TZxDBTableBlock* tableBlock = nullptr;
    // The form edits this block in place: tests read grid.Columns straight after each click to see
    // the effect.
    TZxDBGridBlock grid;
    std::unique_ptr<TGeneralForm> savedForm_;
};
} // namespace

// Each way the DataSetName lookup can fail leads to a question. No adds nothing; Yes adds one
// blank column and makes its row current.
TEST_F(DBGridColumnsTest, EveryQuestionOfTheAddChain) {
    TDBGridColumnsForm form(grid, page, false);
    EXPECT_EQ(form.List->count(), 0);  // the default state lists nothing
    EXPECT_FALSE(form.General->isEnabled());
    // The three cases are an empty name, a name no object has, and the name of an object that is
    // not a data set.
    const struct {
        const char* dataSet;
        QString question;
    } cases[] = {
        {"", QStringLiteral("The DataSet property is missing. Add column manually?")},
        {"Nowhere", QStringLiteral("The DataSet \"Nowhere\" can not be found. Add column manually?")},
        {"Edit1", QStringLiteral("The Object \"Edit1\" is not a DataSet object. Add column manually?")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dataSet);
        grid.DataSetName = QString::fromLatin1(k.dataSet);
        const size_t before = grid.Columns.size();
        // The answer is queued before AddClick raises the box; No must leave the column count as
        // it was.
        TestDialogs().Expect(QStringLiteral("Information"), k.question, mrNo);
        form.AddClick();
        EXPECT_EQ(grid.Columns.size(), before);
        TestDialogs().Expect(QStringLiteral("Information"), k.question, mrYes);
        form.AddClick();
        EXPECT_EQ(grid.Columns.size(), before + 1);
        // With before = 0 the first added column is row 0, then 1 and 2, so the new row is always
        // the current one.
        EXPECT_EQ(form.List->currentRow(), int(before));
    }
    // No column has a field name, so each caption falls back to its index in brackets.
    EXPECT_EQ(captions(form), (QStringList{"[Column0]", "[Column1]", "[Column2]"}));
    EXPECT_EQ(grid.Columns[0].Color, clWindow);  // a desktop column keeps the usual colour
    // Table1 exists but is closed, so the chain now asks to open it instead. Answering No ends the
    // chain without adding, and the count stays 3.
    grid.DataSetName = QStringLiteral("Table1");
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet \"Table1\" is not active. Open it?"), mrNo);
    form.AddClick();
    EXPECT_EQ(grid.Columns.size(), 3u);
    // Set by the earlier Yes answers, not by this refused add.
    EXPECT_TRUE(form.Changed);
}

TEST_F(DBGridColumnsTest, OpenItYesOpensTheDataSetOrAsksToAddByHand) {
    const QString openIt = QStringLiteral("The DataSet \"Table1\" is not active. Open it?");
    const QString stillClosed = QStringLiteral("The DataSet \"Table1\" is not active. Add column manually?");
    grid.DataSetName = QStringLiteral("Table1");
    // DataSetName is set before the form is built, so every AddClick below starts with the closed
    // Table1.
    TDBGridColumnsForm form(grid, page, false);

    // no connection named: the open says why, the data set stays closed and
    // the chain asks to add a column by hand, No and then Yes
    for (const TModalResult answer : {mrNo, mrYes}) {
        // The three boxes come in this order. First, Yes to opening. Then the open fails because
        // tableBlock has no DatabaseName. Finally the add-by-hand question is answered with the
        // loop's answer.
        TestDialogs().Expect(QStringLiteral("Information"), openIt, mrYes);
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database property is missing."));
        TestDialogs().Expect(QStringLiteral("Information"), stillClosed, answer);
        form.AddClick();
        EXPECT_FALSE(tableBlock->Table.Active());
        // First pass, No: 0 columns. Second pass, Yes: 1 column.
        EXPECT_EQ(grid.Columns.size(), answer == mrYes ? 1u : 0u);
    }
    // A column added by hand has no field name.
    EXPECT_EQ(grid.Columns[0].FieldName, QString());

    // a connected database: Yes opens the data set and goes on to pick its fields
    QTemporaryDir dir;
    // Creates a connection named "Main" in the fixture's GeneralForm, backed by an empty SQLite
    // file in dir.
    TZxDBConnection& connection = AddEmptyDatabaseConnection(dir);
    ASSERT_TRUE(connection.DoOpen(2));
    // The table must exist before the data set opens, or the open would take the error path tested
    // further down.
    ASSERT_TRUE(QSqlQuery(connection.Database()).exec(QStringLiteral("CREATE TABLE t(id INTEGER, name TEXT)")));
    // The data set finds its connection by this name, which matches the one just added.
    tableBlock->DatabaseName = QStringLiteral("Main");
    tableBlock->Table.TableName = QStringLiteral("t");
    TestDialogs().Expect(QStringLiteral("Information"), openIt, mrYes);
    // Row 1 of the field list is "name", since "id" is row 0.
    Modal().ThenOn<TSelectFieldsForm>([](TSelectFieldsForm& f) {
        f.List->item(1)->setSelected(true);
        f.OKButton->click();
    });
    form.AddClick();
    EXPECT_TRUE(tableBlock->Table.Active());
    // One column from the hand-added pass plus one picked field.
    ASSERT_EQ(grid.Columns.size(), 2u);
    EXPECT_EQ(grid.Columns[1].FieldName, QStringLiteral("name"));

    // a table that does not exist: the driver's error in the "Error" box, no column, no further question
    tableBlock->Table.Close();
    // The connection stays open, so only the table lookup can fail.
    tableBlock->Table.TableName = QStringLiteral("missing");
    TestDialogs().Expect(QStringLiteral("Information"), openIt, mrYes);
    // Only the title is given because the box's text comes from the driver.
    TestDialogs().Expect(QStringLiteral("Error"));
    form.AddClick();
    EXPECT_FALSE(tableBlock->Table.Active());
    EXPECT_EQ(grid.Columns.size(), 2u);
    // Shown() records each box raised; the last one must carry the error icon.
    ASSERT_FALSE(TestDialogs().Shown().empty());
    EXPECT_EQ(TestDialogs().Shown().back().Icon, mtError);

    // Releases the data set's handle before the connection it came from is closed.
    tableBlock->Table.SetConnection(QSqlDatabase());
    connection.DoClose();
}

// An open data set fills the field-name box, and fields picked in the selection dialog become
// columns.
TEST_F(DBGridColumnsTest, FieldsOfAnOpenDataSetBecomeColumns) {
    QTemporaryDir dir;
    {
        // The inner scope ends the SQLite connection before the desktop form at the end is built,
        // so that form sees a closed data set.
        TSqliteDb sqlite(dir.filePath(QStringLiteral("g.db")));
        QSqlDatabase& db = sqlite.Db();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t(id INTEGER, name TEXT, price REAL)"));
        tableBlock->Table.SetConnection(db);
        tableBlock->Table.TableName = QStringLiteral("t");
        tableBlock->Table.Open();
        grid.DataSetName = QStringLiteral("Table1");

        // With true as the third argument, the form shows the link-field box, hides the pick-list
        // button and gives new columns kWebNoColor; the desktop form at the end shows the
        // opposite.
        TDBGridColumnsForm form(grid, page, true);
        // One entry per column of t: id, name, price.
        EXPECT_EQ(form.FieldNameBox->count(), 3);
        EXPECT_TRUE(form.LinkFieldBox->isVisibleTo(&form));
        EXPECT_FALSE(form.PickListButton->isVisibleTo(&form));
        // Rows are selected out of order, 2 then 1, yet the columns come out in list order: name,
        // price.
        Modal().ThenOn<TSelectFieldsForm>([](TSelectFieldsForm& f) {
            f.List->item(2)->setSelected(true);
            f.List->item(1)->setSelected(true);
            f.OKButton->click();
        });
        form.AddClick();
        EXPECT_EQ(captions(form), (QStringList{"name", "price"}));
        EXPECT_EQ(grid.Columns[0].Color, kWebNoColor);

        form.List->setCurrentRow(0);
        form.UpClick();  // the first row stays
        EXPECT_EQ(captions(form), (QStringList{"name", "price"}));
        // Down swaps rows 0 and 1 and moves the current row with the column, to row 1.
        form.DownClick();
        EXPECT_EQ(captions(form), (QStringList{"price", "name"}));
        EXPECT_EQ(form.List->currentRow(), 1);
        form.DownClick();  // the last row stays
        EXPECT_EQ(form.List->currentRow(), 1);

        // Row 1, now "name", is current. The typed text becomes its PickList as a one-item list.
        form.LinkFieldBox->setEditText(QStringLiteral("id"));
        EXPECT_EQ(grid.Columns[1].PickList, QStringList{"id"});
        // Clearing the field name turns the caption back into the indexed placeholder, here
        // "[Column1]".
        form.FieldNameBox->setEditText(QString());
        EXPECT_EQ(captions(form), (QStringList{"price", "[Column1]"}));

        // Answering No to clearing keeps both columns.
        TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the columns?"), mrNo);
        form.ClearClick();
        EXPECT_EQ(grid.Columns.size(), 2u);
        // Deletes only the current column, with no question asked.
        form.DeleteClick();
        EXPECT_EQ(grid.Columns.size(), 1u);
        // Yes this time empties the list.
        TestDialogs().Expect(QStringLiteral("Confirm"), {}, mrYes);
        form.ClearClick();
        EXPECT_TRUE(grid.Columns.empty());
        form.ClearClick();  // empty: no question
        tableBlock->Table.Close();
        tableBlock->Table.SetConnection(QSqlDatabase());
    }

    TDBGridColumnsForm desktop(grid, page, false);
    EXPECT_FALSE(desktop.LinkFieldBox->isVisibleTo(&desktop));
    EXPECT_TRUE(desktop.PickListButton->isVisibleTo(&desktop));
    EXPECT_EQ(desktop.FieldNameBox->count(), 0);  // the data set is closed: no names
}

TEST_F(DBGridColumnsTest, CloseReportsChanges) {
    grid.Columns.resize(1);
    grid.Columns[0].Alignment = TAlignment(7);  // outside the list
    Modal().ThenOn<TDBGridColumnsForm>([](TDBGridColumnsForm& f) {
        EXPECT_EQ(f.List->currentRow(), 0);
        // An alignment value with no entry in the box leaves it with no selection. Closing without
        // an edit returns false and keeps the 7.
        EXPECT_EQ(f.AlignmentBox->currentIndex(), -1);
        f.CloseButton->click();
    });
    EXPECT_FALSE(EditDBGridColumns(grid, page, false));
    EXPECT_EQ(grid.Columns[0].Alignment, TAlignment(7));
    Modal().ThenOn<TDBGridColumnsForm>([](TDBGridColumnsForm& f) {
        // activated is emitted as if the user picked entry 2, which the next check shows is
        // taCenter. That counts as a change, so closing returns true.
        f.AlignmentBox->activated(2);
        f.CloseButton->click();
    });
    EXPECT_TRUE(EditDBGridColumns(grid, page, false));
    EXPECT_EQ(grid.Columns[0].Alignment, taCenter);
}

// Once the only column is deleted, the editors are disabled and cleared instead of still showing
// the deleted column's values.
TEST_F(DBGridColumnsTest, NothingSelectedShowsNoValuesOfADeletedColumn) {
    TDBGridColumn column;
    column.FieldName = QStringLiteral("name");
    column.TitleCaption = QStringLiteral("Customer");
    column.Width = 77;
    grid.Columns = {column};
    TDBGridColumnsForm form(grid, page, false);
    ASSERT_EQ(form.List->currentRow(), 0);
    EXPECT_EQ(form.CaptionEdit->text(), QStringLiteral("Customer"));
    form.DeleteClick();
    EXPECT_FALSE(form.General->isEnabled());
    EXPECT_TRUE(form.CaptionEdit->text().isEmpty());
    EXPECT_TRUE(form.FieldNameBox->currentText().isEmpty());
    // The width editor must no longer show the deleted column's 77.
    EXPECT_NE(form.WidthEdit->value(), 77);
}
