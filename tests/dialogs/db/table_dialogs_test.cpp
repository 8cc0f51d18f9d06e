/*
 * Drives the table browser, the table designer, the type-word dialog and the SQL window against a
 * fresh SQLite file for each test. The fixture opens the file in SetUp and releases its handle
 * before the file wrapper in TearDown. storedSQL reads back the exact CREATE statement that SQLite
 * keeps in sqlite_master, so the tests compare the designer's output word for word. Modal dialogs
 * are scripted with Modal().ThenOn before the call that opens them, and message boxes with
 * TestDialogs().Expect before the call that shows them.
 */
#include "dialogs/db/create_table_form.h"
#include "dialogs/db/data_type_sql_form.h"
#include "dialogs/db/db_tables_form.h"
#include "dialogs/db/sql_command_form.h"
#include "model/db_records.h"
#include "tests/designer/modal_script.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {
class TableDialogsTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        // The file sits in the per-test temporary directory, so each test starts with no tables.
        sqlite.emplace(dir.filePath(QStringLiteral("t.db")));
        db = sqlite->Db();
    }
    void TearDown() override {
        // The handle copy is cleared before the wrapper is reset, so no QSqlDatabase outlives the
        // connection it names.
        db = QSqlDatabase();
        sqlite.reset();
        ModalTest::TearDown();
    }
    void exec(const QString& sql) { sqlite->Exec(sql); }
    QString storedSQL(const QString& table) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
        q.addBindValue(table);
        // Returns an empty string when the table does not exist, which the tests use to show that
        // nothing was created.
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    static QStringList items(const QListWidget& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
        return out;
    }
    // Declared first so that it is destroyed last, after sqlite and db are gone.
    QTemporaryDir dir;
    std::optional<TSqliteDb> sqlite;
    QSqlDatabase db;
};

// Key Text field newfield1 of size 10, required Long Integer newfield2.
void composeTheExampleTable(TCreateTableForm& form) {
    // Nothing is selected yet, so the property area and the key button start disabled.
    EXPECT_FALSE(form.PropertyArea->isEnabled());
    EXPECT_FALSE(form.PrimaryKeyButton->isEnabled());
    form.AddFieldClick();
    // The key goes to the field just added, newfield1; the next AddFieldClick appends and selects
    // newfield2.
    form.PrimaryKeyClick();
    form.AddFieldClick();
    // The signal is emitted by hand with the ordinal as the combo index, which relies on the box
    // listing the types in ctt order.
    form.DataTypeBox->activated(cttLongInteger);
    // A Long Integer has no size, so the size box is disabled.
    EXPECT_FALSE(form.FieldSizeEdit->isEnabled());
    form.RequiredBox->setChecked(true);
    EXPECT_EQ(form.List->topLevelItem(1)->text(1), QStringLiteral("Long Integer"));
    // The first row, the key field, shows True in column 3, while the Required flag went to the
    // second field.
    EXPECT_EQ(form.List->topLevelItem(0)->text(3), QStringLiteral("True"));
}
} // namespace

TEST_F(TableDialogsTest, TheExampleTableIsCreatedByTheExactStatement) {
    TDBTablesForm browser(db);
    EXPECT_TRUE(items(*browser.Tables).isEmpty());
    // The script runs when CreateTableClick opens the designer; the name offered is newtable1
    // because no table exists yet.
    Modal().ThenOn<TCreateTableForm>([](TCreateTableForm& form) {
        EXPECT_EQ(form.TableNameEdit->text(), QStringLiteral("newtable1"));
        composeTheExampleTable(form);
        form.OKClick();
    });
    browser.CreateTableClick();
    // The key text field gets the default size 10, the required Long Integer becomes INTEGER NOT
    // NULL, and the fields are separated by a comma with no blank.
    EXPECT_EQ(storedSQL("newtable1"),
              QStringLiteral("CREATE TABLE newtable1(newfield1 VARCHAR(10) PRIMARY KEY,newfield2 INTEGER NOT NULL)"));
    EXPECT_EQ(items(*browser.Tables), QStringList{"newtable1"});
    // After the refresh no table is selected, so the field list stays empty until a row is chosen.
    EXPECT_EQ(browser.Fields->topLevelItemCount(), 0);

    browser.Tables->setCurrentRow(0);
    ASSERT_EQ(browser.Fields->topLevelItemCount(), 2);
    // The INTEGER column reads back as ftLargeint on SQLite.
    EXPECT_EQ(browser.Fields->topLevelItem(1)->text(1), GetFieldTypeName(ftLargeint));
    // The VARCHAR key needs SQLite's own index; an INTEGER key would be the row id and bring none.
    EXPECT_EQ(items(*browser.Indexes), QStringList{"sqlite_autoindex_newtable1_1"});

    // This table is made outside the designer, so ListTables must be called for the browser to
    // show it.
    exec("CREATE TABLE newtable3(a DATE)");
    browser.ListTables();
    Modal().ThenOn<TCreateTableForm>([](TCreateTableForm& form) {
        // newtable1 and newtable3 exist, so the first free number, 2, is offered rather than the
        // count plus one, which would be 3.
        EXPECT_EQ(form.TableNameEdit->text(), QStringLiteral("newtable2"));
        form.CancelButton->click();
    });
    browser.CreateTableClick();
    // Cancel created nothing, so the list still holds two tables and row 1 is newtable3.
    browser.Tables->setCurrentRow(1);
    ASSERT_EQ(browser.Fields->topLevelItemCount(), 1);
    EXPECT_EQ(browser.Fields->topLevelItem(0)->text(1), GetFieldTypeName(ftDate));
}

TEST_F(TableDialogsTest, OKChecksNameFieldsAndKey) {
    TCreateTableForm form(db, QString());
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Table name is missing."));
    // Each refused OK shows an Information box and leaves the dialog open; the name is checked
    // before the fields.
    form.OKClick();
    form.TableNameEdit->setText(QStringLiteral("t"));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("There is no table field."));
    form.OKClick();
    form.AddFieldClick();
    form.DataTypeBox->activated(cttMemo);
    // A Memo field can be neither the key nor required, so both controls are disabled.
    EXPECT_FALSE(form.PrimaryKeyButton->isEnabled());
    EXPECT_FALSE(form.RequiredBox->isEnabled());
    form.PrimaryKeyClick();  // refused for Memo
    EXPECT_FALSE(form.Fields[0].PrimaryKey);
    form.AddFieldClick();
    form.DataTypeBox->activated(cttAutoNumber);
    form.PrimaryKeyClick();
    EXPECT_TRUE(form.Fields[1].PrimaryKey);
    // An Auto Number field is filled by the database, so Required stays disabled even for the key.
    EXPECT_FALSE(form.RequiredBox->isEnabled());
    form.AddFieldClick();  // a nullable text field
    form.PrimaryKeyClick();  // the key moves
    EXPECT_FALSE(form.Fields[1].PrimaryKey);
    // Deletes the selected third field, leaving the Memo and the Auto Number field, and now no
    // key.
    form.DeleteFieldClick();
    EXPECT_EQ(form.Fields.size(), 2u);
    // mrNo answers the no-key question, so no statement is run.
    TestDialogs().Expect(QStringLiteral("Create Table"), QStringLiteral("There is no primary key defined. Continue?"), mrNo);
    form.OKClick();
    EXPECT_TRUE(storedSQL("t").isEmpty());
    // An empty text accepts any message under this caption; mrYes goes on to create the table.
    TestDialogs().Expect(QStringLiteral("Create Table"), {}, mrYes);
    form.OKClick();
    // The Auto Number field that is not the key is written with the word COUNTER.
    EXPECT_EQ(storedSQL("t"), QStringLiteral("CREATE TABLE t(newfield1 MEMO,newfield2 COUNTER)"));
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // a refused statement keeps the dialog open with its fields
    TCreateTableForm again(db, QStringLiteral("t"));
    again.AddFieldClick();
    again.PrimaryKeyClick();
    TestDialogs().Expect(QStringLiteral("Error"));
    again.OKClick();
    EXPECT_EQ(again.Fields.size(), 1u);
    EXPECT_NE(again.result(), QDialog::Accepted);
}

TEST_F(TableDialogsTest, TypeWordsBelongToOneRunAndBadWordsAreRefused) {
    Modal().ThenOn<TDataTypeSQLForm>([](TDataTypeSQLForm& form) {
        // One row per designer type, in ctt order, so rows can be addressed by ordinal.
        ASSERT_EQ(form.List->topLevelItemCount(), cttCount);
        EXPECT_EQ(form.List->topLevelItem(cttBlob)->text(0), QStringLiteral("Blob (Image)"));
        // A word that carries a second statement is refused with an Information box, and the
        // dialog is not accepted.
        form.List->topLevelItem(cttText)->setText(1, QStringLiteral("VARCHAR; DROP TABLE x"));
        TestDialogs().Expect(QStringLiteral("Information"));
        form.OKClick();
        EXPECT_NE(form.result(), QDialog::Accepted);
        form.List->topLevelItem(cttText)->setText(1, QStringLiteral("NVARCHAR"));
        form.OKClick();
    });
    TCreateTableForm form(db, QStringLiteral("words"));
    form.DataTypesClick();
    // The accepted word reaches the designer that opened the dialog.
    EXPECT_EQ(form.SQLs[cttText], QStringLiteral("NVARCHAR"));
    form.AddFieldClick();
    form.PrimaryKeyClick();
    form.OKClick();
    // The new word takes the default size 10 like VARCHAR did.
    EXPECT_EQ(storedSQL("words"), QStringLiteral("CREATE TABLE words(newfield1 NVARCHAR(10) PRIMARY KEY)"));
    // A fresh designer starts again from VARCHAR: the edited word lived only in the first form.
    EXPECT_EQ(TCreateTableForm(db, "next").SQLs[cttText], QStringLiteral("VARCHAR"));

    // Played by the SetDataTypeSQL call below: row 0 is changed, then Set Default puts the default
    // words back before OK.
    Modal().ThenOn<TDataTypeSQLForm>([](TDataTypeSQLForm& form) {
        form.List->topLevelItem(0)->setText(1, QStringLiteral("X"));
        form.SetDefaultClick();
        form.OKClick();
    });
    QString values;
    // The lists are separated by newlines; after Set Default the returned values equal the third
    // argument.
    EXPECT_TRUE(SetDataTypeSQL("A\nB", "x\ny", "VARCHAR\nINT(4)", values));
    EXPECT_EQ(values, QStringLiteral("VARCHAR\nINT(4)"));
}

TEST_F(TableDialogsTest, SqlWindowKeepsTheTextAndReportsOnTheStatusLine) {
    Modal().ThenOn<TDBSQLCommandForm>([this](TDBSQLCommandForm& form) {
        form.Memo->setPlainText(QStringLiteral("  \n "));
        form.ExecuteClick();  // blank: nothing
        EXPECT_FALSE(form.Executed);
        EXPECT_TRUE(form.Status->text().isEmpty());
        // Two statements in one text are refused with an Error box; the text stays in the editor
        // and table b is not created.
        const QString two = QStringLiteral("CREATE TABLE a(x INTEGER); CREATE TABLE b(y INTEGER)");
        form.Memo->setPlainText(two);
        TestDialogs().Expect(QStringLiteral("Error"));
        form.ExecuteClick();
        EXPECT_EQ(form.Memo->toPlainText(), two);
        EXPECT_FALSE(form.Executed);
        EXPECT_FALSE(db.tables().contains("b"));
        // A quoted name with a blank runs, the status line reads OK and the text is left in place.
        form.Memo->setPlainText(QStringLiteral("CREATE TABLE \"my table\"(x INTEGER)"));
        form.ExecuteClick();
        EXPECT_EQ(form.Status->text(), QStringLiteral("OK"));
        EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("CREATE TABLE \"my table\"(x INTEGER)"));
        form.CloseButton->click();
    });
    TDBTablesForm browser(db);
    browser.SQLCommandClick();
    // The browser's list shows the new table once the window closes, so it is read again after the
    // SQL window.
    ASSERT_TRUE(items(*browser.Tables).contains(QStringLiteral("my table")));

    // The row is found by name, since the order of the list is not relied on.
    browser.Tables->setCurrentRow(int(items(*browser.Tables).indexOf(QStringLiteral("my table"))));
    // The question quotes the table name; mrNo leaves the table in place.
    TestDialogs().Expect(QStringLiteral("Delete Table"), QStringLiteral("Are you sure you want to delete the table \"my table\"?"), mrNo);
    browser.DeleteTableClick();
    EXPECT_TRUE(db.tables().contains(QStringLiteral("my table")));
    TestDialogs().Expect(QStringLiteral("Delete Table"), {}, mrYes);
    browser.DeleteTableClick();
    EXPECT_FALSE(db.tables().contains(QStringLiteral("my table")));

    Modal().ThenOn<TDBSQLCommandForm>([](TDBSQLCommandForm& form) {
        // The long text follows --, so SQLite sees a single SELECT 1.
        form.Memo->setPlainText(QStringLiteral("SELECT 1 -- ") + QString(1 << 20, u'x'));  // a 1 MB text
        form.ExecuteClick();
        EXPECT_TRUE(form.Executed);
    });
    // RunSQLCommand opens the window itself and returns true because the script executed a
    // statement.
    EXPECT_TRUE(RunSQLCommand(db));
}

// With no field selected (at the start, after the last field is deleted) the
// greyed boxes show nothing, neither the least size nor the last field's
// values; a field selected again, one of size 1 included, shows in them.
TEST_F(TableDialogsTest, TheGreyedFieldBoxesAreEmptyWithoutAField) {
    TCreateTableForm form(db, QStringLiteral("t"));
    const auto expectEmpty = [&form](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(form.PropertyArea->isEnabled());
        EXPECT_EQ(form.FieldNameEdit->text(), QString());
        EXPECT_EQ(form.DataTypeBox->currentText(), QString());
        EXPECT_EQ(form.FieldSizeEdit->text(), QString());
        EXPECT_FALSE(form.RequiredBox->isChecked());
        EXPECT_FALSE(form.UniqueBox->isChecked());
    };
    expectEmpty("opened");
    // The directory is created first so that the screenshot file can be written into it.
    QDir().mkpath(QuellScreenshotDir());
    form.show();
    form.grab().save(QuellScreenshotDir() + QStringLiteral("/kept_whole_create_table.png"));
    form.AddFieldClick();
    form.FieldSizeEdit->setValue(1);
    form.RequiredBox->setChecked(true);
    // Size 1 shows as "1" in column 2, so the smallest size is stored and not treated as empty.
    EXPECT_EQ(form.List->topLevelItem(0)->text(2), QStringLiteral("1"));
    // Deleting the only field leaves no selection, so the boxes must clear and must not keep its
    // size 1 or its Required tick.
    form.DeleteFieldClick();
    expectEmpty("last field deleted");
    form.AddFieldClick();
    form.FieldSizeEdit->setValue(1);
    form.AddFieldClick();
    // Reselecting the first field brings back its size 1 and its type Text.
    form.List->setCurrentItem(form.List->topLevelItem(0));
    EXPECT_EQ(form.FieldSizeEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(form.DataTypeBox->currentText(), QStringLiteral("Text"));
    // No question is scripted here; clearing removes every field and empties the boxes too.
    form.ClearClick();
    expectEmpty("cleared");
    form.AddFieldClick();
    // A new field gets the default size 10, not the size shown last.
    EXPECT_EQ(form.FieldSizeEdit->text(), QStringLiteral("10"));
}
