#include "platform/metafile.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Bounded little-endian reads inside one record.
struct TBytes {
    const uint8_t* p = nullptr;
    qsizetype n = 0;
    bool has(qsizetype off, qsizetype len) const { return off >= 0 && len >= 0 && off <= n && len <= n - off; }
    uint16_t u16(qsizetype off) const { return has(off, 2) ? uint16_t(p[off] | (p[off + 1] << 8)) : 0; }
    int16_t i16(qsizetype off) const { return int16_t(u16(off)); }
    uint32_t u32(qsizetype off) const {
        return has(off, 4) ? uint32_t(p[off]) | (uint32_t(p[off + 1]) << 8) | (uint32_t(p[off + 2]) << 16) |
                                 (uint32_t(p[off + 3]) << 24)
                           : 0;
    }
    int32_t i32(qsizetype off) const { return int32_t(u32(off)); }
    TBytes sub(qsizetype off, qsizetype len) const { return has(off, len) ? TBytes{p + off, len} : TBytes{}; }
};

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

QColor colorRef(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A GDI object of the table: a pen or a brush (others take a slot and draw nothing).
struct TObject {
    enum Kind { None, Pen, Brush, Other } kind = None;
    QPen pen;
    QBrush brush;
};

QPen makePen(uint32_t style, int width, uint32_t color) {
    if ((style & 0xF) == 5) return QPen(Qt::NoPen);  // PS_NULL
    QPen pen(colorRef(color), std::clamp(width, 1, 1000));
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle((style & 0xF) < 5 ? kStyles[style & 0xF] : Qt::SolidLine);
    return pen;
}

QBrush makeBrush(uint32_t style, uint32_t color, uint32_t hatch) {
    if (style == 1) return QBrush(Qt::NoBrush);  // BS_NULL
    if (style == 2) {                            // BS_HATCHED
        static const Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colorRef(color), hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(colorRef(color));
}

TObject stockObject(uint32_t n) {
    TObject o;
    switch (n) {
    case 0: case 1: case 2: case 3: case 4: {
        static const int kGrey[] = {255, 192, 128, 64, 0};
        o.kind = TObject::Brush;
        o.brush = QBrush(QColor(kGrey[n], kGrey[n], kGrey[n]));
        break;
    }
    case 5: o.kind = TObject::Brush; o.brush = QBrush(Qt::NoBrush); break;
    case 6: o.kind = TObject::Pen; o.pen = QPen(Qt::white, 1); break;
    case 7: o.kind = TObject::Pen; o.pen = QPen(Qt::black, 1); break;
    case 8: o.kind = TObject::Pen; o.pen = QPen(Qt::NoPen); break;
    default: break;
    }
    return o;
}

// The drawing state shared by both formats: the logical-to-image mapping,
// the selected pen, brush and text colour, the current position.
struct TPlayer {
    QPainter& p;
    QSizeF scale{1, 1};  // device units per image pixel are folded in here
    QPointF deviceOrigin;
    QPoint winOrg{0, 0}, winExt{1, 1}, vpOrg{0, 0}, vpExt{1, 1};
    bool mapped = false;  // window and viewport extents both set
    QPoint pos;
    QSize imageSize;
    QColor textColor = Qt::black;
    std::vector<TObject> table;

    QPointF map(int x, int y) const {
        double dx = x, dy = y;
        if (mapped && winExt.x() && winExt.y()) {
            dx = double(x - winOrg.x()) * vpExt.x() / winExt.x() + vpOrg.x();
            dy = double(y - winOrg.y()) * vpExt.y() / winExt.y() + vpOrg.y();
        } else {
            dx = x - winOrg.x() + vpOrg.x();
            dy = y - winOrg.y() + vpOrg.y();
        }
        return QPointF((dx - deviceOrigin.x()) * scale.width(), (dy - deviceOrigin.y()) * scale.height());
    }
    QRectF rect(int l, int t, int r, int b) const { return QRectF(map(l, t), map(r, b)).normalized(); }
    void select(const TObject& o) {
        if (o.kind == TObject::Pen) p.setPen(o.pen);
        if (o.kind == TObject::Brush) p.setBrush(o.brush);
    }
    void selectIndex(uint32_t index) {
        if (index & 0x80000000u) return select(stockObject(index & 0x7FFFFFFFu));
        if (index < table.size()) select(table[index]);
    }
    void text(const QPointF& at, const QString& s) {
        p.save();
        p.setPen(textColor);
        const QFontMetricsF fm(p.font());
        p.drawText(at + QPointF(0, fm.ascent()), s);
        p.restore();
    }
};

QImage canvasFor(QSize size) {
    size = size.boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide)).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool isEmf(const TBytes& b) { return b.u32(0) == 1 && b.has(40, 4) && std::memcmp(b.p + 40, " EMF", 4) == 0; }

// ---- EMF

void playEmf(const TBytes& all, TPlayer& pl) {
    qsizetype off = 0;
    while (all.has(off, 8)) {
        const uint32_t type = all.u32(off);
        const uint32_t size = all.u32(off + 4);
        if (size < 8 || size % 4 || !all.has(off, size)) return;  // forged size: stop drawing
        const TBytes r = all.sub(off, size);
        off += size;
        switch (type) {
        case 14: return;  // EOF
        case 9: if (r.has(8, 8)) { pl.winExt = {r.i32(8), r.i32(12)}; pl.mapped = true; } break;
        case 10: if (r.has(8, 8)) pl.winOrg = {r.i32(8), r.i32(12)}; break;
        case 11: if (r.has(8, 8)) pl.vpExt = {r.i32(8), r.i32(12)}; break;
        case 12: if (r.has(8, 8)) pl.vpOrg = {r.i32(8), r.i32(12)}; break;
        case 24: if (r.has(8, 4)) pl.textColor = colorRef(r.u32(8)); break;
        case 27: if (r.has(8, 8)) pl.pos = {r.i32(8), r.i32(12)}; break;
        case 54:
            if (r.has(8, 8)) {
                const QPoint to(r.i32(8), r.i32(12));
                pl.p.drawLine(pl.map(pl.pos.x(), pl.pos.y()), pl.map(to.x(), to.y()));
                pl.pos = to;
            }
            break;
        case 42: case 43:
            if (r.has(8, 16)) {
                const QRectF box = pl.rect(r.i32(8), r.i32(12), r.i32(16), r.i32(20));
                type == 43 ? pl.p.drawRect(box) : pl.p.drawEllipse(box);
            }
            break;
        case 3: case 4: case 86: case 87: {  // polygon, polyline (32- and 16-bit points)
            if (!r.has(24, 4)) break;
            const uint32_t count = r.u32(24);
            const bool small = type >= 86;
            const qsizetype each = small ? 4 : 8;
            if (count > uint32_t((r.n - 28) / each)) break;  // more points than bytes
            QPolygonF poly;
            for (uint32_t i = 0; i < count; ++i) {
                const qsizetype at = 28 + qsizetype(i) * each;
                poly << (small ? pl.map(r.i16(at), r.i16(at + 2)) : pl.map(r.i32(at), r.i32(at + 4)));
            }
            (type == 3 || type == 86) ? pl.p.drawPolygon(poly) : pl.p.drawPolyline(poly);
            break;
        }
        case 38:  // CREATEPEN
            if (r.has(8, 20) && r.u32(8) < pl.table.size()) {
                TObject o;
                o.kind = TObject::Pen;
                o.pen = makePen(r.u32(12), r.i32(16), r.u32(24));
                pl.table[r.u32(8)] = o;
            }
            break;
        case 39:  // CREATEBRUSHINDIRECT
            if (r.has(8, 16) && r.u32(8) < pl.table.size()) {
                TObject o;
                o.kind = TObject::Brush;
                o.brush = makeBrush(r.u32(12), r.u32(16), r.u32(20));
                pl.table[r.u32(8)] = o;
            }
            break;
        case 37: if (r.has(8, 4)) pl.selectIndex(r.u32(8)); break;
        case 40: if (r.has(8, 4) && r.u32(8) < pl.table.size()) pl.table[r.u32(8)] = TObject{}; break;
        case 84: {  // EXTTEXTOUTW
            if (!r.has(36, 40)) break;
            const QPoint ref(r.i32(36), r.i32(40));
            const uint32_t chars = r.u32(44), offString = r.u32(48);
            if (chars > 0x10000 || !r.has(offString, qsizetype(chars) * 2)) break;
            QString s;
            for (uint32_t i = 0; i < chars; ++i) s += QChar(r.u16(offString + qsizetype(i) * 2));
            pl.text(pl.map(ref.x(), ref.y()), s);
            break;
        }
        default: break;  // not drawn here
        }
    }
}

// ---- WMF

struct TWmfStart {
    qsizetype records = 0;  // offset of the first record
    int objects = 0;
    std::optional<QRect> box;  // placeable box in logical units
    int inch = 1440;
};

std::optional<TWmfStart> wmfStart(const TBytes& b) {
    TWmfStart s;
    qsizetype h = 0;
    if (b.u32(0) == kPlaceableKey) {
        if (!b.has(0, 22)) return std::nullopt;
        s.box = QRect(QPoint(b.i16(6), b.i16(8)), QPoint(b.i16(10), b.i16(12)));
        s.inch = b.u16(14) ? b.u16(14) : 1440;
        h = 22;
    }
    const uint16_t type = b.u16(h), words = b.u16(h + 2);
    if (!b.has(h, 18) || (type != 1 && type != 2) || words != 9) return std::nullopt;
    s.objects = b.u16(h + 10);
    s.records = h + 18;
    return s;
}

void playWmf(const TBytes& all, const TWmfStart& start, TPlayer& pl) {
    qsizetype off = start.records;
    while (all.has(off, 6)) {
        const uint32_t words = all.u32(off);
        const uint16_t fn = all.u16(off + 4);
        if (words < 3 || words > uint32_t(all.n / 2) || !all.has(off, qsizetype(words) * 2)) return;
        const TBytes r = all.sub(off, qsizetype(words) * 2);
        off += qsizetype(words) * 2;
        auto param = [&](int k) { return r.i16(6 + 2 * k); };
        auto add = [&](const TObject& o) {
            for (auto& slot : pl.table)
                if (slot.kind == TObject::None) {
                    slot = o;
                    return;
                }
        };
        switch (fn) {
        case 0x0000: return;
        case 0x020B: if (r.has(6, 4)) pl.winOrg = {param(1), param(0)}; break;
        case 0x020C:
            // the window extent spans the whole picture
            if (r.has(6, 4) && param(0) && param(1)) {
                pl.winExt = {param(1), param(0)};
                pl.scale = QSizeF(double(pl.imageSize.width()) / pl.winExt.x(), double(pl.imageSize.height()) / pl.winExt.y());
            }
            break;
        case 0x0209: if (r.has(6, 4)) pl.textColor = colorRef(r.u32(6)); break;
        case 0x0214: if (r.has(6, 4)) pl.pos = {param(1), param(0)}; break;
        case 0x0213:
            if (r.has(6, 4)) {
                const QPoint to(param(1), param(0));
                pl.p.drawLine(pl.map(pl.pos.x(), pl.pos.y()), pl.map(to.x(), to.y()));
                pl.pos = to;
            }
            break;
        case 0x041B: case 0x0418:
            if (r.has(6, 8)) {
                const QRectF box = pl.rect(param(3), param(2), param(1), param(0));
                fn == 0x041B ? pl.p.drawRect(box) : pl.p.drawEllipse(box);
            }
            break;
        case 0x0324: case 0x0325: {
            if (!r.has(6, 2)) break;
            const int count = r.u16(6);
            if (!r.has(8, qsizetype(count) * 4)) break;
            QPolygonF poly;
            for (int i = 0; i < count; ++i) poly << pl.map(r.i16(8 + 4 * i), r.i16(10 + 4 * i));
            fn == 0x0324 ? pl.p.drawPolygon(poly) : pl.p.drawPolyline(poly);
            break;
        }
        case 0x02FA:
            if (r.has(6, 10)) {
                TObject o;
                o.kind = TObject::Pen;
                o.pen = makePen(r.u16(6), r.i16(8), r.u32(12));
                add(o);
            }
            break;
        case 0x02FC:
            if (r.has(6, 8)) {
                TObject o;
                o.kind = TObject::Brush;
                o.brush = makeBrush(r.u16(6), r.u32(8), r.u16(12));
                add(o);
            }
            break;
        case 0x00F7: case 0x01F9: case 0x02FB: case 0x0142: case 0x06FF: case 0x06F8:
            add(TObject{TObject::Other});  // palettes, fonts, regions, pattern brushes take a slot
            break;
        case 0x012D: if (r.has(6, 2) && r.u16(6) < pl.table.size()) pl.select(pl.table[r.u16(6)]); break;
        case 0x01F0: if (r.has(6, 2) && r.u16(6) < pl.table.size()) pl.table[r.u16(6)] = TObject{}; break;
        case 0x0521: {
            if (!r.has(6, 2)) break;
            const int len = r.u16(6);
            const qsizetype padded = (len + 1) / 2 * 2;
            if (!r.has(8, padded + 4)) break;
            const QString s = QString::fromLatin1(reinterpret_cast<const char*>(r.p + 8), len);
            pl.text(pl.map(r.i16(8 + padded + 2), r.i16(8 + padded)), s);
            break;
        }
        default: break;
        }
    }
}

// The plain WMF's window extent: the first one its records set.
std::optional<QSize> wmfWindowExtent(const TBytes& all, qsizetype off) {
    while (all.has(off, 6)) {
        const uint32_t words = all.u32(off);
        if (words < 3 || words > uint32_t(all.n / 2) || !all.has(off, qsizetype(words) * 2)) break;
        if (all.u16(off + 4) == 0x020C && words >= 5) return QSize(std::abs(all.i16(off + 8)), std::abs(all.i16(off + 6)));
        if (all.u16(off + 4) == 0) break;
        off += qsizetype(words) * 2;
    }
    return std::nullopt;
}

TBytes bytesOf(const QByteArray& b) { return TBytes{reinterpret_cast<const uint8_t*>(b.constData()), b.size()}; }
} // namespace

bool IsMetafile(const QByteArray& bytes) {
    const TBytes b = bytesOf(bytes);
    return isEmf(b) || wmfStart(b).has_value();
}

std::optional<QSize> MetafileSize(const QByteArray& bytes) {
    const TBytes b = bytesOf(bytes);
    QSize s;
    if (isEmf(b)) {
        // the frame in hundredths of a millimetre, inclusive
        const double w = (double(b.i32(32)) - b.i32(24)) * 96.0 / 2540.0;
        const double h = (double(b.i32(36)) - b.i32(28)) * 96.0 / 2540.0;
        s = QSize(int(std::lround(std::abs(w))), int(std::lround(std::abs(h))));
    } else if (const auto start = wmfStart(b)) {
        if (start->box) {
            s = QSize(int(std::abs(qint64(start->box->right()) - start->box->left()) * 96 / start->inch),
                      int(std::abs(qint64(start->box->bottom()) - start->box->top()) * 96 / start->inch));
        } else if (const auto ext = wmfWindowExtent(b, start->records)) {
            s = *ext;
        }
    } else {
        return std::nullopt;
    }
    if (s.width() <= 0 || s.height() <= 0) return std::nullopt;
    return s.boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide));
}

QImage RenderMetafile(const QByteArray& bytes) {
    const TBytes b = bytesOf(bytes);
    const auto size = MetafileSize(bytes);
    if (!size) return QImage();  // no metafile, or one without a size: nothing to draw
    QImage image = canvasFor(*size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    TPlayer pl{p};
    pl.imageSize = image.size();
    if (isEmf(b)) {
        // device units (the header's bounds) stretched over the image
        const QRect bounds(QPoint(b.i32(8), b.i32(12)), QPoint(b.i32(16), b.i32(20)));
        pl.deviceOrigin = bounds.topLeft();
        pl.scale = QSizeF(double(image.width()) / std::max(1, bounds.width()), double(image.height()) / std::max(1, bounds.height()));
        pl.table.resize(b.u16(56));  // the header's handle count
        playEmf(b, pl);
    } else if (const auto start = wmfStart(b)) {
        // logical units: from the window origin, the placeable box or the window extent over the image
        const QSize ext = start->box ? QSize(start->box->right() - start->box->left(), start->box->bottom() - start->box->top())
                                     : wmfWindowExtent(b, start->records).value_or(QSize(1, 1));
        if (start->box) pl.winOrg = start->box->topLeft();
        pl.scale = QSizeF(double(image.width()) / std::max(1, std::abs(ext.width())),
                          double(image.height()) / std::max(1, std::abs(ext.height())));
        pl.table.resize(size_t(start->objects));
        playWmf(b, *start, pl);
    }
    return image;
}
