/*
 * A modal rich-text editor; one lazily created form is reused for every call. EditRichText copies
 * the control's document in through RTF, runs the dialog, and copies the result back through RTF
 * only after OK with the document modified. The toolbar's toggles, font boxes, colour and
 * alignment buttons write formats through mergeFormat or the editor, while selectionChanged reads
 * the current format back into the toolbar. FUpdating keeps the two directions apart: while the
 * toolbar is refreshed, its signals apply nothing. Load and Save As go through the platform file
 * dialogs and remember the last folder used.
 */
#include "dialogs/rich_editor_form.h"

#include "designer/modal_runner.h"
#include "dialogs/text_file_io.h"
#include "editors/editor_service.h"
#include "platform/dialogs.h"
#include "platform/rtf.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QShortcut>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextList>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kRichFilter = QStringLiteral("Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt");

// Creates a tool button and adds it to the bar, so buttons appear in call order.
QToolButton* toolButton(QWidget* parent, QHBoxLayout* bar, const QString& text, const QString& hint, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    bar->addWidget(b);
    return b;
}
} // namespace

TRichEditorForm::TRichEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rich Editor"));
    setObjectName(QStringLiteral("RichEditorForm"));
    // LastFolder starts at the application's directory and changes only after a successful load or
    // save.
    LastFolder = QCoreApplication::applicationDirPath();
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    FontName = new QFontComboBox(this);
    bar->addWidget(FontName);
    // The size box starts at 8; selectionChanged overwrites it from the current format.
    FontSize = new QLineEdit(QStringLiteral("8"), this);
    FontSize->setFixedWidth(40);
    bar->addWidget(FontSize);
    ColorButton = new QPushButton(this);
    ColorButton->setToolTip(QStringLiteral("Color"));
    ColorButton->setFixedWidth(28);
    bar->addWidget(ColorButton);
    BoldButton = toolButton(this, bar, QStringLiteral("B"), QStringLiteral("Bold"), true);
    ItalicButton = toolButton(this, bar, QStringLiteral("I"), QStringLiteral("Italic"), true);
    UnderlineButton = toolButton(this, bar, QStringLiteral("U"), QStringLiteral("Underline"), true);
    LeftAlign = toolButton(this, bar, QStringLiteral("L"), QStringLiteral("Align Left"), true);
    CenterAlign = toolButton(this, bar, QStringLiteral("C"), QStringLiteral("Center"), true);
    RightAlign = toolButton(this, bar, QStringLiteral("R"), QStringLiteral("Align Right"), true);
    // Auto-exclusive: checking one alignment button unchecks the other two.
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign}) b->setAutoExclusive(true);
    BulletsButton = toolButton(this, bar, QStringLiteral("•"), QStringLiteral("Bullets"), true);
    ClearButton = toolButton(this, bar, QStringLiteral("New"), QStringLiteral("Clear"), false);
    CutButton = toolButton(this, bar, QStringLiteral("Cut"), QStringLiteral("Cut"), false);
    CopyButton = toolButton(this, bar, QStringLiteral("Copy"), QStringLiteral("Copy"), false);
    PasteButton = toolButton(this, bar, QStringLiteral("Paste"), QStringLiteral("Paste"), false);
    UndoButton = toolButton(this, bar, QStringLiteral("Undo"), QStringLiteral("Undo"), false);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* body = new QHBoxLayout;
    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAcceptRichText(true);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // the text is inset by 6 pixels on the left and right
    Editor->setStyleSheet(QStringLiteral("QTextEdit { padding-left: 6px; padding-right: 6px; }"));
    body->addWidget(Editor, 1);
    auto* panel = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("Note:               To change font properties, select part of the text first, "
                                           "then change the font properties of the selected item "),
                            this);
    note->setWordWrap(true);
    note->setFixedWidth(110);
    panel->addWidget(note);
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    LoadButton = new QPushButton(QStringLiteral("&Load..."), this);
    SaveButton = new QPushButton(QStringLiteral("&Save As..."), this);
    PanelClearButton = new QPushButton(QStringLiteral("Clear"), this);
    for (QPushButton* b : {OkButton, CancelButton, LoadButton, SaveButton, PanelClearButton}) panel->addWidget(b);
    panel->addStretch(1);
    body->addLayout(panel);
    layout->addLayout(body, 1);
    resize(720, 460);

    // new text starts in the platform's default font at its point size
    QTextCharFormat start;
    start.setFontFamilies({QGuiApplication::font().family()});
    // pointSizeF reports -1 when the application font's size was set in pixels, so 8 points is
    // used then.
    start.setFontPointSize(QGuiApplication::font().pointSizeF() > 0 ? QGuiApplication::font().pointSizeF() : 8);
    Editor->setCurrentCharFormat(start);

    connect(OkButton, &QPushButton::clicked, this, [this] {
        Ok = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Alt+X closes the dialog as Cancel does.
    auto* altX = new QShortcut(QKeySequence(QStringLiteral("Alt+X")), this);
    connect(altX, &QShortcut::activated, this, &QDialog::reject);
    connect(LoadButton, &QPushButton::clicked, this, [this] { load(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(PanelClearButton, &QPushButton::clicked, this, [this] { clearText(); });
    connect(ClearButton, &QToolButton::clicked, this, [this] { clearText(); });
    auto* ctrlN = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), this);
    connect(ctrlN, &QShortcut::activated, this, [this] { clearText(); });
    connect(CutButton, &QToolButton::clicked, Editor, &QTextEdit::cut);
    connect(CopyButton, &QToolButton::clicked, Editor, &QTextEdit::copy);
    connect(PasteButton, &QToolButton::clicked, Editor, &QTextEdit::paste);
    connect(UndoButton, &QToolButton::clicked, Editor, &QTextEdit::undo);
    // copyAvailable tracks whether text is selected, so cut and copy are enabled only with a
    // selection.
    connect(Editor, &QTextEdit::copyAvailable, CutButton, &QToolButton::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, CopyButton, &QToolButton::setEnabled);
    connect(Editor, &QTextEdit::undoAvailable, UndoButton, &QToolButton::setEnabled);
    // Three signals refresh the toolbar: a cursor move, a selection change and a format change at
    // the cursor.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { selectionChanged(); });
    connect(Editor, &QTextEdit::selectionChanged, this, [this] { selectionChanged(); });
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { selectionChanged(); });

    // Each toggle builds an empty format with a single attribute set and merges it, so the text's
    // other attributes stay as they were.
    auto styleToggle = [this](QToolButton* button, auto set) {
        connect(button, &QToolButton::toggled, this, [this, set](bool on) {
            if (FUpdating) return;
            QTextCharFormat f;
            set(f, on);
            mergeFormat(f);
        });
    };
    styleToggle(BoldButton, [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    styleToggle(ItalicButton, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    styleToggle(UnderlineButton, [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (FUpdating) return;
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        mergeFormat(f);
    });
    connect(FontSize, &QLineEdit::editingFinished, this, [this] { applySize(); });
    connect(ColorButton, &QPushButton::clicked, this, [this] {
        if (FUpdating) return;
        TColor color = QColorToColor(Editor->currentCharFormat().foreground().color());
        if (!Editors().SelectColor(color)) return;
        QTextCharFormat f;
        f.setForeground(ColorToQColor(color));
        mergeFormat(f);
    });
    // Each alignment is copied into a local for the lambda to capture by value. setAlignment
    // applies it to the current paragraph, or to the paragraphs in the selection.
    for (const auto& [button, align] : {std::pair{LeftAlign, Qt::AlignLeft}, std::pair{CenterAlign, Qt::AlignHCenter},
                                        std::pair{RightAlign, Qt::AlignRight}}) {
        const Qt::Alignment a = align;
        connect(button, &QToolButton::clicked, this, [this, a] {
            if (!FUpdating) Editor->setAlignment(a);
        });
    }
    connect(BulletsButton, &QToolButton::toggled, this, [this](bool on) {
        if (FUpdating) return;
        QTextCursor cursor = Editor->textCursor();
        if (on) {
            // Turning bullets on makes the current paragraph a disc list. Turning them off removes
            // the block from its list and resets the indent the list left.
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            QTextBlockFormat block = cursor.blockFormat();
            block.setIndent(0);
            cursor.setBlockFormat(block);
        }
    });
}

// Merging into both the selection and the current character format also gives the attribute to
// text typed next.
void TRichEditorForm::mergeFormat(const QTextCharFormat& format) {
    // the selection's attributes when there is one, else those of new text
    QTextCursor cursor = Editor->textCursor();
    if (cursor.hasSelection()) cursor.mergeCharFormat(format);
    Editor->mergeCurrentCharFormat(format);
}

void TRichEditorForm::applySize() {
    if (FUpdating) return;
    bool ok = false;
    // The text is trimmed and must parse as a positive integer. For example, " 12 " gives 12,
    // while "12.5" or "0" shows an error and leaves the formats unchanged.
    const int size = FontSize->text().trimmed().toInt(&ok);
    if (!ok || size <= 0) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("'%1' is not a valid integer value.").arg(FontSize->text()),
                   mtError);
        return;
    }
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormat(f);
}

void TRichEditorForm::selectionChanged() {
    // FUpdating is held for the whole refresh, so the setChecked and setCurrentFont calls below do
    // not reach the handlers that write formats.
    FUpdating = true;
    const QTextCharFormat f = Editor->currentCharFormat();
    BoldButton->setChecked(f.fontWeight() >= QFont::Bold);
    ItalicButton->setChecked(f.fontItalic());
    UnderlineButton->setChecked(f.fontUnderline());
    BulletsButton->setChecked(Editor->textCursor().currentList() != nullptr);
    // Size and family are updated only when the format carries them. Sizes are rounded to whole
    // points, so 10.5 shows as 11.
    if (f.fontPointSize() > 0) FontSize->setText(QString::number(qRound(f.fontPointSize())));
    if (!f.fontFamilies().toStringList().isEmpty()) FontName->setCurrentFont(QFont(f.fontFamilies().toStringList().first()));
    const QColor c = f.foreground().color();
    ColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    const Qt::Alignment align = Editor->alignment();
    (align & Qt::AlignHCenter ? CenterAlign : align & Qt::AlignRight ? RightAlign : LeftAlign)->setChecked(true);
    PasteButton->setEnabled(Editor->canPaste());
    CutButton->setEnabled(Editor->textCursor().hasSelection());
    CopyButton->setEnabled(Editor->textCursor().hasSelection());
    UndoButton->setEnabled(Editor->document()->isUndoAvailable());
    FUpdating = false;
}

void TRichEditorForm::clearText() {
    Editor->clear();
    // Marking the document modified makes a cleared text count as a change at OK.
    Editor->document()->setModified(true);
}

void TRichEditorForm::load() {
    TOpenDialogRequest request;
    request.Filter = kRichFilter;
    request.InitialDir = LastFolder;
    QString fileName;
    if (!Dialogs().OpenFileName(request, fileName)) return;
    QString error;
    const std::optional<QByteArray> bytes = ReadDialogFile(fileName, error);
    QTextDocument doc;
    // A read failure shows the reader's error. Readable bytes that do not load as rich text show
    // the no-valid-rich-text message. Either way the editor is left untouched.
    if (!bytes || !LoadRichTextBytes(*bytes, doc)) {
        ShowFileError(bytes ? QStringLiteral("The file \"%1\" is no valid rich text.").arg(fileName) : error);
        return;
    }
    LastFolder = QFileInfo(fileName).absolutePath();
    // The loaded text is passed through RTF into the editor's own document and marked modified, so
    // OK writes it back.
    RtfToDocument(DocumentToRtf(doc), *Editor->document());
    Editor->setFocus();
    Editor->document()->setModified(true);
}

void TRichEditorForm::saveAs() {
    TOpenDialogRequest request;
    request.Filter = kRichFilter;
    request.DefaultExt = QStringLiteral("rtf");
    request.InitialDir = LastFolder;
    QString fileName;
    if (!Dialogs().SaveFileName(request, fileName)) return;
    QString error;
    // The folder is remembered only after a successful write.
    if (!WriteDialogFile(fileName, DocumentToRtf(*Editor->document()), error)) ShowFileError(error);
    else LastFolder = QFileInfo(fileName).absolutePath();
}

bool TRichEditorForm::EditRichText(QTextEdit* control) {
    if (!control) return false;
    // If the RTF copy fails, the editor starts empty. The modified flag is reset after loading, so
    // only later edits count as changes.
    if (!RtfToDocument(DocumentToRtf(*control->document()), *Editor->document())) Editor->clear();
    Editor->document()->setModified(false);
    Ok = false;
    // Refreshes the toolbar for the newly loaded text before the dialog is shown.
    selectionChanged();
    Editor->setFocus();
    RunModal(*this);
    // Cancel, or OK without any modification, leaves the control's document untouched.
    if (!(Ok && Editor->document()->isModified())) return false;
    RtfToDocument(DocumentToRtf(*Editor->document()), *control->document());
    return true;
}

// The same form serves every EditRichText call, so LastFolder carries over from one edit to the
// next.
TRichEditorForm& RichEditorForm() {
    static TRichEditorForm* form = new TRichEditorForm;  // lives as long as the designer
    return *form;
}

bool EditRichText(QTextEdit* control) { return RichEditorForm().EditRichText(control); }
