/*
 * Builds and starts the designer's main window. The constructor creates the hidden page form,
 * registers the designer services, then builds the menus, the tool bar and the window regions
 * before it sets the shared globals, the geometry and the recent-project list. Menu items created
 * here without a slot are connected by other code, and tool-bar buttons forward to those menu
 * actions, so both run the same command. The first show runs FormShow once, which starts a
 * single-shot timer for the later start-up work. Closing asks formCloseQuery (commit the pending
 * property edit, offer to save) before formClose tidies up.
 */
#include "designer/main_form.h"
#include "web/window/web_main_form.h"

#include "designer/command_icons.h"
#include "designer/designer_globals.h"
#include "designer/designer_services.h"
#include "designer/edit_form.h"
#include "designer/object_palette.h"
#include "designer/page_frame.h"
#include "designer/recent_projects.h"
#include "designer/settings.h"
#include "model/file_access.h"
#include "model/globals.h"
#include "model/services.h"
#include "platform/dialogs.h"
#include "platform/version_block.h"
#include "player/page_window.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QTimer>

namespace {
// The product logo at the right end of the status bar: drawn here.
QPixmap drawLogo() {
    // A 96 x 16 transparent pixmap with a rounded box shaded top to bottom and centred bold
    // 11-pixel text; the half-pixel offset of the box puts its one-pixel outline on whole pixels.
    QPixmap logo(96, 16);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(160, 192, 255));
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 80, 140), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 95, 15), 4, 4);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 40, 100));
    p.drawText(QRectF(0, 0, 96, 16), Qt::AlignCenter, QStringLiteral("Vantermill"));
    return logo;
}
} // namespace

// A null windows argument falls back to a plain IDesignerWindows, so windows_ is never null and
// Windows() can always be dereferenced.
TMainForm::TMainForm(std::unique_ptr<IDesignerWindows> windows, QWidget* parent)
    : QMainWindow(parent), windows_(windows ? std::move(windows) : std::make_unique<IDesignerWindows>()) {
    // FormCreate
    setWindowTitle(QStringLiteral("Brevanto Vantermill"));
    // the page being edited: a real page window that is never shown on
    // screen (its picture is what the surface shows); closing the designer
    // never waits for it
    zentrixForm_ = std::make_unique<TZentrixForm>(TControlContext{true});
    // WA_DontShowOnScreen lets show() lay out the page's controls without a visible window;
    // WA_QuitOnClose off keeps this hidden window out of the application's decision to quit.
    zentrixForm_->setAttribute(Qt::WA_DontShowOnScreen);
    zentrixForm_->setAttribute(Qt::WA_ShowWithoutActivating);
    zentrixForm_->setAttribute(Qt::WA_QuitOnClose, false);
    ::ZentrixForm = zentrixForm_.get();
    // The services are registered before the menus and regions exist, and the destructor
    // unregisters them before it clears the tree.
    SetDesignerServices(std::make_unique<TDesignerServices>(*this));

    createMenus();
    createToolBar();
    // The order matters: createToolBar forwards buttons to actions that createMenus made, and
    // createRegions hands zentrixForm_ to the page frame and the edit form, so the page form must
    // already exist.
    createRegions();
    // PageControl1 is already hidden by createRegions; this call also sets the template items and
    // ToolButton10 to their non-CD-menu state.
    HideRightSideBar();
    // Measured only after every menu has been added to the bar.
    DesignerMenuHeight = menuBar()->sizeHint().height();
    ObjectClipboardFormat = QStringLiteral("application/x-BrevantoVantermillObjects");
    ActionsClipboardFormat = QStringLiteral("application/x-BrevantoVantermillActions");
    ProgramVersion = GetFileVersionString(RunningExecutablePath());
    // Fills the available area of the primary screen; without a primary screen the default
    // geometry stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    // Both lists are emptied before LoadRecentProjects fills them.
    RecentProjects = {};
    DemoProjects = {};
    LoadRecentProjects();

    // Single-shot at 100 ms; FormShow starts it, so Timer1Timer runs once after the first show has
    // been processed.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
}

TMainForm::~TMainForm() {
    // the debug server's sessions read the project: they end first
    delete WebMainForm.data();
    // Clears the global only while it still points at this window's page form, so a pointer set by
    // other code is left alone.
    if (::ZentrixForm == zentrixForm_.get()) ::ZentrixForm = nullptr;
    SetDesignerServices(nullptr);
    // Runs last, after the debug server window and the services are gone.
    clearTree();
}

void TMainForm::createMenus() {
    // With nullptr as the slot, the if constexpr leaves out the connect and the action stays
    // unconnected for other code; an empty key sets no shortcut.
    auto item = [this](QMenu* menu, const QString& caption, auto slot, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        if (!key.isEmpty()) a->setShortcut(key);
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenuBar* bar = menuBar();
    File1 = bar->addMenu(QStringLiteral("&File"));
    NewProject2 = item(File1, QStringLiteral("New Project"), &TMainForm::NewProject2Click);
    Open1 = item(File1, QStringLiteral("Open..."), &TMainForm::Open1Click, QKeySequence(QStringLiteral("Ctrl+O")));
    Reopen1 = File1->addMenu(QStringLiteral("Reopen"));
    Save1 = item(File1, QStringLiteral("Save"), &TMainForm::Save1Click, QKeySequence(QStringLiteral("Ctrl+S")));
    SaveAs1 = item(File1, QStringLiteral("Save As..."), &TMainForm::SaveAs1Click);
    File1->addSeparator();
    // building and running come with the build commands
    Build1 = item(File1, QStringLiteral("Build"), nullptr, QKeySequence(QStringLiteral("Ctrl+F9")));
    Run1 = item(File1, QStringLiteral("Run..."), nullptr, QKeySequence(QStringLiteral("F9")));
    File1->addSeparator();
    Exit1 = item(File1, QStringLiteral("Exit"), &TMainForm::Exit1Click, QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    // The Reopen submenu is rebuilt each time File opens, so it reflects the current
    // RecentProjects.
    connect(File1, &QMenu::aboutToShow, this, &TMainForm::BuildReopenMenu);

    // the object commands come with the design surface's clipboard, alignment and z-order
    Edit1 = bar->addMenu(QStringLiteral("&Edit"));
    Database1 = item(Edit1, QStringLiteral("Database..."), &TMainForm::Database1Click);
    Edit1->addSeparator();
    Cut1 = item(Edit1, QStringLiteral("Cut"), nullptr, QKeySequence(QStringLiteral("Ctrl+X")));
    Copy1 = item(Edit1, QStringLiteral("Copy"), nullptr, QKeySequence(QStringLiteral("Ctrl+C")));
    Paste1 = item(Edit1, QStringLiteral("Paste"), nullptr, QKeySequence(QStringLiteral("Ctrl+V")));
    Delete1 = item(Edit1, QStringLiteral("Delete"), nullptr, QKeySequence(QStringLiteral("Ctrl+Del")));
    Edit1->addSeparator();
    Align1 = Edit1->addMenu(QStringLiteral("Align"));
    AlignToGrid1 = item(Align1, QStringLiteral("Align to Grid"), nullptr);
    Align1->addSeparator();
    AlignLeft1 = item(Align1, QStringLiteral("Align Left"), nullptr);
    AlignCenter1 = item(Align1, QStringLiteral("Align Center"), nullptr);
    AlignRight1 = item(Align1, QStringLiteral("Align Right"), nullptr);
    Align1->addSeparator();
    AlignTop1 = item(Align1, QStringLiteral("Align Top"), nullptr);
    AlignMiddle1 = item(Align1, QStringLiteral("Align Center"), nullptr);
    AlignBottom1 = item(Align1, QStringLiteral("Align Bottom"), nullptr);
    BringToFront1 = item(Edit1, QStringLiteral("Bring to Front"), nullptr);
    SendToBack1 = item(Edit1, QStringLiteral("Send to Back"), nullptr);
    // Each menu's aboutToShow handler sets its items' enabled or visible state just before the
    // menu appears.
    connect(Edit1, &QMenu::aboutToShow, this, &TMainForm::Edit1Click);

    Page1 = bar->addMenu(QStringLiteral("F&orm"));
    AddPage1 = item(Page1, QStringLiteral("Add Form"), &TMainForm::AddPage1Click, QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    DuplicatePage1 = item(Page1, QStringLiteral("Duplicate Form"), &TMainForm::DuplicatePage1Click);
    DeletePage1 = item(Page1, QStringLiteral("Delete Form"), &TMainForm::DeletePage1Click);
    Page1->addSeparator();
    // the preview comes with the build and preview commands
    PreviewPage1 = item(Page1, QStringLiteral("Preview Form..."), nullptr);
    Page1->addSeparator();
    MoveUp1 = item(Page1, QStringLiteral("Move Up"), &TMainForm::MoveUp1Click);
    MoveDown1 = item(Page1, QStringLiteral("Move Down"), &TMainForm::MoveDown1Click);
    connect(Page1, &QMenu::aboutToShow, this, &TMainForm::Page1Click);

    View1 = bar->addMenu(QStringLiteral("&View"));
    Toolbar1 = item(View1, QStringLiteral("Toolbar"), &TMainForm::Toolbar1Click);
    StatusBar2 = item(View1, QStringLiteral("Status Bar"), &TMainForm::StatusBar2Click);
    LeftSidebar1 = item(View1, QStringLiteral("Left Sidebar"), &TMainForm::LeftSidebar1Click);
    RightSidebar1 = item(View1, QStringLiteral("Right Sidebar"), &TMainForm::RightSidebar1Click);
    // View items are checkable; RightSidebar1 stays hidden, and the sidebar follows the project
    // kind instead.
    for (QAction* a : {Toolbar1, StatusBar2, LeftSidebar1, RightSidebar1}) a->setCheckable(true);
    Toolbar1->setChecked(true);
    StatusBar2->setChecked(true);
    LeftSidebar1->setChecked(true);
    RightSidebar1->setVisible(false);

    Tools1 = bar->addMenu(QStringLiteral("&Tools"));
    DisplayGrid1 = item(Tools1, QStringLiteral("Display Grid"), &TMainForm::DisplayGrid1Click);
    SnapToGrid1 = item(Tools1, QStringLiteral("Snap to Grid"), &TMainForm::SnapToGrid1Click);
    DisplayGrid1->setCheckable(true);
    SnapToGrid1->setCheckable(true);
    DisplayGrid1->setChecked(true);
    SnapToGrid1->setChecked(true);
    GridSize1 = item(Tools1, QStringLiteral("Grid Size..."), &TMainForm::GridSize1Click);
    BackgroundColor1 = item(Tools1, QStringLiteral("Background Color..."), &TMainForm::BackgroundColor1Click);
    // the template and disc commands come with the templates and the disc tools
    LoadTemplate1 = item(Tools1, QStringLiteral("Load Template..."), nullptr);
    PreviewTemplate1 = item(Tools1, QStringLiteral("Preview Template..."), nullptr);
    AddTemplate1 = item(Tools1, QStringLiteral("Add Template..."), nullptr);
    ReplaceTemplate1 = item(Tools1, QStringLiteral("Replace Template..."), nullptr);
    DeleteTemplate1 = item(Tools1, QStringLiteral("Delete Template..."), nullptr);
    // The separator is kept as an action so it can be shown and hidden with the template items.
    TemplateSeparator1 = Tools1->addSeparator();
    BurnCD1 = item(Tools1, QStringLiteral("Burn CD/DVD..."), nullptr);
    connect(Tools1, &QMenu::aboutToShow, this, &TMainForm::EnableTemplateMenuItems);

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    HelpDocument1 = item(Help1, QStringLiteral("Help Document..."), &TMainForm::HelpDocument1Click, QKeySequence(QStringLiteral("F1")));
    TechnicalSupport1 = item(Help1, QStringLiteral("Technical Support..."), &TMainForm::TechnicalSupport1Click);
    VisitWebsite1 = item(Help1, QStringLiteral("Visit Website..."), &TMainForm::VisitWebsite1Click);
    Help1->addSeparator();
    WhatsNew1 = item(Help1, QStringLiteral("What's New..."), nullptr);
    connect(WhatsNew1, &QAction::triggered, this, [this] { windows_->ShowTips(false); });
    About1 = item(Help1, QStringLiteral("About..."), nullptr);
    connect(About1, &QAction::triggered, this, [this] { windows_->ShowAbout(); });
    Debug1 = item(Help1, QStringLiteral("Debug..."), &TMainForm::Debug1Click);
    // Hidden until ToolBarMousePress sees the modifier and both-button combination on the tool
    // bar.
    Debug1->setVisible(false);
}

void TMainForm::createToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("Commands"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    // Each button triggers its menu action, so the slot connected to that action (here or
    // elsewhere) is the one that runs.
    auto button = [this](const QString& hint, QAction* command, TCommandIcon icon) {
        QAction* a = ToolBar1->addAction(CommandIcon(icon), hint);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, command, &QAction::trigger);
        return a;
    };
    button(QStringLiteral("New Project"), NewProject2, TCommandIcon::NewProject);
    button(QStringLiteral("Open"), Open1, TCommandIcon::Open);
    button(QStringLiteral("Save"), Save1, TCommandIcon::Save);
    button(QStringLiteral("Build"), Build1, TCommandIcon::Build);
    button(QStringLiteral("Run"), Run1, TCommandIcon::Run);
    ToolBar1->addSeparator();
    // Made outside the button helper because its command depends on the project kind at click
    // time.
    ToolButton10 = ToolBar1->addAction(CommandIcon(TCommandIcon::Database), QStringLiteral("Database"));
    connect(ToolButton10, &QAction::triggered, this, [this] {
        // a CD-menu project burns its disc instead
        if (Project.ApplicationType == atNormal && Project.ApplicationTypeDetail == 2)
            BurnCD1->trigger();
        else
            Database1Click();
    });
    ToolBar1->addSeparator();
    button(QStringLiteral("Copy"), Copy1, TCommandIcon::Copy);
    button(QStringLiteral("Paste"), Paste1, TCommandIcon::Paste);
    ToolBar1->addSeparator();
    button(QStringLiteral("Add Form"), AddPage1, TCommandIcon::AddForm);
    button(QStringLiteral("Preview Form"), PreviewPage1, TCommandIcon::PreviewForm);
    ToolBar1->addSeparator();
    // the palette, spanning the rest of the tool bar
    PageScroller1 = new TObjectPalette(ToolBar1);
    PageScroller1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ToolBar1->addWidget(PageScroller1);
    // Lets eventFilter see mouse presses on the tool bar itself.
    ToolBar1->installEventFilter(this);
}

void TMainForm::createRegions() {
    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setChildrenCollapsible(false);

    ScrollBox2 = new QWidget(Splitter2);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    auto* left = new QVBoxLayout(ScrollBox2);
    left->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, ScrollBox2);
    left->addWidget(Splitter1);
    TreeView1 = new QTreeWidget(Splitter1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setIconSize(QSize(16, 16));
    // every node is one line of text beside a small icon: the tree lays out
    // without measuring each row
    TreeView1->setUniformRowHeights(true);
    // a name wider than the sidebar scrolls instead of being cut short
    TreeView1->header()->setStretchLastSection(false);
    // With the last section not stretched, the one column grows to the widest name and the tree
    // scrolls horizontally.
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // treeCurrentChanged may refuse a change and put the previous node back.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TMainForm::treeCurrentChanged);
    // Expanding a page node builds its object nodes on first need.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TMainForm::FillPageNode);
    ValueEdit = new QWidget(Splitter1);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    // Initial heights: 233 for the tree, 400 for the property grid's place.
    Splitter1->setSizes({233, 400});

    ScrollBox5 = new QScrollArea(Splitter2);
    ScrollBox5->setObjectName(QStringLiteral("ScrollBox5"));
    // Lets ScrollBox6 fill the design area when the surface is smaller than the viewport.
    ScrollBox5->setWidgetResizable(true);
    ScrollBox6 = new QWidget;
    ScrollBox6->setObjectName(QStringLiteral("ScrollBox6"));
    // Needed so the Window colour FormShow sets from DesignBackgroundColor is actually painted
    // behind the surface.
    ScrollBox6->setAutoFillBackground(true);
    ScrollBox5->setWidget(ScrollBox6);
    // the surface sits in the page's window frame, which shows and hides with it
    auto* pageFrame = new TPageFrame(*zentrixForm_, ScrollBox6);
    editForm_ = new TEditForm(*zentrixForm_, pageFrame);
    editForm_->MainForm = this;
    // Stays hidden until FormShow has shown the page form, whose laid-out picture the surface
    // shows.
    editForm_->hide();
    pageFrame->SetSurface(editForm_);
    // Needs editForm_ to exist, so it comes after the surface is made.
    createSurfaceCommands();

    PageControl1 = new QTabWidget(Splitter2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(new QWidget, QStringLiteral("CD Folder"));
    PageControl1->addTab(new QWidget, QStringLiteral("Templates"));
    PageControl1->hide();

    // Only the design area grows or shrinks when the window resizes; the sidebars keep their
    // widths.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setStretchFactor(2, 0);
    Splitter2->setSizes({kSidebarWidth, 800, 189});
    setCentralWidget(Splitter2);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setMinimumWidth(50);
    // Stretch 1 lets the file path take all space left of the logo.
    statusBar()->addWidget(StatusPanel0, 1);
    Image3 = new QLabel(this);
    Image3->setPixmap(drawLogo());
    statusBar()->addPermanentWidget(Image3);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent comes on every show; shown_ makes FormShow run only the first time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    // The flag is put back at the end, so whatever the steps in between do to it, FormShow leaves
    // it as it found it.
    const bool fresh = IsFreshProject;
    LoadSettings();
    QList<int> sizes = Splitter2->sizes();
    const int width = LoadSidebarWidth();
    // Moves the difference into the design area so the total stays the same: sizes {200, 800, 189}
    // with a saved width of 250 become {250, 750, 189}.
    if (sizes.size() == 3 && sizes[0] != width) {
        sizes[1] += sizes[0] - width;
        sizes[0] = width;
        Splitter2->setSizes(sizes);
    }
    QPalette area = ScrollBox6->palette();
    area.setColor(QPalette::Window, ColorToQColor(DesignBackgroundColor));
    ScrollBox6->setPalette(area);
    // the page form is shown, never on screen, so that its controls lay out
    zentrixForm_->show();
    editForm_->show();
    DoPalette();
    ShowTree();
    StatusPanel0->setText(ProjectFileName);
    windows_->CloseSplash();
    DisplayGrid1->setChecked(DisplayGrid);
    SnapToGrid1->setChecked(SnapToGrid);
    // Applied after the menu checks are set from the loaded DisplayGrid and SnapToGrid settings.
    ApplyGridToPage();
    Timer1->start();
    IsFreshProject = fresh;
}

void TMainForm::Timer1Timer() {
    Timer1->stop();
    editForm_->DoRefresh();
    // true here versus false from "What's New...", which shows the window on request.
    windows_->ShowTips(true);
    if (!OpenedFromCommandLine) {
        const QString file = windows_->GetRecentProjectFile();
        // Only when the start dialog names a file; an empty answer opens nothing.
        if (!file.isEmpty()) OpenProject(file);
    }
    // Runs last, after any project chosen at start has been opened.
    if (AfterStart) AfterStart();
}

bool TMainForm::UpdateValueEdit() {
    // Without an installed commit nothing is pending, so this counts as accepted; the result is
    // also kept in UpDateValueEditOk for later reads.
    UpDateValueEditOk = ValueEditCommit ? ValueEditCommit() : true;
    return UpDateValueEditOk;
}

void TMainForm::ShowProperties() {
    if (ValueEditShow) ValueEditShow();
}

void TMainForm::clearPropertyGrid() {
    // Showing is true only while the rebuild runs, so handlers called during it can tell a rebuild
    // from a user edit.
    Showing = true;
    ShowProperties();
    Showing = false;
}

bool TMainForm::ProjectEditChanged() const {
    if (ProjectChanged) return true;
    // A page held in memory (FormInfoData set) counts as unsaved even when ProjectChanged is
    // false.
    for (const auto& page : Project.Forms)
        if (page->FormInfoData) return true;
    // The page form's DataChanged counts only while a page is loaded into it.
    return editedPage_ && zentrixForm_->DataChanged;
}

void TMainForm::SetProjectChanged(bool value) {
    ProjectChanged = value;
    // The tree's node images reflect the changed state, so they are refreshed on every set.
    UpdateTreeNodeImages();
    // Setting false leaves IsFreshProject as it was; only a real change clears it.
    if (value) IsFreshProject = false;
}

void TMainForm::SetEditChanged(bool value) {
    zentrixForm_->DataChanged = value;
    UpdateTreeNodeImages();
    if (value) IsFreshProject = false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!formCloseQuery()) {
        // Ignoring the event keeps the window open, and formClose does not run.
        event->ignore();
        return;
    }
    formClose();
    event->accept();
}

bool TMainForm::formCloseQuery() {
    // A refused property value stops the close before any save question is asked.
    if (!UpdateValueEdit()) return false;
    return SaveQuestion();
}

void TMainForm::formClose() {
    SaveRecentProjects();
    // The width is saved only while the left sidebar is visible.
    if (!ScrollBox2->isHidden()) SaveSidebarWidth(ScrollBox2->width());
    // the edited page's tables and queries let go of their connections
    // before the project (and with it the connections) is cleared
    zentrixForm_->CloseDataSets();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on the tool bar itself are looked at; the event still goes on to the base
    // filter, so the press is not consumed.
    if (watched == ToolBar1 && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        ToolBarMousePress(mouse->buttons(), mouse->modifiers());
    }
    return QMainWindow::eventFilter(watched, event);
}
