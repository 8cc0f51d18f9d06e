// Bitmaps decoded against Qt's own reader of the same bitmap as a file: the
// same format, colour table and pixels at each depth, whichever reads them.

#include "platform/metafile_dib.h"
#include "tests/platform/metafile_builders.h"

#include <QtCore/QByteArray>
#include <gtest/gtest.h>

namespace {
struct TPlainDib {
    int bits, width, height, colours;  // height below 0: rows top-down; colours 0: all
};

// The header, colour table and bits of a bitmap filled with a pattern.
std::pair<QByteArray, QByteArray> plainDib(const TPlainDib& c) {
    QByteArray info;
    for (uint32_t v : {40u, uint32_t(c.width), uint32_t(c.height)}) put32(info, v);
    put16(info, 1);
    put16(info, c.bits);
    for (uint32_t v : {0u, 0u, 0u, 0u, uint32_t(c.colours), 0u}) put32(info, v);
    const int entries = c.bits > 8 ? 0 : c.colours ? c.colours : 1 << c.bits;
    for (int i = 0; i < entries; ++i) put32(info, uint32_t(0x10305 * (i + 1) * 37) & 0xFFFFFF);
    const int stride = (c.width * c.bits + 31) / 32 * 4;
    QByteArray bits;
    for (int i = 0; i < stride * std::abs(c.height); ++i) {
        // pixel indices within the table where there is one: a byte of 8-bit
        // pixels is one index, one of 4-bit pixels two
        const int value = (i * 73 + i / stride * 11) & 0xFF;
        if (c.bits == 8 && entries < 256) bits.append(char(value % entries));
        else bits.append(char(value & (c.bits == 4 && entries < 16 ? 0x11 * (entries - 1) : 0xFF)));
    }
    return {info, bits};
}

QImage viaReader(const QByteArray& info, const QByteArray& bits) {
    QByteArray file("BM");
    put32(file, uint32_t(14 + info.size() + bits.size()));
    put32(file, 0);
    put32(file, uint32_t(14 + info.size()));
    return QImage::fromData(file + info + bits, "BMP");
}
} // namespace

TEST(MetafileDib, PlainBitmapsMatchQtsReader) {
    const TPlainDib cases[] = {{1, 13, 5, 0},  {1, 33, -4, 0}, {4, 7, 3, 0},   {4, 9, -2, 3}, {8, 5, 6, 0},
                               {8, 6, -3, 20}, {24, 5, 3, 0},  {24, 3, -4, 0}, {32, 4, 3, 0}, {32, 3, -2, 0}};
    for (const TPlainDib& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        const auto [info, bits] = plainDib(c);
        const QImage expected = viaReader(info, bits);
        ASSERT_FALSE(expected.isNull());
        // every pixel's index lies within the colour table: an index past it
        // has no colour, and comparing images would read past the table
        if (expected.colorCount() > 0) {
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    ASSERT_LT(expected.pixelIndex(x, y), expected.colorCount()) << x << ", " << y;
        }
        const QImage decoded = DecodeDib({reinterpret_cast<const uint8_t*>(info.constData()), info.size()},
                                         {reinterpret_cast<const uint8_t*>(bits.constData()), bits.size()});
        EXPECT_EQ(decoded.format(), expected.format());
        EXPECT_EQ(decoded.colorTable(), expected.colorTable());
        EXPECT_TRUE(decoded == expected);
        // a row short: nothing
        const QByteArray fewer = bits.left(bits.size() - 1);
        EXPECT_TRUE(DecodeDib({reinterpret_cast<const uint8_t*>(info.constData()), info.size()},
                              {reinterpret_cast<const uint8_t*>(fewer.constData()), fewer.size()})
                        .isNull());
    }
}
