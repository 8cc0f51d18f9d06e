#pragma once
// The custom methods editor: adds, deletes, clears, reorders and renames the
// named action lists of the project or of a page, and opens the action list
// editor on one of them. It edits the group in place: every step changes it
// at once, and there is no cancelling.

#include "editors/row_move_list.h"
#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct TZxActionsGroup;

class TCustomMethodsForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomMethodsForm(QWidget* parent = nullptr);

    // Runs the editor on the group; true when anything was changed.
    bool EditCustomMethods(bool IsProject, TZxActionsGroup& CustomMethods);

    // Rebuilds the list from the group.
    void ShowItems();
    // Refreshes one row.
    void UpdateItem(int index);
    // Moves one method to another place, the ones between shifting; nothing
    // when either index is outside the group or both are equal.
    void MoveItem(int index, int newIndex);
    // Removes one method and frees its actions.
    void DeleteItem(int index);
    // "AppMethod" or "Method" followed by the lowest free number (in script
    // syntax compared without regard to case, as names are resolved there).
    QString GetNewMethodName() const;

    int CurrentRow() const;
    void SelectRow(int index);

    void AddClick();
    void DeleteClick();
    void ClearClick();
    void UpClick();
    void DownClick();
    void ActionsClick();
    // The name box lost the focus (script syntax: the typed name is applied).
    void NameExit();
    // A row was dropped onto the row at index.
    void ListDragDrop(int index);
    // The checks of closing; false keeps the dialog open.
    bool CanClose();

    TRowMoveList* ListView1;
    QLabel* NameLabel;      // "Method Name:"
    QLineEdit* NameEdit;
    QPushButton* ActionsButton;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* CloseButton;

    TZxActionsGroup* Methods = nullptr;
    bool PA = false;
    bool Showing = false;
    bool Changed = false;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();
    void nameEdited(const QString& text);
    void applyName(const QString& text);
    bool sameName(const QString& a, const QString& b) const;
    int count() const;
};

// Creates the editor, runs it and releases it; true when anything changed.
bool EditCustomMethods(bool IsProject, TZxActionsGroup& CustomMethods);
