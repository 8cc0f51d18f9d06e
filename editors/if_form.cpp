/*
 * Edits the condition of an IfThenElse action through three drop-downs: the kind, the first
 * operand and, for an object, its item index. DoIf copies the action's kind and parameters into
 * the form. The kind list decides which operand controls ShowIfParams shows, and the change
 * handlers write the choices back into Param1 and Param2. The Showing flag, saved and restored
 * around code-driven refills, keeps those handlers from firing on programmatic changes. The action
 * is written only after OK, with Changed set and a kind selected.
 */
#include "editors/if_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "editors/editor_service.h"
#include "editors/script/if_conditions.h"
#include "model/actions.h"
#include "model/db_connection.h"
#include "platform/format.h"
#include "player/page_form_base.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// SelectedKind compares the integer from GetIfConditionType against these values, so their order
// is significant.
enum TConditionKind { ckModalNone, ckModalOk, ckModalCancel, ckRecordExists, ckObjectSelected, ckDataSetActive,
                      ckDatabaseActive };

// The kinds offered, in order, by the list's page and modal-result flags.
QList<int> OfferedKinds(bool projectAction, bool isModalResult) {
    // Examples: a project list with modal results offers None, Ok, Cancel and DatabaseActive. A
    // page list without them offers ObjectSelected, RecordExists, DataSetActive and
    // DatabaseActive.
    QList<int> kinds;
    if (isModalResult) kinds << ckModalNone << ckModalOk << ckModalCancel;
    if (!projectAction) kinds << ckObjectSelected << ckRecordExists << ckDataSetActive;
    kinds << ckDatabaseActive;
    return kinds;
}

QComboBox* DropDownList(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->setMinimumWidth(260);
    return box;
}
} // namespace

TIfForm::TIfForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("If"));
    setObjectName(QStringLiteral("IfForm"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    ComboBox1 = DropDownList(QStringLiteral("ComboBox1"), this);
    ComboBox2 = DropDownList(QStringLiteral("ComboBox2"), this);
    ComboBox3 = DropDownList(QStringLiteral("ComboBox3"), this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    SelectButton = new QPushButton(QStringLiteral("Select..."), this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    grid->addWidget(new QLabel(QStringLiteral("If:"), this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(SelectButton, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(ComboBox3, 2, 1);
    layout->addLayout(grid);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    OkButton = buttons.Ok;
    CancelButton = buttons.Cancel;
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { operandChanged(); });
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { itemChanged(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectClick(); });
}

bool TIfForm::DoIf(TZxAction& ZxAction, TPageFormBase* ZxForm, bool ProjectAction, bool IsModalResult) {
    form_ = ZxForm;
    // Showing covers the filling of the kind box, so kindChanged does not wipe the parameters
    // copied from the action. A stored kind that is not offered leaves no selection, and OK then
    // returns false.
    Showing = true;
    ComboBox1->clear();
    for (int kind : OfferedKinds(ProjectAction, IsModalResult)) ComboBox1->addItem(GetIfConditionName(kind));
    ComboBox1->setCurrentIndex(ComboBox1->findText(GetIfConditionName(ZxAction.OptionInt)));
    Param1 = ZxAction.Param1;
    Param2 = ZxAction.Param2;
    Param3 = ZxAction.Param3;
    Showing = false;
    ShowIfParams();
    Ok = false;
    Changed = false;
    RunModal(*this);
    // Cancel, OK without a change, or no kind all leave the action untouched, since the edits
    // lived only in Param1 to Param3.
    if (!Ok || !Changed || SelectedKind() < 0) return false;
    ZxAction.OptionInt = SelectedKind();
    ZxAction.Param1 = Param1;
    ZxAction.Param2 = Param2;
    ZxAction.Param3 = Param3;
    return true;
}

int TIfForm::SelectedKind() const {
    return ComboBox1->currentIndex() < 0 ? -1 : GetIfConditionType(ComboBox1->currentText());
}

void TIfForm::ShowIfParams() {
    // Showing is saved and restored, not cleared, because this runs both from DoIf and from
    // kindChanged.
    const bool showing = Showing;
    Showing = true;
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, ComboBox2, Label3, ComboBox3, SelectButton})
        w->setEnabled(false);
    ComboBox2->clear();
    ComboBox3->clear();
    Label3->setText(QString());
    QStringList names;
    // Modal-result kinds and no kind reach the default branch and keep every operand control
    // disabled.
    switch (SelectedKind()) {
    case ckRecordExists:
    case ckDataSetActive:
        Label2->setText(QStringLiteral("DataSet:"));
        if (form_) form_->GetDataSetObjectNames(names);
        // Only the data set and object kinds get the Select button; database names come from the
        // connection list, not the page.
        SelectButton->setEnabled(true);
        break;
    case ckObjectSelected:
        Label2->setText(QStringLiteral("Object:"));
        Label3->setText(QStringLiteral("Item Index:"));
        if (form_) form_->GetSelectObjectNames(names);
        SelectButton->setEnabled(true);
        break;
    case ckDatabaseActive:
        Label2->setText(QStringLiteral("Database:"));
        GetDBConnectionNames(names);
        break;
    default:
        Label2->setText(QString());
        Showing = showing;
        return;
    }
    Label2->setEnabled(true);
    ComboBox2->setEnabled(true);
    ComboBox2->addItems(names);
    // Param1 is matched exactly and case-sensitively; with no match nothing is selected, but
    // Param1 keeps its value until the user picks.
    ComboBox2->setCurrentIndex(ComboBox2->findText(Param1, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (SelectedKind() == ckObjectSelected) ShowObjectItems();
    Showing = showing;
}

void TIfForm::ShowObjectItems() {
    const bool showing = Showing;
    Showing = true;
    ComboBox3->clear();
    QStringList items;
    const TZxObject* object = form_ && !Param1.isEmpty() ? form_->GetZxObjectFromName(Param1) : nullptr;
    TPageFormBase::GetObjectItemNames(object, items);
    // The item index is offered only for list and combo boxes, though other objects' items are
    // still loaded into the box.
    const bool lists = object && (object->ObjectType == otListBox || object->ObjectType == otComboBox);
    Label3->setEnabled(lists);
    ComboBox3->setEnabled(lists);
    ComboBox3->addItems(items);
    int32_t index = -1;
    // Param2 is read as a row number. Example: "2" with five items selects row 2; "7", or text
    // that is not a number, selects nothing and leaves Param2 as it was.
    if (!Param2.isEmpty() && TryStrToInt(Param2, index) && index >= 0 && index < ComboBox3->count())
        ComboBox3->setCurrentIndex(index);
    else
        ComboBox3->setCurrentIndex(-1);
    Showing = showing;
}

void TIfForm::kindChanged() {
    if (Showing) return;
    // A new kind discards every operand, since they belonged to the old kind.
    Param1.clear();
    Param2.clear();
    Param3.clear();
    Changed = true;
    ShowIfParams();
}

void TIfForm::operandChanged() {
    if (Showing) return;
    Changed = true;
    // For an object, a new object clears the item index and reloads that object's items.
    if (SelectedKind() == ckObjectSelected) {
        Param1 = ComboBox2->currentText();
        Param2.clear();
        ShowObjectItems();
        return;
    }
    // Other kinds store an empty operand when nothing is selected.
    Param1 = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
}

void TIfForm::itemChanged() {
    if (Showing) return;
    Changed = true;
    // An object condition stores the item's row number as text; other kinds store the shown text.
    if (SelectedKind() == ckObjectSelected)
        Param2 = ComboBox3->currentIndex() >= 0 ? QString::number(ComboBox3->currentIndex()) : QString();
    else Param2 = ComboBox3->currentText();
}

void TIfForm::SelectClick() {
    QStringList entries;
    for (int i = 0; i < ComboBox2->count(); ++i) entries << ComboBox2->itemText(i);
    // The picker gets a copy of the operand names and the current row; any result outside the list
    // is ignored.
    const int chosen = Editors().SelectObject(entries, ComboBox2->currentIndex());
    if (chosen < 0 || chosen >= ComboBox2->count()) return;
    Showing = true;
    ComboBox2->setCurrentIndex(chosen);
    Showing = false;
    operandChanged();  // applied as a choice of the first operand, even of the same one
}

bool EditIfCondition(TZxAction* ZxAction, TPageFormBase* ZxForm, bool ProjectAction, bool IsModalResult) {
    // A null action returns false without building the dialog.
    if (!ZxAction) return false;
    TIfForm form;
    return form.DoIf(*ZxAction, ZxForm, ProjectAction, IsModalResult);
}
