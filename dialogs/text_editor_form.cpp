/*
 * Edits a multi-line text in a plain memo and can load it from or save it to text files. Text
 * enters with its line breaks unified to LF and leaves with CR LF after every line. EditText
 * writes the text back only when OK follows a change, so untouched text keeps its stored line
 * breaks. The showing_ flag keeps the initial fill from counting as a change.
 */
#include "dialogs/text_editor_form.h"

#include "catalogue/text_file.h"
#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "dialogs/text_file_io.h"
#include "platform/dialogs.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kTextFilter = QStringLiteral("Text file (*.txt)|*.txt");

// Lines as a memo splits them: CR LF, CR alone or LF alone end a line.
QString normalisedLines(const QString& text) {
    QString s = text;
    // CR LF is replaced first; otherwise its CR would become a second line break. "a\r\nb\rc"
    // becomes "a\nb\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
} // namespace

QString LinesWithCrLf(const QString& memoText) {
    if (memoText.isEmpty()) return {};
    QStringList lines = memoText.split(QLatin1Char('\n'));
    // a final line break ends the last line; it opens no new one
    if (memoText.endsWith(QLatin1Char('\n'))) lines.removeLast();
    // "a\nb" and "a\nb\n" both give "a\r\nb\r\n". A lone "\n" gives one empty line, "\r\n".
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TTextEditorForm::TTextEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Text Editor"));
    setObjectName(QStringLiteral("TextEditorForm"));
    resize(520, 380);
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);
    auto* tools = new QHBoxLayout;
    LoadButton = new QPushButton(QStringLiteral("&Load..."), this);
    SaveButton = new QPushButton(QStringLiteral("&Save As..."), this);
    ClearButton = new QPushButton(QStringLiteral("Clear"), this);
    tools->addWidget(LoadButton);
    tools->addWidget(SaveButton);
    tools->addWidget(ClearButton);
    tools->addStretch(1);
    layout->addLayout(tools);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    OkButton = buttons.Ok;
    CancelButton = buttons.Cancel;
    // Changes made during EditText's own fill are ignored. Every other change, including a file
    // loaded by load(), marks the text changed.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) Changed = true;
    });
    connect(LoadButton, &QPushButton::clicked, this, [this] { load(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        Memo1->clear();
        // Changed is set directly here too, so pressing Clear counts as a change even when the
        // memo was already empty.
        Changed = true;
    });
}

void TTextEditorForm::load() {
    TOpenDialogRequest request;
    request.Filter = kTextFilter;
    request.DefaultExt = QStringLiteral("txt");
    QString fileName;
    // A cancelled dialog leaves the memo as it is.
    if (!Dialogs().OpenFileName(request, fileName)) return;
    QString error;
    const std::optional<QByteArray> bytes = ReadDialogFile(fileName, error);
    if (!bytes) {
        ShowFileError(error);
        return;
    }
    // This fill is not guarded by showing_, so a loaded file counts as a change for OK.
    Memo1->setPlainText(normalisedLines(DecodeTextFile(*bytes)));
}

void TTextEditorForm::saveAs() {
    TOpenDialogRequest request;
    request.Filter = kTextFilter;
    request.DefaultExt = QStringLiteral("txt");
    QString fileName;
    if (!Dialogs().SaveFileName(request, fileName)) return;
    QString error;
    // The file gets the memo's text with CR LF line ends, encoded as UTF-8. Saving does not touch
    // Changed.
    if (!WriteDialogFile(fileName, LinesWithCrLf(Memo1->toPlainText()).toUtf8(), error)) ShowFileError(error);
}

bool TTextEditorForm::EditText(QString& text) {
    // The guard keeps the textChanged handler from marking this fill as an edit.
    showing_ = true;
    Memo1->setPlainText(normalisedLines(text));
    showing_ = false;
    // Both flags are reset after the guarded fill, so only edits made while the dialog is open
    // count.
    Changed = false;
    Ok = false;
    RunModal(*this);
    // Cancel, or OK without a change, leaves text exactly as it was passed in.
    if (!(Ok && Changed)) return false;
    text = LinesWithCrLf(Memo1->toPlainText());
    return true;
}

bool EditText(QString& text) {
    // A new form is built for each call, so nothing carries over between edits.
    TTextEditorForm form;
    return form.EditText(text);
}
