#pragma once
// The bitmaps metafiles carry: device-independent bitmaps (a header, its
// colour table, the pixel bits), checked against the bytes they come in
// before Qt decodes them.

#include "platform/metafile_bytes.h"

#include <QtCore/QList>
#include <QtGui/QImage>
#include <algorithm>
#include <map>
#include <tuple>

// The largest bitmap side and pixel count a metafile may bring.
constexpr int kMaxDibSide = 16384;
constexpr qint64 kMaxDibPixels = qint64(4096) * 4096;

// The bitmap of a header with its colour table (info) and its bits; a null
// image when the header is unknown, a count or size is out of range, or the
// bits are fewer than the header asks for. With a palette the colour table
// holds 16-bit indices into it (an index past its end is black).
QImage DecodeDib(const TMetaBytes& info, const TMetaBytes& bits, const QList<QRgb>* palette = nullptr);
// A packed bitmap: the header, the colour table and the bits one after the other.
QImage DecodePackedDib(const TMetaBytes& dib, const QList<QRgb>* palette = nullptr);

// The bitmaps one picture's plays have decoded, by where their bytes lie in
// the file: a picture played again (over black and over white where raster
// operations touched it) decodes each bitmap once. Holds the images until it
// goes, up to a bound on their bytes; past it bitmaps are decoded each time.
class TDibCache {
public:
    QImage Decode(const TMetaBytes& info, const TMetaBytes& bits, const QList<QRgb>* palette = nullptr);
    QImage DecodePacked(const TMetaBytes& dib, const QList<QRgb>* palette = nullptr);

private:
    using TKey = std::tuple<const uint8_t*, qsizetype, const uint8_t*, qsizetype>;
    struct TEntry {
        bool indexed = false;
        QList<QRgb> palette;  // the palette looked up, for indices
        QImage image;
    };
    template <typename Decoder>
    QImage lookUp(const TKey& key, const QList<QRgb>* palette, Decoder decode);

    std::map<TKey, TEntry> entries_;
    qint64 bytes_ = 0;
};

// The palette a drawing has before it selects one of its own: the system's
// twenty static colours.
const QList<QRgb>& DefaultMetafilePalette();

// The pixel of a source count pixels long under the centre of pixel at of
// the same line stretched over total pixels, counted from the far end where
// mirrored: how a device picks the source of each stretched pixel.
inline int StretchedSource(qint64 at, qint64 count, qint64 total, bool mirror) {
    const int c = int(std::min<qint64>((2 * at + 1) * count / (2 * total), count - 1));
    return mirror ? int(count) - 1 - c : c;
}

// The part of a bitmap stretched over size by whole pixels, dropped or
// repeated (as a device stretches a bitmap), mirrored where asked, in a
// 32-bit format; only the pixels of shown (a rectangle within size) are
// made, so a bitmap stretched far past the picture costs what is seen.
QImage StretchBitmap(const QImage& image, const QRect& part, QSize size, bool mirrorX, bool mirrorY, const QRect& shown,
                     QImage::Format format);
