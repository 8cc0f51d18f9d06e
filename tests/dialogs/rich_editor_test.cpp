// The rich text editor: one instance, RTF in and out, the tool bar's
// formatting and what OK reports.

#include "tests/support/test_paths.h"
#include "dialogs/rich_editor_form.h"
#include "platform/rtf.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextList>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

namespace {
using RichEditor = ModalTest;

// A control holding RTF with a word the reader does not know.
void loadSample(QTextEdit& control) {
    ASSERT_TRUE(RtfToDocument(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello \\madeup7 world\\par}"),
                              *control.document()));
}
} // namespace

// OK with no edit and Cancel after an edit must both return false and keep the control's RTF
// exactly as it was. A null control is refused with false.
TEST_F(RichEditor, UntouchedOkAndCancelLeaveTheControlAlone) {
    QTextEdit control;
    loadSample(control);
    // The snapshot is taken after loading, so the final comparison measures only what the dialog
    // writes back, not the loader's own round trip.
    const QByteArray before = DocumentToRtf(*control.document());
    Modal().ThenOn<TRichEditorForm>([](TRichEditorForm& f) {
        // The space after the unknown control word is RTF's delimiter and belongs to that word, so
        // the text shows a single space between the two words.
        EXPECT_EQ(f.Editor->toPlainText(), QStringLiteral("Hello world"));
        f.OkButton->click();
    });
    // Pressing OK without any change still counts as no edit.
    EXPECT_FALSE(EditRichText(&control));
    Modal().ThenOn<TRichEditorForm>([](TRichEditorForm& f) {
        // An edit followed by Cancel must leave the control's document untouched.
        f.PanelClearButton->click();
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditRichText(&control));
    EXPECT_EQ(DocumentToRtf(*control.document()), before);
    EXPECT_FALSE(EditRichText(nullptr));
}

// Alt+X closes the dialog as Rejected even after everything was made bold, so the bold never
// reaches the control.
TEST_F(RichEditor, AltXClosesWithoutTakingTheChanges) {
    QTextEdit control;
    loadSample(control);
    const QByteArray before = DocumentToRtf(*control.document());
    Modal().ThenOn<TRichEditorForm>([](TRichEditorForm& f) {
        f.Editor->selectAll();
        f.BoldButton->click();
        // Qt delivers window shortcuts only to the active window, so the form is activated and
        // awaited before the key is sent. Without this, Alt+X could be ignored and the checks
        // below would fail.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.Editor, Qt::Key_X, Qt::AltModifier);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    });
    EXPECT_FALSE(EditRichText(&control));
    EXPECT_EQ(DocumentToRtf(*control.document()), before);
}

// Bold on the first word, centring and a bullet list all have to survive the trip through RTF into
// the control. A second opening must then show these attributes on the toolbar.
TEST_F(RichEditor, BoldAlignmentAndBulletsReachTheControlThroughRtf) {
    QTextEdit control;
    loadSample(control);
    TRichEditorForm* first = nullptr;
    Modal().ThenOn<TRichEditorForm>([&first](TRichEditorForm& f) {
        // The pointer is kept so the second run can check that the very same form instance is
        // reused.
        first = &f;
        QTextCursor cursor = f.Editor->textCursor();
        // Positions 0 to 5 select "Hello", and a non-empty selection is what enables Cut.
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        f.Editor->setTextCursor(cursor);
        EXPECT_TRUE(f.CutButton->isEnabled());
        f.BoldButton->click();
        f.CenterAlign->click();
        f.BulletsButton->click();
        f.OkButton->click();
    });
    EXPECT_TRUE(EditRichText(&control));
    const QTextBlock block = control.document()->firstBlock();
    EXPECT_EQ(block.text(), QStringLiteral("Hello world"));
    EXPECT_TRUE(block.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_NE(block.textList(), nullptr);
    QTextCursor probe(control.document());
    // QTextCursor::charFormat reports the character before the position. Position 2 therefore lies
    // inside the bold "Hello" and position 8 inside the unbolded "world".
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    probe.setPosition(8);
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);

    // the same instance opens again, and shows the selection's attributes
    Modal().ThenOn<TRichEditorForm>([first](TRichEditorForm& f) {
        EXPECT_EQ(&f, first);
        QTextCursor cursor = f.Editor->textCursor();
        // Position 1 sits inside the bold word, so the buttons must reflect the formatting written
        // back on the first run.
        cursor.setPosition(1);
        f.Editor->setTextCursor(cursor);
        EXPECT_TRUE(f.BoldButton->isChecked());
        EXPECT_TRUE(f.CenterAlign->isChecked());
        EXPECT_TRUE(f.BulletsButton->isChecked());
        // mkpath creates the screenshot folder when it is absent. The grab is only saved, never
        // compared.
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/rich_editor.png"));
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditRichText(&control));
}

// A non-numeric size shows the error and leaves the document unmodified. A valid size of 20
// applies to the whole selection and reaches the control.
TEST_F(RichEditor, ASizeThatIsNoNumberChangesNothing) {
    QTextEdit control;
    loadSample(control);
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("'big' is not a valid integer value."));
    Modal().ThenOn<TRichEditorForm>([](TRichEditorForm& f) {
        f.Editor->selectAll();
        f.FontSize->setText(QStringLiteral("big"));
        // setText does not emit editingFinished, so the signal is emitted by hand to run the size
        // handler.
        emit f.FontSize->editingFinished();
        EXPECT_FALSE(f.Editor->document()->isModified());
        f.FontSize->setText(QStringLiteral("20"));
        emit f.FontSize->editingFinished();
        // The point size is a floating value, so it is rounded before it is compared.
        EXPECT_EQ(qRound(f.Editor->textCursor().charFormat().fontPointSize()), 20);
        f.OkButton->click();
    });
    EXPECT_TRUE(EditRichText(&control));
    QTextCursor probe(control.document());
    // Position 3 lies inside "Hello", which the select-all covered.
    probe.setPosition(3);
    EXPECT_EQ(qRound(probe.charFormat().fontPointSize()), 20);
}
