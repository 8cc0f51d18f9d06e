// Methods of the memo and the rich text on live controls, with the text
// files they save and load.

#include "catalogue/memo_kinds.h"
#include "catalogue/text_file.h"
#include "controls/text_button_controls.h"
#include "model/kinds/text_button.h"
#include "tests/catalogue/control_methods_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// equals an expected empty file.
QByteArray FileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening write-only replaces any earlier content, so one name can be reused in a loop.
void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// Fixture with a temporary folder that every test writes its files into.
class MemoKinds : public ControlMethodsTest {
protected:
    void SetUp() override {
        ControlMethodsTest::SetUp();
        // Stops the test at once if the temporary folder could not be made.
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(MemoKinds, Lines) {
    TZxMemoBlock block;
    block.Lines = QStringLiteral("one\r\ntwo");
    auto memo = Load(otMemo, block);
    auto& control = ControlOf<TZxMemo>(*memo);
    const auto state = [&] { return control.toPlainText() + u'|' + Value("s") + u'|' + Value("n"); };
    // The cases share one memo and run in order; s and n keep the last values written into them,
    // so a case that writes nothing shows the old ones.
    const std::vector<TMethodCase> cases = {
        {"GetText with CR LF", "GetText", {"@s"}, "one\ntwo|one\r\ntwo|0"},
        {"GetLineCount", "GetLineCount", {"@n"}, "one\ntwo|one\r\ntwo|2"},
        {"GetLine", "GetLine", {"@s", "1"}, "one\ntwo|two|2"},
        {"GetLine with Count 2 writes nothing", "GetLine", {"@s"}, "one\ntwo|two|2"},
        {"GetLine out of range", "GetLine", {"@s", "2"}, "one\ntwo|two|2"},
        {"GetLine with its text omitted", "GetLine", {"~", "0"}, "one\ntwo|two|2"},
        {"AddLine", "AddLine", {"three"}, "one\ntwo\nthree|two|2"},
        {"DeleteLine out of range", "DeleteLine", {"3"}, "one\ntwo\nthree|two|2"},
        {"DeleteLine", "DeleteLine", {"0"}, "two\nthree|two|2"},
        {"SetText with every kind of break", "SetText", {"a\rb\nc\r\n"}, "a\nb\nc\n|two|2"},
        {"a break at the end starts no line", "GetLineCount", {"@n"}, "a\nb\nc\n|two|3"},
        {"AddLine after a final break", "AddLine", {"d"}, "a\nb\nc\nd\n|two|3"},
        {"GetText", "GetText", {"@s"}, "a\nb\nc\nd\n|a\r\nb\r\nc\r\nd\r\n|3"},
        {"Clear", "Clear", {}, "|a\r\nb\r\nc\r\nd\r\n|3"},
        {"GetLineCount of nothing", "GetLineCount", {"@n"}, "|a\r\nb\r\nc\r\nd\r\n|0"},
        {"AddLine to nothing", "AddLine", {"x"}, "x|a\r\nb\r\nc\r\nd\r\n|0"},
        {"DeleteLine with 0.5", "DeleteLine", {"0.5"}, "x|a\r\nb\r\nc\r\nd\r\n|0", "Invalid integer value: \"0.5\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Call(*memo, QString::fromLatin1(c.method), c.argLines), ErrorText(c.error));
        EXPECT_EQ(state(), QString::fromUtf8(c.state));
    }
}

TEST_F(MemoKinds, FilesAreWrittenInUtf8WithCrLfAndReadInTheirEncoding) {
    auto memo = Load(otMemo, TZxMemoBlock{});
    auto& control = ControlOf<TZxMemo>(*memo);
    ASSERT_EQ(Call(*memo, "SetText", {QStringLiteral("Größe\n€ 5")}), std::nullopt);
    ASSERT_EQ(Call(*memo, "SaveToFile", {Path("out.txt")}), std::nullopt);
    // The file is written in UTF-8 with CR LF, and a break is added after the last line even
    // though the text had none.
    EXPECT_EQ(FileBytes(Path("out.txt")), QByteArray("Gr\xC3\xB6\xC3\x9F" "e\r\n\xE2\x82\xAC 5\r\n"));
    // the file is replaced as a whole
    ASSERT_EQ(Call(*memo, "SetText", {"x"}), std::nullopt);
    ASSERT_EQ(Call(*memo, "SaveToFile", {Path("out.txt")}), std::nullopt);
    EXPECT_EQ(FileBytes(Path("out.txt")), QByteArray("x\r\n"));
    // backslashes separate folders
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The backslashes are taken as folder separators, so the file lands in sub.
    ASSERT_EQ(Call(*memo, "SaveToFile", {dir.path() + QStringLiteral("\\sub\\back.txt")}), std::nullopt);
    EXPECT_EQ(FileBytes(Path("sub/back.txt")), QByteArray("x\r\n"));

    const struct {
        const char* label;
        QByteArray bytes;
        QString text;
    } files[] = {
        {"UTF-8", "caf\xC3\xA9\r\n\xE2\x82\xAC", QStringLiteral("café\n€")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "caf\xC3\xA9\n", QStringLiteral("café\n")},
        {"UTF-16 little endian", QByteArray("\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0\xAC\x20", 16), QStringLiteral("café\n€")},
        {"UTF-16 big endian", QByteArray("\xFE\xFF\0c\0a\0f\0\xE9\0\r\0\n\x20\xAC", 16), QStringLiteral("café\n€")},
        {"code page 1252", "caf\xE9\r\n\x80 \x93q\x94", QStringLiteral("café\n€ “q”")},
        {"an empty file", "", QString()},
    };
    // Each load starts from "before", so a load that left the text alone would fail the check; an
    // empty file empties the control.
    for (const auto& f : files) {
        SCOPED_TRACE(f.label);
        control.setPlainText(QStringLiteral("before"));
        WriteFile(Path("in.txt"), f.bytes);
        EXPECT_EQ(Call(*memo, "LoadFromFile", {Path("in.txt")}), std::nullopt);
        EXPECT_EQ(control.toPlainText(), f.text);
    }
}

TEST_F(MemoKinds, FilesThatCannotBeReadOrWrittenAreErrorsThatKeepTheText) {
    auto memo = Load(otMemo, TZxMemoBlock{});
    auto& control = ControlOf<TZxMemo>(*memo);
    control.setPlainText(QStringLiteral("kept"));
    QFile big(Path("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to be refused.
    ASSERT_TRUE(big.resize(kMaxLoadedTextFileBytes + 1));  // sparse: no disk space taken
    big.close();
    const struct {
        const char* label;
        const char* method;
        QString file;
        QString error;
    } cases[] = {
        {"a missing file", "LoadFromFile", Path("none.txt"),
         QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(Path("none.txt"))},
        {"a folder", "LoadFromFile", dir.path(), QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(dir.path())},
        {"a file too large", "LoadFromFile", Path("big.txt"),
         QStringLiteral("Cannot read file \"%1\". It is larger than 16 MiB.").arg(Path("big.txt"))},
        {"no name", "LoadFromFile", QString(), QStringLiteral("Cannot open file \"\". The file does not exist.")},
        {"a folder that does not exist", "SaveToFile", Path("no/such.txt"), QString()},
        {"a folder's name", "SaveToFile", dir.path(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty file field is sent as the variable s, whose empty value gives the quoted empty
        // name in the expected error.
        const auto error = Call(*memo, QString::fromLatin1(c.method), {c.file.isEmpty() ? QStringLiteral("@s") : c.file});
        ASSERT_TRUE(error.has_value());
        // For saves only the prefix is fixed; the reason after it is not checked.
        if (c.error.isEmpty()) { EXPECT_TRUE(error->startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(c.file))) << error->toStdString(); }
        else EXPECT_EQ(*error, c.error);
        // After each failure the text is left as it was.
        EXPECT_EQ(control.toPlainText(), QStringLiteral("kept"));
    }
    // Trying to save over the folder's name left the folder in place.
    EXPECT_TRUE(QDir(dir.path()).exists());
}

TEST_F(MemoKinds, RichTextContent) {
    auto rich = Load(otRichText, TZxRichTextBlock{});
    auto& control = ControlOf<TZxRichText>(*rich);
    const auto state = [&] { return control.toPlainText() + u'|' + Value("s"); };
    // Cases run in order on one control, and s keeps its last value.
    const std::vector<TMethodCase> cases = {
        {"SetText of plain text", "SetText", {"plain {\\rtf1 x}"}, "plain {\\rtf1 x}|"},
        {"SetText of a document", "SetText", {"{\\rtf1 {\\b bold} text\\par next}"}, "bold text\nnext|"},
        {"GetText without formatting", "GetText", {"@s"}, "bold text\nnext|bold text\r\nnext"},
        {"SetText of a document cut short is shown as text", "SetText", {"{\\rtf1 open"}, "{\\rtf1 open|bold text\r\nnext"},
        {"GetText omitted", "GetText", {"~"}, "{\\rtf1 open|bold text\r\nnext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Call(*rich, QString::fromLatin1(c.method), c.argLines), ErrorText(c.error));
        EXPECT_EQ(state(), QString::fromUtf8(c.state));
    }
}

TEST_F(MemoKinds, RichTextFilesInTheControlsForm) {
    auto rich = Load(otRichText, TZxRichTextBlock{});
    auto& control = ControlOf<TZxRichText>(*rich);
    ASSERT_EQ(Call(*rich, "SetText", {"{\\rtf1 {\\b bold} caf\\'e9}"}), std::nullopt);
    ASSERT_EQ(Call(*rich, "SaveToFile", {Path("doc.rtf")}), std::nullopt);
    const QByteArray saved = FileBytes(Path("doc.rtf"));
    // A saved file starts as a document, so loading it back brings the bold back.
    EXPECT_TRUE(saved.startsWith("{\\rtf1")) << saved.constData();
    ASSERT_EQ(Call(*rich, "SetText", {"other"}), std::nullopt);
    ASSERT_EQ(Call(*rich, "LoadFromFile", {Path("doc.rtf")}), std::nullopt);
    EXPECT_EQ(control.toPlainText(), QStringLiteral("bold café"));
    EXPECT_TRUE(control.document()->toHtml().contains(QStringLiteral("font-weight:700")));

    // a malformed document is refused and the content stays
    WriteFile(Path("bad.rtf"), "{\\rtf1 {\\b never closed");
    // A malformed document in a file is an error, unlike SetText, and the content stays.
    EXPECT_EQ(Call(*rich, "LoadFromFile", {Path("bad.rtf")}),
              QStringLiteral("Cannot read file \"%1\". It is not a well-formed rich text document.").arg(Path("bad.rtf")));
    EXPECT_EQ(control.toPlainText(), QStringLiteral("bold café"));
    // plain text loads as it is
    WriteFile(Path("plain.txt"), "line 1\r\nline 2");
    ASSERT_EQ(Call(*rich, "LoadFromFile", {Path("plain.txt")}), std::nullopt);
    // A plain text file loads as text, with CR LF turned into LF.
    EXPECT_EQ(control.toPlainText(), QStringLiteral("line 1\nline 2"));

    // with PlainText on the file is plain text
    TZxRichTextBlock plainBlock;
    plainBlock.PlainText = true;
    auto plain = Load(otRichText, plainBlock);
    ASSERT_EQ(Call(*plain, "SetText", {"{\\rtf1 {\\b bold} text}"}), std::nullopt);
    ASSERT_EQ(Call(*plain, "SaveToFile", {Path("plain.out")}), std::nullopt);
    // With PlainText on the file holds only the letters, with no formatting and no break after the
    // last line.
    EXPECT_EQ(FileBytes(Path("plain.out")), QByteArray("bold text"));
}

// A plain text file loads in its letters whatever script: UTF-8 with or
// without its mark, the ANSI code page for bytes that are no UTF-8.
TEST_F(MemoKinds, RichTextFilesKeepTheirLettersInEveryScript) {
    auto rich = Load(otRichText, TZxRichTextBlock{});
    auto& control = ControlOf<TZxRichText>(*rich);
    // Each text is tried both without and with the UTF-8 mark.
    for (const QString& text : {QStringLiteral("Grüße €"), QStringLiteral("Привет, мир"), QStringLiteral("你好，世界")})
        for (const QByteArray& bytes : {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8()}) {
            SCOPED_TRACE(bytes.toHex().toStdString());
            WriteFile(Path("letters.txt"), bytes);
            ASSERT_EQ(Call(*rich, "LoadFromFile", {Path("letters.txt")}), std::nullopt);
            EXPECT_EQ(control.toPlainText(), text);
        }
    // These bytes are not valid UTF-8, so they are read in the ANSI code page.
    WriteFile(Path("letters.txt"), "Gr\xFC\xDF" "e \x80");
    ASSERT_EQ(Call(*rich, "LoadFromFile", {Path("letters.txt")}), std::nullopt);
    EXPECT_EQ(control.toPlainText(), QStringLiteral("Grüße €"));
}

TEST_F(MemoKinds, ListsRowsAndWebPages) {
    QStringList memo, rich, richWeb;
    // This is the memo's web list, and it has every desktop method.
    GetMethodNames(otMemo, memo, false, true);
    GetMethodNames(otRichText, rich, false, false);
    GetMethodNames(otRichText, richWeb, false, true);
    EXPECT_EQ(memo, (QStringList{"SetText", "GetText", "GetLineCount", "GetLine", "AddLine", "DeleteLine", "Clear",
                                 "SaveToFile", "LoadFromFile", "SetFocus", "SetEnabled", "GetEnabled", "SetVisible",
                                 "GetVisible"}));
    EXPECT_EQ(rich, (QStringList{"SetText", "GetText", "SaveToFile", "LoadFromFile", "SetEnabled", "GetEnabled",
                                 "SetVisible", "GetVisible"}));
    // On the web the rich text keeps only the generic four.
    EXPECT_EQ(richWeb, (QStringList{"SetEnabled", "GetEnabled", "SetVisible", "GetVisible"}));
    QStringList rows;
    GetMethodArguments(rows, otMemo, QStringLiteral("GetLine"), false);
    EXPECT_EQ(rows, (QStringList{"vor:~i20~~Memo", "vsor:~~LineText", "ior:~~LineIndex"}));
    rows.clear();
    GetMethodArguments(rows, otRichText, QStringLiteral("LoadFromFile"), false);
    EXPECT_EQ(rows, (QStringList{"vor:~i21~~RichText", "sor:~~FileName"}));

    auto memoObject = Load(otMemo, TZxMemoBlock{});
    auto richObject = Load(otRichText, TZxRichTextBlock{});
    // In a web page SetText on the rich text gives no error and shows nothing.
    EXPECT_EQ(Call(*richObject, "SetText", {"x"}, true), std::nullopt);
    EXPECT_EQ(ControlOf<TZxRichText>(*richObject).toPlainText(), QString());
    // in a web page a desktop memo is no receiver: nothing happens
    EXPECT_EQ(Call(*memoObject, "AddLine", {"x"}, true), std::nullopt);
    EXPECT_EQ(ControlOf<TZxMemo>(*memoObject).toPlainText(), QString());
    // a rich text is not a memo
    EXPECT_EQ(CallOn(otMemo, richObject->ObjectControl.data(), "SetText", {"x"}), std::nullopt);
    EXPECT_EQ(ControlOf<TZxRichText>(*richObject).toPlainText(), QString());
}
