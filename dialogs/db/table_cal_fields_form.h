#pragma once
// The "Calculated Fields" dialog: the calculated field definitions of a table
// or query object, each a sum of plus terms minus a sum of minus terms. It
// edits deep copies; the object's list is replaced only after OK with a change.

#include "model/db_records.h"

#include <QtWidgets/QDialog>
#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;
struct TZxObject;

class TDBTableCalFieldsForm final : public QDialog {
    Q_OBJECT
public:
    TDBTableCalFieldsForm(const std::vector<TTableCalField>& fields, const TZxObject& object, QWidget* parent = nullptr);
    void AddClick();
    void DeleteClick();
    void ClearClick();

    // One of the two term lists with its boxes and buttons.
    struct TTermPanel {
        QListWidget* List = nullptr;
        std::array<QComboBox*, 3> Boxes{};  // multiplier, field, divisor
        QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr;
    };
    std::vector<TTableCalField> Fields;
    bool Changed = false;

    QListWidget* List = nullptr;
    QGroupBox* Properties = nullptr;
    QComboBox *FieldNameBox = nullptr, *DataTypeBox = nullptr;
    QSpinBox* FieldSizeEdit = nullptr;
    TTermPanel Plus, Minus;
    QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

    // "1 * 1 / 1"
    static QString TermText(const TCalFieldParam& term);

private:
    // After a delete or clear: the form is changed and shows the chosen field.
    void listChanged(bool changed);
    TTableCalField* selected();
    std::vector<TCalFieldParam>* terms(const TTermPanel& panel);
    void buildPanel(TTermPanel& panel, const QString& title, QLayout* into, const QStringList& fieldNames);
    void showField();
    void showTerms(TTermPanel& panel);
    void showTerm(TTermPanel& panel);
    void edited();
    bool showing_ = false;
};

// The three types of a calculated field.
QStringList CalFieldTypeNames();
// True only after OK with a change; then the object's definitions are replaced.
bool EditTableCalFields(TZxObject* dataSetObject);
