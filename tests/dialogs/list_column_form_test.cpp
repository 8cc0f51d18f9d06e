// The list view column editor: new rows, alignments and what OK writes back.

#include "dialogs/list_column_form.h"
#include "dialogs/status_bar_form.h"
#include "tests/designer/modal_script.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

namespace {
using ColumnEditor = ModalTest;

// Exercises the list view column editor, and in the last test the status bar panel editor. Both
// run through scripted modal runs of EditListViewColumn and EditStatusBar, which return true only
// when OK confirms a change. column sets just caption, alignment and width. The last test shares
// one check callback, which takes both forms as TCaptionRowsForm.
TListColumn column(const QString& caption, TColumnAlignment alignment, int width) {
    TListColumn c;
    c.Caption = caption;
    c.Alignment = alignment;
    c.Width = width;
    return c;
}
} // namespace

TEST_F(ColumnEditor, NewColumnAndCenterRoundTrip) {
    std::vector<TListColumn> columns = {column(QStringLiteral("Name"), caCenter, 120)};
    Modal().ThenOn<TListColumnForm>([](TListColumnForm& f) {
        // The second column of the row shows the alignment as text.
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), QStringLiteral("Center"));
        // A new row starts as "New Column", left aligned and 100 wide.
        f.AddButton->click();
        EXPECT_EQ(f.CaptionEdit->text(), QStringLiteral("New Column"));
        EXPECT_EQ(f.AlignmentBox->currentText(), QStringLiteral("Left"));
        EXPECT_EQ(f.WidthEdit->value(), 100);
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/list_column_editor.png"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditListViewColumn(columns));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Caption, QStringLiteral("Name"));
    EXPECT_EQ(columns[0].Alignment, caCenter);
    EXPECT_EQ(columns[0].Width, 120);
    EXPECT_EQ(columns[1].Caption, QStringLiteral("New Column"));
    EXPECT_EQ(columns[1].Alignment, caLeft);
    EXPECT_EQ(columns[1].Width, 100);
}

TEST_F(ColumnEditor, OkUnchangedAndCancelKeepTheColumns) {
    std::vector<TListColumn> columns = {column(QStringLiteral("A"), caRight, 60)};
    // OK with nothing touched reports no change.
    Modal().ThenOn<TListColumnForm>([](TListColumnForm& f) { f.OkButton->click(); });
    EXPECT_FALSE(EditListViewColumn(columns));
    Modal().ThenOn<TListColumnForm>([](TListColumnForm& f) {
        // Clear then Cancel leaves the single right-aligned column as it was.
        f.ClearButton->click();
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditListViewColumn(columns));
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].Alignment, caRight);
}

// With no row selected the greyed boxes show nothing, the width too; a row
// selected again, its width of 1 included, shows in them.
TEST_F(ColumnEditor, TheGreyedBoxesAreEmptyWithoutARow) {
    const auto check = [](TCaptionRowsForm& f) {
        ASSERT_TRUE(f.ListView1->selectedItems().isEmpty());
        // All three boxes are disabled while no row is selected.
        for (QWidget* box : {static_cast<QWidget*>(f.CaptionEdit), static_cast<QWidget*>(f.AlignmentBox),
                             static_cast<QWidget*>(f.WidthEdit)})
            EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(f.CaptionEdit->text(), QString());
        EXPECT_EQ(f.AlignmentBox->currentText(), QString());
        // The width box shows empty text rather than a number.
        EXPECT_EQ(f.WidthEdit->text(), QString());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/exact_caption_rows_%1.png").arg(f.objectName()));
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        // Selecting the row fills the boxes again, the width of 1 included, and clearing the
        // selection empties them once more.
        EXPECT_EQ(f.WidthEdit->text(), QStringLiteral("1"));
        f.ListView1->clearSelection();
        EXPECT_EQ(f.WidthEdit->text(), QString());
        f.CancelButton->click();
    };
    QDir().mkpath(QuellScreenshotDir());
    std::vector<TListColumn> columns = {column(QStringLiteral("Narrow"), caLeft, 1)};
    Modal().ThenOn<TListColumnForm>(check);
    EXPECT_FALSE(EditListViewColumn(columns));
    // Alignment, text and width of a single panel, so the status bar form shows the same narrow
    // row.
    std::vector<TStatusPanel> panels = {{taLeftJustify, QStringLiteral("Narrow"), 1}};
    Modal().ThenOn<TStatusBarForm>(check);
    EXPECT_FALSE(EditStatusBar(panels));
}
