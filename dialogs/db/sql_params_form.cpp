/*
 * Edits a copy of a query's parameter list: a tree with one row per parameter (name, supplying
 * object, field) and edit controls below for the current row. Params and the tree rows are kept
 * index for index, so selected() maps the current item to its record. Each edit writes straight
 * into that record, sets Changed and repaints the record's row. showParam copies the record into
 * the controls under the showing_ flag. Every change handler checks that flag, so loading the
 * controls is never taken as a user edit. The field list is filled only when it drops down, from
 * the chosen supplier's columns.
 */
#include "dialogs/db/sql_params_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"
#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/object_field_names.h"
#include "editors/editor_service.h"
#include "model/db_connection.h"
#include "model/kinds/data_set_columns.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <functional>

namespace {
// A combo box that runs OnDropDown just before its list opens, so the list can be filled on
// demand.
class TDropDownBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override {
        if (OnDropDown) OnDropDown();
        QComboBox::showPopup();
    }
};
} // namespace

TSQLParamsForm::TSQLParamsForm(const std::vector<TSQLParam>& params, const TPageFormBase& page, QWidget* parent)
    : QDialog(parent), Params(params), page_(page) {
    setWindowTitle(QStringLiteral("SQL Parameters"));
    auto* layout = new QVBoxLayout(this);
    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setColumnCount(3);
    List->setHeaderHidden(true);
    layout->addWidget(List, 1);
    auto* grid = new QGridLayout;
    NameEdit = new QLineEdit(this);
    ObjectBox = new QComboBox(this);
    QStringList suppliers;
    // The object list is built once, when the form opens; the page decides which of its objects
    // can supply values.
    page.GetSQLParamObjectNames(suppliers);
    ObjectBox->addItems(suppliers);
    SelectButton = new QPushButton(QStringLiteral("Select..."), this);
    SelectButton->setAutoDefault(false);
    FieldLabel = new QLabel(QStringLiteral("Field Name:"), this);
    auto* fieldBox = new TDropDownBox(this);
    fieldBox->setEditable(true);
    // Field names are not loaded here but each time the list drops down, so they always follow the
    // current parameter's supplier.
    fieldBox->OnDropDown = [this] { FieldListDropDown(); };
    FieldBox = fieldBox;
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    grid->addWidget(NameEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Object:"), this), 1, 0);
    grid->addWidget(ObjectBox, 1, 1);
    grid->addWidget(SelectButton, 1, 2);
    grid->addWidget(FieldLabel, 2, 0);
    grid->addWidget(FieldBox, 2, 1);
    layout->addLayout(grid);
    TButtonBar buttons(*this, *layout);
    AddButton = buttons.Add(QStringLiteral("Add"), [this] { AddClick(); });
    DeleteButton = buttons.Add(QStringLiteral("Delete"), [this] { DeleteClick(); });
    ClearButton = buttons.Add(QStringLiteral("Clear"), [this] { ClearClick(); });
    buttons.OkCancel(*this, OKButton, CancelButton);
    connect(SelectButton, &QPushButton::clicked, this, &TSQLParamsForm::SelectClick);

    for (size_t i = 0; i < Params.size(); ++i) {
        new QTreeWidgetItem(List);
        fillRow(int(i));
    }
    // No showing_ check here: moving to another row always reloads the controls.
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { showParam(); });
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (showing_ || !selected()) return;
        selected()->Name = t;
        Changed = true;
        fillRow(List->indexOfTopLevelItem(List->currentItem()));
    });
    // activated fires only for a user's choice, never for the setCurrentIndex in showParam.
    connect(ObjectBox, &QComboBox::activated, this, [this](int index) {
        if (showing_ || !selected() || index < 0) return;
        applySupplier(ObjectBox->itemText(index));
    });
    // This fires on typing and on picking from the list alike; the clear and setEditText calls in
    // showParam and FieldListDropDown fire it too, and showing_ filters those out.
    connect(FieldBox, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (showing_ || !selected()) return;
        selected()->FieldName = t;
        Changed = true;
        fillRow(List->indexOfTopLevelItem(List->currentItem()));
    });
    // With no parameters the showParam call below still runs, so the controls start out disabled.
    if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));
    showParam();
    resize(520, 360);
}

TSQLParam* TSQLParamsForm::selected() {
    const int row = List->indexOfTopLevelItem(List->currentItem());
    // Null when there is no current item, for example after Clear or after deleting the last row.
    return row >= 0 && row < int(Params.size()) ? &Params[size_t(row)] : nullptr;
}

const TZxObject* TSQLParamsForm::dataSetSupplier(const QString& objectName) const {
    const TZxObject* o = objectName.isEmpty() ? nullptr : page_.GetZxObjectFromName(objectName);
    // Only a query or table object can list field names. An empty name, a name the page does not
    // know, or any other kind of object gives null.
    return o && (o->ObjectType == otDBQuery || o->ObjectType == otDBTable) ? o : nullptr;
}

void TSQLParamsForm::fillRow(int row) {
    QTreeWidgetItem* item = List->topLevelItem(row);
    if (!item) return;
    const TSQLParam& p = Params[size_t(row)];
    item->setText(0, p.Name);
    item->setText(1, p.ObjectName);
    item->setText(2, p.FieldName);
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
}

void TSQLParamsForm::showParam() {
    showing_ = true;
    const TSQLParam* p = selected();
    for (QWidget* w : {static_cast<QWidget*>(NameEdit), static_cast<QWidget*>(ObjectBox), static_cast<QWidget*>(SelectButton)})
        w->setEnabled(p != nullptr);
    NameEdit->setText(p ? p->Name : QString());
    ObjectBox->setCurrentIndex(p ? ObjectBox->findText(p->ObjectName, Qt::MatchExactly) : -1);
    // The field controls are enabled only when the supplier is a query or table on the page;
    // otherwise the field name is not shown, though the record keeps it.
    const bool fields = p && dataSetSupplier(p->ObjectName);
    FieldLabel->setEnabled(fields);
    FieldBox->setEnabled(fields);
    // Emptied so that names from the previous parameter's supplier never show; the list is
    // refilled on the next drop-down.
    FieldBox->clear();
    FieldBox->setEditText(fields ? p->FieldName : QString());
    showing_ = false;
}

void TSQLParamsForm::applySupplier(const QString& objectName) {
    TSQLParam* p = selected();
    if (!p) return;
    p->ObjectName = objectName;
    // The old field name belonged to the previous supplier, so it is dropped; showParam then
    // enables or disables the field box for the new supplier.
    p->FieldName.clear();
    Changed = true;
    fillRow(List->indexOfTopLevelItem(List->currentItem()));
    showParam();
}

void TSQLParamsForm::FieldListDropDown() {
    const TSQLParam* p = selected();
    const TZxObject* supplier = p ? dataSetSupplier(p->ObjectName) : nullptr;
    // clear() also empties the edit text, so the typed text is saved here and put back after each
    // change to the list.
    const QString text = FieldBox->currentText();
    showing_ = true;
    FieldBox->clear();
    FieldBox->setEditText(text);
    showing_ = false;
    // Without a usable supplier the list stays empty and only the typed text remains.
    if (!supplier) return;
    QStringList names;
    // the page form lends the parameters of a supplier query their values
    if (!TryGetDataSetFieldNames(supplier, &const_cast<TPageFormBase&>(page_), names, EditorFieldListTexts())) return;
    showing_ = true;
    FieldBox->addItems(names);
    FieldBox->setEditText(text);
    showing_ = false;
}

void TSQLParamsForm::AddClick() {
    QStringList names;
    for (const auto& p : Params) names << p.Name;
    // The new name is "[Param" plus the first number no existing name uses, closed by "]"; its
    // object and field start out empty.
    Params.push_back({NextFreeName(QStringLiteral("[Param"), names, QStringLiteral("]")), {}, {}});
    new QTreeWidgetItem(List);
    fillRow(int(Params.size()) - 1);
    Changed = true;
    // Making the new row current reaches showParam through currentItemChanged, which loads the new
    // parameter.
    List->setCurrentItem(List->topLevelItem(int(Params.size()) - 1));
}

void TSQLParamsForm::DeleteClick() {
    const int row = List->indexOfTopLevelItem(List->currentItem());
    if (row < 0 || row >= int(Params.size())) return;
    if (MessageDlg(QStringLiteral("Delete parameter"),
                   QStringLiteral("Delete parameter \"%1\", continue?").arg(Params[size_t(row)].Name), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    // The record is erased before the item, so Params and the rows are in step again as soon as
    // the item is gone.
    Params.erase(Params.begin() + row);
    delete List->takeTopLevelItem(row);
    Changed = true;
    // Reloads the controls for whichever item is now current, or disables them when none is.
    showParam();
}

void TSQLParamsForm::ClearClick() {
    // With nothing to clear, no confirmation is asked and Changed stays as it was.
    if (Params.empty()) return;
    if (MessageDlg(QStringLiteral("Clear parameters"), QStringLiteral("Delete all the parameters, continue?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    Params.clear();
    List->clear();
    Changed = true;
    showParam();
}

void TSQLParamsForm::SelectClick() {
    // Without a current parameter the chooser is not shown.
    if (!selected()) return;
    QStringList entries;
    for (int i = 0; i < ObjectBox->count(); ++i) entries << ObjectBox->itemText(i);
    // The chooser is offered the same names as ObjectBox, starting at its current entry; an index
    // outside the list means nothing was chosen.
    const int index = Editors().SelectObject(entries, ObjectBox->currentIndex());
    if (index < 0 || index >= entries.size()) return;
    applySupplier(entries[index]);
}

bool EditSQLParams(TZxObject* zxDBQuery, const TPageFormBase& page) {
    if (!zxDBQuery || zxDBQuery->ObjectType != otDBQuery) return false;
    // The parameters live in the query's property block; a query whose block is of another type is
    // refused.
    auto* block = dynamic_cast<TZxDBQueryBlock*>(zxDBQuery->Properties.get());
    if (!block) return false;
    TSQLParamsForm form(block->Params, page);
    // Cancel, or OK without any edit, leaves the query's list untouched.
    if (RunModal(form) != QDialog::Accepted || !form.Changed) return false;
    block->Params = form.Params;
    return true;
}
