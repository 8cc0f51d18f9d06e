#pragma once
// The "Lookup Fields" dialog: the lookup field definitions of a table or
// query object. It edits copies; the object's list is replaced only after OK
// with a change.

#include "model/db_records.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class TPageFormBase;
struct TZxObject;

class TDBTableFieldsForm final : public QDialog {
    Q_OBJECT
public:
    TDBTableFieldsForm(const std::vector<TTableField>& fields, const TZxObject& object, const TPageFormBase& page,
                       QWidget* parent = nullptr);
    void AddClick();
    void DeleteClick();
    void ClearClick();
    // Fills the lookup key and result lists from the data set named in
    // "Lookup DataSet:"; a message instead when it is empty or unknown.
    void LookupListsDropDown();

    std::vector<TTableField> Fields;
    bool Changed = false;

    QListWidget* List = nullptr;
    QGroupBox* Properties = nullptr;
    QComboBox *FieldNameBox = nullptr, *DataTypeBox = nullptr;
    QSpinBox* FieldSizeEdit = nullptr;
    QComboBox *KeyFieldsBox = nullptr, *LookupDataSetBox = nullptr, *LookupKeyFieldsBox = nullptr, *LookupResultBox = nullptr;
    QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

private:
    // After a delete or clear: the form is changed and shows the chosen field.
    void listChanged(bool changed);
    TTableField* selected();
    void showField();
    void edited();
    const TPageFormBase& page_;
    bool showing_ = false;
};

// The field types a lookup field may have: ordinals 1 to 51 with their names.
QStringList LookupFieldTypeNames();
// The type stored for a chosen name: the first ordinal with that name.
TFieldType LookupFieldTypeOf(const QString& name);

// True only after OK with a change; then the object's definitions are replaced.
bool EditTableFields(TZxObject* dataSetObject, const TPageFormBase& page);
