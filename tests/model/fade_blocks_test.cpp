// The fade-settings and text-effect blocks inside the fading kinds' blocks.

#include "model/kinds/fading.h"
#include "model/stream_primitives.h"
#include "tests/model/fixtures.h"

#include <gtest/gtest.h>

namespace {
// Saves a block into a memory stream, fails the test if the save fails, and returns the bytes
// written.
template <typename Block> QByteArray BytesOf(const Block& b) {
    TMemoryStream s;
    EXPECT_TRUE(b.SaveToStream(s));
    return s.Bytes();
}
} // namespace

class FadeBlocks : public ModelTest {};

// The saved block is 30 bytes, and the 4 bytes at offset 26 repeat those at offset 18. Writing 9
// into byte 26 turns the stored 7 into 9 on load, so the loader takes the second copy.
TEST_F(FadeBlocks, FadeBlockIsThirtyBytesAndReadsTheSecondFallingStep) {
    TFadeParam p;
    p.FadeOutStep = 7;
    p.NormalAlpha = 150;  // kept as stored
    p.FadeInStep = -5;
    QByteArray bytes = BytesOf(p);
    ASSERT_EQ(bytes.size(), 30);
    EXPECT_EQ(bytes.mid(26, 4), bytes.mid(18, 4));

    bytes[26] = 9;  // the second copy differs: it wins
    TMemoryStream s(bytes);
    TFadeParam back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.FadeOutStep, 9);
    EXPECT_EQ(back.NormalAlpha, 150);
    EXPECT_EQ(back.FadeInStep, -5);

    // A different first byte is an unknown version: the load fails, shows a "Data Error" box, and
    // stops with the stream four bytes in.
    bytes[0] = 1;
    TMemoryStream v1(bytes);
    TestDialogs().Expect(QStringLiteral("Data Error"));
    EXPECT_FALSE(back.LoadFromStream(v1));
    EXPECT_EQ(v1.Position(), 4);
}

// -90 stored as little-endian int32 is 0xFFFFFFA6, bytes a6 ff ff ff at offset 4. The load must
// also consume the block to its end.
TEST_F(FadeBlocks, EffectAngleIsASignedInt32) {
    TAAEffect e;
    e.Angle = -90;
    const QByteArray bytes = BytesOf(e);
    EXPECT_EQ(bytes.mid(4, 4).toHex(), QByteArray("a6ffffff"));
    TMemoryStream s(bytes);
    TAAEffect back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.Angle, -90);
    EXPECT_EQ(s.Remaining(), 0);
}

// A nonzero reserved byte is accepted on load but not kept: the reloaded block saves 0 there
// again, and the row pitch still reads -20.
TEST_F(FadeBlocks, TextReservedByteAndRowPitch) {
    TZxTextBlock t;
    t.RowPitch = -20;
    QByteArray bytes = BytesOf(t);
    // version, lines "New Text\r\n" (4 + 20 bytes), alignment, auto size: the reserved byte follows
    const int reserved = 4 + 4 + 20 + 2;
    EXPECT_EQ(bytes[reserved], '\0');
    bytes[reserved] = char(0x7f);
    TMemoryStream s(bytes);
    TZxTextBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.RowPitch, -20);
    EXPECT_EQ(BytesOf(back).at(reserved), '\0');

    // only the low 16 bits of the stored pitch count
    TZxTextBlock wide;
    // The low 16 bits are 0xFFEC, which read as a signed value is 65516 - 65536 = -20; the 0x10000
    // bit is dropped. The block already loaded above is reused, so -20 must come from this stream.
    wide.RowPitch = 0x1FFEC;  // low half -20
    TMemoryStream w(BytesOf(wide));
    ASSERT_TRUE(back.LoadFromStream(w));
    EXPECT_EQ(back.RowPitch, -20);
}

// The fade block must sit at its expected offset inside the shape's bytes, and a 3x2 PNG saved
// after it must load back with its size.
TEST_F(FadeBlocks, ShapePictureFollowsTheFadeBlock) {
    TZxShapeBlock shape;
    shape.Look.Picture.SetGraphic(GraphicFromImage(TGraphicClass::PngImage, QImage(3, 2, QImage::Format_ARGB32)));
    const QByteArray bytes = BytesOf(shape);
    // version, seven int32, empty caption, font, alignment, layout, margin
    TMemoryStream font;
    ASSERT_TRUE(WriteStreamFont(font, shape.Look.Font));
    // The font's length is measured by writing it on its own. The empty caption takes 4 bytes, so
    // the offset is 36 + font bytes + 6.
    const int fade = 4 + 7 * 4 + 4 + int(font.Bytes().size()) + 2 + 4;
    EXPECT_EQ(bytes.mid(fade, 30), BytesOf(shape.FadeParam));
    TMemoryStream s(bytes);
    TZxShapeBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_TRUE(back.Look.Picture.HasGraphic());
    EXPECT_EQ(back.Look.Picture.Image().size(), QSize(3, 2));
}

// Each kind's new block reports its own type, and its default size is the width and height in the
// row.
TEST_F(FadeBlocks, KindsAndSizes) {
    const struct {
        TObjectType kind;
        int w, h;
    } rows[] = {{otLabel, 97, 17},     {otText, 193, 193},   {otFadeButton, 193, 49},  {otShape, 193, 193},
                {otBalloon, 193, 65},  {otNote, 193, 193},   {otSlideShow, 193, 193}};
    for (const auto& r : rows) {
        SCOPED_TRACE(ObjectTypeName(r.kind).toStdString());
        auto b = CreateKindBlock(r.kind);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->ObjectType(), r.kind);
        EXPECT_EQ(DefaultKindSize(r.kind).Width, r.w);
        EXPECT_EQ(DefaultKindSize(r.kind).Height, r.h);
    }
}
