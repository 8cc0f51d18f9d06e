// The rows that take a list's lines from the text editor: the editor ends
// every line with CR LF, the last one too, and that opens no further item.

#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "tests/property_grid/kind_page_fixture.h"

#include <functional>

class EditorLines : public KindPageTest {};

TEST_F(EditorLines, TheEditorsClosingLineBreakAddsNoItem) {
    struct Case {
        TObjectType kind;
        const char* key;
        std::function<QStringList(TZxObject&)> lines;
    };
    const std::vector<Case> cases = {
        {otListBox, "Items", [](TZxObject& o) { return BlockOf<TZxListBoxBlock>(o).Items; }},
        {otListBox, "Values", [](TZxObject& o) { return BlockOf<TZxListBoxBlock>(o).Values; }},
        {otComboBox, "Items", [](TZxObject& o) { return BlockOf<TZxComboBoxBlock>(o).Items; }},
        {otComboBox, "Values", [](TZxObject& o) { return BlockOf<TZxComboBoxBlock>(o).Values; }},
        {otDBListBox, "Items", [](TZxObject& o) { return BlockOf<TZxDBListBoxBlock>(o).Items; }},
        {otDBComboBox, "Items", [](TZxObject& o) { return BlockOf<TZxDBComboBoxBlock>(o).Items; }},
        {otDBRadioGroup, "Items", [](TZxObject& o) { return BlockOf<TZxDBRadioGroupBlock>(o).Items; }},
        {otDBRadioGroup, "Values", [](TZxObject& o) { return BlockOf<TZxDBRadioGroupBlock>(o).Values; }},
        {otDBNavigator, "ButtonHints", [](TZxObject& o) { return BlockOf<TZxDBNavigatorBlock>(o).Hints; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.key);
        TZxObject& object = Place(c.kind);
        // as the editor gives it back: an empty line inside stays an item
        recorder->text = QStringLiteral("Red\r\n\r\nGreen\r\n");
        EXPECT_TRUE(Press(QString::fromLatin1(c.key)));
        EXPECT_EQ(c.lines(object), (QStringList{"Red", "", "Green"}));
        // and the editor is given the lines as they are, without an empty last one
        recorder->text = QStringLiteral("Red\r\nGreen\r\n");
        EXPECT_TRUE(Press(QString::fromLatin1(c.key)));
        EXPECT_EQ(recorder->textGiven, QStringLiteral("Red\r\n\r\nGreen"));
        EXPECT_EQ(c.lines(object), (QStringList{"Red", "Green"}));
    }
}
