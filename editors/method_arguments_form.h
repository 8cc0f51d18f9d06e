#pragma once
// The method arguments editor: the arguments of one method call or variable
// operation as a grid of signature rows ("Argument") and the values the
// action passes ("Variable or Value"). The action is written only after OK
// with a change.

#include "editors/argument_rows.h"
#include "editors/script/signature_row.h"

#include <QtWidgets/QDialog>

class QPushButton;
class QTableWidget;
class TArgumentGridDelegate;
struct TZxAction;

class TMethodArgumentsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMethodArgumentsForm(QWidget* parent = nullptr);
    ~TMethodArgumentsForm() override;

    // Builds the rows for the action and runs the dialog. False without a
    // dialog for a command without argument rows (after a message for a
    // method call without method or arguments).
    bool EditMethodVariables(const QString& Cap, TPageFormBase* ZxForm, TZxAction& ZxAction, bool IsWeb,
                             TVariable* LocalVars);

    int RowCount() const;
    // The row's signature as its key now reads (narrowing may rewrite it).
    TSignatureRow RowKey(int row) const;
    QString Value(int row) const;
    // Puts a value into a row's cell as the user's edit does.
    void SetValue(int row, const QString& value);
    // A row was selected: narrows it by its result variable, enables
    // "Select..." for it.
    void SelectCell(int row);
    // The drop-down list of a row, built anew each time it opens.
    QStringList GetPickList(int row) const;
    bool IsReadOnly(int row) const;
    // The receiver row of an object call, whose value is the receiver.
    bool IsReceiverRow(int row) const;
    // The icon number drawn before the row's name, -1 for none.
    int RowIcon(int row) const;
    int CurrentRow() const;

    void SelectClick();
    void VariablesClick();

    QTableWidget* ValueListEditor1;
    QPushButton* SelectButton;
    QPushButton* VariablesButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Showing = false;
    bool Changed = false;
    bool Ok = false;

private:
    void addRow(const QString& key, const QString& value);
    void setKey(int row, const QString& key);
    void save();

    TArgumentGridDelegate* delegate_;
    TZxAction* action_ = nullptr;
    TArgumentScope scope_;
    bool isWeb_ = false;
};

// Creates the dialog, runs it and releases it; true when OK was pressed
// after a change, and the action's parameters then hold the new values.
bool EditMethodVariables(const QString& Cap, TPageFormBase* ZxForm, TZxAction& ZxAction, bool IsWeb,
                         TVariable* LocalVars);
