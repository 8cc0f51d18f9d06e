#pragma once
// Metafiles made by the tests: EMF and WMF records from their fields, the
// files around them, device-independent bitmaps, and pixel checks.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

inline void put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
inline void put32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
inline uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// EMF records: type, size, the 32-bit fields, then raw bytes padded to 4.
inline QByteArray emfRecord(uint32_t type, std::initializer_list<uint32_t> fields, const QByteArray& tail = {}) {
    QByteArray r;
    const uint32_t size = uint32_t(8 + 4 * fields.size() + (tail.size() + 3) / 4 * 4);
    put32(r, type);
    put32(r, size);
    for (uint32_t f : fields) put32(r, f);
    r += tail;
    while (r.size() < qsizetype(size)) r.append('\0');
    return r;
}

inline QByteArray emfText(int x, int y, const QString& text) {
    QByteArray r;
    const uint32_t offString = 76;
    const uint32_t size = offString + uint32_t((text.size() * 2 + 3) / 4 * 4);
    put32(r, 84);
    put32(r, size);
    for (uint32_t v : {0u, 0u, 0u, 0u, 1u, 0u, 0u}) put32(r, v);  // bounds, mode, scales
    put32(r, uint32_t(x));
    put32(r, uint32_t(y));
    put32(r, uint32_t(text.size()));
    put32(r, offString);
    for (uint32_t v : {0u, 0u, 0u, 0u, 0u, 0u}) put32(r, v);  // options, rectangle, no spacing
    for (QChar c : text) put16(r, c.unicode());
    while (r.size() < qsizetype(size)) r.append('\0');
    return r;
}

// An EMF of w x h pixels at 96 dpi: the frame in hundredths of a
// millimetre, a reference device of 960 x 480 pixels on 254 x 127 mm.
inline QByteArray emf(const QByteArray& records, int w = 100, int h = 50) {
    QByteArray b;
    put32(b, 1);
    put32(b, 88);
    for (uint32_t v : {0u, 0u, uint32_t(w - 1), uint32_t(h - 1)}) put32(b, v);
    for (uint32_t v : {0u, 0u, uint32_t(std::ceil(w * 2540 / 96.0)), uint32_t(std::ceil(h * 2540 / 96.0))}) put32(b, v);
    put32(b, 0x464D4520);
    put32(b, 0x00010000);
    put32(b, 0);
    put32(b, 0);
    put16(b, 4);  // handles: 0 and three objects
    put16(b, 0);
    for (uint32_t v : {0u, 0u, 0u, 960u, 480u, 254u, 127u}) put32(b, v);
    b += records;
    b += emfRecord(14, {0, 16, 20});
    return b;
}

// WMF records: size in words, function, 16-bit parameters, then raw bytes.
inline QByteArray wmfRecord(int fn, std::initializer_list<int> params, const QByteArray& tail = {}) {
    QByteArray r;
    put32(r, uint32_t(3 + params.size() + (tail.size() + 1) / 2));
    put16(r, fn);
    for (int p : params) put16(r, p);
    r += tail;
    if (tail.size() % 2) r.append('\0');
    return r;
}

inline QByteArray wmf(bool placeable, const QByteArray& records, int objects = 2) {
    QByteArray b;
    if (placeable) {
        put32(b, 0x9AC6CDD7);
        put16(b, 0);
        for (int v : {0, 0, 1500, 750}) put16(b, v);  // 100 x 50 at 1440 per inch
        put16(b, 1440);
        put32(b, 0);
        put16(b, 0);
    }
    put16(b, 1);
    put16(b, 9);
    put16(b, 0x0300);
    put32(b, 0);
    put16(b, objects);
    put32(b, 0);
    put16(b, 0);
    return b + records + wmfRecord(0, {});
}

// A plain WMF of 100 x 50 logical units, one pixel each.
inline QByteArray wmf100x50(const QByteArray& records, int objects = 2) {
    return wmf(false, wmfRecord(0x020C, {50, 100}) + records, objects);
}

// A 24-bit bitmap, bottom-up as stored: the header and the padded rows.
struct TDib {
    QByteArray info, bits;
    QByteArray packed() const { return info + bits; }
};
inline TDib dib24(int w, int h, const std::vector<QRgb>& topDown) {
    TDib d;
    for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) put32(d.info, v);
    put16(d.info, 1);
    put16(d.info, 24);
    for (int i = 0; i < 6; ++i) put32(d.info, 0);
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb c = topDown[size_t(y * w + x)];
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        d.bits += row;
    }
    return d;
}

inline int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }
inline QRgb rgbAt(const QImage& img, int x, int y) {
    return img.convertToFormat(QImage::Format_ARGB32).pixel(x, y) & 0xFFFFFF;
}
inline bool inkIn(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (alphaAt(img, x, y) == 255 && rgbAt(img, x, y) == 0) return true;
    return false;
}

// A pixel that must be an opaque colour (0xRRGGBB), or transparent (-1).
struct TSpot {
    int x, y;
    qint64 rgb;
};
constexpr qint64 kClear = -1;
constexpr qint64 kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// The spots that do not hold, as text ("" when all do).
inline QString missedSpots(const QImage& img, const std::vector<TSpot>& spots) {
    QString missed;
    for (const TSpot& s : spots) {
        const bool clear = alphaAt(img, s.x, s.y) == 0;
        const bool ok = s.rgb == kClear ? clear : (alphaAt(img, s.x, s.y) == 255 && rgbAt(img, s.x, s.y) == QRgb(s.rgb));
        if (!ok)
            missed += QStringLiteral("(%1,%2) wants %3 has %4/%5; ")
                          .arg(s.x)
                          .arg(s.y)
                          .arg(s.rgb, 0, 16)
                          .arg(alphaAt(img, s.x, s.y))
                          .arg(rgbAt(img, s.x, s.y), 6, 16, QChar(u'0'));
    }
    return missed;
}
