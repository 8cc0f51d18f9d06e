// Bitmaps that a raster operation combines with the brush, and bitmaps whose
// colour table indexes the selected palette, against colours worked out by
// hand: libwmf draws the first as a plain copy and leaves the second out, so
// it cannot serve as the second reader here.

#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {
// A WMF of 100 x 50 logical units whose header states its size and largest record.
QByteArray sizedWmf(const QByteArray& records, int objects) {
    const QByteArray body = wmfRecord(0x020B, {0, 0}) + wmfRecord(0x020C, {50, 100}) + records + wmfRecord(0, {});
    uint32_t largest = 0;
    for (qsizetype off = 0; off + 4 <= body.size();) {
        uint32_t words = 0;
        std::memcpy(&words, body.constData() + off, 4);
        largest = std::max(largest, words);
        off += qsizetype(words) * 2;
    }
    QByteArray b;
    for (int v : {1, 9, 0x0300}) put16(b, v);
    put32(b, uint32_t(9 + body.size() / 2));
    put16(b, objects);
    put32(b, largest);
    put16(b, 0);
    return b + body;
}

// An 8-bit bitmap of w x h whose colour table is given as 16-bit entries
// (palette indices), each pixel the table entry of its column's half.
QByteArray indexedDib(int w, int h, const std::vector<int>& table, int leftEntry, int rightEntry) {
    QByteArray d;
    for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) put32(d, v);
    put16(d, 1);
    put16(d, 8);
    for (uint32_t v : {0u, 0u, 0u, 0u, uint32_t(table.size()), 0u}) put32(d, v);
    for (int index : table) put16(d, index);
    const int stride = (w + 3) / 4 * 4;
    for (int y = 0; y < h; ++y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) row.append(char(x < w / 2 ? leftEntry : rightEntry));
        d += row + QByteArray(stride - row.size(), '\0');
    }
    return d;
}

// StretchDIB of a packed bitmap of bw x bh into the destination, by rop and usage.
QByteArray stretchDib(uint32_t rop, int usage, int bw, int bh, QRect dest, const QByteArray& packed) {
    return wmfRecord(0x0F43, {int(rop & 0xFFFF), int(rop >> 16), usage, bh, bw, 0, 0, dest.height(), dest.width(),
                              dest.top(), dest.left()},
                     packed);
}

QByteArray solidBrush(QRgb c) {
    return wmfRecord(0x01F0, {0}) + wmfRecord(0x02FC, {0, qRed(c) | (qGreen(c) << 8), qBlue(c), 0}) +
           wmfRecord(0x012D, {0});
}

// Our picture of the file, kept as a screenshot.
QImage drawn(const QByteArray& bytes, const QString& name) {
    const QImage ours = RenderMetafile(bytes);
    if (QDir().mkpath(QuellScreenshotDir())) ours.save(QuellScreenshotDir() + "/metafile_" + name + ".png");
    return ours;
}

// White from the left edge to x = right, the whole height.
QByteArray whiteGround(int right = 100) {
    return wmfRecord(0x02FA, {5, 0, 0, 0, 0}) + wmfRecord(0x012D, {1}) + wmfRecord(0x02FC, {0, 0xFFFF, 0x00FF, 0}) +
           wmfRecord(0x012D, {0}) + wmfRecord(0x041B, {50, right, 0, 0});
}
} // namespace

TEST(MetafileBitmapOps, OperationsOfBitmapBrushAndDestinationAreDrawn) {
    // white | green halves, red brush, MERGECOPY (brush and bitmap): red | black;
    // then white | black halves, blue brush, "the brush where the bitmap is
    // white, else what lies under" over the white ground: blue | white
    std::vector<QRgb> whiteGreen, whiteBlack;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            whiteGreen.push_back(x < 2 ? 0xFFFFFF : 0x00FF00);
            whiteBlack.push_back(x < 2 ? 0xFFFFFF : 0x000000);
        }
    const QByteArray records = whiteGround() + solidBrush(qRgb(255, 0, 0)) +
                               stretchDib(0x00C000CA, 0, 4, 4, QRect(0, 0, 40, 20), dib24(4, 4, whiteGreen).packed()) +
                               solidBrush(qRgb(0, 0, 255)) +
                               stretchDib(0x00E20746, 0, 4, 4, QRect(0, 25, 40, 20), dib24(4, 4, whiteBlack).packed());
    const QImage ours = drawn(sizedWmf(records, 2), "mergecopy");
    ASSERT_EQ(ours.size(), QSize(100, 50));
    const struct {
        QPoint at;
        QRgb colour;
    } spots[] = {{{10, 10}, 0xFF0000}, {{30, 10}, 0x000000}, {{10, 35}, 0x0000FF}, {{30, 35}, 0xFFFFFF}, {{70, 10}, 0xFFFFFF}};
    for (const auto& s : spots) {
        SCOPED_TRACE(testing::Message() << s.at.x() << "," << s.at.y());
        EXPECT_EQ(rgbAt(ours, s.at.x(), s.at.y()), s.colour);
        EXPECT_EQ(alphaAt(ours, s.at.x(), s.at.y()), 255);
    }
    // the second away from the corner, half over a ground that ends at x 70:
    // blue | white | clear
    const QByteArray moved = whiteGround(70) + solidBrush(qRgb(0, 0, 255)) +
                             stretchDib(0x00E20746, 0, 4, 4, QRect(40, 25, 40, 20), dib24(4, 4, whiteBlack).packed());
    const QImage partly = drawn(sizedWmf(moved, 2), "brush_over_part_of_a_ground");
    EXPECT_EQ(rgbAt(partly, 50, 35), 0x0000FFu);
    EXPECT_EQ(alphaAt(partly, 50, 35), 255);
    EXPECT_EQ(rgbAt(partly, 65, 35), 0xFFFFFFu);
    EXPECT_EQ(alphaAt(partly, 65, 35), 255);
    EXPECT_EQ(alphaAt(partly, 75, 35), 0);
}

TEST(MetafileBitmapOps, PaletteIndexBitmapsTakeTheSelectedPalette) {
    // a palette of blue, yellow and purple selected, and a bitmap whose halves
    // index entries 1 and 2 of it; without a palette of its own a drawing
    // takes the default one, where 13 is red and 16 blue
    QByteArray palette;
    put16(palette, 0x0300);
    put16(palette, 3);
    for (QRgb c : {qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(128, 0, 128)})
        palette.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c))).append('\0');
    QByteArray createPalette;
    put32(createPalette, uint32_t(3 + palette.size() / 2));
    put16(createPalette, 0x00F7);
    createPalette += palette;
    // the palette goes into the third slot, after the ground's pen and brush
    const QByteArray chosen = whiteGround() + createPalette + wmfRecord(0x0234, {2}) + wmfRecord(0x0035, {}) +
                              stretchDib(0x00CC0020, 1, 4, 4, QRect(0, 0, 40, 20), indexedDib(4, 4, {0, 1, 2}, 1, 2));
    const QByteArray standard =
        whiteGround() + stretchDib(0x00CC0020, 1, 4, 4, QRect(0, 25, 40, 20), indexedDib(4, 4, {13, 16}, 0, 1));
    const QImage ours = drawn(sizedWmf(chosen, 3), "palette");
    const QImage standardOurs = drawn(sizedWmf(standard, 2), "default_palette");
    ASSERT_EQ(ours.size(), QSize(100, 50));
    ASSERT_EQ(standardOurs.size(), QSize(100, 50));
    EXPECT_EQ(rgbAt(ours, 10, 10), 0xFFFF00u);
    EXPECT_EQ(rgbAt(ours, 30, 10), 0x800080u);
    EXPECT_EQ(rgbAt(standardOurs, 10, 35), 0xFF0000u);
    EXPECT_EQ(rgbAt(standardOurs, 30, 35), 0x0000FFu);
}
