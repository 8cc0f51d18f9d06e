// Metafiles made here, drawn by our own player: a filled rectangle, a
// polyline and text at known pixels; forged records draw what precedes them
// and crash nothing.

#include "platform/graphics.h"
#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"

#include <gtest/gtest.h>

namespace {
QByteArray emfDrawing() {
    return emfRecord(39, {1, 0, 0x0000FF, 0}) +   // red solid brush as object 1
           emfRecord(37, {1}) + emfRecord(37, {0x80000008}) +  // selected, with the null pen
           emfRecord(43, {10, 10, 40, 30}) +       // rectangle
           emfRecord(38, {2, 0, 1, 0, 0xFF0000}) + emfRecord(37, {2}) +  // blue pen
           emfRecord(87, {0, 0, 0, 0, 3, (5u << 16) | 50u, (5u << 16) | 90u, (45u << 16) | 90u}) +  // polyline16
           emfText(5, 33, QStringLiteral("WWW"));
}

QByteArray wmfDrawing() {
    return wmfRecord(0x020B, {0, 0}) + wmfRecord(0x020C, {750, 1500}) +  // window origin and extent (y, x)
           wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}) +                   // red solid brush: slot 0
           wmfRecord(0x012D, {0}) + wmfRecord(0x02FA, {5, 0, 0, 0, 0}) +  // a null pen: slot 1
           wmfRecord(0x012D, {1}) + wmfRecord(0x041B, {450, 600, 150, 150}) +  // rectangle (bottom, right, top, left)
           wmfRecord(0x01F0, {1}) + wmfRecord(0x02FA, {0, 15, 0, 0x0000, 0x00FF}) +  // blue pen, 1 pixel wide
           wmfRecord(0x012D, {1}) + wmfRecord(0x0325, {3, 750, 75, 1350, 75, 1350, 675}) +
           wmfRecord(0x0521, {3, 'W' | ('W' << 8), 'W', 495, 75});  // "WWW" at (75, 495)
}

} // namespace

TEST(Metafile, DrawsRectanglePolylineAndTextAtKnownPixels) {
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {{"emf", emf(emfDrawing())}, {"placeable wmf", wmf(true, wmfDrawing())}, {"plain wmf", wmf(false, wmfDrawing())}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(IsMetafile(r.bytes));
        // a plain WMF takes its window extent, 1500 x 750, as its size
        ASSERT_TRUE(MetafileSize(r.bytes));
        const int k = MetafileSize(r.bytes)->width() / 100;
        EXPECT_EQ(k, QByteArray(r.name) == "plain wmf" ? 15 : 1);
        EXPECT_EQ(MetafileSize(r.bytes), QSize(100 * k, 50 * k));
        auto g = CreateGraphic(TGraphicClass::Metafile);
        ASSERT_TRUE(g->LoadFromBytes(r.bytes));
        const QImage img = g->Image();
        ASSERT_EQ(img.size(), QSize(100 * k, 50 * k));
        EXPECT_EQ(rgbAt(img, 20 * k, 20 * k), 0xFF0000u);  // red, as 0xRRGGBB
        EXPECT_EQ(alphaAt(img, 20 * k, 20 * k), 255);
        EXPECT_EQ(alphaAt(img, 5 * k, 5 * k), 0);
        EXPECT_EQ(alphaAt(img, 45 * k, 20 * k), 0);
        EXPECT_EQ(rgbAt(img, 70 * k, 5 * k), 0x0000FFu);  // the polyline
        EXPECT_EQ(rgbAt(img, 90 * k, 25 * k), 0x0000FFu);
        EXPECT_EQ(alphaAt(img, 70 * k, 25 * k), 0);
        EXPECT_TRUE(inkIn(img, QRect(5 * k, 33 * k, 40 * k, 16 * k)));  // the text, black
        EXPECT_EQ(g->Bytes(), r.bytes);                 // kept byte for byte
    }
}

TEST(Metafile, ForgedRecordsDrawNothingMoreAndCrashNothing) {
    const QByteArray rect = emfRecord(39, {1, 0, 0x0000FF, 0}) + emfRecord(37, {1}) + emfRecord(43, {10, 10, 40, 30});
    QByteArray pastEnd = emfRecord(43, {50, 10, 90, 30});
    pastEnd[4] = char(0x70);  // a size past the end
    QByteArray tiny = emfRecord(43, {50, 10, 90, 30});
    tiny[4] = 4;  // below the fixed part
    const QByteArray hugeCount = emfRecord(87, {0, 0, 0, 0, 0x7FFFFFFF, 0});
    const QByteArray badIndex = emfRecord(37, {2000}) + emfRecord(38, {9999, 0, 1, 0, 0}) + emfRecord(40, {70000});
    const QByteArray badText = emfText(5, 5, "x").replace(48, 4, QByteArray("\xff\xff\xff\x7f", 4));
    for (const QByteArray& bad : {pastEnd, tiny, hugeCount, badIndex, badText}) {
        QByteArray bytes = emf(rect + bad);
        if (&bad == &pastEnd || &bad == &tiny) bytes.chop(20);  // nothing after the forged record
        const QImage img = RenderMetafile(bytes);
        ASSERT_EQ(img.size(), QSize(100, 50));
        EXPECT_EQ(rgbAt(img, 20, 20), 0xFF0000u);  // what came before is drawn
        EXPECT_EQ(alphaAt(img, 70, 20), 0);
    }
    // WMF: a record larger than the file, a polyline counting past its record, text past its record
    for (const QByteArray& bad : {QByteArray::fromHex("ffffff7f1b04"), wmfRecord(0x0325, {30000, 1, 1}),
                                  wmfRecord(0x0521, {4000, 0}), wmfRecord(0x012D, {60000})}) {
        const QImage img = RenderMetafile(wmf(false, wmfRecord(0x020C, {50, 100}) + bad));
        EXPECT_EQ(img.size(), QSize(100, 50));
    }
    // sizes are capped; no metafile, no image
    QByteArray big = emf({});
    big.replace(32, 4, QByteArray("\xff\xff\xff\x0f", 4));
    EXPECT_LE(RenderMetafile(big).width(), kMaxMetafileSide);
    EXPECT_TRUE(RenderMetafile("not a metafile").isNull());
    EXPECT_FALSE(MetafileSize(QByteArray(10, '\0')));
}
