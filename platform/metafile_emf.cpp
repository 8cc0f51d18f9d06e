// The enhanced metafile records.

#include "platform/metafile_dib.h"
#include "platform/metafile_formats.h"

#include <QtGui/QRegion>
#include <algorithm>
#include <cmath>

namespace {
// Records of the enhanced format, by type.
enum : uint32_t {
    // Types absent from this list, and listed ones with no case in PlayEmf (kHeader, kComment,
    // kSetMapMode aside), reach the switch's default and are skipped; kComment is read only by
    // EmfPlusOnly, to find the header of the newer records.
    kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
    kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
    kSetViewportOrg = 12, kEof = 14, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
    kSetRop2 = 20, kSetTextColor = 24, kSetBkColor = 25, kMoveTo = 27, kExcludeClipRect = 29, kIntersectClipRect = 30,
    kSaveDC = 33, kRestoreDC = 34, kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37,
    kCreatePen = 38, kCreateBrush = 39, kDeleteObject = 40, kAngleArc = 41, kEllipse = 42, kRectangle = 43,
    kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kLineTo = 54, kArcTo = 55, kSetArcDirection = 57,
    kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64,
    kSelectClipPath = 67, kAbortPath = 68, kExtSelectClipRgn = 75, kBitBlt = 76, kStretchBlt = 77,
    kSetDIBitsToDevice = 80, kStretchDIBits = 81, kCreateFont = 82, kExtTextOutA = 83, kExtTextOutW = 84,
    kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89,
    kPolyPolyline16 = 90, kPolyPolygon16 = 91, kCreateMonoBrush = 93, kCreateDibPatternBrush = 94, kExtCreatePen = 95,
    kSelectPalette = 48, kCreatePalette = 49, kComment = 70, kFillRgn = 71, kFrameRgn = 72, kInvertRgn = 73, kPaintRgn = 74,
};

// The comment that carries the newer drawing records, and their header record.
constexpr uint32_t kEmfPlusKey = 0x2B464D45;  // "EMF+"
// Compared with the 16-bit type at offset 16 of a comment record in emfPlusOnlyHeader.
constexpr uint16_t kEmfPlusHeader = 0x4001;
// The most rectangles a clip region may have.
constexpr uint32_t kMaxRegionRects = 4096;
// The longest text drawn, in characters.
constexpr uint32_t kMaxTextChars = 0x10000;
// Region coordinates are kept within this many device units of the origin,
// so that the widths and heights of their rectangles stay integers.
constexpr int32_t kMaxRegionCoordinate = 1 << 24;

// Two consecutive signed 32-bit values, x then y.
QPointF point32(const TMetaBytes& r, qsizetype off) { return QPointF(r.i32(off), r.i32(off + 4)); }
// The four values are left, top, right, bottom; building from two corners makes the width right
// minus left, so (0,0)-(10,10) is 10 wide.
QRectF rectL(const TMetaBytes& r, qsizetype off) { return QRectF(point32(r, off), point32(r, off + 8)); }

// count points at off, 16- or 32-bit; none when they do not fit the record
std::optional<QPolygonF> points(const TMetaBytes& r, uint32_t count, qsizetype off, bool small) {
    // A 16-bit point is two int16 values (4 bytes), a 32-bit one two int32 values (8 bytes).
    const qsizetype each = small ? 4 : 8;
    // has(off, 0) checks that off lies in the record; dividing the bytes left by each, rather than
    // multiplying count, cannot overflow: with off 28 in a 52-byte record 24 bytes remain, room
    // for three 32-bit points, so a count of 4 fails.
    if (!r.has(off, 0) || qint64(count) > (r.n - off) / each) return std::nullopt;
    QPolygonF poly;
    // Reserving count is bounded by the check above, so a forged count cannot ask for a huge
    // allocation.
    poly.reserve(qsizetype(count));
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype at = off + qsizetype(i) * each;
        poly << (small ? QPointF(r.i16(at), r.i16(at + 2)) : point32(r, at));
    }
    return poly;
}

// Bounds, a count at 24 and the points at 28.
std::optional<QPolygonF> polyPoints(const TMetaBytes& r, bool small) {
    // The count itself must lie in the record before any point is read.
    if (!r.has(24, 4)) return std::nullopt;
    return points(r, r.u32(24), 28, small);
}

// Bounds, the number of figures at 24, the total of points at 28, the
// figures' counts from 32, then the points.
std::optional<std::vector<QPolygonF>> polyPolyPoints(const TMetaBytes& r, bool small) {
    if (!r.has(24, 8)) return std::nullopt;
    const uint32_t figures = r.u32(24), total = r.u32(28);
    // Each figure's count takes 4 bytes from offset 32, so figures is bounded by the record size
    // and pointsAt stays within it.
    if (qint64(figures) > (r.n - 32) / 4) return std::nullopt;
    const qsizetype pointsAt = 32 + qsizetype(figures) * 4;
    // All points are read as one polygon first, which checks the total against the record, then
    // split by the figures' counts.
    const auto all = points(r, total, pointsAt, small);
    if (!all) return std::nullopt;
    std::vector<QPolygonF> polys;
    qint64 used = 0;
    for (uint32_t i = 0; i < figures; ++i) {
        const uint32_t n = r.u32(32 + qsizetype(i) * 4);
        // used never exceeds total, so total - used cannot wrap; with total 5 and counts 3 and 3
        // the second figure fails. Counts summing below total leave trailing points unused.
        if (n > total - used) return std::nullopt;  // more than the total
        polys.push_back(all->mid(qsizetype(used), qsizetype(n)));
        used += n;
    }
    // Zero figures give an empty list rather than none.
    return polys;
}

// Six 32-bit floats taken in order as QTransform's m11, m12, m21, m22, dx, dy; a NaN or infinity
// in any of them drops the whole record.
std::optional<QTransform> xform(const TMetaBytes& r, qsizetype off) {
    if (!r.has(off, 24)) return std::nullopt;
    const double m[] = {r.f32(off), r.f32(off + 4), r.f32(off + 8), r.f32(off + 12), r.f32(off + 16), r.f32(off + 20)};
    for (double v : m)
        if (!std::isfinite(v)) return std::nullopt;
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// A bitmap of a record: its header and colour table, its bits.
// A bitmap's colour table: colours of its own (0), or indices into the
// selected palette (1).
constexpr uint32_t kDibRgbColors = 0, kDibPalColors = 1;

// Offsets and sizes are relative to the record's start; an empty header or either part out of the
// record gives a null image without decoding.
QImage recordDib(const TMetafilePlayer& pl, const TMetaBytes& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                 uint32_t cbBits, const QList<QRgb>* palette = nullptr) {
    if (cbBmi == 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits)) return QImage();
    return pl.Dib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), palette);
}

// Only usage 1 makes the colour table indices into the player's current palette; callers reject
// usages above 1 before calling.
const QList<QRgb>* paletteOf(uint32_t usage, const TMetafilePlayer& pl) {
    return usage == kDibPalColors ? &pl.Palette() : nullptr;
}

// Rows of a bottom-up bitmap count from its last row.
bool bottomUp(const TMetaBytes& r, uint32_t offBmi) {
    // A core header (size 12) holds an unsigned 16-bit height and so is always bottom-up; a longer
    // header is top-down only when its signed height at 8 is negative.
    const TMetaBytes info = r.from(offBmi);
    return info.u32(0) == 12 || info.i32(8) > 0;
}

// Used both to create objects and, with a default object, to delete them, so slot 0 is neither
// written nor cleared.
void putObject(TMetafilePlayer& pl, uint32_t index, const TMetaObject& o) {
    // slot 0 is the metafile itself
    if (index > 0) pl.PutObject(index, o);
}

// The colour is the record's 32-bit colour value, converted by MetaColor.
TMetaPen pen(uint32_t style, int width, uint32_t color) { return TMetaPen{style, width, MetaColor(color)}; }

// The record holds the reference point at 36, the character count at 44, the string's offset at
// 48, the options at 52 and the rectangle at 56.
void text(const TMetaBytes& r, TMetafilePlayer& pl, bool wide) {
    if (!r.has(36, 20)) return;
    const uint32_t chars = r.u32(44), offString = r.u32(48), options = r.u32(52);
    // chars is bounded before it is doubled, and the string must lie wholly in the record,
    // measured from the record's start.
    if (chars > kMaxTextChars || !r.has(offString, qsizetype(chars) * (wide ? 2 : 1))) return;
    QString s;
    if (wide) {
        s.reserve(qsizetype(chars));
        // Each 16-bit unit becomes one QChar, so surrogate pairs stay as their two halves and
        // combine in the string.
        for (uint32_t i = 0; i < chars; ++i) s += QChar(r.u16(offString + qsizetype(i) * 2));
    } else {
        // Single-byte text is turned into a string by the player's TextOf.
        s = pl.TextOf(QByteArrayView(r.p + offString, qsizetype(chars)));
    }
    std::optional<QRectF> opaque, clipped;
    // With option bit 0x100 set, or a record too short for the rectangle, neither rectangle is
    // used; bit 2 makes it the opaque box, bit 4 the clip, and both may be set.
    if (!(options & 0x100) && r.has(56, 16)) {  // the rectangle is there
        const QRectF box = rectL(r, 56);
        if (options & 2) opaque = box;
        if (options & 4) clipped = box;
    }
    pl.Text(point32(r, 36), s, opaque, clipped);
}

// The region data of size bytes at off: a header of 32 bytes, then its
// rectangles; none when it does not fit the record.
std::optional<QRegion> regionData(const TMetaBytes& r, qsizetype off, uint32_t size) {
    // Data shorter than its 32-byte header is rejected, after checking it lies in the record.
    if (!r.has(off, size) || size < 32) return std::nullopt;
    const TMetaBytes data = r.sub(off, size);
    // The rectangle count is read from offset 8 of the region header.
    const uint32_t count = data.u32(8);
    // With size 64 there are 32 bytes after the header, so a count of 2 fits (2 × 16) and 3 does
    // not; the product is taken in 64 bits.
    if (count > kMaxRegionRects || qint64(count) * 16 > data.n - 32) return std::nullopt;
    QRegion region;
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype at = 32 + qsizetype(i) * 16;
        // Clamping each edge to ±2^24 keeps edge - 1 and the rectangle's width and height within
        // int.
        const auto edge = [&](qsizetype off) { return std::clamp(data.i32(off), -kMaxRegionCoordinate, kMaxRegionCoordinate); };
        // The stored right and bottom edges are exclusive and QRect's corner is inclusive, hence
        // the -1: (0,0,10,10) becomes a 10 by 10 QRect; a rectangle with right at or before left
        // is invalid and skipped.
        const QRect rect(QPoint(edge(at), edge(at + 4)), QPoint(edge(at + 8) - 1, edge(at + 12) - 1));
        if (rect.isValid()) region += rect;
    }
    // A zero count, or only invalid rectangles, gives an empty region, which is still applied.
    return region;
}

void clipRegion(const TMetaBytes& r, TMetafilePlayer& pl) {
    // The data's size sits at 8 and the combining mode at 12; the region data starts at 16.
    if (!r.has(8, 8)) return;
    const uint32_t size = r.u32(8), mode = r.u32(12);
    // A size of 0 means no region data: the mode is applied with no region.
    if (size == 0) return pl.SelectClipRegionDevice(std::nullopt, int(mode));
    // Region data that does not fit drops the record.
    if (const auto region = regionData(r, 16, size)) pl.SelectClipRegionDevice(*region, int(mode));
}

// A brush of the table or a stock brush; none for anything else.
std::optional<QBrush> brushAt(TMetafilePlayer& pl, uint32_t index) {
    // The high bit marks a stock object; the low 31 bits pick it.
    if (index & 0x80000000u) return TMetafilePlayer::StockBrush(index & 0x7FFFFFFFu);
    // Only a brush counts: a pen, font or palette in that slot gives none and the record is
    // dropped.
    if (const TMetaObject* o = pl.Object(index); o && o->kind == TMetaObject::Brush) return o->brush;
    return std::nullopt;
}

// Filled, framed, painted and inverted regions: bounds, the data's size,
// the brush and the frame's width and height where the record has them,
// then the region in logical units.
void regionRecord(const TMetaBytes& r, uint32_t type, TMetafilePlayer& pl) {
    // The data's size is at 24 for every type; the brush index at 28 comes before fill and frame
    // data, and the frame's width and height at 32 and 36 before frame data, hence starts of 40,
    // 32 and 28.
    const qsizetype dataAt = type == kFrameRgn ? 40 : type == kFillRgn ? 32 : 28;
    // Every fixed field before the region data must be in the record.
    if (!r.has(8, dataAt - 8)) return;
    const auto region = regionData(r, dataAt, r.u32(24));
    if (!region) return;
    // Inverting and painting take no brush from the record.
    if (type == kInvertRgn) return pl.InvertRegion(*region);
    if (type == kPaintRgn) return pl.PaintRegion(*region);
    const auto brush = brushAt(pl, r.u32(28));
    if (!brush) return;
    if (type == kFrameRgn) pl.FrameRegion(*region, *brush, QSizeF(r.i32(32), r.i32(36)));
    else pl.FillRegion(*region, *brush);
}

// Whether a comment is the header of newer records that leave nothing to
// the plain ones (no dual drawing).
bool emfPlusOnlyHeader(const TMetaBytes& r) {
    // Reads the identifier at 12, the first newer record's type at 16 and its flags at 18; with
    // the low flag bit set the plain records are drawn too, so the file does not count as
    // newer-only.
    return r.has(16, 12) && r.u32(12) == kEmfPlusKey && r.u16(16) == kEmfPlusHeader && !(r.u16(18) & 1);
}

// The destination's x, y, width and height sit at 24..36, the raster operation at 40, the source
// origin at 44 and 48, the bitmap fields at 80..96, and a stretch's source size at 100 and 104,
// hence the longer minimum.
void bitBlt(const TMetaBytes& r, TMetafilePlayer& pl, bool stretch) {
    if (!r.has(8, stretch ? 100 : 92)) return;
    const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    const uint32_t rop = r.u32(40);
    const uint32_t usage = r.u32(80), offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92), cbBits = r.u32(96);
    // A record without a bitmap is a pattern-only raster operation over the destination.
    if (cbBmi == 0) return pl.PatBlt(dest, rop);
    // A usage other than 0 or 1 drops the record.
    if (usage > kDibPalColors) return;
    const QImage image = recordDib(pl, r, offBmi, cbBmi, offBits, cbBits, paletteOf(usage, pl));
    // Without stretching, the source is the destination's size.
    const QSizeF srcSize = stretch ? QSizeF(r.i32(100), r.i32(104)) : dest.size();
    // Unlike the device-independent transfers, a null image is still passed on to the player here.
    pl.Bitmap(dest, image, QRectF(QPointF(r.i32(44), r.i32(48)), srcSize), rop);
}

// The source rectangle of a device-independent transfer, from the top row.
QRectF dibSource(const TMetaBytes& r, uint32_t offBmi, const QImage& image, qint32 x, qint32 y, qint32 w, qint32 h) {
    // A bottom-up bitmap's y counts from its last row: in a 100-row bitmap, y 10 with height 20
    // starts at row 70 from the top.
    const double top = bottomUp(r, offBmi) ? double(image.height()) - y - h : y;
    return QRectF(x, top, w, h);
}

void stretchDIBits(const TMetaBytes& r, TMetafilePlayer& pl) {
    // The destination origin sits at 24 and 28, the source rectangle at 32..44, the bitmap fields
    // at 48..60, usage at 64, the raster operation at 68 and the destination size at 72 and 76.
    if (!r.has(8, 72)) return;
    const uint32_t offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56), cbBits = r.u32(60);
    const uint32_t usage = r.u32(64), rop = r.u32(68);
    const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    if (cbBmi == 0) return pl.PatBlt(dest, rop);
    if (usage > kDibPalColors) return;
    const QImage image = recordDib(pl, r, offBmi, cbBmi, offBits, cbBits, paletteOf(usage, pl));
    if (image.isNull()) return;
    pl.Bitmap(dest, image, dibSource(r, offBmi, image, r.i32(32), r.i32(36), r.i32(40), r.i32(44)), rop);
}

void setDIBitsToDevice(const TMetaBytes& r, TMetafilePlayer& pl) {
    // The destination origin sits at 24 and 28, the source origin at 32 and 36, the size at 40 and
    // 44 (for both source and destination), the bitmap fields at 48..64, and the first scan line
    // and count at 68 and 72.
    if (!r.has(8, 68)) return;
    const uint32_t offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56), cbBits = r.u32(60), usage = r.u32(64);
    const uint32_t startScan = r.u32(68), scans = r.u32(72);
    if (usage > kDibPalColors) return;
    const QImage image = recordDib(pl, r, offBmi, cbBmi, offBits, cbBits, paletteOf(usage, pl));
    // only the whole bitmap at once: a band of scan lines is not drawn
    if (image.isNull() || startScan != 0 || scans < uint32_t(image.height())) return;
    const qint32 w = r.i32(40), h = r.i32(44);
    // No raster operation is given, so the player's default applies.
    pl.Bitmap(QRectF(r.i32(24), r.i32(28), w, h), image, dibSource(r, offBmi, image, r.i32(32), r.i32(36), w, h));
}

// The caller checks 96 bytes from offset 8, which covers the face name's 32 UTF-16 units at
// 40..103; the name ends at its first zero unit or after 32.
TMetaFont font(const TMetaBytes& r) {
    TMetaFont f;
    f.height = r.i32(12);
    f.escapement = r.i32(20);
    f.weight = r.i32(28);
    f.italic = r.u8(32);
    f.underline = r.u8(33);
    f.strikeOut = r.u8(34);
    f.charset = r.u8(35);
    for (int i = 0; i < 32; ++i) {
        const uint16_t c = r.u16(40 + 2 * i);
        if (c == 0) break;
        f.face += QChar(c);
    }
    return f;
}
} // namespace

// The record type must be the header and the four bytes at 40 must match the signature; bounds and
// frame are inclusive corners at 8 and 24, and device and millimetre sizes are read only when
// present.
std::optional<TEmfHeader> ReadEmfHeader(const TMetaBytes& b) {
    if (b.u32(0) != kHeader || !b.has(40, 4) || std::memcmp(b.p + 40, " EMF", 4) != 0) return std::nullopt;
    TEmfHeader h;
    h.bounds = QRect(QPoint(b.i32(8), b.i32(12)), QPoint(b.i32(16), b.i32(20)));
    h.frame = QRect(QPoint(b.i32(24), b.i32(28)), QPoint(b.i32(32), b.i32(36)));
    h.handles = b.u16(56);
    if (b.has(72, 16)) {
        h.device = QSize(b.i32(72), b.i32(76));
        h.millimetres = QSize(b.i32(80), b.i32(84));
    }
    // the longer header's size in micrometres, unless the description lies there
    const uint32_t headerSize = b.u32(4), description = b.u32(64);
    // The micrometre size at 100 is read only when the header is long enough and the description
    // either is empty (0 at 60) or starts, by its offset at 64, at or past 108.
    if (headerSize >= 108 && b.has(100, 8) && (b.u32(60) == 0 || description >= 108))
        h.micrometres = QSize(b.i32(100), b.i32(104));
    return h;
}

bool EmfPlusOnly(const TMetaBytes& all) {
    // the header of the newer records is the first record after the file's header
    const uint32_t headerSize = all.u32(4);
    // A header shorter than 88 bytes, or a first record that is not a comment, means the plain
    // records are drawn.
    if (headerSize < 88 || !all.has(headerSize, 8) || all.u32(headerSize) != kComment) return false;
    return emfPlusOnlyHeader(all.sub(headerSize, all.u32(headerSize + 4)));
}

void PlayEmf(const TMetaBytes& all, TMetafilePlayer& pl) {
    // off walks the records in file order, starting with the header record.
    qsizetype off = 0;
    while (all.has(off, 8)) {
        const uint32_t type = all.u32(off);
        const uint32_t size = all.u32(off + 4);
        // A size below 8, not a multiple of 4 or running past the data stops playback entirely,
        // since no later record can be found reliably.
        if (size < 8 || size % 4 || !all.has(off, size)) return;  // a forged size: the drawing ends
        const TMetaBytes r = all.sub(off, size);
        // off moves on before dispatch, so a record dropped by any case still leads to the next
        // one.
        off += size;
        // has8 and has16 tell whether one or two 32-bit parameters follow the type and size.
        const bool has8 = r.has(8, 4), has16 = r.has(8, 8);
        // When the player's NextRecord returns false, playback stops before this record is drawn.
        if (!pl.NextRecord()) return;
        switch (type) {
        // The end record stops playback even when bytes follow it.
        case kEof: return;
        case kFillRgn: case kFrameRgn: case kInvertRgn: case kPaintRgn: regionRecord(r, type, pl); break;
        case kSetWindowExt: if (has16) pl.SetWindowExt(QSizeF(r.i32(8), r.i32(12))); break;
        case kSetWindowOrg: if (has16) pl.SetWindowOrg(point32(r, 8)); break;
        case kSetViewportExt: if (has16) pl.SetViewportExt(QSizeF(r.i32(8), r.i32(12))); break;
        case kSetViewportOrg: if (has16) pl.SetViewportOrg(point32(r, 8)); break;
        case kSetMapMode: if (has8) pl.SetMapMode(r.i32(8)); break;
        case kSetBkMode: if (has8) pl.SetBkMode(r.i32(8)); break;
        case kSetPolyFillMode: if (has8) pl.SetPolyFillMode(r.i32(8)); break;
        case kSetTextAlign: if (has8) pl.SetTextAlign(r.u32(8)); break;
        case kSetTextColor: if (has8) pl.SetTextColor(MetaColor(r.u32(8))); break;
        case kSetBkColor: if (has8) pl.SetBkColor(MetaColor(r.u32(8))); break;
        case kSetArcDirection: if (has8) pl.SetArcDirection(r.i32(8)); break;
        case kSaveDC: pl.SaveDC(); break;
        case kRestoreDC: if (has8) pl.RestoreDC(r.i32(8)); break;
        case kSetWorldTransform:
            if (const auto t = xform(r, 8)) pl.SetWorldTransform(*t);
            break;
        case kModifyWorldTransform:
            // The combining mode follows the 24-byte transform at 32.
            if (const auto t = xform(r, 8); t && r.has(32, 4)) pl.ModifyWorldTransform(*t, r.i32(32));
            break;
        case kMoveTo: if (has16) pl.MoveTo(point32(r, 8)); break;
        case kLineTo: if (has16) pl.LineTo(point32(r, 8)); break;
        case kRectangle: case kEllipse:
            if (r.has(8, 16)) type == kRectangle ? pl.Rectangle(rectL(r, 8)) : pl.Ellipse(rectL(r, 8));
            break;
        case kRoundRect: if (r.has(8, 24)) pl.RoundRect(rectL(r, 8), QSizeF(r.i32(24), r.i32(28))); break;
        case kArc: case kChord: case kPie: case kArcTo:
            if (r.has(8, 32)) {
                const QRectF box = rectL(r, 8);
                const QPointF start = point32(r, 24), end = point32(r, 32);
                if (type == kArc) pl.Arc(box, start, end);
                else if (type == kChord) pl.Chord(box, start, end);
                else if (type == kPie) pl.Pie(box, start, end);
                else pl.ArcTo(box, start, end);
            }
            break;
        case kAngleArc:
            // Centre at 8, an unsigned radius at 16, then the start and sweep angles as floats.
            if (r.has(8, 20)) pl.AngleArc(point32(r, 8), r.u32(16), r.f32(20), r.f32(24));
            break;
        case kPolygon: case kPolygon16:
            if (const auto poly = polyPoints(r, type == kPolygon16)) pl.Polygon(*poly);
            break;
        case kPolyline: case kPolyline16:
            if (const auto poly = polyPoints(r, type == kPolyline16)) pl.Polyline(*poly);
            break;
        case kPolylineTo: case kPolylineTo16:
            if (const auto poly = polyPoints(r, type == kPolylineTo16)) pl.PolylineTo(*poly);
            break;
        case kPolyBezier: case kPolyBezier16:
            if (const auto poly = polyPoints(r, type == kPolyBezier16)) pl.PolyBezier(*poly);
            break;
        case kPolyBezierTo: case kPolyBezierTo16:
            if (const auto poly = polyPoints(r, type == kPolyBezierTo16)) pl.PolyBezierTo(*poly);
            break;
        case kPolyPolygon: case kPolyPolygon16:
            if (const auto polys = polyPolyPoints(r, type == kPolyPolygon16)) pl.PolyPolygon(*polys);
            break;
        case kPolyPolyline: case kPolyPolyline16:
            if (const auto polys = polyPolyPoints(r, type == kPolyPolyline16)) pl.PolyPolyline(*polys);
            break;
        case kCreatePen:
            if (r.has(8, 20)) {
                TMetaObject o{TMetaObject::Pen};
                // The slot at 8, the style at 12, the width's x at 16 and the colour at 24; the
                // width's y at 20 is not read.
                o.pen = pen(r.u32(12), r.i32(16), r.u32(24));
                putObject(pl, r.u32(8), o);
            }
            break;
        case kExtCreatePen:
            if (r.has(8, 44)) {
                TMetaObject o{TMetaObject::Pen};
                // a pen whose brush is null draws nothing
                o.pen = pen(r.u32(36) == 1 ? 5 : r.u32(28), r.i32(32), r.u32(40));
                putObject(pl, r.u32(8), o);
            }
            break;
        case kCreateBrush:
            if (r.has(8, 16)) {
                TMetaObject o{TMetaObject::Brush};
                // Brush style, colour and hatch at 12, 16 and 20.
                o.brush = MetaBrush(r.u32(12), r.u32(16), r.u32(20));
                putObject(pl, r.u32(8), o);
            }
            break;
        case kCreateMonoBrush: case kCreateDibPatternBrush:
            if (r.has(8, 24)) {
                // a monochrome pattern's table holds colours; the other's as its usage says
                const uint32_t usage = type == kCreateMonoBrush ? kDibRgbColors : r.u32(12);
                // The bitmap fields sit at 16..28; a bad usage or a pattern that does not decode
                // still stores an empty brush in the slot, so selecting it fills nothing.
                const QImage pattern = usage > kDibPalColors ? QImage()
                                       : recordDib(pl, r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), paletteOf(usage, pl));
                TMetaObject o{TMetaObject::Brush};
                o.brush = pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(pattern);
                putObject(pl, r.u32(8), o);
            }
            break;
        case kCreateFont:
            if (r.has(8, 96)) {
                TMetaObject o{TMetaObject::Font};
                o.font = font(r);
                putObject(pl, r.u32(8), o);
            }
            break;
        case kSelectObject:
            if (has8) {
                const uint32_t index = r.u32(8);
                if (index & 0x80000000u) pl.SelectStock(index & 0x7FFFFFFFu);
                else if (const TMetaObject* o = pl.Object(index)) pl.Select(*o);
            }
            break;
        // Deleting stores an empty object, so a later selection of that slot finds no drawing
        // object.
        case kDeleteObject: if (has8) putObject(pl, r.u32(8), TMetaObject{}); break;
        case kSetRop2: if (has8) pl.SetRop2(int(r.u32(8))); break;
        case kCreatePalette:
            // the slot, then a version, the entries' count and red, green, blue and flags of each
            if (r.has(8, 8)) {
                TMetaObject o{TMetaObject::Palette};
                // The entry count is the 16-bit value at 14; the loop stops at the first entry
                // past the record's end, so a short record gives a shorter palette, and each
                // entry's flags byte is not read.
                for (int i = 0; i < r.u16(14) && r.has(16 + 4 * i, 4); ++i)
                    o.palette.push_back(qRgb(r.u8(16 + 4 * i), r.u8(17 + 4 * i), r.u8(18 + 4 * i)));
                putObject(pl, r.u32(8), o);
            }
            break;
        case kSelectPalette:
            if (has8) {
                const uint32_t index = r.u32(8);
                // Unlike a plain selection, a table object that is not a palette is ignored here.
                if (index & 0x80000000u) pl.SelectStock(index & 0x7FFFFFFFu);
                else if (const TMetaObject* o = pl.Object(index); o && o->kind == TMetaObject::Palette)
                    pl.Select(*o);
            }
            break;
        case kExtTextOutA: case kExtTextOutW: text(r, pl, type == kExtTextOutW); break;
        case kBeginPath: pl.BeginPath(); break;
        case kEndPath: pl.EndPath(); break;
        case kAbortPath: pl.AbortPath(); break;
        case kCloseFigure: pl.CloseFigure(); break;
        case kFillPath: pl.FillPath(); break;
        case kStrokePath: pl.StrokePath(); break;
        case kStrokeAndFillPath: pl.StrokeAndFillPath(); break;
        case kSelectClipPath: if (has8) pl.SelectClipPath(r.i32(8)); break;
        case kIntersectClipRect: if (r.has(8, 16)) pl.IntersectClipRect(rectL(r, 8)); break;
        case kExcludeClipRect: if (r.has(8, 16)) pl.ExcludeClipRect(rectL(r, 8)); break;
        case kExtSelectClipRgn: clipRegion(r, pl); break;
        case kBitBlt: bitBlt(r, pl, false); break;
        case kStretchBlt: bitBlt(r, pl, true); break;
        case kStretchDIBits: stretchDIBits(r, pl); break;
        case kSetDIBitsToDevice: setDIBitsToDevice(r, pl); break;
        // Records of other types are skipped, and the loop goes on with the next.
        default: break;  // not drawn here
        }
    }
}
