// The image list editor: flattening onto the transparent colour, adding,
// deleting, moving and exporting images.

#include "dialogs/image_list_editor_form.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

namespace {
using ImageListEditor = ModalTest;
// Drives the image list editor through scripted modal runs of EditImageList, which takes a
// TImageList and a transparent colour and returns whether OK confirmed a change. Each test builds
// its list with listOf from solid 32 x 32 images and scripts TImageListEditorForm in a ThenOn
// callback. It then checks the form's working copy, through Images() and ListView1, and the list
// after the dialog closes. Added files are scaled to the list size with transparency kept, while
// an export flattens transparent pixels onto the transparent colour.
constexpr TColor kFuchsia = 0xFF00FF;  // BGR: red and blue full

QImage solid(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TImageList listOf(std::initializer_list<QColor> colors) {
    TImageList list;
    // Width and Height match the 32 x 32 images below, and pictures added later are scaled to this
    // size.
    list.Width = list.Height = 32;
    for (const QColor& c : colors) list.Images.push_back(solid(32, 32, c));
    return list;
}
} // namespace

TEST_F(ImageListEditor, AddedPicturesAreScaledWithTheirTransparentPixels) {
    QTemporaryDir dir;
    // a 48 x 48 picture: its left half transparent
    QImage picture = solid(48, 48, Qt::green);
    // Columns 0 to 23 are cleared, the left half of the 48-wide picture.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 24; ++x) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QString png = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString ico = dir.filePath(QStringLiteral("i.ico"));
    ASSERT_TRUE(solid(16, 16, Qt::blue).save(ico, "ICO"));
    const QString notPicture = dir.filePath(QStringLiteral("n.png"));
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture here");
    f.close();

    TImageList list = listOf({});
    // One error is expected, raised by the file that holds no picture.
    TestDialogs().Expect(QStringLiteral("Error"));
    Modal().ThenOn<TImageListEditorForm>([&](TImageListEditorForm& form) {
        EXPECT_TRUE(form.AddFile(png));
        EXPECT_TRUE(form.AddFile(ico));
        EXPECT_FALSE(form.AddFile(notPicture));  // the earlier images stay
        EXPECT_EQ(form.Images().size(), 2u);
        form.OkButton->click();
    });
    EXPECT_TRUE(EditImageList(list, kFuchsia));
    ASSERT_EQ(list.Images.size(), 2u);
    const QImage& scaled = list.Images[0];
    EXPECT_EQ(scaled.size(), QSize(32, 32));
    // Scaling 48 to 32 maps x = 4 to source column 6, inside the cleared half, and x = 28 to
    // column 42, inside the green half.
    EXPECT_EQ(qAlpha(scaled.pixel(4, 16)), 0);     // the transparent half stays transparent
    EXPECT_EQ(QColor(scaled.pixel(28, 16)), QColor(Qt::green));
    EXPECT_EQ(QColor(list.Images[1].pixel(16, 16)), QColor(Qt::blue));  // the icon stretched to 32 x 32
}

TEST_F(ImageListEditor, DeleteRenumbersAndDragsMoveImages) {
    TImageList list = listOf({Qt::red, Qt::green, Qt::blue});
    Modal().ThenOn<TImageListEditorForm>([](TImageListEditorForm& form) {
        form.ListView1->setCurrentRow(0);
        // Deleting row 0 leaves red gone and the captions renumbered 0 and 1 rather than keeping 1
        // and 2.
        form.DeleteButton->click();
        ASSERT_EQ(form.ListView1->count(), 2);
        EXPECT_EQ(form.ListView1->item(0)->text(), QStringLiteral("0"));
        EXPECT_EQ(form.ListView1->item(1)->text(), QStringLiteral("1"));
        form.MoveImage(1, 1);  // onto itself: nothing
        EXPECT_EQ(QColor(form.Images()[0].pixel(0, 0)), QColor(Qt::green));
        // Moving index 1 (blue) to 0 swaps the two, and the selection follows the moved image to
        // row 0.
        form.MoveImage(1, 0);
        EXPECT_EQ(form.ListView1->currentRow(), 0);
        EXPECT_EQ(QColor(form.Images()[0].pixel(0, 0)), QColor(Qt::blue));
        form.OkButton->click();
    });
    EXPECT_TRUE(EditImageList(list, kFuchsia));
    ASSERT_EQ(list.Images.size(), 2u);
    EXPECT_EQ(QColor(list.Images[0].pixel(0, 0)), QColor(Qt::blue));
    // The list written back keeps the order from the move: blue, then green.
    EXPECT_EQ(QColor(list.Images[1].pixel(0, 0)), QColor(Qt::green));
}

TEST_F(ImageListEditor, OkWithoutAChangeReportsNone) {
    TImageList list = listOf({Qt::red, Qt::green});
    // A transparent pixel that an export flattens; the list must still hold it after the dialog
    // closes.
    list.Images[0].setPixel(3, 3, qRgba(0, 0, 0, 0));
    const std::vector<QImage> before = list.Images;
    // The save dialog is cancelled, so the export writes nothing.
    TestDialogs().ExpectSaveFileCancel();
    Modal().ThenOn<TImageListEditorForm>([](TImageListEditorForm& form) {
        form.ListView1->setCurrentRow(1);
        form.ExportButton->click();  // an export is no change
        form.OkButton->click();
    });
    EXPECT_FALSE(EditImageList(list, kFuchsia));
    // The images are compared pixel for pixel, the transparent one included.
    EXPECT_EQ(list.Images, before);
}

TEST_F(ImageListEditor, CancelKeepsTheListAndExportWritesABitmap) {
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("out.bmp"));
    TImageList list = listOf({Qt::red});
    list.Images[0].setPixel(0, 0, qRgba(0, 0, 0, 0));
    TestDialogs().ExpectSaveFile(bmp);
    Modal().ThenOn<TImageListEditorForm>([](TImageListEditorForm& form) {
        form.ListView1->setCurrentRow(0);
        form.ExportButton->click();
        // Clear empties the working copy, but Cancel discards it, so the list keeps its one image.
        form.ClearButton->click();
        form.CancelButton->click();
    });
    EXPECT_FALSE(EditImageList(list, kFuchsia));
    EXPECT_EQ(list.Images.size(), 1u);
    // The export is read back as a BMP of the list's 32 x 32 size.
    const QImage exported(bmp, "BMP");
    ASSERT_EQ(exported.size(), QSize(32, 32));
    EXPECT_EQ(QColor(exported.pixel(0, 0)), QColor(255, 0, 255));  // the masked pixel in the transparent colour
    // Opaque pixels keep their own colour in the export.
    EXPECT_EQ(QColor(exported.pixel(5, 5)), QColor(Qt::red));
}
