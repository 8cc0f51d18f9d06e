#pragma once
// The variables editor: declares the project's variables, a page's variables
// or the local variables of an action list, each with a name, a type and
// (except locals) an initial value. Every row owns a deep copy; the edited
// list is replaced in one step after OK with a change.

#include "editors/row_move_list.h"
#include "model/variable.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class TPageFormBase;
class TZxColorBox;
struct TZxObject;

class TVariablesForm : public QDialog {
    Q_OBJECT
public:
    explicit TVariablesForm(QWidget* parent = nullptr);
    ~TVariablesForm() override;

    // Shows the rows of list under the caption; true when OK was pressed
    // after a change, and then list holds the rows' copies in row order.
    bool DoEditVariables(std::vector<PVariable>& list, const QString& caption, bool isLocal);

    // The type of a type word; vtNil for a word no type has.
    static TVariableType GetVariableTypeId(const QString& typeName);
    // stem followed by the lowest number from 1 that no row carries as its
    // name (in script syntax compared without regard to case, as names are
    // resolved there).
    QString GetNewVariableName(const QString& stem) const;
    // Refreshes the texts of one row.
    void UpdateItem(int index);
    // Fills the property area for a variable; none disables it.
    void ShowVariable(TVariable* variable);
    // Moves a row to another place and keeps it selected; nothing for a
    // place outside the list or the row's own.
    void MoveItemTo(int index, int newIndex);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    TVariable* Row(int index) const;
    // The selected row, -1 when none.
    int CurrentRow() const;
    void SelectRow(int index);

    // What the buttons and controls do.
    void AddClick();
    void DeleteClick();
    void ClearClick();
    void OkClick();
    // The name box lost the focus (script syntax: the typed name is applied).
    void NameExit();
    // A row was dropped onto the row at index.
    void ListDragDrop(int index);

    TRowMoveList* ListView1;
    QLineEdit* NameEdit;
    QCheckBox* RenameByType;
    QComboBox* TypeBox;
    QLabel* ValueLabel;
    QLineEdit* TextEdit;      // String and Float values; empty and disabled for others
    QSpinBox* IntSpin;
    TZxColorBox* ColorBox;
    QDateEdit* DatePicker;
    QTimeEdit* TimePicker;
    QComboBox* BoolBox;       // "True", "False"
    QFrame* LocalPanel;       // in place of the value controls for locals
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    bool IsLocal = false;
    bool Showing = false;
    bool Changed = false;
    bool Ok = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVariable* current() const;
    void applyName(const QString& text);
    void nameEdited(const QString& text);
    void typeChanged();
    void textEdited(const QString& text);
    void intChanged(int value);
    void dateTimeChanged();
    void colorChanged();
    void boolChanged();
    void valueStored();
    void showValueControl(QWidget* control);
    bool sameName(const QString& a, const QString& b) const;

    std::vector<PVariable> rows_;
    std::unique_ptr<TZxObject> colorBoxRecord_;
};

// Opens the editor on the locals of an action list when given, else on the
// page's variables when a page is given, else on the project's variables.
// True when OK was pressed after a change.
bool EditVariables(TPageFormBase* ZxForm, TVariable* LocalVariables);
