// A data-bound rich text over a text field, in three scripts: the letters
// that the field, a file or the clipboard hold are shown as they are, and
// the document posted into the field reads back as the same letters.

#include "controls/data_aware_controls.h"
#include "platform/rtf.h"
#include "tests/controls/data_controls_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QStringEncoder>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>

namespace {
const QString kScripts[] = {QStringLiteral("Grüße € plain text"), QStringLiteral("Привет, мир"),
                            QStringLiteral("你好，世界")};

QByteArray utf16le(const QString& text) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

bool firstCharBold(const QTextDocument& doc) {
    const QTextBlock block = doc.begin();
    return block.begin() != block.end() && block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
}
} // namespace

class RichTextLetters : public DataControlTest {
protected:
    void SetUp() override {
        DataControlTest::SetUp();
        TZxDBRichTextBlock b;
        b.DataSetName = QStringLiteral("Items");
        b.DataField = QStringLiteral("name");
        object_ = Load(otDBRichText, b, {0, 0, 200, 80});
        Bind(&Rich());
        page.show();
    }
    TZxDBRichText& Rich() { return ControlOf<TZxDBRichText>(*object_); }

    // Puts text into the first record's name, as another program would.
    void StoreName(const QString& text) {
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("UPDATE items SET name = ? WHERE id = 1"));
        q.addBindValue(text);
        ASSERT_TRUE(q.exec());
        Reopen();
    }
    void Reopen() {
        Items->Close();
        Items->Open();
    }
    // Leaves the control, posts the record and shows it read anew.
    void PostAndReadBack() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&Rich(), &out);
        Items->Post();
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")).toString().startsWith(u"{\\rtf"));
        Reopen();
    }
    std::unique_ptr<TZxObject> object_;
};

TEST_F(RichTextLetters, AFieldsTextIsShownTypedOnAndPastedInItsOwnLetters) {
    for (const QString& text : kScripts) {
        SCOPED_TRACE(text.toStdString());
        StoreName(text);
        EXPECT_EQ(Rich().toPlainText(), text);
        Rich().setFocus();
        Rich().moveCursor(QTextCursor::End);
        QTest::keyClicks(&Rich(), QStringLiteral("!"));
        PostAndReadBack();
        EXPECT_EQ(Rich().toPlainText(), text + u'!');
        // pasted over the whole document, as plain text and as formatted text
        for (const bool html : {false, true}) {
            auto* mime = new QMimeData;
            if (html) mime->setHtml(QStringLiteral("<b>%1</b>").arg(text));
            else mime->setText(text);
            QGuiApplication::clipboard()->setMimeData(mime);
            Rich().setFocus();
            Rich().selectAll();
            Rich().paste();
            EXPECT_EQ(Items->State(), dsEdit);
            PostAndReadBack();
            EXPECT_EQ(Rich().toPlainText(), text) << html;
            EXPECT_EQ(firstCharBold(*Rich().document()), html);
        }
    }
    // a document in the field stays a document, its letters as written
    // there or escaped by its code page
    const struct {
        QString rtf, text;
    } documents[] = {
        {QStringLiteral("{\\rtf1\\ansi {\\b Grüße} €}"), QStringLiteral("Grüße €")},
        {QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 {\\b \\'cf\\'f0\\'e8} мир}"), QStringLiteral("При мир")},
        {QStringLiteral("{\\rtf1 {\\b \\u20320?\\u22909?} 世界}"), QStringLiteral("你好 世界")},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.rtf.toStdString());
        StoreName(d.rtf);
        EXPECT_EQ(Rich().toPlainText(), d.text);
        EXPECT_TRUE(firstCharBold(*Rich().document()));
    }
}

TEST_F(RichTextLetters, AFileIsReadAsUtf8WhenItIsValidUtf8AndAsTheAnsiCodePageOtherwise) {
    const QString file = dir_.filePath(QStringLiteral("letters.txt"));
    const auto load = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        TestDialogs().ExpectOpenFile(file);
        Rich().LoadFromFile();
    };
    for (const QString& text : kScripts) {
        const struct {
            const char* encoding;
            QByteArray bytes;
        } files[] = {
            {"UTF-8", text.toUtf8()},
            {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
            {"UTF-16 with its mark", utf16le(text)},
        };
        for (const auto& f : files) {
            SCOPED_TRACE(text.toStdString() + " in " + f.encoding);
            load(f.bytes);
            EXPECT_EQ(Rich().toPlainText(), text);
            PostAndReadBack();
            EXPECT_EQ(Rich().toPlainText(), text);
        }
    }
    // bytes that are no UTF-8 are the ANSI code page's
    load("Gr\xFC\xDF" "e \x80");
    EXPECT_EQ(Rich().toPlainText(), QStringLiteral("Grüße €"));
    // a document stays a document
    load("{\\rtf1 {\\b Gr\\'fc\\'dfe} \\u1052?\\u1080?\\u1088?}");
    EXPECT_EQ(Rich().toPlainText(), QStringLiteral("Grüße Мир"));
    EXPECT_TRUE(firstCharBold(*Rich().document()));
}
