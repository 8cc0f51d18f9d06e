// The View, Tools and Help commands, the opening of the Edit and Form menus,
// and the hidden "Debug..." item.

#include "catalogue/launcher.h"
#include "catalogue/shell_kind.h"
#include "designer/command_icons.h"
#include "designer/edit_form.h"
#include "designer/help_window.h"
#include "designer/main_form.h"
#include "designer/object_palette.h"
#include "designer/right_sidebar.h"
#include "designer/settings.h"
#include "controls/panel_control.h"
#include "model/globals.h"
#include "model/services.h"
#include "platform/dialogs.h"
#include "player/page_window.h"
#include "web/window/web_main_form.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {
// The maker's help desk and web site: addresses of a reserved example domain.
const QString kSupportAddress = QStringLiteral("mailto:support@example.com");
const QString kWebSite = QStringLiteral("https://www.example.com/");
constexpr int kShellShowNormal = 1;

// Hands a file or address to the desktop's opener; a refusal is reported.
void openWithShell(const QString& target) {
    const int32_t result = ShellRunOperation(QStringLiteral("Open"), target, QString(), QString(), kShellShowNormal);
    // Only results above 32 count as success; any other result falls through to the error message.
    if (result > 32) return;
    // kShellFileNotFound gets its own reason; every other failure code is reported as having no
    // program that opens the target.
    const QString why = result == kShellFileNotFound ? QStringLiteral("The file can not be found")
                                                     : QStringLiteral("No program opens it");
    MessageDlg(QStringLiteral("Error"), QStringLiteral("%1: \"%2\".").arg(why, target), mtError);
}

// Counts only the direct children of container flagged Selected, so selected grandchildren do not
// count; Edit1Click enables the alignment commands only when this count is above 1.
int selectedSiblings(const TZxObject& container) {
    int n = 0;
    for (const auto& child : container.Objects)
        if (child->Selected) ++n;
    return n;
}
} // namespace

// The action's check state drives the toolbar's visibility directly; no pending property edit is
// committed first.
void TMainForm::Toolbar1Click() { ToolBar1->setVisible(Toolbar1->isChecked()); }

void TMainForm::StatusBar2Click() { statusBar()->setVisible(StatusBar2->isChecked()); }

void TMainForm::LeftSidebar1Click() {
    // A pending property edit must be committed before the layout changes; when UpdateValueEdit
    // refuses, the sidebar keeps its state.
    if (!UpdateValueEdit()) {
        LeftSidebar1->setChecked(!LeftSidebar1->isChecked());  // the toggle is undone
        return;
    }
    ScrollBox2->setVisible(LeftSidebar1->isChecked());
}

// The template commands and the burn button follow the sidebar.
void TMainForm::RightSidebar1Click() {
    // The check state, already flipped by the action, picks the branch; both branches set
    // RightSidebar1's check again and update the menu items.
    if (RightSidebar1->isChecked())
        ShowRightSideBar();
    else
        HideRightSideBar();
}

// Paints or hides the grid on the edited page's root panel according to DisplayGrid; if the panel
// object has no TZxPanel control, nothing happens. treeView1Change calls it after each page load.
void TMainForm::ApplyGridToPage() {
    if (auto* root = dynamic_cast<TZxPanel*>(ObjectControlOf(*zentrixForm_->PanelObject)))
        root->PanelBack().SetPaintGrid(DisplayGrid);
}

void TMainForm::DisplayGrid1Click() {
    if (!UpdateValueEdit()) {
        // On refusal, the check mark is restored from DisplayGrid, which still holds the old
        // value.
        DisplayGrid1->setChecked(DisplayGrid);
        return;
    }
    // Settings are written only when the value really changed, but the grid is applied and the
    // surface refreshed either way.
    if (DisplayGrid1->isChecked() != DisplayGrid) {
        DisplayGrid = DisplayGrid1->isChecked();
        SaveSettings();
    }
    ApplyGridToPage();
    editForm_->DoRefresh();
}

void TMainForm::SnapToGrid1Click() {
    if (!UpdateValueEdit()) {
        SnapToGrid1->setChecked(SnapToGrid);
        return;
    }
    // SnapToGrid is saved on every click, unlike DisplayGrid, which is saved only when it changes.
    SnapToGrid = SnapToGrid1->isChecked();
    SaveSettings();
}

void TMainForm::GridSize1Click() {
    if (!UpdateValueEdit()) return;
    // EditGridSize edits GridSizeX and GridSizeY in place; when it returns false, nothing is saved
    // or repainted.
    if (!windows_->EditGridSize(GridSizeX, GridSizeY)) return;
    SaveSettings();
    // With the grid hidden, only the settings change; the new size shows once DisplayGrid1Click
    // turns painting on.
    if (DisplayGrid) {
        // the grid is painted again in its new size
        if (auto* root = dynamic_cast<TZxPanel*>(ObjectControlOf(*zentrixForm_->PanelObject))) {
            root->PanelBack().SetPaintGrid(false);
            root->PanelBack().SetPaintGrid(true);
        }
        editForm_->DoRefresh();
    }
}

void TMainForm::BackgroundColor1Click() {
    // SelectColor edits DesignBackgroundColor in place; the design area's Window palette role then
    // takes the new colour.
    if (!windows_->SelectColor(DesignBackgroundColor)) return;
    QPalette area = ScrollBox6->palette();
    area.setColor(QPalette::Window, ColorToQColor(DesignBackgroundColor));
    ScrollBox6->setPalette(area);
    SaveSettings();
}

void TMainForm::Database1Click() {
    // Only when EditDBConnections returns true are the surface refreshed and the project marked
    // changed.
    if (!PropertyDialogs().EditDBConnections()) return;
    editForm_->DoRefresh();
    SetProjectChanged(true);
}

// The manual: HTML pages beside the executable, shown by the desktop's
// browser, else in a window of the designer's own.
void TMainForm::HelpDocument1Click() {
    const QString manual = ExeDir + QStringLiteral("/manual/index.html");
    // A missing manual is reported with its full path, and nothing is launched.
    if (!QFileInfo(manual).isFile()) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("The file can not be found: \"%1\".").arg(manual), mtError);
        return;
    }
    // The fallback may run after the main window is gone; the QPointer is null then, and the
    // callback returns at once.
    QPointer<TMainForm> self(this);
    Launcher().ShowDocument(QUrl::fromLocalFile(manual), [self, manual] {
        if (!self) return;
        // one help window, a child of the main window while it is open
        THelpWindow* help = self->findChild<THelpWindow*>();
        // findChild finds the window made on an earlier call, so repeated clicks raise one window
        // instead of adding new ones.
        if (!help) help = new THelpWindow(manual, self);
        help->show();
        help->raise();
        help->activateWindow();
    });
}

void TMainForm::TechnicalSupport1Click() { openWithShell(kSupportAddress); }

void TMainForm::VisitWebsite1Click() { openWithShell(kWebSite); }

void TMainForm::Debug1Click() {
    // the open project served from its file, inside the designer's process
    Debug1->setEnabled(false);
    const TWebServerSettings settings = DebugServerSettings();
    auto* window = new TWebMainForm(settings);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Start()) {
        // The reason is read from the server before the window is deleted, because the server
        // belongs to the window.
        const QString why = window->Server().StartError();
        delete window;
        Debug1->setEnabled(true);
        MessageDlg(QStringLiteral("Debug"), why, mtError);
        return;
    }
    // The window deletes itself on close because of WA_DeleteOnClose, and its destroyed signal
    // enables Debug1 again.
    WebMainForm = window;
    // the command is offered again once the window has closed
    QObject::connect(window, &QObject::destroyed, this, [this] { Debug1->setEnabled(true); });
    window->show();
}

void TMainForm::ToolBarMousePress(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    // Shift, Alt and Ctrl must all be held with both left and right buttons down; extra modifiers
    // such as Meta do not block the toggle, since only those three bits are compared.
    if ((modifiers & all) == all && (buttons & Qt::LeftButton) && (buttons & Qt::RightButton))
        Debug1->setVisible(!Debug1->isVisible());
}

void TMainForm::Exit1Click() {
    // A property edit that cannot be committed keeps the window open.
    if (!UpdateValueEdit()) return;
    close();
}

// Runs as the Edit menu opens, so the commands follow the current tree node: level 0 is the
// project root, 1 a page, and 2 or deeper an object.
void TMainForm::Edit1Click() {
    QTreeWidgetItem* selected = TreeView1->currentItem();
    const int level = NodeLevel(selected);
    const bool object = level >= 2;
    const TZxObject* focused = NodeObject(selected);
    const bool notebook = focused && (focused->ObjectType == otTabNotebook || focused->ObjectType == otTabSheet);
    // NewTabSheet1 and its separator may be absent; they show only for a notebook or tab sheet
    // node.
    if (NewTabSheet1) NewTabSheet1->setVisible(notebook);
    if (NewTabSheetSeparator1) NewTabSheetSeparator1->setVisible(notebook);
    for (QAction* a : {Cut1, Copy1, Delete1, AlignToGrid1, BringToFront1, SendToBack1}) a->setEnabled(object);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Paste needs a page or object node and clipboard data in ObjectClipboardFormat; on the root
    // node it stays disabled whatever the clipboard holds.
    Paste1->setEnabled(level >= 1 && clip && clip->hasFormat(ObjectClipboardFormat));
    bool several = false;
    if (object) {
        // A level-2 object sits directly on the page, whose node has no object here, so the edited
        // page's PanelObject serves as its container.
        const TZxObject* container = NodeObject(selected->parent());
        if (NodeLevel(selected) == 2) container = zentrixForm_->PanelObject.get();
        several = container && selectedSiblings(*container) > 1;
    }
    for (QAction* a : {AlignLeft1, AlignCenter1, AlignRight1, AlignTop1, AlignMiddle1, AlignBottom1})
        a->setEnabled(several);
}

void TMainForm::Page1Click() {
    const int level = NodeLevel(TreeView1->currentItem());
    // Page commands need any node below the root; moving needs the page node itself, as movePage
    // ignores every other level.
    for (QAction* a : {DuplicatePage1, DeletePage1, PreviewPage1}) a->setEnabled(level >= 1);
    MoveUp1->setEnabled(level == 1);
    MoveDown1->setEnabled(level == 1);
}

void TMainForm::EnableTemplateMenuItems() {
    // every template command needs the right sidebar shown on its "Templates"
    // tab; loading, replacing and adding also need a page or object node, and
    // all but adding a template selected in the list; replacing and deleting
    // one of the user's templates (those that come with the program stay)
    const bool onTemplates = PageControl1->isVisibleTo(this) && PageControl1->currentIndex() == 1;
    const TTemplatesList* list = TemplatesList(*this);
    const bool templateSelected = onTemplates && list && !list->SelectedTemplate().isEmpty();
    // IsUserTemplate is asked only when a template is selected, so it never gets an empty name.
    const bool userTemplate = templateSelected && list->IsUserTemplate(list->SelectedTemplate());
    const bool pageOrObject = onTemplates && NodeLevel(TreeView1->currentItem()) >= 1;
    LoadTemplate1->setEnabled(templateSelected && pageOrObject);
    ReplaceTemplate1->setEnabled(userTemplate && pageOrObject);
    PreviewTemplate1->setEnabled(templateSelected);
    DeleteTemplate1->setEnabled(userTemplate);
    AddTemplate1->setEnabled(pageOrObject);
}

void TMainForm::DoPalette() {
    PageScroller1->DoPalette(Project);
    BurnCD1->setVisible(false);
    // The right sidebar opens only for atNormal projects whose ApplicationTypeDetail is 2; every
    // other project closes it.
    if (Project.ApplicationType == atNormal && Project.ApplicationTypeDetail == 2)
        ShowRightSideBar();
    else
        HideRightSideBar();
}

namespace {
void setRightSideBarItems(TMainForm& main, bool visible) {
    // These actions, the RightSidebar1 check and the sidebar panel are switched together, so menu
    // and sidebar stay in step.
    for (QAction* a : {main.BurnCD1, main.TemplateSeparator1, main.LoadTemplate1, main.PreviewTemplate1,
                       main.AddTemplate1, main.ReplaceTemplate1, main.DeleteTemplate1})
        a->setVisible(visible);
    main.RightSidebar1->setChecked(visible);
    main.PageControl1->setVisible(visible);
    // ToolButton10 switches between the burn and database commands, and its tooltip copies the new
    // text.
    main.ToolButton10->setText(visible ? QStringLiteral("Burn CD/DVD") : QStringLiteral("Database"));
    main.ToolButton10->setIcon(CommandIcon(visible ? TCommandIcon::BurnDisc : TCommandIcon::Database));
    main.ToolButton10->setToolTip(main.ToolButton10->text());
}
} // namespace

void TMainForm::ShowRightSideBar() {
    // The first tab is selected here, so the template commands start disabled, since
    // EnableTemplateMenuItems asks for tab 1.
    LoadRightSidebar(*this);
    PageControl1->setCurrentIndex(0);  // "CD Folder"
    setRightSideBarItems(*this, true);
    // Run after each show or hide; while the sidebar is hidden, onTemplates is false and all five
    // template commands are disabled.
    EnableTemplateMenuItems();
}

void TMainForm::HideRightSideBar() {
    setRightSideBarItems(*this, false);
    EnableTemplateMenuItems();
}
