/*
 * Draws the images of shaped frames, balloons, notes and fade buttons as ARGB images with
 * per-pixel alpha. Each builder paints colours into a TPlanes colour plane with non-antialiased
 * painters and works out alpha separately. Shapes take alpha from a white-on-black mask of the
 * same figure, and notes from comparing a black-backed and a white-backed mask. Balloons and fade
 * buttons write alpha pixel by pixel, partly from tables. Captions are painted after alpha is set,
 * so they show only where the figure is opaque.
 */
#include "model/shape_renderers.h"

#include "model/balloon_sprites.h"
#include "model/general_form.h"
#include "model/gradients.h"
#include "model/object_text.h"

#include <QtCore/QPoint>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
int clampByte(int v) { return std::clamp(v, 0, 255); }
QColor rgb(TColor c) { return ColorToQColor(c); }

// A picture the renderers draw: the decoded image (empty for none).
QImage pictureImage(const TPicture& p) { return p.HasGraphic() ? p.Image() : QImage(); }

// Colour and alpha kept apart while drawing: the colour plane is drawn on
// with a painter, the alpha plane written per pixel; Compose joins them.
struct TPlanes {
    QImage colour;
    std::vector<uint8_t> alpha;
    int w = 0, h = 0;
    // Negative sizes count as 0. Both planes start black with alpha 0, so any pixel left undrawn
    // is fully transparent.
    TPlanes(int width, int height) : w(std::max(width, 0)), h(std::max(height, 0)) {
        colour = QImage(w, h, QImage::Format_RGB32);
        colour.fill(Qt::black);
        alpha.assign(size_t(w) * size_t(h), 0);
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Writes outside the image are ignored, and values are clamped to 0–255.
    void setAlpha(int x, int y, int a) {
        if (inside(x, y)) alpha[size_t(y) * w + x] = uint8_t(clampByte(a));
    }
    int alphaAt(int x, int y) const { return inside(x, y) ? alpha[size_t(y) * w + x] : 0; }
    // Expects an RGB TColor, which each caller first resolves with SysColorToRGB.
    void setColour(int x, int y, TColor c) {
        if (inside(x, y)) colour.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    // Keeps the colour plane's RGB and takes the top byte from alpha. Colours are not
    // premultiplied, which matches Format_ARGB32.
    QImage compose() const {
        QImage out(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) dst[x] = (src[x] & 0x00FFFFFF) | (uint32_t(alpha[size_t(y) * w + x]) << 24);
        }
        return out;
    }
};

// With antialiasing off, each pixel is either drawn or not, so a mask gives only the alpha levels
// that were painted.
QPainter& aliased(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    return p;
}

// A rectangle given as left, top, right, bottom (right and bottom exclusive),
// as the figure drawing takes it: with a pen the outline runs on the first
// and last pixel; without one the fill leaves the last row and column out.
QRect figureRect(int l, int t, int r, int b) { return QRect(l, t, r - l - 1, b - t - 1); }

// Settings for one drawFigure pass. The source pass uses the real colours; the mask pass uses
// white and sets mask, so bevel shades also become white.
struct TFigurePaint {
    QPen pen;
    QBrush brush;
    bool mask = false;
    TColor light = 0, dark = 0;  // the 3-D shades (source only)
};

// Draws width nested one-pixel frames, each one pixel further in, and stops once the rectangle
// turns inside out. Bottom and right are drawn after top and left, so the top-right and
// bottom-left corner pixels end up in bottomRight. Lengths use +1 because a QRect's right and
// bottom are inclusive.
void bevel(QPainter& p, const QRect& r, int width, const QColor& topLeft, const QColor& bottomRight) {
    for (int i = 0; i < width; ++i) {
        const QRect q = r.adjusted(i, i, -i, -i);
        if (q.width() < 0 || q.height() < 0) break;
        p.fillRect(q.left(), q.top(), q.width() + 1, 1, topLeft);
        p.fillRect(q.left(), q.top(), 1, q.height() + 1, topLeft);
        p.fillRect(q.left(), q.bottom(), q.width() + 1, 1, bottomRight);
        p.fillRect(q.right(), q.top(), 1, q.height() + 1, bottomRight);
    }
}

// code selects the figure: 0 rectangle, 1 rounded rectangle, 2 ellipse, 3 diamond, 4–11 triangles,
// 12–25 regular polygons, 26–33 bevelled frames, 34–37 lines. Any other code draws nothing.
void drawFigure(QPainter& p, int code, int W, int H, int bw, int round, const TFigurePaint& f) {
    const int b = bw / 2;
    // Everything stays half the border width plus one pixel inside W×H. For W = H = 100 and bw =
    // 4: b = 2, L = T = 3, R = B = 97, and the box is QRect(3, 3, 93, 93).
    const int L = b + 1, T = b + 1, R = W - b - 1, B = H - b - 1;
    const int cx = W / 2, cy = H / 2;
    QPen pen = f.pen;
    // sharp corners of triangles and polygons must not spike out of the rectangle
    if (code >= 3 && code <= 25) pen.setJoinStyle(Qt::BevelJoin);
    p.setPen(pen);
    p.setBrush(f.brush);
    const QRect box = figureRect(L, T, R, B);
    const QColor light = f.mask ? QColor(Qt::white) : rgb(f.light);
    const QColor dark = f.mask ? QColor(Qt::white) : rgb(f.dark);
    // A bevel is at least 2 pixels wide, and a negative border width counts by its size.
    const int bevelWidth = std::max(2, std::abs(bw));
    auto poly = [&](std::initializer_list<QPoint> pts) { p.drawPolygon(QPolygon(QList<QPoint>(pts))); };
    switch (code) {
    case 0: p.drawRect(box); break;
    case 1: p.drawRoundedRect(box, std::max(round, 0) / 2.0, std::max(round, 0) / 2.0); break;
    case 2: p.drawEllipse(box); break;
    case 3: poly({{b, H / 2}, {W / 2, b}, {W - b - 1, H / 2}, {W / 2, H - b - 1}}); break;
    // Triangles 4 to 7 point up, down, left and right. Triangles 8 to 11 fill the lower-left,
    // lower-right, upper-left and upper-right halves.
    case 4: poly({{cx, T}, {R - 1, B - 1}, {L, B - 1}}); break;
    case 5: poly({{L, T}, {R - 1, T}, {cx, B - 1}}); break;
    case 6: poly({{L, cy}, {R - 1, T}, {R - 1, B - 1}}); break;
    case 7: poly({{L, T}, {R - 1, cy}, {L, B - 1}}); break;
    case 8: poly({{L, T}, {R - 1, B - 1}, {L, B - 1}}); break;
    case 9: poly({{R - 1, T}, {R - 1, B - 1}, {L, B - 1}}); break;
    case 10: poly({{L, T}, {R - 1, T}, {L, B - 1}}); break;
    case 11: poly({{L, T}, {R - 1, T}, {R - 1, B - 1}}); break;
    case 26: case 27: {
        const bool raised = code == 27;
        // Code 27 is raised: the outer frame is light at top-left and dark at bottom-right, and
        // the inner frame is the reverse. Code 26 swaps both.
        bevel(p, box, 1, raised ? light : dark, raised ? dark : light);
        bevel(p, box.adjusted(1, 1, -1, -1), 1, raised ? dark : light, raised ? light : dark);
        break;
    }
    case 28: case 29:
        bevel(p, box, bevelWidth, code == 29 ? light : dark, code == 29 ? dark : light);
        break;
    case 30: case 31:
        p.setPen(Qt::NoPen);
        // With the pen off, the fill is widened by one pixel so it covers the whole box before the
        // bevel is drawn over its edge.
        p.drawRect(box.adjusted(0, 0, 1, 1));
        bevel(p, box, bevelWidth, code == 31 ? light : dark, code == 31 ? dark : light);
        break;
    case 32: case 33: {
        QPen pen = f.pen;
        // The rounded outline always uses a solid pen of bevelWidth, in the light shade for 33 and
        // the dark shade for 32.
        pen.setStyle(Qt::SolidLine);
        pen.setWidth(bevelWidth);
        pen.setColor(code == 33 ? light : dark);
        p.setPen(pen);
        p.drawRoundedRect(box, std::max(round, 0) / 2.0, std::max(round, 0) / 2.0);
        break;
    }
    case 34: p.drawLine(b, H / 2, W - b, H / 2); break;
    case 35: p.drawLine(W / 2, b, W / 2, H - b); break;
    case 36: p.drawLine(b, b, W - b, H - b); break;
    case 37: p.drawLine(W - b, b, b, H - b); break;
    default:
        if (code >= 12 && code <= 25) {
            // The polygon has n = code − 7 corners, so 12 is a pentagon and 25 has 18. The first
            // corner is at the top and the rest go clockwise round the ellipse inscribed in the
            // box.
            const int n = code - 7;
            const double rx = (R - 1 - L) / 2.0, ry = (B - 1 - T) / 2.0;
            const double mx = L + rx, my = T + ry;
            QPolygon pts;
            for (int i = 0; i < n; ++i) {
                const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / n;
                pts << QPoint(int(std::lround(mx + rx * std::cos(a))), int(std::lround(my + ry * std::sin(a))));
            }
            p.drawPolygon(pts);
        }
        break;
    }
}

// Codes 1002 to 1006 each pick a pattern; anything else, including the caller's 1007, gives the
// diagonal cross.
Qt::BrushStyle hatchStyle(int gradient) {
    switch (gradient) {
    case 1002: return Qt::HorPattern;
    case 1003: return Qt::VerPattern;
    case 1004: return Qt::FDiagPattern;
    case 1005: return Qt::BDiagPattern;
    case 1006: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}
} // namespace

// Each channel is the integer mean of the two, rounded down.
TColor AverageColor(TColor a, TColor b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

TColor AddColorLevel(TColor c, int n) {
    return RGB(clampByte(GetRValue(c) + n), clampByte(GetGValue(c) + n), clampByte(GetBValue(c) + n));
}

// The step is doubled below level 64, kept as given below 192, and halved above that. With n = 10:
// level 30 gives 20, 100 gives 10, 200 gives 5.
int LevelStep(int level, int n) {
    if (level < 64) return 2 * n;
    if (level < 192) return n;
    return n / 2;
}

// Only the red channel picks the step, and that step is then applied to all three channels.
TColor LightenColorByLevel(TColor c, int n) { return AddColorLevel(c, LevelStep(GetRValue(c), n)); }

// Each channel moves a share of its distance to white: kind 0 by 50%, kind 1 by 25%, and kinds 2
// and 3 by −10% and −30%. Out-of-range kinds are clamped. Kind 3 on a channel of 100 gives 100 +
// 155 × −30 / 100 = 54, and a channel of 255 never changes.
TColor ShadeColor(TColor c, int kind) {
    static constexpr int kPercent[4] = {50, 25, -10, -30};
    const int p = kPercent[std::clamp(kind, 0, 3)];
    auto ch = [p](int v) { return clampByte(v + (255 - v) * p / 100); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

QImage BuildShapeImage(const TFrameLook& look, int W, int H) {
    TPlanes planes(W, H);
    // A zero width or height returns an empty image before any painter opens.
    if (planes.w == 0 || planes.h == 0) return planes.compose();
    QImage mask(planes.w, planes.h, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // stretched over the object: a metafile is drawn at that size
    const QImage picture = look.Picture.HasGraphic() ? look.Picture.ImageAt(QSize(W, H)) : QImage();
    {
        QPainter ps(&planes.colour), pm(&mask);
        aliased(ps);
        aliased(pm);
        const int g = look.Gradient;
        // Gradient 0 fills the figure with Color, and 1001 leaves the mask without a brush so only
        // the outline is opaque. Gradients 1 to 8 and hatches 1002 to 1007 cover the whole colour
        // plane, and the brushless figure and solid mask then cut it to shape. Any other value
        // leaves black inside the figure.
        bool srcSolid = false, maskSolid = true;
        if (g == 0) {
            srcSolid = true;
        } else if (g == 1001) {
            maskSolid = false;
        } else if (g >= 1 && g <= 8) {
            DrawGradient(ps, g, look.Color, look.GradientColor, 0, 0, W, H);
        } else if (g >= 1002 && g <= 1007) {
            ps.fillRect(0, 0, W, H, rgb(look.Color));
            ps.fillRect(0, 0, W, H, QBrush(rgb(look.GradientColor), hatchStyle(g)));
        }
        TFigurePaint src, msk;
        const int bw = look.BorderWidth;
        // A non-zero border gets a pen at least 1 pixel wide, so a negative width still draws a
        // one-pixel outline.
        src.pen = bw != 0 ? QPen(rgb(look.BorderColor), std::max(1, bw), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                          : QPen(Qt::NoPen);
        src.brush = srcSolid ? QBrush(rgb(look.Color)) : QBrush(Qt::NoBrush);
        // The bevel shades come from the border colour: kind 0 for light and kind 3 for dark.
        src.light = ShadeColor(SysColorToRGB(look.BorderColor), 0);
        src.dark = ShadeColor(SysColorToRGB(look.BorderColor), 3);
        msk.pen = src.pen;
        if (bw != 0) msk.pen.setColor(Qt::white);
        msk.brush = maskSolid ? QBrush(Qt::white) : QBrush(Qt::NoBrush);
        msk.mask = true;
        // Shape −1 is the picture itself. A PNG's alpha shapes the mask, any other picture makes
        // the whole area opaque over Color, and without a picture the mask stays black, so the
        // image is fully transparent.
        if (look.Shape == -1) {
            if (!picture.isNull()) {
                if (look.Picture.Graphic()->GraphicClass() == TGraphicClass::PngImage) {
                    // the mask's red follows the picture's alpha
                    QImage red = picture.convertToFormat(QImage::Format_ARGB32);
                    for (int y = 0; y < red.height(); ++y) {
                        auto* line = reinterpret_cast<QRgb*>(red.scanLine(y));
                        // Drawn onto the black mask with normal blending, a pixel of alpha a
                        // leaves red close to a, and that red becomes the final alpha.
                        for (int x = 0; x < red.width(); ++x) line[x] = qRgba(255, 0, 0, qAlpha(line[x]));
                    }
                    pm.drawImage(QRect(0, 0, W, H), red);
                } else {
                    ps.fillRect(0, 0, W, H, rgb(look.Color));
                    pm.fillRect(0, 0, W, H, Qt::white);
                }
            }
        } else {
            drawFigure(ps, look.Shape, W, H, bw, look.Round, src);
            drawFigure(pm, look.Shape, W, H, bw, look.Round, msk);
        }
    }
    // The mask becomes alpha before the picture and caption are painted, so both show only inside
    // the figure.
    for (int y = 0; y < planes.h; ++y)
        for (int x = 0; x < planes.w; ++x) planes.setAlpha(x, y, qRed(mask.pixel(x, y)));
    QPainter ps(&planes.colour);
    aliased(ps);
    if (!picture.isNull()) ps.drawImage(QRect(0, 0, W, H), picture);
    const int m = look.Margin;
    DrawObjectText(ps, look.Caption, look.Font, look.Alignment, look.Layout, true, QRect(m, m, W - 2 * m, H - 2 * m));
    ps.end();
    return planes.compose();
}

QImage BuildFadeButtonImage(TColor backColor, TColor borderColor, int W, int H) {
    TPlanes planes(W, H);
    if (planes.w == 0 || planes.h == 0) return planes.compose();
    {
        QPainter p(&planes.colour);
        aliased(p);
        p.fillRect(0, 0, W, H, rgb(backColor));
        p.setPen(rgb(borderColor));
        p.setBrush(rgb(backColor));
        // The outline runs on rows and columns 1 and W − 2 / H − 2, one pixel inside the edge.
        p.drawRect(figureRect(1, 1, W - 1, H - 1));
    }
    // The four inner corners of the outline get the average of the back and border colours. This
    // is skipped at 4 pixels or less, where those points would not lie inside the border.
    if (W > 4 && H > 4) {
        const TColor avg = AverageColor(SysColorToRGB(backColor), SysColorToRGB(borderColor));
        for (const QPoint pt : {QPoint(2, 2), QPoint(2, H - 3), QPoint(W - 3, 2), QPoint(W - 3, H - 3)})
            planes.setColour(pt.x(), pt.y(), avg);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            planes.setAlpha(x, y, (x == 0 || y == 0 || x == W - 1 || y == H - 1) ? 100 : 255);
    // Entry [i][k] is the alpha at i pixels from the top or bottom edge and k from the left or
    // right, mirrored into all four corners. The corner pixel itself becomes 0.
    static constexpr int kCorner[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            const int a = kCorner[i][k];
            planes.setAlpha(k, i, a);
            planes.setAlpha(W - 1 - k, i, a);
            planes.setAlpha(k, H - 1 - i, a);
            planes.setAlpha(W - 1 - k, H - 1 - i, a);
        }
    return planes.compose();
}

namespace {
// A table entry picks colours here: the low byte indexes one colour, and a non-zero second byte
// indexes another to average with it. put takes the alpha from bits 16 and up.
struct TBalloonPalette {
    TColor c[256];
    TColor entryColour(uint32_t e) const {
        const TColor first = c[e & 0xFF];
        const uint32_t second = (e >> 8) & 0xFF;
        return second ? AverageColor(first, c[second]) : first;
    }
};

void drawBalloonBody(TPlanes& img, int L, int T, int R, int B, TColor border, TColor fill, int arrow) {
    TBalloonPalette pal;
    // Entries 0–63 darken the fill by 2 each, 64–127 lighten it by growing levels, and 128–255 are
    // the border colour.
    for (int k = 0; k < 64; ++k) pal.c[k] = AddColorLevel(fill, -2 * k);
    for (int k = 64; k < 128; ++k) pal.c[k] = LightenColorByLevel(fill, k - 64);
    for (int k = 128; k < 256; ++k) pal.c[k] = border;
    {
        QPainter p(&img.colour);
        aliased(p);
        p.fillRect(QRect(QPoint(L, T), QPoint(R - 1, B - 1)), rgb(fill));
        auto lines = [&](int row, int col, int index) {
            p.fillRect(QRect(QPoint(L, row), QPoint(R - 1, row)), rgb(pal.c[index]));
            p.fillRect(QRect(QPoint(col, T), QPoint(col, B - 1)), rgb(pal.c[index]));
        };
        // Each call paints a full row and a full column, and later calls overwrite the crossings,
        // so the order decides which colour wins. Rows near the top and left use lightening
        // entries, and rows near the bottom and right use darkening ones. The second top/left line
        // and the last two bottom/right lines carry the border.
        lines(T + 2, L + 2, 125);
        lines(T + 3, L + 3, 112);
        lines(T + 4, L + 4, 92);
        lines(T + 5, L + 5, 70);
        lines(B - 6, R - 6, 2);
        lines(B - 5, R - 5, 6);
        lines(B - 4, R - 4, 19);
        lines(B - 3, R - 3, 38);
        lines(B - 2, R - 2, 143);
        lines(B - 1, R - 1, 143);
        lines(T + 1, L + 1, 143);
    }
    // Only the interior from T + 1 to B − 2 and L + 1 to R − 2 becomes opaque here. The 12-by-12
    // corner tables then set both colour and alpha in each corner.
    for (int y = T + 1; y <= B - 2; ++y)
        for (int x = L + 1; x <= R - 2; ++x) img.setAlpha(x, y, 255);
    auto put = [&](int x, int y, uint32_t e) {
        img.setAlpha(x, y, int(e >> 16));
        img.setColour(x, y, pal.entryColour(e));
    };
    auto corner = [&](TBalloonCornerKind kind, int top, int left) {
        const auto& t = BalloonCornerTable(kind);
        for (int i = 0; i < 12; ++i)
            for (int k = 0; k < 12; ++k) put(left + k, top + i, t[i][k]);
    };
    corner(bcTopLeft, T, L);
    corner(bcTopRight, T, R - 12);
    corner(bcBottomRight, B - 12, R - 12);
    corner(bcBottomLeft, B - 12, L);
    // a tail as stored (22 rows by 18 columns) or turned on its side
    auto tail = [&](int table, int top, int left, bool side) {
        // With side set, table rows run along x and columns along y, so the 22-by-18 tail lies as
        // 18 rows by 22 columns.
        const auto& t = BalloonTailTable(table);
        for (int i = 0; i < 22; ++i)
            for (int k = 0; k < 18; ++k) {
                if (side) put(left + i, top + k, t[i][k]);
                else put(left + k, top + i, t[i][k]);
            }
    };
    // Arrow 0 and any value above 8 draw no tail. The sideways arrows 1, 2, 5 and 6 reuse the
    // upright tables 3, 4, 7 and 8. Each tail overlaps the body's edge by a few pixels and reaches
    // into the strip left free for it.
    switch (arrow) {
    case 8: tail(8, B - 6, L + 12, false); break;
    case 7: tail(7, B - 6, R - 30, false); break;
    case 4: tail(4, T - 16, R - 30, false); break;
    case 3: tail(3, T - 16, L + 12, false); break;
    case 2: tail(3, T + 12, L - 16, true); break;
    case 1: tail(4, B - 30, L - 16, true); break;
    case 5: tail(8, T + 12, R - 6, true); break;
    case 6: tail(7, B - 30, R - 6, true); break;
    default: break;
    }
}
} // namespace

// The arrow decides where an 18-pixel strip stays free for the tail: left for 1 and 2, top for 3
// and 4, right for 5 and 6, bottom for 7 and 8. With 0 the body fills the image. Values outside
// 0–8 draw no body, so the image stays fully transparent.
QImage BuildBalloonImage(const TZxBalloonBlock& balloon, int W, int H) {
    TPlanes planes(W, H);
    if (planes.w == 0 || planes.h == 0) return planes.compose();
    const TColor fill = SysColorToRGB(balloon.Color);
    const TColor border = SysColorToRGB(balloon.BorderColor);
    const int a = balloon.Arrow;
    QRect body;
    switch (a) {
    case 0: body = QRect(QPoint(0, 0), QPoint(W - 1, H - 1)); break;
    case 1: case 2: body = QRect(QPoint(18, 0), QPoint(W - 1, H - 1)); break;
    case 3: case 4: body = QRect(QPoint(0, 18), QPoint(W - 1, H - 1)); break;
    case 5: case 6: body = QRect(QPoint(0, 0), QPoint(W - 19, H - 1)); break;
    case 7: case 8: body = QRect(QPoint(0, 0), QPoint(W - 1, H - 19)); break;
    default: break;
    }
    // body holds L, T as its top left and R, B as its bottom right
    if (a >= 0 && a <= 8) drawBalloonBody(planes, body.left(), body.top(), body.right(), body.bottom(), border, fill, a);
    const int m = balloon.Margin;
    // The caption box is inset by Margin, plus the 18-pixel strip on the tail's side.
    int l = m, t = m, w = W - 2 * m, h = H - 2 * m;
    if (a == 1 || a == 2) { l += 18; w -= 18; }
    if (a == 3 || a == 4) { t += 18; h -= 18; }
    if (a == 5 || a == 6) w -= 18;
    if (a == 7 || a == 8) h -= 18;
    QPainter p(&planes.colour);
    aliased(p);
    DrawObjectText(p, balloon.Caption, balloon.Font, balloon.Alignment, balloon.Layout, true, QRect(l, t, w, h));
    p.end();
    return planes.compose();
}

namespace {
struct TNoteSides {
    bool left = false, top = false, right = false, bottom = false;
};

// Each side is inset 22 pixels where the arrow needs room and 5 otherwise. ring moves all sides
// inward for the nested bevel rings, offset shifts the whole body for the shadow, and Round is
// halved into a radius.
void drawNoteBody(QPainter& p, int W, int H, const TNoteSides& s, int round, int offset, int ring) {
    const int l = (s.left ? 22 : 5) + ring + offset;
    const int t = (s.top ? 22 : 5) + ring + offset;
    const int r = (s.right ? W - 22 : W - 5) - ring + offset;
    const int b = (s.bottom ? H - 22 : H - 5) - ring + offset;
    const double radius = std::max(round, 0) / 2.0;
    p.drawRoundedRect(figureRect(l, t, r, b), radius, radius);
}

void drawNoteArrow(QPainter& p, int W, int H, int g, int offset, int ring) {
    // Q is half the smaller side, and A and S place the diagonal arrows. For W = H = 100: Q = 50,
    // A = 58, S = 43 × 50 / 100 + 15 = 36.
    const int Q = std::min(W / 2, H / 2), A = Q + 8, S = (Q - 7) * 50 / 100 + 15;
    QPoint pts[3];
    QPoint shift;
    // The twelve positions go round the note. 0, 3, 6 and 9 are diagonal arrows at the
    // bottom-left, top-left, top-right and bottom-right corners. The others lie along the sides,
    // two per side.
    switch (g) {
    case 0: pts[0] = {15, H - 15}; pts[1] = {S, H - A}; pts[2] = {A, H - S}; shift = {2, -2}; break;
    case 1: pts[0] = {5, H - 15}; pts[1] = {Q + 4, H - 15}; pts[2] = {Q + 4, H - Q - 14}; shift = {2, -1}; break;
    case 2: pts[0] = {5, 15}; pts[1] = {Q + 4, 15}; pts[2] = {Q + 4, Q + 14}; shift = {2, 1}; break;
    case 3: pts[0] = {15, 15}; pts[1] = {A, S}; pts[2] = {S, A}; shift = {2, 2}; break;
    case 4: pts[0] = {15, 5}; pts[1] = {15, Q + 4}; pts[2] = {Q + 14, Q + 4}; shift = {1, 2}; break;
    case 5: pts[0] = {W - 15, 5}; pts[1] = {W - 15, Q + 4}; pts[2] = {W - Q - 14, Q + 4}; shift = {-1, 2}; break;
    case 6: pts[0] = {W - 15, 15}; pts[1] = {W - A, S}; pts[2] = {W - S, A}; shift = {-2, 2}; break;
    case 7: pts[0] = {W - 5, 15}; pts[1] = {W - Q - 4, 15}; pts[2] = {W - Q - 4, Q + 14}; shift = {-2, 1}; break;
    case 8: pts[0] = {W - 5, H - 15}; pts[1] = {W - Q - 4, H - 15}; pts[2] = {W - Q - 4, H - Q - 14}; shift = {-2, -1}; break;
    case 9: pts[0] = {W - 15, H - 15}; pts[1] = {W - S, H - A}; pts[2] = {W - A, H - S}; shift = {-2, -2}; break;
    case 10: pts[0] = {W - 15, H - 5}; pts[1] = {W - 15, H - Q - 4}; pts[2] = {W - Q - 14, H - Q - 4}; shift = {-1, -2}; break;
    case 11: pts[0] = {15, H - 5}; pts[1] = {15, H - Q - 4}; pts[2] = {Q + 14, H - Q - 4}; shift = {1, -2}; break;
    default: return;
    }
    // shift points toward the body, so each ring's triangle nests inside the previous one,
    // matching drawNoteBody's insets. In case 0 with ring 2, the points move by (4, −4).
    for (auto& pt : pts) pt += shift * ring + QPoint(offset, offset);
    p.drawPolygon(pts, 3);
}

// Paints the picture at X, Y and raises each covered pixel's alpha to the picture's where that is
// higher; alpha is never lowered.
void drawPictureMaxAlpha(TPlanes& img, const QImage& picture, int X, int Y) {
    const QImage pic = picture.convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&img.colour);
        p.drawImage(X, Y, pic);
    }
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if (img.inside(X + x, Y + y))
                img.setAlpha(X + x, Y + y, std::max(img.alphaAt(X + x, Y + y), qAlpha(pic.pixel(x, y))));
}
} // namespace

QImage BuildNoteImage(const TZxNoteBlock& note, int W, int H) {
    TPlanes planes(W, H);
    if (planes.w == 0 || planes.h == 0) return planes.compose();
    // Values outside 0–14 count as 12. 0 to 11 are arrow positions; 12 to 14 have no arrow, and 13
    // and 14 keep the top side free for a picture.
    const int g = (note.Graphic < 0 || note.Graphic > 14) ? 12 : note.Graphic;
    const bool arrow = g <= 11;
    TNoteSides s;
    if (arrow) {
        // For example, 3 sets left and top, 0 sets left and bottom, and 9 sets right and bottom.
        s.left = g <= 3;
        s.top = g >= 3 && g <= 6;
        s.right = g >= 6 && g <= 9;
        s.bottom = g == 0 || g >= 9;
    } else {
        s.top = g == 13 || g == 14;
    }
    // The same figure is drawn on the colour plane and on two masks with different backgrounds. A
    // pixel that any figure covers ends up equal in both masks; an uncovered one differs.
    QImage blackMask(planes.w, planes.h, QImage::Format_RGB32), whiteMask(planes.w, planes.h, QImage::Format_RGB32);
    blackMask.fill(Qt::black);
    whiteMask.fill(Qt::white);
    {
        QPainter ps(&planes.colour), pb(&blackMask), pw(&whiteMask);
        QPainter* all[3] = {&ps, &pb, &pw};
        for (QPainter* p : all) {
            aliased(*p);
            p->setPen(Qt::NoPen);
        }
        auto figure = [&](QPainter& p, const QColor& c, int offset, int ring) {
            p.setBrush(c);
            drawNoteBody(p, W, H, s, note.Round, offset, ring);
            if (arrow) drawNoteArrow(p, W, H, g, offset, ring);
        };
        if (note.Shadow)
            for (int i = 0; i < 4; ++i) figure(pb, QColor(32 * (i + 1), 32 * (i + 1), 32 * (i + 1)), 4, i);
        const TColor back = SysColorToRGB(note.BackColor);
        int face = 0;
        if (!note.Flat) {
            // From outer to inner, the three bevel rings go 10% away from white, then 50% and 25%
            // toward it. The face is then drawn three rings in; a flat note draws only the face,
            // at ring 0.
            const TColor shades[3] = {ShadeColor(back, 2), ShadeColor(back, 0), ShadeColor(back, 1)};
            for (int ring = 0; ring < 3; ++ring)
                for (QPainter* p : all) figure(*p, rgb(shades[ring]), 0, ring);
            face = 3;
        }
        for (QPainter* p : all) figure(*p, rgb(back), 0, face);
    }
    for (int y = 0; y < planes.h; ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(blackMask.constScanLine(y));
        const auto* w = reinterpret_cast<const QRgb*>(whiteMask.constScanLine(y));
        // Equal mask pixels mean the note covers the pixel, so alpha is 255. Otherwise the black
        // mask's blue is the alpha: the shadow's grey, or 0 where nothing was drawn.
        for (int x = 0; x < planes.w; ++x) planes.setAlpha(x, y, b[x] == w[x] ? 255 : qBlue(b[x]));
    }
    const int m = note.Margin;
    int l = m, t = m, w = W - 2 * m, h = H - 2 * m;
    // The caption box is inset by Margin, by 17 on each side that holds an arrow, and by 17 at the
    // top for 13 and 14.
    if (g == 13 || g == 14) { t += 17; h -= 17; }
    if (arrow) {
        if (s.left) { l += 17; w -= 17; }
        if (s.top) { t += 17; h -= 17; }
        if (s.right) w -= 17;
        if (s.bottom) h -= 17;
    }
    {
        QPainter p(&planes.colour);
        aliased(p);
        DrawObjectText(p, note.Caption, note.Font, note.Alignment, tlTop, true, QRect(l, t, w, h));
    }
    // Only when GeneralForm exists: its picture is centred horizontally at the top edge, with
    // alpha raised so it shows even outside the note.
    if ((g == 13 || g == 14) && GeneralForm) {
        const QImage pic = pictureImage(g == 13 ? GeneralForm->Image6() : GeneralForm->Image27());
        if (!pic.isNull()) drawPictureMaxAlpha(planes, pic, (W - pic.width()) / 2, 0);
    }
    return planes.compose();
}
