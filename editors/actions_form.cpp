/*
 * Runs a modal dialog that edits one list of actions and its local variables. DoEditActions copies
 * each action into a tree row by writing and re-reading its record, copies the variables the same
 * way and runs the dialog. Only when it closes with OK and something changed does it write both
 * back. The buttons, drag and drop, the clipboard menu and nested branch editors all work on those
 * rows and set Changed. Changed is what lets the edits reach the caller's list. Nested editors are
 * opened through Editors().EditActions with this form's Variables, so they share the outer list's
 * local variables.
 */
#include "editors/actions_form.h"

#include "designer/designer_globals.h"
#include "designer/designer_images.h"
#include "designer/modal_runner.h"
#include "editors/editor_service.h"
#include "editors/script/command_table.h"
#include "editors/script/script_context.h"
#include "model/action_records.h"
#include "model/block_io.h"
#include "model/clipboard.h"
#include "model/globals.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
// The glyph of a command group the designer's image list does not draw: a
// coloured tile with the group's letter.
QIcon DrawGroupIcon(int index) {
    struct Glyph {
        int index;
        const char* letter;
        QColor color;
    };
    static const Glyph glyphs[] = {
        {4, "O", QColor(0x80, 0x40, 0x00)},  {6, "A", QColor(0x00, 0x60, 0xA0)}, {23, "X", QColor(0x80, 0x00, 0x80)},
        {29, "D", QColor(0x00, 0x80, 0x40)}, {46, "R", QColor(0xA0, 0x60, 0x00)}, {69, "G", QColor(0x40, 0x80, 0x80)},
        {70, "f", QColor(0x00, 0x00, 0xC0)}, {71, "=", QColor(0x60, 0x60, 0x60)},
    };
    // Indexes not in the table fall through to a null icon. Each match is a 16 by 16 pixmap
    // holding a 14 pixel rounded tile inset by 1 pixel, with the letter centred in white.
    for (const Glyph& g : glyphs) {
        if (g.index != index) continue;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(g.color);
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(g.letter));
        return QIcon(pixmap);
    }
    return {};
}

QIcon GroupIcon(int index) {
    // The image list is built once, on the first call, and reused afterwards. When it has no icon
    // for an index, the drawn glyph is used instead, and that may also be null.
    static TDesignerImageList images;
    QIcon icon = images.Icon(index);
    return icon.isNull() ? DrawGroupIcon(index) : icon;
}

// The command chooser's entries: a white square at the left holding the
// group icon, the name beside it; 18 pixels high.
class TChooserDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Twenty pixels are added to the default width to make room for the 19 pixel icon square
        // plus a one pixel gap. The height is fixed at 18, which fits the 16 pixel icon drawn at
        // top + 1.
        return {QStyledItemDelegate::sizeHint(option, index).width() + 20, 18};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        painter->fillRect(QRect(r.left(), r.top(), 19, r.height()), Qt::white);
        // The icon is drawn at left + 2, top + 1 inside the white square, and the text starts at
        // left + 20, just past it.
        index.data(Qt::DecorationRole).value<QIcon>().paint(painter, QRect(r.left() + 2, r.top() + 1, 16, 16));
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        painter->drawText(QRect(r.left() + 20, r.top() + 2, r.width() - 20, r.height() - 2),
                          Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }
};

// A variable copied through its stored record, as the list stores it.
bool CopyThroughRecord(const TVariable& source, TVariable& target) {
    // A write then read round trip gives a separate copy. Target is assigned only after both steps
    // succeed, so it is left unchanged on failure.
    TMemoryStream stream;
    if (!WriteVariable(stream, source)) return false;
    stream.SetPosition(0);
    TVariable copy;
    if (!ReadVariable(stream, copy)) return false;
    target = std::move(copy);
    return true;
}
}  // namespace

void TActionListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // The settings column takes whatever width remains, clamped at zero. For example, a 600 pixel
    // view with a 150 pixel first column gets 600 - 150 - 30 = 420.
    setColumnWidth(1, std::max(0, width() - columnWidth(0) - 30));
}

TActionsForm::TActionsForm(TPageFormBase* page, QWidget* parent) : QDialog(parent), page_(page) {
    setWindowTitle(QStringLiteral("Actions"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(734, 512);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* main = new QHBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    main->addWidget(PageControl1, 1);
    buildActionsPage();
    buildScriptPage();
    // Tab 1 is the page buildScriptPage adds, second after the actions page.
    PageControl1->setTabIcon(1, GroupIcon(70));

    auto* right = new QWidget(this);
    right->setFixedWidth(150);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    main->addWidget(right);
    ButtonOk = new QPushButton(QStringLiteral("&OK"), this);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ButtonAdd = new QPushButton(QStringLiteral("&Add..."), this);
    ButtonDelete = new QPushButton(QStringLiteral("&Delete"), this);
    ButtonClear = new QPushButton(QStringLiteral("Clear"), this);
    ButtonUp = new QPushButton(QStringLiteral("Up"), this);
    ButtonDown = new QPushButton(QStringLiteral("Down"), this);
    ButtonVariables = new QPushButton(QStringLiteral("Local Variables..."), this);
    ButtonOk->setDefault(true);
    for (QPushButton* b : {ButtonOk, ButtonCancel, ButtonAdd, ButtonDelete, ButtonClear, ButtonUp, ButtonDown,
                           ButtonVariables}) {
        // Auto-default is off so a focused button does not take the Enter key; only OK stays the
        // default.
        b->setAutoDefault(false);
        column->addWidget(b);
    }
    ButtonOk->setDefault(true);
    ListBox1 = new QListWidget(this);
    column->addWidget(ListBox1, 1);
    column->addWidget(ScriptBrowser, 1);
    ScriptBrowser->setParent(right);
    ScriptBrowser->hide();
    column->addSpacing(9);

    connect(ButtonOk, &QPushButton::clicked, this, &TActionsForm::OkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonAdd, &QPushButton::clicked, this, &TActionsForm::AddClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TActionsForm::DeleteClick);
    connect(ButtonClear, &QPushButton::clicked, this, &TActionsForm::ClearClick);
    connect(ButtonUp, &QPushButton::clicked, this, &TActionsForm::UpClick);
    connect(ButtonDown, &QPushButton::clicked, this, &TActionsForm::DownClick);
    connect(ButtonVariables, &QPushButton::clicked, this, &TActionsForm::LocalVariablesClick);
    // Leaving the list of local variables clears its selection.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == ListBox1) ListBox1->clearSelection();
    });
    // SetPage runs on every tab switch, including those between the actions and script pages.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TActionsForm::SetPage);
    ComboBox1->setItemDelegate(new TChooserDelegate(ComboBox1));
}

TActionsForm::~TActionsForm() = default;

void TActionsForm::buildActionsPage() {
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, GroupIcon(6), QStringLiteral("Actions"));
    auto* layout = new QVBoxLayout(TabSheet1);
    ListView1 = new TActionListView(TabSheet1);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Action Type"), QStringLiteral("Settings")});
    // the command column fits the longest command name beside its icon
    int commandWidth = 120;
    // Each command's width is its name's advance plus the small icon size plus 24, and the column
    // never drops below 120. For example, a 100 pixel name with a 16 pixel icon needs 140.
    for (int c = 0; c < kCommandTypeCount; ++c)
        commandWidth = std::max(commandWidth, ListView1->fontMetrics().horizontalAdvance(GetCommandName(TCommandType(c))) +
                                                  ListView1->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, ListView1) + 24);
    ListView1->setColumnWidth(0, commandWidth);
    ListView1->setColumnWidth(1, 290);
    ListView1->header()->setStretchLastSection(false);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setDragDropMode(QAbstractItemView::InternalMove);
    ListView1->setDragEnabled(true);
    ListView1->setAcceptDrops(true);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the row SelectedRow returns is moved, through MoveItemTo, so a drop gets the same
    // bounds checks, reselection and Changed flag as Up and Down.
    ListView1->OnDrop = [this](int target) {
        if (TActionRow* row = SelectedRow()) MoveItemTo(ListView1->indexOfTopLevelItem(row), target);
    };
    layout->addWidget(ListView1, 1);
    PopupMenu1 = new QMenu(this);
    Copy1 = PopupMenu1->addAction(QStringLiteral("Copy"), this, &TActionsForm::CopyClick);
    Paste1 = PopupMenu1->addAction(QStringLiteral("Paste"), this, &TActionsForm::PasteClick);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // UpdatePopup runs before every popup so Copy and Paste reflect the current selection and
        // clipboard.
        UpdatePopup();
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos));
    });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        TActionRow* row = SelectedRow();
        ShowAction(row ? &row->Action : nullptr);
    });
    auto* panel = new QWidget(TabSheet1);
    buildPanel(panel);
    layout->addWidget(panel);
}

// --- opening and closing ---

bool TActionsForm::DoEditActions(TZxActions& actions, TVariable* vars, bool projectAction, int formX, int formY,
                                 const QString& caption, bool isModalResult) {
    // Starting stays true until the dialog is filled and is cleared just before it runs.
    Starting = true;
    list_ = &actions;
    IsMR = isModalResult;
    PA = projectAction;
    // Showing is raised while the chooser is refilled, the same guard AddClick puts around its own
    // change of the chooser.
    Showing = true;
    ComboBox1->clear();
    for (TCommandType c : ChooserCommands(ChooserKindFor(PA, projectWeb()), scriptSyntax()))
        ComboBox1->addItem(GroupIcon(GetActionImageIndex(c)), GetCommandName(c));
    Showing = false;
    FillScriptMethods();
    ShowActions(actions);

    // A caller-supplied vars means the list belongs to an outer editor. The variables then stay
    // its own: they cannot be edited here and are not written back at close.
    IsSubActions = vars != nullptr;
    ButtonVariables->setEnabled(!IsSubActions);
    TVariable& source = vars ? *vars : actions.Variables;
    // The caller's variable is set to an array type before copying, even if the dialog is later
    // cancelled.
    source.VarType = vtArray;
    // If the copy fails, the dialog is never shown and the result is false.
    if (!CopyThroughRecord(source, Variables)) return false;

    ShowVariables();
    ShowAction(nullptr);
    setWindowTitle(caption);
    formX_ = formX;
    formY_ = formY;
    // Both coordinates must be non-zero to be used. For example, (0, 200) centres the dialog on
    // the primary screen using its current size.
    if (formX != 0 && formY != 0)
        move(formX, formY);
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Without script syntax, the local variable controls and the script tab are hidden.
    if (!scriptSyntax()) {
        ButtonVariables->hide();
        ListBox1->hide();
        PageControl1->setTabVisible(1, false);
    }
    Ok = Changed = ScriptChanged = false;
    StatusModified->clear();
    Starting = false;
    // RunModal blocks until the dialog closes. The flags reset just above then reflect only edits
    // made while it was open.
    RunModal(*this);

    // Cancel, or OK with nothing changed, leaves the caller's actions and variables as they were.
    if (!Ok || !Changed) return false;
    if (!IsSubActions) {
        // All variable copies are made before anything is cleared. A null entry or a failed copy
        // returns false with the caller's variables and actions untouched.
        std::vector<PVariable> copies;
        for (const PVariable& v : Variables.ArrayValue) {
            auto copy = NewVariable();
            if (!v || !CopyThroughRecord(*v, *copy)) return false;
            copies.push_back(std::move(copy));
        }
        ClearVariableArray(actions.Variables);
        actions.Variables.ArrayValue = std::move(copies);
    }
    // Rows are written back in their on-screen order.
    ListViewToActions(actions);
    return true;
}

void TActionsForm::OkClick() {
    // On the script tab with unsaved script edits, the script must convert to actions first; if it
    // cannot, the dialog stays open.
    if (PageControl1->currentIndex() == 1 && ScriptChanged && !ScriptPageToActions()) return;
    Ok = true;
    accept();
}

// --- rows ---

int TActionsForm::RowCount() const { return ListView1->topLevelItemCount(); }

TActionRow* TActionsForm::Row(int index) const { return static_cast<TActionRow*>(ListView1->topLevelItem(index)); }

TActionRow* TActionsForm::SelectedRow() const {
    // The current item wins when it is selected. Otherwise the first entry of selectedItems is
    // used, and with nothing selected the result is null.
    auto* current = static_cast<TActionRow*>(ListView1->currentItem());
    if (current && current->isSelected()) return current;
    const auto selected = ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<TActionRow*>(selected.first());
}

void TActionsForm::SelectRow(int index) {
    TActionRow* row = Row(index);
    // An out-of-range index yields no item, and the selection is then left as it was.
    if (!row) return;
    ListView1->clearSelection();
    ListView1->setCurrentItem(row);
    // The other rows are deselected so that only the moved or added row is selected.
    row->setSelected(true);
    ListView1->scrollToItem(row);
}

// This is the same write-then-read round trip as for variables. Target changes only when both
// steps succeed.
bool TActionsForm::CopyAction(const TZxAction& source, TZxAction& target) {
    TMemoryStream stream;
    if (!WriteAction(stream, source)) return false;
    stream.SetPosition(0);
    TZxAction copy;
    if (!ReadAction(stream, copy)) return false;
    target = std::move(copy);
    return true;
}

void TActionsForm::ShowActions(const TZxActions& actions) {
    ListView1->clear();
    for (const TZxAction& a : actions.Actions) {
        auto row = std::make_unique<TActionRow>();
        // The first action that fails to copy stops the loop. Its row is freed by the unique_ptr
        // and the actions after it are not shown.
        if (!CopyAction(a, row->Action)) break;
        ShowListItem(*row);
        ListView1->addTopLevelItem(row.release());
    }
}

void TActionsForm::ShowListItem(TActionRow& row) {
    row.setText(0, GetCommandName(row.Action.Command));
    row.setIcon(0, GroupIcon(GetActionImageIndex(row.Action.Command)));
    // with script syntax a call reads as the script page writes it
    if (scriptSyntax()) {
        // A project action gets no page in its context.
        const TPageScriptContext context(PA ? nullptr : page_, projectWeb());
        row.setText(1, GetActionSummary(row.Action, &context, &Variables));
    } else {
        row.setText(1, GetActionSummary(row.Action));
    }
    // Rows refuse drops onto themselves, so an internal move lands between rows instead of nesting
    // one row under another.
    row.setFlags(row.flags() & ~Qt::ItemIsDropEnabled);
}

void TActionsForm::ListViewToActions(TZxActions& actions) const {
    // Copies are collected before replacing the list. A failed copy stops the loop, so the list
    // keeps only the rows before it.
    TActionVector copies;
    for (int i = 0; i < RowCount(); ++i) {
        TZxAction copy;
        if (!CopyAction(Row(i)->Action, copy)) break;
        copies.push_back(std::move(copy));
    }
    actions.Actions = std::move(copies);
}

void TActionsForm::MoveItemTo(int from, int to) {
    const int count = RowCount();
    // Moves past either end are ignored. For example, with three rows, Up on row 0 asks for -1 and
    // Down on row 2 asks for 3, and both do nothing.
    if (count == 0 || from < 0 || from >= count || to == from || to < 0 || to >= count) return;
    QTreeWidgetItem* row = ListView1->takeTopLevelItem(from);
    ListView1->insertTopLevelItem(to, row);
    // The row is re-shown and reselected after it is taken out and reinserted.
    ShowListItem(*static_cast<TActionRow*>(row));
    SelectRow(to);
    Changed = true;
}

void TActionsForm::ShowVariables() {
    ListBox1->clear();
    for (const PVariable& v : Variables.ArrayValue)
        if (v) ListBox1->addItem(GetVariableTypeName(v->VarType) + u' ' + v->VarName + u';');
}

// --- commands of the list ---

void TActionsForm::AddClick() {
    auto row = std::make_unique<TActionRow>();
    // A new row is appended at the end of the list and then selected.
    InitAction(row->Action, true);
    ShowListItem(*row);
    ListView1->addTopLevelItem(row.release());
    Changed = true;
    SelectRow(RowCount() - 1);
    // When the chooser has no current entry, the first command is picked with Showing raised and
    // ComboBox1Change is then called directly.
    if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) {
        Showing = true;
        ComboBox1->setCurrentIndex(0);
        Showing = false;
        ComboBox1Change();
    }
}

void TActionsForm::DeleteClick() {
    const auto selected = ListView1->selectedItems();
    if (selected.isEmpty()) return;
    // Deleting the items also removes them from the tree. The editor then shows whatever is still
    // selected, or nothing.
    qDeleteAll(selected);
    Changed = true;
    TActionRow* row = SelectedRow();
    ShowAction(row ? &row->Action : nullptr);
}

void TActionsForm::ClearClick() {
    // An empty list asks nothing; otherwise the user must confirm with Yes.
    if (RowCount() == 0) return;
    if (MessageDlg(QStringLiteral("Clear"), QStringLiteral("Delete all the actions?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    ListView1->clear();
    Changed = true;
    ShowAction(nullptr);
}

void TActionsForm::UpClick() {
    if (TActionRow* row = SelectedRow()) {
        const int i = ListView1->indexOfTopLevelItem(row);
        MoveItemTo(i, i - 1);
    }
}

void TActionsForm::DownClick() {
    if (TActionRow* row = SelectedRow()) {
        const int i = ListView1->indexOfTopLevelItem(row);
        MoveItemTo(i, i + 1);
    }
}

void TActionsForm::UpdatePopup() {
    Copy1->setEnabled(!ListView1->selectedItems().isEmpty());
    // The probe stream only tests whether the clipboard holds data in the actions format; its
    // contents are discarded.
    TMemoryStream probe;
    Paste1->setEnabled(ClipboardToStream(&probe, ActionsClipboardFormat));
}

void TActionsForm::CopyClick() {
    std::vector<const TZxAction*> selected;
    // Rows are collected in list order, whatever order they were selected in.
    for (int i = 0; i < RowCount(); ++i)
        if (Row(i)->isSelected()) selected.push_back(&Row(i)->Action);
    if (selected.empty()) return;
    TMemoryStream stream;
    // The clipboard record is a 32-bit count followed by that many action records, the layout
    // PasteClick reads.
    stream.WriteInt32(static_cast<int32_t>(selected.size()));
    for (const TZxAction* a : selected)
        if (!WriteAction(stream, *a)) return;
    StreamToClipboard(&stream, ActionsClipboardFormat);
}

void TActionsForm::PasteClick() {
    TMemoryStream stream;
    if (!ClipboardToStream(&stream, ActionsClipboardFormat)) return;
    stream.SetPosition(0);
    int32_t count = 0;
    try {
        // A stream too short to hold the count makes the paste do nothing. A count of zero or
        // below adds no rows.
        count = stream.ReadInt32();
    } catch (const std::exception&) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto row = std::make_unique<TActionRow>();
        InitAction(row->Action, false);
        TZxAction read;
        // Pasted rows are appended at the end. The first record that fails to read stops the
        // paste, and the rows before it stay.
        if (!ReadAction(stream, read)) break;
        row->Action = std::move(read);
        ShowListItem(*row);
        ListView1->addTopLevelItem(row.release());
        // Changed is set only once at least one row has been added.
        Changed = true;
    }
}

void TActionsForm::LocalVariablesClick() {
    // Only the dialog's copy of the variables is edited here; it reaches the caller's list only
    // when the dialog closes with OK.
    if (!Editors().EditVariables(nullptr, &Variables)) return;
    ShowVariables();
    Changed = true;
}

void TActionsForm::openNested(TLazyActions& branch, const QString& caption, bool modalResult) {
    // the branch is edited as a copy and made only when the editor gives it a list
    TZxActions list = *branch;
    // The nested editor is given this form's Variables, so it treats the branch as a sub-list and
    // leaves those variables alone. It opens 40 pixels below and right of this form.
    if (!Editors().EditActions(list, &Variables, PA, x() + 40, y() + 40, caption, modalResult)) return;
    branch = std::move(list);
    Changed = true;
    // The selected row is re-shown so its summary reflects the edited branch.
    if (TActionRow* row = SelectedRow()) {
        ShowListItem(*row);
        ShowAction(&row->Action);
    }
}

// Both of these read the global Project settings each time they are called, so they follow any
// change to them.
bool TActionsForm::projectWeb() const { return Project.ApplicationType != atNormal; }
bool TActionsForm::scriptSyntax() const { return Project.AppScriptType == apstScript; }

bool EditActions(TZxActions& actions, TVariable* vars, bool projectAction, int formX, int formY,
                 const QString& caption, bool isModalResult) {
    // The dialog lives on the stack and is destroyed when the edit returns.
    TActionsForm form(ZentrixForm);
    return form.DoEditActions(actions, vars, projectAction, formX, formY, caption, isModalResult);
}
