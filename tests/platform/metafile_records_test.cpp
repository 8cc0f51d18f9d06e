// The records our metafile player draws beyond lines and shapes: arcs,
// chords, pies, Béziers, paths, clipping, coordinate spaces, bitmaps and
// fonts, in both formats, at known pixels; and forged or extreme records,
// which draw nothing more and crash nothing.

#include "platform/metafile.h"
#include "tests/platform/metafile_builders.h"

#include <gtest/gtest.h>

namespace {
// Casts a signed value to its 32-bit two's-complement pattern for a record field, so u(-1) becomes
// 0xFFFFFFFF and a negative coordinate or relative index fits the unsigned field list.
uint32_t u(int v) { return uint32_t(v); }
// Packs a 16-bit point into one word, x in the low half and y in the high half, as the point lists
// of records 85, 88 and 91 here take them; xy(50, 40) is 0x00280032. Masking with 0xFFFF keeps
// only a negative coordinate's low 16 bits, so its sign cannot spill into y.
uint32_t xy(int x, int y) { return uint32_t(x & 0xFFFF) | (uint32_t(y & 0xFFFF) << 16); }

// EMF: a red brush and the null pen selected; a blue pen of a width.
const QByteArray kRedBrush = emfRecord(39, {1, 0, 0x0000FF, 0}) + emfRecord(37, {1}) + emfRecord(37, {0x80000008});
// Creates the pen as object 2 and selects it at once. The colour word 0xFF0000 puts 255 in the
// third byte, which is blue in the EMF colour order of red, green, blue from the low byte. Style 0
// is solid; the extreme-values test passes 1 for a dashed pen.
QByteArray bluePen(int width, uint32_t style = 0) { return emfRecord(38, {2, style, u(width), 0, 0xFF0000}) + emfRecord(37, {2}); }
// Builds any record whose body is one rectangle of left, top, right and bottom. Besides rectangles
// (43), the tests use it for 42 inside a path and for the intersect (30) and exclude (29) clip
// records.
QByteArray rect(uint32_t type, int l, int t, int r, int b) { return emfRecord(type, {u(l), u(t), u(r), u(b)}); }
QByteArray rectangle(int l, int t, int r, int b) { return rect(43, l, t, r, b); }
// Arc (45), chord (46) and pie (47) of the circle in (0, 0)-(40, 40) from 3 to 12 o'clock.
QByteArray quarter(uint32_t type) { return emfRecord(type, {0, 0, 40, 40, 40, 20, 20, 0}); }
// Builds record 75 with region data. The data is a 32-byte header giving its own size, type 1, the
// rectangle count n and their 16 * n bytes, with zero bounds, followed by the rectangles. The
// record's two fields are the data's byte count and the combine mode. The tests pass mode 5, and a
// byte count of 0 with no data clears the clip again.
QByteArray clipRegion(uint32_t mode, std::initializer_list<uint32_t> rects) {
    const uint32_t n = uint32_t(rects.size() / 4);
    QByteArray data;
    for (uint32_t v : {32u, 1u, n, 16 * n, 0u, 0u, 0u, 0u}) put32(data, v);
    for (uint32_t v : rects) put32(data, v);
    return emfRecord(75, {uint32_t(data.size()), mode}, data);
}
// Record 35 takes the six floats m11, m12, m21, m22, dx, dy as raw bit patterns, and only the
// scales are set. So worldTransform(2, 2) turns the rectangle (5, 5)-(20, 20) into (10, 10)-(40,
// 40), which is why (35, 35) is red and (45, 25) clear.
QByteArray worldTransform(float m11, float m22) {
    return emfRecord(35, {floatBits(m11), 0, 0, floatBits(m22), 0, 0});
}

// A 4 x 2 bitmap: red, green, blue, white over black, red, green, blue.
const TDib kDib = dib24(4, 2, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255),
                               qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
// Raster operations as full 32-bit codes. The WMF rows split each into two 16-bit words, low
// first, so kSrcCopy appears there as {0x0020, 0x00CC} and kPatCopy as {0x0021, 0x00F0}.
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kPatCopy = 0x00F00021;
// The bit pattern of 1.0f, used for the transfer records' two transform scales so that source maps
// onto destination unscaled.
const uint32_t kOne = floatBits(1);

// Record 81 with the source area fixed at 4 x 2 from (0, 0), so d must be that size. The bitmap
// header sits at byte 80: the record's 8-byte type and size plus the 18 four-byte fields before
// the data. The bits follow straight after the header, and a negative w mirrors the picture, as
// the mirrored row shows.
QByteArray stretchDIBits(int x, int y, int w, int h, const TDib& d = kDib) {
    return emfRecord(81, {0, 0, 0, 0, u(x), u(y), 0, 0, 4, 2, 80, uint32_t(d.info.size()), 80 + uint32_t(d.info.size()),
                          uint32_t(d.bits.size()), 0, kSrcCopy, u(w), u(h)},
                     d.info + d.bits);
}
// Record 76 has 23 fields, so the bitmap header lands at byte 100 and, after 40 header bytes, the
// bits at 140. With withBitmap false, every bitmap offset and size is zero and no data follows.
// That leaves a pattern operation such as kPatCopy to paint with the selected brush alone.
QByteArray bitBlt(int x, int y, int w, int h, uint32_t rop, bool withBitmap) {
    const uint32_t cbBmi = withBitmap ? 40 : 0, cbBits = withBitmap ? uint32_t(kDib.bits.size()) : 0;
    return emfRecord(76, {0, 0, 0, 0, u(x), u(y), u(w), u(h), rop, 0, 0, kOne, 0, 0, kOne, 0, 0, 0, 0,
                          withBitmap ? 100u : 0u, cbBmi, withBitmap ? 140u : 0u, cbBits},
                     withBitmap ? kDib.info + kDib.bits : QByteArray());
}

// WMF: a red brush in slot 0 and a null pen in slot 1, both selected; a
// blue pen 3 wide in slot 1.
const QByteArray kWmfRed = wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}) + wmfRecord(0x012D, {0}) +
                           wmfRecord(0x02FA, {5, 0, 0, 0, 0}) + wmfRecord(0x012D, {1});
// Record 0x02FA gets style 0, width 3 and colour words 0x0000 and 0x00FF, which together make the
// colour 0xFF0000, blue. kWmfBlue is used on its own, so the new pen takes the first free object
// slot, 0, and the select record names that slot.
const QByteArray kWmfBlue = wmfRecord(0x02FA, {0, 3, 0, 0x0000, 0x00FF}) + wmfRecord(0x012D, {0});
// WMF keeps these parameters last to first: end y, end x, start y, start x, bottom, right, top,
// left. So {0, 20, 20, 40, 40, 40, 0, 0} is the box (0, 0)-(40, 40) from (40, 20) to (20, 0), the
// same quarter as quarter() builds for EMF.
QByteArray wmfQuarter(int fn) { return wmfRecord(fn, {0, 20, 20, 40, 40, 40, 0, 0}); }
// Reversed as well: bottom, right, top, left.
QByteArray wmfRectangle(int l, int t, int r, int b) { return wmfRecord(0x041B, {b, r, t, l}); }
// The placements of the 4 x 2 bitmap stretched to (10, 10)-(50, 30).
const std::vector<TSpot> kStretched = {{15, 15, kRed},     {25, 15, kGreen}, {35, 15, kBlue}, {45, 15, 0xFFFFFF},
                                       {15, 25, 0x000000}, {45, 25, kBlue},  {5, 5, kClear}};

// One case of a table test: a name for SCOPED_TRACE, the whole metafile, and the pixels with the
// colours missedSpots must find there.
struct TRow {
    const char* name;
    QByteArray bytes;
    std::vector<TSpot> spots;
};
} // namespace

// Mode 3 in the metric row counts hundredths of a millimetre with y upward. So (0, 0)-(1000,
// -1000) becomes a square of about 37.8 pixels running down from the corner, with (36, 36) inside
// it and (40, 20) outside.
TEST(MetafileRecords, ArcsBeziersPathsAndClippingAtKnownPixels) {
    // Each quarter runs counter-clockwise from (40, 20) to (20, 0), the upper right of the circle,
    // so the pie covers (28, 12) but none of the other quarters' spots. Record 57 with 2 turns the
    // direction clockwise; the same arc then sweeps the other three quarters, so (34, 5) is clear
    // while (20, 39) and (0, 20) are blue. In the anisotropic row, a window of 200 x 100 over a
    // viewport of 100 x 50 halves every coordinate, so (20, 20)-(80, 60) lands on (10, 10)-(40,
    // 30).
    const TRow rows[] = {
        {"pie", emf(kRedBrush + quarter(47)), {{28, 12, kRed}, {12, 12, kClear}, {28, 28, kClear}, {12, 28, kClear}}},
        {"chord", emf(kRedBrush + quarter(46)), {{34, 8, kRed}, {25, 12, kClear}, {12, 28, kClear}}},
        {"arc", emf(bluePen(3) + quarter(45)), {{34, 5, kBlue}, {20, 39, kClear}, {0, 20, kClear}, {20, 20, kClear}}},
        {"clockwise arc", emf(bluePen(3) + emfRecord(57, {2}) + quarter(45)),
         {{34, 5, kClear}, {20, 39, kBlue}, {0, 20, kBlue}}},
        {"arc to and angle arc", emf(bluePen(3) + emfRecord(27, {60, 20}) + emfRecord(55, {0, 0, 40, 40, 40, 20, 20, 0}) +
                                     emfRecord(41, {70, 25, 20, floatBits(0), floatBits(180)})),
         {{50, 20, kBlue}, {34, 5, kBlue}, {70, 5, kBlue}, {70, 40, kClear}}},
        {"poly-Bézier", emf(bluePen(3) + emfRecord(85, {0, 0, 0, 0, 4, xy(50, 40), xy(50, 0), xy(90, 0), xy(90, 40)})),
         {{70, 10, kBlue}, {51, 29, kBlue}, {70, 25, kClear}}},
        // a curve of three points after the current position; two points are no curve
        {"poly-Bézier-to", emf(bluePen(3) + emfRecord(27, {10, 45}) + emfRecord(88, {0, 0, 0, 0, 3, xy(20, 45), xy(30, 45), xy(40, 45)}) +
                               emfRecord(27, {60, 45}) + emfRecord(88, {0, 0, 0, 0, 2, xy(70, 45), xy(80, 45)})),
         {{25, 45, kBlue}, {25, 40, kClear}, {70, 45, kClear}}},
        // the figures of a path are not drawn while it is recorded
        {"filled path", emf(kRedBrush + bluePen(3) + emfRecord(59, {}) + emfRecord(27, {10, 10}) + emfRecord(54, {40, 10}) +
                            emfRecord(54, {10, 40}) + emfRecord(61, {}) + emfRecord(60, {}) + emfRecord(62, {0, 0, 0, 0})),
         {{15, 15, kRed}, {30, 14, kRed}, {30, 9, kClear}, {35, 35, kClear}}},
        {"stroked path", emf(bluePen(3) + emfRecord(59, {}) + rectangle(50, 5, 90, 45) + emfRecord(60, {}) + emfRecord(64, {0, 0, 0, 0})),
         {{70, 5, kBlue}, {70, 25, kClear}}},
        {"stroked and filled path", emf(kRedBrush + bluePen(3) + emfRecord(59, {}) + rect(42, 10, 5, 50, 45) + emfRecord(60, {}) +
                                        emfRecord(63, {0, 0, 0, 0})),
         {{30, 25, kRed}, {30, 5, kBlue}, {5, 25, kClear}}},
        {"clip path", emf(kRedBrush + emfRecord(59, {}) + rectangle(0, 0, 50, 50) + emfRecord(60, {}) + emfRecord(67, {5}) +
                          rectangle(0, 0, 100, 50)),
         {{25, 25, kRed}, {75, 25, kClear}}},
        {"intersected clip", emf(kRedBrush + rect(30, 20, 10, 60, 40) + rectangle(0, 0, 100, 50)),
         {{30, 20, kRed}, {10, 20, kClear}, {70, 20, kClear}, {30, 45, kClear}}},
        {"excluded clip", emf(kRedBrush + rect(29, 40, 0, 60, 50) + rectangle(0, 0, 100, 50)),
         {{30, 20, kRed}, {50, 20, kClear}, {70, 20, kRed}}},
        {"clip region, then none", emf(kRedBrush + clipRegion(5, {0, 0, 30, 50}) + rectangle(0, 0, 100, 25) +
                                       emfRecord(75, {0, 5}) + rectangle(0, 25, 100, 50)),
         {{10, 10, kRed}, {50, 10, kClear}, {50, 40, kRed}}},
        {"a restored state drops its clip", emf(kRedBrush + emfRecord(33, {}) + rect(30, 0, 0, 10, 10) + emfRecord(34, {u(-1)}) +
                                                rectangle(0, 0, 100, 50)),
         {{50, 25, kRed}}},
        {"world transform", emf(kRedBrush + worldTransform(2, 2) + rectangle(5, 5, 20, 20)), {{35, 35, kRed}, {45, 25, kClear}}},
        {"anisotropic mapping", emf(kRedBrush + emfRecord(17, {8}) + emfRecord(9, {200, 100}) + emfRecord(11, {100, 50}) +
                                    rectangle(20, 20, 80, 60)),
         {{35, 25, kRed}, {45, 25, kClear}, {5, 5, kClear}}},
        // hundredths of a millimetre, y upward: 10 mm is 37.8 pixels at 96 dpi
        {"metric mapping", emf(kRedBrush + emfRecord(17, {3}) + rectangle(0, 0, 1000, -1000)),
         {{30, 30, kRed}, {36, 36, kRed}, {40, 20, kClear}, {20, 40, kClear}}},
        {"wmf pie", wmf100x50(kWmfRed + wmfQuarter(0x081A)), {{28, 12, kRed}, {12, 12, kClear}, {28, 28, kClear}}},
        {"wmf chord", wmf100x50(kWmfRed + wmfQuarter(0x0830)), {{34, 8, kRed}, {25, 12, kClear}}},
        {"wmf arc", wmf100x50(kWmfBlue + wmfQuarter(0x0817)), {{34, 5, kBlue}, {20, 39, kClear}, {20, 20, kClear}}},
        {"wmf intersected clip", wmf100x50(kWmfRed + wmfRecord(0x0416, {40, 60, 10, 20}) + wmfRectangle(0, 0, 100, 50)),
         {{30, 20, kRed}, {10, 20, kClear}, {70, 20, kClear}}},
        {"wmf excluded clip", wmf100x50(kWmfRed + wmfRecord(0x0415, {50, 60, 0, 40}) + wmfRectangle(0, 0, 100, 50)),
         {{30, 20, kRed}, {50, 20, kClear}}},
        // a region of one scan, (0, 0)-(30, 50), in slot 2
        {"wmf clip region", wmf100x50(kWmfRed + wmfRecord(0x06FF, {0, 6, 0, 0, 30, 1, 2, 0, 0, 30, 50, 2, 0, 50, 0, 30, 2}) +
                                          wmfRecord(0x012C, {2}) + wmfRectangle(0, 0, 100, 50), 3),
         {{10, 10, kRed}, {50, 10, kClear}}},
        {"wmf saved state", wmf100x50(kWmfRed + wmfRecord(0x001E, {}) + wmfRecord(0x0416, {10, 10, 0, 0}) + wmfRecord(0x0127, {-1}) +
                                          wmfRectangle(0, 0, 100, 50)),
         {{50, 25, kRed}}},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage img = RenderMetafile(r.bytes);
        // ASSERT rather than EXPECT: in a picture of the wrong size the spot coordinates mean
        // nothing, so the test stops at the first such row.
        ASSERT_EQ(img.size(), QSize(100, 50));
        // missedSpots returns an empty string when every spot has its colour. Any other string is
        // printed in the failure together with the row name from SCOPED_TRACE.
        EXPECT_EQ(missedSpots(img, r.spots).toStdString(), "");
    }
}

TEST(MetafileRecords, BitmapsStretchedCopiedAndPatternFills) {
    // The bitmap's header and bits in one buffer, passed as the trailing data of the WMF bitmap
    // rows.
    const QByteArray dib = kDib.packed();
    // In kStretched each of the 4 x 2 source pixels covers a 10 x 10 block from (10, 10). So (25,
    // 15) falls in column 1, green, and (15, 25) in the bottom row's black. The WMF rows list
    // parameters last to first. For 0x0F43 that is the rop words, usage 0, source height 2 and
    // width 4, source y and x 0, destination height 20 and width 40, then y and x 10.
    const TRow rows[] = {
        {"stretched bits", emf(stretchDIBits(10, 10, 40, 20)), kStretched},
        {"mirrored stretched bits", emf(stretchDIBits(50, 10, -40, 20)),
         {{15, 15, 0xFFFFFF}, {45, 15, kRed}, {15, 25, kBlue}, {45, 25, 0x000000}}},
        {"bit-block transfer", emf(bitBlt(60, 10, 4, 2, kSrcCopy, true)), {{60, 10, kRed}, {63, 10, 0xFFFFFF}, {63, 11, kBlue}}},
        {"stretched block transfer",
         emf(emfRecord(77, {0, 0, 0, 0, 60, 20, 8, 4, kSrcCopy, 0, 0, kOne, 0, 0, kOne, 0, 0, 0, 0, 108, 40, 148,
                            uint32_t(kDib.bits.size()), 4, 2},
                       kDib.info + kDib.bits)),
         {{61, 21, kRed}, {67, 23, kBlue}, {59, 21, kClear}}},
        {"bits to the device", emf(emfRecord(80, {0, 0, 0, 0, 70, 30, 0, 0, 4, 2, 76, 40, 116, uint32_t(kDib.bits.size()), 0, 0, 2},
                                             kDib.info + kDib.bits)),
         {{70, 30, kRed}, {73, 31, kBlue}, {69, 30, kClear}}},
        {"pattern copy", emf(kRedBrush + bitBlt(10, 10, 20, 20, kPatCopy, false)), {{15, 15, kRed}, {35, 15, kClear}}},
        {"wmf stretched bitmap", wmf100x50(wmfRecord(0x0F43, {0x0020, 0x00CC, 0, 2, 4, 0, 0, 20, 40, 10, 10}, dib)), kStretched},
        {"wmf stretched block transfer", wmf100x50(wmfRecord(0x0B41, {0x0020, 0x00CC, 2, 4, 0, 0, 20, 40, 10, 10}, dib)),
         kStretched},
        {"wmf block transfer", wmf100x50(wmfRecord(0x0940, {0x0020, 0x00CC, 0, 0, 2, 4, 10, 60}, dib)),
         {{60, 10, kRed}, {63, 11, kBlue}}},
        {"wmf bits to the device", wmf100x50(wmfRecord(0x0D33, {0, 2, 0, 0, 0, 2, 4, 30, 70}, dib)), {{70, 30, kRed}, {73, 31, kBlue}}},
        {"wmf pattern copy", wmf100x50(kWmfRed + wmfRecord(0x061D, {0x0021, 0x00F0, 20, 20, 10, 10})), {{15, 15, kRed}, {35, 15, kClear}}},
        {"wmf transfer without bitmap", wmf100x50(kWmfRed + wmfRecord(0x0940, {0x0021, 0x00F0, 0, 0, 0, 20, 20, 10, 10})),
         {{15, 15, kRed}, {35, 15, kClear}}},
        {"wmf bitmap pattern brush", wmf100x50(wmfRecord(0x0142, {5, 0}, dib) + wmfRecord(0x012D, {0}) + wmfRecord(0x02FA, {5, 0, 0, 0, 0}) +
                                               wmfRecord(0x012D, {1}) + wmfRectangle(0, 0, 100, 50)),
         {{0, 0, kRed}, {1, 0, kGreen}, {4, 0, kRed}, {0, 1, 0x000000}}},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage img = RenderMetafile(r.bytes);
        ASSERT_EQ(img.size(), QSize(100, 50));
        EXPECT_EQ(missedSpots(img, r.spots).toStdString(), "");
    }
}

TEST(MetafileRecords, FontsSizeAndPlaceText) {
    // a font 30 units high (as the em), transparent background
    const QByteArray bigFont = emfRecord(82, {1, u(-30), 0, 0, 0, 700, 0}, QByteArray(64 + 16, '\0')) + emfRecord(37, {1});
    // Record 18 with 1 makes the background transparent, so only glyphs leave ink and the ink
    // checks measure the letters alone.
    const QByteArray transparent = emfRecord(18, {1});
    const QImage small = RenderMetafile(emf(transparent + emfText(5, 5, "HH")));
    // The big font's negative height asks for an em of 30 units rather than a 30-unit cell, at
    // weight 700. Its glyphs reach the band from y 22 to 28, which the default font's text,
    // started at y 5, leaves empty.
    const QImage big = RenderMetafile(emf(transparent + bigFont + emfText(5, 5, "HH")));
    EXPECT_TRUE(inkIn(small, QRect(5, 5, 30, 12)));
    EXPECT_FALSE(inkIn(small, QRect(0, 22, 100, 6)));
    EXPECT_TRUE(inkIn(big, QRect(0, 22, 100, 6)));
    // right aligned at x 95, on the baseline at y 40
    const QImage placed = RenderMetafile(emf(transparent + emfRecord(22, {2 | 24}) + emfText(95, 40, "HH")));
    EXPECT_TRUE(inkIn(placed, QRect(60, 25, 35, 15)));
    EXPECT_FALSE(inkIn(placed, QRect(96, 0, 4, 50)));
    EXPECT_FALSE(inkIn(placed, QRect(0, 41, 100, 9)));
    // an opaque background is filled behind the text
    const QImage opaque = RenderMetafile(emf(emfRecord(25, {0x00FF00}) + emfText(5, 5, "HH")));
    EXPECT_EQ(rgbAt(opaque, 6, 6), 0x00FF00u);
}

// An 8-bit text record is read in the character set of the font it is drawn
// in, as the same text in a wide record is drawn; a font of no known code
// page (symbol fonts) keeps each byte's own character.
TEST(MetafileRecords, EightBitTextIsReadInItsFontsCharacterSet) {
    // an EMF text record of 8-bit characters, laid out as the wide one
    const auto textA = [](const QByteArray& bytes) {
        // Starts from a wide record with the same number of placeholder characters, so that the
        // character count and the other offsets already match.
        QByteArray r = emfText(5, 5, QString(bytes.size(), u'x'));
        r.replace(0, 4, QByteArray("\x53\0\0\0", 4));  // EMR_EXTTEXTOUTA
        QByteArray tail = bytes;
        // Padded to a multiple of 4 so the record stays a whole number of words: 3 bytes become 4,
        // and so do 2.
        tail.resize((bytes.size() + 3) / 4 * 4, '\0');
        // The string starts at byte 76, so everything before it is kept and the 8-bit bytes take
        // the place of the wide characters.
        r = r.left(76) + tail;
        // The record size is written as one byte plus three zero bytes, which holds only while the
        // record is under 256 bytes, as these few-character records are.
        r.replace(4, 4, QByteArray(1, char(r.size())) + QByteArray(3, '\0'));
        return r;
    };
    // The seventh field packs the italic, underline, strike-out and character-set bytes, low
    // first, so the character set goes in bits 24 to 31; height is -24 and weight 400.
    const auto font = [](uint8_t charset) {
        return emfRecord(82, {1, u(-24), 0, 0, 0, 400, uint32_t(charset) << 24}, QByteArray(64 + 16, '\0')) +
               emfRecord(37, {1});
    };
    const QByteArray transparent = emfRecord(18, {1});
    const struct {
        const char* name;
        uint8_t charset;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"cyrillic", 204, "\xCF\xF0\xE8", QStringLiteral("При")},
        {"greek", 161, "\xC3\xE5\xE9", QStringLiteral("Γει")},
        {"central european", 238, "\xB3\xF3\x9F", QStringLiteral("łóź")},
        {"vietnamese, letter and mark", 163, "\xEA\xEC", QStringLiteral("ế")},
        {"japanese", 128, "\x93\xFA", QStringLiteral("日")},
        {"western", 0, "\x80\xE9", QStringLiteral("€é")},
        {"symbol", 2, "\xC3\xE5", QString::fromLatin1("\xC3\xE5")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage narrow = RenderMetafile(emf(transparent + font(r.charset) + textA(r.bytes)));
        const QImage wide = RenderMetafile(emf(transparent + font(r.charset) + emfText(5, 5, r.text)));
        // The wide picture must have ink; otherwise two blank pictures would pass the equality
        // below whatever the bytes were read as.
        EXPECT_TRUE(inkIn(wide, QRect(0, 0, 100, 50)));
        // QImage equality compares every pixel, so the 8-bit record must draw exactly the
        // characters of the row's text.
        EXPECT_EQ(narrow, wide);
    }
    // a WMF font's character set is its own too
    const auto wmfCyrillic = [](int charset) {
        // The 50-byte WMF font: bytes 0 and 1 hold the 16-bit height -24, and byte 13 holds the
        // character set, after five 16-bit fields and the italic, underline and strike-out bytes.
        QByteArray logFont(50, '\0');
        logFont[0] = char(-24);
        logFont[1] = char(-1);
        logFont[13] = char(charset);
        // Record 0x0521 takes the count 3, then the string padded to an even length, then y and x.
        QByteArray text("\xCF\xF0\xE8\0", 4);
        put16(text, 10);  // y
        put16(text, 5);   // x
        return wmf100x50(wmfRecord(0x02FB, {}, logFont) + wmfRecord(0x012D, {0}) + wmfRecord(0x0102, {1}) +
                         wmfRecord(0x0521, {3}, text));
    };
    // Only the character set differs between the two files, so different pictures show that it
    // changed how the same bytes are read.
    EXPECT_NE(RenderMetafile(wmfCyrillic(204)), RenderMetafile(wmfCyrillic(0)));
}

TEST(MetafileRecords, ForgedRecordsDrawNothingMoreAndCrashNothing) {
    // Drawn before every forged record. Red at (20, 20) shows the earlier drawing survives, and
    // clear at (70, 20), where the forged figures lie, shows the forged record added nothing.
    const QByteArray red = kRedBrush + rectangle(10, 10, 40, 30);
    QByteArray shortDib = stretchDIBits(50, 0, 50, 50);
    // Byte 60 is the bits' byte count, field 13 after the 8-byte record head, cut to 8.
    shortDib.replace(60, 4, QByteArray("\x08\x00\x00\x00", 4));  // fewer bits than rows
    QByteArray wideDib = stretchDIBits(50, 0, 50, 50);
    // The bitmap header begins at byte 80, and its width is 4 bytes into it.
    wideDib.replace(80 + 4, 4, QByteArray("\xff\xff\xff\x7f", 4));  // a bitmap 2^31 pixels wide
    QByteArray oddDepth = stretchDIBits(50, 0, 50, 50);
    // Fourteen bytes into the header is the bit count, set to 7, a depth no bitmap format defines.
    oddDepth.replace(80 + 14, 2, QByteArray("\x07\x00", 2));
    QByteArray bitsPastEnd = stretchDIBits(50, 0, 50, 50);
    // Byte 56 is the bits' offset, moved to 4096, well past this record's end.
    bitsPastEnd.replace(56, 4, QByteArray("\x00\x10\x00\x00", 4));
    const QByteArray emfForged[] = {
        emfRecord(91, {0, 0, 0, 0, 0x7FFFFFFF, 3, 3, xy(50, 0), xy(90, 0), xy(90, 40)}),       // figures past the record
        emfRecord(91, {0, 0, 0, 0, 2, 3, 3, 3, xy(50, 0), xy(90, 0), xy(90, 40)}),             // counts past the total
        emfRecord(85, {0, 0, 0, 0, 0x7FFFFFFF, xy(50, 0)}),                                    // points past the record
        emfRecord(75, {0xFFFFFF00, 5}),                                                        // region past the record
        emfRecord(75, {48, 5, 32, 1, 1000, 0, 0, 0, 0, 0, 50, 0, 100, 50}),                    // rectangles past the region
        shortDib, wideDib, oddDepth, bitsPastEnd,
        emfRecord(76, {0, 0, 0, 0, 50, 0, 50, 50, kSrcCopy}),                                  // a transfer cut short
        emfRecord(82, {1, 40}) + emfRecord(37, {1}) + emfText(85, 33, "x"),                    // a font cut short
        // a pattern brush whose bitmap is no bitmap fills nothing
        emfRecord(94, {3, 0, 32, 40, 72, 4, 0xFFFFFFFF}, QByteArray(44, '\x7f')) + emfRecord(37, {3}) + rectangle(50, 0, 100, 50),
        worldTransform(std::nanf(""), 1),
        emfRecord(34, {u(-5000)}) + emfRecord(34, {0x7FFFFFFF}),                               // restoring states never saved
    };
    for (const QByteArray& bad : emfForged) {
        const QImage img = RenderMetafile(emf(red + bad));
        ASSERT_EQ(img.size(), QSize(100, 50));
        // On failure the first 32 bytes of the forged record are printed in hex, which identifies
        // the row since this loop has no SCOPED_TRACE.
        EXPECT_EQ(missedSpots(img, {{20, 20, kRed}, {70, 20, kClear}}).toStdString(), "") << bad.toHex().left(64).toStdString();
    }
    QByteArray truncatedDib = kDib.packed();
    // Dropping the last 8 bytes leaves a header that promises more bits than follow.
    truncatedDib.chop(8);
    const QByteArray wmfRedRect = kWmfRed + wmfRectangle(10, 10, 40, 30);
    const QByteArray wmfForged[] = {
        wmfRecord(0x0538, {30000, 3, 3}),                                                  // polygons past the record
        wmfRecord(0x0538, {1, 30000, 1, 1}),                                               // points past the record
        wmfRecord(0x06FF, {0, 6, 0, 0, 30, 30000, 2, 0, 0, 30, 50, 2, 0, 50}),              // scans past the record
        wmfRecord(0x0F43, {0x0020, 0x00CC, 0, 2, 4, 0, 0, 50, 50, 0, 50}, truncatedDib),   // a bitmap cut short
        wmfRecord(0x0940, {0x0020, 0x00CC, 0, 0, 2, 4, 0, 60}, QByteArray("\xff\xff\xff\xff", 4)),  // no bitmap header
        wmfRecord(0x0A32, {10, 60, 30000, 0, 'x'}),                                        // text past the record
        wmfRecord(0x0A32, {10, 60, 1, 6}),                                                 // a rectangle past the record
        wmfRecord(0x02FB, {40}) + wmfRecord(0x012D, {2}),                                  // a font cut short
        wmfRecord(0x0127, {-30000}),
    };
    for (const QByteArray& bad : wmfForged) {
        const QImage img = RenderMetafile(wmf100x50(wmfRedRect + bad, 3));
        ASSERT_EQ(img.size(), QSize(100, 50));
        EXPECT_EQ(missedSpots(img, {{20, 20, kRed}, {70, 20, kClear}}).toStdString(), "") << bad.toHex().left(64).toStdString();
    }
}

// Values at the limits of their fields: drawn or not, within bounded work.
TEST(MetafileRecords, ExtremeValuesStayBounded) {
    QByteArray manySaves;
    // Three thousand nested saves, then a restore; only the picture's size is checked, so the
    // point is that deep nesting finishes.
    for (int i = 0; i < 3000; ++i) manySaves += emfRecord(33, {});
    const QByteArray hugeFont = emfRecord(82, {1, 0x7FFFFFFF, 0, 0, 0, 400, 0}, QByteArray(80, '\0')) + emfRecord(37, {1});
    // Scales of 1e30 and 1e-30, a pen 2^31-1 wide, an angle arc of radius 0xFFFFFFFF sweeping 1e30
    // degrees, an arc box over the whole integer range and isotropic extents of 1 against 2^31-1.
    const QByteArray extremes[] = {
        worldTransform(1e30f, 1e30f) + kRedBrush + rectangle(1, 1, 2, 2) + emfText(1, 1, "x"),
        worldTransform(1e-30f, 1e-30f) + kRedBrush + rectangle(1, 1, 2, 2) + emfText(1, 1, "x"),
        bluePen(0x7FFFFFFF) + emfRecord(54, {50, 50}),
        bluePen(1, 1) + emfRecord(54, {0x7FFFFFFF, 0x7FFFFFFF}),  // a dashed line of 2^31 units
        hugeFont + emfText(0, 0, "x"),
        bluePen(1) + emfRecord(41, {50, 25, 0xFFFFFFFF, floatBits(0), floatBits(1e30f)}),
        bluePen(1) + emfRecord(45, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 1, 1}),
        kRedBrush + emfRecord(17, {7}) + emfRecord(9, {1, 0x7FFFFFFF}) + emfRecord(11, {0x7FFFFFFF, 1}) + rectangle(0, 0, 1, 1),
        manySaves + emfRecord(34, {1}),
        clipRegion(5, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF}) + kRedBrush + rectangle(0, 0, 10, 10),
        worldTransform(1e30f, 1e30f) + emfRecord(30, {0, 0, 10, 10}) + emfRecord(59, {}) + rectangle(0, 0, 5, 5) +
            emfRecord(60, {}) + emfRecord(67, {1}),
    };
    for (const QByteArray& records : extremes) {
        const QImage img = RenderMetafile(emf(records));
        // No pixels are checked here: passing means each rendering returned, with the frame's
        // size.
        EXPECT_EQ(img.size(), QSize(100, 50));
    }
    // a reference device so coarse that the frame is no pixel wide: the
    // bounds, here as wide as an integer allows, stand in for it
    QByteArray coarse = emf(kRedBrush + rectangle(0, 0, 10, 10));
    // Byte 8 begins the header's bounds; their left edge becomes the most negative 32-bit value.
    coarse.replace(8, 4, QByteArray("\x00\x00\x00\x80", 4));
    // The 16 bytes from byte 72 are the reference device's size in pixels, here 1 x 1, then its
    // size in millimetres.
    coarse.replace(72, 16, QByteArray("\x01\x00\x00\x00\x01\x00\x00\x00\xa0\x86\x01\x00\xa0\x86\x01\x00", 16));
    EXPECT_EQ(RenderMetafile(coarse).size(), QSize(100, 50));
}
