// The menu strip at the top of the design surface: shown only while the
// page's main menu has items, the page lying below it, and painted as the
// items' bitmaps and captions on the menu colour with a white bottom line.

#include "tests/support/test_paths.h"
#include "platform/colors.h"
#include "platform/graphics.h"
#include "tests/designer/surface_fixture.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>

class MenuStrip : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        savedHeight = DesignerMenuHeight;
        // taller than a plain menu bar, so the page form's own bar shows
        // whether it follows the strip
        DesignerMenuHeight = 30;
        if (!Page().MainMenu) Page().MainMenu = std::make_unique<TMenuItem>();
    }
    void TearDown() override {
        DesignerMenuHeight = savedHeight;
        SurfaceTest::TearDown();
    }
    TMenuItem& AddItem(const QString& caption, const QColor& bitmap = {}) {
        TMenuItem& item = Page().MainMenu->Add();
        item.Caption = caption;
        if (bitmap.isValid()) {
            // a small picture, which the strip stretches to 16 x 16
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(bitmap);
            item.Bitmap = GraphicFromImage(TGraphicClass::Bitmap, image);
        }
        return item;
    }
    void Apply() {
        Page().RefreshMenuBar();
        Surface().UpdateForm();
    }
    // The strip as the surface shows it.
    QImage Strip() {
        const QRect strip = Surface().ScrollBox1->geometry();
        return Surface().grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage StripWithCaption(const QString& caption) {
        Page().MainMenu->Clear();
        AddItem(caption);
        Apply();
        return Strip();
    }

    int32_t savedHeight = 0;
};

TEST_F(MenuStrip, ShownWithItemsAndThePageLiesBelowIt) {
    Apply();
    const QPoint top = At(0, 0);
    EXPECT_FALSE(Surface().ScrollBox1->isVisibleTo(&Surface()));
    EXPECT_EQ(Surface().PartAt(QPoint(5, 2)), TEditForm::TSurfacePart::Page);

    AddItem(QStringLiteral("&File"));
    Apply();
    EXPECT_TRUE(Surface().ScrollBox1->isVisibleTo(&Surface()));
    EXPECT_EQ(Surface().ScrollBox1->geometry(), QRect(0, 0, Surface().width(), 30));
    // the page form's own bar has the strip's height, so the page moves down
    // by exactly the strip
    ASSERT_NE(Page().menuWidget(), nullptr);
    EXPECT_TRUE(Page().menuWidget()->isVisibleTo(&Page()));
    EXPECT_EQ(Page().menuWidget()->height(), 30);
    EXPECT_EQ(At(0, 0), top + QPoint(0, 30));
    EXPECT_EQ(Surface().PartAt(QPoint(5, 2)), TEditForm::TSurfacePart::MenuBar);
    EXPECT_EQ(Surface().PartAt(QPoint(5, 29)), TEditForm::TSurfacePart::MenuBar);
    // a press on the strip reaches the surface, which opens the menu editor
    EXPECT_EQ(Surface().childAt(QPoint(5, 2)), nullptr);

    // an object at the page's top edge is hit, selected and dragged below the strip
    TZxObject* b = Add(otStandardButton, QRect(0, 0, 97, 25));
    EXPECT_EQ(Surface().ObjectBounds(*b).topLeft(), At(0, 0));
    Click(Centre(*b));
    EXPECT_TRUE(b->Selected);
    Press(Centre(*b));
    MoveTo(Centre(*b) + QPoint(20, 20));
    Release(Centre(*b) + QPoint(20, 20));
    EXPECT_EQ(TEditForm::ObjectRect(*b).topLeft(), QPoint(16, 16));
    const QImage shown = Surface().grab().toImage();
    EXPECT_EQ(shown.pixelColor(Handle(*b, 5)), QColor(0x80, 0x80, 0x80));

    // a menu emptied again hides both
    Page().MainMenu->Clear();
    Apply();
    EXPECT_FALSE(Surface().ScrollBox1->isVisibleTo(&Surface()));
    EXPECT_FALSE(Page().menuWidget()->isVisibleTo(&Page()));
    EXPECT_EQ(At(0, 0), top);
}

TEST_F(MenuStrip, PaintsBitmapsAndCaptionsOnTheMenuColour) {
    AddItem(QStringLiteral("&File"), Qt::red);
    AddItem(QStringLiteral("Hidden"), Qt::blue).Visible = false;
    AddItem(QString(), Qt::green);
    Apply();
    const QImage strip = Strip();
    ASSERT_EQ(strip.size(), QSize(Surface().width(), 30));
    const int w = strip.width();

    // the white line along the bottom row, the menu colour where nothing is
    for (int x : {0, w / 2, w - 1}) EXPECT_EQ(strip.pixelColor(x, 29), QColor(Qt::white)) << x;
    EXPECT_EQ(strip.pixelColor(w - 2, 1), ColorToQColor(clMenu));
    EXPECT_EQ(strip.pixelColor(w - 2, 28), ColorToQColor(clMenu));

    // the first bitmap fills 16 x 16 from x 0, centred: rows 7 to 22
    const auto isRed = [&](int x, int y) { return strip.pixelColor(x, y) == QColor(Qt::red); };
    EXPECT_TRUE(isRed(0, 7) && isRed(15, 7) && isRed(0, 22) && isRed(15, 22));
    EXPECT_FALSE(isRed(16, 14) || isRed(0, 6) || isRed(0, 23));

    // the caption "File" after 5 pixels, then the empty one as a blank: the
    // third item's bitmap starts after both gaps; the hidden item takes no room
    const QFontMetrics metrics(QApplication::font("QMenuBar"));
    const int green = 16 + 5 + metrics.horizontalAdvance(QStringLiteral("File")) + 5;
    EXPECT_EQ(strip.pixelColor(green, 7), QColor(Qt::green));
    EXPECT_EQ(strip.pixelColor(green + 15, 22), QColor(Qt::green));
    EXPECT_NE(strip.pixelColor(green - 1, 14), QColor(Qt::green));
    EXPECT_NE(strip.pixelColor(green + 16, 14), QColor(Qt::green));
    int blue = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < w; ++x) blue += strip.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_EQ(blue, 0);

    // the caption's ink lies between the first bitmap and the third,
    // vertically centred
    const int textTop = (30 - metrics.height()) / 2;
    int inkTop = 30, inkBottom = -1;
    for (int y = 0; y < 29; ++y)
        for (int x = 16; x < green; ++x)
            if (qGray(strip.pixel(x, y)) < 100) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    ASSERT_GE(inkBottom, 0);
    EXPECT_GE(inkTop, textTop);
    EXPECT_LT(inkBottom, textTop + metrics.height());

    EXPECT_TRUE(QDir().mkpath(QuellScreenshotDir()));
    Surface().grab().save(QuellScreenshotDir() + QStringLiteral("/surface_menu_strip.png"));
}

// The strip shows a caption as the running menu does: an access-key "&" is
// not shown, "&&" shows one "&".
TEST_F(MenuStrip, CaptionsShowAsTheMenuShowsThem) {
    const QImage plain = StripWithCaption(QStringLiteral("File"));
    for (const QString& caption : {QStringLiteral("&File"), QStringLiteral("Fi&le")})
        EXPECT_TRUE(StripWithCaption(caption) == plain) << caption.toStdString();
    EXPECT_FALSE(StripWithCaption(QStringLiteral("Edit")) == plain);
    const QImage literal = StripWithCaption(QStringLiteral("&&File"));
    EXPECT_FALSE(literal == plain);
    EXPECT_TRUE(literal == StripWithCaption(QStringLiteral("&&F&ile")));
}
