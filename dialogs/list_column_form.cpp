/*
 * Edits list-view columns through the shared caption-rows dialog. Each column becomes a row of
 * caption, alignment and width, and after OK the columns are rebuilt in the rows' order.
 */
#include "dialogs/list_column_form.h"

#include <QtGui/QPainter>
#include <QtWidgets/QTreeWidget>

namespace {
// The icon every row carries: a small column sign.
QIcon columnIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(1, 2, 13, 11);
    p.fillRect(2, 3, 12, 3, Qt::lightGray);
    p.drawLine(6, 3, 6, 12);
    return QIcon(pixmap);
}
} // namespace

TListColumnForm::TListColumnForm(QWidget* parent)
    : TCaptionRowsForm(parent, {QStringLiteral("Caption"), QStringLiteral("Alignment"), QStringLiteral("Width")}, 0) {
    setWindowTitle(QStringLiteral("ListView Column Editor"));
    setObjectName(QStringLiteral("ListColumnForm"));
    ListView1->setColumnWidth(0, 180);
    ListView1->setColumnWidth(1, 90);
    resize(440, 340);
}

void TListColumnForm::addRow(const QString& caption, const QString& alignment, const QString& width) {
    // The icon is made once, on first use, and shared by every row.
    static const QIcon icon = columnIcon();
    auto* item = new QTreeWidgetItem(ListView1, {caption, alignment, width});
    item->setIcon(0, icon);
}

void TListColumnForm::addNewRow() { addRow(QStringLiteral("New Column"), QStringLiteral("Left"), QStringLiteral("100")); }

bool TListColumnForm::EditListViewColumn(std::vector<TListColumn>& columns) {
    std::vector<TRow> rows;
    // the column alignments are in the order of TAlignment
    for (const TListColumn& c : columns) rows.push_back({c.Caption, static_cast<TAlignment>(c.Alignment), c.Width});
    // On false the columns are left unchanged.
    if (!RunRows(rows, rows)) return false;
    std::vector<TListColumn> rebuilt;
    // A row whose Source indexes an existing column starts from a copy of it, any other from a
    // default TListColumn; then its three shown values are written.
    for (const TRow& row : rows) {
        // a column that stays keeps what the dialog does not show
        TListColumn column = row.Source >= 0 && size_t(row.Source) < columns.size() ? columns[size_t(row.Source)]
                                                                                    : TListColumn{};
        column.Caption = row.Caption;
        column.Alignment = static_cast<TColumnAlignment>(row.Alignment);
        column.Width = row.Width;
        rebuilt.push_back(column);
    }
    // The rebuilt vector replaces the columns whole, so removed rows' columns are gone and the
    // order follows the dialog.
    columns = std::move(rebuilt);
    return true;
}

bool EditListViewColumn(std::vector<TListColumn>& columns) {
    TListColumnForm form;
    return form.EditListViewColumn(columns);
}
