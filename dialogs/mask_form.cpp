/*
 * Runs a modal dialog in which a mask string is typed into a line edit or copied from a fixed list
 * of samples. The samples table feeds the list rows in order, so a clicked row's index picks its
 * mask. EditMask loads the given mask, runs the dialog and writes the text back only when OK was
 * pressed and the text changed. The free EditMask wraps this with a dialog of its own.
 */
#include "dialogs/mask_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

const std::vector<TMaskSample>& MaskSamples() {
    // Built once, on the first call, as a function-local static. The constructor adds the rows in
    // this order, so row i shows samples[i].Text and a click on it copies samples[i].Mask.
    static const std::vector<TMaskSample> samples = {
        {QStringLiteral("Phone:  (415)555-1212"), QStringLiteral("!\\(999\\)000-0000;1;_")},
        {QStringLiteral("Extension: 15450"), QStringLiteral("!99999;1;_")},
        {QStringLiteral("Social Security: 555-55-5555"), QStringLiteral("000\\-00\\-0000;1;_")},
        {QStringLiteral("Short Zip Code: 90504"), QStringLiteral("00000;1;_")},
        {QStringLiteral("Long Zip Code: 90504-0000"), QStringLiteral("00000\\-9999;1;_")},
        {QStringLiteral("Date: 06-27-99"), QStringLiteral("!99/99/00;1;_")},
        {QStringLiteral("Long Time: 09:05:15PM"), QStringLiteral("!90:00:00>LL;1;_")},
        {QStringLiteral("Short Time: 13:45"), QStringLiteral("!90:00;1;_")},
    };
    return samples;
}

TMaskForm::TMaskForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Mask"));
    setObjectName(QStringLiteral("MaskForm"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mask:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);
    layout->addWidget(new QLabel(QStringLiteral("Samples:"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const TMaskSample& sample : MaskSamples()) ListBox1->addItem(sample.Text);
    layout->addWidget(ListBox1, 1);
    // Ok is handed to AddOkCancel. EditMask resets it to false before the run and reads it
    // afterwards as the OK result.
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    OkButton = buttons.Ok;
    CancelButton = buttons.Cancel;
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = ListBox1->row(item);
        // The range check keeps a row of -1, which QListWidget::row returns for an item not in the
        // list, from indexing the table.
        if (row >= 0 && row < static_cast<int>(MaskSamples().size())) Edit1->setText(MaskSamples()[size_t(row)].Mask);
    });
    resize(320, 300);
}

bool TMaskForm::EditMask(QString& mask) {
    Edit1->setText(mask);
    // Ok is reset on every call, so a reused form does not carry an earlier OK into this run.
    Ok = false;
    RunModal(*this);
    // After OK, an unchanged text still returns false and leaves mask untouched.
    if (!Ok || Edit1->text() == mask) return false;
    mask = Edit1->text();
    return true;
}

bool EditMask(QString& mask) {
    // A fresh dialog for each call, destroyed on return.
    TMaskForm form;
    return form.EditMask(mask);
}
