// The picture editor: where the preview sits, what OK reports, and the
// icon-only mode.

#include "tests/support/test_paths.h"
#include "dialogs/fit_preview.h"
#include "dialogs/image_editor_form.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
using ImageEditor = ModalTest;

// Exercises the picture editor dialog through scripted modal runs. FitPreview is checked on its
// own as a pure function. Each TEST_F sets up the file and message dialogs it expects on
// TestDialogs, then registers a callback with Modal().ThenOn that drives the open
// TImageEditorForm. It then calls EditImage, whose result says whether OK took a loaded or cleared
// picture. writeImage makes red files on disk to load, and pictureOf makes blue in-memory pictures
// to start from.
QString writeImage(const QTemporaryDir& dir, const QString& name, const char* format, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; the format is streamed so a failed save names the writer that failed.
    EXPECT_TRUE(image.save(path, format)) << format;
    return path;
}

TPicture pictureOf(TGraphicClass cls, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The shared_ptr takes ownership of the graphic GraphicFromImage returns, and the TPicture
    // holds it as const.
    return TPicture(std::shared_ptr<const TGraphic>(GraphicFromImage(cls, image)));
}
} // namespace

TEST(FitPreview, PlacesEachCase) {
    struct Case {
        int w, h;
        TPreviewPlace place;
    };
    // Each place is left, top, width and height inside a 200 by 200 area, plus a flag set whenever
    // the picture had to shrink; e.g. 400 x 300 scales by 200/400 to 200 x 150 and is centred at
    // top (200 − 150) / 2 = 25.
    const std::vector<Case> cases = {
        {100, 50, {0, 0, 200, 200, false}},   // fits: the whole area, drawn centred at its own size
        {400, 100, {0, 75, 200, 50, true}},   // too wide
        {100, 400, {75, 0, 50, 200, true}},   // too tall
        {400, 300, {0, 25, 200, 150, true}},  // both, limited by the width
        {300, 400, {25, 0, 150, 200, true}},  // both, limited by the height
        {201, 3, {0, 99, 200, 2, true}},      // Trunc: 3 × 200 / 201 is 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The same 200 by 200 area is used for every case, so each expected place can be checked
        // by hand against it.
        EXPECT_EQ(FitPreview(c.w, c.h, 200, 200), c.place);
    }
}

// Four dialog runs on one picture: the result stays false through Save As and through a Cancel,
// and turns true only when OK confirms a load or a clear.
TEST_F(ImageEditor, ReportsAChangeOnlyAfterLoadOrClear) {
    QTemporaryDir dir;
    const QString png = writeImage(dir, QStringLiteral("a.png"), "PNG", 400, 100);
    const QString savedAs = dir.filePath(QStringLiteral("copy.bmp"));
    TPicture picture = pictureOf(TGraphicClass::Bitmap, 10, 20);
    // Snapshot of the starting graphic, used below to check both what Save As wrote and that
    // Cancel left the picture alone.
    const QByteArray before = picture.Graphic()->Bytes();

    // Save As alone changes nothing
    TestDialogs().ExpectSaveFile(savedAs);
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        EXPECT_EQ(f.InfoLabel->text(), QStringLiteral("Bitmap  [10 X 20]"));
        f.SaveButton->click();
        f.OkButton->click();
    });
    EXPECT_FALSE(EditImage(picture, false));
    QFile saved(savedAs);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file must equal the graphic's own bytes, whatever the extension of the chosen
    // name.
    EXPECT_EQ(saved.readAll(), before);

    // Cancel after a load keeps the picture
    TestDialogs().ExpectOpenFile(png);
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        f.LoadButton->click();
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditImage(picture, false));
    // The loaded PNG was dropped on Cancel, so the graphic still has its first bytes.
    EXPECT_EQ(picture.Graphic()->Bytes(), before);

    // OK after a load takes it, shown shrunk into the preview
    TestDialogs().ExpectOpenFile(png);
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        f.LoadButton->click();
        // The info label is already updated before OK, showing the loaded class and its pixel
        // size.
        EXPECT_EQ(f.InfoLabel->text(), QStringLiteral("PngImage  [400 X 100]"));
        const TPreviewPlace place = FitPreview(400, 100, f.BoxW, f.BoxH);
        // The preview label's geometry must be exactly what FitPreview gives for 400 x 100 in the
        // form's box, the too-wide case.
        EXPECT_EQ(f.Image1->geometry(), QRect(place.Left, place.Top, place.Width, place.Height));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditImage(picture, false));
    // The graphic class follows the loaded file, so the Bitmap became a PngImage.
    EXPECT_EQ(picture.Graphic()->GraphicClass(), TGraphicClass::PngImage);

    // Clear then OK empties it
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        f.ClearButton->click();
        // After Clear the label reads "[None]", and Save is disabled because there is nothing to
        // write.
        EXPECT_EQ(f.InfoLabel->text(), QStringLiteral("[None]"));
        EXPECT_FALSE(f.SaveButton->isEnabled());
        f.OkButton->click();
    });
    EXPECT_TRUE(EditImage(picture, false));
    EXPECT_FALSE(picture.HasGraphic());
}

TEST_F(ImageEditor, ABadFileGivesAnErrorAndKeepsThePreview) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.ico"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // an icon directory that claims images it does not hold
    f.write(QByteArray::fromHex("00000100ff00") + QByteArray(10, '\xff'));
    f.close();
    TPicture picture = pictureOf(TGraphicClass::Bitmap, 4, 4);
    TestDialogs().ExpectOpenFile(bad);
    // The error box is expected after the open dialog, the order in which the failed load raises
    // them.
    TestDialogs().Expect(QStringLiteral("Error"));
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& form) {
        form.LoadButton->click();
        // A failed load must not mark the form changed or replace the preview, so the label still
        // shows the original 4 x 4 bitmap.
        EXPECT_FALSE(form.Changed);
        EXPECT_EQ(form.InfoLabel->text(), QStringLiteral("Bitmap  [4 X 4]"));
        form.OkButton->click();
    });
    // OK after only a failed load reports no change.
    EXPECT_FALSE(EditImage(picture, false));
}

TEST_F(ImageEditor, IconOnlyModeRefusesOtherPictures) {
    QTemporaryDir dir;
    const QString bmp = writeImage(dir, QStringLiteral("b.bmp"), "BMP", 16, 16);
    const QString ico = writeImage(dir, QStringLiteral("i.ico"), "ICO", 16, 16);
    TPicture picture;
    TestDialogs().ExpectOpenFile(bmp);
    // Three dialogs in the order the two loads raise them: the BMP is opened and refused, then the
    // ICO is opened.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The image is not an icon."));
    TestDialogs().ExpectOpenFile(ico);
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        f.LoadButton->click();
        f.OkButton->click();
        // The first OK does not close the form while the refused BMP was the last load; the second
        // OK, after the ICO, does.
        EXPECT_TRUE(f.isVisible());  // still open
        f.LoadButton->click();
        f.OkButton->click();
    });
    EXPECT_TRUE(EditImage(picture, true));
    EXPECT_EQ(picture.Graphic()->GraphicClass(), TGraphicClass::Icon);
    // Icon-only mode restricts the very first open dialog to .ico files.
    EXPECT_EQ(TestDialogs().OpenDialogsShown().front().Filter, QStringLiteral("Icons (*.ico)|*.ico"));

    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        f.ClearButton->click();
        f.OkButton->click();
    });
    EXPECT_TRUE(EditImage(picture, true));
    // Clearing is still accepted in icon-only mode and empties the picture.
    EXPECT_FALSE(picture.HasGraphic());
}

TEST_F(ImageEditor, PreviewLiesOnTheCheckerboard) {
    TPicture picture;
    Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
        // The scroll box is grabbed without a picture, so the samples see only the background.
        const QImage shot = f.ScrollBox->grab().toImage();
        // Two samples on the diagonal share the grey, while the one beside them is white, so the
        // squares alternate.
        EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(QColor(shot.pixel(10, 2)), QColor(Qt::white));
        EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(0xC0, 0xC0, 0xC0));
        // QImage::save does not create missing folders, so the screenshot folder is made first.
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/image_editor.png"));
        f.CancelButton->click();
    });
    // Cancel without any change reports false.
    EXPECT_FALSE(EditImage(picture, false));
}
