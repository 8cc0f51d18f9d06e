#include "platform/metafile_dib.h"

#include <QtCore/QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr uint32_t kCoreHeader = 12;

struct TDibHeader {
    qsizetype headerSize = 0;
    qint64 width = 0, height = 0;  // height below 0: top-down rows
    int bitCount = 0;
    uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields, 4 JPEG, 5 PNG
    qsizetype tableBytes = 0;  // colour masks and colour table after the header
    int colours = 0;           // entries of the colour table
};

bool knownHeaderSize(uint32_t size) {
    return size == kCoreHeader || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// Reads and checks the header; tableBytes counts what must follow it, whose
// entries are 16-bit palette indices when indices is set.
bool readHeader(const TMetaBytes& info, TDibHeader& h, bool indices = false) {
    const uint32_t size = info.u32(0);
    if (!knownHeaderSize(size) || !info.has(0, size)) return false;
    h.headerSize = size;
    qint64 colours = 0;
    qsizetype entry = indices ? 2 : 4;
    if (size == kCoreHeader) {
        h.width = info.u16(4);
        h.height = info.u16(6);
        h.bitCount = info.u16(10);
        if (!indices) entry = 3;
    } else {
        h.width = info.i32(4);
        h.height = info.i32(8);
        h.bitCount = info.u16(14);
        h.compression = info.u32(16);
        colours = info.u32(32);
    }
    if (h.compression == 4 || h.compression == 5) return true;  // an embedded JPEG or PNG
    if (h.compression > 3) return false;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    if ((h.compression == 1 && h.bitCount != 8) || (h.compression == 2 && h.bitCount != 4)) return false;
    if (h.compression == 3 && h.bitCount != 16 && h.bitCount != 32) return false;
    if (h.width <= 0 || h.height == 0 || h.width > kMaxDibSide || std::llabs(h.height) > kMaxDibSide ||
        h.width * std::llabs(h.height) > kMaxDibPixels)
        return false;
    if (h.bitCount <= 8) {
        const qint64 most = qint64(1) << h.bitCount;
        if (colours == 0 || colours > most) colours = most;
    } else {
        colours = 0;  // an optional palette for true colour: skipped by the offset of the bits
    }
    const qsizetype masks = (h.compression == 3 && size == 40) ? 12 : 0;
    h.colours = int(colours);
    h.tableBytes = masks + qsizetype(colours) * entry;
    return info.has(size, h.tableBytes);
}

// A plain bitmap (the long header, rows of uncompressed pixels of 4 or 8
// bits with their colour table, or of 24 or 32 bits) straight into an
// image, as Qt's reader makes it; a null image for what it leaves to that
// reader (two-colour bitmaps, whose table Qt orders light colour first).
QImage plainDib(const TMetaBytes& info, const TMetaBytes& bits, const TDibHeader& h) {
    if (h.headerSize != 40 || h.compression != 0 || h.bitCount == 1 || h.bitCount == 16) return QImage();
    const int width = int(h.width), height = int(std::llabs(h.height));
    const qsizetype stride = qsizetype((h.width * h.bitCount + 31) / 32 * 4);
    if (qint64(stride) * height > bits.n) return QImage();
    const QImage::Format format = h.bitCount <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    QImage image(width, height, format);
    if (image.isNull()) return image;
    if (h.bitCount <= 8) {
        QList<QRgb> table(h.colours);
        for (int i = 0; i < h.colours; ++i) {
            const qsizetype at = h.headerSize + 4 * qsizetype(i);
            table[i] = qRgb(info.u8(at + 2), info.u8(at + 1), info.u8(at));
        }
        image.setColorTable(table);
    }
    const bool bottomUp = h.height > 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = bits.p + qsizetype(bottomUp ? height - 1 - y : y) * stride;
        uchar* to = image.scanLine(y);
        switch (h.bitCount) {
        case 4:
            for (int x = 0; x < width; ++x) to[x] = (x & 1) ? (from[x / 2] & 0x0F) : (from[x / 2] >> 4);
            break;
        case 8:
            std::memcpy(to, from, size_t(width));
            break;
        case 24: {
            auto* px = reinterpret_cast<QRgb*>(to);
            for (int x = 0; x < width; ++x, from += 3) px[x] = qRgb(from[2], from[1], from[0]);
            break;
        }
        default: {
            auto* px = reinterpret_cast<QRgb*>(to);
            for (int x = 0; x < width; ++x, from += 4) px[x] = qRgb(from[2], from[1], from[0]);
            break;
        }
        }
    }
    return image;
}

void put16(QByteArray& b, uint32_t v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
} // namespace

const QList<QRgb>& DefaultMetafilePalette() {
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),   qRgb(0, 0, 128),
        qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(192, 220, 192), qRgb(166, 202, 240),
        qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),
        qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255)};
    return palette;
}

QImage DecodeDib(const TMetaBytes& info, const TMetaBytes& bits, const QList<QRgb>* palette) {
    TDibHeader h;
    if (palette) {
        // the indices looked up: the same header over a table of colours
        if (!readHeader(info, h, true) || h.compression == 4 || h.compression == 5) return QImage();
        QByteArray rgb(reinterpret_cast<const char*>(info.p), h.headerSize);
        if (h.headerSize == kCoreHeader) {
            // a core header's table has three bytes an entry: say it in the longer header
            QByteArray longer;
            put32(longer, 40);
            put32(longer, uint32_t(h.width));
            put32(longer, uint32_t(h.height));
            put16(longer, 1);
            put16(longer, uint32_t(h.bitCount));
            for (int i = 0; i < 6; ++i) put32(longer, 0);
            rgb = longer;
        }
        for (int i = 0; i < h.colours; ++i) {
            const int index = info.u16(h.headerSize + 2 * i);
            const QRgb c = index < palette->size() ? palette->at(index) : qRgb(0, 0, 0);
            rgb.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
        const TMetaBytes converted{reinterpret_cast<const uint8_t*>(rgb.constData()), rgb.size()};
        return DecodeDib(converted, bits);
    }
    if (!readHeader(info, h) || bits.n <= 0) return QImage();
    if (h.compression == 4 || h.compression == 5) {
        QImage image = QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(bits.p), bits.n));
        if (image.isNull() || image.width() > kMaxDibSide || image.height() > kMaxDibSide) return QImage();
        return image;
    }
    if (h.compression == 0 || h.compression == 3) {
        const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
        if (stride * std::llabs(h.height) > bits.n) return QImage();  // fewer bits than rows
    }
    if (QImage plain = plainDib(info, bits, h); !plain.isNull()) return plain;
    // a bitmap file around the header and bits, for Qt's reader
    QByteArray file;
    const qint64 size = 14 + qint64(info.n) + bits.n;
    if (size > 0x7FFFFFFF) return QImage();
    file.reserve(qsizetype(size));
    file.append("BM", 2);
    put32(file, uint32_t(size));
    put32(file, 0);
    put32(file, uint32_t(14 + info.n));
    file.append(reinterpret_cast<const char*>(info.p), info.n);
    file.append(reinterpret_cast<const char*>(bits.p), bits.n);
    QImage image = QImage::fromData(file, "BMP");
    if (image.isNull() || image.width() != h.width || image.height() != std::llabs(h.height)) return QImage();
    return image;
}

QImage DecodePackedDib(const TMetaBytes& dib, const QList<QRgb>* palette) {
    TDibHeader h;
    if (!readHeader(dib, h, palette != nullptr)) return QImage();
    const qsizetype infoBytes = h.headerSize + h.tableBytes;
    return DecodeDib(dib.sub(0, infoBytes), dib.from(infoBytes), palette);
}

QImage StretchBitmap(const QImage& image, const QRect& part, QSize size, bool mirrorX, bool mirrorY, const QRect& shown,
                     QImage::Format format) {
    // one conversion of the few source pixels, none of the stretched ones
    const QImage bits = image.copy(part).convertToFormat(format);
    const int ws = bits.width(), hs = bits.height();
    if (bits.isNull() || size.isEmpty() || shown.isEmpty() || bits.depth() != 32) return QImage();
    QImage out(shown.size(), format);
    if (out.isNull()) return out;
    const int width = shown.width(), height = shown.height();
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) columns[size_t(x)] = StretchedSource(shown.left() + x, ws, size.width(), mirrorX);
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int r = StretchedSource(shown.top() + y, hs, size.height(), mirrorY);
        auto* to = reinterpret_cast<uint32_t*>(out.scanLine(y));
        if (r == previous) {
            // a row repeated: a copy of the one above
            std::memcpy(to, out.constScanLine(y - 1), size_t(width) * 4);
            continue;
        }
        previous = r;
        const auto* from = reinterpret_cast<const uint32_t*>(bits.constScanLine(r));
        const int* column = columns.data();
        for (int x = 0; x < width; ++x) to[x] = from[column[x]];
    }
    return out;
}

namespace {
// What one picture's decoded bitmaps may hold on to.
constexpr qint64 kMaxCachedDibBytes = qint64(256) << 20;
} // namespace

template <typename Decoder>
QImage TDibCache::lookUp(const TKey& key, const QList<QRgb>* palette, Decoder decode) {
    const auto found = entries_.find(key);
    if (found != entries_.end() && found->second.indexed == (palette != nullptr) &&
        (!palette || found->second.palette == *palette))
        return found->second.image;
    QImage image = decode();
    if (bytes_ + image.sizeInBytes() > kMaxCachedDibBytes) return image;
    if (found != entries_.end()) bytes_ -= found->second.image.sizeInBytes();
    bytes_ += image.sizeInBytes();
    TEntry& e = entries_[key];
    e.indexed = palette != nullptr;
    e.palette = palette ? *palette : QList<QRgb>();
    e.image = image;
    return image;
}

QImage TDibCache::Decode(const TMetaBytes& info, const TMetaBytes& bits, const QList<QRgb>* palette) {
    return lookUp(TKey(info.p, info.n, bits.p, bits.n), palette, [&] { return DecodeDib(info, bits, palette); });
}

QImage TDibCache::DecodePacked(const TMetaBytes& dib, const QList<QRgb>* palette) {
    // a packed bitmap's key has no separate bits
    return lookUp(TKey(dib.p, dib.n, nullptr, 0), palette, [&] { return DecodePackedDib(dib, palette); });
}
