#pragma once
// The designer's main window: menus, command tool bar, the palette's place,
// the project tree and the property grid's place on the left, the design
// area with the design surface in the middle, the right sidebar (hidden at
// start) and the status bar. It owns the page form that holds the page being
// edited (never shown on screen) and the design surface that pictures it,
// and runs the project commands (main_form_project.cpp), the project tree
// and page commands (main_form_tree.cpp) and the view, grid and help
// commands (main_form_view.cpp).

#include "designer/designer_images.h"
#include "designer/designer_windows.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include "model/types.h"
#include "web/server_controller.h"

class TWebMainForm;

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TEditForm;
class TObjectPalette;
class TZentrixForm;
struct TFormData;
struct TZxObject;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // windows: the splash, pickers and small dialogs; none gives the do-nothing ones.
    explicit TMainForm(std::unique_ptr<IDesignerWindows> windows = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    TZentrixForm& ZentrixForm() { return *zentrixForm_; }
    TEditForm& EditForm() { return *editForm_; }
    IDesignerWindows& Windows() { return *windows_; }

    // --- start-up (main_form.cpp) ---
    // The first show: settings, page form and surface, palette, tree, status
    // text, splash closed, grid marks; then Timer1 starts.
    void FormShow();
    // Once, 100 ms after the first show: first paint, what's-new window and,
    // unless a project was named on the command line, the start dialog.
    void Timer1Timer();
    QTimer* Timer1 = nullptr;
    // Runs after Timer1Timer (the executable's test hook).
    std::function<void()> AfterStart;

    // --- the property grid's place ---
    // Commits the property cell being edited; false when its value was
    // refused, and the command that asked does nothing. The property grid
    // installs its commit here; without one nothing is pending.
    bool UpdateValueEdit();
    std::function<bool()> ValueEditCommit;
    // Rebuilds the property grid for the tree's selection.
    void ShowProperties();
    std::function<void()> ValueEditShow;
    // The menu-bar and status-bar editors of the edited page, which clicks on
    // the surface's menu bar and status bar open. Their editors live above
    // the designer; the property grid installs them. True when the editor
    // changed the page (it is then marked changed and the surface updated).
    std::function<bool()> EditPageMenuBar;
    std::function<bool()> EditPageStatusBar;
    // True while the property grid is being rebuilt or cleared.
    bool Showing = false;
    bool UpDateValueEditOk = true;
    // Paste placement of copied objects: the offset of the next paste and
    // the copied group's smallest left and top.
    int PasteOff = 0;
    int PasteXOff = 0;
    int PasteYOff = 0;

    // --- changed state (main_form.cpp) ---
    // ProjectChanged, or a page held in memory, or the edited page changed.
    bool ProjectEditChanged() const;
    void SetProjectChanged(bool value);
    // The edited page's DataChanged.
    void SetEditChanged(bool value);
    // The status texts of the commands; shown nowhere.
    void AddMessage(const QString& text) { LastMessage = text; }
    QString LastMessage;

    // --- project commands (main_form_project.cpp) ---
    void NewProject2Click();
    void Open1Click();
    void OpenProject(const QString& fileName);
    // Rebuilds the Reopen submenu from RecentProjects.
    void BuildReopenMenu();
    void RecentProjectClick(int index);
    void Save1Click();
    void SaveAs1Click();
    bool SaveProjectAs();
    // orgName: '' for a plain save, the previous path for Save As.
    bool SaveProjectFile(const QString& orgName);
    // Asks "Save changes to project?" when there is something to save: true
    // when the command may go on.
    bool SaveQuestion();
    // The folder the file dialogs start in.
    QString ProjectDialogFolder() const;

    // --- project tree and page commands (main_form_tree.cpp) ---
    void ShowTree();
    void UpdateTreeNodeTexts();
    void UpdateTreeNodeImages();
    void AddObjectTreeNode(QTreeWidgetItem* node, TZxObject& object);
    void ShowZxObjectSubTreeNode(QTreeWidgetItem* node, TZxObject& object);
    // After a change of z-order: the node order follows the object order.
    void ReRangeTreeNode(QTreeWidgetItem* node);
    // Centres the design surface in the design area.
    void RangeForm();
    void UnselectZxObjects();
    void AddPage1Click();
    void DuplicatePage1Click();
    void DeletePage1Click();
    void MoveUp1Click();
    void MoveDown1Click();
    // The page in the page form, and its tree node; none before a page is loaded.
    TFormData* EditedPage() const { return editedPage_; }
    // Nodes: their level (root 0, pages 1, objects 2 and deeper), the page
    // or object they stand for, their icon number.
    static int NodeLevel(const QTreeWidgetItem* node);
    static TFormData* NodePage(const QTreeWidgetItem* node);
    static TZxObject* NodeObject(const QTreeWidgetItem* node);
    static int NodeImage(const QTreeWidgetItem* node);
    // The node of a page with its object nodes built.
    QTreeWidgetItem* PageNode(int pageIndex);
    // A page node's object nodes are built on first need: when the node is
    // expanded, its page loaded or PageNode asks; until then it shows that
    // it has some. Builds them from the page's object-name tree when not
    // yet built; anything else is left alone.
    void FillPageNode(QTreeWidgetItem* node);

    // --- view, grid, help and menu opening (main_form_view.cpp) ---
    void Toolbar1Click();
    void StatusBar2Click();
    void LeftSidebar1Click();
    void RightSidebar1Click();
    void DisplayGrid1Click();
    void SnapToGrid1Click();
    void GridSize1Click();
    void BackgroundColor1Click();
    void Database1Click();
    void HelpDocument1Click();
    void TechnicalSupport1Click();
    void VisitWebsite1Click();
    void Debug1Click();
    void Exit1Click();
    // Enables the Edit and Form menus' items for the tree's selection.
    void Edit1Click();
    void Page1Click();
    // Template items follow the right sidebar.
    void EnableTemplateMenuItems();
    // Shift, Alt and Ctrl with both mouse buttons held on the tool bar
    // shows or hides "Debug...".
    void ToolBarMousePress(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    // The palette shows the kinds of the project's kind with the selection
    // arrow down; a CD-menu project shows the right sidebar, any other hides it.
    void DoPalette();
    // The right sidebar with the template commands and "Burn CD/DVD...";
    // ToolButton10 then reads "Burn CD/DVD".
    void ShowRightSideBar();
    // Hides them again; ToolButton10 reads "Database".
    void HideRightSideBar();
    // The root panel paints the design grid when DisplayGrid is on.
    void ApplyGridToPage();

    // --- design surface commands (main_form_surface.cpp) ---
    // The palette's armed kind (none while the selection arrow is down), and
    // pushing the arrow down again.
    std::optional<TObjectType> ArmedPaletteKind() const;
    void PushPaletteSelect();
    // The surface's popup menu, its items enabled as the Edit menu's.
    void PopupSurfaceMenu(const QPoint& globalPos);
    // The object selected in the tree, and its container (the page root for
    // a top-level object); none without an object node.
    TZxObject* FocusedObject() const;
    TZxObject* FocusedContainer() const;
    // Adds a tab sheet to the selected tab notebook, or to the notebook of
    // the selected tab sheet (main_form_notebook.cpp).
    void NewTabSheet1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void Delete1Click();
    void BringToFront1Click();
    void SendtoBack1Click();
    // 0 left, 1 right, 2 horizontal centre, 3 top, 4 bottom, 5 vertical centre.
    void AlignSelectedObjects(int id);
    void AligntoGrid1Click();
    // Keyboard steps of the selected siblings: one pixel, ignoring the grid,
    // the clamping and Locked.
    void MoveSelectedObject(int dx, int dy);
    void ResizeSelectedObject(int dw, int dh);
    // The hidden edit's keys: true when the key was a surface command.
    bool Edit2KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Edit2KeyUp(int key);
    QLineEdit* Edit2 = nullptr;  // takes the keyboard after a click on the surface
    QMenu* PopupMenu1 = nullptr;
    // On the popup menu, shown only for a tab notebook or tab sheet node.
    QAction* NewTabSheet1 = nullptr;
    QAction* NewTabSheetSeparator1 = nullptr;

    // --- components ---
    QToolBar* ToolBar1 = nullptr;
    TObjectPalette* PageScroller1 = nullptr;  // the object palette, spanning the rest of the tool bar
    QWidget* ScrollBox2 = nullptr;     // left sidebar
    QTreeWidget* TreeView1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* ValueEdit = nullptr;  // the property grid's place
    QSplitter* Splitter2 = nullptr;  // between the sidebars and the design area
    QScrollArea* ScrollBox5 = nullptr;  // design area
    QWidget* ScrollBox6 = nullptr;
    QTabWidget* PageControl1 = nullptr;  // right sidebar
    QLabel* StatusPanel0 = nullptr;  // the project file path
    QLabel* Image3 = nullptr;        // the logo

    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* Page1 = nullptr;
    QMenu* View1 = nullptr;
    QMenu* Tools1 = nullptr;
    QMenu* Help1 = nullptr;
    QMenu* Reopen1 = nullptr;
    QMenu* Align1 = nullptr;
    QAction *NewProject2, *Open1, *Save1, *SaveAs1, *Build1, *Run1, *Exit1;
    QAction *Database1, *Cut1, *Copy1, *Paste1, *Delete1, *AlignToGrid1, *AlignLeft1, *AlignCenter1,
        *AlignRight1, *AlignTop1, *AlignMiddle1, *AlignBottom1, *BringToFront1, *SendToBack1;
    QAction *AddPage1, *DuplicatePage1, *DeletePage1, *PreviewPage1, *MoveUp1, *MoveDown1;
    QAction *Toolbar1, *StatusBar2, *LeftSidebar1, *RightSidebar1;
    QAction *DisplayGrid1, *SnapToGrid1, *GridSize1, *BackgroundColor1, *LoadTemplate1, *PreviewTemplate1,
        *AddTemplate1, *ReplaceTemplate1, *DeleteTemplate1, *TemplateSeparator1, *BurnCD1;
    QAction *HelpDocument1, *TechnicalSupport1, *VisitWebsite1, *WhatsNew1, *About1, *Debug1;
    // The web server window the "Debug..." command opened; null when closed.
    QPointer<TWebMainForm> WebMainForm;
    // The settings the debug server starts with: the project's port on all
    // interfaces; tests give a free port on 127.0.0.1.
    std::function<TWebServerSettings()> DebugServerSettings = &ProjectServerSettings;
    QAction* ToolButton10 = nullptr;  // database editor, or burning in a CD-menu project

    TDesignerImageList ImageList2;

protected:
    void showEvent(QShowEvent* event) override;
    // FormCloseQuery, then FormClose.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createRegions();
    void createSurfaceCommands();
    bool formCloseQuery();
    void formClose();
    // The tree's selection change, refused (and undone) when not allowed.
    void treeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    bool treeView1Changing();
    void treeView1Change();
    // Clears the tree (node data first) and forgets the edited page.
    void clearTree();
    void clearPropertyGrid();
    // Lets go of the project before another replaces it: the tree, the grid,
    // and the edited page's tables and queries, which close before the
    // project's connections do.
    void leaveProject();
    // Stores the page in the page form back when it has changed.
    bool storeEditedPage();
    // A page's node without its object nodes, apart from the tree.
    QTreeWidgetItem* newPageNode(TFormData& page);
    // The node of an object of a page not loaded, with its own nodes below.
    QTreeWidgetItem* newObjectInfoNode(const struct TObjectInfo& info);
    // The page node, its object nodes as they are.
    QTreeWidgetItem* pageNodeAt(int pageIndex) const;
    void setNodeData(QTreeWidgetItem* node, void* data, int image);
    void dropNodeData(QTreeWidgetItem* node);
    void appendPage(bool duplicate);
    void movePage(int delta);
    void createCDMenuPages(bool splash, bool background);

    std::unique_ptr<IDesignerWindows> windows_;
    std::unique_ptr<TZentrixForm> zentrixForm_;
    TEditForm* editForm_ = nullptr;
    TFormData* editedPage_ = nullptr;
    QTreeWidgetItem* editedPageNode_ = nullptr;
    bool treeGuard_ = false;  // selection changes made by the window itself
    bool shown_ = false;
};
