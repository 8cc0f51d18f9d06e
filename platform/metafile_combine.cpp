#include "platform/metafile_combine.h"

#include "platform/metafile_dib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Four pixels at a time in the compiler's vector type (plain registers where
// the processor has no vector unit), the rest one by one.
using TFourPixels = uint32_t __attribute__((vector_size(16)));

// The result of a table for the bits of the bitmap (s) and the picture (d):
// one pixel, or four.
template <int Table, typename TPixels>
inline TPixels combined(TPixels s, TPixels d) {
    TPixels r = s ^ s;
    if constexpr ((Table & 0x1) != 0) r |= ~s & ~d;
    if constexpr ((Table & 0x2) != 0) r |= ~s & d;
    if constexpr ((Table & 0x4) != 0) r |= s & ~d;
    if constexpr ((Table & 0x8) != 0) r |= s & d;
    // the painter's OR keeps the alpha the two give; its other operations are opaque
    if constexpr (Table == 0xE) return r;
    else return r | 0xFF000000u;
}

template <int Table>
void combineRow(uint32_t* to, const uint32_t* from, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        TFourPixels s, d;
        std::memcpy(&s, from + x, sizeof s);
        std::memcpy(&d, to + x, sizeof d);
        d = combined<Table>(s, d);
        std::memcpy(to + x, &d, sizeof d);
    }
    for (; x < width; ++x) to[x] = combined<Table>(from[x], to[x]);
}

using TRowCombiner = void (*)(uint32_t*, const uint32_t*, int);

TRowCombiner combinerOf(int table) {
    switch (table) {
    case 0x1: return combineRow<0x1>;
    case 0x2: return combineRow<0x2>;
    case 0x3: return combineRow<0x3>;
    case 0x4: return combineRow<0x4>;
    case 0x6: return combineRow<0x6>;
    case 0x7: return combineRow<0x7>;
    case 0x8: return combineRow<0x8>;
    case 0x9: return combineRow<0x9>;
    case 0xB: return combineRow<0xB>;
    case 0xD: return combineRow<0xD>;
    case 0xE: return combineRow<0xE>;
    default: return nullptr;  // no operand, the destination kept, or a plain copy
    }
}
} // namespace

QPainter::CompositionMode RasterCompositionMode(int table) {
    switch (table) {
    case 0x8: return QPainter::RasterOp_SourceAndDestination;
    case 0xE: return QPainter::RasterOp_SourceOrDestination;
    case 0x6: return QPainter::RasterOp_SourceXorDestination;
    case 0x4: return QPainter::RasterOp_SourceAndNotDestination;
    case 0x3: return QPainter::RasterOp_NotSource;
    case 0x1: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0xB: return QPainter::RasterOp_NotSourceOrDestination;
    case 0x2: return QPainter::RasterOp_NotSourceAndDestination;
    case 0x9: return QPainter::RasterOp_NotSourceXorDestination;
    case 0x7: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 0xD: return QPainter::RasterOp_SourceOrNotDestination;
    default: return QPainter::RasterOp_NotDestination;  // the inversion
    }
}

bool CombineStretchedBitmap(QImage& target, const QRegion& area, const QImage& bitmap, const QRect& part,
                            const QRect& whole, bool mirrorX, bool mirrorY, int table) {
    const TRowCombiner combine = combinerOf(table);
    if (!combine || target.format() != QImage::Format_ARGB32_Premultiplied || whole.isEmpty()) return false;
    const QRegion drawn = area & whole & target.rect();
    if (drawn.isEmpty()) return true;
    // one conversion of the few source pixels, none of the stretched ones
    const QImage bits = bitmap.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bits.isNull()) return false;
    const QRect bounds = drawn.boundingRect();
    std::vector<int> columns(size_t(bounds.width()));
    for (int x = 0; x < bounds.width(); ++x)
        columns[size_t(x)] = StretchedSource(bounds.left() + x - whole.left(), bits.width(), whole.width(), mirrorX);
    uchar* const pixels = target.bits();
    const qsizetype stride = target.bytesPerLine();
    std::vector<uint32_t> stretched;
    for (const QRect& r : drawn) {
        // a band's stretched source row is made once for the target rows it repeats over
        stretched.resize(size_t(r.width()));
        const int* column = columns.data() + (r.left() - bounds.left());
        int previous = -1;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int source = StretchedSource(y - whole.top(), bits.height(), whole.height(), mirrorY);
            if (source != previous) {
                previous = source;
                const auto* from = reinterpret_cast<const uint32_t*>(bits.constScanLine(source));
                for (int x = 0; x < r.width(); ++x) stretched[size_t(x)] = from[column[x]];
            }
            combine(reinterpret_cast<uint32_t*>(pixels + qsizetype(y) * stride) + r.left(), stretched.data(), r.width());
        }
    }
    return true;
}

bool AllOpaque(const QImage& image, const QRect& rect) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QRect r = rect & image.rect();
    TFourPixels all4 = {~0u, ~0u, ~0u, ~0u};
    uint32_t all = ~0u;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y)) + r.left();
        int x = 0;
        for (; x + 4 <= r.width(); x += 4) {
            TFourPixels four;
            std::memcpy(&four, row + x, sizeof four);
            all4 &= four;
        }
        for (; x < r.width(); ++x) all &= row[x];
    }
    all &= all4[0] & all4[1] & all4[2] & all4[3];
    return (all >> 24) == 0xFFu;
}
