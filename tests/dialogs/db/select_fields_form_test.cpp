/*
 * Checks SelectFields, which lists an open data set's fields and, on OK, replaces a string list
 * with the chosen names. A null or closed data set returns false without a dialog. OK with nothing
 * selected leaves the dialog open. Cancel returns false and keeps the list.
 */
#include "dialogs/db/select_fields_form.h"
#include "platform/sql_data_set.h"
#include "tests/designer/modal_script.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

class SelectFieldsTest : public ModalTest {};

TEST_F(SelectFieldsTest, NamesComeInListOrderAndOKWaitsForASelection) {
    QTemporaryDir dir;
    {
        TSqliteDb sqlite(dir.filePath(QStringLiteral("s.db")));
        QSqlDatabase& db = sqlite.Db();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t(a INTEGER, b TEXT, c REAL)"));
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("t");

        // Seeded with "kept" so the false results can be seen to leave the list alone.
        QStringList strings{"kept"};
        EXPECT_FALSE(SelectFields(nullptr, strings));
        EXPECT_FALSE(SelectFields(&table, strings));  // closed: no dialog
        table.Open();
        Modal().ThenOn<TSelectFieldsForm>([](TSelectFieldsForm& form) {
            form.OKButton->click();  // nothing selected: stays open
            EXPECT_NE(form.result(), QDialog::Accepted);
            form.List->item(2)->setSelected(true);
            form.List->item(0)->setSelected(true);
            form.OKButton->click();
        });
        EXPECT_TRUE(SelectFields(&table, strings));
        // Selected c before a, yet the names come back in list order.
        EXPECT_EQ(strings, (QStringList{"a", "c"}));
        Modal().ThenOn<TSelectFieldsForm>([](TSelectFieldsForm& form) {
            form.List->item(1)->setSelected(true);
            form.CancelButton->click();
        });
        EXPECT_FALSE(SelectFields(&table, strings));
        EXPECT_EQ(strings, (QStringList{"a", "c"}));
        table.Close();
    }
}
