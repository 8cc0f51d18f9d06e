#pragma once
// The "ListView Column Editor": a list view's report columns as rows of
// caption, alignment and width, written back only after OK with a change.

#include "model/kinds/view_items.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class TListColumnForm : public QDialog {
    Q_OBJECT
public:
    explicit TListColumnForm(QWidget* parent = nullptr);
    // True when OK was pressed after a change; the columns are then replaced.
    bool EditListViewColumn(std::vector<TListColumn>& columns);

    QTreeWidget* ListView1;
    QLineEdit* CaptionEdit;
    QComboBox* AlignmentBox;
    QSpinBox* WidthEdit;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
    bool Changed = false;
    bool Showing = false;

private:
    void showRow();
    void addRow(const QString& caption, const QString& alignment, const QString& width);
    void writeCell(int column, const QString& text);
};

bool EditListViewColumn(std::vector<TListColumn>& columns);
