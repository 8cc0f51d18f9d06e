/*
 * Runs a modal editor over a caller's TZxActionsGroup, changing it in place. EditCustomMethods
 * points Methods at the group only while the dialog runs. List row i always mirrors group entry i.
 * Every button, drag and rename edits the group first or alongside the rows, then redraws. The
 * Showing flag keeps the selection and name handlers from reacting while rows or the name box are
 * refilled by code. Changed collects every edit for the return value. Closing goes through reject,
 * which applies a pending script-syntax name and then runs CanClose's checks for empty and
 * redeclared names.
 */
#include "editors/custom_methods_form.h"

#include "designer/designer_images.h"
#include "designer/modal_runner.h"
#include "editors/button_column.h"
#include "editors/editor_service.h"
#include "model/actions.h"
#include "model/globals.h"
#include "model/names.h"
#include "platform/dialogs.h"

#include <QtCore/QEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kMethodImage = 23;
const QString kNameCaption = QStringLiteral("Method Name");
const QString kConfirm = QStringLiteral("Confirm");
const QString kClose = QStringLiteral("Close");

// Script syntax decides two things here: names compare without regard to case, and a typed name is
// applied only when the name box is left, not on each keystroke.
bool IsScript() { return Project.AppScriptType == apstScript; }

} // namespace

// --- form

TCustomMethodsForm::TCustomMethodsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Custom Methods"));
    setObjectName(QStringLiteral("CustomMethodsForm"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    ListView1 = new TRowMoveList(this);
    // The callback gets the row dropped onto; the dragged row is taken to be the current one.
    ListView1->OnDrop = [this](int row) { ListDragDrop(row); };
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetColumns({QStringLiteral("Name"), QStringLiteral("Actions")}, {300, 140});
    ListView1->setMinimumSize(460, 240);
    left->addWidget(ListView1, 1);
    auto* nameRow = new QHBoxLayout;
    NameLabel = new QLabel(QStringLiteral("Method Name:"), this);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    // The filter lets eventFilter see the name box lose focus, which is when a script-syntax name
    // gets applied.
    NameEdit->installEventFilter(this);
    ActionsButton = EditorButton(QStringLiteral("Actions..."), QStringLiteral("ActionsButton"), this);
    nameRow->addWidget(NameLabel);
    nameRow->addWidget(NameEdit, 1);
    nameRow->addWidget(ActionsButton);
    left->addLayout(nameRow);

    CloseButton = EditorButton(QStringLiteral("Close"), QStringLiteral("CloseButton"), this);
    AddButton = EditorButton(QStringLiteral("Add"), QStringLiteral("AddButton"), this);
    DeleteButton = EditorButton(QStringLiteral("Delete..."), QStringLiteral("DeleteButton"), this);
    ClearButton = EditorButton(QStringLiteral("Clear..."), QStringLiteral("ClearButton"), this);
    UpButton = EditorButton(QStringLiteral("Up"), QStringLiteral("UpButton"), this);
    DownButton = EditorButton(QStringLiteral("Down"), QStringLiteral("DownButton"), this);
    AddButtonColumn(*layout, {CloseButton}, {AddButton, DeleteButton, ClearButton, UpButton, DownButton});

    // Close goes through the overridden reject, so the pending name and the close checks run;
    // Escape and the window's close box also end in reject through QDialog.
    connect(CloseButton, &QPushButton::clicked, this, &TCustomMethodsForm::reject);
    connect(AddButton, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(UpButton, &QPushButton::clicked, this, [this] { UpClick(); });
    connect(DownButton, &QPushButton::clicked, this, [this] { DownClick(); });
    connect(ActionsButton, &QPushButton::clicked, this, [this] { ActionsClick(); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ActionsClick(); });
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) { nameEdited(text); });
}

// Methods is valid only during RunModal and is reset afterwards, so count() is 0 and every
// handler's index guard fails outside a run. Changed is cleared after the list is built, so only
// the user's edits count.
bool TCustomMethodsForm::EditCustomMethods(bool IsProject, TZxActionsGroup& CustomMethods) {
    Methods = &CustomMethods;
    PA = IsProject;
    ShowItems();
    selectionChanged();
    Changed = false;
    RunModal(*this);
    Methods = nullptr;
    return Changed;
}

// A null group counts as empty, which lets each guard such as row >= count() also cover "no
// group".
int TCustomMethodsForm::count() const { return Methods ? static_cast<int>(Methods->ActionsGroup.size()) : 0; }

// Showing stays set while the rows are rebuilt, so the currentItemChanged signals from clear and
// insert don't refill the name box midway; one selectionChanged runs at the end.
void TCustomMethodsForm::ShowItems() {
    Showing = true;
    ListView1->clear();
    for (int i = 0; i < count(); ++i) {
        new QTreeWidgetItem(ListView1);
        UpdateItem(i);
    }
    Showing = false;
    selectionChanged();
}

// The guard also covers a row with no group entry behind it; the second column only tells whether
// the method has any actions.
void TCustomMethodsForm::UpdateItem(int index) {
    QTreeWidgetItem* item = ListView1->topLevelItem(index);
    if (!item || index >= count()) return;
    const TZxActions& method = Methods->ActionsGroup[static_cast<size_t>(index)];
    item->setIcon(0, DrawDesignerImage(kMethodImage));
    item->setText(0, method.StringParam);
    item->setText(1, method.Actions.empty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]"));
}

// The moved entry ends at newIndex, and the entries between shift one place. Example: A B C with
// MoveItem(0, 2) takes A, leaves B C, inserts at 2, giving B C A. The list rows are untouched, so
// callers rebuild them with ShowItems.
void TCustomMethodsForm::MoveItem(int index, int newIndex) {
    if (index < 0 || index >= count() || newIndex < 0 || newIndex >= count() || index == newIndex) return;
    auto& group = Methods->ActionsGroup;
    TZxActions moved = std::move(group[static_cast<size_t>(index)]);
    group.erase(group.begin() + index);
    group.insert(group.begin() + newIndex, std::move(moved));
    Changed = true;
}

// Only the group is changed; DeleteClick removes the list row itself before calling this.
void TCustomMethodsForm::DeleteItem(int index) {
    if (index < 0 || index >= count()) return;
    auto& group = Methods->ActionsGroup;
    ClearActions(group[static_cast<size_t>(index)]);
    group.erase(group.begin() + index);
    Changed = true;
}

bool TCustomMethodsForm::sameName(const QString& a, const QString& b) const {
    return IsScript() ? a.compare(b, Qt::CaseInsensitive) == 0 : a == b;
}

// Example: with Method1 and method2 present in script syntax, n=1 and n=2 are both taken, so the
// result is Method3. Outside script syntax method2 does not match, so the result is Method2. The
// loop ends because the group holds finitely many names.
QString TCustomMethodsForm::GetNewMethodName() const {
    const QString stem = PA ? QStringLiteral("AppMethod") : QStringLiteral("Method");
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        bool taken = false;
        for (int i = 0; i < count(); ++i)
            if (sameName(Methods->ActionsGroup[static_cast<size_t>(i)].StringParam, name)) taken = true;
        if (!taken) return name;
    }
}

// A current item that is not selected counts as no row, so Delete, Up, Down, Actions and renaming
// act only on a highlighted row.
int TCustomMethodsForm::CurrentRow() const {
    QTreeWidgetItem* item = ListView1->currentItem();
    return item && item->isSelected() ? ListView1->indexOfTopLevelItem(item) : -1;
}

// The explicit selectionChanged is needed because currentItemChanged may fire before the row is
// selected, or not fire at all when the item is already current.
void TCustomMethodsForm::SelectRow(int index) {
    QTreeWidgetItem* item = ListView1->topLevelItem(index);
    if (!item) return;
    ListView1->setCurrentItem(item);
    item->setSelected(true);
    ListView1->scrollToItem(item);
    selectionChanged();
}

// The name box and its label and button are enabled only for a valid row. Showing is set while the
// text is replaced, so the name handlers ignore that change.
void TCustomMethodsForm::selectionChanged() {
    if (Showing) return;
    const int row = CurrentRow();
    const bool any = row >= 0 && row < count();
    Showing = true;
    NameLabel->setEnabled(any);
    NameEdit->setEnabled(any);
    ActionsButton->setEnabled(any);
    NameEdit->setText(any ? Methods->ActionsGroup[static_cast<size_t>(row)].StringParam : QString());
    Showing = false;
}

// The entry is appended to the group before its row, so UpdateItem(count() - 1) finds both.
void TCustomMethodsForm::AddClick() {
    if (!Methods) return;
    TZxActions method;
    method.StringParam = GetNewMethodName();
    Methods->ActionsGroup.push_back(std::move(method));
    Changed = true;
    Showing = true;
    new QTreeWidgetItem(ListView1);
    UpdateItem(count() - 1);
    Showing = false;
    SelectRow(count() - 1);
}

// The row goes under Showing, so the selection signal it raises is ignored. The group entry is
// then freed, and the selection is refreshed once the list and the group agree again.
void TCustomMethodsForm::DeleteClick() {
    const int row = CurrentRow();
    if (row < 0 || row >= count()) return;
    if (MessageDlg(kConfirm, QStringLiteral("Delete the selected method?"), mtConfirmation, mbYesNo) != mrYes) return;
    Showing = true;
    delete ListView1->takeTopLevelItem(row);
    Showing = false;
    DeleteItem(row);
    selectionChanged();
}

// The rows are cleared before the group, under Showing. Changed is set even though
// ClearActionsGroup's result is not checked.
void TCustomMethodsForm::ClearClick() {
    if (count() == 0) return;
    if (MessageDlg(kConfirm, QStringLiteral("Delete all the method?"), mtConfirmation, mbYesNo) != mrYes) return;
    Showing = true;
    ListView1->clear();
    Showing = false;
    ClearActionsGroup(*Methods);
    Changed = true;
    selectionChanged();
}

// Row 0 or no row does nothing. Example: row 3 moves to group index 2, the whole list is rebuilt,
// and row 2 is selected.
void TCustomMethodsForm::UpClick() {
    const int row = CurrentRow();
    if (row <= 0) return;
    MoveItem(row, row - 1);
    ShowItems();
    SelectRow(row - 1);
}

void TCustomMethodsForm::DownClick() {
    const int row = CurrentRow();
    // The last row, and no row, can't move down.
    if (row < 0 || row + 1 >= count()) return;
    MoveItem(row, row + 1);
    ShowItems();
    SelectRow(row + 1);
}

// The target must be a real row other than the dragged one; the dragged entry ends exactly at
// index, as MoveItem explains.
void TCustomMethodsForm::ListDragDrop(int index) {
    const int row = CurrentRow();
    if (row < 0 || index < 0 || index >= count() || row == index) return;
    MoveItem(row, index);
    ShowItems();
    SelectRow(index);
}

// The method owns its locals, so vars is null. Position 0, 0 leaves the placement to the editor,
// and the method name is the caption. Only a reported change refreshes the row's tag and sets
// Changed.
void TCustomMethodsForm::ActionsClick() {
    const int row = CurrentRow();
    if (row < 0 || row >= count()) return;
    TZxActions& method = Methods->ActionsGroup[static_cast<size_t>(row)];
    if (!Editors().EditActions(method, nullptr, PA, 0, 0, method.StringParam, false)) return;
    UpdateItem(row);
    Changed = true;
}

// Outside script syntax, each keystroke stores the trimmed text with no validity or uniqueness
// check; CanClose catches empty and repeated names on closing. Example: typing " Foo" stores
// "Foo". Edits that only add spaces leave Changed alone.
void TCustomMethodsForm::nameEdited(const QString& text) {
    const int row = CurrentRow();
    if (Showing || row < 0 || row >= count() || IsScript()) return;
    QString& name = Methods->ActionsGroup[static_cast<size_t>(row)].StringParam;
    const QString trimmed = text.trimmed();
    if (trimmed == name) return;
    name = trimmed;
    Changed = true;
    UpdateItem(row);
}

void TCustomMethodsForm::NameExit() {
    // Only script syntax defers the name to this point; otherwise nameEdited has already stored
    // it.
    if (IsScript() && CurrentRow() >= 0) applyName(NameEdit->text());
}

// Checks run in order: unchanged text does nothing, then validity, then uniqueness. A refusal
// shows a message and puts the stored name back in the box.
void TCustomMethodsForm::applyName(const QString& text) {
    const int row = CurrentRow();
    if (row < 0 || row >= count()) return;
    QString& name = Methods->ActionsGroup[static_cast<size_t>(row)].StringParam;
    if (text == name) return;
    auto refuse = [&](const QString& message) {
        MessageDlg(kNameCaption, message, mtInformation);
        Showing = true;
        NameEdit->setText(name);
        Showing = false;
    };
    if (!IsValidName(text)) {
        refuse(QStringLiteral("Invalid method name \"%1\".").arg(text));
        return;
    }
    // The duplicate scan is skipped for a change of case only, such as method1 to Method1; the
    // scan would otherwise match the method's own entry and refuse.
    if (text.compare(name, Qt::CaseInsensitive) != 0) {
        for (const TZxActions& other : Methods->ActionsGroup) {
            if (other.StringParam.compare(text, Qt::CaseInsensitive) == 0) {
                refuse(QStringLiteral("A method named \"%1\" already exists.").arg(text));
                return;
            }
        }
    }
    name = text;
    Changed = true;
    UpdateItem(row);
}

// Each empty name asks once, and each later entry repeating entry i asks once. Example: A, a, A in
// script syntax asks for the pairs 0-1, 0-2 and 1-2, three questions if each is answered Yes. A No
// selects the empty row or the later duplicate and keeps the dialog open.
bool TCustomMethodsForm::CanClose() {
    for (int i = 0; i < count(); ++i) {
        const QString name = Methods->ActionsGroup[static_cast<size_t>(i)].StringParam;
        if (name.isEmpty()) {
            if (MessageDlg(kClose, QStringLiteral("Invalid Custom Method Name, close, anyway?"), mtConfirmation,
                           mbYesNo) != mrYes) {
                SelectRow(i);
                return false;
            }
            continue;
        }
        for (int j = i + 1; j < count(); ++j) {
            if (!sameName(Methods->ActionsGroup[static_cast<size_t>(j)].StringParam, name)) continue;
            if (MessageDlg(kClose, QStringLiteral("Custom Method \"%1\" Redeclared, close, anyway?").arg(name),
                           mtConfirmation, mbYesNo) != mrYes) {
                SelectRow(j);
                return false;
            }
        }
    }
    return true;
}

void TCustomMethodsForm::reject() {
    // a name still being typed is applied (or refused) before the checks
    NameExit();
    if (CanClose()) QDialog::reject();
}

bool TCustomMethodsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NameEdit && event->type() == QEvent::FocusOut) {
        // leaving the window (a message box, another window) is no leaving of the box
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The isVisible check skips the focus loss that comes while the dialog is hiding, after
        // reject has already applied the name.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) NameExit();
    }
    return QDialog::eventFilter(watched, event);
}

bool EditCustomMethods(bool IsProject, TZxActionsGroup& CustomMethods) {
    // The form lives on the stack and is destroyed when the call returns.
    TCustomMethodsForm form;
    return form.EditCustomMethods(IsProject, CustomMethods);
}
