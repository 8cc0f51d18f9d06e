/*
 * Lets the user pick one line of a string list in a modal dialog and returns that line's row
 * index.
 */
#include "designer/pickers/list_picker.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

TSelectObjectForm::TSelectObjectForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Object"));
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    layout->addWidget(ListBox1);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    resize(300, 360);
}

int TSelectObjectForm::SelectObject(const QStringList& Strings, int Index) {
    ListBox1->clear();
    ListBox1->addItems(Strings);
    // An Index outside the list, -1 included, starts with no current row.
    ListBox1->setCurrentRow(Index >= 0 && Index < ListBox1->count() ? Index : -1);
    Ok = false;
    RunModal(*this);
    // After Cancel the caller's Index comes back unchanged.
    if (!Ok) return Index;
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // The selection decides, not the current row: after OK with nothing selected the result is -1.
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

int SelectObject(const QStringList* Strings, int Index) {
    if (!Strings) return Index;
    TSelectObjectForm form;
    return form.SelectObject(*Strings, Index);
}
