#pragma once
// The "SQL Parameters" dialog: the parameters of a query object, tokens of
// its SQL replaced by values of other page objects when it opens. It edits
// copies; the query's list is replaced only after OK with a change.

#include "model/db_records.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TPageFormBase;
struct TZxObject;

class TSQLParamsForm final : public QDialog {
    Q_OBJECT
public:
    TSQLParamsForm(const std::vector<TSQLParam>& params, const TPageFormBase& page, QWidget* parent = nullptr);
    void AddClick();
    void DeleteClick();
    void ClearClick();
    void SelectClick();
    // Fills the field list from the supplier, through the message chain of
    // its connection.
    void FieldListDropDown();

    std::vector<TSQLParam> Params;
    bool Changed = false;

    QTreeWidget* List = nullptr;
    QLineEdit* NameEdit = nullptr;
    QComboBox* ObjectBox = nullptr;
    QLabel* FieldLabel = nullptr;
    QComboBox* FieldBox = nullptr;
    QPushButton *SelectButton = nullptr, *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

private:
    TSQLParam* selected();
    const TZxObject* dataSetSupplier(const QString& objectName) const;
    void fillRow(int row);
    void showParam();
    void applySupplier(const QString& objectName);
    const TPageFormBase& page_;
    bool showing_ = false;
};

// False at once without a query; True only after OK with a change.
bool EditSQLParams(TZxObject* zxDBQuery, const TPageFormBase& page);
