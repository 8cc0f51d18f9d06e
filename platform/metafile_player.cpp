/*
 * Plays decoded metafile records onto a QPainter that draws an image. It keeps one drawing state,
 * s_, holding the map mode, window, viewport, world transform, pen, brush, font, clip and current
 * position, plus a stack of saved states. LogicalToImage composes the world transform, the page
 * mapping and deviceToImage_ to turn record coordinates into image pixels. Each figure passes
 * through figure(): between BeginPath and the path calls it is added to path_ instead of drawn.
 * Otherwise it is drawn with the drawing mode's raster operation, after an outsideRows test and a
 * charge against a pixel budget that stops all drawing once spent. The clip is kept as a region of
 * whole image pixels and handed to the painter by applyClip.
 */
#include "platform/metafile_player.h"

#include "platform/metafile_combine.h"
#include "platform/metafile_dib.h"
#include "platform/font_charsets.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QRegion>
#include <algorithm>
#include <cmath>

namespace {
// Saved states kept at most; a deeper save is ignored.
constexpr size_t kMaxSavedStates = 1024;
// The widest pen and the largest text drawn, in image pixels.
constexpr double kMaxPenWidth = 4096;
// Also the cap on the font's pixel size, so very tall fonts cannot make huge glyph images.
constexpr double kMaxTextPixels = 4096;
// The image's largest side (the clip's coordinates stay near it).
constexpr double kMaxClipSide = 4096;

// Logical units of the metric map modes in millimetres: low and high
// metric, low and high English, twips.
double metricUnit(int mode) {
    // Mode 2 gives 0.1 mm per logical unit, so at 4 image pixels per mm one unit is 0.4 pixels.
    // Modes 1, 7, 8 and any other give 0, which LogicalToImage takes to mean not metric.
    switch (mode) {
    case 2: return 0.1;
    case 3: return 0.01;
    case 4: return 0.254;
    case 5: return 0.0254;
    case 6: return 25.4 / 1440;
    default: return 0;
    }
}

// Callers reject rectangles whose position or size is NaN or infinite before measuring or drawing
// them.
bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Normalising lets a box with swapped corners (a negative width or height) still give a positive
// rectangle.
QPainterPath rectPath(const QRectF& r) {
    QPainterPath path;
    path.addRect(r.normalized());
    return path;
}

// A raster operation as a function of one operand X (the bitmap, or the
// brush) and the destination D: its results for (X, D) = (0, 0), (0, 1),
// (1, 0) and (1, 1) as bits 0 to 3. Nothing when it takes the bitmap and
// the brush together.
std::optional<int> twoOperandTable(uint32_t rop, bool bitmap) {
    // The top byte of a ternary raster operation is its truth table, indexed by pattern*4 +
    // source*2 + dest. For example, a copy of the bitmap has code 0xCC. Its bits 2, 3, 6 and 7 are
    // set, so with bitmap=true both lookups give 1 exactly when x=1, and the table is 0xC,
    // kTableCopy.
    const int code = int((rop >> 16) & 0xFF);
    // bit() reads one entry of that table, where pattern is the brush, source is the bitmap and
    // dest is the destination, each 0 or 1.
    const auto bit = [&](int pattern, int source, int dest) { return (code >> (pattern * 4 + source * 2 + dest)) & 1; };
    int table = 0;
    for (int x = 0; x < 2; ++x)
        for (int d = 0; d < 2; ++d) {
            // the result must not change with the other operand
            const int a = bitmap ? bit(0, x, d) : bit(x, 0, d);
            const int b = bitmap ? bit(1, x, d) : bit(x, 1, d);
            // The two lookups differ only when the result needs both the bitmap and the brush. For
            // example, code 0xF0 with bitmap=true has bits 0–3 clear and bits 4–7 set, so it
            // returns nothing and goes to bitmapWithBrush.
            if (a != b) return std::nullopt;
            table |= a << (x * 2 + d);
        }
    return table;
}

// Tables whose result does not depend on the operand, and the plain copy.
constexpr int kTableBlack = 0x0, kTableWhite = 0xF, kTableKeep = 0xA, kTableInvert = 0x5, kTableCopy = 0xC;

// The whole pixels by which a painter's mapping moves the picture's pixels
// in its device; nothing when it does more than that.
std::optional<QPoint> wholePixelShift(const QTransform& m) {
    // Accepts only the identity or a translation by whole pixels of at most 16384 in each
    // direction. Scaling, rotation or a fractional offset return nothing, and callers then fall
    // back or skip.
    if (m.type() > QTransform::TxTranslate || m.dx() != std::round(m.dx()) || m.dy() != std::round(m.dy()) ||
        std::abs(m.dx()) > 4 * kMaxClipSide || std::abs(m.dy()) > 4 * kMaxClipSide)
        return std::nullopt;
    return QPoint(int(m.dx()), int(m.dy()));
}

// Shrinks a region by w pixels from its left and right edges and h from
// its top and bottom ones.
QRegion eroded(const QRegion& r, int w, int h) {
    // A pixel stays only if the region also holds the pixels w away on both sides horizontally and
    // h away vertically. A 10x10 square with w = h = 2 becomes the central 6x6 square, so
    // subtracting it leaves a 2-pixel border.
    return r & r.translated(w, 0) & r.translated(-w, 0) & r.translated(0, h) & r.translated(0, -h);
}
} // namespace

// Antialiasing is off for figures and text alike, so edges land on whole pixels and the
// pixel-based clip and raster operations line up with them.
TMetafilePlayer::TMetafilePlayer(QPainter& painter, QSize imageSize) : p_(painter), imageSize_(imageSize) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, false);
}

// A zero, negative or non-finite resolution is ignored, keeping the previous one. The resolution
// is used only by the metric map modes.
void TMetafilePlayer::SetDeviceResolution(double pxPerMmX, double pxPerMmY) {
    if (pxPerMmX > 0 && pxPerMmY > 0 && std::isfinite(pxPerMmX) && std::isfinite(pxPerMmY)) {
        pxPerMmX_ = pxPerMmX;
        pxPerMmY_ = pxPerMmY;
    }
}

// With the window and viewport both equal to the box, the page mapping is the identity: scale 1
// and offset vpOrg − winOrg = 0. An empty box leaves the old extents, because the setters reject
// zero.
void TMetafilePlayer::StartOnBox(const QRectF& box) {
    s_.mapMode = 8;  // anisotropic
    s_.winOrg = s_.vpOrg = box.topLeft();
    SetWindowExt(box.size());
    SetViewportExt(box.size());
}

void TMetafilePlayer::SetWindowExt(QSizeF e) {
    // an extent of 0 would divide by 0: the record is ignored
    if (e.width() != 0 && e.height() != 0) s_.winExt = e;
}

// For example, an extent of 1000x500 scaled by 1/2 and 3/1 becomes 500x1500. A zero numerator
// gives a zero extent, which SetWindowExt ignores.
void TMetafilePlayer::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    if (xDenom == 0 || yDenom == 0) return;
    SetWindowExt(QSizeF(s_.winExt.width() * xNum / xDenom, s_.winExt.height() * yNum / yDenom));
}

void TMetafilePlayer::SetViewportExt(QSizeF e) {
    if (e.width() != 0 && e.height() != 0) s_.vpExt = e;
}

void TMetafilePlayer::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    if (xDenom == 0 || yDenom == 0) return;
    SetViewportExt(QSizeF(s_.vpExt.width() * xNum / xDenom, s_.vpExt.height() * yNum / yDenom));
}

// Mode 1 resets to the identity. Mode 2 applies t before the current transform (Qt's row-vector
// order), mode 3 applies it after, and mode 4 replaces the transform. Any other mode changes
// nothing.
void TMetafilePlayer::ModifyWorldTransform(const QTransform& t, int mode) {
    switch (mode) {
    case 1: s_.world = QTransform(); break;
    case 2: s_.world = t * s_.world; break;
    case 3: s_.world = s_.world * t; break;
    case 4: s_.world = t; break;
    default: break;
    }
}

// Logical points go through the world transform first, then the page mapping (window to viewport),
// then deviceToImage_. The page mapping sends winOrg to vpOrg.
QTransform TMetafilePlayer::LogicalToImage() const {
    double sx = 1, sy = 1;
    const QPointF vpOrg = s_.vpOrg;
    // For example, map mode 2 at 4 px/mm gives sx = 0.4 and sy = −0.4.
    if (const double unit = metricUnit(s_.mapMode); unit > 0) {
        sx = unit * pxPerMmX_;
        sy = -unit * pxPerMmY_;  // y grows upward
    } else if (s_.mapMode == 7 || s_.mapMode == 8) {
        sx = s_.vpExt.width() / s_.winExt.width();
        sy = s_.vpExt.height() / s_.winExt.height();
        // For example, a window of 1000x1000 and a viewport of 500x−250 give sx = 0.5 and sy =
        // −0.25. Isotropic mode turns that into sx = 0.25 and sy = −0.25, keeping each sign.
        if (s_.mapMode == 7) {
            // isotropic: one scale both ways, the smaller
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    // Modes outside 2–8, such as 1, keep a scale of 1, so only the origins shift the picture.
    const QTransform page(sx, 0, 0, sy, vpOrg.x() - s_.winOrg.x() * sx, vpOrg.y() - s_.winOrg.y() * sy);
    return s_.world * page * deviceToImage_;
}

// ---- budget

bool TMetafilePlayer::NextRecord() {
    // Once the record count goes below zero, exhausted_ stays set. Every later draw and record
    // then reports false.
    if (--recordsLeft_ < 0) exhausted_ = true;
    return !exhausted_;
}

// The cost is the part of bounds inside the image, rounded up plus one pixel each way, times
// passes. For example, a 10.5x3.2 box costs ceil(11.5)·ceil(4.2) = 12·5 = 60 per pass. A box
// outside the image or with non-finite bounds costs 1. A call that drives the budget below zero
// also returns false, so the figure that overdraws it is not drawn.
bool TMetafilePlayer::spend(const QRectF& bounds, int passes) {
    if (exhausted_) return false;
    const QRectF seen = bounds.intersected(QRectF(QPointF(0, 0), QSizeF(imageSize_)));
    // a figure outside the image costs little, but not nothing
    const qint64 pixels =
        seen.isEmpty() || !finite(seen) ? 1 : qint64(std::ceil(seen.width() + 1) * std::ceil(seen.height() + 1)) * passes;
    pixelsLeft_ -= pixels;
    if (pixelsLeft_ < 0) exhausted_ = true;
    return !exhausted_;
}

void TMetafilePlayer::rasterOpOn(const QRectF& bounds) {
    if (!finite(bounds)) return;
    // The box is clamped to ±16384 before toAlignedRect so its corners fit an int.
    const double limit = 4.0 * kMaxClipSide;
    const QRectF kept = bounds.intersected(QRectF(-limit, -limit, 2 * limit, 2 * limit));
    // a pixel more on each side for the rounding of the edges
    const QRect pixels = kept.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), imageSize_);
    // rasterOpBounds_ gathers every image pixel a raster operation may have changed.
    rasterOpBounds_ |= pixels;
    // With watchGround_ set, groundSeen_ turns true the first time a raster operation touches
    // pixels that are not all opaque yet. It then stays true.
    if (watchGround_ && !groundSeen_) groundSeen_ = !coveredAlready(pixels);
}

// Without a band in rows_, or with non-finite bounds, nothing counts as outside. Otherwise a
// figure is skipped only when its bounds widened by reach lie wholly above row first or below row
// second.
bool TMetafilePlayer::outsideRows(const QRectF& bounds, double reach) const {
    if (!rows_ || !finite(bounds)) return false;
    const QRectF r = bounds.normalized();
    return r.bottom() + reach < rows_->first || r.top() - reach > rows_->second + 1;
}

// This answers false unless the painter draws straight on a QImage with a whole-pixel shift. An
// unknown answer therefore counts as uncovered.
bool TMetafilePlayer::coveredAlready(const QRect& pixels) const {
    const QPaintDevice* device = p_.device();
    const auto shift = wholePixelShift(p_.combinedTransform());
    if (!device || device->devType() != QInternal::Image || !shift) return false;
    return AllOpaque(*static_cast<const QImage*>(device), pixels.translated(*shift));
}

// ---- state

void TMetafilePlayer::SaveDC() {
    // Saves beyond 1024 are dropped, so a later restore reaches an older state than the file
    // expects.
    if (saved_.size() < kMaxSavedStates) saved_.push_back(s_);
}

// A negative which counts back from the latest save: −1 restores the latest and pops it. A
// positive which is a 1-based absolute index: 2 restores saved_[1] and keeps only saved_[0]. Zero
// or an out-of-range value changes nothing.
void TMetafilePlayer::RestoreDC(int which) {
    if (which < 0) {
        // Widening to qint64 before negating keeps the minimum int from overflowing.
        const size_t back = size_t(-qint64(which));
        if (back > saved_.size()) return;
        s_ = saved_[saved_.size() - back];
        saved_.resize(saved_.size() - back);
    } else if (which > 0 && size_t(which) <= saved_.size()) {
        s_ = saved_[size_t(which) - 1];
        saved_.resize(size_t(which) - 1);
    } else {
        return;
    }
    // The restored state may carry another clip, so the painter's clip is set again.
    applyClip();
}

const TMetaObject* TMetafilePlayer::Object(size_t slot) const {
    const auto it = objects_.find(slot);
    return it == objects_.end() ? nullptr : &it->second;
}

// Slots at or past objectLimit_ are ignored. Storing a None object deletes the slot and lowers
// firstFree_ so that AddObject can reuse it.
void TMetafilePlayer::PutObject(size_t slot, const TMetaObject& o) {
    if (slot >= objectLimit_) return;
    if (o.kind == TMetaObject::None) {
        objects_.erase(slot);
        firstFree_ = std::min(firstFree_, slot);
        return;
    }
    objects_[slot] = o;
    // slotsHeld_ records the largest number of objects held at once.
    slotsHeld_ = std::max(slotsHeld_, objects_.size());
}

// For example, with slots 0, 1 and 3 held and firstFree_ at 0, the walk passes 0 and 1 and stops
// at 2. The object goes to slot 2, and firstFree_ becomes 3.
void TMetafilePlayer::AddObject(const TMetaObject& o) {
    // the slots held from the lowest that may be free: the first gap
    size_t slot = firstFree_;
    for (auto it = objects_.lower_bound(slot); it != objects_.end() && it->first == slot; ++it) ++slot;
    if (slot >= objectLimit_ || o.kind == TMetaObject::None) return;
    PutObject(slot, o);
    firstFree_ = slot + 1;
}

// Selecting a region replaces the clip (mode 5) with that region, taken in logical units.
void TMetafilePlayer::Select(const TMetaObject& o) {
    switch (o.kind) {
    case TMetaObject::Pen: s_.pen = o.pen; break;
    case TMetaObject::Brush: s_.brush = o.brush; break;
    case TMetaObject::Font: s_.font = o.font; break;
    case TMetaObject::Region: SelectClipRegionLogical(o.region); break;
    case TMetaObject::Palette: s_.palette = o.palette; break;
    default: break;
    }
}

const QList<QRgb>& TMetafilePlayer::Palette() const {
    // An empty palette, including one cleared by stock object 15, falls back to the default
    // palette.
    return s_.palette.isEmpty() ? DefaultMetafilePalette() : s_.palette;
}

// Indexes 0–4 are greys from white to black, 5 is the null brush and 18 is the DC brush, drawn
// white. Any other index returns nothing, so SelectStock tries the pens, fonts and palette.
std::optional<QBrush> TMetafilePlayer::StockBrush(uint32_t index) {
    static const int kGrey[] = {255, 192, 128, 64, 0};
    if (index <= 4) return QBrush(QColor(kGrey[index], kGrey[index], kGrey[index]));
    if (index == 5) return QBrush(Qt::NoBrush);
    if (index == 18) return QBrush(Qt::white);  // the DC brush
    return std::nullopt;
}

// Index 6 is a white pen, 7 and 19 black pens and 8 the null pen (style 5). Indexes 10–17 except
// 15 reset the font, and 15 clears the palette. Unknown indexes leave the state unchanged.
void TMetafilePlayer::SelectStock(uint32_t index) {
    if (const auto brush = StockBrush(index)) s_.brush = *brush;
    else if (index == 6) s_.pen = TMetaPen{0, 0, Qt::white};
    else if (index == 7 || index == 19) s_.pen = TMetaPen{0, 0, Qt::black};
    else if (index == 8) s_.pen = TMetaPen{5, 0, Qt::black};
    else if (index >= 10 && index <= 17 && index != 15) s_.font.reset();  // the stock fonts: the default font
    else if (index == 15) s_.palette.clear();  // the default palette
}

// ---- drawing

QPen TMetafilePlayer::imagePen() const {
    // The low four bits choose the dash (5 is null), bits 8–11 the cap and bits 12–15 the join.
    const uint32_t style = s_.pen.style & 0xF;
    if (style == 5) return QPen(Qt::NoPen);
    const QTransform t = LogicalToImage();
    // The square root of the determinant is the mean scale of the two axes. For example, with sx =
    // 0.5 and sy = −0.5 it is 0.5, so a pen 10 units wide becomes 5 pixels.
    const double scale = std::sqrt(std::abs(t.determinant()));
    const double width = s_.pen.width * scale;
    // a pen of a pixel or less (0 among them) draws one pixel wide, clipped
    // to the image before it is dashed
    QPen pen(s_.pen.color, width > 1 ? std::min(width, kMaxPenWidth) : 0);
    pen.setCosmetic(!(width > 1));
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    // Styles 6–15 fall back to a solid line. Style 5 has already returned.
    pen.setStyle(style < 5 ? kStyles[style] : Qt::SolidLine);
    switch (s_.pen.style & 0xF00) {
    case 0x100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (s_.pen.style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

// The path is mapped to image pixels at once. While recording it only extends path_, so the
// drawing mode applies when the path is later drawn.
void TMetafilePlayer::figure(const QPainterPath& logical, bool fill, bool stroke) {
    QPainterPath shape = LogicalToImage().map(logical);
    if (recording_) {
        path_.addPath(shape);
        return;
    }
    // the drawing mode's table over the pen or brush and what lies under
    const int table = s_.rop2 - 1;
    if (table == kTableKeep) return;
    // a mitred joint of the pen's lines reaches out up to twice its width
    // (the pen's miter limit), a margin more is kept
    if (outsideRows(shape.controlPointRect(), stroke ? imagePen().widthF() * 3 + 2 : 1)) return;
    // Any mode but a copy swaps the painter's composition mode for this figure only. The area it
    // touches, widened by half the pen, is recorded for the raster-operation bookkeeping.
    const bool combined = table != kTableCopy;
    if (combined) {
        p_.save();
        p_.setCompositionMode(table == kTableBlack   ? QPainter::RasterOp_ClearDestination
                              : table == kTableWhite ? QPainter::RasterOp_SetDestination
                                                     : RasterCompositionMode(table));
        const double w = imagePen().widthF() / 2 + 1;
        rasterOpOn(shape.controlPointRect().adjusted(-w, -w, w, w));
    }
    // The fill rule comes from the state's polygon fill mode, so a polygon that crosses itself or
    // a set of polygons may leave holes.
    if (fill && s_.brush.style() != Qt::NoBrush) {
        shape.setFillRule(fillRule());
        fillShape(shape, s_.brush);
    }
    if (stroke) {
        const QPen pen = imagePen();
        const double w = pen.widthF() / 2 + 1;
        // The stroke is charged apart from the fill. If the budget runs out between them, the fill
        // shows without its outline.
        if (pen.style() != Qt::NoPen && spend(shape.controlPointRect().adjusted(-w, -w, w, w))) p_.strokePath(shape, pen);
    }
    // Restoring brings back the composition mode the painter had before this figure.
    if (combined) p_.restore();
}

// A hatched brush over an opaque background is drawn in two passes: first the background colour,
// then the hatch. spend is charged for both passes.
void TMetafilePlayer::fillShape(const QPainterPath& image, const QBrush& brush) {
    if (brush.style() == Qt::NoBrush) return;
    const QRectF bounds = image.controlPointRect();
    if (outsideRows(bounds)) return;
    const Qt::BrushStyle bs = brush.style();
    const bool ground = bs >= Qt::HorPattern && bs <= Qt::DiagCrossPattern && s_.bkMode != kTransparentBk;
    // the whole figure or nothing of it
    if (!spend(bounds, ground ? 2 : 1)) return;
    if (ground) p_.fillPath(image, s_.bkColor);
    p_.fillPath(image, brush);
}

// While recording, a move starts a new subpath at the mapped point.
void TMetafilePlayer::MoveTo(QPointF p) {
    s_.pos = p;
    if (recording_) path_.moveTo(LogicalToImage().map(p));
}

// While recording, a line into an empty path starts from the current position. Otherwise it is
// drawn as one figure. In both cases the current position moves to p.
void TMetafilePlayer::LineTo(QPointF p) {
    if (recording_) {
        if (path_.elementCount() == 0) path_.moveTo(LogicalToImage().map(s_.pos));
        path_.lineTo(LogicalToImage().map(p));
    } else {
        QPainterPath line(s_.pos);
        line.lineTo(p);
        figure(line, false, true);
    }
    s_.pos = p;
}

void TMetafilePlayer::Polyline(const QPolygonF& points) {
    // A single point or an empty list draws nothing.
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    figure(path, false, true);
}

// While recording, each point continues the subpath through LineTo. Otherwise one polyline is
// drawn from the current position. The current position ends at the last point.
void TMetafilePlayer::PolylineTo(const QPolygonF& points) {
    if (points.isEmpty()) return;
    if (recording_) {
        for (const QPointF& q : points) LineTo(q);
        return;
    }
    QPolygonF all;
    all << s_.pos << points;
    Polyline(all);
    s_.pos = points.last();
}

// The polygon is closed, then filled and stroked.
void TMetafilePlayer::Polygon(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    figure(path, true, true);
}

// All polygons form one path, so the fill rule works across them. With the odd-even rule, for
// example, an inner polygon cuts a hole. Polygons of fewer than two points are skipped.
void TMetafilePlayer::PolyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath path;
    for (const QPolygonF& poly : polygons) {
        if (poly.size() < 2) continue;
        path.addPolygon(poly);
        path.closeSubpath();
    }
    figure(path, true, true);
}

// Each line is its own figure and is charged against the budget separately.
void TMetafilePlayer::PolyPolyline(const std::vector<QPolygonF>& lines) {
    for (const QPolygonF& line : lines) Polyline(line);
}

// Only 1 + 3n points are accepted: 7 points make two curves, while 6 points return false and draw
// nothing.
bool TMetafilePlayer::PolyBezier(const QPolygonF& points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    figure(path, false, true);
    return true;
}

// The curves start at the current position, so the count must be a non-zero multiple of 3.
bool TMetafilePlayer::PolyBezierTo(const QPolygonF& points) {
    if (points.isEmpty() || points.size() % 3 != 0) return false;
    if (recording_) {
        const QTransform t = LogicalToImage();
        if (path_.elementCount() == 0) path_.moveTo(t.map(s_.pos));
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            path_.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
    } else {
        QPainterPath path(s_.pos);
        for (qsizetype i = 0; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
        figure(path, false, true);
    }
    s_.pos = points.last();
    return true;
}

void TMetafilePlayer::Rectangle(const QRectF& box) { figure(rectPath(box), true, true); }

// The corner size is the full width and height of the rounding ellipse, while Qt's radii are half
// of it.
void TMetafilePlayer::RoundRect(const QRectF& box, QSizeF corner) {
    QPainterPath path;
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    figure(path, true, true);
}

void TMetafilePlayer::Ellipse(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box.normalized());
    figure(path, true, true);
}

// The box is normalised, and a box with no area or a non-finite one gives an empty path.
QPainterPath TMetafilePlayer::arcPath(const QRectF& box, QPointF start, QPointF end, std::optional<QPointF> from) const {
    const QRectF r = box.normalized();
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0 || !finite(r)) return path;
    const QPointF c = r.center();
    const double rx = r.width() / 2, ry = r.height() / 2;
    // the radial through a point meets the ellipse at this (parametric) angle
    const auto angle = [&](QPointF q) { return std::atan2(-(q.y() - c.y()) / ry, (q.x() - c.x()) / rx) * 180 / M_PI; };
    // Each point's angle is taken from the centre with both offsets divided by the radii, giving
    // the ellipse's parametric angle. The y offset is negated because QPainterPath's arc angles
    // grow counterclockwise with y pointing down.
    const double a0 = angle(start), a1 = angle(end);
    // The sweep is made to lie in (0, 360] counterclockwise or [−360, 0) clockwise. For example,
    // a0 = 0 and a1 = 90 sweep 90 counterclockwise or −270 clockwise, and equal angles draw the
    // full ellipse.
    double sweep = a1 - a0;
    if (s_.arcDirection == kCounterClockwise) {
        while (sweep <= 0) sweep += 360;
    } else {
        while (sweep >= 0) sweep -= 360;
    }
    // With from set, a straight line runs from that point to the arc's start. ArcTo passes the
    // current position and Pie passes the centre.
    if (from) {
        path.moveTo(*from);
        QPainterPath arc;
        arc.arcMoveTo(r, a0);
        path.lineTo(arc.currentPosition());
    } else {
        path.arcMoveTo(r, a0);
    }
    path.arcTo(r, a0, sweep);
    return path;
}

void TMetafilePlayer::Arc(const QRectF& box, QPointF start, QPointF end) {
    figure(arcPath(box, start, end), false, true);
}

// A degenerate box gives an empty path, leaving the current position unchanged. Otherwise the
// position ends at the arc's end.
void TMetafilePlayer::ArcTo(const QRectF& box, QPointF start, QPointF end) {
    const QPainterPath path = arcPath(box, start, end, s_.pos);
    if (path.isEmpty()) return;
    if (recording_) {
        const QTransform t = LogicalToImage();
        if (path_.elementCount() == 0) path_.moveTo(t.map(s_.pos));
        path_.connectPath(t.map(path));
    } else {
        figure(path, false, true);
    }
    s_.pos = path.currentPosition();
}

// Closing the arc joins its ends with a straight chord.
void TMetafilePlayer::Chord(const QRectF& box, QPointF start, QPointF end) {
    QPainterPath path = arcPath(box, start, end);
    path.closeSubpath();
    figure(path, true, true);
}

// Starting at the centre, the path runs out to the arc and, once closed, back to the centre, which
// forms the wedge.
void TMetafilePlayer::Pie(const QRectF& box, QPointF start, QPointF end) {
    QPainterPath path = arcPath(box, start, end, box.normalized().center());
    path.closeSubpath();
    figure(path, true, true);
}

// A radius that is not positive and finite, or any angle that is not finite, draws nothing and
// keeps the current position.
void TMetafilePlayer::AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees) {
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(s_.pos);
    QPainterPath arc;
    arc.arcMoveTo(r, startDegrees);
    path.lineTo(arc.currentPosition());
    // a sweep of more than a turn goes round once
    path.arcTo(r, startDegrees, std::clamp(sweepDegrees, -360.0, 360.0));
    // While recording, the line and arc are joined to the path. Otherwise they are drawn as one
    // stroked figure.
    if (recording_) {
        const QTransform t = LogicalToImage();
        if (path_.elementCount() == 0) path_.moveTo(t.map(s_.pos));
        path_.connectPath(t.map(path));
    } else {
        figure(path, false, true);
    }
    s_.pos = path.currentPosition();
}

// Bytes are decoded in the selected font's character set, or the ANSI set when no font is
// selected.
QString TMetafilePlayer::TextOf(QByteArrayView bytes) const {
    return DecodeCharsetText(bytes, s_.font ? s_.font->charset : kAnsiCharset);
}

void TMetafilePlayer::Text(QPointF at, const QString& text, const std::optional<QRectF>& opaque,
                           const std::optional<QRectF>& clipped) {
    if (recording_) return;
    const QTransform t = LogicalToImage();
    // Bit 0 of the alignment makes the text start at the current position and move it by the
    // text's width afterwards.
    const bool updateCp = s_.textAlign & 1;
    const QPointF ref = t.map(updateCp ? s_.pos : at);
    // the font's height in logical units, scaled like the y axis
    const double yScale = std::hypot(t.m12(), t.m22());
    // Without a font, or with a height of 0, text is 12 pixels. Otherwise the height's magnitude
    // is scaled by the y axis: −20 at yScale 0.5 gives 10 pixels.
    double pixels = 12;
    if (s_.font && s_.font->height != 0) pixels = std::abs(double(s_.font->height)) * yScale;
    if (!(pixels >= 1)) return;  // too small to show, or not a number
    // a line of text that is not turned lies within twice its height of
    // its reference point (with the box it fills); one that moves the
    // current position is measured first
    if (rows_ && !updateCp && t.m12() == 0 && t.m21() == 0 && (!s_.font || s_.font->escapement % 3600 == 0)) {
        // The pixel size is capped here as well, so the reach matches the font actually used.
        const double reach = 2 * std::min(pixels, kMaxTextPixels) + 2;
        QRectF rows(ref.x(), ref.y() - reach, 1, 2 * reach);
        if (opaque) rows |= t.mapRect(opaque->normalized());
        if (outsideRows(rows)) return;
    }
    QFont font;
    font.setStyleStrategy(QFont::NoAntialias);  // whole pixels, as the figures
    // The size is rounded to whole pixels and capped at 4096.
    font.setPixelSize(int(std::lround(std::min(pixels, kMaxTextPixels))));
    int escapement = 0;
    if (s_.font) {
        if (!s_.font->face.isEmpty()) font.setFamily(s_.font->face);
        // A weight of 0 or less means normal (400). Any other weight is clamped to Qt's range of
        // 100–900.
        const int weight = s_.font->weight <= 0 ? 400 : std::clamp(s_.font->weight, 100, 900);
        font.setWeight(QFont::Weight(weight));
        font.setItalic(s_.font->italic);
        font.setUnderline(s_.font->underline);
        font.setStrikeOut(s_.font->strikeOut);
        escapement = s_.font->escapement;
    }
    const QFontMetricsF fm(font);
    const double width = fm.horizontalAdvance(text);
    double dx = 0, dy = 0;
    // Alignment bits 1 and 2 choose right (2) or centre (6), otherwise left. Bits 3 and 4 choose
    // bottom (8) or baseline (24), otherwise top, where the baseline drops by the ascent.
    switch (s_.textAlign & 6) {
    case 2: dx = -width; break;     // right
    case 6: dx = -width / 2; break;  // centre
    default: break;
    }
    switch (s_.textAlign & 24) {
    case 8: dy = -fm.descent(); break;  // bottom
    case 24: break;                     // baseline
    default: dy = fm.ascent(); break;   // top
    }
    // The charge uses a generous box around the reference point, wide enough for any alignment, so
    // it does not depend on which way the text extends.
    if (!spend(QRectF(ref, QSizeF(width, fm.height())).adjusted(-width - fm.height(), -fm.height(), fm.height(), fm.height())))
        return;
    if (opaque && !spend(t.map(rectPath(*opaque)).controlPointRect())) return;
    p_.save();
    if (opaque) p_.fillPath(t.map(rectPath(*opaque)), s_.bkColor);
    if (clipped) p_.setClipPath(t.map(rectPath(*clipped)), Qt::IntersectClip);
    p_.translate(ref);
    // Escapement is in tenths of a degree counterclockwise, and Qt's rotation turns clockwise with
    // y down. For example, 900 turns the text to run upward.
    p_.rotate(-escapement / 10.0);
    // The background box is drawn in the text's rotated frame. When an opaque rectangle was given,
    // it has already filled the ground.
    if (s_.bkMode != kTransparentBk && !opaque)
        p_.fillRect(QRectF(dx, dy - fm.ascent(), width, fm.ascent() + fm.descent()), s_.bkColor);
    p_.setFont(font);
    p_.setPen(s_.textColor);
    p_.drawText(QPointF(dx, dy), text);
    p_.restore();
    // The advance is converted back to logical units: 50 pixels at an x scale of 2 moves the
    // position 25 units. Right-aligned text moves it left.
    if (updateCp && yScale > 0) {
        const double xScale = std::hypot(t.m11(), t.m21());
        if (xScale > 0) s_.pos.rx() += (s_.textAlign & 6) == 2 ? -width / xScale : width / xScale;
    }
}

// Nothing is drawn while recording or for a null image or non-finite boxes.
void TMetafilePlayer::Bitmap(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop) {
    if (recording_ || image.isNull() || !finite(dest) || !finite(source)) return;
    // An operation that needs both brush and bitmap is evaluated per pixel. One whose result
    // ignores the bitmap (black, white, invert) becomes a PatBlt.
    const auto table = twoOperandTable(rop, true);
    if (!table) return bitmapWithBrush(dest, image, source, rop);
    if (*table == kTableKeep) return;
    if (*table == kTableBlack || *table == kTableWhite || *table == kTableInvert) return PatBlt(dest, rop);
    // Only the part of the source inside the bitmap is drawn.
    const QRectF src = source.intersected(QRectF(image.rect()));
    if (src.width() <= 0 || src.height() <= 0 || dest.width() == 0 || dest.height() == 0) return;
    // The destination is mapped once for the row test and again for the charge.
    if (outsideRows(LogicalToImage().mapRect(dest)) || !spend(LogicalToImage().mapRect(dest))) return;
    p_.save();
    if (*table != kTableCopy) {
        p_.setCompositionMode(RasterCompositionMode(*table));
        const QTransform t = LogicalToImage();
        const QRectF target = t.mapRect(dest);
        rasterOpOn(target);
        // The fast route needs a scale-only mapping, a source wholly inside the bitmap and a
        // target of at most 16384 pixels each way. Larger targets or turned mappings use the
        // painter below.
        if (t.type() <= QTransform::TxScale && src == source && target.width() <= 4 * kMaxClipSide &&
            target.height() <= 4 * kMaxClipSide) {
            // the painter's raster operations are slow on a scaled image:
            // the bitmap is scaled first, then combined pixel for pixel
            const QRect whole(QPoint(int(std::lround(target.left())), int(std::lround(target.top()))),
                              QPoint(int(std::lround(target.right())) - 1, int(std::lround(target.bottom())) - 1));
            // For example, a target from 10.4 to 20.6 rounds to edges 10 and 21, giving pixels 10
            // to 20. Only the part inside the image is combined.
            const QRect shown = whole & QRect(QPoint(0, 0), imageSize_);
            if (shown.isEmpty()) return p_.restore();
            const QPointF corner = t.map(dest.topLeft()), far = t.map(dest.bottomRight());
            // Writing into the image's memory is tried first. If that is refused, the scaled part
            // is drawn with the composition mode.
            if (combineInPlace(image, src.toAlignedRect(), whole, shown, far.x() < corner.x(), far.y() < corner.y(), *table))
                return p_.restore();
            const QImage part = StretchBitmap(image, src.toAlignedRect(), whole.size(), far.x() < corner.x(), far.y() < corner.y(),
                                              shown.translated(-whole.topLeft()), QImage::Format_ARGB32_Premultiplied);
            p_.drawImage(shown.topLeft(), part);
            return p_.restore();
        }
    }
    // The painter takes the logical mapping, then scales source units to destination units. A
    // negative extent mirrors the bitmap.
    p_.setTransform(LogicalToImage());
    // a negative extent mirrors the bitmap; the part of the source outside
    // the bitmap stays empty
    p_.translate(dest.x(), dest.y());
    p_.scale(dest.width() / source.width(), dest.height() / source.height());
    // The offset of the clipped source within the requested source keeps the visible part in
    // place.
    p_.drawImage(src.topLeft() - source.topLeft(), image, src);
    p_.restore();
}

// Returns false, changing nothing, unless CombineStretchedBitmap was reached. That needs a QImage
// device, a painter clip that is set exactly when s_.clip is set, and a whole-pixel shift.
bool TMetafilePlayer::combineInPlace(const QImage& image, const QRect& part, const QRect& whole, const QRect& shown,
                                     bool mirrorX, bool mirrorY, int table) {
    // straight into the picture's memory while the painter only moves it by
    // whole pixels and clips it to the picture's own clip
    QPaintDevice* device = p_.device();
    if (!device || device->devType() != QInternal::Image || p_.hasClipping() != s_.clip.has_value()) return false;
    const auto shift = wholePixelShift(p_.combinedTransform());
    if (!shift) return false;
    // The area is the state's clip within the shown pixels, moved by the shift into the device's
    // own coordinates.
    const QRegion area = s_.clip ? *s_.clip & shown : QRegion(shown);
    return CombineStretchedBitmap(*static_cast<QImage*>(device), area.translated(*shift), image, part, whole.translated(*shift),
                                  mirrorX, mirrorY, table);
}

void TMetafilePlayer::bitmapWithBrush(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop) {
    // the destination's pixels are read from the picture drawn so far: only
    // on a picture, and with a transfer that is not turned
    QPaintDevice* device = p_.device();
    const QTransform t = LogicalToImage();
    // Pixels under the bitmap can be read back only from a QImage, and only when the mapping does
    // not rotate or shear. Otherwise the record is dropped.
    if (!device || device->devType() != QInternal::Image || t.type() > QTransform::TxScale) return;
    const QRectF src = source.intersected(QRectF(image.rect()));
    // A source reaching outside the bitmap is not drawn here.
    if (src != source || src.width() <= 0 || src.height() <= 0) return;
    const QRectF target = t.mapRect(dest);
    if (outsideRows(target)) return;
    // The charge covers three passes: the brush, the bitmap and the destination.
    if (target.width() > 4 * kMaxClipSide || target.height() > 4 * kMaxClipSide || !spend(target, 3)) return;
    // As in Bitmap, the target rounds to whole pixel edges, and only its part inside the image is
    // built.
    const QRect whole(QPoint(int(std::lround(target.left())), int(std::lround(target.top()))),
                      QPoint(int(std::lround(target.right())) - 1, int(std::lround(target.bottom())) - 1));
    const QRect shown = whole & QRect(QPoint(0, 0), imageSize_);
    if (shown.isEmpty()) return;
    rasterOpOn(target);
    const QPointF corner = t.map(dest.topLeft()), far = t.map(dest.bottomRight());
    const QImage bits = StretchBitmap(image, src.toAlignedRect(), whole.size(), far.x() < corner.x(), far.y() < corner.y(),
                                      shown.translated(-whole.topLeft()), QImage::Format_RGB32);
    if (bits.isNull()) return;
    // the brush as it lies on the picture's pixels
    QImage brush(shown.size(), QImage::Format_RGB32);
    // The brush is laid on black with its origin at the picture's top left, so its pattern matches
    // the one figures get.
    brush.fill(Qt::black);
    {
        QPainter q(&brush);
        q.setBrushOrigin(-shown.topLeft());
        q.fillRect(QRect(QPoint(0, 0), shown.size()), s_.brush);
    }
    // the picture's pixels may lie moved in the device (a ground drawn only
    // around the raster operations)
    const auto shift = wholePixelShift(p_.worldTransform().inverted() * p_.combinedTransform());
    // shift is the painter's mapping without its world transform: the device offset of the
    // picture's pixels.
    if (!shift) return;
    const QImage under = static_cast<const QImage*>(device)->copy(shown.translated(*shift)).convertToFormat(QImage::Format_RGB32);
    QImage out(shown.size(), QImage::Format_RGB32);
    // each result bit by the operation's table, with the brush (P), the
    // bitmap (S) and the destination (D) as bits 2, 1 and 0 of its index
    const uint32_t code = (rop >> 16) & 0xFF;
    // Each pixel sums the minterms whose bit is set in the code: index i takes P if bit 2 is set,
    // S if bit 1 and D if bit 0, and otherwise their inverses. For example, code 0x80 sets only i
    // = 7 and gives P & S & D.
    for (int y = 0; y < out.height(); ++y) {
        const auto* pp = reinterpret_cast<const uint32_t*>(brush.constScanLine(y));
        const auto* sp = reinterpret_cast<const uint32_t*>(bits.constScanLine(y));
        const auto* dp = reinterpret_cast<const uint32_t*>(under.constScanLine(y));
        auto* op = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t P = pp[x], S = sp[x], D = dp[x];
            uint32_t r = 0;
            for (uint32_t i = 0; i < 8; ++i)
                if (code & (1u << i)) r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
            // Alpha is forced opaque and only the colour bits come from the operation.
            op[x] = 0xFF000000u | (r & 0x00FFFFFFu);
        }
    }
    p_.save();
    // Only the world transform is cleared. The painter's remaining mapping then places shown where
    // the destination pixels were read.
    p_.setWorldTransform(QTransform());  // the window over a moved ground stays
    // Source mode writes the computed pixels as they are, replacing the destination.
    p_.setCompositionMode(QPainter::CompositionMode_Source);
    p_.drawImage(shown.topLeft(), out);
    p_.restore();
}

// The given brush is used as it is: the drawing mode and the background play no part here.
void TMetafilePlayer::FillRect(const QRectF& dest, const QBrush& brush) {
    if (recording_ || brush.style() == Qt::NoBrush || !finite(dest)) return;
    const QPainterPath shape = LogicalToImage().map(rectPath(dest));
    if (!outsideRows(shape.controlPointRect()) && spend(shape.controlPointRect())) p_.fillPath(shape, brush);
}

void TMetafilePlayer::PatBlt(const QRectF& dest, uint32_t rop) {
    if (recording_ || !finite(dest)) return;
    // The table is taken with the brush as its operand. An operation that also needs a bitmap
    // returns nothing and is not drawn.
    const auto table = twoOperandTable(rop, false);
    if (!table || *table == kTableKeep) return;  // with a bitmap too: not drawn
    switch (*table) {
    case kTableCopy: return FillRect(dest, s_.brush);
    case kTableBlack: return FillRect(dest, QBrush(Qt::black));
    case kTableWhite: return FillRect(dest, QBrush(Qt::white));
    default: break;
    }
    // What is left, such as the inversion, goes through the raster composition mode, and the
    // touched area is recorded.
    const QPainterPath shape = LogicalToImage().map(rectPath(dest));
    if (outsideRows(shape.controlPointRect()) || !spend(shape.controlPointRect())) return;
    rasterOpOn(shape.controlPointRect());
    p_.save();
    p_.setCompositionMode(RasterCompositionMode(*table));
    // the inversion takes no brush; the others combine the brush's colour
    p_.fillPath(shape, *table == kTableInvert ? QBrush(Qt::white) : s_.brush);
    p_.restore();
}

// ---- regions

void TMetafilePlayer::FillRegion(const QRegion& region, const QBrush& brush) {
    // The region's rectangles are mapped to image pixels and filled through fillShape, so hatch
    // grounds and the budget apply.
    if (recording_) return;
    QPainterPath shape;
    shape.addRegion(pixelsOf(region, LogicalToImage()));
    fillShape(shape, brush);
}

// The border is the region minus its erosion, so only the inner band of each shape is filled.
void TMetafilePlayer::FrameRegion(const QRegion& region, const QBrush& brush, QSizeF stroke) {
    if (recording_ || brush.style() == Qt::NoBrush) return;
    const QTransform t = LogicalToImage();
    // the border's sides in whole image pixels, one at least
    const auto side = [](double v) { return int(std::clamp(std::lround(std::abs(v)), 1L, long(kMaxClipSide))); };
    const QRegion pixels = pixelsOf(region, t);
    // The stroke's width is scaled by the length of the x axis and its height by the y axis, then
    // rounded and clamped to 1–4096. A 2x3 stroke at scale 1.5 gives w = 3 and h = 5.
    const int w = side(stroke.width() * std::hypot(t.m11(), t.m12()));
    const int h = side(stroke.height() * std::hypot(t.m21(), t.m22()));
    QPainterPath shape;
    shape.addRegion(pixels - eroded(pixels, w, h));
    fillShape(shape, brush);
}

// Inverting needs no brush: NotDestination flips every pixel under the region.
void TMetafilePlayer::InvertRegion(const QRegion& region) {
    if (recording_) return;
    QPainterPath shape;
    shape.addRegion(pixelsOf(region, LogicalToImage()));
    if (shape.isEmpty() || outsideRows(shape.controlPointRect()) || !spend(shape.controlPointRect())) return;
    rasterOpOn(shape.controlPointRect());
    p_.save();
    p_.setCompositionMode(QPainter::RasterOp_NotDestination);
    p_.fillPath(shape, Qt::white);
    p_.restore();
}

// ---- paths

void TMetafilePlayer::BeginPath() {
    // Beginning a path discards any path still held.
    path_ = QPainterPath();
    recording_ = true;
}

// The recorded path is discarded and figures draw again.
void TMetafilePlayer::AbortPath() {
    path_ = QPainterPath();
    recording_ = false;
}

void TMetafilePlayer::CloseFigure() {
    if (recording_) path_.closeSubpath();
}

// While recording_ is still set this does nothing. Otherwise it takes the path, leaving path_
// empty, and fills it.
void TMetafilePlayer::FillPath() {
    if (recording_) return;
    QPainterPath shape = std::exchange(path_, QPainterPath());
    shape.setFillRule(fillRule());
    fillShape(shape, s_.brush);
}

// The stroke uses the same row test and charge as figure(), but without the drawing mode.
void TMetafilePlayer::StrokePath() {
    if (recording_) return;
    const QPainterPath shape = std::exchange(path_, QPainterPath());
    const QPen pen = imagePen();
    const double w = pen.widthF() / 2 + 1;
    if (pen.style() != Qt::NoPen && !outsideRows(shape.controlPointRect(), pen.widthF() * 3 + 2) &&
        spend(shape.controlPointRect().adjusted(-w, -w, w, w)))
        p_.strokePath(shape, pen);
}

// The fill goes first and is charged alone, so the stroke can still be cut off by the budget.
void TMetafilePlayer::StrokeAndFillPath() {
    if (recording_) return;
    QPainterPath shape = std::exchange(path_, QPainterPath());
    shape.setFillRule(fillRule());
    fillShape(shape, s_.brush);
    const QPen pen = imagePen();
    const double w = pen.widthF() / 2 + 1;
    if (pen.style() != Qt::NoPen && !outsideRows(shape.controlPointRect(), pen.widthF() * 3 + 2) &&
        spend(shape.controlPointRect().adjusted(-w, -w, w, w)))
        p_.strokePath(shape, pen);
}

// The recorded path is taken and combined into the clip with the given mode, using the state's
// fill rule.
void TMetafilePlayer::SelectClipPath(int mode) {
    if (recording_) return;
    combineClip(pixelsOf(std::exchange(path_, QPainterPath()), fillRule()), mode);
}

// ---- clipping
//
// The clip is a region of whole image pixels, as the system keeps it in
// device pixels: its combinations stay within the image's pixel grid.

QRegion TMetafilePlayer::pixelsOf(const QPainterPath& image, Qt::FillRule rule) const {
    // points far outside the image are pulled in to where they still cover
    // it, so that every coordinate fits an integer
    const double limit = 4.0 * kMaxClipSide;
    QRegion pixels;
    // toFillPolygons splits the path into closed polygons, each converted to a region on its own.
    for (QPolygonF poly : image.toFillPolygons()) {
        for (QPointF& q : poly) {
            // A NaN or infinite coordinate becomes 0 and every other one is clamped to ±16384, so
            // toPolygon cannot overflow an int.
            q.setX(std::isfinite(q.x()) ? std::clamp(q.x(), -limit, limit) : 0);
            q.setY(std::isfinite(q.y()) ? std::clamp(q.y(), -limit, limit) : 0);
        }
        const QRegion part(poly.toPolygon(), rule);
        // Under the odd-even rule, overlapping polygons cancel each other; under winding they add.
        pixels = rule == Qt::OddEvenFill ? pixels.xored(part) : pixels.united(part);
    }
    // The result never extends past the image.
    return pixels & QRect(QPoint(0, 0), imageSize_);
}

QRegion TMetafilePlayer::pixelsOf(const QRegion& region, const QTransform& toImage) const {
    // Under a scale-only mapping each rectangle is mapped, cut to the image and rounded to pixel
    // edges, like the bitmap targets. Other mappings go through a path under the winding rule.
    if (toImage.type() <= QTransform::TxScale) {
        // rectangles stay rectangles: each is mapped and kept to the image
        const QRectF bounds(QPointF(0, 0), QSizeF(imageSize_));
        QRegion pixels;
        for (const QRect& r : region) {
            const QRectF mapped = toImage.mapRect(QRectF(r)).intersected(bounds);
            if (mapped.isEmpty()) continue;
            pixels += QRect(QPoint(int(std::lround(mapped.left())), int(std::lround(mapped.top()))),
                            QPoint(int(std::lround(mapped.right())) - 1, int(std::lround(mapped.bottom())) - 1));
        }
        return pixels;
    }
    QPainterPath path;
    path.addRegion(region);
    return pixelsOf(toImage.map(path), Qt::WindingFill);
}

// Mode 1 intersects, 2 unites, 3 takes the symmetric difference, 4 subtracts and 5 replaces. Any
// other mode leaves the clip and painter unchanged.
void TMetafilePlayer::combineClip(const QRegion& shape, int mode) {
    // With no clip, the base is the whole image, so intersecting or subtracting starts from it.
    const QRegion base = s_.clip ? *s_.clip : QRegion(QRect(QPoint(0, 0), imageSize_));
    switch (mode) {
    case 1: s_.clip = base & shape; break;
    case 2: if (s_.clip) s_.clip = *s_.clip | shape; break;  // no clip is the whole picture already
    case 3: s_.clip = base ^ shape; break;
    case 4: s_.clip = base - shape; break;
    case 5: s_.clip = shape; break;
    default: return;
    }
    applyClip();
}

// No clip turns the painter's clipping off instead of clipping to the image.
void TMetafilePlayer::applyClip() {
    if (s_.clip) p_.setClipRegion(*s_.clip);
    else p_.setClipping(false);
}

// The rectangle is mapped to image pixels and intersected with the clip.
void TMetafilePlayer::IntersectClipRect(const QRectF& r) {
    combineClip(pixelsOf(LogicalToImage().map(rectPath(r)), Qt::OddEvenFill), 1);
}

// The rectangle's pixels are removed from the clip, or from the whole image when there is none.
void TMetafilePlayer::ExcludeClipRect(const QRectF& r) {
    combineClip(pixelsOf(LogicalToImage().map(rectPath(r)), Qt::OddEvenFill), 4);
}

// A missing region with mode 5 removes the clip. A missing region with any other mode is ignored.
// A present region is in device units and is mapped by deviceToImage_ alone.
void TMetafilePlayer::SelectClipRegionDevice(const std::optional<QRegion>& region, int mode) {
    if (!region) {
        if (mode == 5) {
            s_.clip.reset();
            applyClip();
        }
        return;
    }
    combineClip(pixelsOf(*region, deviceToImage_), mode);
}

// The region replaces the clip and is mapped with the full logical mapping.
void TMetafilePlayer::SelectClipRegionLogical(const QRegion& region) {
    combineClip(pixelsOf(region, LogicalToImage()), 5);
}
