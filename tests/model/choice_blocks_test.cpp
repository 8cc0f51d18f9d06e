// Behaviour of the choice kinds' blocks beyond what the kind-block suite
// checks for every kind.

#include "model/kinds/choice.h"
#include "model/stream_primitives.h"
#include "tests/model/block_visitors.h"
#include "tests/model/fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

class ChoiceBlocks : public ModelTest {};

// The colour box's stored fields are read before its event group, so they must survive when the
// group fails.
TEST_F(ChoiceBlocks, ColorBoxWithABadGroupKeepsWhatCameBeforeIt) {
    TZxColorBoxBlock stored;
    stored.Color = clYellow;
    stored.DropDownCount = 12;
    stored.Font.Name = QStringLiteral("Arial");
    stored.ItemHeight = 20;
    stored.Selected = clRed;
    stored.Style = cbsStandardColors | cbsIncludeNone | cbsPrettyNames;
    stored.TabStop = false;
    stored.CustomEvents.ActionsGroup.clear();
    QByteArray bytes = BlockBytes(stored);
    // the empty group is the last 8 bytes: its version, then no lists
    ASSERT_EQ(bytes.right(8), QByteArray(8, '\0'));
    // Setting the group's version to 1 forges a version this reader rejects.
    bytes[bytes.size() - 8] = 1;

    TestDialogs().Expect(QStringLiteral("Data Error"), QStringLiteral("Invalid data, maybe software version problem."));
    TMemoryStream in(bytes);
    TZxColorBoxBlock back;
    EXPECT_FALSE(back.LoadFromStream(in));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(back.Color, clYellow);
    EXPECT_EQ(back.DropDownCount, 12);
    EXPECT_EQ(back.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(back.ItemHeight, 20);
    EXPECT_EQ(back.Selected, clRed);
    EXPECT_EQ(back.Style, cbsStandardColors | cbsIncludeNone | cbsPrettyNames);
    EXPECT_FALSE(back.TabStop);
    EXPECT_TRUE(back.CustomEvents.ActionsGroup.empty());  // the group reader emptied it first
}

// Checked and State are kept as stored, even though they disagree and AllowGrayed is off, and the
// block re-saves to identical bytes.
TEST_F(ChoiceBlocks, CheckBoxKeepsCheckedAndGrayedStateAsStored) {
    TZxCheckBoxBlock box;
    box.Checked = true;
    box.State = cbGrayed;
    box.AllowGrayed = false;
    const auto back = Reloaded(box);
    EXPECT_TRUE(back.Checked);
    EXPECT_EQ(back.State, cbGrayed);
    EXPECT_EQ(BlockBytes(back), BlockBytes(box));
}

// Each case checks the stored byte at the field's offset, then writes a value outside the
// enumeration there. The load must fail with exactly one dialog, carrying the site number of the
// read that rejected the byte.
TEST_F(ChoiceBlocks, ForgedEnumerationBytesFailWithTheReadSite) {
    // the version (4), an empty caption (4) and the default font (26) come first
    constexpr qsizetype kAfterFont = 34;
    // the version, an empty group (8), five empty texts (20) and the font
    constexpr qsizetype kListAfterFont = 4 + 8 + 20 + 26;
    const struct {
        const char* field;
        TObjectType kind;
        int site;
        qsizetype at;
        char stored, forged;
    } cases[] = {
        {"check box alignment", otCheckBox, 4128, kAfterFont, 1, 2},
        {"check box state", otCheckBox, 4128, kAfterFont + 9, 0, 3},
        {"radio button alignment", otRadioButton, 4126, kAfterFont, 1, 2},
        {"list box border", otListBox, 4122, kListAfterFont + 9, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        const auto block = CreateKindBlock(c.kind);
        TMemoryStream out;
        ASSERT_TRUE(block->SaveToStream(out));
        QByteArray bytes = out.Bytes();
        ASSERT_EQ(bytes[c.at], c.stored);  // the offset is that of the field
        bytes[c.at] = c.forged;
        TMemoryStream in(bytes);
        EXPECT_FALSE(block->LoadFromStream(in));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), c.site);
    }
}

// A CRLF, LF or CR inside an item or value comes back as separate lines.
TEST_F(ChoiceBlocks, AnItemTextWithALineBreakComesBackAsTwoItems) {
    TZxListBoxBlock list;
    list.Items = {QStringLiteral("first\r\nsecond"), QStringLiteral("third")};
    list.Values = {QStringLiteral("1\n2")};
    const auto listBack = Reloaded(list);
    EXPECT_EQ(listBack.Items, (QStringList{"first", "second", "third"}));
    EXPECT_EQ(listBack.Values, (QStringList{"1", "2"}));

    TZxComboBoxBlock combo;
    combo.Items = {QStringLiteral("a\rb")};
    EXPECT_EQ(Reloaded(combo).Items, (QStringList{"a", "b"}));
}

// For each text, the 7 written after it checks where the reader stops. The "stale" entry checks
// that Lines replaces the list. Every entry must match SplitStoredLines in content and also in
// whether it is null or merely empty.
TEST_F(ChoiceBlocks, StoredLinesReadAsTheirTextSplitInMemory) {
    QStringList texts = {"",         "a",      "a\r\n",   "a\r\n\r\nb", "\n",
                         "\r",       "a\rb\r", "a\r\r\nb", "\r\n\n",     "x\ny\rz"};
    // each break at every place of a longer text, among other control
    // characters, letters above U+8000 and a surrogate pair
    const QString around = QStringLiteral("ab\tcd\u000eef\u4e2d\u9fa5gh\U0001F600ij\fkl");
    // Positions run from 0 to size inclusive, so each break is also tried at both ends.
    for (const QString brk : {"\r\n", "\n", "\r"})
        for (qsizetype at = 0; at <= around.size(); ++at) texts << QString(around).insert(at, brk);
    for (const QString& text : texts) {
        TMemoryStream s;
        ASSERT_TRUE(WriteStreamString(s, text));
        s.WriteByte(7);
        s.SetPosition(0);
        QStringList lines{QStringLiteral("stale")};
        TBlockReader(s, 0).Lines(lines);
        const QStringList expected = SplitStoredLines(text);
        EXPECT_EQ(lines, expected) << text.toStdString();
        for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
            EXPECT_EQ(lines[i].isNull(), expected[i].isNull()) << text.toStdString();
        EXPECT_EQ(s.ReadByte(), 7);  // the reader stops right after the text
    }
}

TEST_F(ChoiceBlocks, ListBoxEventListsComeOnlyFromVersionOne) {
    TZxListBoxBlock list;
    EXPECT_TRUE(list.CustomEvents.ActionsGroup.empty());  // created without any list
    list.CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));

    // A block written as version 0 has no event lists, so the group stays empty after loading.
    TMemoryStream v0(WriteOlderBlock(list, 0));
    TZxListBoxBlock old;
    ASSERT_TRUE(old.LoadFromStream(v0));
    EXPECT_TRUE(old.CustomEvents.ActionsGroup.empty());

    const auto v1 = Reloaded(list);
    ASSERT_EQ(v1.CustomEvents.ActionsGroup.size(), 1u);
    EXPECT_EQ(v1.CustomEvents.ActionsGroup[0].StringParam, QStringLiteral("OnChange"));
}

// The value line is used when the index lies within both items and values. The item text is used
// when the index is within items only. Otherwise the result is empty. So index 2 with three values
// but two items gives "".
TEST_F(ChoiceBlocks, SelectedItemValueTakesTheValueLineElseTheItemText) {
    const QStringList ab = {QStringLiteral("A"), QStringLiteral("B")};
    const struct {
        QStringList items, values;
        int index;
        const char* value;
    } cases[] = {
        {ab, {QStringLiteral("1")}, 0, "1"},
        {ab, {QStringLiteral("1")}, 1, "B"},
        {ab, {QStringLiteral("1"), QString()}, 1, ""},  // an empty value line still counts
        {ab, {}, -1, ""},
        {ab, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 2, ""},
        {{}, {QStringLiteral("1")}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SelectedItemValue(c.items, c.values, c.index), QString::fromLatin1(c.value));
    }
}

// A value with no entry in the colour box, including clDefault and system colour 25, is named
// "Custom".
TEST(ColorNames, TheColourBoxNameOfAValueElseCustom) {
    const std::pair<TColor, const char*> cases[] = {
        {clNone, "None"},
        {clBlack, "Black"},
        {clWhite, "White"},
        {RGB(192, 220, 192), "Money Green"},
        {RGB(160, 160, 164), "Medium Gray"},
        {clMenu, "Menu Background"},
        {clHighlight, "Highlight Background"},
        {clMenuBar, "Menu Bar"},
        {RGB(1, 2, 3), "Custom"},
        {clDefault, "Custom"},  // the colour box lists no default entry here
        {SystemColor(25), "Custom"},  // a gap in the system colours
    };
    for (const auto& [color, name] : cases) EXPECT_EQ(GetColorName(color), name) << color;
}
