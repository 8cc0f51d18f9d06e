/*
 * Edits a copy of a data set object's lookup fields. Each field names its key fields in the edited
 * object, a lookup data set on the page, that set's key fields, and the result field taken from
 * it. selected() maps List's current row to Fields. Change handlers write into that record, set
 * Changed and keep the row's text equal to the field name. showField loads the record under
 * showing_, so loading is not mistaken for editing. The lookup key and result lists are filled
 * only when they drop down, from whatever data set name is typed at that moment.
 */
#include "dialogs/db/table_fields_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"
#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/named_records.h"
#include "dialogs/db/object_field_names.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <functional>

QStringList LookupFieldTypeNames() {
    QStringList names;
    // Lists type values 1 through 51, or fewer if kFieldTypeCount is smaller, so a name's row in
    // the list is its value minus one.
    for (int t = 1; t <= 51 && t < kFieldTypeCount; ++t) names << GetFieldTypeName(TFieldType(t));
    return names;
}

TFieldType LookupFieldTypeOf(const QString& name) {
    for (int t = 1; t <= 51 && t < kFieldTypeCount; ++t)
        if (GetFieldTypeName(TFieldType(t)) == name) return TFieldType(t);
    return ftUnknown;
}

namespace {
// A combo box that asks for its list just before the list drops down.
class TDropDownBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override {
        if (OnDropDown) OnDropDown();
        QComboBox::showPopup();
    }
};

TDropDownBox* editableBox(QWidget* parent) {
    auto* box = new TDropDownBox(parent);
    box->setEditable(true);
    // Typed text is kept as the record's value and never added to the box's list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}
} // namespace

TDBTableFieldsForm::TDBTableFieldsForm(const std::vector<TTableField>& fields, const TZxObject& object,
                                       const TPageFormBase& page, QWidget* parent)
    : QDialog(parent), Fields(fields), page_(page) {
    setWindowTitle(QStringLiteral("Lookup Fields"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    List = new QListWidget(this);
    left->addWidget(List, 1);
    TButtonBar rowButtons(*this, *left);
    AddButton = rowButtons.Add(QStringLiteral("Add..."), [this] { AddClick(); });
    DeleteButton = rowButtons.Add(QStringLiteral("Delete"), [this] { DeleteClick(); });
    ClearButton = rowButtons.Add(QStringLiteral("Clear..."), [this] { ClearClick(); });
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    Properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto* form = new QFormLayout(Properties);
    FieldNameBox = editableBox(Properties);
    DataTypeBox = new QComboBox(Properties);
    DataTypeBox->addItems(LookupFieldTypeNames());
    FieldSizeEdit = new QSpinBox(Properties);
    FieldSizeEdit->setRange(1, 99999);
    KeyFieldsBox = editableBox(Properties);
    // The edited object's own field names are read once, at open; the page lends a query's
    // parameters their values.
    KeyFieldsBox->addItems(ObjectFieldNames(&object, &page));
    LookupDataSetBox = editableBox(Properties);
    QStringList dataSets;
    page.GetDataSetObjectNames(dataSets);
    LookupDataSetBox->addItems(dataSets);
    auto* keyBox = editableBox(Properties);
    auto* resultBox = editableBox(Properties);
    // Both boxes share one handler, so dropping either one refills both.
    keyBox->OnDropDown = resultBox->OnDropDown = [this] { LookupListsDropDown(); };
    LookupKeyFieldsBox = keyBox;
    LookupResultBox = resultBox;
    form->addRow(QStringLiteral("Field Name:"), FieldNameBox);
    form->addRow(QStringLiteral("Data Type:"), DataTypeBox);
    form->addRow(QStringLiteral("Field Size:"), FieldSizeEdit);
    form->addRow(QStringLiteral("Key Fields"), KeyFieldsBox);
    form->addRow(QStringLiteral("Lookup DataSet:"), LookupDataSetBox);
    form->addRow(QStringLiteral("Lookup Key Fields:"), LookupKeyFieldsBox);
    form->addRow(QStringLiteral("Lookup Result Field:"), LookupResultBox);
    right->addWidget(Properties, 1);
    TButtonBar(*this, *right).OkCancel(*this, OKButton, CancelButton);
    top->addLayout(right, 1);

    for (const auto& f : Fields) List->addItem(f.FieldName);
    connect(List, &QListWidget::currentRowChanged, this, [this] { showField(); });
    // Binds a box's text to one QString member of the current record; the five text boxes below
    // all use it.
    const auto text = [this](QComboBox* box, QString TTableField::*member) {
        connect(box, &QComboBox::currentTextChanged, this, [this, member](const QString& t) {
            if (showing_ || !selected()) return;
            selected()->*member = t;
            edited();
        });
    };
    text(FieldNameBox, &TTableField::FieldName);
    text(KeyFieldsBox, &TTableField::KeyFields);
    text(LookupDataSetBox, &TTableField::LookupDataSet);
    text(LookupKeyFieldsBox, &TTableField::LookupKeyFields);
    text(LookupResultBox, &TTableField::LookupResultField);
    // activated fires only on a user's choice, so the index set in showField writes nothing; the
    // type is looked up again from the row's name.
    connect(DataTypeBox, &QComboBox::activated, this, [this](int index) {
        if (showing_ || !selected() || index < 0) return;
        selected()->FieldType = LookupFieldTypeOf(DataTypeBox->itemText(index));
        edited();
    });
    connect(FieldSizeEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (showing_ || !selected()) return;
        selected()->FieldSize = v;
        edited();
    });
    showField();
    resize(620, 380);
}

TTableField* TDBTableFieldsForm::selected() {
    const int row = List->currentRow();
    return row >= 0 && row < int(Fields.size()) ? &Fields[size_t(row)] : nullptr;
}

void TDBTableFieldsForm::edited() {
    Changed = true;
    if (QListWidgetItem* item = List->currentItem(); item && selected()) item->setText(selected()->FieldName);
}

void TDBTableFieldsForm::showField() {
    showing_ = true;
    const TTableField* f = selected();
    Properties->setEnabled(f != nullptr);
    FieldNameBox->setEditText(f ? f->FieldName : QString());
    // a stored type outside the list selects nothing and stays as it is
    DataTypeBox->setCurrentIndex(f ? DataTypeBox->findText(GetFieldTypeName(f->FieldType)) : -1);
    // Also clears the selection for a value outside 1 to 51, even when its name matches a listed
    // one.
    if (f && (f->FieldType < 1 || f->FieldType > 51)) DataTypeBox->setCurrentIndex(-1);
    // With no field the box shows 1, its lowest value; a stored size outside 1 to 99999 is shown
    // clamped while the record keeps its own.
    FieldSizeEdit->setValue(f ? f->FieldSize : 1);
    KeyFieldsBox->setEditText(f ? f->KeyFields : QString());
    LookupDataSetBox->setEditText(f ? f->LookupDataSet : QString());
    LookupKeyFieldsBox->setEditText(f ? f->LookupKeyFields : QString());
    LookupResultBox->setEditText(f ? f->LookupResultField : QString());
    showing_ = false;
}

void TDBTableFieldsForm::AddClick() {
    // Set before Add, which always appends a record.
    Changed = true;
    // New fields are wide-string fields of size 20, named LookupField with the first free number;
    // becoming current shows them.
    TNamedRecords(Fields, *List).AddNew(ftWideString, QStringLiteral("LookupField"));
}

// DeleteCurrent blocks the list's signals, so listChanged reloads the controls itself.
void TDBTableFieldsForm::DeleteClick() { listChanged(TNamedRecords(Fields, *List).DeleteCurrent()); }

void TDBTableFieldsForm::ClearClick() { listChanged(TNamedRecords(Fields, *List).Clear()); }

void TDBTableFieldsForm::listChanged(bool changed) {
    if (!changed) return;
    Changed = true;
    showField();
}

void TDBTableFieldsForm::LookupListsDropDown() {
    const QString name = LookupDataSetBox->currentText().trimmed();
    // clear() empties an editable box's text too, so the typed values are saved here and restored
    // after each change to the lists.
    const QString keyText = LookupKeyFieldsBox->currentText(), resultText = LookupResultBox->currentText();
    showing_ = true;
    LookupKeyFieldsBox->clear();
    LookupResultBox->clear();
    LookupKeyFieldsBox->setEditText(keyText);
    LookupResultBox->setEditText(resultText);
    showing_ = false;
    // The lists are already emptied, so a missing or unknown data set leaves them empty with the
    // typed text kept.
    if (name.isEmpty()) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("Lookup DataSet property is missing."), mtInformation);
        return;
    }
    // The name is taken as typed and trimmed, so it need not come from the box's own list.
    const TZxObject* source = page_.GetZxObjectFromName(name);
    if (!source) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("DataSet \"%1\" can not be found.").arg(name), mtInformation);
        return;
    }
    // page_ is passed so that a query whose parameters come from page objects can still list its
    // fields.
    const QStringList names = ObjectFieldNames(source, &page_);
    showing_ = true;
    LookupKeyFieldsBox->addItems(names);
    LookupResultBox->addItems(names);
    LookupKeyFieldsBox->setEditText(keyText);
    LookupResultBox->setEditText(resultText);
    showing_ = false;
}

bool EditTableFields(TZxObject* dataSetObject, const TPageFormBase& page) {
    if (!dataSetObject) return false;
    auto* block = dynamic_cast<TZxDataSetBlock*>(dataSetObject->Properties.get());
    if (!block) return false;
    TDBTableFieldsForm form(block->Fields, *dataSetObject, page);
    // Cancel, or OK with no edit, leaves the object's lookup fields untouched.
    if (RunModal(form) != QDialog::Accepted || !form.Changed) return false;
    block->Fields = form.Fields;
    return true;
}
