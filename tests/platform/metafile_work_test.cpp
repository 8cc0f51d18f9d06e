// The work a drawing takes is bounded by what the file holds: an object
// table as large as the header claims is never built, and a picture whose
// raster operations meet the ground is played again only while that fits
// the drawing's budget.

#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"

#include <gtest/gtest.h>

namespace {
// A red rectangle from a brush in slot `slot` of an EMF's table.
QByteArray emfRectFromSlot(uint32_t slot) {
    return emfRecord(39, {slot, 0, 0x0000FF, 0}) + emfRecord(37, {slot}) + emfRecord(37, {0x80000008}) +
           emfRecord(43, {10, 10, 40, 30}) + emfRecord(40, {slot});
}

// The same WMF: a red brush and a null pen, a rectangle, then a blue pen in
// the slot the first pen left.
QByteArray wmfTwoObjects() {
    return wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}) + wmfRecord(0x012D, {0}) + wmfRecord(0x02FA, {5, 0, 0, 0, 0}) +
           wmfRecord(0x012D, {1}) + wmfRecord(0x041B, {40, 90, 10, 10}) + wmfRecord(0x01F0, {1}) +
           wmfRecord(0x02FA, {0, 1, 0, 0x0000, 0x00FF}) + wmfRecord(0x012D, {1}) + wmfRecord(0x0213, {45, 95});
}

QByteArray withEmfHandles(QByteArray file, int handles) {
    file[56] = char(handles & 0xFF);
    file[57] = char(handles >> 8);
    return file;
}
} // namespace

TEST(MetafileWork, TheObjectTableHoldsWhatTheRecordsCreate) {
    const struct {
        const char* name;
        QByteArray claimed, plain;
        size_t held;
    } rows[] = {
        {"wmf", wmf100x50(wmfTwoObjects(), 65534), wmf100x50(wmfTwoObjects(), 2), 2},
        {"emf", withEmfHandles(emf(emfRectFromSlot(1)), 65534), emf(emfRectFromSlot(1)), 1},
        {"emf, a far slot", withEmfHandles(emf(emfRectFromSlot(65000)), 65534), emf(emfRectFromSlot(1)), 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TMetafileWork work;
        const QImage claimed = RenderMetafile(r.claimed, QSize(100, 50), &work);
        // the same picture as with the table the records need
        EXPECT_EQ(claimed, RenderMetafile(r.plain, QSize(100, 50)));
        EXPECT_EQ(claimed.pixel(20, 20), qRgb(255, 0, 0));
        EXPECT_EQ(work.objectSlots, r.held);
    }
    // a slot past what the header claims stays empty
    TMetafileWork work;
    const QImage past = RenderMetafile(withEmfHandles(emf(emfRectFromSlot(5)), 4), QSize(100, 50), &work);
    EXPECT_EQ(past.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(work.objectSlots, 0u);
}

TEST(MetafileWork, RasterOperationsArePlayedAgainOnlyWithinTheBudget) {
    // a picture inverting a little of itself and of the ground under it:
    // played again over black and white, which tell the clear pixels
    const QByteArray some =
        wmf100x50(wmfRecord(0x041B, {20, 20, 0, 0}) + wmfRecord(0x061D, {0x0009, 0x0055, 20, 40, 10, 10}));
    TMetafileWork work;
    const QImage small = RenderMetafile(some, QSize(100, 50), &work);
    EXPECT_EQ(work.plays, 2);  // the first play stands for the one over black
    EXPECT_EQ(qAlpha(small.pixel(45, 15)), 0xFF);  // the ground inverted: opaque
    EXPECT_EQ(qAlpha(small.pixel(80, 40)), 0);     // untouched: clear

    // 400 bytes inverting the whole of a large picture again and again: the
    // first play already spends the drawing's budget, and it is not played again
    QByteArray inversions;
    for (int i = 0; i < 20; ++i) inversions += wmfRecord(0x061D, {0x0009, 0x0055, 4096, 4096, 0, 0});
    const QByteArray large = wmf(false, wmfRecord(0x020C, {4096, 4096}) + inversions, 65534);
    ASSERT_LT(large.size(), 500);
    const QImage drawn = RenderMetafile(large, QSize(4096, 4096), &work);
    EXPECT_EQ(drawn.size(), QSize(4096, 4096));
    EXPECT_EQ(work.plays, 1);
    EXPECT_EQ(work.objectSlots, 0u);
}

// A tiny file that inverts the whole of a large picture is played again over
// white in small bands that take turns in one buffer: the drawing holds far
// less than a picture besides the picture, and the result is the one a
// smaller drawing of it gives, also where the bands meet.
TEST(MetafileWork, APlayOverWhiteHoldsASmallBandBesidesThePicture) {
    const auto inversion = [](int side) {
        return wmf(false, wmfRecord(0x020C, {side, side}) + wmfRecord(0x041B, {side / 2, side / 2, 0, 0}) +
                              wmfRecord(0x061D, {0x0009, 0x0055, side, side, 0, 0}),
                   2);
    };
    const QByteArray large = inversion(4096);
    ASSERT_LT(large.size(), 128);
    TMetafileWork work;
    const QImage drawn = RenderMetafile(large, QSize(4096, 4096), &work);
    EXPECT_GE(work.plays, 2);
    EXPECT_GT(work.extraPixels, 0);
    EXPECT_LE(work.extraPixels, 4096LL * 4096 / 8);
    // the same picture drawn small, scaled up; rows 256 and 2048 begin bands
    const QImage small = RenderMetafile(inversion(64), QSize(64, 64));
    for (const QPoint at : {QPoint(10, 10), QPoint(50, 10), QPoint(10, 50), QPoint(50, 50), QPoint(40, 31), QPoint(40, 33),
                            QPoint(10, 4), QPoint(50, 4), QPoint(10, 32), QPoint(50, 32)})
        EXPECT_EQ(drawn.pixel(at * 64), small.pixel(at)) << at.x() << "," << at.y();
}
