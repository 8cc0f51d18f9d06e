/*
 * Gives the memo and rich-text kinds their method lists, argument rows and behaviour. Each
 * ExecuteMethod resolves slot 0 and hands the call to ExecuteMemo, ExecuteWebMemo or
 * ExecuteRichText, which dispatch on the method name. Desktop controls hold LF breaks, so
 * ShownText converts text coming in and CrLfText converts text going out to CR LF. Line methods go
 * through TMemoLines, which splits the current text, changes one line and writes it back. The web
 * memo instead rebuilds its lines from the block's Lines string on every call and stores them back
 * joined by CR LF.
 */
#include "catalogue/memo_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/control_methods.h"
#include "catalogue/method_rows.h"
#include "catalogue/string_list.h"
#include "catalogue/text_file.h"
#include "catalogue/web_control.h"
#include "model/action_error.h"
#include "model/block_io.h"
#include "controls/text_button_controls.h"
#include "model/kinds/text_button.h"
#include "platform/rtf.h"

#include <QtGui/QTextDocument>
#include <array>

namespace {

const std::array<TMethodRows, 10> kMemoMethods = {{
    {"SetText", {"sor:~~Text"}},
    {"GetText", {"vsor:~~Text"}},
    {"GetLineCount", {"vior:~~Count"}},
    {"GetLine", {"vsor:~~LineText", "ior:~~LineIndex"}},
    {"AddLine", {"sor:~~LineText"}},
    {"DeleteLine", {"ior:~~LineIndex"}},
    {"Clear", {}},
    {"SaveToFile", {"sor:~~FileName"}},
    {"LoadFromFile", {"sor:~~FileName"}},
    {"SetFocus", {}},
}};

const std::array<TMethodRows, 4> kRichTextMethods = {{
    {"SetText", {"sor:~~Text"}},
    {"GetText", {"vsor:~~Text"}},
    {"SaveToFile", {"sor:~~FileName"}},
    {"LoadFromFile", {"sor:~~FileName"}},
}};

const QString kCrLf = QStringLiteral("\r\n");

// Line breaks as the controls show them (LF), and as methods give them (CR LF).
QString ShownText(const QString& text) {
    QString shown = text;
    // CR LF is replaced before a lone CR, because the other order would turn each CR LF into two
    // breaks; for example "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(kCrLf, QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString CrLfText(const QString& shown) {
    QString text = shown;
    // Unicode line and paragraph separators count as breaks too. They are mapped to LF first so
    // that the last replace turns every break into CR LF: "a\nb" gives "a\r\nb".
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text.replace(u'\n', kCrLf);
}

// The memo's lines, changed one at a time: the text keeps a break at its end
// when it had one.
class TMemoLines {
public:
    // A snapshot of the memo taken at construction; each call builds a fresh one and writes its
    // change straight back through Show.
    explicit TMemoLines(TZxMemo& memo) : memo_(memo) {
        const QString text = memo.toPlainText();
        lines_ = SplitStoredLines(text);
        // Remembering the trailing LF lets Show put it back: "a\nb\n" gives two lines, and
        // appending "c" then shows "a\nb\nc\n".
        endsWithBreak_ = text.endsWith(u'\n');
    }
    int Count() const { return static_cast<int>(lines_.size()); }
    // The index must lie in 0..Count()-1; the callers check it with LineIndexOf first.
    const QString& At(int index) const { return lines_[index]; }
    void Append(const QString& line) {
        // The new line goes through ShownText, so a line holding CR LF shows as several lines.
        lines_.append(ShownText(line));
        Show();
    }
    void Remove(int index) {
        lines_.removeAt(index);
        Show();
    }

private:
    void Show() {
        QString text = lines_.join(u'\n');
        // No trailing break is added once every line is gone, so deleting the last line leaves an
        // empty text rather than a lone LF.
        if (endsWithBreak_ && !lines_.isEmpty()) text += u'\n';
        memo_.setPlainText(text);
    }

    TZxMemo& memo_;
    QStringList lines_;
    bool endsWithBreak_ = false;
};

// A line index read from v that lies within the lines; -1 otherwise.
int LineIndexOf(const TVariable* v, int lineCount) {
    int32_t index = -1;
    // An omitted or non-integer argument gives -1, and so does an index outside the lines: with
    // three lines, index 3 or -2 gives -1.
    if (IsArgumentOmitted(v) || !GetIntegerArgument(v, index)) return -1;
    return index >= 0 && index < lineCount ? index : -1;
}

// The lines of a text file, each followed by CR LF, in UTF-8.
QByteArray LinesFileBytes(const QString& shownText) {
    return JoinStoredLines(SplitStoredLines(shownText)).toUtf8();
}

void ExecuteMemo(TZxMemo& memo, const QString& m, TMethodArgs& args, int count) {
    TVariable* slot1 = MethodSlot(args, count, 1);
    QString text;
    if (m == u"SetText") {
        if (GetStringArgument(slot1, text)) memo.setPlainText(ShownText(text));
    } else if (m == u"GetText") {
        SetStringResult(slot1, CrLfText(memo.toPlainText()));
    } else if (m == u"GetLineCount") {
        SetIntegerResult(slot1, TMemoLines(memo).Count());
    } else if (m == u"GetLine") {
        // GetLine needs both a result variable in slot 1 and an index in slot 2; an index out of
        // range leaves slot 1 unchanged.
        if (count < 3 || IsArgumentOmitted(slot1)) return;
        const TMemoLines lines(memo);
        const int index = LineIndexOf(MethodSlot(args, count, 2), lines.Count());
        if (index >= 0) SetStringResult(slot1, lines.At(index));
    } else if (m == u"AddLine") {
        if (GetStringArgument(slot1, text)) TMemoLines(memo).Append(text);
    } else if (m == u"DeleteLine") {
        TMemoLines lines(memo);
        const int index = LineIndexOf(slot1, lines.Count());
        if (index >= 0) lines.Remove(index);
    } else if (m == u"Clear") {
        memo.clear();
    } else if (m == u"SaveToFile") {
        if (GetStringArgument(slot1, text)) WriteTextFileBytes(text, LinesFileBytes(memo.toPlainText()));
    } else if (m == u"LoadFromFile") {
        if (!GetStringArgument(slot1, text)) return;
        // A file that cannot be read leaves the text as it was.
        if (const auto bytes = ReadTextFileBytes(text)) memo.setPlainText(ShownText(DecodeTextFile(*bytes)));
    } else if (m == u"SetFocus") {
        SetFocusWhenPossible(memo);
    }
}

// The web memo: its lines are the block's text, lines joined by CR LF.
void ExecuteWebMemo(IWebControl& memo, const QString& m, TMethodArgs& args, int count) {
    auto* block = WebBlockOf<TZxMemoBlock>(memo);
    if (!block) return;
    // The lines are rebuilt from the block on each call, so store must run after every change for
    // that change to last.
    QStringList lines = SplitStoredLines(block->Lines);
    const auto store = [&] { block->Lines = lines.join(kCrLf); };
    TVariable* slot1 = MethodSlot(args, count, 1);
    QString text;
    if (m == u"SetText") {
        if (!GetStringArgument(slot1, text)) return;
        lines = SplitStoredLines(text);
        store();
    } else if (m == u"GetText") {
        SetStringResult(slot1, JoinStoredLines(lines));
    } else if (m == u"GetLineCount") {
        SetIntegerResult(slot1, static_cast<int32_t>(lines.size()));
    } else if (m == u"GetLine") {
        if (count < 3 || IsArgumentOmitted(slot1)) return;
        const int index = LineIndexOf(MethodSlot(args, count, 2), static_cast<int>(lines.size()));
        if (index >= 0) SetStringResult(slot1, lines[index]);
    } else if (m == u"AddLine") {
        if (!GetStringArgument(slot1, text)) return;
        // The text is appended unsplit; any breaks inside it become separate lines when the block
        // is split again on the next call.
        lines.append(text);
        store();
    } else if (m == u"DeleteLine") {
        const int index = LineIndexOf(slot1, static_cast<int>(lines.size()));
        if (index < 0) return;
        lines.removeAt(index);
        store();
    } else if (m == u"Clear") {
        // Clearing the block directly needs no store, because the local lines are not used
        // afterwards.
        block->Lines.clear();
    } else if (m == u"SaveToFile") {
        // The lines are joined by LF here because LinesFileBytes splits its text again before
        // writing each line with CR LF.
        if (GetStringArgument(slot1, text)) WriteTextFileBytes(text, LinesFileBytes(lines.join(u'\n')));
    } else if (m == u"LoadFromFile") {
        if (!GetStringArgument(slot1, text)) return;
        if (const auto bytes = ReadTextFileBytes(text)) {
            lines = SplitStoredLines(DecodeTextFile(*bytes));
            store();
        }
    } else if (m == u"SetFocus") {
        memo.RequestFocus();
    }
}

// -- rich text

bool IsRtf(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }

// The text as the content: an RTF document when it begins as one (and is
// well formed), plain text otherwise, so nothing given is lost.
void SetRichText(TZxRichText& control, const QString& text) {
    const QByteArray latin = text.toLatin1();
    // Converting to Latin-1 and comparing back sends only text whose characters all fit in Latin-1
    // to the RTF reader. Otherwise, or when RtfToDocument fails, the text is shown as plain text.
    if (IsRtf(latin) && QLatin1String(latin) == text && RtfToDocument(latin, *control.document())) return;
    control.setPlainText(ShownText(text));
}

// The file in the form the control saves its content: the stored RTF
// document, or plain text when PlainText is on.
QByteArray RichTextFileBytes(TZxRichText& control) {
    auto* block = BlockOf<TZxRichTextBlock>(control);
    if (!block) return DocumentToRtf(*control.document());
    // StoreProperties runs first so that the block's Content reflects what the control now shows.
    // With Content empty and PlainText off, the document is converted instead.
    control.StoreProperties();
    if (!block->Content.isEmpty() || block->PlainText) return block->Content;
    return DocumentToRtf(*control.document());
}

// Loads the file: an RTF document, or plain text read as the memo reads a
// file (shown as plain text when PlainText is on). A malformed RTF document
// is an error and the content stays.
void LoadRichTextFile(TZxRichText& control, const QString& fileName) {
    const auto bytes = ReadTextFileBytes(fileName);
    if (!bytes) return;
    // The file is parsed into a scratch document first, so a malformed file raises the error
    // without touching the control. Only after that is it loaded into the control.
    QTextDocument loaded;
    bool wasRtf = false;
    if (!LoadRichTextFile(*bytes, loaded, &wasRtf)) {
        RaiseActionError(QStringLiteral("Cannot read file \"%1\". It is not a well-formed rich text document.")
                             .arg(fileName));
        return;
    }
    LoadRichTextFile(*bytes, *control.document(), &wasRtf);
    const auto* block = BlockOf<TZxRichTextBlock>(control);
    // With PlainText on, an RTF file keeps only its text and loses its formatting.
    if (block && block->PlainText && wasRtf) control.setPlainText(control.document()->toPlainText());
}

void ExecuteRichText(TZxRichText& control, const QString& m, TMethodArgs& args, int count) {
    TVariable* slot1 = MethodSlot(args, count, 1);
    QString text;
    if (m == u"SetText") {
        if (GetStringArgument(slot1, text)) SetRichText(control, text);
    } else if (m == u"GetText") {
        // GetText gives plain text with CR LF breaks, not the RTF form.
        SetStringResult(slot1, CrLfText(control.toPlainText()));
    } else if (m == u"SaveToFile") {
        if (GetStringArgument(slot1, text)) WriteTextFileBytes(text, RichTextFileBytes(control));
    } else if (m == u"LoadFromFile") {
        if (GetStringArgument(slot1, text)) LoadRichTextFile(control, text);
    }
}

} // namespace

void MemoGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kMemoMethods); }

void MemoGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i20~~Memo");
    if (const TMethodRows* method = FindMethodRows(kMemoMethods, m)) AppendMethodRows(rows, *method);
}

void MemoExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        if (IWebControl* memo = WebReceiver(MethodSlot(args, count, 0), otMemo)) ExecuteWebMemo(*memo, m, args, count);
        return;
    }
    if (auto* memo = ReceiverAs<TZxMemo>(MethodSlot(args, count, 0))) ExecuteMemo(*memo, m, args, count);
}

void RichTextGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kRichTextMethods);
}

void RichTextGetMethodArguments(QStringList& rows, const QString& m, bool) {
    // The rows are given whatever isWeb says, even though web projects list no rich-text methods.
    rows << QStringLiteral("vor:~i21~~RichText");
    if (const TMethodRows* method = FindMethodRows(kRichTextMethods, m)) AppendMethodRows(rows, *method);
}

void RichTextExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    if (auto* control = ReceiverAs<TZxRichText>(MethodSlot(args, count, 0))) ExecuteRichText(*control, m, args, count);
}
