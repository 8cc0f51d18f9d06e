// Tables the designer makes number their Auto Number keys, an older file's
// COUNTER column shows whole numbers, pick lists keep their entries through
// every save, and the connection dialogs offer SQLite files.

#include "dialogs/db/create_table_form.h"
#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/db_connections_form.h"
#include "dialogs/db/db_grid_columns_form.h"
#include "dialogs/db/table_catalogue.h"
#include "editors/editor_service.h"
#include "model/block_io.h"
#include "model/kinds/grid_navigator.h"
#include "model/records.h"
#include "platform/sql_data_set.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"
#include "tests/support/pg_server.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDriver>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// Only name, type and key are set; other properties stay at their defaults.
TCreateTableField keptField(const char* name, int type, bool key = false) {
    TCreateTableField f;
    f.FieldName = QString::fromUtf8(name);
    f.DataType = type;
    f.PrimaryKey = key;
    return f;
}

// Collects the first column of every row; a failed query is recorded as a failure and gives an
// empty list.
QVariantList keptColumn(const QSqlDatabase& db, const QString& sql) {
    QVariantList values;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) values << q.value(0);
    return values;
}

// The text editor as the designer has it: lines ended by CR LF.
class TCrLfTextEditor final : public TDefaultEditorService {
public:
    // Records the text the dialog passes in, replaces it with Answer and reports acceptance.
    bool EditText(QString& text) override {
        Given << text;
        text = Answer;
        return true;
    }
    QStringList Given;
    QString Answer;
};

class TablesKept : public ModalTest {};
} // namespace

TEST_F(TablesKept, AnAutoNumberKeyIsNumberedOnSQLiteAndACounterColumnShowsWholeNumbers) {
    QTemporaryDir dir;
    TSqliteDb lite(dir.filePath(QStringLiteral("t.db")));
    QSqlDatabase& db = lite.Db();
    const QStringList words = DefaultDataTypeSQLs(db.driverName());
    const TCreateTableFields fields = {keptField("id", cttAutoNumber, true), keptField("name", cttText)};
    const QString sql = CreateTableSQL(QStringLiteral("products"), fields, words, db.driver());
    // On SQLite a key Auto Number becomes INTEGER PRIMARY KEY AUTOINCREMENT and the text field is
    // written as NULL.
    EXPECT_EQ(sql, QStringLiteral("CREATE TABLE products(id INTEGER PRIMARY KEY AUTOINCREMENT,name VARCHAR(10) NULL)"));
    // No question is asked because the only Auto Number field is the key.
    EXPECT_TRUE(CreateTableQuestion(fields, db.driver()).isEmpty());
    ASSERT_TRUE(lite.Exec(sql));
    lite.Exec({"INSERT INTO products (name) VALUES ('a')", "INSERT INTO products (name) VALUES ('b')"});
    EXPECT_EQ(keptColumn(db, QStringLiteral("SELECT id FROM products ORDER BY id")), (QVariantList{1, 2}));
    EXPECT_EQ(TableNames(db), QStringList{"products"});  // not SQLite's sqlite_sequence

    // a record inserted through a table object takes its number at once, so
    // it can be changed and deleted before the table is read again; the
    // number of a deleted record is never given again
    TADOTable products;
    products.SetConnection(db);
    products.TableName = QStringLiteral("products");
    products.Open();
    products.Append();
    products.FieldByName(QStringLiteral("name"))->SetText(QStringLiteral("c"));
    products.Post();
    // The new record gets 3, following 1 and 2, as soon as it is posted, without the table being
    // read again.
    EXPECT_EQ(products.FieldByName(QStringLiteral("id"))->AsInteger(), 3);
    products.Edit();
    products.FieldByName(QStringLiteral("name"))->SetText(QStringLiteral("c2"));
    products.Post();
    // The edit updates the row found by its new number.
    EXPECT_EQ(keptColumn(db, QStringLiteral("SELECT name FROM products WHERE id = 3")), QVariantList{"c2"});
    products.Delete();
    products.Append();
    products.FieldByName(QStringLiteral("name"))->SetText(QStringLiteral("d"));
    products.Post();
    // With AUTOINCREMENT the number 3 of the deleted record is not reused, so the next record gets
    // 4.
    EXPECT_EQ(products.FieldByName(QStringLiteral("id"))->AsInteger(), 4);
    products.Close();
    EXPECT_EQ(keptColumn(db, QStringLiteral("SELECT id FROM products ORDER BY id")), (QVariantList{1, 2, 4}));

    // an older file's COUNTER column holds whole numbers and shows as such
    lite.Exec({"CREATE TABLE old (id COUNTER PRIMARY KEY, name VARCHAR(10))", "INSERT INTO old VALUES (7, 'x')"});
    // The COUNTER column is typed ftInteger.
    EXPECT_EQ(TableFieldTypes(db, QStringLiteral("old")).front(), (std::pair<QString, TFieldType>{"id", ftInteger}));
    TADOTable table;
    table.SetConnection(db);
    table.TableName = QStringLiteral("old");
    table.Open();
    EXPECT_EQ(table.FieldByName(QStringLiteral("id"))->DataType(), ftInteger);
    // Shown as 7 with no decimal part.
    EXPECT_EQ(table.FieldByName(QStringLiteral("id"))->DisplayText(), QStringLiteral("7"));
    table.Close();

    // SQLite numbers no Auto Number field but the key: the dialog says so before it creates one
    TCreateTableForm form(db, QStringLiteral("t2"));
    form.AddFieldClick();
    form.PrimaryKeyClick();
    form.AddFieldClick();
    // Auto Number goes to newfield2 while the text field newfield1 holds the key.
    form.DataTypeBox->activated(cttAutoNumber);
    TestDialogs().Expect(QStringLiteral("Create Table"),
                         QStringLiteral("SQLite numbers an Auto Number field only when it is the Primary Key: \"newfield2\" "
                                        "will not be numbered and stays empty in new records. Continue?"),
                         mrNo);
    form.OKClick();
    // Confirms that the question was actually asked.
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    // mrNo stops the statement, so no table is made and the dialog stays open.
    EXPECT_FALSE(db.tables().contains(QStringLiteral("t2")));
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(TablesKept, PostgreSQLNumbersItsSerialFields) {
    TPgServer& server = SharedPgServer();
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    const QString name = QStringLiteral("tables-kept-pg");
    {
        // The handle is kept inside the block so that it is gone before removeDatabase.
        QSqlDatabase db = server.AddDatabase(name);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("DROP TABLE IF EXISTS kept_serial"));
        const TCreateTableFields fields = {keptField("id", cttAutoNumber, true), keptField("line", cttAutoNumber),
                                           keptField("name", cttText)};
        EXPECT_TRUE(CreateTableQuestion(fields, db.driver()).isEmpty());  // every SERIAL is numbered
        ASSERT_TRUE(q.exec(CreateTableSQL(QStringLiteral("kept_serial"), fields, DefaultDataTypeSQLs(db.driverName()),
                                          db.driver())));
        // Both SERIAL columns are filled although neither is named in the insert.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO kept_serial (name) VALUES ('a'), ('b')")));
        EXPECT_EQ(keptColumn(db, QStringLiteral("SELECT id FROM kept_serial ORDER BY id")), (QVariantList{1, 2}));
        // The non-key SERIAL counts 1 and 2 on its own, just as the key does.
        EXPECT_EQ(keptColumn(db, QStringLiteral("SELECT line FROM kept_serial ORDER BY id")), (QVariantList{1, 2}));
        q.exec(QStringLiteral("DROP TABLE kept_serial"));
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(TablesKept, APickListKeepsItsEntriesThroughEverySave) {
    auto editor = std::make_unique<TCrLfTextEditor>();
    TCrLfTextEditor& texts = *editor;
    // PickListClick edits through this editor; the service is reset at the end.
    SetEditorService(std::move(editor));
    TPageFormBase page;
    page.PanelObject = std::make_unique<TZxObject>();
    TZxDBGridBlock grid;
    grid.Columns.emplace_back();
    {
        // The form built with true below shows the pick list in LinkFieldBox as one CR LF joined
        // text.
        TDBGridColumnsForm form(grid, page, false);
        form.List->setCurrentRow(0);
        // The trailing CR LF yields no empty entry.
        texts.Answer = QStringLiteral("Ada\r\nBob\r\n");
        form.PickListClick();
        EXPECT_EQ(grid.Columns[0].PickList, (QStringList{"Ada", "Bob"}));
        // The stored form ends every entry with CR LF, the last one included.
        EXPECT_EQ(JoinStoredLines(grid.Columns[0].PickList), QStringLiteral("Ada\r\nBob\r\n"));
        // opened again and confirmed as it stands: the same entries, no empty ones
        texts.Answer = QStringLiteral("Ada\r\nBob\r\n\r\n");
        form.PickListClick();
        EXPECT_EQ(grid.Columns[0].PickList, (QStringList{"Ada", "Bob"}));
        // The editor is given the entries joined by CR LF with none after the last.
        EXPECT_EQ(texts.Given.back(), QStringLiteral("Ada\r\nBob"));
    }
    {
        TDBGridColumnsForm web(grid, page, true);
        web.List->setCurrentRow(0);
        // The list shows in the link field box joined without a trailing CR LF.
        EXPECT_EQ(web.LinkFieldBox->currentText(), QStringLiteral("Ada\r\nBob"));
        web.LinkFieldBox->setEditText(QStringLiteral("id"));
        // Typing in the box replaces the column's list at once.
        EXPECT_EQ(grid.Columns[0].PickList, QStringList{"id"});
    }
    SetEditorService(nullptr);
}

TEST_F(TablesKept, TheConnectionFileDialogsOfferSQLiteFiles) {
    TDBConnectionList list;
    TDBConnectionsForm form(list);
    form.AddClick();
    // Both file dialogs are cancelled, so no file is chosen.
    TestDialogs().ExpectOpenFileCancel();
    form.SelectClick();
    TestDialogs().ExpectSaveFileCancel();
    form.CreateClick();
    ASSERT_EQ(TestDialogs().OpenDialogsShown().size(), 1u);
    ASSERT_EQ(TestDialogs().SaveDialogsShown().size(), 1u);
    // Each filter must carry the SQLite patterns and the Access pattern.
    for (const TOpenDialogRequest& r : {TestDialogs().OpenDialogsShown()[0], TestDialogs().SaveDialogsShown()[0]}) {
        for (const char* pattern : {"*.db", "*.sqlite", "*.sqlite3", "MS Jet OLE DB (Access) files (*.mdb)|*.mdb"})
            EXPECT_TRUE(r.Filter.contains(QString::fromLatin1(pattern))) << r.Filter.toStdString() << " lacks " << pattern;
    }
    // A saved file gets the db extension when none is typed.
    EXPECT_EQ(TestDialogs().SaveDialogsShown()[0].DefaultExt, QStringLiteral("db"));
    QStringList hints;
    for (const QLabel* label : form.findChildren<QLabel*>()) hints << label->text();
    // A label on the form tells the user about SQLite files.
    EXPECT_TRUE(hints.join(u'\n').contains(QStringLiteral("is an SQLite database")));
    EXPECT_EQ(list[0]->DBConnectionType, dctAccess);  // the stored kind stays
    list.clear();
}
