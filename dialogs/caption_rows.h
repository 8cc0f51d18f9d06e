#pragma once
// The editor of rows of caption, alignment and width that the status-bar
// panels editor and the list-view columns editor are: the rows in a list,
// edited through three boxes under it, with Add, Delete and Clear beside the
// list and OK and Cancel at the foot. What the rows are written back into is
// the derived editor's.

#include "platform/menus.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// "Left", "Right" or "Center".
QString AlignmentName(TAlignment alignment);
// taRightJustify for "Right", taCenter for "Center", else taLeftJustify.
TAlignment AlignmentFromName(const QString& name);

class TCaptionRowsForm : public QDialog {
    Q_OBJECT
public:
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

    // One row as the boxes edit it.
    struct TRow {
        QString Caption;
        TAlignment Alignment = taLeftJustify;
        int Width = 0;
        // The position of the row it was shown from; -1 for a row added in
        // the dialog. Set on the rows the dialog ends with.
        int Source = -1;
    };

protected:
    // headers are the list's column titles; the caption stands in column
    // first, the alignment and width after it.
    TCaptionRowsForm(QWidget* parent, const QStringList& headers, int first);
    // Appends a row with the texts, and the editor's own columns.
    virtual void addRow(const QString& caption, const QString& alignment, const QString& width) = 0;
    // The row Add appends.
    virtual void addNewRow() = 0;
    // Shows rows and runs the dialog; the rows it ends with when OK was
    // pressed after a change, else none.
    bool RunRows(const std::vector<TRow>& rows, std::vector<TRow>& edited);

private:
    void showRow();
    void writeCell(int column, const QString& text);
    QTreeWidgetItem* selectedRow() const;
    int first_;
};
