/*
 * Shows a status bar's panels as rows of caption, alignment and width in the shared caption-rows
 * dialog, with a generated name column in front. It converts the panel list into rows and back.
 * The panels are rebuilt only when the row dialog reports success.
 */
#include "dialogs/status_bar_form.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

TStatusBarForm::TStatusBarForm(QWidget* parent)
    : TCaptionRowsForm(parent,
                       {QStringLiteral("Name"), QStringLiteral("Caption"), QStringLiteral("Alignment"),
                        QStringLiteral("Width")},
                       1) {
    setWindowTitle(QStringLiteral("Status Bar Panels Editor"));
    setObjectName(QStringLiteral("StatusBarForm"));
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // the four columns fit beside the vertical scroll bar: the caption takes
    // what the others leave
    ListView1->setRootIsDecorated(false);
    QHeaderView* header = ListView1->header();
    // Without this the Width column would stretch as well and take room from the caption.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // The fixed columns are sized to their header or sample text plus padding, so they follow the
    // dialog's font.
    const int alignmentWidth = fontMetrics().horizontalAdvance(QStringLiteral("Alignment")) + 16;
    header->resizeSection(0, fontMetrics().horizontalAdvance(QStringLiteral("Panel00")) + 16);
    header->resizeSection(2, alignmentWidth);
    header->resizeSection(3, fontMetrics().horizontalAdvance(QStringLiteral("Width")) + 24);
    resize(460, 360);
}

void TStatusBarForm::addRow(const QString& caption, const QString& alignment, const QString& width) {
    // the name is the row's index when it is added; names are shown only
    auto* item = new QTreeWidgetItem(ListView1);
    // The new item is already a child of ListView1, so the count includes it, and minus one gives
    // its own index: the first row is "Panel0".
    item->setText(0, QStringLiteral("Panel%1").arg(ListView1->topLevelItemCount() - 1));
    item->setText(1, caption);
    item->setText(2, alignment);
    item->setText(3, width);
}

void TStatusBarForm::addNewRow() {
    // The count is taken before addRow creates the item, so the caption carries the same number as
    // the name. With two rows present, the new one is "Panel2", captioned "Panel2", left aligned
    // and 100 wide.
    addRow(QStringLiteral("Panel%1").arg(ListView1->topLevelItemCount()), QStringLiteral("Left"), QStringLiteral("100"));
}

bool TStatusBarForm::EditStatusBar(std::vector<TStatusPanel>& st) {
    std::vector<TRow> rows;
    for (const TStatusPanel& panel : st) rows.push_back({panel.Text, panel.Alignment, panel.Width});
    // rows is both input and output. On false, st is left untouched.
    if (!RunRows(rows, rows)) return false;
    std::vector<TStatusPanel> panels;
    for (const TRow& row : rows) {
        // Each panel is made fresh, so only text, alignment and width carry over; any other panel
        // member takes its default value.
        TStatusPanel panel;
        panel.Text = row.Caption;
        panel.Alignment = row.Alignment;
        panel.Width = row.Width;
        panels.push_back(panel);
    }
    st = std::move(panels);
    return true;
}

bool EditStatusBar(std::vector<TStatusPanel>& st) {
    // A new form is built for each call, so nothing carries over between edits.
    TStatusBarForm form;
    return form.EditStatusBar(st);
}
