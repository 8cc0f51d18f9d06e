// A bitmap stretched and combined by a raster operation straight in the
// picture's memory gives the pixels the painter gives: every operation,
// mirrored or not, inside a clip of two rectangles, over pixels of every
// alpha.

#include "platform/metafile_combine.h"
#include "platform/metafile_dib.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {
QImage randomPicture(QSize size, std::mt19937& rng) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t v = rng();
            const int alpha = (v & 3) == 0 ? int(v >> 24) : 255;
            image.setPixel(x, y, qPremultiply(qRgba(int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255, alpha)));
        }
    return image;
}
} // namespace

TEST(MetafileCombine, EveryOperationGivesThePaintersPixels) {
    std::mt19937 rng(7);
    const QImage ground = randomPicture(QSize(40, 30), rng);
    QImage bitmap = randomPicture(QSize(7, 5), rng).convertToFormat(QImage::Format_RGB32);
    const QRect part(1, 0, 5, 4), whole(-3, 4, 33, 19);
    const QRegion clip = QRegion(0, 0, 12, 30) | QRegion(20, 10, 20, 8);
    for (int table : {0x1, 0x2, 0x3, 0x4, 0x6, 0x7, 0x8, 0x9, 0xB, 0xD, 0xE})
        for (int mirror = 0; mirror < 4; ++mirror) {
            SCOPED_TRACE(testing::Message() << "table " << table << " mirror " << mirror);
            const bool mx = mirror & 1, my = mirror & 2;
            QImage painted = ground.copy();
            {
                QPainter p(&painted);
                p.setClipRegion(clip);
                p.setCompositionMode(RasterCompositionMode(table));
                const QRect shown = whole & painted.rect();
                p.drawImage(shown.topLeft(), StretchBitmap(bitmap, part, whole.size(), mx, my, shown.translated(-whole.topLeft()),
                                                           QImage::Format_ARGB32_Premultiplied));
            }
            QImage direct = ground.copy();
            ASSERT_TRUE(CombineStretchedBitmap(direct, clip, bitmap, part, whole, mx, my, table));
            EXPECT_EQ(direct, painted);
        }
    // no operand, a plain copy, or another format: left to the painter
    QImage other = ground.convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(CombineStretchedBitmap(other, clip, bitmap, part, whole, false, false, 0x8));
    QImage same = ground.copy();
    EXPECT_FALSE(CombineStretchedBitmap(same, clip, bitmap, part, whole, false, false, 0xC));
    EXPECT_EQ(same, ground);
}

TEST(MetafileCombine, AllOpaqueLooksAtEveryPixelOfTheRectangle) {
    QImage image(37, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    EXPECT_TRUE(AllOpaque(image, image.rect()));
    EXPECT_TRUE(AllOpaque(image, QRect(-5, -5, 100, 100)));  // clipped to the image
    // one clear pixel, in the four-at-a-time part and in the rest of a row
    for (const QPoint at : {QPoint(2, 3), QPoint(36, 8)}) {
        QImage one = image.copy();
        one.setPixel(at, 0);
        EXPECT_FALSE(AllOpaque(one, one.rect()));
        EXPECT_TRUE(AllOpaque(one, QRect(0, 0, 37, at.y())));  // the rows above it
    }
}
