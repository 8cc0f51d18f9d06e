// OK in the list view column editor keeps what the dialog does not show of
// the columns that stay.

#include "dialogs/list_column_form.h"
#include "tests/designer/modal_script.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {
using ColumnFields = ModalTest;

// Checks that OK in the list view column editor writes back every field of the columns that stay,
// including fields the dialog has no control for. column sets MinWidth, MaxWidth, ImageIndex and
// Tag from tag, so each column differs (for tag 2: 22, 202, 2 and 2). A field copied from the
// wrong column or reset to a default would therefore fail.
TListColumn column(const QString& caption, int tag) {
    TListColumn c;
    c.Caption = caption;
    c.Width = 80;
    c.MinWidth = 20 + tag;
    c.MaxWidth = 200 + tag;
    c.AutoSize = true;
    c.ImageIndex = tag;
    c.Tag = tag;
    return c;
}
} // namespace

TEST_F(ColumnFields, ColumnsThatStayKeepTheirHiddenFields) {
    std::vector<TListColumn> columns = {column(QStringLiteral("A"), 1), column(QStringLiteral("B"), 2),
                                        column(QStringLiteral("C"), 3)};
    // B goes, A gets a new caption, and a new column comes last
    Modal().ThenOn<TListColumnForm>([](TListColumnForm& f) {
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
        f.DeleteButton->click();
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.CaptionEdit->setText(QStringLiteral("A2"));
        f.AddButton->click();
        f.OkButton->click();
    });
    ASSERT_TRUE(EditListViewColumn(columns));
    ASSERT_EQ(columns.size(), 3u);
    // The added column is a default TListColumn with only the caption and width that Add gives, so
    // its other fields must be the type's defaults.
    TListColumn a = column(QStringLiteral("A2"), 1), c = column(QStringLiteral("C"), 3), added;
    added.Caption = QStringLiteral("New Column");
    added.Width = 100;
    // Each field is compared on its own, and the caption is traced so a failure names the column.
    for (auto [got, expected] : {std::pair{columns[0], a}, {columns[1], c}, {columns[2], added}}) {
        SCOPED_TRACE(expected.Caption.toStdString());
        EXPECT_EQ(got.Caption, expected.Caption);
        EXPECT_EQ(got.Width, expected.Width);
        EXPECT_EQ(got.MinWidth, expected.MinWidth);
        EXPECT_EQ(got.MaxWidth, expected.MaxWidth);
        EXPECT_EQ(got.AutoSize, expected.AutoSize);
        EXPECT_EQ(got.ImageIndex, expected.ImageIndex);
        EXPECT_EQ(got.Tag, expected.Tag);
    }
}
