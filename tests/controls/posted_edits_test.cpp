// What is being typed reaches every post: the grid's open cell editor and a
// data-aware control being edited are written first, from whichever side the
// post or the move comes; a value the field refuses posts nothing.

#include "controls/data_aware_controls.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "tests/controls/data_controls_fixture.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtTest/QTest>

namespace {
class PostedEdits : public DataControlTest {
protected:
    // Opens the cell editor of the current record's column and types text into it.
    QLineEdit* typeIntoCell(TZxDBGrid& grid, int column, const QString& text) {
        const QModelIndex cell = grid.GridModel().index(Items->RecNo() - 1, column);
        grid.setCurrentIndex(cell);
        auto* delegate = dynamic_cast<TDBGridDelegate*>(grid.itemDelegate());
        if (!delegate || !delegate->OpenEditor() || !delegate->OpenEditor()->isVisible()) grid.edit(cell);
        auto* editor = delegate ? qobject_cast<QLineEdit*>(delegate->OpenEditor()) : nullptr;
        if (!editor) return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }
};
} // namespace

TEST_F(PostedEdits, EveryPostTakesTheOpenCellEditorAndARefusedValuePostsNothing) {
    TZxDBGridBlock g;
    g.DataSetName = QStringLiteral("Items");
    auto gridObject = Load(otDBGrid, g, {0, 0, 400, 200});
    auto& grid = ControlOf<TZxDBGrid>(*gridObject);
    Bind(&grid);
    TZxDBNavigatorBlock n;
    n.DataSetName = QStringLiteral("Items");
    auto navObject = Load(otDBNavigator, n, {0, 210, 289, 25});
    auto& nav = ControlOf<TZxDBNavigator>(*navObject);
    Bind(&nav);
    page.show();

    // typing into a shown record edits it; a post command and a move take the text
    ASSERT_TRUE(typeIntoCell(grid, 1, QStringLiteral("Ann")));
    EXPECT_EQ(Items->State(), dsEdit);
    Items->Post();
    EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 1").toString(), QStringLiteral("Ann"));
    ASSERT_TRUE(typeIntoCell(grid, 1, QStringLiteral("Abe")));
    Items->Next();
    EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 1").toString(), QStringLiteral("Abe"));
    EXPECT_EQ(Items->RecNo(), 2);

    // a number the field refuses: its error once, nothing posted, the text kept
    QLineEdit* editor = typeIntoCell(grid, 3, QStringLiteral("abc"));
    ASSERT_TRUE(editor);
    TestDialogs().Expect(QStringLiteral("Error"));
    nav.Button(nbPost)->click();
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    EXPECT_EQ(Items->State(), dsEdit);
    EXPECT_EQ(Items->RecNo(), 2);
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 2").toDouble(), 2);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_THROW(Items->Next(), EDatabaseError);  // a move does not post it either
    EXPECT_EQ(Items->RecNo(), 2);
    editor->setText(QStringLiteral("4.5"));
    nav.Button(nbPost)->click();
    EXPECT_EQ(Items->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 2").toDouble(), 4.5);

    // a new record typed into a cell, posted by the navigator without leaving the cell
    nav.Button(nbInsert)->click();
    ASSERT_TRUE(typeIntoCell(grid, 1, QStringLiteral("Dee")));
    nav.Button(nbPost)->click();
    EXPECT_EQ(Items->State(), dsBrowse);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items WHERE name = 'Dee'").toInt(), 1);
}

TEST_F(PostedEdits, ARefusedValueInAnEditStopsThePostCommand) {
    TZxDBEditBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("price");
    auto object = Load(otDBEdit, b);
    auto& edit = ControlOf<TZxDBEdit>(*object);
    Bind(&edit);
    page.show();
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    // the caller shows the field's error; the edit shows none of its own
    EXPECT_THROW(Items->Post(), EDatabaseError);
    EXPECT_EQ(Items->State(), dsEdit);
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 1").toDouble(), 1.5);
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    Items->Cancel();
}
