// The fading controls on a page: rest alphas after a load, renderings per
// size change, mouse alphas, and how each kind looks.

#include "tests/support/test_paths.h"
#include "controls/fading_controls.h"
#include "controls/image_controls.h"
#include "tests/controls/control_fixture.h"
#include "tests/platform/metafile_builders.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

// The fixture adds a second way to make an object: New builds it as the designer does, with no
// stored block, while the fixture's Load builds one from a block.
class FadingControls : public ControlTest {
protected:
    // A new object as the designer makes it: no stored block.
    std::unique_ptr<TZxObject> New(TObjectType kind) {
        auto object = NewZxObject();
        object->ObjectType = kind;
        object->ObjectName = QStringLiteral("Fresh");
        // The host is made over the page, so the control it creates lands on the page. EXPECT is
        // used rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        TWidgetObjectHost host(&page, {});
        EXPECT_TRUE(host.CreateObjectControl(*object, &page, nullptr));
        return object;
    }
};

// A fresh button reports Alpha 100 but draws at AlphaBlend 10. A loaded button starts at its rest
// alpha. A stored 150 acts as 100 yet is saved back unchanged.
TEST_F(FadingControls, NewFadeButtonShowsTenWhileAlphaIsHundredThenItsRestAlphaAfterALoad) {
    auto fresh = New(otFadeButton);
    auto& b = ControlOf<TZxFadeButton>(*fresh);
    EXPECT_EQ(b.AlphaBlend(), 10);
    EXPECT_EQ(b.Alpha(), 100);
    // The drawn alpha scales with AlphaBlend in integer arithmetic: 255 * 10 / 100 = 2550 / 100 =
    // 25.
    EXPECT_EQ(qAlpha(b.ShownImage().pixel(50, 20)), 255 * 10 / 100);

    TZxFadeButtonBlock block;
    block.FadeParam.NormalAlpha = 150;  // acts as 100, stays stored
    auto loaded = Load(otFadeButton, block);
    auto& l = ControlOf<TZxFadeButton>(*loaded);
    // A load sets the shown alpha straight to the rest value, so the engine has no step left to
    // take.
    EXPECT_EQ(l.AlphaBlend(), 100);
    EXPECT_EQ(l.Alpha(), 100);
    EXPECT_FALSE(l.Engine.Tick());  // no spurious turning point
    EXPECT_EQ(Saved<TZxFadeButtonBlock>(*loaded).FadeParam.NormalAlpha, 150);
}

TEST_F(FadingControls, ShapeRendersOncePerSizeChangeNotOnAMove) {
    auto object = Load(otShape, TZxShapeBlock(), {0, 0, 50, 40});
    auto& shape = ControlOf<TZxShape>(*object);
    page.show();  // a hidden widget gets its size changes when it is shown
    // The count is read only after the page is shown, so the build that showing causes is not
    // counted against the move and the resizes below.
    const int before = shape.BuildCount();
    EXPECT_EQ(shape.PNGObject().size(), QSize(50, 40));
    // A move keeps the size, so the picture is not rebuilt. A resize to 60x40 rebuilds it once.
    // setGeometry to the same 60x40 at a new place rebuilds nothing.
    shape.move(30, 30);
    EXPECT_EQ(shape.BuildCount(), before);
    shape.resize(60, 40);
    EXPECT_EQ(shape.BuildCount(), before + 1);
    EXPECT_EQ(shape.PNGObject().size(), QSize(60, 40));
    shape.setGeometry(5, 5, 60, 40);
    EXPECT_EQ(shape.BuildCount(), before + 1);
}

// With Fade off, alphas change at once. Entering gives MouseOverAlpha 30 and fires OnMouseEnter.
// After the shape is disabled, leaving still returns it to NormalAlpha 80, but entering changes
// nothing and fires no handler, so entered stays 1.
TEST_F(FadingControls, DisabledShapeKeepsItsAlphaOnEnterButReturnsOnLeave) {
    TZxShapeBlock block;
    block.FadeParam.MouseAlphaEnabled = true;
    block.FadeParam.MouseOverAlpha = 30;
    block.FadeParam.NormalAlpha = 80;
    block.FadeParam.Fade = false;
    auto object = Load(otShape, block);
    auto& shape = ControlOf<TZxShape>(*object);
    int entered = 0;
    shape.OnMouseEnter = [&](QWidget*) { ++entered; };
    shape.MouseEnter();
    EXPECT_EQ(shape.AlphaBlend(), 30);
    EXPECT_EQ(entered, 1);
    shape.setEnabled(false);
    shape.MouseLeave();
    EXPECT_EQ(shape.AlphaBlend(), 80);
    shape.MouseEnter();
    EXPECT_EQ(shape.AlphaBlend(), 80);
    EXPECT_EQ(entered, 1);
}

TEST_F(FadingControls, AlphaBlendReadsBackAsSetAndActsClamped) {
    auto object = Load(otShape, TZxShapeBlock(), {0, 0, 100, 100});
    auto& shape = ControlOf<TZxShape>(*object);
    const QRgb inside = shape.PNGObject().pixel(50, 50);
    // The loop only means something if the middle of a default shape is fully opaque to begin
    // with.
    ASSERT_EQ(qAlpha(inside), 255);
    // AlphaBlend reads back whatever was set, while drawing clamps it to 0..100. So 150 draws as
    // 255 and -5 as 0. For 50, 255 * 50 / 100 = 12750 / 100 = 127, with the half dropped.
    for (const auto& [set, alpha] : {std::pair{150, 255}, std::pair{-5, 0}, std::pair{50, 127}}) {
        shape.SetAlphaBlend(set);
        EXPECT_EQ(shape.AlphaBlend(), set);
        EXPECT_EQ(qAlpha(shape.ShownImage().pixel(50, 50)), alpha);
    }
}

// A metafile picture in an image is stretched into the image's rectangle,
// and Transparent takes no colour out of it.
TEST_F(FadingControls, AnImageStretchesAMetafileOverItsRectangle) {
    // The helpers build the metafile bytes. The last check compares the saved picture with these
    // same bytes, one for one.
    const QByteArray bytes = emf(emfRecord(39, {1, 0, 0x0000FF, 0}) + emfRecord(37, {1}) + emfRecord(37, {0x80000008}) +
                                 emfRecord(43, {0, 0, 40, 50}));
    TZxImageBlock b;
    b.Stretch = true;
    b.Transparent = true;
    // Transparent is set yet has no effect on a metafile: the red at the bottom left survives.
    auto graphic = CreateGraphic(TGraphicClass::Metafile);
    ASSERT_TRUE(graphic->LoadFromBytes(bytes));
    b.Picture = TPicture(std::move(graphic));
    auto object = Load(otImage, b, {0, 0, 200, 100});
    auto& image = ControlOf<TZxImage>(*object);
    QImage painted(image.size(), QImage::Format_ARGB32);
    painted.fill(Qt::white);
    image.render(&painted);
    EXPECT_EQ(painted.pixelColor(10, 95), QColor(Qt::red));  // the bottom-left colour stays
    EXPECT_EQ(painted.pixelColor(75, 50), QColor(Qt::red));
    EXPECT_NE(painted.pixelColor(85, 50), QColor(Qt::red));  // the metafile's clear ground
    EXPECT_EQ(Saved<TZxImageBlock>(*object).Picture.Graphic()->Bytes(), bytes);
}

// Loaded at 10x12, the balloon grows to at least 40 each way. A later resize to 5x5 ends at
// exactly 40x40.
TEST_F(FadingControls, BalloonStaysAtLeastFortySquare) {
    auto object = Load(otBalloon, TZxBalloonBlock(), {0, 0, 10, 12});
    auto& balloon = ControlOf<TZxBalloon>(*object);
    EXPECT_GE(balloon.width(), 40);
    EXPECT_GE(balloon.height(), 40);
    balloon.resize(5, 5);
    EXPECT_EQ(balloon.size(), QSize(40, 40));
}

// The rest alpha of 40 goes into the font effect used for drawing. The effect block that is saved
// keeps its own stored alpha.
TEST_F(FadingControls, LabelLoadedAtFortyShowsFortyAtOnce) {
    TZxLabelBlock block;
    block.FadeParam.NormalAlpha = 40;
    auto object = Load(otLabel, block);
    auto& label = ControlOf<TZxLabel>(*object);
    EXPECT_EQ(label.FontEffect().Alpha, 40);
    EXPECT_EQ(label.Alpha(), 40);
    EXPECT_FALSE(label.Engine.Tick());
    // the effect keeps what was stored
    EXPECT_EQ(Saved<TZxLabelBlock>(*object).Effect.Alpha, 100);
}

// Every kind is laid out on one white page and saved as a screenshot. Only two pixels are checked;
// the rest of the image is there to be looked at.
TEST_F(FadingControls, EveryKindOnAPage) {
    page.resize(640, 440);
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, Qt::white);
    page.setPalette(pal);
    std::vector<std::unique_ptr<TZxObject>> objects;
    TZxLabelBlock label;
    label.Font.Size = 14;
    label.Effect.Gradual.Enabled = true;
    label.Effect.Gradual.EndColor = clRed;
    objects.push_back(Load(otLabel, label, {10, 10, 200, 40}));
    TZxTextBlock text;
    text.Lines = {QStringLiteral("Anti-aliased text"), QStringLiteral("with a shadow"), QStringLiteral("and two more rows")};
    text.Font.Size = 11;
    text.RowPitch = 20;
    objects.push_back(Load(otText, text, {10, 60, 200, 120}));
    TZxFadeButtonBlock button;
    button.Caption = QStringLiteral("Fade button");
    button.FadeParam.NormalAlpha = 100;
    objects.push_back(Load(otFadeButton, button, {10, 200, 193, 49}));
    TZxShapeBlock shape;
    shape.Look.Shape = 1;
    shape.Look.Gradient = 1;
    shape.Look.GradientColor = clRed;
    shape.Look.Caption = QStringLiteral("Shape");
    objects.push_back(Load(otShape, shape, {230, 10, 150, 110}));
    TZxShapeBlock hatch;
    hatch.Look.Shape = 14;
    hatch.Look.Gradient = 1006;
    hatch.Look.GradientColor = clBlue;
    objects.push_back(Load(otShape, hatch, {400, 10, 110, 110}));
    TZxShapeBlock frame;
    frame.Look.Shape = 31;
    objects.push_back(Load(otShape, frame, {520, 10, 110, 110}));
    objects.push_back(Load(otBalloon, TZxBalloonBlock(), {230, 140, 193, 65}));
    TZxBalloonBlock side;
    side.Arrow = 2;
    objects.push_back(Load(otBalloon, side, {430, 140, 193, 65}));
    TZxNoteBlock note;
    note.Caption = QStringLiteral("A note with a binder");
    objects.push_back(Load(otNote, note, {10, 260, 170, 170}));
    TZxNoteBlock arrow;
    arrow.Graphic = 3;
    arrow.Caption = QStringLiteral("Arrow note");
    arrow.BackColor = 0x80FFFF;
    objects.push_back(Load(otNote, arrow, {200, 230, 200, 200}));
    page.show();
    const QImage shot = page.grab().toImage();
    // mkpath makes the screenshot folder if it is missing, so the save has a place to go.
    QDir().mkpath(QuellScreenshotDir());
    shot.save(QuellScreenshotDir() + QStringLiteral("/fading.png"));
    // the shape's rounded rectangle shows its top gradient colour inside
    const QColor inside = shot.pixelColor(230 + 75, 10 + 12);
    // Pure red, the shape's GradientColor, has green 0, so its sum is at most 255. A sum above 300
    // shows a lighter colour at the top.
    EXPECT_GT(inside.red() + inside.green(), 300);
    // the balloon's body at its middle has the balloon colour
    EXPECT_EQ(shot.pixelColor(230 + 30, 140 + 20).rgb() & 0xFFFFFF, qRgb(0xFD, 0xC5, 0x02) & 0xFFFFFF);
}
