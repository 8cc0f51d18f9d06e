/*
 * Shows the arguments of one action in a two-column grid and writes them back to the action.
 * Column 0 holds read-only argument names, and column 1 holds editable values. EditMethodVariables
 * fills the rows, runs the dialog modally, and calls save only when OK follows a change. A method
 * call takes its keys from GetMethodArguments and its values from the lines of Param3. A variable
 * command takes fixed keys paired with Param1..Param3. The Showing flag is raised while code fills
 * or rewrites cells, so those updates are not taken for user selections or edits.
 */
#include "editors/method_arguments_form.h"

#include "catalogue/catalogue.h"
#include "designer/designer_images.h"
#include "designer/modal_runner.h"
#include "editors/argument_grid_delegate.h"
#include "editors/button_column.h"
#include "editors/editor_service.h"
#include "model/actions.h"
#include "model/block_io.h"
#include "platform/dialogs.h"
#include "platform/format.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// Icon number RowIcon returns for row 0 of a command other than an object call when the row's key
// carries no icon of its own.
constexpr int kVariableImage = 71;
// Column 0 keeps the full signature key under this role while its text shows only the parsed name,
// so RowKey can parse the key again after narrowing rewrites it.
constexpr int kKeyRole = Qt::UserRole;

} // namespace

// Lays out the grid with the button column beside it and wires the signals; the grid starts with
// no rows, since addRow adds them for each action.
TMethodArgumentsForm::TMethodArgumentsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Method Arguments"));
    setObjectName(QStringLiteral("MethodArgumentsForm"));
    auto* layout = new QHBoxLayout(this);
    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Argument"), QStringLiteral("Variable or Value")});
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(20);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing in a value cell start an edit at once, without a double click
    // first.
    ValueListEditor1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                      QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ValueListEditor1->setColumnWidth(0, 220);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setMinimumSize(480, 260);
    // The delegate is given the form itself rather than only the grid.
    delegate_ = new TArgumentGridDelegate(*this, ValueListEditor1);
    ValueListEditor1->setItemDelegate(delegate_);
    layout->addWidget(ValueListEditor1, 1);

    OkButton = EditorButton(QStringLiteral("&OK"), QStringLiteral("OkButton"), this);
    CancelButton = EditorButton(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"), this);
    SelectButton = EditorButton(QStringLiteral("Select..."), QStringLiteral("SelectButton"), this);
    VariablesButton = EditorButton(QStringLiteral("Variables..."), QStringLiteral("VariablesButton"), this);
    AddButtonColumn(*layout, {OkButton, CancelButton}, {SelectButton, VariablesButton});

    // Ok is set before accept so EditMethodVariables can tell OK apart from Cancel or closing the
    // window, which both leave Ok false.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        Ok = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(VariablesButton, &QPushButton::clicked, this, [this] { VariablesClick(); });
    // The lambda takes only the new current row from the signal's arguments; while Showing it
    // skips narrowing but still repaints.
    connect(ValueListEditor1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!Showing) SelectCell(row);
        ValueListEditor1->viewport()->update();  // the current row's name is drawn in bold
    });
    // Only edits of the value column count, and edits made while Showing do not, so code that
    // fills or narrows rows never marks the action as changed.
    connect(ValueListEditor1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!Showing && item->column() == 1) Changed = true;
    });
}

TMethodArgumentsForm::~TMethodArgumentsForm() = default;

// The key item gets no ItemIsEditable flag, so only the value column can be edited. setKey runs
// after setItem because it looks the item up in the grid.
void TMethodArgumentsForm::addRow(const QString& key, const QString& value) {
    const int row = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(row);
    auto* keyItem = new QTableWidgetItem;
    keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    ValueListEditor1->setItem(row, 0, keyItem);
    setKey(row, key);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(value));
}

// Keeps the full key in the role and shows only its parsed name; does nothing for a row without a
// key item.
void TMethodArgumentsForm::setKey(int row, const QString& key) {
    QTableWidgetItem* item = ValueListEditor1->item(row, 0);
    if (!item) return;
    item->setData(kKeyRole, key);
    item->setText(TSignatureRow::Parse(key).Name);
}

// Stores the action, the scope and the web flag for the later callbacks and save. Rows are cleared
// first, so each call starts from an empty grid.
bool TMethodArgumentsForm::EditMethodVariables(const QString& Cap, TPageFormBase* ZxForm, TZxAction& ZxAction,
                                               bool IsWeb, TVariable* LocalVars) {
    action_ = &ZxAction;
    scope_ = {ZxForm, LocalVars};
    isWeb_ = IsWeb;
    Showing = true;
    ValueListEditor1->setRowCount(0);
    if (ZxAction.Command == ctCallObjectMethod || ZxAction.Command == ctCallMethod) {
        // A method call without a method name shows a message and returns false without opening
        // the dialog.
        if (ZxAction.Param2.isEmpty()) {
            Showing = false;
            MessageDlg(QStringLiteral("Information"), QStringLiteral("Method can not be found."), mtInformation);
            return false;
        }
        QStringList keys;
        GetMethodArguments(keys, ZxAction.OptionInt, ZxAction.Param2, IsWeb);
        if (keys.isEmpty()) {
            Showing = false;
            MessageDlg(QStringLiteral("Argument"), QStringLiteral("No argument."), mtInformation);
            return false;
        }
        // Row i takes stored line i of Param3, and rows beyond the stored lines get "~". Example:
        // 3 keys and 2 stored lines give a third row valued "~".
        const QStringList lines = SplitStoredLines(ZxAction.Param3);
        for (qsizetype i = 0; i < keys.size(); ++i) addRow(keys[i], i < lines.size() ? lines[i] : QStringLiteral("~"));
        // For an object call, row 0 shows the receiver from Param1 instead of a stored line.
        // Showing is still true here, so this is not counted as an edit.
        if (ZxAction.Command == ctCallObjectMethod) ValueListEditor1->item(0, 1)->setText(ZxAction.Param1);
    } else if (IsVariableCommand(ZxAction.Command)) {
        // The fixed keys are paired with Param1, Param2 and Param3 by their index.
        const QStringList keys = FixedArgumentKeys(ZxAction.Command);
        const QString params[] = {ZxAction.Param1, ZxAction.Param2, ZxAction.Param3};
        for (qsizetype i = 0; i < keys.size(); ++i) addRow(keys[i], params[i]);
    } else {
        // Any other command has no argument rows, so the dialog is not shown.
        Showing = false;
        return false;
    }
    setWindowTitle(Cap.isEmpty() ? QStringLiteral("Method Arguments")
                                 : QStringLiteral("Method Arguments: ") + Cap);
    // Variables... needs a form to edit; Select... stays off until a row is selected and
    // SelectCell judges it.
    VariablesButton->setEnabled(ZxForm != nullptr);
    SelectButton->setEnabled(false);
    // The flags are reset only after all rows are built, so signals fired during building cannot
    // mark a change or leave Ok set.
    Showing = false;
    Ok = false;
    Changed = false;
    RunModal(*this);
    // A Cancel, or an OK without any edit, leaves the action untouched.
    if (!Ok || !Changed) return false;
    save();
    return true;
}

// A method call joins every row's value, row 0 included, into the stored lines of Param3. Any
// other command copies rows 0..2 into Param1..Param3 and ignores later rows.
void TMethodArgumentsForm::save() {
    TZxAction& a = *action_;
    if (a.Command == ctCallObjectMethod || a.Command == ctCallMethod) {
        QStringList values;
        for (int row = 0; row < RowCount(); ++row) values << Value(row);
        a.Param3 = JoinStoredLines(values);
        return;
    }
    QString* params[] = {&a.Param1, &a.Param2, &a.Param3};
    for (int row = 0; row < RowCount() && row < 3; ++row) *params[row] = Value(row);
}

int TMethodArgumentsForm::RowCount() const { return ValueListEditor1->rowCount(); }

TSignatureRow TMethodArgumentsForm::RowKey(int row) const {
    const QTableWidgetItem* item = ValueListEditor1->item(row, 0);
    return TSignatureRow::Parse(item ? item->data(kKeyRole).toString() : QString());
}

QString TMethodArgumentsForm::Value(int row) const {
    const QTableWidgetItem* item = ValueListEditor1->item(row, 1);
    return item ? item->text() : QString();
}

void TMethodArgumentsForm::SetValue(int row, const QString& value) {
    if (QTableWidgetItem* item = ValueListEditor1->item(row, 1)) item->setText(value);
}

int TMethodArgumentsForm::CurrentRow() const { return ValueListEditor1->currentRow(); }

// Only row 0 of an object call is the receiver; every row of the other commands returns false.
bool TMethodArgumentsForm::IsReceiverRow(int row) const {
    return row == 0 && action_ && action_->Command == ctCallObjectMethod;
}

// A row whose command names a source row is narrowed. The variable named in that source row's
// value is looked up in the scope, and its type, or no type when it is not found, gives the flags
// that rewrite this row's key. The rewrite runs under Showing. Select... then follows the possibly
// rewritten key.
void TMethodArgumentsForm::SelectCell(int row) {
    if (Showing || row < 0 || row >= RowCount() || !action_) return;
    if (const auto source = NarrowingSourceRow(action_->Command, row); source && *source < RowCount()) {
        const PVariable v = FindArgumentVariable(scope_, Value(*source));
        const QString flags = NarrowedFlags(action_->Command, v ? std::optional(v->VarType) : std::nullopt);
        Showing = true;
        setKey(row, NarrowedKey(flags, RowKey(row).Name));
        Showing = false;
    }
    SelectButton->setEnabled(ArgumentSelectEnabled(RowKey(row)));
}

// The nil choice is offered only for row 1 of an assignment; out-of-range rows, or no action yet,
// give an empty list.
QStringList TMethodArgumentsForm::GetPickList(int row) const {
    if (!action_ || row < 0 || row >= RowCount()) return {};
    const bool nil = action_->Command == ctAssign && row == 1;
    return ArgumentPickList(RowKey(row), nil, IsReceiverRow(row), scope_);
}

// The receiver row is read-only whatever its key says.
bool TMethodArgumentsForm::IsReadOnly(int row) const { return IsReceiverRow(row) || ArgumentReadOnly(RowKey(row)); }

// The key's own icon wins. Otherwise only row 0 gets an icon: the object's image for an object
// call, else kVariableImage; other rows get -1.
int TMethodArgumentsForm::RowIcon(int row) const {
    const TSignatureRow key = RowKey(row);
    if (key.Icon >= 0) return key.Icon;
    if (row != 0 || !action_) return -1;
    return action_->Command == ctCallObjectMethod ? GetObjectImageIndex(action_->OptionInt) : kVariableImage;
}

// A color key parses the cell as an integer, and text that does not parse starts the picker at 0.
// The choice is written back in decimal. Example: "abc" opens at 0. Other keys edit a copy of the
// text, written back only when accepted. SetValue goes through setText, so a picked value counts
// as a change.
void TMethodArgumentsForm::SelectClick() {
    const int row = CurrentRow();
    if (row < 0 || row >= RowCount()) return;
    const TSignatureRow key = RowKey(row);
    if (!ArgumentSelectEnabled(key)) return;
    if (key.IsColor()) {
        int32_t color = 0;
        if (!TryStrToInt(Value(row), color)) color = 0;
        if (Editors().SelectColor(color)) SetValue(row, IntToStr(color));
        return;
    }
    QString text = Value(row);
    if (Editors().SelectValue(text)) SetValue(row, text);
}

// Does nothing when the dialog was opened without a form.
void TMethodArgumentsForm::VariablesClick() {
    // the lists show new variables the next time they open
    if (scope_.Form) Editors().EditVariables(scope_.Form, nullptr);
}

// The form lives on the stack, so it is released as soon as the call returns.
bool EditMethodVariables(const QString& Cap, TPageFormBase* ZxForm, TZxAction& ZxAction, bool IsWeb,
                         TVariable* LocalVars) {
    TMethodArgumentsForm form;
    return form.EditMethodVariables(Cap, ZxForm, ZxAction, IsWeb, LocalVars);
}
