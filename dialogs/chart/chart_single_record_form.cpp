/*
 * Lets the user choose which of a data set's fields a single-record series uses.
 * GetChartSingleRecordFields puts the already chosen fields in the selected list and the remaining
 * fields in the available list, then runs the dialog modally. On OK it returns the selected names,
 * in their list order, joined by ";". The four move buttons transfer entries between the lists.
 * The free function builds a new form for each call.
 */
#include "dialogs/chart/chart_single_record_form.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_dialog_buttons.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TChartSingleRecordFieldsForm::TChartSingleRecordFieldsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Single Record Fields"));
    // Both lists allow extended multi-selection; each list's object name is its caption.
    const auto newList = [this](const QString& name) {
        auto* list = new QListWidget(this);
        list->setObjectName(name);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        return list;
    };
    AvailableList = newList(QStringLiteral("Available:"));
    SelectedList = newList(QStringLiteral("Selected:"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    // Each move button is 40 pixels wide and has autoDefault off, so pressing Enter does not
    // trigger it. It calls the static move with its fixed pair of lists.
    const auto addMove = [&](const QString& caption, QListWidget* from, QListWidget* to, bool all) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(caption);
        button->setAutoDefault(false);
        button->setFixedWidth(40);
        moves->addWidget(button);
        connect(button, &QPushButton::clicked, this, [from, to, all] { move(*from, *to, all); });
    };
    addMove(QStringLiteral(">"), AvailableList, SelectedList, false);
    addMove(QStringLiteral(">>"), AvailableList, SelectedList, true);
    addMove(QStringLiteral("<"), SelectedList, AvailableList, false);
    addMove(QStringLiteral("<<"), SelectedList, AvailableList, true);
    moves->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected:"), this), 0, 2);
    grid->addWidget(AvailableList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(SelectedList, 1, 2);
    grid->addWidget(AddOkCancel(*this, Ok), 2, 0, 1, 3);
    SetFixedDialogWindow(*this);
}

// The index advances only when nothing is taken, because takeItem shifts the later items down by
// one. Moved items lose their selection and keep their relative order at the end of the target
// list.
void TChartSingleRecordFieldsForm::move(QListWidget& from, QListWidget& to, bool all) {
    for (int i = 0; i < from.count();) {
        if (all || from.item(i)->isSelected()) {
            QListWidgetItem* item = from.takeItem(i);
            item->setSelected(false);
            to.addItem(item);
        } else {
            ++i;
        }
    }
}

// Empty pieces are skipped, so "A;;B;" gives A and B. The field list splits on any kind of line
// break, and the empty piece after a final break is dropped.
bool TChartSingleRecordFieldsForm::GetChartSingleRecordFields(const QString& fieldList, QString& fields) {
    QStringList selected;
    for (const QString& name : fields.split(u';'))
        if (!name.isEmpty()) selected << name;
    QStringList available = fieldList.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!available.isEmpty() && available.last().isEmpty()) available.removeLast();
    // keep only selected names that are fields, and list each field once
    for (qsizetype i = selected.size() - 1; i >= 0; --i)
        if (!available.contains(selected[i])) selected.removeAt(i);
    for (qsizetype i = available.size() - 1; i >= 0; --i)
        if (selected.contains(available[i])) available.removeAt(i);
    // For example, fields "B;X" with the list "A\r\nB\r\n" leave B selected and A available, and X
    // is dropped.
    AvailableList->clear();
    AvailableList->addItems(available);
    SelectedList->clear();
    SelectedList->addItems(selected);

    // Returns false on cancel, and also when the joined result equals the old text; a new order
    // counts as a change.
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    QStringList names;
    for (int i = 0; i < SelectedList->count(); ++i) names << SelectedList->item(i)->text();
    const QString joined = names.join(u';');
    if (joined == fields) return false;
    fields = joined;
    return true;
}

bool GetChartSingleRecordFields(const QString& fieldList, QString& fields) {
    TChartSingleRecordFieldsForm form;
    return form.GetChartSingleRecordFields(fieldList, fields);
}
