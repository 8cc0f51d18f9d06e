/*
 * Builds the new-project dialog as a two-column list with one row per kNewProjectKinds entry, in
 * table order, so a row's index is its entry's index. OK and a double click both go to confirm,
 * which closes the dialog only while a row is selected. SelectAppType then reads the selected row
 * back and copies that kind's three values.
 */
#include "designer/new_project_kind.h"

#include "designer/kind_icons.h"
#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

TSelectAppTypeForm::TSelectAppTypeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New Project"));
    auto* layout = new QVBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Application Type Name"), QStringLiteral("Description")});
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 250);
    ListView1->setIconSize(QSize(32, 32));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const TNewProjectKind& kind : kNewProjectKinds) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(0, QString::fromLatin1(kind.Caption));
        item->setText(1, QString::fromLatin1(kind.Description));
        item->setIcon(0, QIcon(ProjectKindPixmap(kind.Icon)));
    }
    // The first row starts current and selected, so a plain OK picks the first kind.
    ListView1->setCurrentItem(ListView1->topLevelItem(0));
    // each column as wide as its longest text, and the window wide enough for both
    for (int column = 0; column < 2; ++column) {
        const int least = ListView1->columnWidth(column);
        ListView1->resizeColumnToContents(column);
        // The width set before acts as a floor, and the fitted width gets 8 pixels of slack: a
        // 180-pixel text keeps 200, and a 230-pixel one gets 238.
        ListView1->setColumnWidth(column, std::max(least, ListView1->columnWidth(column) + 8));
    }
    ListView1->setMinimumWidth(ListView1->columnWidth(0) + ListView1->columnWidth(1) + ListView1->frameWidth() * 2 +
                               ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    layout->addWidget(ListView1);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    // OK and a double click close only with an entry selected
    disconnect(Button1, &QPushButton::clicked, nullptr, nullptr);
    connect(Button1, &QPushButton::clicked, this, &TSelectAppTypeForm::confirm);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TSelectAppTypeForm::confirm);
    resize(sizeHint().expandedTo(QSize(600, 300)));
}

int TSelectAppTypeForm::SelectedEntry() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

void TSelectAppTypeForm::confirm() {
    if (SelectedEntry() < 0) return;
    Ok = true;
    accept();
}

bool TSelectAppTypeForm::SelectAppType(TApplicationType& apptype, TAppScriptType& AppScriptType, int32_t& typedetail) {
    // Reset, so that a cancel or a runner that closes the window at once reports false.
    Ok = false;
    RunModal(*this);
    const int entry = SelectedEntry();
    // The selection is read again after the loop; a negative entry gives no result even when Ok is
    // set.
    if (!Ok || entry < 0) return false;
    const TNewProjectKind& kind = kNewProjectKinds[entry];
    apptype = kind.AppType;
    AppScriptType = kind.AppScriptType;
    typedetail = kind.TypeDetail;
    return true;
}

bool SelectAppType(TApplicationType& apptype, TAppScriptType& AppScriptType, int32_t& typedetail) {
    // A local form, destroyed on return.
    TSelectAppTypeForm form;
    return form.SelectAppType(apptype, AppScriptType, typedetail);
}
