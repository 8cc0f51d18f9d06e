#pragma once
// The action list editor: the modal window "Actions" on one action list.
// Page "Actions" lists the actions, one row per action, with the parameter
// panel of the selected action below; page "As Script" (script syntax only)
// shows the same list as action script text with the script browser. The
// editor works on private copies: the rows own copies of the actions and
// Variables is a copy of the locals; the caller's list changes only after OK
// with a change. Nested lists open a second editor through the editor service.

#include "editors/row_move_list.h"
#include "model/actions.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QsciScintilla;
class TPageFormBase;

// One row of the action list: it owns its action.
class TActionRow final : public QTreeWidgetItem {
public:
    TActionRow() = default;
    explicit TActionRow(TZxAction action) : Action(std::move(action)) {}
    TZxAction Action;
};

// The action list view; a drop on a row hands the row's index to OnDrop
// instead of letting the view move items itself.
class TActionListView final : public TRowMoveList {
    Q_OBJECT
public:
    using TRowMoveList::TRowMoveList;

protected:
    // "Settings" takes the list's width less the first column's and 30.
    void resizeEvent(QResizeEvent* event) override;
};

class TActionsForm final : public QDialog {
    Q_OBJECT
public:
    // page: the page the list belongs to (the designer's edited page), none
    // when there is none.
    explicit TActionsForm(TPageFormBase* page, QWidget* parent = nullptr);
    ~TActionsForm() override;

    // The body of EditActions.
    bool DoEditActions(TZxActions& actions, TVariable* vars, bool projectAction, int formX, int formY,
                       const QString& caption, bool isModalResult);

    // --- rows ---
    // One row per action, each holding a copy; stops at the first action
    // that cannot be copied.
    void ShowActions(const TZxActions& actions);
    void ShowListItem(TActionRow& row);
    // Replaces list's actions by copies of the rows' actions, in row order.
    void ListViewToActions(TZxActions& actions) const;
    // Deep copy through an ACTION record; false when writing or reading fails.
    static bool CopyAction(const TZxAction& source, TZxAction& target);
    // Defaults of a new action (isNew) or of an action reset for another command.
    void InitAction(TZxAction& action, bool isNew) const;
    void MoveItemTo(int from, int to);
    void ShowVariables();
    int RowCount() const;
    TActionRow* Row(int index) const;
    // The selected row the panel shows (the current one when selected), or none.
    TActionRow* SelectedRow() const;
    void SelectRow(int index);

    // --- commands of the list ---
    void AddClick();
    void DeleteClick();
    void ClearClick();
    void UpClick();
    void DownClick();
    void CopyClick();
    void PasteClick();
    void LocalVariablesClick();
    void OkClick();
    // Enables the popup's items as they are when it opens.
    void UpdatePopup();

    // --- parameter panel ---
    void ShowAction(TZxAction* action);
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void CheckBox1Click();
    void Button6Click();
    void Button8Click();
    void Button7Click();
    void Button9Click();
    // Fills the field names of the data set in Param1 into row 3 (dropped down).
    void FillFieldNames();

    // --- script page ---
    // Writes the rows as script; false (after the writer's box) when a
    // command has no script form.
    bool ActionsToScriptPage();
    // Parses the script text back into the rows; false (after the parser's
    // box, with the line selected) on an error.
    bool ScriptPageToActions();
    // Switches to page 0 or 1 as a click on its tab does (refused when the
    // conversion fails).
    void SetPage(int index);
    // The script browser.
    void FillScriptMethods();
    void ComboBox5Change();
    void ListBox2Click();
    void ListBox3Click();
    // Enables the script editor's popup items as they are when it opens.
    void UpdateScriptPopup();
    // The argument template of a method ("(~, ~)") and the help lines in
    // ListBox3's tooltip.
    QString BuildMethodArgumentsHelp(int32_t kind, const QString& method, bool skipReceiver);
    // The method kind a receiver names; -100000 when none.
    int32_t GetObjectMethodMCID(const QString& receiver) const;

    // State.
    TVariable Variables{QString(), vtArray};
    bool IsSubActions = false;
    bool PA = false;
    bool IsMR = false;
    bool Changed = false;
    bool ScriptChanged = false;
    bool Ok = false;
    bool Showing = false;
    bool Starting = true;

    // Controls.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* Scripts;
    TActionListView* ListView1;
    QMenu* PopupMenu1;
    QAction* Copy1;
    QAction* Paste1;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;
    QPushButton* ButtonAdd;
    QPushButton* ButtonDelete;
    QPushButton* ButtonClear;
    QPushButton* ButtonUp;
    QPushButton* ButtonDown;
    QPushButton* ButtonVariables;
    QListWidget* ListBox1;  // the local variables
    QWidget* ScriptBrowser;
    QComboBox* ComboBox5;
    QListWidget* ListBox2;
    QListWidget* ListBox3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QStackedWidget* Row2;
    QStackedWidget* Row3;
    QStackedWidget* Row4;
    QLabel* Label7;  // row 2's overlay
    QLabel* Label5;  // row 3's overlay: the then-list
    QLabel* Label6;  // row 3's overlay: the else-list
    QLabel* Label8;  // row 4's overlay
    QPushButton* Button6;
    QPushButton* Button8;
    QPushButton* Button7;
    QPushButton* Button9;
    QCheckBox* CheckBox1;
    QsciScintilla* Memo2;
    QMenu* ScriptPopup;
    QAction* Undo1;
    QAction* Redo1;
    QAction* Cut1;
    QAction* CopyScript1;
    QAction* PasteScript1;
    QAction* Delete1;
    QAction* SelectAll1;
    QStatusBar* StatusBar1;
    QLabel* StatusCaret;
    QLabel* StatusModified;

private:
    // Fills the item list with the chosen category's items and the snippets.
    void fillScriptItems();
    void buildActionsPage();
    void buildScriptPage();
    void buildPanel(QWidget* panel);
    void setPanelBase();
    void rowChanged(TActionRow& row);
    void applyCommand(TCommandType command);
    void openNested(TLazyActions& branch, const QString& caption, bool modalResult);
    void editArguments();
    bool projectWeb() const;
    bool scriptSyntax() const;
    // Row 2 with a name list, the entry equal to current selected.
    void fillList(QComboBox* box, const QStringList& names, const QString& current);
    void pick(QComboBox* box);
    QStringList variableNames(const QString& letters) const;
    QStringList customMethodNames() const;
    void showMethodList(const TZxAction& a);
    void showCallCategories(const TZxAction& a);
    void showObjectItems(const TZxAction& a);
    void showIfCondition(const TZxAction& a);
    void insertScript(const QString& text);
    void memoChanged();
    void memoCaret();

    TPageFormBase* page_;
    TZxActions* list_ = nullptr;
    int formX_ = 0;
    int formY_ = 0;
    int categoryKinds_ = 0;  // first index of the built-in kinds in ComboBox5
    int categoryCustom_ = 0;  // first index after them
    bool writingScript_ = false;
    int currentPage_ = 0;
    bool changingPage_ = false;
};

// Edits an action list in the action list editor (see TActionsForm): true
// when the user pressed OK after a change; the list is then replaced.
bool EditActions(TZxActions& actions, TVariable* vars, bool projectAction, int formX, int formY,
                 const QString& caption, bool isModalResult);
