/*
 * Tests the two open-file pickers against a scripted dialog service, the filter string each one
 * passes, and FileFilterToQt, which turns "description|patterns" pairs into Qt's ";;"-separated
 * filter form. Each picker writes the chosen path into its argument only when the dialog is
 * confirmed. The service left unscripted cancels and logs the dialog to stderr.
 */
#include "model/file_pickers.h"
#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

class FilePickers : public DialogTest {};

// Each picker is checked once confirmed and once cancelled. A cancel returns false and leaves the
// argument as it was, here still the path chosen in the confirmed step.
TEST_F(FilePickers, ConfirmedDialogGivesTheChosenFile) {
    const struct {
        const char* what;
        bool (*select)(QString&);
        const QString& filter;
    } cases[] = {
        {"rich text", SelectRichTextFile, RichTextFileFilter},
        {"picture", SelectPictureFile, PictureFileFilter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded dialogs are cleared per case, so the count of one covers only this picker's
        // confirmed dialog.
        TestDialogs().Reset();
        TestDialogs().ExpectOpenFile("/home/ann/chosen.file");
        QString fileName = "before";
        EXPECT_TRUE(c.select(fileName));
        EXPECT_EQ(fileName, QStringLiteral("/home/ann/chosen.file"));
        ASSERT_EQ(TestDialogs().OpenDialogsShown().size(), 1u);
        EXPECT_EQ(TestDialogs().OpenDialogsShown()[0].Filter, c.filter);

        TestDialogs().ExpectOpenFileCancel();
        EXPECT_FALSE(c.select(fileName));
        EXPECT_EQ(fileName, QStringLiteral("/home/ann/chosen.file"));
    }
}

TEST_F(FilePickers, RichTextDialogOffersRichTextAndTextFiles) {
    EXPECT_EQ(RichTextFileFilter, QStringLiteral("Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt"));
    EXPECT_EQ(FileFilterToQt(RichTextFileFilter), QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)"));
}

TEST_F(FilePickers, PictureDialogOffersEveryPictureKindFirst) {
    // Section 0 of the ";;" split is the first filter entry, which must list every picture
    // extension on its own.
    const QString all = FileFilterToQt(PictureFileFilter).section(QStringLiteral(";;"), 0, 0);
    for (const char* ext : {"bmp", "jpg", "jpeg", "png", "gif", "ico", "wmf", "emf", "tif"}) {
        SCOPED_TRACE(ext);
        EXPECT_TRUE(all.contains(QStringLiteral("*.%1").arg(QLatin1String(ext)))) << all.toStdString();
    }
}

// In the worked rows, ";" between patterns becomes a space, and a space after ";" is dropped. A
// description without patterns ("Odd|", "Odd") yields nothing, as does a trailing unpaired "B". An
// empty description leaves just "(*.txt)".
TEST(FileFilterToQt, ConvertsPairs) {
    const struct {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"", ""},
        {"Projects (*.zqm)|*.zqm", "Projects (*.zqm)"},
        {"Pictures (*.png;*.bmp)|*.png;*.bmp", "Pictures (*.png *.bmp)"},
        {"Pictures|*.png; *.bmp", "Pictures (*.png *.bmp)"},
        {"Images (new)|*.png", "Images (new) (*.png)"},
        {"|*.txt", "(*.txt)"},
        {"Odd|", ""},
        {"Odd", ""},
        {"A|*.a|B", "A (*.a)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(FileFilterToQt(QString::fromLatin1(c.filter)), QString::fromLatin1(c.qt));
    }
}

// The scripted service is swapped for an AutoDialogService and put back before the checks, so the
// rest of the test runs against it again. The captured stderr line names the dialog kind and the
// raw filter.
TEST_F(FilePickers, UnscriptedServicesCancel) {
    auto previous = SetDialogService(std::make_unique<AutoDialogService>());
    QString fileName = "before";
    testing::internal::CaptureStderr();
    const bool chosen = SelectRichTextFile(fileName);
    const std::string err = testing::internal::GetCapturedStderr();
    SetDialogService(std::move(previous));
    EXPECT_FALSE(chosen);
    EXPECT_EQ(fileName, QStringLiteral("before"));
    EXPECT_EQ(err, "[Open] file dialog (Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt) cancelled\n");

    // Even with AllowAny, a dialog that has no scripted answer ends as a cancel, so the picker
    // returns false.
    TestDialogs().AllowAny();
    EXPECT_FALSE(SelectPictureFile(fileName));
}

} // namespace
