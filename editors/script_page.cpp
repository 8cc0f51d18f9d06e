// The action list editor's page "As Script": the list as action script text
// in the script editor, converted on every page change, the script browser
// that inserts statements and names at the caret, and the caret and
// modified marks of the page's status bar.

#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/actions_form.h"
#include "editors/script/script_context.h"
#include "editors/script/script_parser.h"
#include "editors/script/script_text.h"
#include "editors/script/script_writer.h"
#include "editors/script/signature_row.h"
#include "editors/script_lexer.h"
#include "model/globals.h"
#include "platform/dialogs.h"
#include "player/interpreter.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

#include <Qsci/qsciscintilla.h>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// Foreground colours of the browser: built-in kinds and the snippet items, custom-method
// categories, and variable categories.
const QColor kKindColor(Qt::blue);
const QColor kCustomColor(0x80, 0, 0);
const QColor kVariablesColor(0, 0x80, 0);

// The snippets the browser's last three items insert.
QString Snippet(const QString& item) {
    // Each snippet starts and ends with a line break, so at the caret it opens lines of its own.
    if (item == u"if") return QStringLiteral("\nif b\n{\n\n}\n");
    if (item == u"if else") return QStringLiteral("\nif b\n{\n\n}\nelse\n{\n\n}\n");
    if (item == u"loop") return QStringLiteral("\nloop(Count, ~)\n{\n\n}\n");
    return {};
}
}  // namespace

void TActionsForm::buildScriptPage() {
    Scripts = new QWidget;
    PageControl1->addTab(Scripts, QIcon(), QStringLiteral("As Script"));
    auto* layout = new QVBoxLayout(Scripts);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Memo2 = new QsciScintilla(Scripts);
    Memo2->setFrameShape(QFrame::NoFrame);
    Memo2->setUtf8(true);
    // Unix line ends match the '\n' join in ActionsToScriptPage; SplitScriptLines would accept the
    // other ends as well.
    Memo2->setEolMode(QsciScintilla::EolUnix);
    Memo2->setMarginType(0, QsciScintilla::NumberMargin);
    // The number margin is as wide as five digits.
    Memo2->setMarginWidth(0, QStringLiteral("00000"));
    Memo2->setMarginsForegroundColor(Qt::gray);
    // The lexer has the editor as parent and goes with it.
    Memo2->setLexer(new TScriptLexer(Memo2));
    Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    // a new line starts where the line before it started
    Memo2->setAutoIndent(true);
    layout->addWidget(Memo2, 1);
    StatusBar1 = new QStatusBar(Scripts);
    StatusBar1->setSizeGripEnabled(false);
    StatusCaret = new QLabel(StatusBar1);
    StatusCaret->setMinimumWidth(100);
    StatusCaret->setAlignment(Qt::AlignCenter);
    StatusModified = new QLabel(StatusBar1);
    StatusModified->setMinimumWidth(100);
    StatusBar1->addWidget(StatusCaret);
    StatusBar1->addWidget(StatusModified);
    StatusBar1->addWidget(new QLabel(StatusBar1));
    layout->addWidget(StatusBar1);
    connect(Memo2, &QsciScintilla::textChanged, this, &TActionsForm::memoChanged);
    connect(Memo2, &QsciScintilla::cursorPositionChanged, this, &TActionsForm::memoCaret);
    ScriptPopup = new QMenu(this);
    Undo1 = ScriptPopup->addAction(QStringLiteral("Undo"), Memo2, &QsciScintilla::undo);
    Redo1 = ScriptPopup->addAction(QStringLiteral("Redo"), Memo2, &QsciScintilla::redo);
    Cut1 = ScriptPopup->addAction(QStringLiteral("Cut"), Memo2, &QsciScintilla::cut);
    CopyScript1 = ScriptPopup->addAction(QStringLiteral("Copy"), Memo2, &QsciScintilla::copy);
    PasteScript1 = ScriptPopup->addAction(QStringLiteral("Paste"), Memo2, &QsciScintilla::paste);
    Delete1 = ScriptPopup->addAction(QStringLiteral("Delete"), Memo2, &QsciScintilla::removeSelectedText);
    SelectAll1 = ScriptPopup->addAction(QStringLiteral("Select All"), Memo2, [this] { Memo2->selectAll(); });
    connect(Memo2, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Items are enabled for the editor's state at the moment the menu opens.
        UpdateScriptPopup();
        ScriptPopup->popup(Memo2->mapToGlobal(pos));
    });

    ScriptBrowser = new QWidget(this);
    auto* browser = new QVBoxLayout(ScriptBrowser);
    browser->setContentsMargins(0, 0, 0, 0);
    ComboBox5 = new QComboBox(ScriptBrowser);
    ComboBox5->setMaxVisibleItems(32);
    browser->addWidget(ComboBox5);
    auto* splitter = new QSplitter(Qt::Vertical, ScriptBrowser);
    ListBox2 = new QListWidget(splitter);
    ListBox3 = new QListWidget(splitter);
    ListBox3->setToolTip(QStringLiteral("Method Arguments"));
    QPalette grey = ListBox3->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    ListBox3->setPalette(grey);
    splitter->addWidget(ListBox2);
    splitter->addWidget(ListBox3);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    browser->addWidget(splitter, 1);
    // activated fires only on the user's choice; FillScriptMethods sets the index itself and fills
    // the lists directly.
    connect(ComboBox5, &QComboBox::activated, this, &TActionsForm::ComboBox5Change);
    connect(ListBox2, &QListWidget::itemClicked, this, &TActionsForm::ListBox2Click);
    connect(ListBox3, &QListWidget::itemClicked, this, &TActionsForm::ListBox3Click);
}

// --- page changes ---

bool TActionsForm::ActionsToScriptPage() {
    TZxActions list;
    // The list is taken from the list view, so edits made on the list page are what gets written.
    ListViewToActions(list);
    // text arguments come out quoted, as the parser reads them back
    const TPageScriptContext context(PA ? nullptr : page_, projectWeb());
    const TScriptWriteResult written = ActionsToScripts(list, Variables, IsSubActions, projectWeb(), &context);
    // On a refusal the editor keeps its old text and SetPage stays on the list page.
    if (!written.Ok) {
        ShowScriptWriteError(written.Message);
        return false;
    }
    // writingScript_ makes memoChanged ignore the textChanged of this setText, so a freshly
    // written script is not marked modified.
    writingScript_ = true;
    Memo2->setText(written.Lines.join(u'\n'));
    // The caret goes to the blank line the writer leaves before the outermost closing brace.
    if (written.CaretLine >= 0) Memo2->setCursorPosition(written.CaretLine, written.CaretColumn);
    writingScript_ = false;
    ScriptChanged = false;
    StatusModified->clear();
    return true;
}

bool TActionsForm::ScriptPageToActions() {
    TPageScriptContext context(PA ? nullptr : page_, projectWeb());
    TZxActions list;
    TScriptError error;
    // ScriptsToActions returns -1 on success and the failing line otherwise. Declarations are read
    // only for a list that is not a sub-list, since a sub-list reads its parent's locals. On
    // failure, list and Variables are left as they were.
    if (ScriptsToActions(SplitScriptLines(Memo2->text()), context, !IsSubActions, list, Variables, error) >= 0) {
        ShowScriptError(error);
        // The line is clamped to the editor's last line, and the selection stops before its line
        // end, so the faulty statement shows selected.
        const int line = std::min(error.Line, Memo2->lines() - 1);
        QString text = Memo2->text(line);
        while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
        Memo2->setSelection(line, 0, line, static_cast<int>(text.size()));
        return false;
    }
    // Success rebuilds the list view and the variables from the parsed copies and marks the form
    // changed; the script no longer counts as modified.
    ShowActions(list);
    ShowVariables();
    ScriptChanged = false;
    StatusModified->clear();
    Changed = true;
    ShowAction(nullptr);
    return true;
}

void TActionsForm::SetPage(int index) {
    // changingPage_ is held while the tab is set back below, so a call that arrives during that
    // change returns at once.
    if (Starting || changingPage_) return;
    const int previous = currentPage_;
    if (index == previous) return;
    bool allowed = true;
    // Only the move from the list page to the script page writes the script, and leaving the
    // script page parses it only when it was edited. For example, going from 1 to 0 without edits
    // keeps the actions as they were.
    if (previous == 0 && index == 1)
        allowed = ActionsToScriptPage();
    else if (previous == 1 && ScriptChanged)
        allowed = ScriptPageToActions();
    // A failed conversion puts the previous tab back and leaves currentPage_ unchanged.
    if (!allowed) {
        changingPage_ = true;
        PageControl1->setCurrentIndex(previous);
        changingPage_ = false;
        return;
    }
    currentPage_ = index;
    const bool script = index == 1;
    // On the script page all of these are hidden. Elsewhere the buttons always show, while
    // ButtonVariables and ListBox1 show only when scriptSyntax() is true.
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonAdd, ButtonDelete, ButtonClear, ButtonUp, ButtonDown,
                                                      ButtonVariables, ListBox1})
        w->setVisible(!script && (scriptSyntax() || (w != ButtonVariables && w != ListBox1)));
    ScriptBrowser->setVisible(script);
    if (script) Memo2->setFocus();
}

void TActionsForm::UpdateScriptPopup() {
    Undo1->setEnabled(Memo2->isUndoAvailable());
    Redo1->setEnabled(Memo2->isRedoAvailable());
    const bool selected = Memo2->hasSelectedText();
    Cut1->setEnabled(selected);
    CopyScript1->setEnabled(selected);
    Delete1->setEnabled(selected);
    // Scintilla itself is asked whether the clipboard can be pasted.
    PasteScript1->setEnabled(Memo2->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    // Select All is disabled when everything is already selected, and also on an empty text, where
    // both sizes are 0.
    SelectAll1->setEnabled(Memo2->selectedText().size() < Memo2->text().size());
}

void TActionsForm::memoChanged() {
    if (writingScript_) return;
    ScriptChanged = true;
    // The mark stays until the script is next written or parsed, and both of those clear it.
    StatusModified->setText(QStringLiteral("Modifed"));
}

void TActionsForm::memoCaret() {
    int line = 0, column = 0;
    Memo2->getCursorPosition(&line, &column);
    // Shown 1-based as line : column; the editor counts from 0.
    StatusCaret->setText(QString::number(line + 1) + QStringLiteral(" : ") + QString::number(column + 1));
}

// --- the script browser ---

void TActionsForm::FillScriptMethods() {
    ComboBox5->clear();
    QStringList receivers;
    // Receivers come only with a page and PA unset, and only then are the Form categories added.
    if (page_ && !PA) page_->GetCallMethodObjectNames(receivers);
    ComboBox5->addItems(receivers);
    // The combo falls into ranges that fillScriptItems and ListBox2Click go by: receivers below
    // categoryKinds_, bracketed kinds up to categoryCustom_, then custom-method and variable
    // entries, which are matched by their text.
    categoryKinds_ = ComboBox5->count();
    QStringList kinds;
    GetCallMethodKinds(kinds, projectWeb());
    for (const QString& k : kinds) {
        ComboBox5->addItem(u'[' + k + u']');
        ComboBox5->setItemData(ComboBox5->count() - 1, kKindColor, Qt::ForegroundRole);
    }
    categoryCustom_ = ComboBox5->count();
    auto add = [this](const char* text, const QColor& color) {
        ComboBox5->addItem(QString::fromLatin1(text));
        ComboBox5->setItemData(ComboBox5->count() - 1, color, Qt::ForegroundRole);
    };
    const bool onPage = page_ && !PA;
    if (onPage) add("FormCustomMethods", kCustomColor);
    add("AppCustomMethods", kCustomColor);
    if (onPage) add("FormVariables", kVariablesColor);
    add("AppVariables", kVariablesColor);
    // the browser opens on its first category, not on empty lists
    ComboBox5->setCurrentIndex(ComboBox5->count() > 0 ? 0 : -1);
    // setCurrentIndex does not emit activated, so the lists are filled here.
    fillScriptItems();
}

void TActionsForm::ComboBox5Change() {
    fillScriptItems();
    Memo2->setFocus();
}

void TActionsForm::fillScriptItems() {
    ListBox2->clear();
    ListBox3->clear();
    const int index = ComboBox5->currentIndex();
    const QString category = ComboBox5->currentText();
    QStringList items;
    if (index >= 0 && index < categoryKinds_) {
        GetMethodNames(GetObjectMethodMCID(category), items, PA, projectWeb());
    } else if (index >= categoryKinds_ && index < categoryCustom_) {
        // The brackets are stripped to get the kind's name, so "[X]" gives "X"; a text of two
        // characters or fewer is used whole.
        const QString name = category.size() > 2 ? category.mid(1, category.size() - 2) : category;
        GetMethodNames(GetMethodKindFromName(name), items, PA, projectWeb());
    } else if (category == u"FormVariables" && page_) {
        page_->GetVariableNames(items, QStringLiteral("sifcdbo"), true);
    } else if (category == u"AppVariables") {
        GetProjectVariableNames(items, QStringLiteral("sifcdbo"), true);
    } else if (category == u"FormCustomMethods" && page_) {
        page_->GetCustomMethodNames(items);
    } else if (category == u"AppCustomMethods") {
        GetProjectCustomMethodNames(items);
    }
    ListBox2->addItems(items);
    // The snippet items come after every category's names, so they are always the list's last
    // three.
    for (const char* snippet : {"if", "if else", "loop"}) {
        ListBox2->addItem(QString::fromLatin1(snippet));
        ListBox2->item(ListBox2->count() - 1)->setForeground(kKindColor);
    }
}

QString TActionsForm::BuildMethodArgumentsHelp(int32_t kind, const QString& method, bool skipReceiver) {
    QString pattern = QStringLiteral("(");
    QString help = QStringLiteral("Arguments:\n");
    const std::vector<TSignatureRow> rows = MethodSignatureRows(kind, method, projectWeb());
    // With skipReceiver the first row is left out, because in an object call the receiver stands
    // before the dot. Rows with an empty key are skipped entirely.
    for (size_t i = skipReceiver ? 1 : 0; i < rows.size(); ++i) {
        const TSignatureRow& row = rows[i];
        if (row.Key.isEmpty()) continue;
        ListBox3->addItem(row.Name);
        help += row.Name + u':';
        if (row.IsRequest()) help += QStringLiteral(" Request,");
        if (row.IsVariable()) help += QStringLiteral(" Variable,");
        help += QStringLiteral(" DataType:");
        if (row.IsString()) help += QStringLiteral(" String");
        if (row.IsInteger()) help += QStringLiteral(" Int");
        if (row.IsFloat()) help += QStringLiteral(" Float");
        if (row.IsColor()) help += QStringLiteral(" Color");
        if (row.IsDateTime()) help += QStringLiteral(" DateTime");
        if (row.IsBoolean()) help += QStringLiteral(" Bool");
        // Object is named only for a row that allows no value kind.
        if (row.IsObject() && !row.IsString() && !row.IsInteger() && !row.IsFloat() && !row.IsColor() &&
            !row.IsDateTime() && !row.IsBoolean())
            help += QStringLiteral(" Object");
        if (row.IsArray()) help += QStringLiteral(" Array");
        help += u'\n';
        // One "~" per listed row, comma-separated after the opening bracket, so two rows give "(~,
        // ~)".
        if (pattern.size() > 1) pattern += QStringLiteral(", ");
        pattern += u'~';
    }
    // The help is kept as the tooltip, which ListBox3Click shows; ListBox3 is not cleared here, so
    // the caller clears it first.
    ListBox3->setToolTip(help);
    return pattern + u')';
}

void TActionsForm::ListBox2Click() {
    QListWidgetItem* item = ListBox2->currentItem();
    // A click that leaves no item selected inserts nothing.
    if (!item || !item->isSelected()) return;
    ListBox3->clear();
    ListBox3->setToolTip(QStringLiteral("Method Arguments"));
    const QString text = item->text();
    // Snippet matching ignores blanks and case, so an item reading "Loop" in any category inserts
    // the loop snippet.
    const QString key = TrimmedScript(text).toLower();
    const QString category = ComboBox5->currentText();
    const int index = ComboBox5->currentIndex();
    QString insertion = Snippet(key);
    if (insertion.isEmpty()) {
        if (category == u"FormVariables" || category == u"AppVariables") {
            insertion = text;
        } else if (category == u"FormCustomMethods" || category == u"AppCustomMethods") {
            insertion = text + u';';
        } else if (index >= 0 && index < categoryKinds_) {
            // An object call is written as receiver, dot, method and one "~" per argument, as in
            // "Name.Method(~, ~);".
            insertion = category + u'.' + text +
                        BuildMethodArgumentsHelp(GetObjectMethodMCID(category), text, true) + u';';
        } else if (index >= categoryKinds_ && index < categoryCustom_) {
            const QString name = category.size() > 2 ? category.mid(1, category.size() - 2) : category;
            // The kind keeps its brackets in the text, giving "[X].Method(~);", the form the
            // writer produces for such calls.
            insertion = category + u'.' + text +
                        BuildMethodArgumentsHelp(GetMethodKindFromNameIgnoreCase(name), text, false) + u';';
        }
    }
    // A category outside all ranges leaves insertion empty, and insertScript then only focuses the
    // editor.
    insertScript(insertion);
}

void TActionsForm::insertScript(const QString& text) {
    // Straight into the editor at the caret (replacing a selection); the
    // clipboard keeps what it holds.
    if (!text.isEmpty()) Memo2->replaceSelectedText(text);
    Memo2->setFocus();
}

void TActionsForm::ListBox3Click() {
    // An empty list means no method's arguments are listed, so there is nothing to show.
    if (ListBox3->count() == 0) return;
    MessageDlg(QStringLiteral("Argument Information"), ListBox3->toolTip(), mtInformation);
}
