// What the range, calendar, timer, image list, image button and image blocks
// do beyond the common suite: the kept low 16 bits of the scroll steps, the
// calendar's date checks, the image list's bitmaps and their transparency,
// the versions of the image list and image blocks.

#include "model/kinds/image.h"
#include "model/kinds/image_list_stream.h"
#include "model/kinds/range.h"
#include "model/kinds/timer_image_list.h"
#include "tests/model/block_visitors.h"
#include "tests/model/fixtures.h"

#include <QtCore/QtEndian>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
template <typename Block> bool LoadBlock(Block& b, const QByteArray& bytes) {
    TMemoryStream s(bytes);
    return b.LoadFromStream(s);
}

// A list of 4 x 2 pictures: the first red with its top-left pixel white,
// the second all white.
TZxImageListBlock TwoPictureList() {
    TZxImageListBlock b;
    b.Images.Width = 4;
    b.Images.Height = 2;
    QImage red(4, 2, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    red.setPixel(0, 0, qRgb(255, 255, 255));
    QImage white(4, 2, QImage::Format_ARGB32);
    white.fill(Qt::white);
    b.Images.Images = {red, white};
    return b;
}

// Where the pictures start in an image list block of version 1 with empty texts.
constexpr int kPicturesAt = 4 + 1 + 4 + 4 + 4 + 4 + 4 + 1 + 4 + 12;
} // namespace

class RangeImageBlocks : public ModelTest {};

TEST_F(RangeImageBlocks, ScrollStepsKeepTheirLow16Bits) {
    TZxScrollBarBlock b;
    QByteArray bytes = BlockBytes(b);
    qToLittleEndian<int32_t>(0x00012345, bytes.data() + 5);   // LargeChange
    qToLittleEndian<int32_t>(int32_t(0xFFFF0007), bytes.data() + 25);  // SmallChange
    TZxScrollBarBlock back;
    ASSERT_TRUE(LoadBlock(back, bytes));
    EXPECT_EQ(back.LargeChange, 0x2345);
    EXPECT_EQ(back.SmallChange, 7);
    EXPECT_EQ(BlockBytes(back).mid(5, 4).toHex(), "45230000");
}

TEST_F(RangeImageBlocks, CalendarBlockIsThirteenBytesAndRefusesImpossibleDates) {
    TZxMonthCalendarBlock b;
    b.Date = 45000;
    const QByteArray bytes = BlockBytes(b);
    EXPECT_EQ(bytes.size(), 13);
    TZxMonthCalendarBlock back;
    ASSERT_TRUE(LoadBlock(back, bytes));
    EXPECT_EQ(back.Date, 45000);

    // not a number, before the year 1, after the year 9999: a read error, site 0
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -693594.0, 2958466.0}) {
        SCOPED_TRACE(bad);
        QByteArray forged = bytes;
        qToLittleEndian(bad, forged.data() + 4);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TZxMonthCalendarBlock c;
        EXPECT_FALSE(LoadBlock(c, forged));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), 0);
    }
    // the first and the last day are dates
    for (double good : {-693593.0, 2958465.0}) {
        QByteArray edge = bytes;
        qToLittleEndian(good, edge.data() + 4);
        TZxMonthCalendarBlock c;
        EXPECT_TRUE(LoadBlock(c, edge));
    }
}

TEST_F(RangeImageBlocks, ImageListPicturesLoseTheirTransparentColour) {
    TZxImageListBlock b = TwoPictureList();
    const QByteArray bytes = BlockBytes(b);
    // each picture a 24-bit bitmap of 4 x 2: 54 bytes of headers, rows of 12 bytes
    EXPECT_EQ(bytes.size(), kPicturesAt + 2 * (54 + 24));
    EXPECT_EQ(bytes.mid(kPicturesAt, 2), "BM");

    TZxImageListBlock back;
    ASSERT_TRUE(LoadBlock(back, bytes));
    ASSERT_EQ(back.Images.Count(), 2);
    EXPECT_EQ(back.Images.Width, 4);
    EXPECT_EQ(back.Images.Height, 2);
    EXPECT_EQ(qAlpha(back.Images.Images[0].pixel(0, 0)), 0);  // white was transparent
    EXPECT_EQ(back.Images.Images[0].pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(back.Images.Images[1].pixel(3, 1)), 0);  // all gone
    // written again: the same bytes
    EXPECT_EQ(BlockBytes(back), bytes);
}

TEST_F(RangeImageBlocks, ImageListVersion0KeepsTheTrayDefaults) {
    TZxImageListBlock b = TwoPictureList();
    b.Tray_Visible = true;
    b.Tray_AnimateInterval = 0;
    const QByteArray v0 = WriteOlderBlock(b, 0);
    TZxImageListBlock back;
    ASSERT_TRUE(LoadBlock(back, v0));
    EXPECT_FALSE(back.Tray_Visible);
    EXPECT_EQ(back.Tray_AnimateInterval, 1000);
    EXPECT_EQ(back.Images.Count(), 2);
    EXPECT_TRUE(back.TrayStepDue);
}

TEST_F(RangeImageBlocks, DamagedBitmapsFailTheBlockAndKeepEarlierPictures) {
    const QByteArray good = BlockBytes(TwoPictureList());
    const int second = kPicturesAt + 54 + 24;
    struct Case {
        const char* label;
        int at;
        QByteArray bytes;
        int expectPictures;
    };
    auto le32 = [](uint32_t v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const std::vector<Case> cases = {
        {"length beyond the block", second + 2, le32(10000), 1},
        {"length shorter than its headers", second + 2, le32(20), 1},
        {"not a bitmap", second, "XX", 1},
        {"info header beyond any length", second + 14, le32(0xFFFFFFF5u), 1},
        {"image width too large", kPicturesAt - 12, le32(5000), 0},
        {"image height zero", kPicturesAt - 8, le32(0), 0},
        {"bitmap wider than a list holds", kPicturesAt + 18, le32(100000), 0},
        {"count beyond the bytes", kPicturesAt - 4, le32(1000), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray forged = good;
        forged.replace(c.at, c.bytes.size(), c.bytes);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TZxImageListBlock back;
        EXPECT_FALSE(LoadBlock(back, forged));
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(back.Images.Count(), c.expectPictures);
        EXPECT_FALSE(back.TrayStepDue);
    }
}

TEST_F(RangeImageBlocks, AnyBitmapFormIsRead) {
    // an 8-bit bitmap written by Qt, of another size than the list: cut to the list's size
    QImage source(6, 3, QImage::Format_Indexed8);
    source.setColorTable({qRgb(0, 0, 255), qRgb(255, 255, 255)});
    source.fill(0);
    source.setPixel(0, 0, 1);
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buf, "BMP"));
    TMemoryStream s;
    s.WriteInt32(4);
    s.WriteInt32(2);
    s.WriteInt32(1);
    s.WriteBytes(bmp);
    s.SetPosition(0);
    TImageList list;
    ReadImageListPictures(s, list, 0xFFFFFF);
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Images[0].size(), QSize(4, 2));
    EXPECT_EQ(qAlpha(list.Images[0].pixel(0, 0)), 0);
    EXPECT_EQ(list.Images[0].pixel(1, 1), qRgb(0, 0, 255));
}

TEST_F(RangeImageBlocks, ImageVersion0HasNoProportionalByte) {
    TZxImageBlock b;
    b.Proportional = true;
    b.Stretch = true;
    const QByteArray v1 = BlockBytes(b);
    EXPECT_EQ(v1.left(5).toHex(), "0100000001");
    const QByteArray v0 = WriteOlderBlock(b, 0);
    EXPECT_EQ(v0.size(), v1.size() - 1);
    TZxImageBlock back;
    ASSERT_TRUE(LoadBlock(back, v0));
    EXPECT_FALSE(back.Proportional);
    EXPECT_TRUE(back.Stretch);
}

TEST_F(RangeImageBlocks, NewImageButtonHasItsCaptionAndABlueFontOver) {
    TZxImageButtonBlock b;
    EXPECT_EQ(b.Caption, QStringLiteral("New ImageButton"));
    EXPECT_EQ(b.FontOver.Color, 0xFF0000);
    EXPECT_EQ(b.FontOver.Name, b.Font.Name);
    EXPECT_EQ(DefaultKindSize(otImageButton).Width, 129);
    EXPECT_EQ(DefaultKindSize(otTimer).Height, 24);
}
