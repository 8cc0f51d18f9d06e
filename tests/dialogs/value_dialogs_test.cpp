// The text, mask and frame dialogs: what comes back after OK, Cancel and no
// change, and the text editor's files.

#include "dialogs/mask_form.h"
#include "dialogs/report_frame_form.h"
#include "model/kinds/report_elements.h"
#include "platform/streams.h"
#include "dialogs/text_editor_form.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {
using ValueDialogs = ModalTest;

// Serialises any block that has SaveToStream, so two blocks can be compared byte for byte.
template <typename B> QByteArray blockBytes(const B& block) {
    TMemoryStream stream;
    block.SaveToStream(stream);
    return stream.Bytes();
}

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    // Returns empty bytes when the file cannot be opened, so a missing saved file shows up as a
    // failed comparison rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    // A failing ASSERT inside this void helper only returns from the helper, and the calling test
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// The text editor returns true only after an edit, even one that was undone. The text then comes
// back with every line ended by CR LF. Cancel, or OK with no edit, leaves the string as given.
TEST_F(ValueDialogs, TextEditorReturnsLinesEndedByCrLfOnlyAfterAChange) {
    struct Case {
        const char* name;
        std::function<void(TTextEditorForm&)> work;
        bool ok;
        bool result;
        QString text;
    };
    const std::vector<Case> cases = {
        {"ok unchanged", [](TTextEditorForm&) {}, true, false, QStringLiteral("a")},
        {"type and delete",
         [](TTextEditorForm& f) {
             // Typing "b" and deleting it restores the text but still counts as a change. The
             // result therefore becomes "a\r\n", with the line ending added.
             f.Memo1->moveCursor(QTextCursor::End);
             f.Memo1->insertPlainText(QStringLiteral("b"));
             f.Memo1->textCursor().deletePreviousChar();
         },
         true, true, QStringLiteral("a\r\n")},
        {"clear", [](TTextEditorForm& f) { f.ClearButton->click(); }, true, true, QString()},
        {"cancel after change", [](TTextEditorForm& f) { f.Memo1->setPlainText(QStringLiteral("x")); }, false, false,
         QStringLiteral("a")},
    };
    // Each case gets a fresh "a" and its own scripted dialog. With Clear, no lines are left and
    // the result is an empty string with no CR LF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modal().ThenOn<TTextEditorForm>([&c](TTextEditorForm& f) {
            c.work(f);
            (c.ok ? f.OkButton : f.CancelButton)->click();
        });
        QString text = QStringLiteral("a");
        EXPECT_EQ(EditText(text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ValueDialogs, TextEditorLoadsEncodingsAndSavesUtf8WithCrLf) {
    QTemporaryDir dir;
    const QString latin = dir.filePath(QStringLiteral("latin.txt"));
    // The lone byte 0xE9 is invalid UTF-8, and the file uses a bare LF. The load must fall back to
    // a single-byte reading and show é.
    writeBytes(latin, QByteArray("caf\xE9\nline two"));
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    TestDialogs().ExpectOpenFile(latin);
    TestDialogs().ExpectSaveFile(saved);
    Modal().ThenOn<TTextEditorForm>([](TTextEditorForm& f) {
        f.LoadButton->click();
        EXPECT_EQ(f.Memo1->toPlainText(), QString::fromUtf8("caf\xC3\xA9\nline two"));
        f.SaveButton->click();
        f.OkButton->click();
    });
    QString text;
    EXPECT_TRUE(EditText(text));
    // Both the returned text and the saved file end every line with CR LF, the last line too, and
    // store é as UTF-8.
    EXPECT_EQ(text, QString::fromUtf8("caf\xC3\xA9\r\nline two\r\n"));
    EXPECT_EQ(fileBytes(saved), QByteArray("caf\xC3\xA9\r\nline two\r\n"));
}

// A failed load keeps the memo's text and a failed save leaves the blocking folder in place. With
// no edit, OK still returns false.
TEST_F(ValueDialogs, TextEditorFileErrorsKeepTheMemoAndTheOldFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    // a folder of that name cannot be replaced by a file
    const QString blocked = dir.filePath(QStringLiteral("blocked.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("blocked.txt")));
    // Four answers are queued in the order the clicks use them: open dialog, error box, save
    // dialog, error box.
    TestDialogs().ExpectOpenFile(missing);
    TestDialogs().Expect(QStringLiteral("Error"));
    TestDialogs().ExpectSaveFile(blocked);
    TestDialogs().Expect(QStringLiteral("Error"));
    Modal().ThenOn<TTextEditorForm>([](TTextEditorForm& f) {
        f.LoadButton->click();
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("keep"));
        f.SaveButton->click();
        f.OkButton->click();
    });
    QString text = QStringLiteral("keep");
    EXPECT_FALSE(EditText(text));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// Picking a sample equal to the current mask returns false, and a different sample returns true
// with that mask. Cancel returns false and keeps the mask.
TEST_F(ValueDialogs, MaskTakesSamplesAndReportsOnlyADifferentMask) {
    struct Case {
        const char* name;
        int sample;  // -1: type instead
        bool ok;
        bool result;
        QString mask;
    };
    const QString phone = QStringLiteral("!\\(999\\)000-0000;1;_");
    const std::vector<Case> cases = {
        {"same sample", 0, true, false, phone},
        {"other sample", 3, true, true, QStringLiteral("00000;1;_")},
        {"cancel", 5, false, false, phone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modal().ThenOn<TMaskForm>([&c](TMaskForm& f) {
            // Eight samples are offered. Sample 0 equals the phone mask passed in, so picking it
            // is no change.
            EXPECT_EQ(f.ListBox1->count(), 8);
            // itemClicked is emitted directly, so only the list's click handler runs and no mouse
            // event is involved.
            emit f.ListBox1->itemClicked(f.ListBox1->item(c.sample));
            (c.ok ? f.OkButton : f.CancelButton)->click();
        });
        QString mask = phone;
        EXPECT_EQ(EditMask(mask), c.result);
        EXPECT_EQ(mask, c.mask);
    }
}

// The style list is hidden, so the style is only carried through. OK without a change is false,
// and a checked top edge returns true and leaves the other values alone. Cancel discards the width
// of 9.
TEST_F(ValueDialogs, FrameReportsOnlyChangedValuesAndKeepsTheStyle) {
    Modal().ThenOn<TReportFrameForm>([](TReportFrameForm& f) {
        EXPECT_TRUE(f.StyleList->isHidden());
        f.OkButton->click();
    });
    TColor color = clBlack;
    int style = 2, width = 3;
    bool left = true, right = false, top = false, bottom = true;
    EXPECT_FALSE(EditReportFrame(color, style, width, left, right, top, bottom));

    Modal().ThenOn<TReportFrameForm>([](TReportFrameForm& f) {
        f.DrawTop->setChecked(true);
        f.OkButton->click();
    });
    EXPECT_TRUE(EditReportFrame(color, style, width, left, right, top, bottom));
    EXPECT_TRUE(top);
    EXPECT_TRUE(left && bottom && !right);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(width, 3);

    Modal().ThenOn<TReportFrameForm>([](TReportFrameForm& f) {
        f.WidthEdit->setValue(9);
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditReportFrame(color, style, width, left, right, top, bottom));
    EXPECT_EQ(width, 3);
}

// A frame holding values the dialog cannot show must come back byte-identical unless a change is
// accepted. Even then its style and width must stay as they were.
TEST_F(ValueDialogs, FrameRecordIsRewrittenOnlyOnAChange) {
    TZxRepLabelBlock label;
    label.Frame.Style = rpsDashDot;  // not offered by the dialog
    label.Frame.Width = 0;            // below the width box's range
    label.Frame.DrawLeft = true;
    const QByteArray stored = blockBytes(label);
    struct Case {
        const char* name;
        std::function<void(TReportFrameForm&)> work;
        bool changed;
    };
    const Case cases[] = {
        {"OK untouched", [](TReportFrameForm& f) { f.OkButton->click(); }, false},
        {"Cancel after a change",
         [](TReportFrameForm& f) {
             f.DrawTop->setChecked(true);
             f.CancelButton->click();
         },
         false},
        {"OK after a change",
         [](TReportFrameForm& f) {
             EXPECT_TRUE(f.DrawLeft->isChecked());
             f.DrawTop->setChecked(true);
             f.OkButton->click();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy, so one case's result cannot leak into the next.
        TZxRepLabelBlock copy = label;
        Modal().ThenOn<TReportFrameForm>(c.work);
        EXPECT_EQ(EditReportFrame(copy.Frame), c.changed);
        if (!c.changed) {
            // Comparing the serialised bytes catches any field the dialog might clamp or reset,
            // not only the fields checked below.
            EXPECT_EQ(blockBytes(copy), stored);
            continue;
        }
        EXPECT_TRUE(copy.Frame.DrawTop && copy.Frame.DrawLeft);
        // After an accepted change only the edge flags differ. The style and the width of 0
        // survive, although they lie outside the dialog's choices.
        EXPECT_EQ(copy.Frame.Style, rpsDashDot);
        EXPECT_EQ(copy.Frame.Width, 0);
    }
}
