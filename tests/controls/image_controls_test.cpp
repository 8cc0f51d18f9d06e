// The image and the image button: where pictures and captions go, and what
// the pixels show.

#include "controls/image_controls.h"
#include "platform/exceptions.h"
#include "tests/controls/control_fixture.h"
#include "tests/platform/metafile_builders.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {
// Fill colour for every render target below. Any pixel that still has this colour after rendering
// was left unpainted by the control, so the tests compare against it to tell painted pixels from
// bare ones.
const QColor kUntouched(1, 2, 3);

// Renders the widget and its children onto an ARGB32 image of the widget's size that is first
// filled with kUntouched. The flags leave out DrawWindowBackground, so wherever the control paints
// nothing the fill colour stays visible.
QImage Painted(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(kUntouched);
    // A null QRegion makes Qt render the whole widget rectangle.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Wraps an in-memory image as a picture whose graphic has the given class, so one image can stand
// for a PNG, a bitmap and so on.
TPicture PictureOf(TGraphicClass cls, const QImage& image) { return TPicture(GraphicFromImage(cls, image)); }

// RGB32 has no alpha channel, so every pixel of the result is opaque.
QImage Filled(int w, int h, const QColor& c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Counts only exact colour matches, so anti-aliased edge pixels of a shape are not counted.
int CountOf(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    return n;
}

// The bounding box of the pixels of one colour.
QRect BoxOf(const QImage& image, const QColor& color) {
    // Starts as a null QRect. Uniting a null rectangle with a pixel gives that pixel, so the box
    // grows from the first match. If the colour never appears, a null QRect is returned.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

// The expected offsets follow from margin M = 10 and space S = 5. Examples: "left, picture, short
// caption" puts the picture at M = 10 and the text at 10 + 16 + 5 = 31. "Top, picture" puts the
// text at 10 + 16 + 5 = 31 below. "Right, picture" puts the picture at 129 - 10 - 16 = 103. In
// "odd halves toward zero", (33 - 40) / 2 = -3.5 is expected as -3.
TEST(ImageButtonLayout, PlacesTextAndPictureByLayout) {
    struct Case {
        const char* label;
        TImageLayout layout;
        int W, H, TW, TH;
        bool pic;
        int GW, GH;
        int TX, TY, IX, IY;
    };
    // margin 10, space 5
    const Case cases[] = {
        {"left, no picture", ilLeft, 129, 33, 60, 13, false, 0, 0, 15, 10, 0, 0},
        {"left, caption wider than the button", ilLeft, 129, 33, 200, 13, false, 0, 0, -81, 10, 0, 0},
        {"left, picture, caption limited", ilLeft, 129, 33, 100, 13, true, 16, 16, 19, 10, 10, 8},
        {"left, picture, short caption", ilLeft, 129, 33, 40, 13, true, 16, 16, 31, 10, 10, 8},
        {"bottom, no picture, raised to margin", ilBottom, 129, 33, 40, 13, false, 0, 0, 44, 10, 0, 0},
        {"top, picture", ilTop, 129, 80, 40, 13, true, 16, 16, 44, 31, 56, 10},
        {"right, no picture", ilRight, 129, 33, 40, 13, false, 0, 0, 74, 10, 0, 0},
        {"right, picture, caption wider than the button", ilRight, 129, 33, 200, 13, true, 16, 16, 10, 10, 103, 8},
        {"centre, picture under the text", ilCenter, 129, 33, 41, 13, true, 17, 17, 44, 15, 56, 8},
        {"odd halves toward zero", ilLeft, 129, 33, 40, 40, true, 16, 40, 31, -3, 10, -3},
    };
    // SCOPED_TRACE adds the case label to any failure message, so a failing row can be identified.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TImageButtonMetrics m;
        m.W = c.W;
        m.H = c.H;
        m.M = 10;
        m.S = 5;
        m.R = QRect(0, 0, c.W, c.H);
        m.TW = c.TW;
        m.TH = c.TH;
        m.HasPicture = c.pic;
        m.GW = c.GW;
        m.GH = c.GH;
        m.Layout = c.layout;
        const TImageButtonPlacement at = ImageButtonLayout(m);
        EXPECT_EQ(at.TX, c.TX);
        EXPECT_EQ(at.TY, c.TY);
        // Picture offsets are checked only for rows that have a picture. The zeros in the other
        // rows are never compared.
        if (c.pic) {
            EXPECT_EQ(at.IX, c.IX);
            EXPECT_EQ(at.IY, c.IY);
        }
        EXPECT_EQ(at.DrawPicture, c.pic);
    }
    // In the stretch layout, no picture is drawn at a computed point. The expected rectangle
    // instead starts at M + O = 12 on both axes. It is W - 2M = 80 wide and H - 2M = 20 high.
    TImageButtonMetrics stretch;
    stretch.W = 100;
    stretch.H = 40;
    stretch.M = 10;
    stretch.R = QRect(0, 0, 100, 40);
    stretch.HasPicture = true;
    stretch.Layout = ilCenterStretch;
    stretch.O = 2;
    const TImageButtonPlacement at = ImageButtonLayout(stretch);
    EXPECT_FALSE(at.DrawPicture);
    EXPECT_EQ(at.StretchRect, QRect(12, 12, 80, 20));
}

class ImageControls : public ControlTest {};

// With an empty caption, the 8 x 8 picture sits at (10, 11) in the 60 x 30 button, vertically (30
// - 8) / 2 = 11. Pressing shifts it by 2 on each axis. Turning Slide off in the loaded properties
// restores the unshifted place at the next paint without reloading.
TEST_F(ImageControls, ImageButtonSlidesWhenPressed) {
    TZxImageButtonBlock b;
    b.Caption.clear();
    b.ButtonStyle = bsTransparent;
    b.Image = PictureOf(TGraphicClass::PngImage, Filled(8, 8, Qt::red));
    auto object = Load(otImageButton, b, {0, 0, 60, 30});
    auto& button = ControlOf<TZxImageButton>(*object);
    EXPECT_EQ(BoxOf(Painted(button), Qt::red), QRect(10, 11, 8, 8));
    button.setDown(true);
    EXPECT_EQ(BoxOf(Painted(button), Qt::red), QRect(12, 13, 8, 8));
    static_cast<TZxImageButtonBlock&>(*object->Properties).Slide = false;
    EXPECT_EQ(BoxOf(Painted(button), Qt::red), QRect(10, 11, 8, 8));
}

// The hint and cursor set on the record after loading must win over the hint stored in the block.
// The cursor is compared as a signed 16-bit value, so the negative -21 must round-trip through
// saving.
TEST_F(ImageControls, ImageButtonSavesTheHintAndCursorOfItsRecord) {
    TZxImageButtonBlock b;
    b.Hint = QStringLiteral("from the block");
    auto object = Load(otImageButton, b);
    object->Hint = QStringLiteral("from the record");
    object->Cursor = -21;
    const TZxImageButtonBlock saved = Saved<TZxImageButtonBlock>(*object);
    EXPECT_EQ(saved.Hint, QStringLiteral("from the record"));
    EXPECT_EQ(int16_t(saved.Cursor), -21);
}

// The normal text must be red. While the mouse is inside, the text takes the over font, which has
// no red pixels here. The green picture must stay in the same box, because no over picture is set.
TEST_F(ImageControls, HoverWithoutAnOverPictureKeepsThePictureAndTakesTheOverFont) {
    TZxImageButtonBlock b;
    b.Caption = QStringLiteral("MMMM");
    b.ButtonStyle = bsTransparent;
    b.Font.Color = 0x0000FF;  // red
    b.Font.Size = 12;
    b.FontOver.Size = 12;     // blue
    b.Image = PictureOf(TGraphicClass::PngImage, Filled(8, 8, Qt::green));
    auto object = Load(otImageButton, b, {0, 0, 120, 30});
    auto& button = ControlOf<TZxImageButton>(*object);
    // Counts pixels that pass a predicate rather than one exact colour, so anti-aliased glyph
    // edges are counted too.
    auto countOf = [](const QImage& image, auto pred) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += pred(image.pixelColor(x, y));
        return n;
    };
    // Loose thresholds on the channels accept the blended shades of rendered text.
    auto reddish = [](QColor c) { return c.red() > 150 && c.blue() < 100 && c.green() < 100; };
    auto bluish = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    const QImage normal = Painted(button);
    EXPECT_GT(countOf(normal, reddish), 10);
    EXPECT_EQ(countOf(normal, bluish), 0);

    // QEnterEvent takes local, scene and global positions. sendEvent delivers it at once, so
    // MouseInside can be asserted on the next line.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    ASSERT_TRUE(button.MouseInside());
    const QImage hover = Painted(button);
    EXPECT_EQ(countOf(hover, reddish), 0);
    EXPECT_GT(countOf(hover, bluish), 10);
    // Comparing the boxes alone would also pass if green were missing from both images. The next
    // check rules out two empty boxes.
    EXPECT_EQ(BoxOf(hover, Qt::green), BoxOf(normal, Qt::green));
    EXPECT_FALSE(BoxOf(hover, Qt::green).isEmpty());
}

// The centre pixel (20, 10) tells whether a face was painted. The top row is scanned for the grey
// design frame. A count above 5 and below the full 40 accepts a dotted line. It rejects both no
// frame and a solid line across the width.
TEST_F(ImageControls, FacesByStyleAndTheDesignFrameOfFlatStyles) {
    const QColor frame = ColorToQColor(0x808080);
    struct Case {
        TButtonStyle style;
        bool design;
        bool face;   // the middle of the button is painted
        bool dotted; // the design frame is drawn
    };
    const Case cases[] = {
        {bsTransparent, false, false, false}, {bsTransparent, true, false, true},
        {bsNormalFlat, true, false, true},    {bsThemesFlat, true, false, true},
        {bsNormal, true, true, false},        {bsThemes, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << (c.design ? " design" : ""));
        TZxImageButtonBlock b;
        b.Caption.clear();
        b.ButtonStyle = c.style;
        // The fourth argument loads the control in design mode, which is the only case where the
        // flat and transparent styles are expected to show a frame.
        auto object = Load(otImageButton, b, {0, 0, 40, 20}, c.design);
        const QImage image = Painted(ControlOf<TZxImageButton>(*object));
        EXPECT_EQ(image.pixelColor(20, 10) != kUntouched, c.face);
        int dots = 0;
        for (int x = 0; x < 40; ++x) dots += image.pixelColor(x, 0) == frame;
        EXPECT_EQ(dots > 5 && dots < 40, c.dotted) << dots;
    }
}

// Each row fits a w x h picture into a 100 x 100 box. For example, 400 x 200 proportional is
// scaled by 100 / 400 to 100 x 50. Centred, it is moved down (100 - 50) / 2 = 25. A tall 100 x 400
// becomes 25 x 100 at x = 37, with 37.5 truncated. Without stretch, proportional only shrinks, so
// 50 x 50 keeps its size. With neither flag set, 400 x 200 overflows the box.
TEST(ImageDestRect, FollowsStretchProportionAndCentre) {
    struct Case {
        const char* label;
        int w, h;
        bool stretch, proportional, center;
        QRect expect;
    };
    const Case cases[] = {
        {"wide picture shrunk in proportion", 400, 200, false, true, false, QRect(0, 0, 100, 50)},
        {"and centred", 400, 200, false, true, true, QRect(0, 25, 100, 50)},
        {"tall picture shrunk in proportion", 100, 400, false, true, true, QRect(37, 0, 25, 100)},
        {"small picture not enlarged", 50, 50, false, true, false, QRect(0, 0, 50, 50)},
        {"small picture centred", 50, 30, false, false, true, QRect(25, 35, 50, 30)},
        {"stretched", 50, 30, true, false, false, QRect(0, 0, 100, 100)},
        {"stretched in proportion", 50, 25, true, true, false, QRect(0, 0, 100, 50)},
        {"natural size, larger", 400, 200, false, false, false, QRect(0, 0, 400, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ImageDestRect(c.w, c.h, 100, 100, c.stretch, c.proportional, c.center), c.expect);
    }
}

// The 400 x 200 picture must land in the same (0, 25, 100, 50) rectangle that ImageDestRect gives.
// The pixel above that band must stay kUntouched, so the control paints no background of its own
// there.
TEST_F(ImageControls, ImageDrawsItsPictureInTheDestinationRectangle) {
    TZxImageBlock b;
    b.Proportional = true;
    b.Center = true;
    b.Picture = PictureOf(TGraphicClass::PngImage, Filled(400, 200, Qt::red));
    auto object = Load(otImage, b, {0, 0, 100, 100});
    auto& image = ControlOf<TZxImage>(*object);
    const QImage painted = Painted(image);
    EXPECT_EQ(BoxOf(painted, Qt::red), QRect(0, 25, 100, 50));
    EXPECT_EQ(painted.pixelColor(50, 10), kUntouched);
}

// The bottom-left pixel (0, 9) is blue, so blue becomes the transparent colour. The blue pixel at
// (5, 5) must then vanish as well. The red pixel (1, 1) shows the picture is drawn unscaled from
// the top-left corner.
TEST_F(ImageControls, TransparentBitmapsLoseTheirBottomLeftColour) {
    QImage picture = Filled(10, 10, Qt::red);
    picture.setPixel(0, 9, qRgb(0, 0, 255));
    picture.setPixel(5, 5, qRgb(0, 0, 255));
    TZxImageBlock b;
    b.Transparent = true;
    b.Picture = PictureOf(TGraphicClass::Bitmap, picture);
    auto object = Load(otImage, b, {0, 0, 20, 20});
    const QImage painted = Painted(ControlOf<TZxImage>(*object));
    EXPECT_EQ(painted.pixelColor(5, 5), kUntouched);
    EXPECT_EQ(painted.pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(ImageControls, MetafilesDrawSharpAtTheShownSizeOverTheGround) {
    // a 100 x 50 EMF: a red rectangle at (10, 10)-(40, 30) and a blue line
    // one pixel wide along y = 5
    const QByteArray bytes = emf(emfRecord(39, {1, 0, 0x0000FF, 0}) + emfRecord(37, {1}) + emfRecord(37, {0x80000008}) +
                                 emfRecord(43, {10, 10, 40, 30}) + emfRecord(38, {2, 0, 0, 0, 0xFF0000}) +
                                 emfRecord(37, {2}) + emfRecord(87, {0, 0, 0, 0, 2, (5u << 16) | 50u, (5u << 16) | 90u}));
    // The metafile is parsed once. Each iteration then gives its block a Clone of the graphic
    // rather than the same instance.
    auto metafile = CreateGraphic(TGraphicClass::Metafile);
    ASSERT_TRUE(metafile->LoadFromBytes(bytes));
    // Both transparent settings must give the same result, because a metafile draws only its
    // figures either way.
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        TZxImageBlock b;
        b.Stretch = true;
        b.Transparent = transparent;
        b.Picture = TPicture(metafile->Clone());
        auto object = Load(otImage, b, {0, 0, 300, 150});
        const QImage painted = Painted(ControlOf<TZxImage>(*object));
        // Stretching the 100 x 50 metafile to 300 x 150 scales it by 3, so (10, 10)-(40, 30)
        // becomes x 30, y 30, 90 wide, 60 high.
        EXPECT_EQ(BoxOf(painted, Qt::red), QRect(30, 30, 90, 60));
        // drawn by its figures: the line stays one pixel wide
        EXPECT_EQ(CountOf(painted.copy(200, 0, 1, 40), Qt::blue), 1);
        // the ground around the figures shows through either way
        EXPECT_EQ(painted.pixelColor(200, 100), kUntouched);
    }
}

// AutoSize without a picture keeps the stored 70 x 60 size. Only setting a picture resizes the
// control, here to the picture's 30 x 20.
TEST_F(ImageControls, AutoSizeFollowsThePictureOnly) {
    TZxImageBlock b;
    b.AutoSize = true;
    auto empty = Load(otImage, b, {0, 0, 70, 60});
    auto& image = ControlOf<TZxImage>(*empty);
    EXPECT_EQ(image.size(), QSize(70, 60));
    TZxImageBlock withPicture = b;
    withPicture.Picture = PictureOf(TGraphicClass::PngImage, Filled(30, 20, Qt::red));
    image.SetPicture(withPicture.Picture);
    EXPECT_EQ(image.size(), QSize(30, 20));
}

TEST_F(ImageControls, CanvasOnlyForBitmaps) {
    TZxImageBlock b;
    b.Picture = PictureOf(TGraphicClass::PngImage, Filled(4, 4, Qt::red));
    auto png = Load(otImage, b, {0, 0, 30, 30});
    // ADD_FAILURE is reached only if Canvas returns normally. The catch then checks the message
    // text of the expected exception type.
    try {
        ControlOf<TZxImage>(*png).Canvas();
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Can only modify an image if it contains a bitmap"));
    }

    // without a picture: a new bitmap of the control's size, saved with what was drawn
    auto empty = Load(otImage, TZxImageBlock(), {0, 0, 30, 20});
    auto& image = ControlOf<TZxImage>(*empty);
    // Canvas returns a reference, so drawing on it changes the control's own bitmap. The saved
    // block must then carry a Bitmap-class graphic holding the green pixel at (3, 3).
    QImage& canvas = image.Canvas();
    EXPECT_EQ(canvas.size(), QSize(30, 20));
    canvas.setPixel(3, 3, qRgb(0, 255, 0));
    const TZxImageBlock saved = Saved<TZxImageBlock>(*empty);
    ASSERT_TRUE(saved.Picture.Graphic());
    EXPECT_EQ(saved.Picture.Graphic()->GraphicClass(), TGraphicClass::Bitmap);
    EXPECT_EQ(saved.Picture.Image().pixel(3, 3), qRgb(0, 255, 0));
}

// In design mode an empty image shows the grey dotted frame. With IsRepImage set, it instead shows
// black corner brackets and no grey at all. Outside design mode an empty image paints none of its
// 20 x 20 = 400 pixels.
TEST_F(ImageControls, DesignLookIsTheDottedFrameOrTheReportCornerBrackets) {
    auto object = Load(otImage, TZxImageBlock(), {0, 0, 20, 20}, true);
    auto& image = ControlOf<TZxImage>(*object);
    const QColor frame = ColorToQColor(0x808080);
    EXPECT_NE(BoxOf(Painted(image), frame), QRect());

    image.IsRepImage = true;
    const QImage painted = Painted(image);
    QStringList rows;
    // Samples only the border and inner columns and rows. In the expected pattern, each bracket
    // arm covers 0 to 3 from a corner, but not 4. The arms starting at 16 cover 16 to 19, but not
    // 15.
    for (int y : {0, 1, 3, 4, 15, 16, 18, 19}) {
        QString row;
        for (int x : {0, 1, 3, 4, 15, 16, 18, 19}) row += painted.pixelColor(x, y) == QColor(Qt::black) ? u'#' : u'.';
        rows << row;
    }
    // columns and rows 0, 1, 3, 4, 15, 16, 18, 19
    EXPECT_EQ(rows, (QStringList{"###..###", "#......#", "#......#", "........", "........", "#......#",
                                 "#......#", "###..###"}));
    EXPECT_EQ(BoxOf(painted, frame), QRect());

    // Frees the design-mode control before a running one is loaded in the same rectangle.
    object.reset();
    auto running = Load(otImage, TZxImageBlock(), {0, 0, 20, 20}, false);
    EXPECT_EQ(CountOf(Painted(ControlOf<TZxImage>(*running)), kUntouched), 400);
}
