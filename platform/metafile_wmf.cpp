// The records of the 16-bit metafile, with or without the placeable header.

#include "platform/metafile_dib.h"
#include "platform/metafile_formats.h"

namespace {
// The first 32-bit value of a file that opens with the placeable header; ReadWmfStart compares it
// at byte 0 and otherwise reads the standard header at once.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The most scans, and rectangles in all, a region may have.
constexpr int kMaxRegionScans = 4096;
// Caps the rectangles summed over all scans; when reached, both loops in region stop and keep the
// rectangles read so far.
constexpr int kMaxRegionRects = 4096;

// Records by function number.
enum : uint16_t {
    kEof = 0x0000, kSaveDC = 0x001E, kSetBkMode = 0x0102, kSetRop2 = 0x0104, kSetMapMode = 0x0103, kSetPolyFillMode = 0x0106,
    kRestoreDC = 0x0127, kSelectClipRegion = 0x012C, kSelectObject = 0x012D, kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142, kDeleteObject = 0x01F0, kSetBkColor = 0x0201, kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kOffsetWindowOrg = 0x020F, kLineTo = 0x0213, kMoveTo = 0x0214,
    kCreatePen = 0x02FA, kCreateFont = 0x02FB, kCreateBrush = 0x02FC, kPolygon = 0x0324, kPolyline = 0x0325,
    kScaleWindowExt = 0x0410, kExcludeClipRect = 0x0415, kIntersectClipRect = 0x0416, kEllipse = 0x0418,
    kRectangle = 0x041B, kTextOut = 0x0521, kPolyPolygon = 0x0538, kRoundRect = 0x061C, kPatBlt = 0x061D,
    kCreateRegion = 0x06FF, kArc = 0x0817, kPie = 0x081A, kChord = 0x0830, kDibBitBlt = 0x0940, kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41, kSetDIBitsToDevice = 0x0D33, kStretchDIB = 0x0F43, kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E, kOffsetViewportOrg = 0x0211, kScaleViewportExt = 0x0412, kInvertRegion = 0x012A,
    kPaintRegion = 0x012B, kFillRegion = 0x0228, kFrameRegion = 0x0429,
    kCreatePalette = 0x00F7, kSelectPalette = 0x0234,
    // objects that take a slot of the table and draw nothing here
    kCreatePatternBrush = 0x01F9,
};

// How a bitmap's colour table is given.
constexpr int kDibRgbColors = 0, kDibPalColors = 1;

// The record's 16-bit parameters from the start, k = 0, 1, ...
struct TParams {
    const TMetaBytes& r;
    // Parameters start at byte 6, after the 32-bit size in words and the 16-bit function number,
    // so p(0) is the word at byte 6 and p(k) the one at 6 + 2k.
    int16_t operator()(int k) const { return r.i16(6 + 2 * k); }
    // Every reader checks has() for the words it uses before calling operator(), so a short record
    // is skipped rather than read past its end.
    bool has(int words) const { return r.has(6, qsizetype(words) * 2); }
};

// Example: parameters 100, 200, 10, 20 from first give the rectangle from (20, 10) to (200, 100),
// 180 wide and 90 high.
QRectF ltrb(const TParams& p, int first) {
    // stored bottom, right, top, left
    return QRectF(QPointF(p(first + 3), p(first + 2)), QPointF(p(first + 1), p(first)));
}

// A region object: its scans as rectangles, in logical units.
TMetaObject region(const TMetaBytes& r) {
    // The object is returned even when nothing could be read, so a malformed region still takes a
    // table slot.
    TMetaObject o{TMetaObject::Region};
    // nextInChain, type, count, size, scan count, max scan, bounds, then the scans
    const int scans = r.i16(6 + 10);
    if (scans <= 0 || scans > kMaxRegionScans) return o;
    // The scans begin after the 22 bytes of fixed fields that follow the function number.
    qsizetype at = 6 + 22;
    int rects = 0;
    for (int i = 0; i < scans && rects < kMaxRegionRects; ++i) {
        // Each scan opens with its edge count, top and bottom; a scan cut off by the record's end
        // stops the reading and keeps what came before.
        if (!r.has(at, 6)) break;
        const int count = r.u16(at);  // two per pair of edges
        const int top = r.i16(at + 2), bottom = r.i16(at + 4);
        // Needs the count's edge words plus the 16-bit word that closes the scan.
        if (!r.has(at + 6, qsizetype(count) * 2 + 2)) break;
        // Edges are read in pairs, so an odd count leaves its last edge unused.
        for (int k = 0; k + 1 < count && rects < kMaxRegionRects; k += 2, ++rects) {
            const int left = r.i16(at + 6 + 2 * k), right = r.i16(at + 8 + 2 * k);
            // edges are exclusive on the right and bottom
            const QRect scan = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
            if (scan.isValid()) o.region += scan;
        }
        // Steps past the 6-byte head, the edges and the closing word to the next scan.
        at += 6 + qsizetype(count) * 2 + 2;
    }
    return o;
}

// Height, escapement and weight are the 1st, 3rd and 5th parameters; p(1) and p(3) are not read,
// and the style bytes and character set follow at bytes 16 to 19.
TMetaFont font(const TParams& p, const TMetaBytes& r) {
    TMetaFont f;
    f.height = p(0);
    f.escapement = p(2);
    f.weight = p(4);
    f.italic = r.u8(16);
    f.underline = r.u8(17);
    f.strikeOut = r.u8(18);
    f.charset = r.u8(19);
    // The face is at most 32 bytes from byte 24, ending at a zero byte or the record's end; each
    // byte becomes the character of that code, not one read in the font's character set.
    for (qsizetype i = 24; i < 24 + 32 && r.has(i, 1) && r.u8(i); ++i) f.face += QChar(r.u8(i));
    return f;
}

QString textOf(const TMetafilePlayer& pl, const TMetaBytes& r, qsizetype off, int len) {
    // Does not check the bounds itself: each caller checks that len bytes from off lie inside the
    // record.
    return pl.TextOf(QByteArrayView(r.p + off, len));
}

// The object of the table of that kind at a record's parameter; null when
// the slot is empty or holds another kind of object.
const TMetaObject* objectOf(TMetafilePlayer& pl, int slot, TMetaObject::Kind kind) {
    // The signed parameter is read as an unsigned slot, so -1 looks up slot 65535.
    const TMetaObject* o = pl.Object(uint16_t(slot));
    return o && o->kind == kind ? o : nullptr;
}

void regionRecord(const TParams& p, uint16_t fn, TMetafilePlayer& pl) {
    // Frame needs region, brush, height and width; fill needs region and brush; invert and paint
    // need only the region.
    if (!p.has(fn == kFrameRegion ? 4 : fn == kFillRegion ? 2 : 1)) return;
    const TMetaObject* region = objectOf(pl, p(0), TMetaObject::Region);
    if (!region) return;
    // Invert and paint take no brush parameter; paint uses the brush currently selected.
    if (fn == kInvertRegion) return pl.InvertRegion(region->region);
    if (fn == kPaintRegion) return pl.PaintRegion(region->region);
    // A missing or non-brush object in the second slot drops the record.
    const TMetaObject* brush = objectOf(pl, p(1), TMetaObject::Brush);
    if (!brush) return;
    // frame: region, brush, height, width
    if (fn == kFrameRegion) pl.FrameRegion(region->region, brush->brush, QSizeF(p(3), p(2)));
    else pl.FillRegion(region->region, brush->brush);
}

// The source rectangle of a bitmap given from its bottom row.
QRectF fromBottom(const TMetaBytes& dib, const QImage& image, int x, int y, int w, int h) {
    // A bitmap with the 12-byte core header is always taken as bottom-up; otherwise the signed
    // height at byte 8 decides, positive meaning the first stored row is the bottom one.
    const bool bottomUp = dib.u32(0) == 12 || dib.i32(8) > 0;
    // Example: a bottom-up image 100 rows high with y 10 and h 20 gives a source that starts at
    // row 70.
    return QRectF(x, bottomUp ? double(image.height()) - y - h : y, w, h);
}

// Bit-block transfers with a bitmap of their own; without one the
// destination is filled by the raster operation.
void dibBitBlt(const TParams& p, const TMetaBytes& r, uint32_t words, uint16_t fn, TMetafilePlayer& pl) {
    const bool stretch = fn == kDibStretchBlt;
    // The raster operation fills the first two parameter words, low word first.
    const uint32_t rop = r.u32(6);
    // without a bitmap the record is its fixed part only: the high byte of the function
    if (words == uint32_t(fn >> 8) + 3) {
        if (!p.has(fn >> 8)) return;
        // The destination lies after the raster operation and the source fields, which differ
        // between the plain and the stretched transfer.
        const int d = stretch ? 7 : 5;  // height, width, y, x of the destination
        return pl.PatBlt(QRectF(p(d + 3), p(d + 2), p(d + 1), p(d)), rop);
    }
    // Parameter words before the packed bitmap; for the plain transfer it starts at byte 6 + 16 =
    // 22.
    const int fixed = stretch ? 10 : 8;
    if (!p.has(fixed)) return;
    const TMetaBytes dib = r.from(6 + 2 * fixed);
    const QImage image = pl.PackedDib(dib);
    if (image.isNull()) return;
    // The plain transfer gives no source size: the source takes the destination's width and height
    // from p(5) and p(4), so nothing is stretched.
    if (stretch) {
        // rop, source height, width, y, x, destination height, width, y, x
        pl.Bitmap(QRectF(p(9), p(8), p(7), p(6)), image, QRectF(p(5), p(4), p(3), p(2)), rop);
    } else {
        // rop, source y, x, height, width, destination y, x
        pl.Bitmap(QRectF(p(7), p(6), p(5), p(4)), image, QRectF(p(3), p(2), p(5), p(4)), rop);
    }
}

// The palette a bitmap's colour table indexes by its usage; null for colours
// of their own.
const QList<QRgb>* paletteOf(int usage, const TMetafilePlayer& pl) {
    // Only usage 1 makes the bitmap's colour table index the selected palette; the callers drop
    // any usage other than 0 or 1 before asking.
    return usage == kDibPalColors ? &pl.Palette() : nullptr;
}

void stretchDib(const TParams& p, const TMetaBytes& r, TMetafilePlayer& pl) {
    // rop, usage, source height, width, y, x, destination height, width, y, x, the bitmap
    if (!p.has(11) || (p(2) != kDibRgbColors && p(2) != kDibPalColors)) return;
    // The bitmap follows the 11 parameter words, at byte 28.
    const TMetaBytes dib = r.from(6 + 22);
    const QImage image = pl.PackedDib(dib, paletteOf(p(2), pl));
    if (image.isNull()) return;
    // The source rectangle's y counts from the bitmap's bottom row when the bitmap is stored
    // bottom-up; the raster operation is read from the first two parameter words.
    pl.Bitmap(QRectF(p(10), p(9), p(8), p(7)), image, fromBottom(dib, image, p(6), p(5), p(4), p(3)), r.u32(6));
}

void setDIBitsToDevice(const TParams& p, const TMetaBytes& r, TMetafilePlayer& pl) {
    // usage, scans, start scan, source y, x, height, width, destination y, x, the bitmap
    if (!p.has(9) || (p(0) != kDibRgbColors && p(0) != kDibPalColors)) return;
    // The bitmap follows the 9 parameter words, at byte 24.
    const TMetaBytes dib = r.from(6 + 18);
    const QImage image = pl.PackedDib(dib, paletteOf(p(0), pl));
    // only the whole bitmap at once: a band of scan lines is not drawn
    if (image.isNull() || p(2) != 0 || p(1) < image.height()) return;
    const int w = p(6), h = p(5);
    // No raster operation is stored here, so Bitmap's default copy applies.
    pl.Bitmap(QRectF(p(8), p(7), w, h), image, fromBottom(dib, image, p(4), p(3), w, h));
}

void extTextOut(const TParams& p, const TMetaBytes& r, TMetafilePlayer& pl) {
    // y, x, length, options, the rectangle when opaque or clipped, the string
    if (!p.has(4)) return;
    // Read as unsigned, so the length can reach 65535 and is never negative.
    const int len = uint16_t(p(2));
    const uint16_t options = uint16_t(p(3));
    // The optional rectangle or the string starts at byte 14, after y, x, length and options.
    qsizetype at = 14;
    std::optional<QRectF> opaque, clipped;
    // Option bit 2 fills the rectangle with the background, bit 4 clips to it; the rectangle is
    // present when either is set and is stored left, top, right, bottom, unlike ltrb's order.
    if (options & 6) {
        if (!r.has(at, 8)) return;
        const QRectF box(QPointF(r.i16(at), r.i16(at + 2)), QPointF(r.i16(at + 4), r.i16(at + 6)));
        if (options & 2) opaque = box;
        if (options & 4) clipped = box;
        at += 8;
    }
    // The string must lie whole in the record, or nothing is drawn.
    if (!r.has(at, len)) return;
    pl.Text(QPointF(p(1), p(0)), textOf(pl, r, at, len), opaque, clipped);
}
} // namespace

// Style 1 gives no brush, style 2 a hatch, every other style a solid brush of the colour; hatch 4,
// for example, gives CrossPattern, and a hatch index above 5 falls back to solid.
QBrush MetaBrush(uint32_t style, uint32_t color, uint32_t hatch) {
    if (style == 1) return QBrush(Qt::NoBrush);  // null
    if (style == 2) {                            // hatched
        static const Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(MetaColor(color), hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(MetaColor(color));
}

std::optional<TWmfStart> ReadWmfStart(const TMetaBytes& b) {
    TWmfStart s;
    qsizetype h = 0;
    // With the placeable header, the box is read from the four 16-bit values at bytes 6 to 12, and
    // a units-per-inch of zero becomes 1440.
    if (b.u32(0) == kPlaceableKey) {
        if (!b.has(0, 22)) return std::nullopt;
        s.box = QRect(QPoint(b.i16(6), b.i16(8)), QPoint(b.i16(10), b.i16(12)));
        s.inch = b.u16(14) ? b.u16(14) : 1440;
        h = 22;
    }
    const uint16_t type = b.u16(h), words = b.u16(h + 2);
    // The standard header must be of type 1 or 2 and declare a size of 9 words, 18 bytes.
    if (!b.has(h, 18) || (type != 1 && type != 2) || words != 9) return std::nullopt;
    // The number of object slots the header declares.
    s.objects = b.u16(h + 10);
    // Records begin right after the 18-byte standard header, which itself starts after any
    // placeable header.
    s.records = h + 18;
    return s;
}

// Walks the records to the first SetWindowExt before the end record, with width and height made
// positive; none when the walk meets a bad size, the end or the data's end first.
std::optional<QSize> WmfWindowExtent(const TMetaBytes& all, qsizetype off) {
    while (all.has(off, 6)) {
        const uint32_t words = all.u32(off);
        // A size under 3 words would cover no function number and could stop the walk from moving
        // forward; one beyond half the byte count cannot fit and keeps the multiplication in
        // range.
        if (words < 3 || words > uint32_t(all.n / 2) || !all.has(off, qsizetype(words) * 2)) break;
        // The extent needs two parameter words, stored height first, then width.
        if (all.u16(off + 4) == kSetWindowExt && words >= 5) return QSize(std::abs(all.i16(off + 8)), std::abs(all.i16(off + 6)));
        if (all.u16(off + 4) == kEof) break;
        off += qsizetype(words) * 2;
    }
    return std::nullopt;
}

void PlayWmf(const TMetaBytes& all, const TWmfStart& start, TMetafilePlayer& pl) {
    qsizetype off = start.records;
    while (all.has(off, 6)) {
        const uint32_t words = all.u32(off);
        const uint16_t fn = all.u16(off + 4);
        // A malformed size ends the play: the records after it cannot be found, and what was drawn
        // stays.
        if (words < 3 || words > uint32_t(all.n / 2) || !all.has(off, qsizetype(words) * 2)) return;
        // r covers only this record, so has() on it bounds each read to the record.
        const TMetaBytes r = all.sub(off, qsizetype(words) * 2);
        off += qsizetype(words) * 2;
        const TParams p{r};
        // Counted before the switch, so records that draw nothing, or are unknown, still use up
        // the record budget.
        if (!pl.NextRecord()) return;
        switch (fn) {
        case kEof: return;
        case kSetMapMode: if (p.has(1)) pl.SetMapMode(p(0)); break;
        // Points are stored y first, so p(1) is x and p(0) is y here and below.
        case kSetViewportOrg: if (p.has(2)) pl.SetViewportOrg(QPointF(p(1), p(0))); break;
        case kSetViewportExt: if (p.has(2)) pl.SetViewportExt(QSizeF(p(1), p(0))); break;
        case kOffsetViewportOrg: if (p.has(2)) pl.OffsetViewportOrg(QPointF(p(1), p(0))); break;
        // The factors are stored in reverse: p(3) and p(2) are x's numerator and denominator, p(1)
        // and p(0) y's.
        case kScaleViewportExt: if (p.has(4)) pl.ScaleViewportExt(p(3), p(2), p(1), p(0)); break;
        case kInvertRegion: case kPaintRegion: case kFillRegion: case kFrameRegion: regionRecord(p, fn, pl); break;
        case kSetWindowOrg: if (p.has(2)) pl.SetWindowOrg(QPointF(p(1), p(0))); break;
        case kSetWindowExt: if (p.has(2)) pl.SetWindowExt(QSizeF(p(1), p(0))); break;
        case kOffsetWindowOrg: if (p.has(2)) pl.OffsetWindowOrg(QPointF(p(1), p(0))); break;
        case kScaleWindowExt: if (p.has(4)) pl.ScaleWindowExt(p(3), p(2), p(1), p(0)); break;
        case kSetBkMode: if (p.has(1)) pl.SetBkMode(p(0)); break;
        case kSetPolyFillMode: if (p.has(1)) pl.SetPolyFillMode(p(0)); break;
        // Read as unsigned so a set top bit is not sign-extended into the upper alignment bits.
        case kSetTextAlign: if (p.has(1)) pl.SetTextAlign(uint16_t(p(0))); break;
        case kSetTextColor: if (p.has(2)) pl.SetTextColor(MetaColor(r.u32(6))); break;
        case kSetBkColor: if (p.has(2)) pl.SetBkColor(MetaColor(r.u32(6))); break;
        case kSaveDC: pl.SaveDC(); break;
        case kRestoreDC: if (p.has(1)) pl.RestoreDC(p(0)); break;
        case kMoveTo: if (p.has(2)) pl.MoveTo(QPointF(p(1), p(0))); break;
        case kLineTo: if (p.has(2)) pl.LineTo(QPointF(p(1), p(0))); break;
        case kRectangle: case kEllipse:
            if (p.has(4)) fn == kRectangle ? pl.Rectangle(ltrb(p, 0)) : pl.Ellipse(ltrb(p, 0));
            break;
        // The corner's height comes first, then its width, then the box.
        case kRoundRect: if (p.has(6)) pl.RoundRect(ltrb(p, 2), QSizeF(p(1), p(0))); break;
        case kArc: case kPie: case kChord:
            // end y, end x, start y, start x, then the box
            if (p.has(8)) {
                const QRectF box = ltrb(p, 4);
                const QPointF start(p(3), p(2)), end(p(1), p(0));
                if (fn == kArc) pl.Arc(box, start, end);
                else if (fn == kPie) pl.Pie(box, start, end);
                else pl.Chord(box, start, end);
            }
            break;
        case kPolygon: case kPolyline: {
            if (!p.has(1)) break;
            // Read unsigned; each point is 4 bytes, x then y, from byte 8.
            const int count = r.u16(6);
            if (!r.has(8, qsizetype(count) * 4)) break;
            QPolygonF poly;
            for (int i = 0; i < count; ++i) poly << QPointF(r.i16(8 + 4 * i), r.i16(10 + 4 * i));
            fn == kPolygon ? pl.Polygon(poly) : pl.Polyline(poly);
            break;
        }
        case kPolyPolygon: {
            if (!p.has(1)) break;
            // A table of per-polygon point counts comes first, then all the points.
            const int polys = r.u16(6);
            if (!r.has(8, qsizetype(polys) * 2)) break;
            qsizetype at = 8 + qsizetype(polys) * 2;
            std::vector<QPolygonF> all;
            bool fits = true;
            for (int k = 0; k < polys && fits; ++k) {
                const int count = r.u16(8 + 2 * k);
                // Once one polygon runs past the record, no polygon of the record is drawn.
                fits = r.has(at, qsizetype(count) * 4);
                QPolygonF poly;
                for (int i = 0; fits && i < count; ++i) poly << QPointF(r.i16(at + 4 * i), r.i16(at + 2 + 4 * i));
                at += qsizetype(count) * 4;
                all.push_back(poly);
            }
            if (fits) pl.PolyPolygon(all);
            break;
        }
        case kCreatePen:
            if (p.has(5)) {
                TMetaObject o{TMetaObject::Pen};
                // Style and width are the first two words; the colour starts at byte 12, so the
                // third word is not read.
                o.pen = TMetaPen{uint16_t(p(0)), p(1), MetaColor(r.u32(12))};
                pl.AddObject(o);
            }
            break;
        case kCreateBrush:
            if (p.has(4)) {
                TMetaObject o{TMetaObject::Brush};
                // Style is the first word, the colour the next two, the hatch the fourth.
                o.brush = MetaBrush(uint16_t(p(0)), r.u32(8), uint16_t(p(3)));
                pl.AddObject(o);
            }
            break;
        case kDibCreatePatternBrush: {
            // A slot is taken even when the bitmap is missing or its usage is above 1, with no
            // brush, so later objects keep the slot numbers the file expects.
            TMetaObject o{TMetaObject::Brush};
            // style, usage, the bitmap
            const QImage pattern = p.has(2) && p(1) <= kDibPalColors ? pl.PackedDib(r.from(10), paletteOf(p(1), pl))
                                                                     : QImage();
            o.brush = pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(pattern);
            pl.AddObject(o);
            break;
        }
        case kCreateFont: {
            TMetaObject o{TMetaObject::Font};
            if (p.has(9)) o.font = font(p, r);
            // Without 9 parameter words the font keeps its defaults but still takes a slot.
            pl.AddObject(o);
            break;
        }
        case kCreateRegion: pl.AddObject(region(r)); break;
        case kSetRop2: if (p.has(1)) pl.SetRop2(r.u16(6)); break;
        case kCreatePalette: {
            // start, entries, then red, green, blue and flags of each
            TMetaObject o{TMetaObject::Palette};
            // The entry count is the second parameter word, and the start in the first is not
            // read; entries are 4 bytes from byte 10, with the flags byte skipped and a cut-off
            // list ending early.
            const int count = p.has(2) ? r.u16(8) : 0;
            for (int i = 0; i < count && r.has(10 + 4 * i, 4); ++i)
                o.palette.push_back(qRgb(r.u8(10 + 4 * i), r.u8(11 + 4 * i), r.u8(12 + 4 * i)));
            pl.AddObject(o);
            break;
        }
        case kSelectPalette:
            if (p.has(1))
                if (const TMetaObject* o = objectOf(pl, p(0), TMetaObject::Palette)) pl.Select(*o);
            break;
        // Kept only to take its slot, since AddObject fills the lowest free slot and every create
        // record must fill one.
        case kCreatePatternBrush: pl.AddObject(TMetaObject{TMetaObject::Other}); break;
        case kSelectObject:
            if (p.has(1))
                if (const TMetaObject* o = pl.Object(r.u16(6))) pl.Select(*o);
            break;
        case kSelectClipRegion:
            if (p.has(1))
                if (const TMetaObject* o = objectOf(pl, p(0), TMetaObject::Region)) pl.Select(*o);
            break;
        // An empty object frees the slot for the next create record.
        case kDeleteObject: if (p.has(1)) pl.PutObject(r.u16(6), TMetaObject{}); break;
        case kIntersectClipRect: if (p.has(4)) pl.IntersectClipRect(ltrb(p, 0)); break;
        case kExcludeClipRect: if (p.has(4)) pl.ExcludeClipRect(ltrb(p, 0)); break;
        case kTextOut: {
            if (!p.has(1)) break;
            const int len = r.u16(6);
            // The string is padded to an even length; with length 5 it takes 6 bytes, y is at byte
            // 14 and x at byte 16.
            const qsizetype padded = (len + 1) / 2 * 2;
            if (!r.has(8, padded + 4)) break;
            pl.Text(QPointF(r.i16(8 + padded + 2), r.i16(8 + padded)), textOf(pl, r, 8, len));
            break;
        }
        case kExtTextOut: extTextOut(p, r, pl); break;
        case kPatBlt:
            // rop, height, width, y, x
            if (p.has(6)) pl.PatBlt(QRectF(p(5), p(4), p(3), p(2)), r.u32(6));
            break;
        case kDibBitBlt: case kDibStretchBlt: dibBitBlt(p, r, words, fn, pl); break;
        case kStretchDIB: stretchDib(p, r, pl); break;
        case kSetDIBitsToDevice: setDIBitsToDevice(p, r, pl); break;
        // These records still counted toward the record budget above.
        default: break;  // not drawn here
        }
    }
}
