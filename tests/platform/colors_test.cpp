/*
 * Tests the colour and font conversions. System colours resolve through a fixed table, and
 * palette-index and palette-relative values resolve to plain RGB. Plain RGB values pack red in the
 * low byte and pass through unchanged. Colours convert to and from QColor, with clNone standing
 * for full transparency. TFont maps to QFont, with a positive size taken as points and a negative
 * one as pixels.
 */
#include "platform/colors.h"
#include "platform/font.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

// Indexes out of range do not fail. System index 31 gives black, and a palette index past the
// palette gives its first entry, also black. For a palette-relative value, the low three bytes
// carry the RGB: 0x02030201 gives RGB(1,2,3).
TEST(Colors, SystemAndPaletteColorsResolveThroughFixedTablesOthersPassUnchanged) {
    const struct {
        const char* what;
        TColor color;
        TColor rgb;
    } cases[] = {
        {"button face", clBtnFace, RGB(212, 208, 200)},
        {"window", clWindow, clWhite},
        {"window text", clWindowText, clBlack},
        {"highlight", clHighlight, RGB(10, 36, 106)},
        {"tooltip background", clInfoBk, RGB(255, 255, 225)},
        {"menu bar (last index)", clMenuBar, RGB(212, 208, 200)},
        {"index past the table", SystemColor(31), clBlack},
        {"red", clRed, clRed},
        {"arbitrary rgb", RGB(1, 2, 3), RGB(1, 2, 3)},
        {"none", clNone, clNone},
        {"palette index 13: red of the default palette", 0x0100000D, clRed},
        {"palette index 9: sky blue", 0x01000009, RGB(166, 202, 240)},
        {"palette index past the palette: its first entry", 0x01000020, clBlack},
        {"palette-relative rgb", 0x02030201, RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColorToRGB(c.color), c.rgb);
    }
    // A negative system index gives black as well.
    EXPECT_EQ(GetSysColor(-1), clBlack);
}

// RGB(0x12,0x34,0x56) packs to 0x563412, with red in the low byte and blue in the third.
TEST(Colors, RgbPacksRedInTheLowByteAndRoundTrips) {
    const TColor c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_EQ(clRed, RGB(255, 0, 0));
    EXPECT_EQ(clBlue, RGB(0, 0, 255));
    // White, the largest plain colour, must stay non-negative, so that it cannot look like a
    // system colour.
    EXPECT_GE(RGB(255, 255, 255), 0) << "a plain colour must never look like a system colour";
}

// System colours convert to their table RGB. Converting back therefore gives that RGB, not the
// system constant: clWindow comes back as white.
TEST(Colors, QColorConversion) {
    const struct {
        const char* what;
        TColor color;
        QColor qt;
    } cases[] = {
        {"red", clRed, QColor(255, 0, 0)},
        {"mixed", RGB(10, 20, 30), QColor(10, 20, 30)},
        {"system button face", clBtnFace, QColor(212, 208, 200)},
        {"system window", clWindow, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColorToQColor(c.color), c.qt);
        EXPECT_EQ(QColorToColor(c.qt), ColorToRGB(c.color));
    }

    // clNone becomes alpha 0, and any fully transparent QColor, Qt::transparent included, comes
    // back as clNone.
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
    EXPECT_EQ(QColorToColor(ColorToQColor(clNone)), clNone);
    EXPECT_EQ(QColorToColor(QColor(Qt::transparent)), clNone);
    // Partial transparency is not representable; the colour keeps its RGB.
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3, 128)), RGB(1, 2, 3));
}

// A size of -13 sets a pixel size of 13 and leaves pointSize at QFont's -1. Positive sizes set
// points and leave pixelSize at -1.
TEST(Fonts, ToQFontMapsNameSizeAndStyles) {
    const struct {
        const char* what;
        int32_t size;
        TFontStyles style;
        int pointSize, pixelSize;  // -1: not set
    } cases[] = {
        {"plain points", 10, 0, 10, -1},
        {"bold", 8, fsBold, 8, -1},
        {"italic underline", 12, fsItalic | fsUnderline, 12, -1},
        {"strike-out", 9, fsStrikeOut, 9, -1},
        {"all styles, pixel height", -13, fsBold | fsItalic | fsUnderline | fsStrikeOut, -1, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFont font;
        font.Name = QStringLiteral("Courier New");
        font.Size = c.size;
        font.Style = c.style;
        const QFont q = font.ToQFont();
        EXPECT_EQ(q.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(q.pointSize(), c.pointSize);
        EXPECT_EQ(q.pixelSize(), c.pixelSize);
        EXPECT_EQ(q.bold(), (c.style & fsBold) != 0);
        EXPECT_EQ(q.italic(), (c.style & fsItalic) != 0);
        EXPECT_EQ(q.underline(), (c.style & fsUnderline) != 0);
        EXPECT_EQ(q.strikeOut(), (c.style & fsStrikeOut) != 0);
    }
}

// A default TFont is Tahoma at 8 with no styles. Its colour is the window-text colour, which
// resolves to black.
TEST(Fonts, DefaultFontAndItsColour) {
    const TFont font;
    EXPECT_EQ(font.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(font.Size, 8);
    EXPECT_EQ(font.Style, 0);
    EXPECT_EQ(font.QtColor(), QColor(0, 0, 0));  // window text
}

} // namespace
