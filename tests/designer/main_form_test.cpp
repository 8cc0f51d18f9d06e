// The designer's main window driven through its commands: new, open, save,
// save as and reopen, the page commands and the project tree, and closing
// with unsaved changes.

#include "catalogue/ini_file.h"
#include "designer/designer_globals.h"
#include "designer/edit_form.h"
#include "designer/object_palette.h"
#include "designer/recent_projects.h"
#include "model/kind_block.h"
#include "model/kinds/database.h"
#include "model/project_file.h"
#include "player/object_naming.h"
#include "player/page_window.h"
#include "tests/designer/designer_fixture.h"
#include "tests/support/sqlite_connection.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {
// An absent key reads as "<missing>", which tells it apart from a key stored with an empty value.
// A check for QString() therefore proves that the key exists and is empty.
QString ReadIni(const QString& section, const QString& key) {
    return TIniFile(IniFileName).ReadString(section, key, QStringLiteral("<missing>"));
}
} // namespace

// MainForm adds two helpers to DesignerTest: one edits the current page, the other saves through
// the Save As dialog.
class MainForm : public DesignerTest {
protected:
    // Adds a button to the page being edited, as the design surface will.
    TZxObject* AddButtonToEditedPage() {
        TZentrixForm& form = main->ZentrixForm();
        // The new button goes onto the edited page's panel at 16,16.
        TZxObject* button = AddNewZxObject(form.PanelObject.get(), otStandardButton, 16, 16, form);
        // The object nodes under the first page's node are rebuilt from the panel.
        main->ShowZxObjectSubTreeNode(main->PageNode(0), *form.PanelObject);
        // This marks the page as edited. It is what turns a saved page's image from "2" to "3" in
        // the tree.
        main->SetEditChanged(true);
        return button;
    }
    // Saves the project under name through Save As.
    void SaveAs(const QString& name) {
        // The save dialog is told which file to answer with. The assertion then checks that the
        // project took that name, and on failure it returns from this helper only.
        TestDialogs().ExpectSaveFile(Path(name));
        main->SaveAs1Click();
        ASSERT_EQ(ProjectFileName, Path(name));
    }
};

TEST_F(MainForm, StartsWithTheRegionsMenusAndAFreshProjectShowingItsFirstPage) {
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Brevanto Vantermill"));
    QStringList menus;
    for (QAction* a : main->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "F&orm", "&View", "&Tools", "&Help"}));
    EXPECT_EQ(main->Open1->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(main->AddPage1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    EXPECT_EQ(main->Exit1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    EXPECT_FALSE(main->Debug1->isVisible());
    EXPECT_FALSE(main->RightSidebar1->isVisible());
    EXPECT_FALSE(main->PageControl1->isVisible());
    EXPECT_TRUE(main->ScrollBox2->isVisible());

    EXPECT_EQ(Root()->text(0), QStringLiteral("Desktop Application [Project]"));
    // a new project with script syntax, project-level changes set
    EXPECT_EQ(TMainForm::NodeImage(Root()), 93);
    EXPECT_EQ(PageTexts(), QStringList{"Form1 [Main]"});
    EXPECT_EQ(main->TreeView1->currentItem(), main->PageNode(0));
    EXPECT_EQ(main->EditedPage(), Project.Forms[0].get());
    // the editors take their names from the page form that holds the edited page
    EXPECT_EQ(ZentrixForm, static_cast<TPageFormBase*>(&main->ZentrixForm()));
    EXPECT_TRUE(main->EditForm().isVisible());
    // The edit surface's size is fixed at 696 by 480. The screenshot test checks the same size.
    EXPECT_EQ(main->EditForm().size(), QSize(696, 480));
    EXPECT_TRUE(IsFreshProject);
    // the start dialog comes 100 ms after the first show
    ASSERT_TRUE(WaitFor([&] { return windows->startDialogs == 1; }));
}

// The project goes through a full cycle. It is saved with two pages and a button, read back by the
// reader on its own, and then opened again in the window.
TEST_F(MainForm, SaveAsWritesAProjectTheReaderReadsBackAndListsItAsRecent) {
    main->AddPage1Click();
    AddButtonToEditedPage();
    EXPECT_FALSE(IsFreshProject);
    SaveAs(QStringLiteral("first.zqm"));
    // Saving shows a progress window titled Save Project and then closes it.
    EXPECT_EQ(windows->progress, (QStringList{"Save Project", "closed"}));
    EXPECT_FALSE(main->ProjectEditChanged());
    EXPECT_EQ(TMainForm::NodeImage(Root()), 92);
    // After saving, both pages show image "2", the image of a page stored in the file and not
    // edited since.
    EXPECT_EQ(PageImages(), (QStringList{"2", "2"}));
    EXPECT_EQ(main->StatusPanel0->text(), Path(QStringLiteral("first.zqm")));
    // After saving, no page keeps its data in memory (FormInfoData). Every page is read from the
    // file again.
    for (const auto& page : Project.Forms) EXPECT_FALSE(page->FormInfoData);
    // The saved file becomes the START section's DEFAULTFILE and the top recent entry, with icon 1
    // for a desktop project.
    EXPECT_EQ(ReadIni(QStringLiteral("START"), QStringLiteral("DEFAULTFILE")), Path(QStringLiteral("first.zqm")));
    EXPECT_EQ(RecentProjects[0].ProjectFileName, Path(QStringLiteral("first.zqm")));
    EXPECT_EQ(RecentProjects[0].ProjectName, QStringLiteral("Desktop Application"));
    EXPECT_EQ(RecentProjects[0].Icon, 1);

    // the file read back on its own
    NewProject(false, false, apstNone, 0);
    // NewProject clears the global project first, so everything checked below comes from the file
    // alone.
    ASSERT_TRUE(ReadProjectFile(Path(QStringLiteral("first.zqm"))));
    EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form2"}));
    ASSERT_EQ(Project.Forms[1]->ObjectInfo.Objects.size(), 1u);
    EXPECT_EQ(Project.Forms[1]->ObjectInfo.Objects[0].ObjectName, QStringLiteral("Button1"));
    // A nonzero WebFormObjectsPosition marks a page whose data the file holds in the current form.
    // The conversion test sets it to 0 for every page.
    EXPECT_NE(Project.Forms[1]->WebFormObjectsPosition, 0);

    // and opened again: the second page loads with its button
    main->OpenProject(Path(QStringLiteral("first.zqm")));
    // Selecting the first child of the second page's node loads Form2 and selects its button as a
    // live object with node image 15.
    main->TreeView1->setCurrentItem(main->PageNode(1)->child(0));
    ASSERT_NE(main->EditedPage(), nullptr);
    EXPECT_EQ(main->EditedPage()->FormName, QStringLiteral("Form2"));
    TZxObject* button = TMainForm::NodeObject(main->TreeView1->currentItem());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ObjectName, QStringLiteral("Button1"));
    EXPECT_TRUE(button->Selected);
    EXPECT_EQ(TMainForm::NodeImage(main->TreeView1->currentItem()), 15);
    EXPECT_FALSE(main->ProjectEditChanged());
}

// The first page of a fresh project exists only in memory (FormInfoData), yet a caption change in
// it must reach the saved file.
TEST_F(MainForm, ANewProjectsFirstPageLivesInMemoryAndReadsBackAfterSaving) {
    TFormData& first = *Project.Forms[0];
    EXPECT_TRUE(first.FormInfoData) << "made in the page form and stored into the page";
    EXPECT_EQ(first.WebFormCaption, QStringLiteral("Form1"));
    EXPECT_NE(first.WebFormObjectsPosition, 0);
    // The page form starts unchanged, so the caption change below is the only edit.
    EXPECT_FALSE(main->ZentrixForm().DataChanged);
    main->ZentrixForm().SetPageCaption(QStringLiteral("Welcome"));
    main->SetEditChanged(true);
    SaveAs(QStringLiteral("new.zqm"));

    NewProject(false, false, apstNone, 0);
    ASSERT_TRUE(ReadProjectFile(Path(QStringLiteral("new.zqm"))));
    ASSERT_EQ(PageNames(), QStringList{"Form1"});
    EXPECT_EQ(Project.Forms[0]->WebFormCaption, QStringLiteral("Welcome"));
    // LoadPageData fills a page form that stands apart from the designer, so the caption and width
    // checked here come only from the stored page data.
    TPageFormBase page;
    ASSERT_TRUE(LoadPageData(Project.Forms[0].get(), &page, false));
    EXPECT_EQ(page.Caption, QStringLiteral("Welcome"));
    EXPECT_EQ(page.Width, main->ZentrixForm().Width);
}

// Each answer pushed to appKinds is taken by the next NewProject2Click. In these tests a third
// value of 2 gives a CD-menu project and 0 a desktop one.
TEST_F(MainForm, ThePaletteAndTheRightSidebarFollowTheKindOfTheProject) {
    TObjectPalette& palette = *main->PageScroller1;
    EXPECT_EQ(palette.parentWidget(), main->ToolBar1);
    EXPECT_TRUE(palette.isVisible());
    windows->appKinds.push_back({atWebStandAlone, apstScript, 0});
    main->NewProject2Click();
    SaveAs(QStringLiteral("web.zqm"));
    windows->appKinds.push_back({atNormal, apstNone, 0});
    main->NewProject2Click();
    EXPECT_FALSE(palette.Button(otTimer)->isHidden());
    // Clicking a palette button arms that object kind for placing on the page.
    palette.Button(otTimer)->click();
    EXPECT_EQ(palette.ArmedKind(), otTimer);

    // opening a web project after a desktop one
    main->OpenProject(Path(QStringLiteral("web.zqm")));
    // Opening a project disarms the palette.
    EXPECT_EQ(palette.ArmedKind(), std::nullopt) << "the selection arrow is down again";
    // A web project hides these four kinds but keeps the database grid.
    for (TObjectType kind : {otTimer, otRepLabel, otMediaPlayer, otPanel})
        EXPECT_TRUE(palette.Button(kind)->isHidden()) << ObjectTypeName(kind).toStdString();
    EXPECT_FALSE(palette.Button(otDBGrid)->isHidden());
    EXPECT_FALSE(main->PageControl1->isVisible());
    EXPECT_FALSE(main->BurnCD1->isVisible());
    EXPECT_FALSE(main->LoadTemplate1->isVisible());

    // a CD-menu project shows every kind, the right sidebar and its commands
    QDir(dir.path()).mkdir(QStringLiteral("cd"));
    windows->appKinds.push_back({atNormal, apstScript, 2});
    // The CD-menu settings give the project's folder and name, followed by two flags.
    windows->cdMenu = TCDMenuSettings{Path(QStringLiteral("cd")), QStringLiteral("menu"), false, false};
    main->NewProject2Click();
    EXPECT_FALSE(palette.Button(otTimer)->isHidden());
    EXPECT_TRUE(main->PageControl1->isVisible());
    // The right sidebar opens on its CD Folder tab. The tool button's hint changes from Database
    // to Burn CD/DVD.
    EXPECT_EQ(main->PageControl1->tabText(main->PageControl1->currentIndex()), QStringLiteral("CD Folder"));
    EXPECT_TRUE(main->RightSidebar1->isChecked());
    EXPECT_TRUE(main->BurnCD1->isVisible());
    EXPECT_TRUE(main->LoadTemplate1->isVisible());
    EXPECT_EQ(main->ToolButton10->toolTip(), QStringLiteral("Burn CD/DVD"));

    // and a desktop project hides them again
    windows->appKinds.push_back({atNormal, apstScript, 0});
    // A desktop project after a CD-menu one hides the sidebar and the burn command again, and the
    // hint returns to Database.
    main->NewProject2Click();
    EXPECT_FALSE(main->PageControl1->isVisible());
    EXPECT_FALSE(main->RightSidebar1->isChecked());
    EXPECT_FALSE(main->BurnCD1->isVisible());
    EXPECT_EQ(main->ToolButton10->toolTip(), QStringLiteral("Database"));
}

// Saving an unchanged project must not write the file again, yet it must still record the project
// as the default file and as the top recent entry.
TEST_F(MainForm, SavingTwiceKeepsOneRecentEntryAndAnUnchangedSaveRewritesNothing) {
    SaveAs(QStringLiteral("p.zqm"));
    const QFileInfo before(Path(QStringLiteral("p.zqm")));
    const QByteArray bytes = [&] {
        QFile f(before.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // another project goes to the top, then the unchanged one is saved again
    AddRecentProject(QStringLiteral("Other"), Path(QStringLiteral("other.zqm")), 3);
    // DEFAULTFILE is cleared, so finding it set again proves that the unchanged save wrote it.
    TIniFile(IniFileName).WriteString(QStringLiteral("START"), QStringLiteral("DEFAULTFILE"), QString());
    // With the file read-only, any attempt to write it would fail, so identical bytes afterwards
    // mean no write happened.
    QFile::setPermissions(before.filePath(), QFile::ReadOwner);  // a rewrite would fail
    main->Save1Click();
    // Write permission is restored before the file is read and the test ends.
    QFile::setPermissions(before.filePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadIni(QStringLiteral("START"), QStringLiteral("DEFAULTFILE")), Path(QStringLiteral("p.zqm")));
    // The saved project moves back above Other, and slot 2 stays empty. The existing entry was
    // moved rather than added twice.
    EXPECT_EQ(RecentProjects[0].ProjectFileName, Path(QStringLiteral("p.zqm")));
    EXPECT_EQ(RecentProjects[1].ProjectName, QStringLiteral("Other"));
    EXPECT_TRUE(RecentProjects[2].ProjectFileName.isEmpty());
    QFile f(before.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// Form1 is still stored in same.zqm when the project is saved onto that same file. Its data must
// be carried over from the old file before the file is replaced.
TEST_F(MainForm, SaveAsOntoTheOpenFileReplacesItWithTheEditedProject) {
    AddButtonToEditedPage();
    SaveAs(QStringLiteral("same.zqm"));
    main->AddPage1Click();
    main->TreeView1->setCurrentItem(main->PageNode(0));  // back to the page read from the file
    SaveAs(QStringLiteral("same.zqm"));
    // No file named same._ remains beside the project after the save.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("same._"))));
    NewProject(false, false, apstNone, 0);
    ASSERT_TRUE(ReadProjectFile(Path(QStringLiteral("same.zqm"))));
    EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form2"}));
    ASSERT_EQ(Project.Forms[0]->ObjectInfo.Objects.size(), 1u);
    // the page copied from the old file still loads
    TPageFormBase page;
    EXPECT_TRUE(LoadPageData(Project.Forms[0].get(), &page, false));
    ASSERT_EQ(page.PanelObject->Objects.size(), 1u);
    EXPECT_EQ(page.PanelObject->Objects[0]->ObjectName, QStringLiteral("Button1"));
}

// Save As into a folder that does not exist must show an Error message. The old file name, the
// changed state, the unsaved second page in memory and the recent list must all stay as they were.
TEST_F(MainForm, AFailedSaveKeepsTheOldPathThePagesInMemoryAndTheChangedState) {
    SaveAs(QStringLiteral("kept.zqm"));
    main->AddPage1Click();
    // a folder that does not exist cannot take the file
    TestDialogs().ExpectSaveFile(Path(QStringLiteral("missing/new.zqm")));
    TestDialogs().Expect(QStringLiteral("Error"));
    EXPECT_FALSE(main->SaveProjectAs());
    EXPECT_EQ(ProjectFileName, Path(QStringLiteral("kept.zqm")));
    EXPECT_TRUE(main->ProjectEditChanged());
    EXPECT_TRUE(Project.Forms[1]->FormInfoData);
    EXPECT_EQ(RecentProjects[0].ProjectFileName, Path(QStringLiteral("kept.zqm")));
}

// A new project's Open and Save As start in the default project folder, made
// where a new user has none yet, never in the folder the designer was
// started from; a saved project's start in its own folder.
TEST_F(MainForm, ANewProjectsFileDialogsStartInTheProjectsFolder) {
    // The projects folder must not exist yet, so the check after the two cancelled dialogs proves
    // they created it.
    const QString projects = MyDocumentsDir + "/Brevanto Vantermill Projects";
    ASSERT_FALSE(QFileInfo::exists(projects));
    TestDialogs().ExpectOpenFileCancel();
    main->Open1Click();
    TestDialogs().ExpectSaveFileCancel();
    EXPECT_FALSE(main->SaveProjectAs());
    ASSERT_EQ(TestDialogs().OpenDialogsShown().size(), 1u);
    ASSERT_EQ(TestDialogs().SaveDialogsShown().size(), 1u);
    // A cancelled dialog still records the folder it started in, so both start folders can be
    // compared.
    EXPECT_EQ(TestDialogs().OpenDialogsShown()[0].InitialDir, projects);
    EXPECT_EQ(TestDialogs().SaveDialogsShown()[0].InitialDir, projects);
    EXPECT_TRUE(QFileInfo(projects).isDir());

    SaveAs(QStringLiteral("saved.zqm"));
    TestDialogs().ExpectOpenFileCancel();
    main->Open1Click();
    // Once the project is saved, Open starts in the folder of its file.
    EXPECT_EQ(TestDialogs().OpenDialogsShown().back().InitialDir, dir.path());
}

// Cancelling Open does nothing. A missing file shows a message and keeps the current project. A
// file that is not a project shows a File Format message and leaves a fresh, unnamed project with
// script syntax.
TEST_F(MainForm, OpenReportsAMissingFileAndABrokenFileLeavesAFreshProject) {
    TestDialogs().ExpectOpenFileCancel();
    main->Open1Click();
    TestDialogs().ExpectOpenFile(Path(QStringLiteral("missing.zqm")));
    TestDialogs().Expect(QStringLiteral("Open"), QStringLiteral("File can not be found."));
    main->Open1Click();
    EXPECT_EQ(PageNames(), QStringList{"Form1"});

    QFile broken(Path(QStringLiteral("broken.zqm")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project");
    broken.close();
    TestDialogs().ExpectOpenFile(broken.fileName());
    TestDialogs().Expect(QStringLiteral("File Format"));
    main->Open1Click();
    EXPECT_TRUE(ProjectFileName.isEmpty());
    EXPECT_TRUE(IsFreshProject);
    EXPECT_EQ(PageTexts(), QStringList{"Form1 [Main]"});
    EXPECT_EQ(Project.AppScriptType, apstScript);
    // a new project's open dialog starts in the default project folder
    EXPECT_EQ(TestDialogs().OpenDialogsShown()[0].InitialDir, MyDocumentsDir + "/Brevanto Vantermill Projects");
    // The dialog's filter is a description and a pattern separated by a bar.
    EXPECT_EQ(TestDialogs().OpenDialogsShown()[0].Filter, QStringLiteral("Vantermill Projects (*.zqm)|*.zqm"));
}

// Closing the kind dialog without a choice keeps the saved two-page project. Choosing a web kind
// replaces it with a fresh, unnamed one-page project that is marked changed.
TEST_F(MainForm, NewProjectAsksForTheKindAndCancellingKeepsTheProject) {
    main->AddPage1Click();
    SaveAs(QStringLiteral("kept.zqm"));
    main->NewProject2Click();  // no kind chosen
    EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form2"}));

    windows->appKinds.push_back({atWebStandAlone, apstNone, 0});
    main->NewProject2Click();
    EXPECT_TRUE(ProjectFileName.isEmpty());
    EXPECT_EQ(PageNames(), QStringList{"Form1"});
    EXPECT_EQ(Root()->text(0), QStringLiteral("Web Application [Project]"));
    EXPECT_EQ(TMainForm::NodeImage(Root()), 68);
    EXPECT_TRUE(IsFreshProject);
    EXPECT_TRUE(ProjectChanged);
    EXPECT_EQ(main->ToolButton10->text(), QStringLiteral("Database"));
}

// A CD-menu project is saved at once under its folder and name. The folder here ends with a slash
// and the name is autorun, giving cd/autorun.zqm. Its node image is 96 and its recent icon is 5.
TEST_F(MainForm, ANewCDMenuProjectHasItsThreePagesTwoStartActionsAndIsSavedAtOnce) {
    QDir(dir.path()).mkdir(QStringLiteral("cd"));
    windows->appKinds.push_back({atNormal, apstScript, 2});
    windows->cdMenu = TCDMenuSettings{Path(QStringLiteral("cd/")), QStringLiteral("autorun")};
    main->NewProject2Click();
    const QString file = Path(QStringLiteral("cd/autorun.zqm"));
    EXPECT_EQ(ProjectFileName, file);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(main->ToolButton10->text(), QStringLiteral("Burn CD/DVD"));
    EXPECT_EQ(TMainForm::NodeImage(Root()), 96);
    EXPECT_EQ(RecentProjects[0].Icon, 5);

    NewProject(false, false, apstNone, 0);
    ASSERT_TRUE(ReadProjectFile(file));
    EXPECT_EQ(PageNames(), (QStringList{"MainForm", "SplashScreen", "FullScreenBackground"}));
    ASSERT_EQ(Project.OnStartActions.Actions.size(), 2u);
    const TZxAction& splash = Project.OnStartActions.Actions[0];
    EXPECT_EQ(splash.Command, ctCallMethod);
    // The splash action is a method call with OptionInt -1. Its arguments are the quoted page name
    // and 3000, separated by CR LF.
    EXPECT_EQ(splash.OptionInt, -1);
    EXPECT_EQ(splash.Param2, QStringLiteral("ShowSplashScreen"));
    EXPECT_EQ(splash.Param3, QStringLiteral("\"SplashScreen\"\r\n3000"));
    EXPECT_EQ(Project.OnStartActions.Actions[1].Param2, QStringLiteral("ShowBackground"));
    TPageFormBase page;
    ASSERT_TRUE(LoadPageData(Project.Forms[1].get(), &page, false));
    // The splash page is 500 by 300, with a single border and only the system menu among its
    // border icons.
    EXPECT_EQ(page.Width, 500);
    EXPECT_EQ(page.Height, 300);
    EXPECT_EQ(page.BorderStyle, bsSingle);
    EXPECT_EQ(page.BorderIcons, TBorderIcons(biSystemMenu));
    ASSERT_TRUE(LoadPageData(Project.Forms[0].get(), &page, false));
    EXPECT_EQ(page.Caption, QStringLiteral("MainForm"));
}

// After two additions the pages are Form1, Form2 and Form3. Renaming the second to form2 frees
// Form2, because names are compared with case. The next page therefore takes Form2 and is added at
// the end.
TEST_F(MainForm, AddFormTakesTheFirstFreeNameComparedExactly) {
    Project.Forms[0]->FormName = QStringLiteral("Form1");
    main->AddPage1Click();
    main->AddPage1Click();
    Project.Forms[1]->FormName = QStringLiteral("form2");
    main->AddPage1Click();
    EXPECT_EQ(PageNames(), (QStringList{"Form1", "form2", "Form3", "Form2"}));
    // The new page becomes the tree's current item and the edited page, with its name as its
    // caption.
    EXPECT_EQ(main->TreeView1->currentItem(), main->PageNode(3));
    EXPECT_EQ(main->EditedPage(), Project.Forms[3].get());
    EXPECT_EQ(main->ZentrixForm().Caption, QStringLiteral("Form2"));
    // new pages exist in memory only
    EXPECT_TRUE(Project.Forms[3]->FormInfoData);
    // All four pages show image "3" because none has been saved since it was made.
    EXPECT_EQ(PageImages(), (QStringList{"3", "3", "3", "3"}));
}

// Two saves leave both pages at "2". Editing Form1 turns it to "3", and it stays "3" after the
// editor moves to Form2. Its edits are kept in memory as FormInfoData with one object recorded.
TEST_F(MainForm, LeavingAnEditedPageKeepsItsEditsInMemoryAndMarksIt) {
    SaveAs(QStringLiteral("p.zqm"));
    main->AddPage1Click();
    SaveAs(QStringLiteral("p.zqm"));
    EXPECT_EQ(PageImages(), (QStringList{"2", "2"}));
    main->TreeView1->setCurrentItem(main->PageNode(0));
    AddButtonToEditedPage();
    EXPECT_EQ(PageImages(), (QStringList{"3", "2"}));
    main->TreeView1->setCurrentItem(main->PageNode(1));
    EXPECT_EQ(PageImages(), (QStringList{"3", "2"}));
    ASSERT_TRUE(Project.Forms[0]->FormInfoData);
    EXPECT_EQ(Project.Forms[0]->ObjectInfo.Objects.size(), 1u);
    // the page left shows its stored object-name tree, without live objects
    ASSERT_EQ(main->PageNode(0)->childCount(), 1);
    // The node of the page that was left holds no live object. Selecting it reloads Form1 and
    // gives the node a live object again.
    EXPECT_EQ(TMainForm::NodeObject(main->PageNode(0)->child(0)), nullptr);
    main->TreeView1->setCurrentItem(main->PageNode(0)->child(0));
    EXPECT_EQ(main->EditedPage(), Project.Forms[0].get());
    EXPECT_NE(TMainForm::NodeObject(main->TreeView1->currentItem()), nullptr);
}

// The second page holds a panel, and a button inside the panel. The loop opens the saved file
// twice: once expanding the page's node before loading the page, once loading the page directly.
TEST_F(MainForm, ThePagesNotLoadedGetTheirObjectNodesOnceWhenExpandedOrLoaded) {
    main->AddPage1Click();
    TZentrixForm& form = main->ZentrixForm();
    TZxObject* panel = AddNewZxObject(form.PanelObject.get(), otPanel, 16, 16, form);
    AddNewZxObject(panel, otStandardButton, 4, 4, form);
    main->ShowZxObjectSubTreeNode(main->PageNode(1), *form.PanelObject);
    main->SetEditChanged(true);
    SaveAs(QStringLiteral("lazy.zqm"));

    for (const bool expandFirst : {true, false}) {
        SCOPED_TRACE(expandFirst ? "expanded, then loaded" : "loaded directly");
        main->OpenProject(Path(QStringLiteral("lazy.zqm")));
        QTreeWidgetItem* node = Root()->child(1);
        // its object nodes wait for the first expansion, yet it shows there is something to expand
        EXPECT_EQ(node->childCount(), 0);
        // A page node that is not yet filled shows an expand indicator. The first page is loaded
        // when the project opens, so its node uses the childless policy.
        EXPECT_EQ(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        EXPECT_EQ(Root()->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        if (expandFirst) {
            main->TreeView1->expandItem(node);
            ASSERT_EQ(node->childCount(), 1);
            EXPECT_TRUE(node->isExpanded());
            EXPECT_EQ(node->child(0)->text(0), QStringLiteral("Panel1"));
            // Expanding the node builds name-only nodes from the stored object tree: Panel1 with
            // image 10 and Button1 under it. Neither holds a live object, and the edited page is
            // still the first.
            EXPECT_EQ(TMainForm::NodeImage(node->child(0)), 10);
            ASSERT_EQ(node->child(0)->childCount(), 1);
            EXPECT_EQ(node->child(0)->child(0)->text(0), QStringLiteral("Button1"));
            EXPECT_EQ(TMainForm::NodeObject(node->child(0)->child(0)), nullptr);
            EXPECT_EQ(main->EditedPage(), Project.Forms[0].get());
        }
        // loading the page puts its live objects on the same nodes, once
        main->TreeView1->setCurrentItem(node);
        ASSERT_EQ(main->EditedPage(), Project.Forms[1].get());
        // Expanding again after the load must not add nodes. The counts stay at one and one, and
        // the same nodes now point at the live panel and button.
        main->TreeView1->expandItem(node);
        ASSERT_EQ(node->childCount(), 1);
        ASSERT_EQ(node->child(0)->childCount(), 1);
        EXPECT_EQ(node->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        EXPECT_EQ(TMainForm::NodeObject(node->child(0)), main->ZentrixForm().PanelObject->Objects[0].get());
        EXPECT_EQ(TMainForm::NodeObject(node->child(0)->child(0))->ObjectName, QStringLiteral("Button1"));
    }
}

// Duplicating copies the caption and the button into a new page named Form2 and edits that page.
// With the project root selected, no page is edited and the command adds nothing.
TEST_F(MainForm, DuplicateCopiesTheEditedPageUnderANewName) {
    AddButtonToEditedPage();
    main->ZentrixForm().SetPageCaption(QStringLiteral("Main window"));
    main->DuplicatePage1Click();
    EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form2"}));
    EXPECT_EQ(main->EditedPage(), Project.Forms[1].get());
    EXPECT_EQ(main->ZentrixForm().Caption, QStringLiteral("Main window"));
    ASSERT_EQ(main->PageNode(1)->childCount(), 1);
    EXPECT_EQ(main->PageNode(1)->child(0)->text(0), QStringLiteral("Button1"));
    // nothing to duplicate with the project root selected
    main->TreeView1->setCurrentItem(Root());
    EXPECT_FALSE(main->EditForm().isVisible());
    main->DuplicatePage1Click();
    EXPECT_EQ(Project.Forms.size(), 2u);
}

TEST_F(MainForm, DeleteFormAsksAndLoadsThePageTheTreeSelectsNext) {
    main->AddPage1Click();
    main->AddPage1Click();
    main->TreeView1->setCurrentItem(main->PageNode(0));
    // Answering No keeps all three pages. Answering Yes deletes Form1, so Form2 becomes the first
    // page and takes the [Main] mark.
    TestDialogs().Expect(QStringLiteral("Delete form"), QStringLiteral("Delete current form, continue?"), mrNo);
    main->DeletePage1Click();
    EXPECT_EQ(Project.Forms.size(), 3u);
    TestDialogs().Expect(QStringLiteral("Delete form"), {}, mrYes);
    main->DeletePage1Click();
    EXPECT_EQ(PageNames(), (QStringList{"Form2", "Form3"}));
    EXPECT_EQ(PageTexts(), (QStringList{"Form2 [Main]", "Form3"}));
    ASSERT_NE(main->EditedPage(), nullptr);
    // The page loaded after the delete is the one the tree selects, and its caption is its name.
    EXPECT_EQ(main->ZentrixForm().Caption, main->EditedPage()->FormName);
    EXPECT_EQ(TMainForm::NodePage(main->TreeView1->currentItem()), main->EditedPage());
}

// A project without a page builds a program that shows nothing: the last
// page stays, and the refusal asks nothing first.
TEST_F(MainForm, TheLastFormCanNotBeDeleted) {
    main->AddPage1Click();
    main->TreeView1->setCurrentItem(main->PageNode(1));
    TestDialogs().Expect(QStringLiteral("Delete form"), {}, mrYes);
    main->DeletePage1Click();
    ASSERT_EQ(Project.Forms.size(), 1u);
    const TFormData* last = Project.Forms[0].get();
    main->TreeView1->setCurrentItem(main->PageNode(0));
    // The refusal is an information message with no answer to give, and the last page stays both
    // in the project and in the editor.
    TestDialogs().Expect(QStringLiteral("Delete form"),
                         QStringLiteral("The only form of the project can not be deleted. A project needs at least one form."));
    main->DeletePage1Click();
    ASSERT_EQ(Project.Forms.size(), 1u);
    EXPECT_EQ(Project.Forms[0].get(), last);
    EXPECT_EQ(TestDialogs().Shown().back().Icon, mtInformation);
    EXPECT_EQ(main->EditedPage(), last);
}

// The pages start as Form1, Form2, Form3, saved and unchanged. Move up on the first page does
// nothing and leaves the project unchanged. Move down swaps Form1 and Form2, and [Main] stays on
// whichever page is first. Of the next two moves down, the second stops at the end.
TEST_F(MainForm, MovingPagesKeepsTheMainMarkOnTheFirstAndStopsAtTheEnds) {
    main->AddPage1Click();
    main->AddPage1Click();
    SaveAs(QStringLiteral("m.zqm"));
    main->TreeView1->setCurrentItem(main->PageNode(0));
    main->MoveUp1Click();
    EXPECT_FALSE(ProjectChanged);
    main->MoveDown1Click();
    EXPECT_EQ(PageTexts(), (QStringList{"Form2 [Main]", "Form1", "Form3"}));
    EXPECT_EQ(PageNames(), (QStringList{"Form2", "Form1", "Form3"}));
    EXPECT_TRUE(ProjectChanged);
    main->MoveDown1Click();
    main->MoveDown1Click();
    EXPECT_EQ(PageTexts(), (QStringList{"Form2 [Main]", "Form3", "Form1"}));
    // The selection follows the moved page.
    EXPECT_EQ(TMainForm::NodePage(main->TreeView1->currentItem())->FormName, QStringLiteral("Form1"));
    main->MoveUp1Click();
    main->MoveUp1Click();
    EXPECT_EQ(PageTexts(), (QStringList{"Form1 [Main]", "Form2", "Form3"}));
}

TEST_F(MainForm, ARefusedPropertyValueKeepsTheTreeSelectionAndCancelsCommands) {
    main->AddPage1Click();
    QTreeWidgetItem* before = main->TreeView1->currentItem();
    // While ValueEditCommit returns false, the value being edited is refused. The tree keeps its
    // selection, Add Form adds nothing, the sidebar command changes nothing and closing is
    // refused.
    main->ValueEditCommit = [] { return false; };
    main->TreeView1->setCurrentItem(main->PageNode(0));
    EXPECT_EQ(main->TreeView1->currentItem(), before);
    main->AddPage1Click();
    main->LeftSidebar1->trigger();
    EXPECT_TRUE(main->ScrollBox2->isVisible());
    EXPECT_TRUE(main->LeftSidebar1->isChecked());
    EXPECT_FALSE(main->close());
    EXPECT_EQ(Project.Forms.size(), 2u);
    main->ValueEditCommit = {};
    // With ValueEditCommit cleared but ReportCreateDepth at 1, the selection also stays where it
    // was. The variable is reset to 0 afterwards.
    ReportCreateDepth = 1;
    main->TreeView1->setCurrentItem(main->PageNode(0));
    EXPECT_EQ(main->TreeView1->currentItem(), before);
    ReportCreateDepth = 0;
}

// Each row gives the project's state, the answer to the Confirm question, the Save As dialog's
// outcome and whether the window closes. A saved project that has changed is saved without a
// dialog.
TEST_F(MainForm, ClosingAsksOnlyWhenThereIsSomethingToSave) {
    const struct {
        const char* name;
        bool change, saved;
        TModalResult answer;
        bool saveDialogConfirms;
        bool closes;
    } cases[] = {
        {"fresh project", false, false, mrNone, false, true},
        {"unsaved, No", true, false, mrNo, false, true},
        {"unsaved, Cancel", true, false, mrCancel, false, false},
        {"unsaved, Yes, Save As cancelled", true, false, mrYes, false, false},
        {"unsaved, Yes, Save As confirmed", true, false, mrYes, true, true},
        {"saved then changed, Yes", true, true, mrYes, false, true},
        {"saved and unchanged", false, true, mrNone, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new main window, so nothing carries over from the case before.
        main.reset();
        Start();
        if (c.saved) SaveAs(QStringLiteral("close.zqm"));
        if (c.change) main->AddPage1Click();
        // A Confirm question is expected only when the row gives an answer. AllExpectedShown then
        // checks that every queued dialog really appeared.
        if (c.answer != mrNone) TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Save changes to project?"), c.answer);
        if (c.answer == mrYes && !c.saved) {
            if (c.saveDialogConfirms)
                TestDialogs().ExpectSaveFile(Path(QStringLiteral("closed.zqm")));
            else
                TestDialogs().ExpectSaveFileCancel();
        }
        EXPECT_EQ(main->close(), c.closes);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        // A close after Yes must leave nothing marked changed.
        if (c.closes && c.answer == mrYes) { EXPECT_FALSE(main->ProjectEditChanged()); }
    }
}

TEST_F(MainForm, ClosingWritesTheRecentListAndReopenOffersTheFilesThatExist) {
    // With no recent projects, the Reopen menu has one disabled (Empty) item.
    main->BuildReopenMenu();
    ASSERT_EQ(main->Reopen1->actions().size(), 1);
    EXPECT_EQ(main->Reopen1->actions()[0]->text(), QStringLiteral("(Empty)"));
    EXPECT_FALSE(main->Reopen1->actions()[0]->isEnabled());

    SaveAs(QStringLiteral("a.zqm"));
    // Clearing the title makes the second save's entry appear as [Untitled].
    Project.AppTitle.clear();
    main->SetProjectChanged(true);
    SaveAs(QStringLiteral("b.zqm"));
    AddRecentProject(QStringLiteral("Gone"), Path(QStringLiteral("gone.zqm")), 0);
    // The recent list is now Gone, b, a. The menu leaves out gone.zqm because its file does not
    // exist, and numbers the shown entries from 1.
    main->BuildReopenMenu();
    QStringList texts;
    for (QAction* a : main->Reopen1->actions()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"1 [[Untitled]] " + Path(QStringLiteral("b.zqm")),
                                  "2 [Desktop Application] " + Path(QStringLiteral("a.zqm"))}));
    EXPECT_TRUE(main->close());
    // The file still records slot 0 as gone.zqm. Slot 1 is b's, stored with an empty name, and
    // slot 2 holds a.zqm.
    EXPECT_EQ(ReadIni(QStringLiteral("RECENT"), QStringLiteral("FILENAME0")), Path(QStringLiteral("gone.zqm")));
    EXPECT_EQ(ReadIni(QStringLiteral("RECENT"), QStringLiteral("NAME1")), QString());
    EXPECT_EQ(ReadIni(QStringLiteral("RECENT"), QStringLiteral("FILENAME2")), Path(QStringLiteral("a.zqm")));
    EXPECT_EQ(ReadIni(QStringLiteral("RECENT"), QStringLiteral("ICON9")), QStringLiteral("6"));

    // a reopened project
    main.reset();
    Start();
    // Entry 2 is a.zqm and opens it. Entry 0 names a missing file, so the project stays as it was.
    main->RecentProjectClick(2);
    EXPECT_EQ(ProjectFileName, Path(QStringLiteral("a.zqm")));
    main->RecentProjectClick(0);  // its file is gone: nothing happens
    EXPECT_EQ(ProjectFileName, Path(QStringLiteral("a.zqm")));
}

// With the project unchanged, closing asks nothing, and it must close the edited page's open table
// and query. The block keeps the database object alive until after those checks.
TEST_F(MainForm, ClosingClosesTheEditedPagesTablesAndQueries) {
    const QString file = Path(QStringLiteral("shop.db"));
    {
        TSqliteDb sqlite(file);
        QSqlDatabase& db = sqlite.Db();
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)")));
        TZentrixForm& form = main->ZentrixForm();
        auto& table = static_cast<TZxDBTableBlock&>(
            *AddNewZxObject(form.PanelObject.get(), otDBTable, 8, 8, form)->Properties);
        auto& query = static_cast<TZxDBQueryBlock&>(
            *AddNewZxObject(form.PanelObject.get(), otDBQuery, 40, 8, form)->Properties);
        table.Table.SetConnection(db);
        table.Table.TableName = QStringLiteral("t");
        table.Table.Open();
        query.Query.SetConnection(db);
        query.Query.SQL = QStringLiteral("SELECT * FROM t");
        query.Query.Open();
        ASSERT_TRUE(table.Table.Active());
        ASSERT_TRUE(query.Query.Active());
        main->SetEditChanged(false);
        main->SetProjectChanged(false);
        EXPECT_TRUE(main->close());
        EXPECT_FALSE(table.Table.Active());
        EXPECT_FALSE(query.Query.Active());
    }
}

namespace {
// The warnings Qt gives while this lives.
class TQtWarnings {
public:
    // Every message Qt gives while this object lives is recorded, of any type, replacing the
    // previous handler. The handler has to be a lambda without captures to convert to a
    // QtMessageHandler pointer, so the texts live in a function-level static list, which is
    // cleared here.
    TQtWarnings() {
        texts_().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            texts_() << text;
        });
    }
    // The destructor puts back the handler that was in place before.
    ~TQtWarnings() { qInstallMessageHandler(previous_); }
    QStringList Texts() const { return texts_(); }

private:
    static QStringList& texts_() {
        static QStringList texts;
        return texts;
    }
    QtMessageHandler previous_ = nullptr;
};
} // namespace

// A new or opened project replaces the project's connections: the edited
// page's open tables and queries let go of them first, so Qt never finds a
// connection removed while still in use.
TEST_F(MainForm, SwitchingProjectsLetsGoOfTheConnectionsInOrder) {
    // Each round adds a connection named Db and opens a table and a query on the edited page
    // through that name. It then replaces the project, by Open in one round and by New Project in
    // the other.
    const QString file = Path(QStringLiteral("shop.db"));
    MakeSqliteFile(file, {"CREATE TABLE t (id INTEGER PRIMARY KEY)", "INSERT INTO t VALUES (1)"});
    main->AddPage1Click();
    SaveAs(QStringLiteral("other.zqm"));
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "Open" : "New Project");
        TZxDBConnection& connection = AddSqliteConnection(QStringLiteral("Db"), file);
        ASSERT_TRUE(connection.DoOpen(0));
        TZentrixForm& form = main->ZentrixForm();
        auto& table = static_cast<TZxDBTableBlock&>(
            *AddNewZxObject(form.PanelObject.get(), otDBTable, 8, 8, form)->Properties);
        auto& query = static_cast<TZxDBQueryBlock&>(
            *AddNewZxObject(form.PanelObject.get(), otDBQuery, 40, 8, form)->Properties);
        // opened as the designer opens them: through the connection's name
        table.DatabaseName = query.DatabaseName = QStringLiteral("Db");
        table.Table.TableName = QStringLiteral("t");
        table.DoActive(true, 2);
        query.SQL = QStringLiteral("SELECT * FROM t");
        query.DoActive(&form, true, 2);
        ASSERT_TRUE(table.Table.Active() && query.Query.Active());
        main->SetEditChanged(false);
        main->SetProjectChanged(false);
        TQtWarnings warnings;
        if (open) {
            main->OpenProject(Path(QStringLiteral("other.zqm")));
        } else {
            windows->appKinds.push_back({atNormal, apstScript, 0});
            main->NewProject2Click();
        }
        // Afterwards no connection is left, and Qt gave no removeDatabase warning, which it gives
        // when a connection is removed while still in use.
        EXPECT_TRUE(GeneralForm->DBConnections.empty());
        EXPECT_EQ(warnings.Texts().filter(QStringLiteral("removeDatabase")), QStringList{});
    }
}

// A WriteProjectFile with every page's WebFormObjectsPosition at 0 gives an old-version file.
// Opening it shows the Convert message, and each page comes back converted in memory: image "3", a
// nonzero position, and the project marked changed.
TEST_F(MainForm, AnOldVersionProjectIsConvertedPageByPage) {
    main->AddPage1Click();
    main->TreeView1->setCurrentItem(main->PageNode(0));
    for (const auto& page : Project.Forms) page->WebFormObjectsPosition = 0;
    ASSERT_TRUE(WriteProjectFile(Path(QStringLiteral("old.zqm")), QString()));
    TestDialogs().Expect(QStringLiteral("Convert"), QStringLiteral("Convert old version project."));
    main->OpenProject(Path(QStringLiteral("old.zqm")));
    EXPECT_EQ(PageImages(), (QStringList{"3", "3"}));
    EXPECT_TRUE(Project.Forms[0]->FormInfoData);
    EXPECT_NE(Project.Forms[0]->WebFormObjectsPosition, 0);
    EXPECT_TRUE(main->ProjectEditChanged());
}

TEST_F(MainForm, TheStartDialogsChoiceIsOpenedUnlessAFileCameFromTheCommandLine) {
    main->AddPage1Click();
    SaveAs(QStringLiteral("start.zqm"));
    main.reset();
    // The main window is rebuilt with windows that answer the start dialog with start.zqm. The
    // startup steps are then repeated: no file name, a new project, the fresh flag, then show.
    auto scripted = std::make_unique<TScriptedWindows>();
    scripted->startAnswer = Path(QStringLiteral("start.zqm"));
    windows = scripted.get();
    main = std::make_unique<TMainForm>(std::move(scripted));
    ProjectFileName.clear();
    NewProject(true, false, apstScript, 0);
    IsFreshProject = true;
    main->show();
    ASSERT_TRUE(WaitFor([&] { return windows->startDialogs == 1; }));
    EXPECT_EQ(ProjectFileName, Path(QStringLiteral("start.zqm")));
    EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form2"}));

    main.reset();
    Start();
    // With OpenedFromCommandLine set, 200 ms (twice the start dialog's delay) pass without any
    // start dialog.
    OpenedFromCommandLine = true;
    QTest::qWait(200);
    EXPECT_EQ(windows->startDialogs, 0);
}

TEST_F(MainForm, MenusEnableTheirItemsForTheTreeSelection) {
    TZxObject* first = AddButtonToEditedPage();
    TZxObject* second = AddButtonToEditedPage();
    // Each menu's click handler is called before its items are checked. With the root selected,
    // copy, paste, delete and move are all disabled.
    main->TreeView1->setCurrentItem(Root());
    main->Edit1Click();
    main->Page1Click();
    EXPECT_FALSE(main->Copy1->isEnabled());
    EXPECT_FALSE(main->Paste1->isEnabled());
    EXPECT_FALSE(main->DeletePage1->isEnabled());
    EXPECT_FALSE(main->MoveUp1->isEnabled());

    main->TreeView1->setCurrentItem(static_cast<QTreeWidgetItem*>(const_cast<void*>(first->TreeNode)));
    main->Edit1Click();
    main->Page1Click();
    // With one button selected, copy and delete are enabled but aligning is not. A second selected
    // button enables it.
    EXPECT_TRUE(main->Copy1->isEnabled());
    EXPECT_FALSE(main->AlignLeft1->isEnabled());
    EXPECT_TRUE(main->DeletePage1->isEnabled());
    EXPECT_FALSE(main->MoveUp1->isEnabled());
    second->Selected = true;
    main->Edit1Click();
    EXPECT_TRUE(main->AlignLeft1->isEnabled());
}

TEST_F(MainForm, AfterAChangeOfOrderTheNodesFollowTheObjects) {
    TZxObject* first = AddButtonToEditedPage();
    AddButtonToEditedPage();
    TZentrixForm& form = main->ZentrixForm();
    QTreeWidgetItem* selected = static_cast<QTreeWidgetItem*>(const_cast<void*>(first->TreeNode));
    main->TreeView1->setCurrentItem(selected);
    // MoveZxObject moves the first button from index 0 to index 1. ReRangeTreeNode then reorders
    // the page's nodes to match, and the selected node stays current.
    form.MoveZxObject(form.PanelObject.get(), 0, 1);
    main->ReRangeTreeNode(main->PageNode(0));
    ASSERT_EQ(main->PageNode(0)->childCount(), 2);
    EXPECT_EQ(TMainForm::NodeObject(main->PageNode(0)->child(0)), form.PanelObject->Objects[0].get());
    EXPECT_EQ(TMainForm::NodeObject(main->PageNode(0)->child(1)), first);
    EXPECT_EQ(main->TreeView1->currentItem(), selected);
}

TEST_F(MainForm, ScreenshotOfAProjectWithTwoPages) {
    AddButtonToEditedPage();
    AddNewZxObject(main->ZentrixForm().PanelObject.get(), otEdit, 16, 56, main->ZentrixForm());
    main->ShowZxObjectSubTreeNode(main->PageNode(0), *main->ZentrixForm().PanelObject);
    main->AddPage1Click();
    main->TreeView1->setCurrentItem(main->PageNode(0));
    main->TreeView1->expandAll();
    const QImage surface = main->EditForm().Image();
    ASSERT_EQ(surface.size(), QSize(696, 480));
    // the button is painted where it stands, not the page's plain colour
    const QColor page = surface.pixelColor(400, 400);
    bool buttonDrawn = false;
    for (int x = 20; x < 100 && !buttonDrawn; ++x)
        buttonDrawn = surface.pixelColor(x, 28) != page;
    EXPECT_TRUE(buttonDrawn);
    const QImage shot = main->grab().toImage();
    // kept beside the test program for a look
    EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("designer_main_window.png"))));
}

namespace {
// Icons are compared as their 16 by 16 images.
QImage IconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }
} // namespace

// Each command of the tool bar shows its own picture beside the palette; the
// database button turns into the burn button in a CD-menu project.
TEST_F(MainForm, EveryCommandButtonShowsItsOwnPicture) {
    QList<QImage> pictures;
    QStringList hints;
    for (QAction* a : main->ToolBar1->actions()) {
        // Separators and actions without text are skipped. Every other action needs an icon unlike
        // the ones before it and an icon-only button.
        if (a->isSeparator() || a->text().isEmpty()) continue;
        SCOPED_TRACE(a->text().toStdString());
        ASSERT_FALSE(a->icon().isNull());
        const QImage picture = IconImage(a->icon());
        EXPECT_FALSE(pictures.contains(picture)) << "drawn alike";
        pictures << picture;
        hints << a->toolTip();
        // the button shows the picture, the hint tells the command
        auto* button = qobject_cast<QToolButton*>(main->ToolBar1->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_EQ(hints, (QStringList{"New Project", "Open", "Save", "Build", "Run", "Database", "Copy", "Paste", "Add Form",
                                  "Preview Form"}));

    // In a CD-menu project, ToolButton10 shows a burn picture unlike every toolbar picture. A
    // desktop project brings the database picture back.
    const QImage database = IconImage(main->ToolButton10->icon());
    QDir(dir.path()).mkdir(QStringLiteral("cd"));
    windows->appKinds.push_back({atNormal, apstScript, 2});
    windows->cdMenu = TCDMenuSettings{Path(QStringLiteral("cd")), QStringLiteral("menu"), false, false};
    main->NewProject2Click();
    EXPECT_EQ(main->ToolButton10->toolTip(), QStringLiteral("Burn CD/DVD"));
    const QImage burn = IconImage(main->ToolButton10->icon());
    EXPECT_NE(burn, database);
    EXPECT_FALSE(pictures.contains(burn));
    windows->appKinds.push_back({atNormal, apstScript, 0});
    main->NewProject2Click();
    EXPECT_EQ(IconImage(main->ToolButton10->icon()), database);
}

// The left sidebar keeps the width the user dragged it to from one session
// to the next; a width out of reason in the file is brought back within bounds.
TEST_F(MainForm, TheSidebarKeepsItsWidthAcrossSessions) {
    EXPECT_EQ(main->ScrollBox2->width(), 213);
    // Moving 127 px from the middle pane to the sidebar takes it from 213 to 340. Closing must
    // store 340, and a new window must start at that width.
    main->Splitter2->setSizes({340, main->Splitter2->sizes()[1] - 127, 0});
    ASSERT_EQ(main->ScrollBox2->width(), 340);
    main->close();
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("SIDEBARWIDTH")), QStringLiteral("340"));
    main.reset();
    Start();
    EXPECT_EQ(main->ScrollBox2->width(), 340);

    const struct {
        const char* stored;
        int width;
    } rows[] = {{"5", 120}, {"99999", 1200}, {"wide", 213}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        main.reset();
        ASSERT_TRUE(TIniFile(IniFileName).WriteString(QStringLiteral("SETTINGS"), QStringLiteral("SIDEBARWIDTH"),
                                                      QString::fromLatin1(row.stored)));
        Start();
        main->resize(1800, 700);
        QApplication::processEvents();
        EXPECT_EQ(main->Splitter2->sizes()[0], row.width);
    }
}

// A project name wider than the sidebar is shown whole: the tree scrolls.
TEST_F(MainForm, TheTreeShowsLongNamesWhole) {
    Project.AppTitle = QStringLiteral("A desktop application whose title is much wider than the sidebar");
    main->ShowTree();
    QApplication::processEvents();
    // The column must be at least as wide as the root item's left edge plus the width of its text,
    // so the whole title is reachable by scrolling.
    const int needed = main->TreeView1->visualItemRect(Root()).left() +
                       main->TreeView1->fontMetrics().horizontalAdvance(Root()->text(0));
    EXPECT_GE(main->TreeView1->columnWidth(0), needed);
}
