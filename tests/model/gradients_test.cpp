/*
 * Tests the gradient helpers: SysColorToRGB resolves system colours, GradientColorAt blends two
 * colours channel by channel, and DrawGradient paints one of eight styles into a rectangle. Each
 * DrawGradient case paints into a 40 x 30 image prefilled with a sentinel colour. Any pixel
 * outside the rectangle must still hold the sentinel, and each pixel inside must equal the
 * GradientColorAt value that its style's formula gives.
 */
#include "model/gradients.h"
#include "tests/support/scripted_dialogs.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(SysColorToRGB, ResolvesSystemColoursOnly) {
    EXPECT_EQ(SysColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(SysColorToRGB(clBtnFace), GetSysColor(15));
    // Plain colours and clNone come back unchanged; only system colour constants are mapped.
    EXPECT_EQ(SysColorToRGB(clRed), clRed);
    EXPECT_EQ(SysColorToRGB(clNone), clNone);
}

// Each channel is from + (to - from) * position / steps, rounded half to even. For the
// independent-channels case, steps 5 at position 2 gives red 255 * 2 / 5 = 102, green 100 - 40 =
// 60 and blue 200 - 60 = 140.
TEST(GradientColorAt, Channels) {
    const struct {
        const char* what;
        TColor from, to;
        int steps, position;
        TColor expected;
    } cases[] = {
        {"start", clBlack, clWhite, 10, 0, clBlack},
        {"end", clBlack, clWhite, 10, 10, clWhite},
        {"127.5 goes to the even 128", clBlack, clWhite, 2, 1, RGB(128, 128, 128)},
        {"0.5 goes to the even 0", RGB(0, 0, 0), RGB(1, 3, 5), 2, 1, RGB(0, 2, 2)},
        {"-2.5 goes to the even -2", RGB(5, 5, 5), RGB(0, 0, 0), 2, 1, RGB(3, 3, 3)},
        {"channels move independently", RGB(0, 100, 200), RGB(255, 0, 50), 5, 2, RGB(102, 60, 140)},
        {"steps 0 counts as 1", clBlack, clWhite, 0, 1, clWhite},
        {"negative steps count as 1", clBlack, clWhite, -5, 1, clWhite},
        {"beyond the end wraps modulo 256", RGB(200, 0, 0), RGB(255, 0, 0), 1, 2, RGB(54, 0, 0)},
        {"before the start wraps modulo 256", RGB(10, 0, 0), RGB(20, 0, 0), 1, -2, RGB(246, 0, 0)},
        {"system colours resolve first", clBtnFace, clWindow, 1, 0, GetSysColor(15)},
        {"system colour as target", clBlack, clWindow, 1, 1, clWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GradientColorAt(c.from, c.to, c.steps, c.position), c.expected);
    }
}

TEST(DesignFrameColor, IsMidGrey) { EXPECT_EQ(DesignFrameColor(), RGB(128, 128, 128)); }

// Pixels still holding this value were not painted by DrawGradient.
constexpr QRgb kUntouched = 0xFF123456;
constexpr TColor kFrom = RGB(0, 100, 200);
constexpr TColor kTo = RGB(255, 0, 50);

// Paints onto a fresh sentinel-filled image, so each call is independent of the others.
QImage paint(int style, int left, int top, int right, int bottom, TColor from = kFrom, TColor to = kTo) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter painter(&image);
    DrawGradient(painter, style, from, to, left, top, right, bottom);
    return image;
}

// Expected colours go through ColorToQColor so they compare in the same form QImage::pixel
// returns.
QRgb rgbOf(TColor c) { return ColorToQColor(c).rgb(); }

// What each style puts at (x, y) inside the rectangle.
using Expected = std::function<TColor(int x, int y)>;

TEST(DrawGradient, EachStyleFillsExactlyTheRectangle) {
    const int L = 5, T = 4, R = 25, B = 19;  // 20 wide, 15 high
    // With these bounds the middle row M is 11 and the middle column C is 15. The half height h is
    // 7 and the half width w is 10.
    const int M = (T + B) / 2, C = (L + R) / 2, h = (B - T) / 2, w = (R - L) / 2;
    const struct {
        int style;
        Expected at;
    } cases[] = {
        {1, [&](int, int y) { return GradientColorAt(kFrom, kTo, B - T, y - T); }},
        {2, [&](int, int y) { return GradientColorAt(kTo, kFrom, B - T, y - T); }},
        {3, [&](int x, int) { return GradientColorAt(kFrom, kTo, R - L, x - L); }},
        {4, [&](int x, int) { return GradientColorAt(kTo, kFrom, R - L, x - L); }},
        {5, [&](int, int y) {
             return y < M ? GradientColorAt(kTo, kFrom, h, y - T) : GradientColorAt(kFrom, kTo, h, y - M);
         }},
        {6, [&](int, int y) {
             return y < M ? GradientColorAt(kFrom, kTo, h, y - T) : GradientColorAt(kTo, kFrom, h, y - M);
         }},
        {7, [&](int x, int) {
             // Left of C the position counts outward from C - 1, so columns C - 1 and C both sit
             // at position 0 and mirror each other.
             return x < C ? GradientColorAt(kFrom, kTo, w, C - 1 - x) : GradientColorAt(kFrom, kTo, w, x - C);
         }},
        {8, [&](int x, int) {
             return x < C ? GradientColorAt(kTo, kFrom, w, C - 1 - x) : GradientColorAt(kTo, kFrom, w, x - C);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        const QImage image = paint(c.style, L, T, R, B);
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Right and bottom are exclusive, so the painted area is 20 x 15 pixels.
                const bool inside = x >= L && x < R && y >= T && y < B;
                const QRgb expected = inside ? rgbOf(c.at(x, y)) : kUntouched;
                // Only the first three mismatches are reported, but all of them are counted, so
                // the final check still sees every one.
                if (image.pixel(x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << image.pixel(x, y)
                                  << ", expected " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// In a 20 x 20 rectangle M and C are both 10. For example, style 5 starts row 0 with kTo and row
// 10 with kFrom.
TEST(DrawGradient, EachStyleStartsWhereItsTableSays) {
    const struct {
        int style;
        QPoint at;
        TColor expected;
    } cases[] = {
        {1, {10, 0}, kFrom},  {2, {10, 0}, kTo},   {3, {0, 10}, kFrom}, {4, {0, 10}, kTo},
        {5, {10, 0}, kTo},    {5, {10, 10}, kFrom}, {6, {10, 0}, kFrom}, {6, {10, 10}, kTo},
        {7, {9, 5}, kFrom},   {7, {10, 5}, kFrom}, {8, {9, 5}, kTo},    {8, {10, 5}, kTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << c.at.x() << "," << c.at.y());
        const QImage image = paint(c.style, 0, 0, 20, 20);
        EXPECT_EQ(image.pixel(c.at), rgbOf(c.expected));
    }
}

TEST(DrawGradient, MirroredColumnsAreSymmetricAboutTheMiddle) {
    for (int style : {7, 8}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        // Here C is 19, so column 18 pairs with 19 and so on out to column 7 with 30. The pixels
        // just outside at 6 and 31 must stay untouched.
        const int L = 7, R = 31;  // even width, not starting at 0
        const QImage image = paint(style, L, 2, R, 12);
        const int C = (L + R) / 2;
        for (int k = 0; k < C - L; ++k) EXPECT_EQ(image.pixel(C - 1 - k, 5), image.pixel(C + k, 5)) << "k " << k;
        EXPECT_EQ(image.pixel(L - 1, 5), kUntouched);
        EXPECT_EQ(image.pixel(R, 5), kUntouched);
        EXPECT_NE(image.pixel(L, 5), kUntouched);
        EXPECT_NE(image.pixel(R - 1, 5), kUntouched);
    }
}

TEST(DrawGradient, DrawsNothingForOtherStylesOrEmptyRectangles) {
    const struct {
        const char* what;
        int style, left, top, right, bottom;
    } cases[] = {
        {"style 0", 0, 2, 2, 20, 20},         {"style 9", 9, 2, 2, 20, 20},
        {"negative style", -1, 2, 2, 20, 20}, {"no width", 1, 10, 2, 10, 20},
        {"negative width", 3, 10, 2, 5, 20},  {"no height", 5, 2, 10, 20, 10},
        {"negative height", 7, 2, 10, 20, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage blank(40, 30, QImage::Format_RGB32);
        blank.fill(kUntouched);
        // Comparing whole images catches any stray pixel, not just those inside the rectangle.
        EXPECT_EQ(paint(c.style, c.left, c.top, c.right, c.bottom), blank);
    }
}

TEST(DrawGradient, OneRowOrColumnTakesTheStartColour) {
    // A one-row rectangle gives h = 0, which counts as one step, and position y - M = 3 - 3 = 0,
    // so the row takes the start colour.
    const QImage rows = paint(5, 0, 3, 10, 4);
    EXPECT_EQ(rows.pixel(5, 3), rgbOf(kFrom));
    const QImage columns = paint(7, 3, 0, 4, 10);
    EXPECT_EQ(columns.pixel(3, 5), rgbOf(kFrom));
}

TEST(DrawGradient, ResolvesSystemColours) {
    const QImage image = paint(1, 0, 0, 10, 10, clBtnFace, clWindow);
    EXPECT_EQ(image.pixel(0, 0), rgbOf(GetSysColor(15)));
    // The last row of ten is position 9 of 10 steps, computed from the unresolved constants that
    // GradientColorAt resolves itself.
    EXPECT_EQ(image.pixel(0, 9), rgbOf(GradientColorAt(clBtnFace, clWindow, 10, 9)));
}

} // namespace
