/*
 * Edits one list of variables (application, form or action-local) in a modal dialog that works on
 * copies. DoEditVariables copies each variable into rows_ and adds one list item per row at the
 * same index, and every structural edit keeps rows_ and the items in step. Each value handler
 * writes the control's value into the current row and calls valueStored, which sets Changed and
 * redraws the row. The Showing flag is set whenever the code itself fills controls or rebuilds
 * items, so the signal handlers ignore those changes. With OK after a change, the caller's
 * variables are disposed and replaced by the copies. In script projects names compare
 * case-insensitively and are checked when the name box is left; otherwise they are taken on each
 * keystroke and checked only at OK.
 */
#include "editors/variables_form.h"

#include "designer/designer_images.h"
#include "designer/modal_runner.h"
#include "editors/button_column.h"
#include "editors/value_texts.h"
#include "model/globals.h"
#include "model/kinds/choice.h"
#include "model/names.h"
#include "model/object_records.h"
#include "controls/choice_controls.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "player/page_form_base.h"

#include <QtCore/QEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>
#include <climits>

namespace {
// Image index passed to DrawDesignerImage for the icon of every row.
constexpr int kVariableImage = 71;
const QString kNameCaption = QStringLiteral("Variable Name");
const QString kInformation = QStringLiteral("Information");

// Decides both the name comparison in sameName and when a typed name is taken: per keystroke in
// nameEdited, or on leaving the box through applyName.
bool IsScript() { return Project.AppScriptType == apstScript; }

// The settings of the value's colour box: every named colour, "None", a
// custom entry and the readable names.
std::unique_ptr<TZxObject> ColorBoxRecord() {
    auto record = NewZxObject();
    record->ObjectName = QStringLiteral("ColorBox");
    record->ObjectType = otColorBox;
    auto block = std::make_unique<TZxColorBoxBlock>();
    block->Style = cbsStandardColors | cbsExtendedColors | cbsSystemColors | cbsIncludeNone | cbsCustomColor |
                   cbsPrettyNames;
    block->DropDownCount = 12;
    record->Properties = std::move(block);
    return record;
}

// Date-time pickers cover the years 100 to 9999.
void SetPickerRange(QDateTimeEdit& picker) {
    picker.setMinimumDate(QDate(100, 1, 1));
    picker.setMaximumDate(QDate(9999, 12, 31));
}
} // namespace

// --- form

TVariablesForm::TVariablesForm(QWidget* parent) : QDialog(parent), colorBoxRecord_(ColorBoxRecord()) {
    setWindowTitle(QStringLiteral("Variables"));
    setObjectName(QStringLiteral("VariablesForm"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    // The list reports a drop with its target row, and the current row is moved there.
    ListView1 = new TRowMoveList(this);
    ListView1->OnDrop = [this](int row) { ListDragDrop(row); };
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetColumns({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Value")}, {200, 100, 150});
    ListView1->setMinimumSize(470, 220);
    left->addWidget(ListView1, 1);

    auto* area = new QGroupBox(this);
    auto* form = new QFormLayout(area);
    NameEdit = new QLineEdit(area);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    // Focus leaving the name box reaches eventFilter, which commits a typed name in script
    // projects.
    NameEdit->installEventFilter(this);
    RenameByType = new QCheckBox(QStringLiteral("Rename by type "), area);
    RenameByType->setObjectName(QStringLiteral("RenameByType"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(NameEdit, 1);
    nameRow->addWidget(RenameByType);
    form->addRow(QStringLiteral("Name:"), nameRow);

    TypeBox = new QComboBox(area);
    TypeBox->setObjectName(QStringLiteral("TypeBox"));
    // Items follow enum order from vtString to vtPointer, but the type is later found again by its
    // text through GetVariableTypeId, not by the item index.
    for (int t = vtString; t <= vtPointer; ++t) TypeBox->addItem(GetVariableTypeName(static_cast<TVariableType>(t)));
    form->addRow(QStringLiteral("Type:"), TypeBox);

    auto* valueRow = new QHBoxLayout;
    TextEdit = new QLineEdit(area);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    TextEdit->setMaxLength(INT_MAX);  // a long stored text is shown and kept whole
    IntSpin = new QSpinBox(area);
    IntSpin->setObjectName(QStringLiteral("IntSpin"));
    // Uses the full int range so that no stored IntValue is clamped when the spin box shows it.
    IntSpin->setRange(INT_MIN, INT_MAX);
    ColorBox = new TZxColorBox(area);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    // The box reads settings from colorBoxRecord_, which the form owns; ApplyProperties must come
    // after the record is assigned.
    ColorBox->ZxObject = colorBoxRecord_.get();
    ColorBox->ApplyProperties();
    DatePicker = new QDateEdit(area);
    DatePicker->setObjectName(QStringLiteral("DatePicker"));
    DatePicker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    DatePicker->setCalendarPopup(true);
    SetPickerRange(*DatePicker);
    TimePicker = new QTimeEdit(area);
    TimePicker->setObjectName(QStringLiteral("TimePicker"));
    TimePicker->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    BoolBox = new QComboBox(area);
    BoolBox->setObjectName(QStringLiteral("BoolBox"));
    BoolBox->addItems({QStringLiteral("True"), QStringLiteral("False")});
    // Shown in place of every value control when local variables are edited.
    LocalPanel = new QFrame(area);
    LocalPanel->setObjectName(QStringLiteral("LocalPanel"));
    LocalPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LocalPanel->setMinimumHeight(22);
    LocalPanel->hide();
    // All value controls share one row, and showValueControl decides which of them is visible.
    for (QWidget* w : std::initializer_list<QWidget*>{TextEdit, IntSpin, ColorBox, DatePicker, TimePicker, BoolBox,
                                                       LocalPanel})
        valueRow->addWidget(w, 1);
    ValueLabel = new QLabel(QStringLiteral("Value:"), area);
    form->addRow(ValueLabel, valueRow);
    left->addWidget(area);

    OkButton = EditorButton(QStringLiteral("&OK"), QStringLiteral("OkButton"), this);
    CancelButton = EditorButton(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"), this);
    AddButton = EditorButton(QStringLiteral("Add"), QStringLiteral("AddButton"), this);
    DeleteButton = EditorButton(QStringLiteral("Delete"), QStringLiteral("DeleteButton"), this);
    ClearButton = EditorButton(QStringLiteral("Clear..."), QStringLiteral("ClearButton"), this);
    UpButton = EditorButton(QStringLiteral("Up"), QStringLiteral("UpButton"), this);
    DownButton = EditorButton(QStringLiteral("Down"), QStringLiteral("DownButton"), this);
    AddButtonColumn(*layout, {OkButton, CancelButton}, {AddButton, DeleteButton, ClearButton, UpButton, DownButton});

    connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddButton, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearClick(); });
    // With no selection the target is -2, and at the top row it is -1; MoveItemTo's range check
    // refuses both.
    connect(UpButton, &QPushButton::clicked, this, [this] { MoveItemTo(CurrentRow(), CurrentRow() - 1); });
    connect(DownButton, &QPushButton::clicked, this, [this] {
        if (CurrentRow() >= 0) MoveItemTo(CurrentRow(), CurrentRow() + 1);
    });
    // Skipped while Showing is set, because code that rebuilds or selects rows shows the variable
    // itself.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!Showing) ShowVariable(current());
    });
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) { nameEdited(text); });
    connect(TypeBox, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    connect(TextEdit, &QLineEdit::textEdited, this, [this](const QString& text) { textEdited(text); });
    connect(IntSpin, &QSpinBox::valueChanged, this, [this](int value) { intChanged(value); });
    connect(DatePicker, &QDateEdit::dateChanged, this, [this] { dateTimeChanged(); });
    connect(TimePicker, &QTimeEdit::timeChanged, this, [this] { dateTimeChanged(); });
    connect(ColorBox, &QComboBox::currentIndexChanged, this, [this] { colorChanged(); });
    connect(BoolBox, &QComboBox::currentIndexChanged, this, [this] { boolChanged(); });
}

// Members are destroyed before the QDialog base deletes its child widgets, so without this delete
// the colour box would outlive colorBoxRecord_.
TVariablesForm::~TVariablesForm() {
    // the colour box reads its record until it is gone
    delete ColorBox;
}

// Returns true only when OK was pressed after a change. In that case list holds the edited copies
// in list order and its old variables have been disposed. On any other outcome list is left
// untouched.
bool TVariablesForm::DoEditVariables(std::vector<PVariable>& list, const QString& caption, bool isLocal) {
    setWindowTitle(caption);
    IsLocal = isLocal;
    Showing = true;
    rows_.clear();
    ListView1->clear();
    for (const PVariable& v : list) {
        // Each variable is copied, so edits never reach the caller before OK; a null entry becomes
        // a default variable.
        rows_.push_back(std::make_shared<TVariable>(v ? *v : TVariable()));
        new QTreeWidgetItem(ListView1);
        UpdateItem(RowCount() - 1);
    }
    // Local variables get no value editing: every value control is hidden and the sunken panel
    // takes their place.
    if (IsLocal) {
        for (QWidget* w : std::initializer_list<QWidget*>{TextEdit, IntSpin, ColorBox, DatePicker, TimePicker, BoolBox})
            w->hide();
        ValueLabel->setEnabled(false);
        LocalPanel->show();
    }
    Showing = false;
    // Runs after Showing is cleared so that SelectRow's ShowVariable fills the editors for the
    // first row.
    if (RowCount() > 0) SelectRow(0);
    else ShowVariable(nullptr);
    // Reset after the setup and right before the modal run, so only what the user does in the
    // dialog decides the result.
    Ok = false;
    Changed = false;
    RunModal(*this);
    const bool changed = Ok && Changed;
    // For example, with two variables, one renamed and then OK pressed, both originals are
    // disposed and list holds the two copies; on Cancel the copies are simply released by the
    // clear below.
    if (changed) {
        for (PVariable& v : list)
            if (v) DisposeVariable(v);
        list = std::move(rows_);
    }
    rows_.clear();
    return changed;
}

// Linear search over every type's display name; a name that matches none gives vtNil.
TVariableType TVariablesForm::GetVariableTypeId(const QString& typeName) {
    for (int t = 0; t < kVariableTypeCount; ++t)
        if (GetVariableTypeName(static_cast<TVariableType>(t)) == typeName) return static_cast<TVariableType>(t);
    return vtNil;
}

bool TVariablesForm::sameName(const QString& a, const QString& b) const {
    return IsScript() ? a.compare(b, Qt::CaseInsensitive) == 0 : a == b;
}

// Tries stem1, stem2 and so on until a number is free among the current rows, so with Variable1
// and Variable3 present it returns Variable2. In script projects a row named variable2 also counts
// as taken.
QString TVariablesForm::GetNewVariableName(const QString& stem) const {
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        bool taken = false;
        for (const PVariable& v : rows_)
            if (sameName(v->VarName, name)) taken = true;
        if (!taken) return name;
    }
}

// Out-of-range indexes, including -1 for no selection, give nullptr, and every handler treats that
// as nothing to edit.
TVariable* TVariablesForm::Row(int index) const {
    return index >= 0 && index < RowCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

// A current item that is not also selected counts as no row.
int TVariablesForm::CurrentRow() const {
    QTreeWidgetItem* item = ListView1->currentItem();
    return item && item->isSelected() ? ListView1->indexOfTopLevelItem(item) : -1;
}

TVariable* TVariablesForm::current() const { return Row(CurrentRow()); }

// Does nothing for an index with no item; otherwise makes it current and selected, scrolls to it
// and fills the editors from its row.
void TVariablesForm::SelectRow(int index) {
    QTreeWidgetItem* item = ListView1->topLevelItem(index);
    if (!item) return;
    ListView1->setCurrentItem(item);
    item->setSelected(true);
    ListView1->scrollToItem(item);
    ShowVariable(Row(index));
}

// Rewrites the icon and all three columns from the row, so it is called after every change to a
// name, type or value.
void TVariablesForm::UpdateItem(int index) {
    QTreeWidgetItem* item = ListView1->topLevelItem(index);
    const TVariable* v = Row(index);
    if (!item || !v) return;
    item->setIcon(0, DrawDesignerImage(kVariableImage));
    item->setText(0, v->VarName);
    item->setText(1, GetVariableTypeName(v->VarType));
    item->setText(2, VariableValueText(*v));
}

// Picking DatePicker also shows TimePicker, since a date-time uses both. With IsLocal set every
// control stays hidden.
void TVariablesForm::showValueControl(QWidget* control) {
    for (QWidget* w : std::initializer_list<QWidget*>{TextEdit, IntSpin, ColorBox, DatePicker, TimePicker, BoolBox})
        w->setVisible(!IsLocal && (w == control || (control == DatePicker && w == TimePicker)));
}

// Showing stays set across all the control updates, because setText and setCurrentIndex emit
// signals whose handlers would otherwise write back into the variable. A null variable leaves
// every editor blank and disabled.
void TVariablesForm::ShowVariable(TVariable* v) {
    Showing = true;
    const bool any = v != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{NameEdit, RenameByType, TypeBox, TextEdit})
        w->setEnabled(any);
    ValueLabel->setEnabled(any && !IsLocal);
    NameEdit->setText(any ? v->VarName : QString());
    // findText looks the type up by display name; index -1 clears the box when no variable is
    // shown.
    TypeBox->setCurrentIndex(any ? TypeBox->findText(GetVariableTypeName(v->VarType)) : -1);
    TextEdit->clear();
    switch (any ? v->VarType : vtNil) {
    case vtString:
        TextEdit->setText(v->StringValue);
        showValueControl(TextEdit);
        break;
    case vtInteger:
        IntSpin->setValue(v->IntValue);
        showValueControl(IntSpin);
        break;
    case vtFloat:
        TextEdit->setText(FloatToStr(v->FloatValue));
        showValueControl(TextEdit);
        break;
    case vtDateTime: {
        QDateTime dt = DateTimeToQDateTime(v->FloatValue);
        // A serial with no valid date and time shows as serial 0 instead, but the stored value is
        // kept until a picker is changed.
        if (!dt.isValid()) dt = DateTimeToQDateTime(0);
        DatePicker->setDate(dt.date());
        TimePicker->setTime(dt.time());
        showValueControl(DatePicker);
        break;
    }
    case vtColor:
        ColorBox->SetSelected(v->IntValue);
        showValueControl(ColorBox);
        break;
    case vtBoolean:
        // Index 0 is "True" and 1 is "False", in the order the box was filled.
        BoolBox->setCurrentIndex(v->BoolValue() ? 0 : 1);
        showValueControl(BoolBox);
        break;
    default:
        // objects, arrays and what no editor offers show an empty, disabled box
        TextEdit->setEnabled(false);
        showValueControl(TextEdit);
        break;
    }
    Showing = false;
}

// Moves the row and rebuilds only its list item, then reselects it. For example, rows A, B, C with
// MoveItemTo(0, 2) become B, C, A, with A selected. Any index out of range, or equal indexes,
// change nothing.
void TVariablesForm::MoveItemTo(int index, int newIndex) {
    if (index < 0 || index >= RowCount() || newIndex < 0 || newIndex >= RowCount() || index == newIndex) return;
    Showing = true;
    PVariable moved = rows_[static_cast<size_t>(index)];
    rows_.erase(rows_.begin() + index);
    rows_.insert(rows_.begin() + newIndex, std::move(moved));
    // Taking and inserting items can change the current item, which Showing keeps from reaching
    // ShowVariable.
    delete ListView1->takeTopLevelItem(index);
    ListView1->insertTopLevelItem(newIndex, new QTreeWidgetItem);
    UpdateItem(newIndex);
    Showing = false;
    Changed = true;
    SelectRow(newIndex);
}

void TVariablesForm::ListDragDrop(int index) { MoveItemTo(CurrentRow(), index); }

// Takes the type shown in TypeBox, or vtString when the box shows none. The name stem is that
// type's name when RenameByType is checked, so the new row becomes the first free stem-number
// name.
void TVariablesForm::AddClick() {
    const TVariableType type = TypeBox->currentIndex() >= 0 ? GetVariableTypeId(TypeBox->currentText()) : vtString;
    const QString stem = RenameByType->isChecked() ? GetVariableTypeName(type) : QStringLiteral("Variable");
    rows_.push_back(NewVariable(GetNewVariableName(stem), type));
    Showing = true;
    new QTreeWidgetItem(ListView1);
    UpdateItem(RowCount() - 1);
    Showing = false;
    Changed = true;
    SelectRow(RowCount() - 1);
}

// Deletes the selected row, asking first only for an array that holds elements. The selection then
// stays at the same index or moves to the new last row: deleting index 2 of three rows selects
// index 1.
void TVariablesForm::DeleteClick() {
    const int index = CurrentRow();
    TVariable* v = Row(index);
    if (!v) return;
    if (v->VarType == vtArray && !v->ArrayValue.empty() &&
        MessageDlg(QStringLiteral("Delete"), QStringLiteral("Delete the array variable and all the element(s)?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    Showing = true;
    DisposeVariable(rows_[static_cast<size_t>(index)]);
    rows_.erase(rows_.begin() + index);
    delete ListView1->takeTopLevelItem(index);
    Showing = false;
    Changed = true;
    if (RowCount() > 0) SelectRow(std::min(index, RowCount() - 1));
    else ShowVariable(nullptr);
}

// Empties the whole list after one confirmation and disposes each variable; an empty list returns
// without asking.
void TVariablesForm::ClearClick() {
    if (rows_.empty()) return;
    if (MessageDlg(QStringLiteral("Clear"), QStringLiteral("Delete all the variable?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    Showing = true;
    for (PVariable& v : rows_) DisposeVariable(v);
    rows_.clear();
    ListView1->clear();
    Showing = false;
    Changed = true;
    ShowVariable(nullptr);
}

// Refuses to close on an empty name or on two names that sameName treats as equal. It selects the
// offending row, which for a duplicate is the later one: with rows x, y, x the third row is
// selected.
void TVariablesForm::OkClick() {
    for (int i = 0; i < RowCount(); ++i) {
        const QString& name = Row(i)->VarName;
        if (name.isEmpty()) {
            MessageDlg(kInformation, QStringLiteral("Invalid Variable Name."), mtInformation);
            SelectRow(i);
            return;
        }
        for (int j = i + 1; j < RowCount(); ++j) {
            if (sameName(Row(j)->VarName, name)) {
                MessageDlg(kInformation, QStringLiteral("Variable \"%1\" Redeclared.").arg(name), mtInformation);
                SelectRow(j);
                return;
            }
        }
    }
    // a name still being typed is applied (or refused) before closing
    if (IsScript() && current()) applyName(NameEdit->text());
    Ok = true;
    accept();
}

// Only for non-script projects: the trimmed text becomes the name on each keystroke, and checks
// wait for OK. Script projects return here and leave the name to applyName.
void TVariablesForm::nameEdited(const QString& text) {
    TVariable* v = current();
    if (Showing || !v || IsScript()) return;
    const QString name = text.trimmed();
    if (name == v->VarName) return;
    v->VarName = name;
    Changed = true;
    UpdateItem(CurrentRow());
}

void TVariablesForm::NameExit() {
    if (IsScript() && current()) applyName(NameEdit->text());
}

// Refusing shows a message and puts the stored name back into the box, with Showing set so the
// restore is not taken as an edit.
void TVariablesForm::applyName(const QString& text) {
    TVariable* v = current();
    if (!v || text == v->VarName) return;
    auto refuse = [&](const QString& message) {
        MessageDlg(kNameCaption, message, mtInformation);
        Showing = true;
        NameEdit->setText(v->VarName);
        Showing = false;
    };
    if (!IsValidName(text)) {
        refuse(QStringLiteral("Invalid variable name \"%1\".").arg(text));
        return;
    }
    // A change of case only, such as count to Count, skips the clash test, because the row itself
    // would match. Any other name clashes with a row that matches it ignoring case.
    if (text.compare(v->VarName, Qt::CaseInsensitive) != 0) {
        for (const PVariable& other : rows_) {
            if (other->VarName.compare(text, Qt::CaseInsensitive) == 0) {
                refuse(QStringLiteral("A variable named \"%1\" already exists.").arg(text));
                return;
            }
        }
    }
    v->VarName = text;
    Changed = true;
    UpdateItem(CurrentRow());
}

// Switching type resets the value and clears array elements, confirming first when elements would
// be lost. With RenameByType checked the row also gets the first free name for the new type.
void TVariablesForm::typeChanged() {
    TVariable* v = current();
    if (Showing || !v) return;
    const TVariableType type = GetVariableTypeId(TypeBox->currentText());
    if (type == v->VarType) return;
    if (v->VarType == vtArray && !v->ArrayValue.empty() &&
        MessageDlg(QStringLiteral("Array Elements"),
                   QStringLiteral("The variable has array elements, clear the elements and change its type?"),
                   mtConfirmation, mbYesNo) != mrYes) {
        ShowVariable(v);  // the list shows the variable's own type again
        return;
    }
    v->VarType = type;
    // Every value field is zeroed so that no value of the old type is carried into the new one.
    v->IntValue = 0;
    v->FloatValue = 0;
    v->StringValue.clear();
    v->PointerValue = {};
    ClearVariableArray(*v);
    if (RenameByType->isChecked()) v->VarName = GetNewVariableName(GetVariableTypeName(type));
    Changed = true;
    UpdateItem(CurrentRow());
    ShowVariable(v);
}

// Shared ending of each value handler: marks the edit and redraws the current row's value column.
void TVariablesForm::valueStored() {
    Changed = true;
    UpdateItem(CurrentRow());
}

void TVariablesForm::textEdited(const QString& text) {
    TVariable* v = current();
    if (Showing || !v) return;
    if (v->VarType == vtString) {
        v->StringValue = text;
        valueStored();
    } else if (v->VarType == vtFloat) {
        double value = 0;
        if (!TryStrToFloat(text, value)) return;  // the last number that parsed stays
        v->FloatValue = value;
        valueStored();
    }
}

void TVariablesForm::intChanged(int value) {
    TVariable* v = current();
    if (Showing || !v || v->VarType != vtInteger) return;
    v->IntValue = value;
    valueStored();
}

void TVariablesForm::dateTimeChanged() {
    TVariable* v = current();
    if (Showing || !v || v->VarType != vtDateTime) return;
    // The date and the time pickers together make one serial.
    v->FloatValue = QDateTimeToDateTime(QDateTime(DatePicker->date(), TimePicker->time()));
    valueStored();
}

void TVariablesForm::colorChanged() {
    TVariable* v = current();
    if (Showing || !v || v->VarType != vtColor) return;
    TColor color = ColorBox->Selected();
    // Index 0 is the custom entry. The dialog opens on the stored colour, and the box is reset
    // with Showing set so this handler does not run again.
    if (ColorBox->currentIndex() == 0) {
        // the custom entry asks the colour dialog for any other colour
        color = v->IntValue;
        const bool chosen = Dialogs().ChooseColor(color);
        Showing = true;
        ColorBox->SetSelected(chosen ? color : v->IntValue);
        Showing = false;
        if (!chosen) return;
    }
    v->IntValue = color;
    valueStored();
}

void TVariablesForm::boolChanged() {
    TVariable* v = current();
    // Index -1, when the box shows nothing, is ignored.
    if (Showing || !v || v->VarType != vtBoolean || BoolBox->currentIndex() < 0) return;
    v->SetBool(BoolBox->currentIndex() == 0);
    valueStored();
}

// Always passes the event on, so the name box still handles its own focus loss.
bool TVariablesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NameEdit && event->type() == QEvent::FocusOut) {
        // leaving the window (a message box, another window) is no leaving of the box
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The visibility test skips focus lost while the dialog is hiding.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) NameExit();
    }
    return QDialog::eventFilter(watched, event);
}

// Edits the action-local variables (the elements of LocalVariables) when they are given, otherwise
// the form's variables, and with neither the project's global variables.
bool EditVariables(TPageFormBase* ZxForm, TVariable* LocalVariables) {
    TVariablesForm form;
    if (LocalVariables)
        return form.DoEditVariables(LocalVariables->ArrayValue, QStringLiteral("Actions Local Variables"), true);
    if (ZxForm) return form.DoEditVariables(ZxForm->Variables, QStringLiteral("Form Variables"), false);
    return form.DoEditVariables(Project.Variables, QStringLiteral("Application Variables (Global)"), false);
}
