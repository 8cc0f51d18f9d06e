// Save As in the rich text and picture editors and the image list's export,
// when the file cannot be written: the error box, and nothing left behind.

#include "dialogs/image_editor_form.h"
#include "dialogs/image_list_editor_form.h"
#include "dialogs/rich_editor_form.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <functional>

namespace {
using SaveAsFailures = ModalTest;

// Lists every entry, hidden and system ones included but not . and .., so any leftover temporary
// or partial file shows up in the comparison.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}
} // namespace

// Each of three editors is driven through Save As against two unwritable targets. Every run must
// show an error naming the target and leave the temporary folder as it was.
TEST_F(SaveAsFailures, ShowTheErrorAndLeaveNothing) {
    const struct {
        const char* what;
        std::function<void()> run;  // opens the editor, saves, cancels
    } editors[] = {
        {"rich text",
         [this] {
             QTextEdit control;
             control.setPlainText(QStringLiteral("text"));
             Modal().ThenOn<TRichEditorForm>([](TRichEditorForm& f) {
                 f.SaveButton->click();
                 f.CancelButton->click();
             });
             // The save failed and the dialog was cancelled, so the call reports no change.
             EXPECT_FALSE(EditRichText(&control));
         }},
        {"picture",
         [this] {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::blue);
             TPicture picture(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, image)));
             Modal().ThenOn<TImageEditorForm>([](TImageEditorForm& f) {
                 f.SaveButton->click();
                 f.CancelButton->click();
             });
             // Only the save fails here, and Cancel means the picture edit also reports false.
             EXPECT_FALSE(EditImage(picture, false));
         }},
        {"image list export",
         [this] {
             TImageList list;
             list.Width = list.Height = 16;
             QImage image(16, 16, QImage::Format_ARGB32);
             image.fill(Qt::red);
             list.Images.push_back(image);
             Modal().ThenOn<TImageListEditorForm>([](TImageListEditorForm& f) {
                 f.ListView1->setCurrentRow(0);
                 f.ExportButton->click();
                 f.CancelButton->click();
             });
             EXPECT_FALSE(EditImageList(list, 0xFF00FF));
         }},
    };
    for (const auto& editor : editors) {
        // A fresh temporary folder for each editor keeps one editor's leftovers out of the next
        // editor's check.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
        // a folder where the file should go, and a folder that is not there
        for (const QString& target : {dir.filePath(QStringLiteral("taken")), dir.filePath(QStringLiteral("gone/file"))}) {
            // The trace names the editor and the target, so a failure shows which of the six
            // combinations broke.
            SCOPED_TRACE(testing::Message() << editor.what << " to " << target.toStdString());
            // The answers are queued before the run: the save dialog returns the target, then an
            // Error box is expected.
            TestDialogs().ExpectSaveFile(target);
            TestDialogs().Expect(QStringLiteral("Error"));
            editor.run();
            ASSERT_FALSE(TestDialogs().Shown().empty());
            // The last box shown is the error, and its text must contain the full target path.
            EXPECT_TRUE(TestDialogs().Shown().back().Text.contains(target)) << TestDialogs().Shown().back().Text.toStdString();
            // Only the pre-made folder remains at the top level and it stays empty. So neither
            // target produced a file or a partial write.
            EXPECT_EQ(entries(dir.path()), QStringList{"taken"});
            EXPECT_TRUE(entries(dir.filePath(QStringLiteral("taken"))).isEmpty());
        }
    }
}
