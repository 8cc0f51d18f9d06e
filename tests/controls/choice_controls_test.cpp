/*
 * Tests the choice controls by loading each from its stored block, reading the widget through
 * ControlOf, acting on it as a user or program would, and reading the stored block back through
 * Saved. Most tests run a table of cases, each loaded afresh and named with SCOPED_TRACE so a
 * failure shows which case broke. The three helpers turn a list's texts, a combo box's texts and a
 * list's selected rows into lists that compare in one step. The tests show how stored state maps
 * onto Qt state: check state, selected rows, the current index, drop-down size and the colour
 * entries.
 */
#include "controls/choice_controls.h"
#include "model/kinds/choice.h"
#include "tests/controls/control_fixture.h"

#include <QtWidgets/QAbstractItemView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The texts in row order, for comparing a list's items with the stored ones at once.
QStringList listTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

QStringList comboTexts(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

// Sorted so the comparison does not depend on the order in which selectedItems returns the items.
QList<int> selectedRows(const QListWidget& list) {
    QList<int> rows;
    for (const QListWidgetItem* item : list.selectedItems()) rows << list.row(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}
} // namespace

class ChoiceControls : public ControlTest {};

// State decides what is shown, whatever Checked says, and a stored grayed state shows even when
// AllowGrayed is off.
TEST_F(ChoiceControls, CheckBoxShowsItsStoredState) {
    const struct {
        const char* name;
        bool checked;
        TCheckBoxState state;
        bool allowGrayed;
        Qt::CheckState shown;
    } cases[] = {
        {"grayed decides over checked", true, cbGrayed, false, Qt::PartiallyChecked},
        {"grayed allowed", false, cbGrayed, true, Qt::PartiallyChecked},
        {"checked", true, cbChecked, false, Qt::Checked},
        {"unchecked decides over checked", true, cbUnchecked, false, Qt::Unchecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZxCheckBoxBlock block;
        block.Checked = c.checked;
        block.State = c.state;
        block.AllowGrayed = c.allowGrayed;
        auto object = Load(otCheckBox, block);
        EXPECT_EQ(ControlOf<TZxCheckBox>(*object).checkState(), c.shown);
    }
}

TEST_F(ChoiceControls, CheckBoxClicksGrayOnlyWhenAllowed) {
    TZxCheckBoxBlock block;
    block.Caption = QStringLiteral("Agree");
    block.Alignment = caCaptionLeftOfBox;
    block.State = cbGrayed;
    auto object = Load(otCheckBox, block);
    auto& box = ControlOf<TZxCheckBox>(*object);
    EXPECT_EQ(box.text(), QStringLiteral("Agree"));
    // stored grayed without AllowGrayed: clicks go to checked and unchecked only
    box.click();
    EXPECT_EQ(box.checkState(), Qt::Checked);
    box.click();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    box.click();
    EXPECT_EQ(box.checkState(), Qt::Checked);
    // Saved reads the widget back: both Checked and State follow the last click.
    auto saved = Saved<TZxCheckBoxBlock>(*object);
    EXPECT_TRUE(saved.Checked);
    EXPECT_EQ(saved.State, cbChecked);

    block.AllowGrayed = true;
    block.State = cbUnchecked;
    block.Alignment = caCaptionRightOfBox;
    auto allowed = Load(otCheckBox, block);
    auto& tri = ControlOf<TZxCheckBox>(*allowed);
    // Qt's three-state order goes from unchecked to partially checked, so one click grays the box.
    tri.click();
    EXPECT_EQ(tri.checkState(), Qt::PartiallyChecked);
    saved = Saved<TZxCheckBoxBlock>(*allowed);
    EXPECT_FALSE(saved.Checked);  // a grayed box is not checked
    EXPECT_EQ(saved.State, cbGrayed);
}

// The click and the new caption happen on the widget, and Saved must pick both up.
TEST_F(ChoiceControls, RadioButtonStoresItsCheckAndCaption) {
    TZxRadioButtonBlock block;
    block.Caption = QStringLiteral("Yes");
    block.Checked = false;
    auto object = Load(otRadioButton, block);
    auto& radio = ControlOf<TZxRadioButton>(*object);
    EXPECT_EQ(radio.text(), QStringLiteral("Yes"));
    EXPECT_FALSE(radio.isChecked());
    radio.click();
    radio.setText(QStringLiteral("Oui"));
    const auto saved = Saved<TZxRadioButtonBlock>(*object);
    EXPECT_TRUE(saved.Checked);
    EXPECT_EQ(saved.Caption, QStringLiteral("Oui"));
}

// An index outside the items selects nothing and stores -1; with multiple selection the stored
// index is both selected and current.
TEST_F(ChoiceControls, ListBoxAppliesTheStoredIndex) {
    const QStringList abc = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const struct {
        const char* name;
        bool multiSelect;
        int32_t index;
        QList<int> selected;
        int current;
    } cases[] = {
        {"outside the items", false, 5, {}, -1},
        {"outside the items, multiple", true, 5, {}, -1},
        {"none", false, -1, {}, -1},
        {"one item", false, 2, {2}, 2},
        {"multiple: selected and focused", true, 1, {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZxListBoxBlock block;
        block.Items = abc;
        block.MultiSelect = c.multiSelect;
        block.ItemIndex = c.index;
        auto object = Load(otListBox, block);
        auto& list = ControlOf<TZxListBox>(*object);
        EXPECT_EQ(listTexts(list), abc);
        EXPECT_EQ(selectedRows(list), c.selected);
        EXPECT_EQ(list.currentRow(), c.current);
        EXPECT_EQ(list.ItemIndex(), c.current);
        EXPECT_EQ(list.selectionMode(),
                  c.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        EXPECT_EQ(Saved<TZxListBoxBlock>(*object).ItemIndex, c.current);
    }
}

// Values are matched to items by index; an item with no value of its own, as B here, gives its
// text as the database value.
TEST_F(ChoiceControls, ListAndComboBoxValuesForDatabaseCommands) {
    TZxComboBoxBlock combo;
    combo.Items = {QStringLiteral("A"), QStringLiteral("B")};
    combo.Values = {QStringLiteral("1")};
    auto comboObject = Load(otComboBox, combo);
    auto& box = ControlOf<TZxComboBox>(*comboObject);
    EXPECT_EQ(box.currentIndex(), -1);  // no stored index: nothing picked
    EXPECT_EQ(box.DatabaseValue(), QString());
    box.setCurrentIndex(0);
    EXPECT_EQ(box.DatabaseValue(), QStringLiteral("1"));
    box.setCurrentIndex(1);
    EXPECT_EQ(box.DatabaseValue(), QStringLiteral("B"));

    TZxListBoxBlock list;
    list.Items = combo.Items;
    list.Values = combo.Values;
    list.ItemIndex = 0;
    auto listObject = Load(otListBox, list);
    auto& lb = ControlOf<TZxListBox>(*listObject);
    EXPECT_EQ(lb.DatabaseValue(), QStringLiteral("1"));
    // Moving the index changes the value at once, with no further call.
    lb.SetItemIndex(1);
    EXPECT_EQ(lb.DatabaseValue(), QStringLiteral("B"));
    lb.SetItemIndex(-1);
    EXPECT_EQ(lb.DatabaseValue(), QString());
    // After clear no item is left, so the value is empty as for no index.
    lb.clear();
    EXPECT_EQ(lb.DatabaseValue(), QString());
}

// The stored index 7 lies beyond the three items, so nothing is picked; the stored height of 193
// gives way to the box's natural height while the width is kept.
TEST_F(ChoiceControls, ComboBoxIsADropDownListAtItsNaturalHeight) {
    TZxComboBoxBlock block;
    block.Items = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    block.DropDownCount = 2;
    block.ItemIndex = 7;
    auto object = Load(otComboBox, block, {0, 0, 193, 193});
    auto& box = ControlOf<TZxComboBox>(*object);
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.maxVisibleItems(), 2);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_LT(box.height(), 100);
    EXPECT_EQ(box.width(), 193);

    int changes = 0;
    // OnChange must run once per change of index, with the box itself as sender.
    box.OnChange = [&](QWidget* sender) {
        EXPECT_EQ(sender, &box);
        ++changes;
    };
    box.setCurrentIndex(2);
    EXPECT_EQ(changes, 1);
}

// A combo box makes its drop-down list only when the list is first shown,
// in the box's font, and measures itself as a plain Qt combo box of that
// font does, at its first font and at a later one.
TEST_F(ChoiceControls, AComboBoxMakesItsListWhenShownAndInItsFont) {
    TZxComboBoxBlock block;
    block.Items = {QStringLiteral("alpha"), QStringLiteral("beta")};
    block.Font.Size = 24;
    auto object = Load(otComboBox, block);
    auto& box = ControlOf<TZxComboBox>(*object);
    // Before the popup is first shown the box has no item view among its children.
    EXPECT_EQ(box.findChild<QAbstractItemView*>(), nullptr);

    // Builds a fresh Qt combo box with the same items in the box's current font on each call, so
    // it measures the font at that moment.
    const auto plainHeight = [&box] {
        QComboBox plain;
        plain.addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
        plain.setFont(box.font());
        return plain.sizeHint().height();
    };
    EXPECT_EQ(box.height(), plainHeight());

    box.showPopup();
    ASSERT_NE(box.findChild<QAbstractItemView*>(), nullptr);
    // Both the view and the window holding it must use the box's font size.
    EXPECT_EQ(box.view()->font().pointSize(), box.font().pointSize());
    EXPECT_EQ(box.view()->window()->font().pointSize(), box.font().pointSize());
    box.hidePopup();

    // a later font, the list made: as Qt does it
    const int large = box.height();
    // The font is changed on the stored properties and applied again; the cast takes the object's
    // properties as a combo box block.
    static_cast<TZxComboBoxBlock&>(*object->Properties).Font.Size = 8;
    box.ApplyProperties();
    EXPECT_LT(box.height(), large);
    EXPECT_EQ(box.height(), plainHeight());
    EXPECT_EQ(box.view()->font().pointSize(), box.font().pointSize());
}

// The style's own entries come first; names[c.entries - 1] is the last of them, whatever may
// follow.
TEST_F(ChoiceControls, ColorBoxListsTheEntriesOfItsStyle) {
    const struct {
        const char* name;
        uint8_t style;
        int entries;
        const char* first;
        const char* last;
    } cases[] = {
        {"standard", cbsStandardColors, 16, "clBlack", "clWhite"},
        {"standard, pretty", cbsStandardColors | cbsPrettyNames, 16, "Black", "White"},
        {"extended", cbsExtendedColors | cbsPrettyNames, 4, "Money Green", "Medium Gray"},
        {"system", cbsSystemColors, 30, "clScrollBar", "clMenuBar"},
        {"none and default", cbsIncludeNone | cbsIncludeDefault | cbsPrettyNames, 2, "None", "Default"},
        {"custom first", cbsCustomColor | cbsStandardColors | cbsIncludeNone, 18, "Custom...", "clNone"},
    };
    // Each case selects black, which every style without black may have to add as an extra entry
    // at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZxColorBoxBlock block;
        block.Style = c.style;
        block.Selected = clBlack;
        auto object = Load(otColorBox, block);
        auto& box = ControlOf<TZxColorBox>(*object);
        const QStringList names = comboTexts(box);
        // a colour the list lacks may add an entry at the end: count the style's own
        ASSERT_GE(names.size(), c.entries);
        EXPECT_EQ(names.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(names[c.entries - 1], QString::fromLatin1(c.last));
        EXPECT_FALSE(box.itemIcon(0).isNull());  // each entry shows a swatch
    }
}

// The default style lists the standard colours by their cl names, so red shows as clRed.
TEST_F(ChoiceControls, ColorBoxShowsAndStoresTheSelectedColour) {
    TZxColorBoxBlock block;
    block.Selected = clRed;
    block.DropDownCount = 5;
    auto object = Load(otColorBox, block);
    auto& box = ControlOf<TZxColorBox>(*object);
    EXPECT_EQ(box.Selected(), clRed);
    EXPECT_EQ(box.currentText(), QStringLiteral("clRed"));
    EXPECT_EQ(box.maxVisibleItems(), 5);

    // the user picks another colour
    int changes = 0;
    box.OnChange = [&](QWidget*) { ++changes; };
    // Picking by the entry's text goes through setCurrentIndex, which must raise OnChange once and
    // store blue.
    box.setCurrentIndex(box.findText(QStringLiteral("clBlue")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Saved<TZxColorBoxBlock>(*object).Selected, clBlue);

    // a colour the list lacks selects nothing, and is kept
    const int listed = box.count();
    // The colour is not listed: no entry is added or selected, yet Saved keeps the colour.
    box.SetSelected(RGB(1, 2, 3));
    EXPECT_EQ(box.count(), listed);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());
    EXPECT_EQ(Saved<TZxColorBoxBlock>(*object).Selected, RGB(1, 2, 3));
}

// The custom entry takes only colours that have no entry of their own, and it stays at index 0.
TEST_F(ChoiceControls, ColorBoxCustomEntryTakesColoursTheListLacks) {
    TZxColorBoxBlock block;
    block.Style = cbsCustomColor | cbsStandardColors;
    // a listed colour picks its own entry, never the custom one
    auto listed = Load(otColorBox, block);
    EXPECT_EQ(ControlOf<TZxColorBox>(*listed).currentText(), QStringLiteral("clBlack"));

    block.Selected = RGB(10, 20, 30);
    auto object = Load(otColorBox, block);
    auto& box = ControlOf<TZxColorBox>(*object);
    // The 16 standard colours plus the custom entry at index 0 make 17, with the unlisted colour
    // kept in the custom entry.
    EXPECT_EQ(box.count(), 17);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.Selected(), RGB(10, 20, 30));
    // black is listed: its own entry, not the custom one
    box.SetSelected(clBlack);
    EXPECT_EQ(box.currentText(), QStringLiteral("clBlack"));
    box.SetSelected(RGB(10, 20, 30));
    EXPECT_EQ(box.currentIndex(), 0);
    // Going back and forth between listed and unlisted colours never adds entries.
    EXPECT_EQ(box.count(), 17);
}

TEST_F(ChoiceControls, ListAndComboBoxesStoreTheirItemsAndValues) {
    TZxListBoxBlock list;
    list.Items = {QStringLiteral("one"), QStringLiteral("two")};
    list.Values = {QStringLiteral("1"), QStringLiteral("2")};
    list.DataSetName = QStringLiteral("qry");
    auto listObject = Load(otListBox, list);
    auto& lb = ControlOf<TZxListBox>(*listObject);
    // The item is added and its value appended straight on the widget; Saved must return both with
    // the index and the data set name.
    lb.addItem(QStringLiteral("three"));
    lb.Values << QStringLiteral("3");
    lb.SetItemIndex(2);
    const auto savedList = Saved<TZxListBoxBlock>(*listObject);
    EXPECT_EQ(savedList.Items, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(savedList.Values, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(savedList.ItemIndex, 2);
    EXPECT_EQ(savedList.DataSetName, QStringLiteral("qry"));

    TZxComboBoxBlock combo;
    combo.Items = list.Items;
    combo.ItemIndex = 1;
    auto comboObject = Load(otComboBox, combo);
    auto& box = ControlOf<TZxComboBox>(*comboObject);
    EXPECT_EQ(box.currentIndex(), 1);
    // Removing item 0 moves the current item "two" to index 0, so the stored index follows it.
    box.removeItem(0);
    box.Values = {QStringLiteral("only")};
    const auto savedCombo = Saved<TZxComboBoxBlock>(*comboObject);
    EXPECT_EQ(savedCombo.Items, (QStringList{"two"}));
    EXPECT_EQ(savedCombo.Values, (QStringList{"only"}));
    EXPECT_EQ(savedCombo.ItemIndex, 0);
}
