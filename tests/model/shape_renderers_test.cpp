// The renderers of the drawn fading objects, checked pixel by pixel.

#include "model/balloon_sprites.h"
#include "model/general_form.h"
#include "model/object_text.h"
#include "model/shape_renderers.h"
#include "tests/model/fixtures.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numbers>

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
                    if (code >= 4 && code <= 33) { EXPECT_TRUE(x >= 1 && y >= 1 && x <= 46 && y <= 38) << x << "," << y; }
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

namespace {
// Expected coverage of a figure at a pixel, from its documented geometry:
// set, unset, or too near an edge to say.
enum class TCover { Set, Unset, Either };

double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = ap - ab * t;
    return std::hypot(d.x(), d.y());
}

// Inside or outside a polygon, more than 2.5 px from its outline (a pen 2
// wide reaches 1 px beyond it).
TCover polygonCover(const std::vector<QPointF>& pts, QPointF p) {
    double edge = 1e9;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        edge = std::min(edge, segmentDistance(p, pts[j], pts[i]));
        if ((pts[i].y() > p.y()) != (pts[j].y() > p.y()) &&
            p.x() < (pts[j].x() - pts[i].x()) * (p.y() - pts[i].y()) / (pts[j].y() - pts[i].y()) + pts[i].x())
            inside = !inside;
    }
    if (edge <= 2.5) return TCover::Either;
    return inside ? TCover::Set : TCover::Unset;
}

// A line 2 wide: unset more than 2.5 px away (that it is drawn along its
// length is checked apart).
TCover lineCover(QPointF a, QPointF b, QPointF p) { return segmentDistance(p, a, b) > 2.5 ? TCover::Unset : TCover::Either; }

// The figure of a code as shape_renderers.h describes it, in the rectangle
// L, T, R, B of a W x H image with a border 2 wide (b = 1).
std::function<TCover(QPointF)> documentedFigure(int code, int W, int H) {
    const double b = 1, L = 2, T = 2, R = W - 2, B = H - 2, cx = W / 2.0, cy = H / 2.0;
    const auto poly = [](std::vector<QPointF> pts) { return [pts](QPointF p) { return polygonCover(pts, p); }; };
    const auto line = [](QPointF a, QPointF e) { return [a, e](QPointF p) { return lineCover(a, e, p); }; };
    switch (code) {
    case 0: return poly({{L, T}, {R, T}, {R, B}, {L, B}});
    case 2:
        return [=](QPointF p) {
            const double rx = (R - L) / 2, ry = (B - T) / 2;
            const double n = std::hypot((p.x() - (L + R) / 2) / rx, (p.y() - (T + B) / 2) / ry);
            const double d = (n - 1) * std::min(rx, ry);  // roughly the distance from the outline
            return d < -2.5 ? TCover::Set : d > 2.5 ? TCover::Unset : TCover::Either;
        };
    case 3: return poly({{b, cy}, {cx, b}, {W - b - 1, cy}, {cx, H - b - 1}});
    case 4: return poly({{cx, T}, {R, B}, {L, B}});   // pointing up
    case 5: return poly({{L, T}, {R, T}, {cx, B}});   // down
    case 6: return poly({{L, cy}, {R, T}, {R, B}});   // left
    case 7: return poly({{L, T}, {R, cy}, {L, B}});   // right
    case 8: return poly({{L, T}, {R, B}, {L, B}});    // right angle at the bottom left
    case 9: return poly({{R, T}, {R, B}, {L, B}});    // bottom right
    case 10: return poly({{L, T}, {R, T}, {L, B}});   // top left
    case 11: return poly({{L, T}, {R, T}, {R, B}});   // top right
    case 34: return line({b, cy}, {W - b, cy});
    case 35: return line({cx, b}, {cx, H - b});
    case 36: return line({b, b}, {W - b, H - b});
    case 37: return line({W - b, b}, {b, H - b});
    default:
        if (code >= 12 && code <= 25) {
            // a regular polygon of code - 7 corners in the ellipse, the first at the top
            const int n = code - 7;
            const double rx = (R - L) / 2, ry = (B - T) / 2, mx = (L + R) / 2, my = (T + B) / 2;
            std::vector<QPointF> pts;
            for (int i = 0; i < n; ++i) {
                const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / n;
                pts.emplace_back(mx + rx * std::cos(a), my + ry * std::sin(a));
            }
            return poly(pts);
        }
        return nullptr;
    }
}
} // namespace

TEST_F(ShapeRenderers, EachFigureHasItsDocumentedOutline) {
    constexpr int W = 120, H = 90;
    int compared = 0;
    for (int code = 0; code <= 37; ++code) {
        const auto figure = documentedFigure(code, W, H);
        if (!figure) continue;
        SCOPED_TRACE(code);
        TFrameLook look = plainLook();
        look.Shape = code;
        look.BorderWidth = 2;
        const QImage img = BuildShapeImage(look, W, H);
        int set = 0, unset = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const TCover want = figure(QPointF(x + 0.5, y + 0.5));
                if (want == TCover::Either) continue;
                ASSERT_EQ(alphaAt(img, x, y), want == TCover::Set ? 255 : 0) << x << "," << y;
                (want == TCover::Set ? set : unset)++;
            }
        if (code < 34) { EXPECT_GT(set, 20); }
        if (code != 0) { EXPECT_GT(unset, 20); }  // the rectangle fills the image up to its border
        ++compared;
    }
    // the lines run their whole length: a set pixel next to every tenth of them
    const struct {
        int code;
        QPointF from, to;
    } lines[] = {{34, {1, H / 2}, {W - 1, H / 2}}, {35, {W / 2, 1}, {W / 2, H - 1}},
                 {36, {1, 1}, {W - 1, H - 1}}, {37, {W - 1, 1}, {1, H - 1}}};
    for (const auto& k : lines) {
        SCOPED_TRACE(k.code);
        TFrameLook look = plainLook();
        look.Shape = k.code;
        look.BorderWidth = 2;
        const QImage img = BuildShapeImage(look, W, H);
        for (int i = 1; i < 10; ++i) {
            const QPointF at = k.from + (k.to - k.from) * (i / 10.0);
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = near || alphaAt(img, int(at.x()) + dx, int(at.y()) + dy) == 255;
            EXPECT_TRUE(near) << at.x() << "," << at.y();
        }
    }
    EXPECT_EQ(compared, 29);  // 0, 2 to 25 and 34 to 37
    // the polygons differ from one another where few corners leave room
    TFrameLook look = plainLook();
    look.BorderWidth = 2;
    look.Shape = 12;  // pentagon: flat at the bottom, below it nothing
    EXPECT_EQ(alphaAt(BuildShapeImage(look, W, H), W / 2, H - 5), 0);
    look.Shape = 13;  // hexagon: a corner at the bottom
    EXPECT_EQ(alphaAt(BuildShapeImage(look, W, H), W / 2, H - 5), 255);
}

TEST_F(ShapeRenderers, RoundedAndThreeDFiguresTellLoweredFromRaised) {
    constexpr int W = 60, H = 40;
    TFrameLook look = plainLook();
    look.BorderWidth = 2;
    look.Round = 20;
    look.BorderColor = 0x808080;
    const QRgb light = qrgbOf(ShadeColor(0x808080, 0)), dark = qrgbOf(ShadeColor(0x808080, 3));
    ASSERT_EQ(light, qRgb(191, 191, 191) & 0xFFFFFF);
    ASSERT_EQ(dark, qRgb(90, 90, 90) & 0xFFFFFF);
    const QRgb none = 0xFF000000;  // a probe that must have no alpha
    // the box of the frames runs from (2, 2) to (W - 4, H - 4)
    const int l = 2, t = 2, r = W - 4, bt = H - 4, mx = W / 2, my = H / 2;
    const struct {
        int code;
        std::vector<std::pair<QPoint, QRgb>> probes;  // colour, or none
    } cases[] = {
        // the rounded rectangle: corners cut, the middle filled
        {1, {{{3, 3}, none}, {{mx, my}, qrgbOf(clYellow)}, {{mx, t}, qrgbOf(0x808080)}}},
        // frame lowered: outer line dark above and left, light below and
        // right; the inner line the other way round; nothing filled
        {26, {{{mx, t}, dark}, {{mx, t + 1}, light}, {{mx, bt}, light}, {{mx, bt - 1}, dark},
              {{l, my}, dark}, {{r, my}, light}, {{mx, my}, none}}},
        {27, {{{mx, t}, light}, {{mx, t + 1}, dark}, {{mx, bt}, dark}, {{mx, bt - 1}, light},
              {{l, my}, light}, {{r, my}, dark}, {{mx, my}, none}}},
        // border: one bevel of two pixels, nothing filled
        {28, {{{mx, t}, dark}, {{mx, t + 1}, dark}, {{mx, bt}, light}, {{mx, bt - 1}, light}, {{mx, t + 3}, none}}},
        {29, {{{mx, t}, light}, {{mx, t + 1}, light}, {{mx, bt}, dark}, {{mx, bt - 1}, dark}, {{mx, t + 3}, none}}},
        // box: the bevel over the filled rectangle
        {30, {{{mx, t}, dark}, {{mx, bt}, light}, {{mx, my}, qrgbOf(clYellow)}}},
        {31, {{{mx, t}, light}, {{mx, bt}, dark}, {{mx, my}, qrgbOf(clYellow)}}},
        // round box: the filled rounded rectangle in a dark or light border
        {32, {{{mx, t}, dark}, {{3, 3}, none}, {{mx, my}, qrgbOf(clYellow)}}},
        {33, {{{mx, t}, light}, {{3, 3}, none}, {{mx, my}, qrgbOf(clYellow)}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        look.Shape = k.code;
        const QImage img = BuildShapeImage(look, W, H);
        for (const auto& [at, colour] : k.probes) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            if (colour == none) {
                EXPECT_EQ(alphaAt(img, at.x(), at.y()), 0);
            } else {
                EXPECT_EQ(alphaAt(img, at.x(), at.y()), 255);
                EXPECT_EQ(rgbAt(img, at.x(), at.y()), colour);
            }
        }
    }
}

TEST_F(ShapeRenderers, EachHatchRunsItsOwnWay) {
    // the red pixels of one 8 x 8 period, and what they must satisfy
    const struct {
        int gradient;
        const char* what;
        std::function<bool(const std::vector<QPoint>&)> holds;
    } cases[] = {
        {1002, "one row", [](const std::vector<QPoint>& red) {
             return red.size() == 8 && std::all_of(red.begin(), red.end(), [&](QPoint p) { return p.y() == red[0].y(); });
         }},
        {1003, "one column", [](const std::vector<QPoint>& red) {
             return red.size() == 8 && std::all_of(red.begin(), red.end(), [&](QPoint p) { return p.x() == red[0].x(); });
         }},
        {1004, "one diagonal down to the right", [](const std::vector<QPoint>& red) {
             const int c = (red[0].x() - red[0].y() + 8) % 8;
             return red.size() == 8 && std::all_of(red.begin(), red.end(), [&](QPoint p) { return (p.x() - p.y() + 8) % 8 == c; });
         }},
        {1005, "one diagonal up to the right", [](const std::vector<QPoint>& red) {
             const int c = (red[0].x() + red[0].y()) % 8;
             return red.size() == 8 && std::all_of(red.begin(), red.end(), [&](QPoint p) { return (p.x() + p.y()) % 8 == c; });
         }},
        {1006, "a row and a column", [](const std::vector<QPoint>& red) {
             std::map<int, int> rows, columns;
             for (QPoint p : red) ++rows[p.y()], ++columns[p.x()];
             const bool fullRow = std::any_of(rows.begin(), rows.end(), [](auto& e) { return e.second == 8; });
             const bool fullColumn = std::any_of(columns.begin(), columns.end(), [](auto& e) { return e.second == 8; });
             return red.size() == 15 && fullRow && fullColumn;
         }},
        {1007, "both diagonals", [](const std::vector<QPoint>& red) {
             std::map<int, int> down, up;
             for (QPoint p : red) ++down[(p.x() - p.y() + 8) % 8], ++up[(p.x() + p.y()) % 8];
             const auto full = [](const std::map<int, int>& m) {
                 return std::any_of(m.begin(), m.end(), [](auto& e) { return e.second == 8; });
             };
             return full(down) && full(up) && red.size() < 20;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TFrameLook look = plainLook();
        look.Gradient = k.gradient;
        look.GradientColor = clRed;
        look.BorderWidth = 0;
        const QImage img = BuildShapeImage(look, 40, 40);
        std::vector<QPoint> red;
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 16; ++x)
                if (rgbAt(img, x, y) == qrgbOf(clRed)) red.emplace_back(x, y);
        ASSERT_FALSE(red.empty());
        EXPECT_TRUE(k.holds(red)) << red.size() << " red pixels";
    }
}

TEST_F(ShapeRenderers, BinderAndPadClipAtEverySize) {
    struct TSharedForm {
        std::unique_ptr<TGeneralForm> saved = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        ~TSharedForm() { GeneralForm = std::move(saved); }
    } shared;
    for (int graphic : {13, 14}) {
        SCOPED_TRACE(graphic);
        const QImage picture = (graphic == 13 ? GeneralForm->Image6() : GeneralForm->Image27()).Image()
                                   .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), graphic == 13 ? QSize(60, 37) : QSize(70, 33));
        TZxNoteBlock note;
        note.Graphic = graphic;
        for (QSize size : {QSize(1, 1), QSize(5, 3), QSize(30, 12), QSize(59, 36), QSize(71, 34), QSize(120, 80)}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            const QImage img = BuildNoteImage(note, size.width(), size.height());
            ASSERT_EQ(img.size(), size);
            // the picture is centred at the top, cut where the note ends: its
            // alpha shows at least wherever it falls inside
            const int left = (size.width() - picture.width()) / 2;
            int shown = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const int px = x - left;
                    if (px < 0 || px >= picture.width() || y >= picture.height()) continue;
                    ASSERT_GE(alphaAt(img, x, y), qAlpha(picture.pixel(px, y))) << x << "," << y;
                    shown += qAlpha(picture.pixel(px, y)) > 0;
                }
            if (size.width() >= 30) { EXPECT_GT(shown, 0); }
        }
    }
}
