// The renderers of the drawn fading objects, checked pixel by pixel.

#include "model/balloon_sprites.h"
#include "model/object_text.h"
#include "model/shape_renderers.h"
#include "tests/model/fixtures.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {
int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }
QRgb rgbAt(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
QRgb qrgbOf(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; }

TFrameLook plainLook() {
    TFrameLook look;
    look.Color = clYellow;
    look.BorderColor = clBlue;
    return look;
}
} // namespace

class ShapeRenderers : public ModelTest {};

TEST_F(ShapeRenderers, RectangleBorderWidths) {
    TFrameLook look = plainLook();
    look.BorderWidth = 5;  // rectangle (3, 3)-(37, 37), a pen 5 wide on its edge
    QImage img = BuildShapeImage(look, 40, 40);
    ASSERT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(alphaAt(img, 0, 20), 0);
    EXPECT_EQ(rgbAt(img, 1, 20), qrgbOf(clBlue));
    EXPECT_EQ(alphaAt(img, 1, 20), 255);
    EXPECT_EQ(rgbAt(img, 5, 20), qrgbOf(clBlue));
    EXPECT_EQ(rgbAt(img, 6, 20), qrgbOf(clYellow));
    EXPECT_EQ(rgbAt(img, 38, 20), qrgbOf(clBlue));
    EXPECT_EQ(alphaAt(img, 39, 20), 0);

    look.BorderWidth = 0;  // a clear pen: the fill covers 1 .. 37
    img = BuildShapeImage(look, 40, 40);
    EXPECT_EQ(alphaAt(img, 0, 20), 0);
    EXPECT_EQ(rgbAt(img, 1, 20), qrgbOf(clYellow));
    EXPECT_EQ(alphaAt(img, 37, 20), 255);
    EXPECT_EQ(alphaAt(img, 38, 20), 0);
}

TEST_F(ShapeRenderers, NoFigureWithoutPictureIsFullyTransparentCaptionToo) {
    TFrameLook look = plainLook();
    look.Shape = -1;
    look.Caption = QStringLiteral("Hidden caption");
    look.Font.Color = clWhite;
    const QImage img = BuildShapeImage(look, 60, 40);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(alphaAt(img, x, y), 0) << x << "," << y;
}

TEST_F(ShapeRenderers, JpegPictureIsCutToTheEllipse) {
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    TFrameLook look = plainLook();
    look.Shape = 2;
    look.BorderWidth = 0;
    look.Picture.SetGraphic(GraphicFromImage(TGraphicClass::JPEGImage, red));
    const QImage img = BuildShapeImage(look, 50, 50);
    EXPECT_EQ(alphaAt(img, 25, 25), 255);
    EXPECT_GT(qRed(img.pixel(25, 25)), 240);
    EXPECT_LT(qBlue(img.pixel(25, 25)), 20);
    EXPECT_EQ(alphaAt(img, 3, 3), 0);      // outside the ellipse
    EXPECT_EQ(alphaAt(img, 46, 46), 0);
    EXPECT_EQ(alphaAt(img, 2, 25), 255);   // its left edge
}

TEST_F(ShapeRenderers, EveryOfferedFigureAndHatchDrawsInsideItsRectangle) {
    std::vector<int> codes;
    for (int c = 0; c <= 37; ++c) codes.push_back(c);
    for (int code : codes) {
        SCOPED_TRACE(code);
        TFrameLook look = plainLook();
        look.Shape = code;
        look.BorderWidth = 2;
        const QImage img = BuildShapeImage(look, 48, 40);
        int opaque = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (alphaAt(img, x, y)) {
                    ++opaque;
                    // the figures of the diamond and the lines reach from b = 1 with a pen 2 wide
                    if (code >= 4 && code <= 33) EXPECT_TRUE(x >= 1 && y >= 1 && x <= 46 && y <= 38) << x << "," << y;
                }
        EXPECT_GT(opaque, 20);
    }
    // unknown codes draw nothing
    for (int code : {38, -2, 1000}) {
        TFrameLook look = plainLook();
        look.Shape = code;
        const QImage img = BuildShapeImage(look, 20, 20);
        EXPECT_EQ(alphaAt(img, 10, 10), 0) << code;
    }
    // hatches: 8-pixel patterns in the gradient colour on the colour, opaque
    for (int g = 1002; g <= 1007; ++g) {
        SCOPED_TRACE(g);
        TFrameLook look = plainLook();
        look.Gradient = g;
        look.GradientColor = clRed;
        look.BorderWidth = 0;
        const QImage img = BuildShapeImage(look, 40, 40);
        int red = 0, yellow = 0;
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 16; ++x) {
                EXPECT_EQ(alphaAt(img, x, y), 255);
                red += rgbAt(img, x, y) == qrgbOf(clRed);
                yellow += rgbAt(img, x, y) == qrgbOf(clYellow);
                // the pattern repeats every 8 pixels
                EXPECT_EQ(rgbAt(img, x, y), rgbAt(img, x + 8, y + 8));
            }
        EXPECT_GT(red, 0);
        EXPECT_GT(yellow, 0);
        EXPECT_EQ(red + yellow, 64);
    }
}

TEST_F(ShapeRenderers, FadeButtonCornersRingAndAverages) {
    const QImage img = BuildFadeButtonImage(0x0000FF, 0xFF0000, 20, 10);
    const int corner[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(alphaAt(img, k, i), corner[i][k]);
            EXPECT_EQ(alphaAt(img, 19 - k, 9 - i), corner[i][k]);
        }
    EXPECT_EQ(alphaAt(img, 10, 0), 100);
    EXPECT_EQ(alphaAt(img, 0, 5), 100);
    EXPECT_EQ(alphaAt(img, 10, 5), 255);
    EXPECT_EQ(rgbAt(img, 10, 1), qrgbOf(0xFF0000));  // the border, one pixel in
    EXPECT_EQ(rgbAt(img, 10, 5), qrgbOf(0x0000FF));
    EXPECT_EQ(rgbAt(img, 2, 2), qrgbOf(0x7F007F));  // averaged
    EXPECT_EQ(rgbAt(img, 17, 7), qrgbOf(0x7F007F));

    const QImage small = BuildFadeButtonImage(0x0000FF, 0xFF0000, 4, 4);
    EXPECT_EQ(alphaAt(small, 0, 0), 0);
    EXPECT_EQ(rgbAt(small, 2, 2), qrgbOf(0xFF0000));  // no average at 4 x 4
    EXPECT_TRUE(BuildFadeButtonImage(1, 2, 2, 1).width() == 2);  // tiny sizes write inside only
}

TEST_F(ShapeRenderers, BalloonTailSevenBelowTheBody) {
    TZxBalloonBlock b;
    b.Caption.clear();
    const QImage img = BuildBalloonImage(b, 193, 65);
    // body (0, 0)-(192, 46): alpha on rows 1..44 and columns 1..190
    EXPECT_EQ(alphaAt(img, 96, 0), 0);
    EXPECT_EQ(alphaAt(img, 96, 1), 255);
    EXPECT_EQ(rgbAt(img, 96, 1), qrgbOf(clBlack));  // the border
    EXPECT_EQ(alphaAt(img, 96, 44), 255);
    EXPECT_EQ(alphaAt(img, 96, 45), 0);
    EXPECT_EQ(rgbAt(img, 96, 20), qrgbOf(0x02C5FD));
    EXPECT_EQ(alphaAt(img, 0, 0), 0);  // rounded corner
    bool tail = false;
    for (int y = 47; y < 65; ++y)
        for (int x = 0; x < 193; ++x)
            if (alphaAt(img, x, y)) {
                EXPECT_TRUE(x >= 162 && x <= 179) << x << "," << y;
                tail = true;
            }
    EXPECT_TRUE(tail);
    // every tail and odd sizes stay inside the image
    for (int arrow = -1; arrow <= 9; ++arrow) {
        b.Arrow = arrow;
        for (QSize s : {QSize(40, 40), QSize(5, 3), QSize(193, 65)}) EXPECT_EQ(BuildBalloonImage(b, s.width(), s.height()).size(), s);
    }
}

TEST_F(ShapeRenderers, QuotedCornerSpriteRows) {
    const auto& t = BalloonCornerTable(bcTopLeft);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(t[0][x], 0u);
    const uint32_t row1[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0x79008f, 0xff008f, 0xff008f, 0xff008f};
    const uint32_t row2[12] = {0, 0, 0, 0, 0, 0, 0x79008f, 0xff008f, 0xff8f7f, 0xff007f, 0xff007f, 0xff007f};
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(t[1][x], row1[x]) << x;
        EXPECT_EQ(t[2][x], row2[x]) << x;
    }
}

TEST_F(ShapeRenderers, FlatNoteWithoutShadowIsOneInsetRoundedRectangle) {
    TZxNoteBlock note;
    note.Graphic = 12;
    note.Flat = true;
    note.Shadow = false;
    note.Round = 0;
    const QImage img = BuildNoteImage(note, 60, 50);
    EXPECT_EQ(alphaAt(img, 4, 20), 0);
    EXPECT_EQ(alphaAt(img, 5, 20), 255);
    EXPECT_EQ(alphaAt(img, 53, 20), 255);
    EXPECT_EQ(alphaAt(img, 54, 20), 0);
    EXPECT_EQ(alphaAt(img, 30, 4), 0);
    EXPECT_EQ(alphaAt(img, 30, 5), 255);
    EXPECT_EQ(rgbAt(img, 30, 20), qrgbOf(0xFF3E00));
    // graphics outside 0..14 draw like 12
    note.Graphic = -4;
    EXPECT_EQ(BuildNoteImage(note, 60, 50), img);
    // a shadow shows as black of rising opacity beside the face
    note.Shadow = true;
    const QImage shadow = BuildNoteImage(note, 60, 50);
    EXPECT_EQ(alphaAt(shadow, 57, 30), 32);
    EXPECT_EQ(rgbAt(shadow, 57, 30), 0u);
}

TEST_F(ShapeRenderers, CaptionCentringTruncatesTowardZero) {
    EXPECT_EQ(ObjectTextRect(QRect(0, 0, 100, 50), 20, tlCenter), QRect(0, 15, 100, 20));
    EXPECT_EQ(ObjectTextRect(QRect(0, 0, 100, 50), 21, tlCenter), QRect(0, 14, 100, 22));
    EXPECT_EQ(ObjectTextRect(QRect(0, 10, 100, 50), 20, tlBottom), QRect(0, 40, 100, 20));
    EXPECT_EQ(ObjectTextRect(QRect(0, 10, 100, 50), 20, tlTop), QRect(0, 10, 100, 50));
    // drawn: a centred caption's ink lies in the middle rows only
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        TFont font;
        font.Color = clBlack;
        DrawObjectText(p, QStringLiteral("Mid"), font, taCenter, tlCenter, true, QRect(0, 0, 100, 60));
    }
    int top = 60, bottom = -1, left = 100, right = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (qRed(img.pixel(x, y)) < 128) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_NEAR((top + bottom) / 2.0, 30, 6);
    EXPECT_NEAR((left + right) / 2.0, 50, 4);
}
