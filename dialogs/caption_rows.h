#pragma once
// The part the status-bar panels editor and the list-view columns editor
// share: rows of caption, alignment and width in a list, edited through three
// boxes under it.

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QString;
class QTreeWidget;

struct TCaptionRowEditors {
    QLineEdit* Caption;
    QComboBox* Alignment;
    QSpinBox* Width;
    QPushButton* Delete;
    QPushButton* Clear;
};

// Shows the selected row's caption, alignment and width (its columns start at
// first) in the boxes, or clears and disables them when no row is selected;
// Delete follows the selection and Clear whether there are rows.
void ShowCaptionRow(QTreeWidget& list, int first, const TCaptionRowEditors& editors);

// Writes text into the selected row's column; false when no row is selected.
bool WriteSelectedCell(QTreeWidget& list, int column, const QString& text);
