#include "dialogs/caption_rows.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

#include <initializer_list>

namespace {
QTreeWidgetItem* selectedRow(QTreeWidget& list) {
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
} // namespace

void ShowCaptionRow(QTreeWidget& list, int first, const TCaptionRowEditors& e) {
    QTreeWidgetItem* item = selectedRow(list);
    for (QWidget* w : std::initializer_list<QWidget*>{e.Caption, e.Alignment, e.Width}) w->setEnabled(item);
    e.Caption->clear();
    e.Alignment->setCurrentIndex(-1);
    e.Width->setValue(e.Width->minimum());
    if (item) {
        e.Caption->setText(item->text(first));
        e.Alignment->setCurrentIndex(e.Alignment->findText(item->text(first + 1)));
        e.Width->setValue(item->text(first + 2).toInt());
    }
    e.Delete->setEnabled(item);
    e.Clear->setEnabled(list.topLevelItemCount() > 0);
}

bool WriteSelectedCell(QTreeWidget& list, int column, const QString& text) {
    QTreeWidgetItem* item = selectedRow(list);
    if (!item) return false;
    item->setText(column, text);
    return true;
}
