/*
 * Edits a copy of a data set's field display formats in a two-column tree whose rows match Formats
 * by index. Choosing a row copies its entry into the field box and format edit through showRow;
 * typing in either writes back to that entry, sets Changed and refreshes the row. EditFieldFormats
 * copies the list back into the object only when the dialog is accepted with Changed set.
 */
#include "dialogs/db/field_formats_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"
#include "dialogs/db/object_field_names.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/dialogs.h"
#include "platform/sql_data_set.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TFieldFormatsForm::TFieldFormatsForm(const std::vector<TFieldFormat>& formats, const QStringList& fieldNames,
                                     QWidget* parent)
    : QDialog(parent), Formats(formats) {
    setWindowTitle(QStringLiteral("Field Formats"));
    auto* layout = new QVBoxLayout(this);
    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Format")});
    List->setColumnWidth(0, 150);
    List->setColumnWidth(1, 300);
    layout->addWidget(List, 1);
    auto* grid = new QGridLayout;
    FieldNameBox = new QComboBox(this);
    FieldNameBox->setEditable(true);
    FieldNameBox->addItems(fieldNames);
    FormatEdit = new QLineEdit(this);
    grid->addWidget(new QLabel(QStringLiteral("Field Name:"), this), 0, 0);
    grid->addWidget(FieldNameBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Display Format:"), this), 1, 0);
    grid->addWidget(FormatEdit, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(
        QStringLiteral("Samples:  integer and float: #,##0.##; DateTime: mm/dd/yyy hh:nn:ss; others: The value is: ~"), this));
    TButtonBar buttons(*this, *layout);
    AddButton = buttons.Add(QStringLiteral("&Add"), [this] { AddClick(); });
    DeleteButton = buttons.Add(QStringLiteral("&Delete"), [this] { DeleteClick(); });
    ClearButton = buttons.Add(QStringLiteral("C&lear..."), [this] { ClearClick(); });
    buttons.OkCancel(*this, OKButton, CancelButton);

    for (size_t i = 0; i < Formats.size(); ++i) {
        new QTreeWidgetItem(List);
        fillRow(int(i));
    }
    // currentItemChanged also fires when AddClick selects the new row, so the editors follow it.
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { showRow(); });
    connect(FieldNameBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // showing_ is true while showRow fills the boxes. Without this check, setEditText would
        // write the shown text straight back and mark the list changed.
        if (showing_ || row() < 0) return;
        Formats[size_t(row())].FieldName = text;
        Changed = true;
        fillRow(row());
    });
    connect(FormatEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (showing_ || row() < 0) return;
        Formats[size_t(row())].Format = text;
        Changed = true;
        fillRow(row());
    });
    showRow();
    resize(520, 380);
}

int TFieldFormatsForm::row() const {
    // indexOfTopLevelItem gives -1 when there is no current item. The size check also yields -1
    // whenever List has a row that Formats no longer has.
    const int r = List->indexOfTopLevelItem(List->currentItem());
    return r >= 0 && r < int(Formats.size()) ? r : -1;
}

void TFieldFormatsForm::fillRow(int r) {
    // A row with no tree item, such as -1, is skipped.
    if (QTreeWidgetItem* item = List->topLevelItem(r)) {
        item->setText(0, Formats[size_t(r)].FieldName);
        item->setText(1, Formats[size_t(r)].Format);
    }
}

void TFieldFormatsForm::showRow() {
    showing_ = true;
    const int r = row();
    // With no row, both editors are disabled and emptied.
    FieldNameBox->setEnabled(r >= 0);
    FormatEdit->setEnabled(r >= 0);
    FieldNameBox->setEditText(r >= 0 ? Formats[size_t(r)].FieldName : QString());
    FormatEdit->setText(r >= 0 ? Formats[size_t(r)].Format : QString());
    showing_ = false;
}

void TFieldFormatsForm::AddClick() {
    // Each new entry starts with placeholder text and a sample number format, and is selected so
    // it can be edited at once.
    Formats.push_back({QStringLiteral("FielName"), QStringLiteral("#,##0.##")});
    new QTreeWidgetItem(List);
    fillRow(int(Formats.size()) - 1);
    Changed = true;
    List->setCurrentItem(List->topLevelItem(int(Formats.size()) - 1));
}

void TFieldFormatsForm::DeleteClick() {
    const int r = row();
    if (r < 0) return;
    // Formats is erased before the item is taken, so any current-item change during the take sees
    // the shorter list. showRow then shows whatever row Qt made current.
    Formats.erase(Formats.begin() + r);
    delete List->takeTopLevelItem(r);
    Changed = true;
    showRow();
}

void TFieldFormatsForm::ClearClick() {
    if (MessageDlg(QStringLiteral("Clear"), QStringLiteral("Delete all the items, continue?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // Formats and List are emptied together so they stay matched; showRow then disables the
    // editors.
    Formats.clear();
    List->clear();
    Changed = true;
    showRow();
}

bool EditFieldFormats(TZxObject* zxObject) {
    // Any other object kind, or properties that are not a data set block, returns false without
    // showing the dialog.
    if (!zxObject || (zxObject->ObjectType != otDBQuery && zxObject->ObjectType != otDBTable)) return false;
    auto* block = dynamic_cast<TZxDataSetBlock*>(zxObject->Properties.get());
    if (!block) return false;
    TFieldFormatsForm form(block->FieldFormats, ObjectFieldNames(zxObject));
    if (RunModal(form) != QDialog::Accepted || !form.Changed) return false;
    block->FieldFormats = form.Formats;
    return true;
}
