// What real files ask of the player beyond single figures: the coordinate
// set-up of a WMF (map modes, window and viewport over the placeable box),
// raster operations (masked bitmaps), regions, EMF+ comments, and a budget
// that ends a drawing that would take too long.

#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"

#include <gtest/gtest.h>

namespace {
uint32_t word(int v) { return uint32_t(v); }

// A placeable WMF whose box is (0, 0)-(2000, 1000) at 2000 units per inch:
// 96 x 48 pixels.
QByteArray placeable(const QByteArray& records, int objects = 4) {
    QByteArray b;
    put32(b, 0x9AC6CDD7);
    put16(b, 0);
    for (int v : {0, 0, 2000, 1000}) put16(b, v);
    put16(b, 2000);
    put32(b, 0);
    put16(b, 0);
    QByteArray plain = wmf(false, records, objects);
    return b + plain;
}
const QByteArray kWmfRedNoPen = wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}) + wmfRecord(0x012D, {0}) +
                                wmfRecord(0x02FA, {5, 0, 0, 0, 0}) + wmfRecord(0x012D, {1});
QByteArray wmfRect(int l, int t, int r, int b) { return wmfRecord(0x041B, {b, r, t, l}); }

// Where the red rectangle lands: the box of its pixels.
QRect redBox(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == 0xFFFF0000) box |= QRect(x, y, 1, 1);
    return box;
}

// EMF: a bitmap stretched over a rectangle by a raster operation.
QByteArray ropStretch(int x, int y, int w, int h, const TDib& d, uint32_t rop) {
    const int bw = d.info.size() >= 12 ? int(uint8_t(d.info[4]) | uint8_t(d.info[5]) << 8) : 0;
    const int bh = d.info.size() >= 12 ? int(uint8_t(d.info[8]) | uint8_t(d.info[9]) << 8) : 0;
    return emfRecord(81, {0, 0, 0, 0, word(x), word(y), 0, 0, word(bw), word(bh), 80, uint32_t(d.info.size()),
                          80 + uint32_t(d.info.size()), uint32_t(d.bits.size()), 0, rop, word(w), word(h)},
                     d.info + d.bits);
}
const QByteArray kEmfRedNoPen = emfRecord(39, {1, 0, 0x0000FF, 0}) + emfRecord(37, {1}) + emfRecord(37, {0x80000008});

// Region data: the header and its rectangles (left, top, right, bottom).
QByteArray rgnData(std::initializer_list<int> rects) {
    const uint32_t n = uint32_t(rects.size() / 4);
    QByteArray data;
    for (uint32_t v : {32u, 1u, n, 16 * n, 0u, 0u, 0u, 0u}) put32(data, v);
    for (int v : rects) put32(data, word(v));
    return data;
}

// A WMF region object of one rectangle.
QByteArray wmfRegion(int l, int t, int r, int b) {
    QByteArray tail;
    for (int v : {0, 6}) put16(tail, v);
    put32(tail, 0);
    for (int v : {34, 1, 4, l, t, r, b}) put16(tail, v);  // size, scans, max scan, bounds
    for (int v : {2, t, b, l, r, 2}) put16(tail, v);      // the scan
    return wmfRecord(0x06FF, {}, tail);
}
} // namespace

TEST(MetafilePlayback, WmfMapModesWindowAndViewportOverThePlaceableBox) {
    const struct {
        const char* name;
        QByteArray records;
        QRect expect;
    } rows[] = {
        // no set-up: logical units are the box's
        {"box units", wmfRect(1000, 500, 2000, 1000), QRect(48, 24, 48, 24)},
        // the window spans the box whatever its own units
        {"anisotropic window", wmfRecord(0x0103, {8}) + wmfRecord(0x020C, {100, 200}) + wmfRect(100, 50, 200, 100),
         QRect(48, 24, 48, 24)},
        {"window origin", wmfRecord(0x020B, {-50, -100}) + wmfRecord(0x020C, {100, 200}) + wmfRect(-100, -50, 0, 0),
         QRect(0, 0, 48, 24)},
        // the text mode takes no extents: one logical unit is one box unit
        {"text mode", wmfRecord(0x020C, {100, 200}) + wmfRecord(0x0103, {1}) + wmfRect(0, 0, 1000, 500),
         QRect(0, 0, 48, 24)},
        // the viewport places the window inside the box
        {"viewport", wmfRecord(0x0103, {8}) + wmfRecord(0x020C, {100, 100}) + wmfRecord(0x020D, {0, 1000}) +
                         wmfRecord(0x020E, {1000, 1000}) + wmfRect(0, 0, 100, 100),
         QRect(48, 0, 48, 48)},
        {"isotropic", wmfRecord(0x0103, {7}) + wmfRecord(0x020C, {100, 100}) + wmfRecord(0x020E, {1000, 2000}) +
                          wmfRect(0, 0, 100, 100),
         QRect(0, 0, 48, 48)},
        // tenths of a millimetre, y upward: half an inch square from the origin down
        {"low metric", wmfRecord(0x0103, {2}) + wmfRecord(0x020B, {0, 0}) + wmfRect(0, 0, 127, -127), QRect(0, 0, 48, 48)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QByteArray bytes = placeable(kWmfRedNoPen + r.records);
        ASSERT_EQ(MetafileSize(bytes), QSize(96, 48));
        const QImage img = RenderMetafile(bytes);
        EXPECT_EQ(redBox(img), r.expect);
        // drawn into a larger rectangle the figures scale with it
        EXPECT_EQ(redBox(RenderMetafile(bytes, QSize(192, 96))),
                  QRect(r.expect.topLeft() * 2, r.expect.size() * 2));
    }
}

TEST(MetafilePlayback, EmfReferenceDeviceTakenInMicrometresWhereTheHeaderSaysThem) {
    // a writer that gives the picture's own size as the reference device:
    // 298 x 218 pixels, 78 x 57 whole millimetres, 78.89 x 57.72 in
    // micrometres; logical units are hundredths of a millimetre at 96 dpi
    const QByteArray records = emfRecord(17, {8}) + emfRecord(11, {96, 96}) + emfRecord(9, {2540, 2540}) +
                               kEmfRedNoPen + emfRecord(43, {0, 0, 7888, 5771});
    QByteArray bytes = emf(records, 298, 218);
    bytes.replace(4, 4, QByteArray("\x6c\0\0\0", 4));  // a header of 108 bytes
    for (const auto& [at, v] : std::initializer_list<std::pair<int, uint32_t>>{{32, 7888}, {36, 5771}, {72, 298}, {76, 218}, {80, 78}, {84, 57}}) {
        QByteArray field;
        put32(field, v);
        bytes.replace(at, 4, field);
    }
    QByteArray longer(12, '\0');
    put32(longer, 78890);
    put32(longer, 57720);
    bytes.insert(88, longer);
    ASSERT_EQ(MetafileSize(bytes), QSize(298, 218));
    // the rectangle over the whole frame fills the picture
    EXPECT_EQ(redBox(RenderMetafile(bytes)), QRect(0, 0, 298, 218));
    EXPECT_EQ(redBox(RenderMetafile(bytes, QSize(1024, 749))), QRect(0, 0, 1024, 749));
}

TEST(MetafilePlayback, MaskedBitmapsShowThroughTheirMask) {
    // a 2 x 1 picture whose left pixel is clear: the mask is white there,
    // the image black
    const TDib mask = dib24(2, 1, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const TDib image = dib24(2, 1, {qRgb(0, 0, 0), qRgb(0, 0, 255)});
    constexpr uint32_t kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086, kSrcInvert = 0x00660046;
    const std::vector<TSpot> spots = {{20, 20, kClear}, {70, 20, kBlue}, {5, 5, kClear}};
    const struct {
        const char* name;
        QByteArray records;
    } rows[] = {
        {"and, then or", ropStretch(0, 0, 100, 50, mask, kSrcAnd) + ropStretch(0, 0, 100, 50, image, kSrcPaint)},
        {"xor, and, xor", ropStretch(0, 0, 100, 50, image, kSrcInvert) + ropStretch(0, 0, 100, 50, mask, kSrcAnd) +
                              ropStretch(0, 0, 100, 50, image, kSrcInvert)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage img = RenderMetafile(emf(r.records));
        EXPECT_EQ(missedSpots(img, spots), "");
    }
    // over a red rectangle the mask keeps the red where the picture is clear
    const QImage over = RenderMetafile(emf(kEmfRedNoPen + emfRecord(43, {0, 0, 100, 50}) + rows[0].records));
    EXPECT_EQ(missedSpots(over, {{20, 20, kRed}, {70, 20, kBlue}}), "");
    // a masked bitmap away from the corner, over red and over nothing
    const QByteArray inset = ropStretch(40, 10, 60, 40, mask, kSrcAnd) + ropStretch(40, 10, 60, 40, image, kSrcPaint);
    EXPECT_EQ(missedSpots(RenderMetafile(emf(kEmfRedNoPen + emfRecord(43, {0, 0, 100, 50}) + inset)),
                          {{10, 5, kRed}, {50, 30, kRed}, {68, 30, kRed}, {72, 30, kBlue}, {95, 45, kBlue}}),
              "");
    EXPECT_EQ(missedSpots(RenderMetafile(emf(kEmfRedNoPen + emfRecord(43, {0, 0, 20, 20}) + inset)),
                          {{10, 5, kRed}, {30, 30, kClear}, {50, 30, kClear}, {72, 30, kBlue}}),
              "");
    // the first pair lies on red, the second on nothing: the second's clear half stays clear
    const QByteArray pairs = ropStretch(0, 0, 50, 50, mask, kSrcAnd) + ropStretch(0, 0, 50, 50, image, kSrcPaint) +
                             ropStretch(50, 0, 50, 50, mask, kSrcAnd) + ropStretch(50, 0, 50, 50, image, kSrcPaint);
    EXPECT_EQ(missedSpots(RenderMetafile(emf(kEmfRedNoPen + emfRecord(43, {0, 0, 50, 50}) + pairs)),
                          {{10, 20, kRed}, {40, 20, kBlue}, {60, 20, kClear}, {90, 20, kBlue}}),
              "");
}

TEST(MetafilePlayback, BrushAndDestinationOperations) {
    const QByteArray redGround = kEmfRedNoPen + emfRecord(43, {0, 0, 100, 50});
    // a transfer without a bitmap: bounds, x, y, w, h, rop, then no bitmap
    const auto patBlt = [](int x, int y, int w, int h, uint32_t rop) {
        return emfRecord(76, {0, 0, 0, 0, word(x), word(y), word(w), word(h), rop, 0, 0, floatBits(1), 0, 0, floatBits(1), 0, 0, 0, 0,
                              0, 0, 0, 0});
    };
    const QByteArray blueBrush = emfRecord(39, {2, 0, 0xFF0000, 0}) + emfRecord(37, {2});
    const struct {
        const char* name;
        QByteArray records;
        qint64 left, right;
    } rows[] = {
        {"destination inverted", patBlt(50, 0, 50, 50, 0x00550009), kRed, 0x00FFFF},
        {"brush xor destination", blueBrush + patBlt(50, 0, 50, 50, 0x005A0049), kRed, 0xFF00FF},
        {"brush and bitmap together: the red brush and green bitmap share no bit",
         ropStretch(50, 0, 50, 50, dib24(1, 1, {qRgb(0, 255, 0)}), 0x00C000CA), kRed, 0x000000},
        {"blackness", patBlt(50, 0, 50, 50, 0x00000042), kRed, 0x000000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage img = RenderMetafile(emf(redGround + r.records));
        EXPECT_EQ(missedSpots(img, {{20, 20, r.left}, {70, 20, r.right}}), "");
    }
}

TEST(MetafilePlayback, RegionsFilledFramedPaintedAndInverted) {
    // WMF: a blue brush in slot 0, a red one in slot 1, the region in slot 2
    const QByteArray wmfObjects = wmfRecord(0x02FC, {0, 0x0000, 0x00FF, 0}) + wmfRecord(0x02FC, {0, 0x00FF, 0, 0}) +
                                  wmfRegion(10, 10, 40, 40) + wmfRecord(0x012D, {1});
    // EMF: a blue brush as object 2
    const QByteArray emfBlue = emfRecord(39, {2, 0, 0xFF0000, 0});
    const QByteArray region = rgnData({10, 10, 40, 40});
    const auto emfRgn = [&](uint32_t type, std::initializer_list<uint32_t> fields) {
        QByteArray r;
        for (uint32_t v : {10u, 10u, 39u, 39u, uint32_t(region.size())}) put32(r, v);
        for (uint32_t v : fields) put32(r, v);
        return emfRecord(type, {}, r + region);
    };
    const std::vector<TSpot> filled = {{12, 12, kBlue}, {38, 38, kBlue}, {25, 25, kBlue}, {45, 25, kClear}};
    const std::vector<TSpot> framed = {{10, 25, kBlue}, {12, 25, kBlue}, {25, 25, kClear}, {45, 25, kClear}};
    const std::vector<TSpot> painted = {{25, 25, kRed}, {45, 25, kClear}};
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<TSpot> spots;
    } rows[] = {
        {"wmf fill", wmf100x50(wmfObjects + wmfRecord(0x0228, {2, 0}), 3), filled},
        {"wmf frame", wmf100x50(wmfObjects + wmfRecord(0x0429, {2, 0, 3, 3}), 3), framed},
        {"wmf paint", wmf100x50(wmfObjects + wmfRecord(0x012B, {2}), 3), painted},
        {"emf fill", emf(emfBlue + emfRgn(71, {2})), filled},
        {"emf frame", emf(emfBlue + emfRgn(72, {2, 3, 3})), framed},
        {"emf paint", emf(kEmfRedNoPen + emfRgn(74, {})), painted},
        {"emf invert", emf(kEmfRedNoPen + emfRecord(43, {0, 0, 100, 50}) + emfRgn(73, {})),
         {{25, 25, 0x00FFFF}, {45, 25, kRed}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(missedSpots(RenderMetafile(r.bytes), r.spots), "");
    }
}

TEST(MetafilePlayback, EmfPlusCommentsLeaveThePlainRecordsToDraw) {
    // the comment holding the newer records' header: dual (flag 1) or alone
    const auto plusHeader = [](uint16_t flags) {
        QByteArray r;
        put32(r, 0x2B464D45);
        put16(r, 0x4001);
        put16(r, flags);
        for (uint32_t v : {28u, 16u, 0xDBC01002u, 1u, 96u, 96u}) put32(r, v);
        QByteArray rec;
        put32(rec, uint32_t(r.size()));
        return emfRecord(70, {}, rec + r);
    };
    const QByteArray drawing = kEmfRedNoPen + emfRecord(43, {10, 10, 40, 30});
    for (uint16_t flags : {uint16_t(1), uint16_t(0)}) {
        SCOPED_TRACE(flags);
        const QImage img = RenderMetafile(emf(plusHeader(flags) + drawing));
        EXPECT_EQ(missedSpots(img, {{20, 20, kRed}, {70, 20, kClear}}), "");
    }
}

TEST(MetafilePlayback, ABudgetEndsADrawingThatWouldTakeTooLong) {
    // a placeable WMF of 4096 x 4096 pixels: a thousand hatched rectangles
    // over all of it, on an opaque ground, then a small green one
    QByteArray b;
    put32(b, 0x9AC6CDD7);
    put16(b, 0);
    for (int v : {0, 0, 4096, 4096}) put16(b, v);
    put16(b, 96);
    put32(b, 0);
    put16(b, 0);
    QByteArray records = wmfRecord(0x02FC, {2, 0x00FF, 0, 4}) + wmfRecord(0x012D, {0}) +  // red cross hatch
                         wmfRecord(0x02FA, {5, 0, 0, 0, 0}) + wmfRecord(0x012D, {1});
    for (int i = 0; i < 1000; ++i) records += wmfRect(0, 0, 4096, 4096);
    records += wmfRecord(0x01F0, {0}) + wmfRecord(0x02FC, {0, 0xFF00, 0, 0}) + wmfRecord(0x012D, {0}) +
               wmfRect(10, 10, 20, 20);
    const QByteArray bytes = b + wmf(false, records, 2);
    ASSERT_LT(bytes.size(), 16 * 1024);
    const QImage img = RenderMetafile(bytes);
    ASSERT_EQ(img.size(), QSize(4096, 4096));
    // the picture so far: the hatch on its white ground, without the green
    // rectangle that came after the budget was spent
    const QImage part = img.copy(2000, 2000, 64, 1);
    int red = 0, white = 0;
    for (int x = 0; x < 64; ++x) {
        const QRgb c = rgbAt(part, x, 0);
        red += c == 0xFF0000;
        white += c == 0xFFFFFF;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
    EXPECT_NE(rgbAt(img.copy(0, 0, 32, 32), 15, 15), 0x00FF00u);
}
