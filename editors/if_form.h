#pragma once
// The If-condition editor: the condition kind of an IfThenElse action (a
// modal result, a data set with records or open, an object selected, a
// database connected) and its operands, on copies written back after OK
// with a change.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TPageFormBase;
struct TZxAction;

class TIfForm : public QDialog {
    Q_OBJECT
public:
    explicit TIfForm(QWidget* parent = nullptr);

    // Runs the dialog on the action's condition; the page supplies the
    // object lists (none for a list without a page). True after OK with a
    // change and a kind selected, and the action then holds the condition.
    bool DoIf(TZxAction& ZxAction, TPageFormBase* ZxForm, bool ProjectAction, bool IsModalResult);

    // The operand controls for the selected kind.
    void ShowIfParams();
    // The item list of the object named in Param1 (list and combo boxes).
    void ShowObjectItems();
    // The selected kind, -1 when none.
    int SelectedKind() const;
    void SelectClick();

    QComboBox* ComboBox1;  // "If:"
    QLabel* Label2;
    QComboBox* ComboBox2;  // the first operand
    QLabel* Label3;
    QComboBox* ComboBox3;  // "Item Index:"
    QPushButton* SelectButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    QString Param1;
    QString Param2;
    QString Param3;
    bool Showing = false;
    bool Changed = false;
    bool Ok = false;

private:
    void kindChanged();
    void operandChanged();
    void itemChanged();

    TPageFormBase* form_ = nullptr;
};

// Creates the dialog, runs it and frees it; false at once without an action.
bool EditIfCondition(TZxAction* ZxAction, TPageFormBase* ZxForm, bool ProjectAction, bool IsModalResult);
