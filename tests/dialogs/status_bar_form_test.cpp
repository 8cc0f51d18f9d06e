// The status-bar panels editor: rows, naming and what OK writes back.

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
using StatusBarEditor = ModalTest;

// The three panels differ in alignment, caption and width, so any mix-up of fields or of order
// makes a comparison fail.
std::vector<TStatusPanel> threePanels() {
    return {{taLeftJustify, QStringLiteral("one"), 40}, {taRightJustify, QStringLiteral("two"), 60},
            {taCenter, QStringLiteral("three"), 80}};
}
} // namespace

// OK without edits returns false. Adding then deleting a row counts as a change and returns true,
// yet the written panels equal the originals.
TEST_F(StatusBarEditor, OkWithoutChangeIsFalseAndAddThenDeleteRebuildsTheSame) {
    std::vector<TStatusPanel> panels = threePanels();
    Modal().ThenOn<TStatusBarForm>([](TStatusBarForm& f) { f.OkButton->click(); });
    EXPECT_FALSE(EditStatusBar(panels));

    Modal().ThenOn<TStatusBarForm>([](TStatusBarForm& f) {
        f.AddButton->click();
        // Delete removes the freshly added row, since the result below matches the three original
        // panels.
        f.DeleteButton->click();
        f.OkButton->click();
    });
    EXPECT_TRUE(EditStatusBar(panels));
    EXPECT_EQ(panels, threePanels());
}

// The rows show alignment names, selecting a row fills the edit fields, and a panel added after a
// delete takes its name from the rows present.
TEST_F(StatusBarEditor, RowsShowAlignmentNamesAndNamesFollowTheRowCount) {
    std::vector<TStatusPanel> panels = threePanels();
    Modal().ThenOn<TStatusBarForm>([](TStatusBarForm& f) {
        EXPECT_EQ(f.ListView1->topLevelItem(1)->text(2), QStringLiteral("Right"));
        EXPECT_EQ(f.ListView1->topLevelItem(2)->text(2), QStringLiteral("Center"));
        // With no row selected, the caption field stays disabled.
        EXPECT_FALSE(f.CaptionEdit->isEnabled());
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
        EXPECT_EQ(f.CaptionEdit->text(), QStringLiteral("two"));
        EXPECT_EQ(f.AlignmentBox->currentText(), QStringLiteral("Right"));
        EXPECT_EQ(f.WidthEdit->value(), 60);
        // Filling the fields from a selected row does not set Changed.
        EXPECT_FALSE(f.Changed);
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/status_bar_editor.png"));
        // Deleting "two" leaves two rows. The row added next appears third and its caption
        // defaults to Panel2.
        f.DeleteButton->click();
        f.AddButton->click();
        EXPECT_EQ(f.ListView1->topLevelItem(2)->text(0), QStringLiteral("Panel2"));
        EXPECT_EQ(f.ListView1->topLevelItem(1)->text(0), QStringLiteral("Panel2"));
        EXPECT_EQ(f.CaptionEdit->text(), QStringLiteral("Panel2"));
        f.AlignmentBox->setCurrentText(QStringLiteral("Center"));
        f.WidthEdit->setValue(77);
        f.CaptionEdit->setText(QStringLiteral("new"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditStatusBar(panels));
    ASSERT_EQ(panels.size(), 3u);
    // "two" was deleted, so the result holds "one", "three" and then the new panel with the
    // alignment, caption and width typed in.
    EXPECT_EQ(panels[0], threePanels()[0]);
    EXPECT_EQ(panels[1], threePanels()[2]);
    EXPECT_EQ(panels[2], (TStatusPanel{taCenter, QStringLiteral("new"), 77}));
}

// Clear empties the rows, but Cancel returns false and leaves the vector exactly as it was.
TEST_F(StatusBarEditor, CancelAfterChangesKeepsThePanels) {
    std::vector<TStatusPanel> panels = threePanels();
    Modal().ThenOn<TStatusBarForm>([](TStatusBarForm& f) {
        f.ClearButton->click();
        EXPECT_EQ(f.ListView1->topLevelItemCount(), 0);
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditStatusBar(panels));
    EXPECT_EQ(panels, threePanels());
}
