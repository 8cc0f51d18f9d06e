/*
 * Edits a copy of a data set object's calculated fields: a list of field names, and for the
 * current field its name, type, size and two term lists. Each term reads multiplier * field /
 * divisor, with plus terms added and minus terms taken away. selected() maps List's current row to
 * Fields, and terms() maps a panel to that field's PlusFields or MinusFields, so every edit writes
 * into Fields and sets Changed. showField, showTerms and showTerm load the controls in that order.
 * The showing_ flag is checked by the change handlers, so loading is not taken as editing. The
 * term boxes offer the object's own field names, read once when the form opens.
 */
#include "dialogs/db/table_cal_fields_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"
#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/named_records.h"
#include "dialogs/db/object_field_names.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/dialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {
// Index order matches CalFieldTypeNames, so a DataTypeBox row maps to its type: row 2, "Float", is
// ftFloat.
const std::array<TFieldType, 3> kCalTypes = {ftString, ftCurrency, ftFloat};
// The members of a term in the order of a panel's three boxes, so box i reads and writes
// term.*kTermParts[i].
QString TCalFieldParam::*const kTermParts[3] = {&TCalFieldParam::Multiply, &TCalFieldParam::FieldName,
                                                &TCalFieldParam::Divide};
} // namespace

QStringList CalFieldTypeNames() { return {QStringLiteral("String"), QStringLiteral("Currency"), QStringLiteral("Float")}; }

QString TDBTableCalFieldsForm::TermText(const TCalFieldParam& t) {
    // For example multiplier "2", field "Price" and divisor "100" read "2 * Price / 100".
    return t.Multiply + QStringLiteral(" * ") + t.FieldName + QStringLiteral(" / ") + t.Divide;
}

TDBTableCalFieldsForm::TDBTableCalFieldsForm(const std::vector<TTableCalField>& fields, const TZxObject& object,
                                             QWidget* parent)
    : QDialog(parent), Fields(fields) {
    setWindowTitle(QStringLiteral("Calculated Fields"));
    // Read with no page, so a query with parameters lists no names while closed.
    const QStringList fieldNames = ObjectFieldNames(&object);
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
    auto* props = new QVBoxLayout(Properties);
    auto* form = new QFormLayout;
    FieldNameBox = new QComboBox(Properties);
    FieldNameBox->setEditable(true);
    DataTypeBox = new QComboBox(Properties);
    DataTypeBox->addItems(CalFieldTypeNames());
    FieldSizeEdit = new QSpinBox(Properties);
    // A stored size outside this range is shown clamped, but the record keeps its own value until
    // the user changes the box.
    FieldSizeEdit->setRange(1, 99999);
    form->addRow(QStringLiteral("Field Name:"), FieldNameBox);
    form->addRow(QStringLiteral("Data Type:"), DataTypeBox);
    form->addRow(QStringLiteral("Field Size:"), FieldSizeEdit);
    props->addLayout(form);
    // Plus and Minus are members, so the panel references the handlers capture stay valid for the
    // life of the form.
    buildPanel(Plus, QStringLiteral("Plus Fields:"), props, fieldNames);
    buildPanel(Minus, QStringLiteral("Minus Fields:"), props, fieldNames);
    right->addWidget(Properties, 1);
    TButtonBar(*this, *right).OkCancel(*this, OKButton, CancelButton);
    top->addLayout(right, 2);

    for (const auto& f : Fields) List->addItem(f.FieldName);
    connect(List, &QListWidget::currentRowChanged, this, [this] { showField(); });
    connect(FieldNameBox, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (showing_ || !selected()) return;
        selected()->FieldName = t;
        edited();
    });
    connect(DataTypeBox, &QComboBox::activated, this, [this](int index) {
        // activated comes only from the user; the index check keeps the lookup inside kCalTypes.
        if (showing_ || !selected() || index < 0 || index >= int(kCalTypes.size())) return;
        selected()->FieldType = kCalTypes[size_t(index)];
        edited();
    });
    connect(FieldSizeEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (showing_ || !selected()) return;
        selected()->FieldSize = v;
        edited();
    });
    // Sets the start state: with no current row the Properties box is disabled.
    showField();
    resize(700, 460);
}

void TDBTableCalFieldsForm::buildPanel(TTermPanel& panel, const QString& title, QLayout* into, const QStringList& fieldNames) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(title, Properties));
    panel.List = new QListWidget(Properties);
    box->addWidget(panel.List);
    auto* parts = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QComboBox(Properties);
        edit->setEditable(true);
        // one width whatever the names of the table's fields: the three
        // boxes share the row
        edit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        edit->setMinimumContentsLength(12);
        edit->addItems(fieldNames);
        // Starts with empty text rather than the first field name, which adding items would
        // otherwise leave in the box.
        edit->setEditText(QString());
        panel.Boxes[size_t(i)] = edit;
        parts->addWidget(edit, 1);
        if (i < 2) parts->addWidget(new QLabel(i == 0 ? QStringLiteral("*") : QStringLiteral("/"), Properties));
        // i is captured by value, so each box writes its own part of the term and renames that
        // term's row to match.
        connect(edit, &QComboBox::currentTextChanged, this, [this, &panel, i](const QString& t) {
            auto* list = terms(panel);
            const int row = panel.List->currentRow();
            // With no current field or no current term, the typed text is not stored.
            if (showing_ || !list || row < 0 || row >= int(list->size())) return;
            (*list)[size_t(row)].*kTermParts[i] = t;
            panel.List->item(row)->setText(TermText((*list)[size_t(row)]));
            Changed = true;
        });
    }
    box->addLayout(parts);
    TButtonBar buttons(*Properties, *box);
    panel.AddButton = buttons.Add(QStringLiteral("Add"), [this, &panel] {
        auto* list = terms(panel);
        if (!list) return;
        // A new term starts as 1 * 1 / 1 and becomes current, which loads it into the three boxes.
        list->push_back({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
        panel.List->addItem(TermText(list->back()));
        Changed = true;
        panel.List->setCurrentRow(int(list->size()) - 1);
    });
    panel.DeleteButton = buttons.Add(QStringLiteral("Delete"), [this, &panel] {
        auto* list = terms(panel);
        const int row = panel.List->currentRow();
        if (!list || row < 0 || row >= int(list->size())) return;
        list->erase(list->begin() + row);
        Changed = true;
        // Rebuilding the list leaves no term current, so the boxes are cleared and disabled.
        showTerms(panel);
    });
    panel.ClearButton = buttons.Add(QStringLiteral("Clear"), [this, &panel] {
        auto* list = terms(panel);
        if (!list) return;
        list->clear();
        Changed = true;
        showTerms(panel);
    });
    // into is the Properties box's vertical layout in both calls, which is why the cast to
    // QBoxLayout holds.
    static_cast<QBoxLayout*>(into)->addLayout(box);
    connect(panel.List, &QListWidget::currentRowChanged, this, [this, &panel] { showTerm(panel); });
}

TTableCalField* TDBTableCalFieldsForm::selected() {
    const int row = List->currentRow();
    return row >= 0 && row < int(Fields.size()) ? &Fields[size_t(row)] : nullptr;
}

std::vector<TCalFieldParam>* TDBTableCalFieldsForm::terms(const TTermPanel& panel) {
    TTableCalField* f = selected();
    if (!f) return nullptr;
    // The panel is told apart by its address: Plus gives the plus terms, any other panel the minus
    // terms.
    return &panel == &Plus ? &f->PlusFields : &f->MinusFields;
}

void TDBTableCalFieldsForm::edited() {
    Changed = true;
    // Renames the row on every edit, so the list always shows the field's current name.
    if (QListWidgetItem* item = List->currentItem(); item && selected()) item->setText(selected()->FieldName);
}

void TDBTableCalFieldsForm::showField() {
    showing_ = true;
    const TTableCalField* f = selected();
    Properties->setEnabled(f != nullptr);
    FieldNameBox->setEditText(f ? f->FieldName : QString());
    int type = -1;
    // Finds the type's index in kCalTypes; for example ftCurrency gives 1.
    for (size_t i = 0; f && i < kCalTypes.size(); ++i)
        if (kCalTypes[i] == f->FieldType) type = int(i);
    DataTypeBox->setCurrentIndex(type);  // a type outside the three selects nothing and is kept
    // With no field the box shows 1, its lowest allowed value.
    FieldSizeEdit->setValue(f ? f->FieldSize : 1);
    showing_ = false;
    // Runs after showing_ is reset, because showTerm sets and resets the flag itself.
    showTerms(Plus);
    showTerms(Minus);
}

void TDBTableCalFieldsForm::showTerms(TTermPanel& panel) {
    {
        // Blocked so that clearing and refilling do not call showTerm on each row change; it is
        // called once below instead.
        const QSignalBlocker block(panel.List);
        panel.List->clear();
        if (auto* list = terms(panel))
            for (const auto& t : *list) panel.List->addItem(TermText(t));
    }
    showTerm(panel);
}

void TDBTableCalFieldsForm::showTerm(TTermPanel& panel) {
    showing_ = true;
    auto* list = terms(panel);
    const int row = panel.List->currentRow();
    const TCalFieldParam* t = list && row >= 0 && row < int(list->size()) ? &(*list)[size_t(row)] : nullptr;
    for (int i = 0; i < 3; ++i) {
        panel.Boxes[size_t(i)]->setEnabled(t != nullptr);
        panel.Boxes[size_t(i)]->setEditText(t ? t->*kTermParts[i] : QString());
    }
    showing_ = false;
}

void TDBTableCalFieldsForm::AddClick() {
    // Set before the call, because Add always appends a record.
    Changed = true;
    // The new field is a Currency field of size 20, named CalculatedField with the first free
    // number; it becomes current, which shows it.
    TNamedRecords(Fields, *List).AddNew(ftCurrency, QStringLiteral("CalculatedField"));
}

// DeleteCurrent blocks the list's signals, so listChanged reloads the controls itself.
void TDBTableCalFieldsForm::DeleteClick() { listChanged(TNamedRecords(Fields, *List).DeleteCurrent()); }

// Clear asks the user first; when the user answers No, nothing changes and Changed stays as it
// was.
void TDBTableCalFieldsForm::ClearClick() { listChanged(TNamedRecords(Fields, *List).Clear()); }

void TDBTableCalFieldsForm::listChanged(bool changed) {
    if (!changed) return;
    Changed = true;
    showField();
}

bool EditTableCalFields(TZxObject* dataSetObject) {
    if (!dataSetObject) return false;
    // Any object whose property block is a data set block is accepted.
    auto* block = dynamic_cast<TZxDataSetBlock*>(dataSetObject->Properties.get());
    if (!block) return false;
    TDBTableCalFieldsForm form(block->CalFields, *dataSetObject);
    // Cancel, or OK without an edit, leaves the object's definitions as they were.
    if (RunModal(form) != QDialog::Accepted || !form.Changed) return false;
    block->CalFields = form.Fields;
    return true;
}
