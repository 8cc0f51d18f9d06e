// The colour picker: its palette, its readout and where a colour can come from.

#include "designer/pickers/color_picker.h"
#include "controls/choice_controls.h"
#include "tests/designer/modal_script.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
// The centre of a palette cell.
QPoint Cell(int row, int column) { return {column * 35 + 17, row * 30 + 15}; }
} // namespace

using ColorPickerTest = ModalTest;

// The image is expected at 350 by 210, which with the 35 by 30 spacing of Cell gives ten columns
// and seven rows. Each cell's centre must hold its table entry, and both its top-left pixel and
// its bottom-right pixel (offsets 34 across, 29 down) must be the border colour.
TEST(ColorPalette, CellsHoldTheTableColoursFramedInColourOne) {
    const QImage image = PaintColorPalette();
    ASSERT_EQ(image.size(), QSize(350, 210));
    for (int row = 0; row < kColorPaletteRows; ++row)
        for (int column = 0; column < kColorPaletteColumns; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            // The alpha byte is masked off so that only the RGB part is compared.
            EXPECT_EQ(image.pixel(Cell(row, column)) & 0xFFFFFF, kColorPaletteRgb[row][column]);
            EXPECT_EQ(image.pixel(column * 35, row * 30) & 0xFFFFFF, 0x010000u) << "cell border";
            EXPECT_EQ(image.pixel(column * 35 + 34, row * 30 + 29) & 0xFFFFFF, 0x010000u) << "cell border";
        }
}

// The channels are decimal while the hex shows the stored value, red in the lowest byte: RGB(0x12,
// 0x34, 0x56) reads 18, 52, 86 but HEX 00563412.
TEST(ColorPalette, ReadoutShowsChannelsOfTheRgbAndHexOfTheValue) {
    struct Case {
        TColor color;
        const char* readout;
    };
    // For a system colour the channels come from the colour that index 15 resolves to on this
    // machine, so that expected text is built at run time.
    const TColor face = GetSysColor(15);
    const QString faceReadout = QStringLiteral("R: %1 G: %2 B: %3  HEX: FF00000F")
                                    .arg(GetRValue(face)).arg(GetGValue(face)).arg(GetBValue(face));
    const Case cases[] = {
        {clRed, "R: 255 G: 0 B: 0  HEX: 000000FF"},
        {RGB(0x12, 0x34, 0x56), "R: 18 G: 52 B: 86  HEX: 00563412"},
        {clBlack, "R: 0 G: 0 B: 0  HEX: 00000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorReadout(c.color), QString::fromLatin1(c.readout));
    EXPECT_EQ(ColorReadout(clBtnFace), faceReadout) << "a system colour: its RGB channels, its own value";
}

// Cell(2, 1) is the point (52, 75). The press at (35, 45) falls on the left edge of column 1 in
// row 1, a border pixel, so red stays selected. A colour with no named entry moves the box to
// index 0, which then holds that colour.
TEST_F(ColorPickerTest, PaletteSelectsTheColourUnderThePressExceptOnBorders) {
    TSelectColorForm form;
    form.SelectColorValue(clWhite);
    form.PaletteMouseDown(Cell(2, 1));  // FF0000
    EXPECT_EQ(form.SelectedColor(), clRed);
    EXPECT_EQ(form.Label1->text(), "R: 255 G: 0 B: 0  HEX: 000000FF");
    EXPECT_EQ(form.ColorBox1->currentText(), "Red");
    form.PaletteMouseDown({35, 45});  // the border between two cells
    EXPECT_EQ(form.SelectedColor(), clRed);
    form.PaletteMouseDown(Cell(6, 0));  // the palette's own black
    EXPECT_EQ(form.SelectedColor(), clBlack);
    form.PaletteMouseDown(Cell(0, 1));  // FFCCCC: no named colour, shown in the custom entry
    EXPECT_EQ(form.SelectedColor(), RGB(0xFF, 0xCC, 0xCC));
    EXPECT_EQ(form.ColorBox1->currentIndex(), 0);
    EXPECT_EQ(form.ColorBox1->Selected(), RGB(0xFF, 0xCC, 0xCC));
}

// The three scripts are used in order, one per SelectColor call: OK on the colour already held,
// Cancel after a pick, then OK on a new colour; only the last returns true and changes the
// variable.
TEST_F(ColorPickerTest, ReportsAChangeOnlyAfterOkOnAnotherColour) {
    Modal().ThenOn<TSelectColorForm>([](TSelectColorForm& f) {
        EXPECT_EQ(f.windowTitle(), "Select Color");
        EXPECT_EQ(f.SelectedColor(), clRed);
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Cell(2, 1));  // red again
        f.Button1->click();
    });
    Modal().ThenOn<TSelectColorForm>([](TSelectColorForm& f) {
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Cell(3, 7));
        f.Button2->click();
    });
    Modal().ThenOn<TSelectColorForm>([](TSelectColorForm& f) {
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Cell(3, 7));  // 3366FF
        f.Button1->click();
    });
    TColor color = clRed;
    EXPECT_FALSE(SelectColor(color)) << "the same colour again";
    EXPECT_FALSE(SelectColor(color)) << "cancelled";
    EXPECT_EQ(color, clRed);
    EXPECT_TRUE(SelectColor(color));
    EXPECT_EQ(color, RGB(0x33, 0x66, 0xFF));
}

// The double click both selects the cell and sets Ok inside the running dialog, so no button press
// is needed.
TEST_F(ColorPickerTest, DoubleClickOnThePaletteConfirms) {
    Modal().ThenOn<TSelectColorForm>([](TSelectColorForm& f) {
        QTest::mouseDClick(f.Image1, Qt::LeftButton, {}, Cell(4, 5));  // 009900
        EXPECT_TRUE(f.Ok);
    });
    TColor color = clWhite;
    EXPECT_TRUE(SelectColor(color));
    EXPECT_EQ(color, RGB(0x00, 0x99, 0x00));
}

TEST_F(ColorPickerTest, ColourBoxEntriesSelectTheirColour) {
    TSelectColorForm form;
    form.SelectColorValue(clWhite);
    form.ColorBox1->setCurrentIndex(form.ColorBox1->findText("Navy"));
    EXPECT_EQ(form.SelectedColor(), clNavy);
    form.ColorBox1->setCurrentIndex(form.ColorBox1->findText("Button Face"));
    EXPECT_EQ(form.SelectedColor(), clBtnFace);
    // Button Face's readout ends with the hex of its own value, not of the resolved RGB.
    EXPECT_TRUE(form.Label1->text().endsWith("HEX: FF00000F"));
    form.ColorBox1->setCurrentIndex(form.ColorBox1->findText("None"));
    EXPECT_EQ(form.SelectedColor(), clNone);
}

TEST_F(ColorPickerTest, SwatchAndCustomEntryOpenTheColourDialogOnTheSelectedColour) {
    TSelectColorForm form;
    form.SelectColorValue(clNavy);
    // ExpectColor queues the dialog's answer, and ColorDialogsShown records the colour each dialog
    // opened on, navy here.
    TestDialogs().ExpectColor(RGB(1, 2, 3));
    QTest::mouseClick(form.Shape1, Qt::LeftButton);
    EXPECT_EQ(form.SelectedColor(), RGB(1, 2, 3));
    ASSERT_EQ(TestDialogs().ColorDialogsShown().size(), 1u);
    EXPECT_EQ(TestDialogs().ColorDialogsShown()[0], clNavy);

    // the custom entry: a cancelled dialog leaves the colour as it was
    form.SelectColorValue(clNavy);
    // Choosing the custom entry at index 0 opens the dialog; on cancel the colour stays navy and
    // the box goes back to the Navy entry.
    TestDialogs().ExpectColorCancel();
    form.ColorBox1->setCurrentIndex(0);
    EXPECT_EQ(form.SelectedColor(), clNavy);
    EXPECT_EQ(form.ColorBox1->currentText(), "Navy");
    TestDialogs().ExpectColor(RGB(9, 8, 7));
    form.ColorBox1->setCurrentIndex(0);
    EXPECT_EQ(form.SelectedColor(), RGB(9, 8, 7));
}
