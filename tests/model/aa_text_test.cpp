// The anti-aliased text of the fading label and text kinds: each effect
// checked by pixels that tell it from the others, and values outside their
// ranges drawing like the nearest value inside.

#include "model/aa_text.h"
#include "tests/model/fixtures.h"

#include <QtGui/QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr int W = 120, H = 60;

// A plain effect: no shadow, no texture, every other effect off.
TAAEffect plain() {
    TAAEffect e;
    e.Shadow.Enabled = false;
    e.Texture.Enabled = false;
    return e;
}

TFont bigFont(TColor colour = clBlack) { return TFont{QStringLiteral("DejaVu Sans"), colour, 24, DEFAULT_CHARSET, fsBold}; }

// Straight (not premultiplied) ARGB, so colours can be read where ink is thin.
QImage render(const TAAEffect& e, const QStringList& lines = {QStringLiteral("Ab")}, TAATextLayout layout = {},
              TColor colour = clBlack, QSize size = QSize(W, H)) {
    return RenderAAText(size, lines, bigFont(colour), e, layout).convertToFormat(QImage::Format_ARGB32);
}

// Text in the middle, with room around it for what spreads.
TAATextLayout centred() {
    TAATextLayout layout;
    layout.Alignment = taCenter;
    layout.Layout = tlCenter;
    return layout;
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

// The bounding box and centre of the pixels with some alpha.
struct TInk {
    QRect box;
    double cx = 0, cy = 0;
    int pixels = 0, opaque = 0;
};
TInk inkOf(const QImage& img, int threshold = 1) {
    TInk ink;
    double sx = 0, sy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int a = alphaAt(img, x, y);
            if (a == 255) ++ink.opaque;
            if (a < threshold) continue;
            ++ink.pixels;
            sx += x;
            sy += y;
            ink.box |= QRect(x, y, 1, 1);
        }
    if (ink.pixels) ink.cx = sx / ink.pixels, ink.cy = sy / ink.pixels;
    return ink;
}

TPicture texture(const QImage& img) { return TPicture(GraphicFromImage(TGraphicClass::PngImage, img)); }
} // namespace

class AAText : public ModelTest {};

TEST_F(AAText, PlainTextIsOpaqueFontColourOnTransparent) {
    const QImage img = render(plain(), {QStringLiteral("Ab")}, {}, clRed);
    const TInk ink = inkOf(img);
    ASSERT_GT(ink.opaque, 50);
    EXPECT_LT(ink.box.right(), W / 2);  // left aligned, at the top
    EXPECT_LT(ink.box.bottom(), H / 2 + 5);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (alphaAt(img, x, y) == 255) { ASSERT_EQ(img.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y; }
    EXPECT_EQ(alphaAt(img, W - 1, H - 1), 0);
    // nothing to draw, or no room: transparent
    EXPECT_EQ(inkOf(render(plain(), {})).pixels, 0);
    EXPECT_TRUE(RenderAAText(QSize(0, 0), {QStringLiteral("x")}, bigFont(), plain(), {}).isNull());
}

TEST_F(AAText, RotationAndMirrorsTurnTheTextAboutTheMiddle) {
    // a square, so the text at the top left stays inside when it turns
    constexpr int S = 120;
    const auto draw = [](const TAAEffect& e) { return render(e, {QStringLiteral("Ab")}, {}, clBlack, QSize(S, S)); };
    const TInk base = inkOf(draw(plain()));
    // where the centre of the ink goes, relative to the middle of the image
    const double mx = (S - 1) / 2.0, my = (S - 1) / 2.0;
    const double dx = base.cx - mx, dy = base.cy - my;
    const struct {
        const char* what;
        std::function<void(TAAEffect&)> set;
        double x, y;
    } cases[] = {
        {"horizontal mirror", [](TAAEffect& e) { e.HorzMirror = true; }, -dx, dy},
        {"vertical mirror", [](TAAEffect& e) { e.VertMirror = true; }, dx, -dy},
        {"both mirrors", [](TAAEffect& e) { e.HorzMirror = e.VertMirror = true; }, -dx, -dy},
        {"angle 180", [](TAAEffect& e) { e.Angle = 180; }, -dx, -dy},
        // counter-clockwise on the screen: the top left goes to the bottom left
        {"angle 90", [](TAAEffect& e) { e.Angle = 90; }, dy, -dx},
        {"angle -90", [](TAAEffect& e) { e.Angle = -90; }, -dy, dx},
        {"angle 360", [](TAAEffect& e) { e.Angle = 360; }, dx, dy},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TAAEffect e = plain();
        k.set(e);
        const TInk ink = inkOf(draw(e));
        EXPECT_NEAR(ink.cx - mx, k.x, 1.5);
        EXPECT_NEAR(ink.cy - my, k.y, 1.5);
        EXPECT_NEAR(ink.pixels, base.pixels, base.pixels / 10 + 5);
    }
    // both mirrors at once are a half turn, pixel for pixel
    TAAEffect mirrors = plain(), half = plain();
    mirrors.HorzMirror = mirrors.VertMirror = true;
    half.Angle = 180;
    const QImage a = draw(mirrors), b = draw(half);
    int differing = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) differing += std::abs(alphaAt(a, x, y) - alphaAt(b, x, y)) > 8;
    EXPECT_LT(differing, base.pixels / 20 + 3);
}

TEST_F(AAText, OutlineBlurAndSprayChangeTheInkEachInItsOwnWay) {
    const auto draw = [](const TAAEffect& e) { return render(e, {QStringLiteral("Ab")}, centred()); };
    const QImage baseImg = draw(plain());
    const TInk base = inkOf(baseImg);
    ASSERT_GT(base.opaque, 100);

    // outline: the inside of the strokes goes, the extent stays
    TAAEffect e = plain();
    e.Outline = true;
    const TInk outline = inkOf(draw(e));
    EXPECT_LT(outline.opaque, base.opaque / 2);
    EXPECT_LE(std::abs(outline.box.left() - base.box.left()), 1);
    EXPECT_LE(std::abs(outline.box.right() - base.box.right()), 1);
    EXPECT_GT(outline.pixels, base.pixels / 4);

    // blur 50: a box of 5 px each side; the ink spreads, softly, and nothing
    // fully opaque lies outside the sharp ink
    e = plain();
    e.Blur = 50;
    const QImage blurredImg = draw(e);
    const TInk blurred = inkOf(blurredImg);
    EXPECT_LE(blurred.box.left(), base.box.left() - 3);
    EXPECT_GE(blurred.box.right(), base.box.right() + 3);
    EXPECT_LT(blurred.opaque, base.opaque / 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!base.box.contains(x, y)) { ASSERT_LT(alphaAt(blurredImg, x, y), 255) << x << "," << y; }

    // spray 100: ink taken from up to 10 px away, hard: full alpha outside
    // the sharp ink, and never further than 10 px from it
    e = plain();
    e.Spray = 100;
    const QImage sprayedImg = draw(e);
    const TInk sprayed = inkOf(sprayedImg);
    int hardOutside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!base.box.contains(x, y) && alphaAt(sprayedImg, x, y) == 255) ++hardOutside;
    EXPECT_GT(hardOutside, 0);
    EXPECT_TRUE(base.box.adjusted(-10, -10, 10, 10).contains(sprayed.box));
    EXPECT_NE(sprayedImg, baseImg);
    // the same every time it is drawn
    EXPECT_EQ(draw(e), sprayedImg);
}

TEST_F(AAText, NoiseMovesTheColourOnlyAndAlphaScalesEverything) {
    const QImage baseImg = render(plain(), {QStringLiteral("Ab")}, {}, 0x808080);
    TAAEffect e = plain();
    e.Noise = 60;
    const QImage noisy = render(e, {QStringLiteral("Ab")}, {}, 0x808080);
    int moved = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(alphaAt(noisy, x, y), alphaAt(baseImg, x, y)) << x << "," << y;
            if (alphaAt(noisy, x, y) != 255) continue;
            const QRgb p = noisy.pixel(x, y);
            // the three channels move together, by at most the noise
            ASSERT_EQ(qRed(p), qGreen(p));
            ASSERT_EQ(qRed(p), qBlue(p));
            ASSERT_LE(std::abs(qRed(p) - 128), 60);
            moved += qRed(p) != 128;
        }
    EXPECT_GT(moved, 20);
    EXPECT_EQ(render(e, {QStringLiteral("Ab")}, {}, 0x808080), noisy);

    // alpha 40: every alpha byte times 40 / 100, truncated, text and shadow alike
    e = plain();
    e.Shadow.Enabled = true;
    const QImage full = render(e);
    e.Alpha = 40;
    const QImage faded = render(e);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_NEAR(alphaAt(faded, x, y), alphaAt(full, x, y) * 40 / 100, 1) << x << "," << y;
    EXPECT_GT(inkOf(faded).pixels, inkOf(full).pixels / 2);
    e.Alpha = 0;
    EXPECT_EQ(inkOf(render(e)).pixels, 0);
}

TEST_F(AAText, GradualColoursRunInTheirDirection) {
    // a wide block of text over the whole image
    const QStringList lines = {QStringLiteral("WWWWWWWW"), QStringLiteral("WWWWWWWW")};
    TAATextLayout layout;
    layout.Layout = tlCenter;
    // the colour of the fully opaque pixels nearest a point
    const auto colourNear = [](const QImage& img, int px, int py) {
        int best = 1 << 30;
        QRgb found = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (alphaAt(img, x, y) == 255) {
                    const int d = (x - px) * (x - px) + (y - py) * (y - py);
                    if (d < best) best = d, found = img.pixel(x, y);
                }
        return QColor(found);
    };
    const struct {
        TGradualStyle style;
        QPoint redAt, blueAt;  // where the start (red) and the end (blue) colour show
    } cases[] = {
        {gsLeftToRight, {0, H / 2}, {W - 1, H / 2}},
        {gsRightToLeft, {W - 1, H / 2}, {0, H / 2}},
        {gsTopToBottom, {W / 2, 0}, {W / 2, H - 1}},
        {gsBottomToTop, {W / 2, H - 1}, {W / 2, 0}},
        {gsCenterToLR, {W / 2, H / 2}, {0, H / 2}},
        {gsCenterToTB, {W / 2, H / 2}, {W / 2, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.style));
        TAAEffect e = plain();
        e.Gradual.Enabled = true;
        e.Gradual.StartColor = clRed;
        e.Gradual.EndColor = clBlue;
        e.Gradual.Style = k.style;
        const QImage img = render(e, lines, layout);
        const QColor red = colourNear(img, k.redAt.x(), k.redAt.y());
        const QColor blue = colourNear(img, k.blueAt.x(), k.blueAt.y());
        EXPECT_GT(red.red(), 160) << red.name().toStdString();
        EXPECT_LT(red.blue(), 100) << red.name().toStdString();
        EXPECT_GT(blue.blue(), 160) << blue.name().toStdString();
        EXPECT_LT(blue.red(), 100) << blue.name().toStdString();
    }
    // switched off: the font colour
    TAAEffect e = plain();
    e.Gradual.StartColor = clRed;
    EXPECT_EQ(colourNear(render(e, lines, layout, clLime), W / 2, H / 2), QColor(Qt::green));
}

TEST_F(AAText, TextureModesPlaceThePicture) {
    const QStringList lines = {QStringLiteral("WWWWWWWW"), QStringLiteral("WWWWWWWW"), QStringLiteral("WWWWWWWW")};
    TAATextLayout layout;
    layout.Layout = tlCenter;
    // a picture of two columns, red then blue
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 255));
    // a green square of 20 px
    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(Qt::green);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), black = qRgb(0, 0, 0);
    const QRect centre((W - 20) / 2, (H - 20) / 2, 20, 20);
    const struct {
        TTextureMode mode;
        QImage picture;
        std::function<QRgb(int, int)> expected;
    } cases[] = {
        {tmTiled, two, [&](int x, int) { return x % 2 ? blue : red; }},
        {tmStretched, two, [&](int x, int) { return x < W / 2 ? red : blue; }},
        {tmNormal, square, [&](int x, int y) { return x < 20 && y < 20 ? green : black; }},
        {tmCenter, square, [&](int x, int y) { return centre.contains(x, y) ? green : black; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.mode));
        TAAEffect e = plain();
        e.Texture.Enabled = true;
        e.Texture.Mode = k.mode;
        e.Texture.Picture = texture(k.picture);
        // the texture wins over the gradual colours
        e.Gradual.Enabled = true;
        e.Gradual.StartColor = e.Gradual.EndColor = clYellow;
        const QImage img = render(e, lines, layout);
        int checked = 0, textured = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (alphaAt(img, x, y) != 255) continue;
                ++checked;
                ASSERT_EQ(img.pixel(x, y), k.expected(x, y)) << x << "," << y;
                textured += k.expected(x, y) != black;
            }
        EXPECT_GT(checked, 100);
        EXPECT_GT(textured, 5);
    }
    // switched on without a picture: the gradual colours
    TAAEffect e = plain();
    e.Texture.Enabled = true;
    e.Gradual.Enabled = true;
    e.Gradual.StartColor = e.Gradual.EndColor = clYellow;
    const QImage img = render(e, lines, layout);
    int yellow = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (alphaAt(img, x, y) == 255) {
                ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 0)) << x << "," << y;
                ++yellow;
            }
    EXPECT_GT(yellow, 100);
}

TEST_F(AAText, TheShadowLiesUnderTheTextAtItsOffset) {
    const QImage baseImg = render(plain(), {QStringLiteral("Ab")}, centred(), clRed);
    const struct {
        int offsetX, offsetY, alpha;
    } cases[] = {{6, 4, 100}, {-5, 3, 50}, {0, -7, 70}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.offsetX << "," << k.offsetY << " at " << k.alpha);
        TAAEffect e = plain();
        e.Shadow.Enabled = true;
        e.Shadow.Blur = 0;
        e.Shadow.Color = clBlue;
        e.Shadow.OffsetX = k.offsetX;
        e.Shadow.OffsetY = k.offsetY;
        e.Shadow.Alpha = k.alpha;
        const QImage img = render(e, {QStringLiteral("Ab")}, centred(), clRed);
        int shadow = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int sx = x - k.offsetX, sy = y - k.offsetY;
                const bool inside = sx >= 0 && sy >= 0 && sx < W && sy < H;
                if (alphaAt(baseImg, x, y) == 255) {
                    // the text covers its shadow
                    ASSERT_EQ(img.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
                } else if (alphaAt(baseImg, x, y) == 0 && inside && alphaAt(baseImg, sx, sy) == 255) {
                    // only the shadow: its colour at its alpha
                    ASSERT_EQ(alphaAt(img, x, y), 255 * k.alpha / 100) << x << "," << y;
                    ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0x0000FFu) << x << "," << y;
                    ++shadow;
                } else if (alphaAt(baseImg, x, y) == 0 && (!inside || alphaAt(baseImg, sx, sy) == 0)) {
                    ASSERT_EQ(alphaAt(img, x, y), 0) << x << "," << y;
                }
            }
        EXPECT_GT(shadow, 20);
    }
    // a blurred shadow spreads beyond the moved ink
    TAAEffect e = plain();
    e.Shadow.Enabled = true;
    e.Shadow.OffsetX = e.Shadow.OffsetY = 0;
    e.Shadow.Blur = 100;
    EXPECT_GE(inkOf(render(e, {QStringLiteral("Ab")}, centred())).box.width(), inkOf(baseImg).box.width() + 6);
}

TEST_F(AAText, RowPitchSpacesTheRows) {
    const QStringList lines = {QStringLiteral("Ab"), QStringLiteral("Ab")};
    const auto bottomOf = [&](int pitch) {
        TAATextLayout layout;
        layout.RowPitch = pitch;
        return inkOf(RenderAAText(QSize(W, 200), lines, bigFont(), plain(), layout)).box.bottom();
    };
    const int zero = bottomOf(0), full = bottomOf(100), overlap = bottomOf(-100);
    const int row = inkOf(RenderAAText(QSize(W, 200), {QStringLiteral("Ab")}, bigFont(), plain(), {})).box.bottom();
    EXPECT_GT(zero, row + 10);       // the second row below the first
    EXPECT_NEAR(full - zero, zero - row, 3);  // a row's height more between them
    EXPECT_NEAR(overlap, row, 1);     // -100: the second row over the first
}

TEST_F(AAText, ValuesOutOfRangeDrawLikeTheNearestInRange) {
    const struct {
        const char* what;
        std::function<void(TAAEffect&, int)> set;
        int outside, inside;
    } cases[] = {
        {"Angle", [](TAAEffect& e, int v) { e.Angle = v; }, 720, 360},
        {"Angle", [](TAAEffect& e, int v) { e.Angle = v; }, -400, -360},
        {"Blur", [](TAAEffect& e, int v) { e.Blur = v; }, -5, 0},
        {"Blur", [](TAAEffect& e, int v) { e.Blur = v; }, 500, 100},
        {"Spray", [](TAAEffect& e, int v) { e.Spray = v; }, 300, 100},
        {"Spray", [](TAAEffect& e, int v) { e.Spray = v; }, -3, 0},
        {"Noise", [](TAAEffect& e, int v) { e.Noise = v; }, 999, 255},
        {"Noise", [](TAAEffect& e, int v) { e.Noise = v; }, -1, 0},
        {"Alpha", [](TAAEffect& e, int v) { e.Alpha = v; }, 150, 100},
        {"Alpha", [](TAAEffect& e, int v) { e.Alpha = v; }, -5, 0},
        {"Shadow.OffsetX", [](TAAEffect& e, int v) { e.Shadow.Enabled = true, e.Shadow.OffsetX = v; }, 99, 20},
        {"Shadow.OffsetY", [](TAAEffect& e, int v) { e.Shadow.Enabled = true, e.Shadow.OffsetY = v; }, -99, -20},
        {"Shadow.Blur", [](TAAEffect& e, int v) { e.Shadow.Enabled = true, e.Shadow.Blur = v; }, 300, 100},
        {"Shadow.Alpha", [](TAAEffect& e, int v) { e.Shadow.Enabled = true, e.Shadow.Alpha = v; }, 150, 100},
        {"Shadow.Alpha", [](TAAEffect& e, int v) { e.Shadow.Enabled = true, e.Shadow.Alpha = v; }, -20, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.what << " " << k.outside);
        TAAEffect outside = plain(), inside = plain();
        k.set(outside, k.outside);
        k.set(inside, k.inside);
        EXPECT_EQ(render(outside), render(inside));
    }
    // the row pitch too
    TAATextLayout far, most;
    far.RowPitch = 400;
    most.RowPitch = 150;
    const QStringList lines = {QStringLiteral("A"), QStringLiteral("b")};
    EXPECT_EQ(RenderAAText(QSize(W, 200), lines, bigFont(), plain(), far),
              RenderAAText(QSize(W, 200), lines, bigFont(), plain(), most));
}

// A part of the drawing is the whole drawing's pixels there: a control grown
// large paints only what it shows, so the effects that spread (spray,
// outline, blur, the shadow), the ones placed by position (noise, gradient,
// texture) and the rotation must come out the same away from the part's
// edges.
TEST_F(AAText, APartIsTheWholeDrawingsPixelsThere) {
    const QSize size(300, 260);
    const QStringList lines{QStringLiteral("Abc def"), QStringLiteral("ghij klm"), QStringLiteral("nop")};
    TAATextLayout layout = centred();
    layout.WordWrap = true;
    QImage tile(5, 7, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, qRgb(40 * x, 30 * y, 200));
    TAAEffect spread = plain();
    spread.Angle = 30;
    spread.Spray = 100;
    spread.Outline = true;
    spread.Blur = 100;
    spread.Noise = 60;
    spread.Alpha = 80;
    spread.Shadow.Enabled = true;
    spread.Shadow.OffsetX = -20;
    spread.Shadow.OffsetY = 20;
    spread.Shadow.Blur = 100;
    spread.Gradual.Enabled = true;
    spread.Gradual.StartColor = clRed;
    spread.Gradual.EndColor = clBlue;
    spread.Gradual.Style = gsCenterToLR;
    TAAEffect textured = plain();
    textured.Texture.Enabled = true;
    textured.Texture.Picture = texture(tile);
    textured.Texture.Mode = tmTiled;
    const TFont font = bigFont();
    for (const TAAEffect& e : {spread, textured}) {
        const QImage whole = RenderAAText(size, lines, font, e, layout);
        for (const QRect part : {QRect(40, 30, 220, 200), QRect(0, 0, 300, 190), QRect(90, 100, 210, 160)}) {
            SCOPED_TRACE(part.topLeft().y());
            const QImage piece = RenderAAText(size, part, lines, font, e, layout);
            ASSERT_EQ(piece.size(), part.size());
            // the middle: at least the effects' reach from each edge inside the drawing
            const QRect middle = part.adjusted(part.left() > 0 ? AATextEffectReach : 0, part.top() > 0 ? AATextEffectReach : 0,
                                               part.right() < size.width() - 1 ? -AATextEffectReach : 0,
                                               part.bottom() < size.height() - 1 ? -AATextEffectReach : 0);
            int differing = 0, inked = 0;
            for (int y = middle.top(); y <= middle.bottom(); ++y)
                for (int x = middle.left(); x <= middle.right(); ++x) {
                    if (qAlpha(whole.pixel(x, y))) ++inked;
                    if (piece.pixel(x - part.left(), y - part.top()) != whole.pixel(x, y)) ++differing;
                }
            EXPECT_GT(inked, 0);
            EXPECT_EQ(differing, 0);
        }
    }
}
