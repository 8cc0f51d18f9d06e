// Behaviour of the grid's, the navigator's and the data-aware controls'
// blocks beyond what the kind-block suite checks for every kind.

#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "tests/model/block_visitors.h"
#include "tests/model/fixtures.h"

#include <gtest/gtest.h>

namespace {
// The grid's option word: after the version (4), the web fields (21), border
// (1), colour (4), empty data-set name (4), fixed colour (4) and font (26).
constexpr qsizetype kGridOptionsAt = 4 + 21 + 1 + 4 + 4 + 4 + 26;
} // namespace

class DataControlBlocks : public ModelTest {};

// The three flags together make the word 0x002C, so the hex reads "2c00": the two bytes at
// kGridOptionsAt hold the low byte first. The navigator's four buttons fill the low four bits,
// 0x000F, which are the block's last two bytes, "0f00".
TEST_F(DataControlBlocks, StoredBitSetsOfGridOptionsAndNavigatorButtons) {
    TZxDBGridBlock grid;
    grid.Options = dgTitles | dgIndicator | dgColLines;
    EXPECT_EQ(BlockBytes(grid).mid(kGridOptionsAt, 2).toHex(), QByteArray("2c00"));
    EXPECT_EQ(Reloaded(grid).Options, dgTitles | dgIndicator | dgColLines);

    TZxDBNavigatorBlock navigator;
    navigator.VisibleButtons = (1 << nbFirst) | (1 << nbPrior) | (1 << nbNext) | (1 << nbLast);
    EXPECT_EQ(BlockBytes(navigator).right(2).toHex(), QByteArray("0f00"));
}

// A grid with no columns ends with a zero four-byte column count, and reading that back leaves
// Columns empty rather than building columns from the data set's fields.
TEST_F(DataControlBlocks, GridColumnsComeBackInOrderAndNoneMeansFieldColumns) {
    TZxDBGridBlock grid;
    EXPECT_EQ(BlockBytes(grid).right(4).toHex(), QByteArray("00000000"));
    EXPECT_TRUE(Reloaded(grid).Columns.empty());

    for (const char* name : {"Name", "Price"}) {
        TDBGridColumn c;
        c.FieldName = QString::fromLatin1(name);
        c.TitleCaption = QStringLiteral("Title of %1").arg(name);
        c.PickList = {QStringLiteral("a"), QStringLiteral("b")};
        c.Alignment = taRightJustify;
        grid.Columns.push_back(c);
    }
    // Two columns are written and read back. Index 0 must be "Name", which checks their order, and
    // each column's title, pick list and alignment must survive.
    const auto back = Reloaded(grid);
    ASSERT_EQ(back.Columns.size(), 2u);
    EXPECT_EQ(back.Columns[0].FieldName, QStringLiteral("Name"));
    EXPECT_EQ(back.Columns[1].TitleCaption, QStringLiteral("Title of Price"));
    EXPECT_EQ(back.Columns[1].PickList, (QStringList{"a", "b"}));
    EXPECT_EQ(back.Columns[0].Alignment, taRightJustify);
}

// The trailing column count becomes "ffffff7f", which is 0x7FFFFFFF read low byte first and far
// more than the bytes left. The load must fail with one box from the grid's read site and add no
// column, so the count is checked against the remaining bytes before any column is read.
TEST_F(DataControlBlocks, AColumnCountBeyondTheBytesLeftFailsWithoutReadingOn) {
    TZxDBGridBlock grid;
    QByteArray bytes = BlockBytes(grid);
    bytes.replace(bytes.size() - 4, 4, QByteArray::fromHex("ffffff7f"));
    // AllowAny lets the error box be recorded in Shown() instead of failing the test as an
    // unexpected box.
    TestDialogs().AllowAny();
    TMemoryStream in(bytes);
    TZxDBGridBlock back;
    EXPECT_FALSE(back.LoadFromStream(in));
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), TZxDBGridBlock::kReadSite);
    EXPECT_TRUE(back.Columns.empty());
}

// WriteOlderBlock writes the version 0 layout, which has no bytes for the web fields. Whatever the
// mutator put in them, the reader must keep the listed defaults: 10 rows, from start, no colour,
// use size and grid lines.
TEST_F(DataControlBlocks, VersionZeroGridKeepsTheWebDefaults) {
    TZxDBGridBlock grid;
    TFieldMutator mutate;
    grid.Fields(mutate);
    TMemoryStream in(WriteOlderBlock(grid, 0));
    TZxDBGridBlock back;
    ASSERT_TRUE(back.LoadFromStream(in));
    EXPECT_EQ(back.WebRowLimit, 10);
    EXPECT_TRUE(back.WebFromStart);
    EXPECT_EQ(back.WebRowCurrentColor, kWebNoColor);
    EXPECT_TRUE(back.WebUseSize);
    EXPECT_TRUE(back.WebGridLines);
    EXPECT_EQ(back.DataSetName, grid.DataSetName);  // the rest was read
}

TEST_F(DataControlBlocks, VersionZeroMembersKeepTheirCreationDefaults) {
    // an edit keeps its single empty "OnChange" list
    TZxDBEditBlock edit;
    // With the groups cleared the source has no event list, so the single "OnChange" list found
    // after reading can only come from the block's creation defaults.
    edit.CustomEvents.ActionsGroup.clear();
    edit.DataField = QStringLiteral("Name");
    TMemoryStream e0(WriteOlderBlock(edit, 0));
    TZxDBEditBlock editBack;
    ASSERT_TRUE(editBack.LoadFromStream(e0));
    ASSERT_EQ(editBack.CustomEvents.ActionsGroup.size(), 1u);
    EXPECT_EQ(editBack.CustomEvents.ActionsGroup[0].StringParam, QStringLiteral("OnChange"));
    EXPECT_TRUE(editBack.CustomEvents.ActionsGroup[0].Actions.empty());
    EXPECT_EQ(editBack.DataField, QStringLiteral("Name"));

    // a check box keeps the platform's "True" and "False"
    TZxDBCheckBoxBlock box;
    box.ValueChecked = QStringLiteral("Yes");
    box.ValueUnchecked = QStringLiteral("No");
    TMemoryStream c0(WriteOlderBlock(box, 0));
    TZxDBCheckBoxBlock boxBack;
    ASSERT_TRUE(boxBack.LoadFromStream(c0));
    EXPECT_EQ(boxBack.ValueChecked, QStringLiteral("True"));
    EXPECT_EQ(boxBack.ValueUnchecked, QStringLiteral("False"));
}

// The block starts with the version word (4 bytes), then "Yes" as a count of 3 plus 6 UTF-16
// bytes, then "No" as a count of 2 plus 4 bytes. That puts the alignment at offset 4 + 10 + 8 =
// 22, and dcaLeftJustify is stored there as 0.
TEST_F(DataControlBlocks, CheckBoxValuesComeBeforeItsAlignment) {
    TZxDBCheckBoxBlock box;
    box.ValueChecked = QStringLiteral("Yes");
    box.ValueUnchecked = QStringLiteral("No");
    box.Alignment = dcaLeftJustify;
    const QByteArray bytes = BlockBytes(box);
    // version, "Yes" (4 + 6), "No" (4 + 4), then the alignment byte
    EXPECT_EQ(bytes.mid(4, 18).toHex(), QByteArray("03000000590065007300" "020000004e006f00"));
    EXPECT_EQ(bytes.at(22), 0);
    const auto back = Reloaded(box);
    EXPECT_EQ(back.ValueChecked, QStringLiteral("Yes"));
    EXPECT_EQ(back.ValueUnchecked, QStringLiteral("No"));
}

TEST_F(DataControlBlocks, EveryMemberIsCreatedWithItsSizeAndKind) {
    const struct {
        TObjectType kind;
        int width, height;
    } cases[] = {
        {otDBGrid, 289, 193},      {otDBNavigator, 289, 25},      {otDBText, 97, 17},
        {otDBMemo, 193, 193},      {otDBCheckBox, 97, 17},         {otDBImage, 193, 193},
        {otDBRichText, 193, 193},  {otDBLookupComboBox, 193, 193},
    };
    // SCOPED_TRACE names the kind, so a failure shows which kind of object broke. ASSERT_TRUE ends
    // the test before a null block would be dereferenced.
    for (const auto& c : cases) {
        SCOPED_TRACE(ObjectTypeName(c.kind).toStdString());
        const auto block = CreateKindBlock(c.kind);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->ObjectType(), c.kind);
        EXPECT_EQ(DefaultKindSize(c.kind).Width, c.width);
        EXPECT_EQ(DefaultKindSize(c.kind).Height, c.height);
    }
}
