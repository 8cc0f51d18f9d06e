#pragma once
// The "Field Formats" dialog: the display formats of a table or query
// object's fields. It edits copies; the object's list is replaced only after
// OK with a change.

#include "model/db_records.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct TZxObject;

class TFieldFormatsForm final : public QDialog {
    Q_OBJECT
public:
    // fieldNames: what the field box offers.
    TFieldFormatsForm(const std::vector<TFieldFormat>& formats, const QStringList& fieldNames, QWidget* parent = nullptr);
    void AddClick();
    void DeleteClick();
    void ClearClick();

    std::vector<TFieldFormat> Formats;
    bool Changed = false;

    QTreeWidget* List = nullptr;
    QComboBox* FieldNameBox = nullptr;
    QLineEdit* FormatEdit = nullptr;
    QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

private:
    int row() const;
    void fillRow(int row);
    void showRow();
    bool showing_ = false;
};

// Only for query and table objects (False at once for any other kind); True
// when OK was pressed after a change, and the object's formats replaced.
bool EditFieldFormats(TZxObject* zxObject);
