/*
 * Shows the field names of an open data set in a multi-select list and hands back the chosen ones.
 * SelectFields builds the dialog on the stack, runs it modally and reads Selected only after an
 * accepted close. OKClick is reached from both the OK button and a double-click, and it lets the
 * dialog close only when something is selected.
 */
#include "dialogs/db/select_fields_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"
#include "platform/data_set.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TSelectFieldsForm::TSelectFieldsForm(const TDataSet& dataSet, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Fields"));
    auto* layout = new QVBoxLayout(this);
    List = new QListWidget(this);
    // Extended selection is what lets Ctrl and Shift pick several rows, as the label below tells
    // the user.
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto& f : dataSet.Fields()) List->addItem(f->FieldName());
    layout->addWidget(List, 1);
    layout->addWidget(new QLabel(QStringLiteral("Hold Ctrl or Shift key to select more than one line"), this));
    TButtonBar(*this, *layout).OkCancel(*this, OKButton, CancelButton, [this] { OKClick(); });
    connect(List, &QListWidget::itemDoubleClicked, this, &TSelectFieldsForm::OKClick);
    resize(300, 360);
}

QStringList TSelectFieldsForm::Selected() const {
    QStringList names;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->isSelected()) names << List->item(i)->text();
    return names;
}

void TSelectFieldsForm::OKClick() {
    // With nothing selected the click is ignored and the dialog stays open, so an accepted form
    // always has at least one name.
    if (!Selected().isEmpty()) accept();
}

bool SelectFields(const TDataSet* dataSet, QStringList& strings) {
    // Returns before any form is built, so the caller's list is not touched.
    if (!dataSet || !dataSet->Active()) return false;
    TSelectFieldsForm form(*dataSet);
    if (RunModal(form) != QDialog::Accepted) return false;
    strings = form.Selected();
    return true;
}
