// The designer's settings file, the recent list, and the view, grid and help
// commands of the main window.

#include "catalogue/ini_file.h"
#include "designer/designer_images.h"
#include "designer/recent_projects.h"
#include "designer/settings.h"
#include "model/services.h"
#include "tests/designer/designer_fixture.h"
#include "web/window/web_main_form.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

namespace {
// Tests the designer's settings round trip through the ini file, the recent and demo project
// lists, the view and grid commands, the hidden debug gesture and its server window, the help
// commands, the icon numbering of projects and object kinds, and how the database editor affects
// the changed flag. ReadIni and WriteFile give each test raw access to the ini file, so a test can
// seed a file before LoadSettings or check what a command wrote after it ran. The tests run on the
// DesignerTest fixture and share its main window, ini file names, temporary dir, queued picker
// answers in windows, and the launcher that records what was opened.
QString ReadIni(const QString& section, const QString& key) {
    // The fallback "<missing>" lets a test tell a key that was never written from one that was
    // written empty.
    return TIniFile(IniFileName).ReadString(section, key, QStringLiteral("<missing>"));
}

// Opening a QFile with WriteOnly alone truncates it, so each call replaces the whole file.
// ASSERT_TRUE returns only from this void helper, and the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class Settings : public DesignerTest {};

TEST_F(Settings, AFileWithoutTheSettingsSectionGivesTheDefaults) {
    // The key sits under OTHER, not under the settings section, so LoadSettings must fall back to
    // the default for every value. The globals are first moved away from those defaults so the
    // expectations prove they were overwritten.
    WriteFile(IniFileName, "[OTHER]\nDISPLAYGRID=0\n");
    DisplayGrid = SnapToGrid = false;
    GridSizeX = GridSizeY = 3;
    DesignBackgroundColor = 0;
    LoadSettings();
    EXPECT_TRUE(DisplayGrid);
    EXPECT_TRUE(SnapToGrid);
    EXPECT_EQ(GridSizeX, 8);
    EXPECT_EQ(GridSizeY, 8);
    EXPECT_EQ(DesignBackgroundColor, clInfoBk);

    // The section is written lower-case and DisplayGrid in mixed case, yet every value is read, so
    // section and key lookup ignore case.
    WriteFile(IniFileName, "[settings]\nDisplayGrid=0\nSNAPTOGRID=0\nGRIDSIZEX=12\nGRIDSIZEY=4\nBACKGROUNDCOLOR=255\n");
    LoadSettings();
    EXPECT_FALSE(DisplayGrid);
    EXPECT_FALSE(SnapToGrid);
    EXPECT_EQ(GridSizeX, 12);
    EXPECT_EQ(GridSizeY, 4);
    EXPECT_EQ(DesignBackgroundColor, 255);
}

TEST_F(Settings, DisplayGridTwiceReturnsToTheFirstStateAndWritesEachTime) {
    // The fixture starts with the grid shown, so the first trigger turns it off.
    ASSERT_TRUE(main->DisplayGrid1->isChecked());
    main->DisplayGrid1->trigger();
    EXPECT_FALSE(DisplayGrid);
    // Each toggle writes to the file at once and stores the flag as 0 or 1. Two triggers give "0"
    // and then "1".
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("DISPLAYGRID")), QStringLiteral("0"));
    main->DisplayGrid1->trigger();
    EXPECT_TRUE(DisplayGrid);
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("DISPLAYGRID")), QStringLiteral("1"));

    // SnapToGrid also starts on, so one trigger stores 0.
    main->SnapToGrid1->trigger();
    EXPECT_FALSE(SnapToGrid);
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("SNAPTOGRID")), QStringLiteral("0"));
}

TEST_F(Settings, GridSizeAndBackgroundColourAreSavedOnlyWhenThePickerReportsAChange) {
    // No size is queued in windows, so the picker counts as cancelled and nothing is written.
    main->GridSize1Click();  // cancelled
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("GRIDSIZEX")), QStringLiteral("<missing>"));
    // The queued answer 16 by 4 is taken by the next click, and both axes are saved.
    windows->gridSize = std::pair{16, 4};
    main->GridSize1Click();
    EXPECT_EQ(GridSizeX, 16);
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("GRIDSIZEX")), QStringLiteral("16"));
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("GRIDSIZEY")), QStringLiteral("4"));

    // 0x00FF00 is stored as its decimal value, 65280. It is also applied to ScrollBox6, whose
    // window colour reads back as pure green.
    windows->color_ = 0x00FF00;
    main->BackgroundColor1Click();
    EXPECT_EQ(ReadIni(QStringLiteral("SETTINGS"), QStringLiteral("BACKGROUNDCOLOR")), QString::number(0x00FF00));
    EXPECT_EQ(main->ScrollBox6->palette().color(QPalette::Window), QColor(0, 255, 0));
}

TEST_F(Settings, TheRecentListKeepsOneEntryPerFileAndTenAtMost) {
    RecentProjects = {};
    // Eleven adds, P0 to P10, each with icon i % 6. The newest goes first and the list keeps ten,
    // so P0 drops out, leaving P10 at index 0 and P1 at index 9.
    for (int i = 0; i < 11; ++i)
        AddRecentProject(QStringLiteral("P%1").arg(i), Path(QStringLiteral("p%1.zqm").arg(i)), i % 6);
    EXPECT_EQ(RecentProjects[0].ProjectName, QStringLiteral("P10"));
    EXPECT_EQ(RecentProjects[9].ProjectName, QStringLiteral("P1"));
    // the same file by another spelling of its path moves up from its place
    AddRecentProject(QStringLiteral("again"), dir.path() + QStringLiteral("/./p5.zqm"), 1);
    EXPECT_EQ(RecentProjects[0].ProjectName, QStringLiteral("again"));
    EXPECT_EQ(RecentProjects[1].ProjectName, QStringLiteral("P10"));
    EXPECT_EQ(RecentProjects[6].ProjectName, QStringLiteral("P4"));
    EXPECT_EQ(RecentProjects[9].ProjectName, QStringLiteral("P1"));
    // file names differ by case here
    EXPECT_FALSE(SameProjectFile(Path(QStringLiteral("a.zqm")), Path(QStringLiteral("A.zqm"))));

    // The list is saved, cleared and loaded again to prove the round trip. Demo entries are read
    // from the separate ini at ExeIniFileName.
    SaveRecentProjects();
    WriteFile(ExeIniFileName, "[DEMOPROJECTS]\nNAME0=Demo\nFILENAME0=demo.zqm\nICON0=3\n");
    RecentProjects = {};
    LoadRecentProjects();
    EXPECT_EQ(RecentProjects[0].ProjectName, QStringLiteral("again"));
    EXPECT_EQ(RecentProjects[9].ProjectFileName, Path(QStringLiteral("p1.zqm")));
    EXPECT_EQ(DemoProjects[0].ProjectFileName, QStringLiteral("demo.zqm"));
    EXPECT_EQ(DemoProjects[0].Icon, 3);
    // Slot 1 has no keys in the demo section, so it loads with an empty name and icon 6.
    EXPECT_EQ(DemoProjects[1].Icon, 6);
    EXPECT_TRUE(DemoProjects[1].ProjectName.isEmpty());
}

// The right sidebar (PageControl1 and LoadTemplate1) starts hidden, so its first trigger shows it
// while the other three actions hide their regions.
TEST_F(Settings, ViewCommandsShowAndHideTheirRegions) {
    main->Toolbar1->trigger();
    EXPECT_FALSE(main->ToolBar1->isVisible());
    main->StatusBar2->trigger();
    EXPECT_FALSE(main->statusBar()->isVisible());
    main->LeftSidebar1->trigger();
    EXPECT_FALSE(main->ScrollBox2->isVisible());
    main->RightSidebar1->trigger();
    EXPECT_TRUE(main->PageControl1->isVisible());
    EXPECT_TRUE(main->LoadTemplate1->isVisible());
    // A second trigger of each action restores the starting state.
    for (QAction* a : {main->Toolbar1, main->StatusBar2, main->LeftSidebar1, main->RightSidebar1}) a->trigger();
    EXPECT_TRUE(main->ToolBar1->isVisible());
    EXPECT_TRUE(main->statusBar()->isVisible());
    EXPECT_TRUE(main->ScrollBox2->isVisible());
    EXPECT_FALSE(main->PageControl1->isVisible());
    EXPECT_FALSE(main->LoadTemplate1->isVisible());
}

// The gesture is both mouse buttons with Shift, Alt and Control held. The first press lacks Alt
// and the second lacks the right button, so neither shows the item. The full gesture toggles
// Debug1 on each press.
TEST_F(Settings, TheHiddenDebugItemFollowsTheFiveKeyAndButtonGesture) {
    const auto mods = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    main->ToolBarMousePress(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    main->ToolBarMousePress(Qt::LeftButton, mods);
    EXPECT_FALSE(main->Debug1->isVisible());
    main->ToolBarMousePress(Qt::LeftButton | Qt::RightButton, mods);
    EXPECT_TRUE(main->Debug1->isVisible());
    main->ToolBarMousePress(Qt::LeftButton | Qt::RightButton, mods);
    EXPECT_FALSE(main->Debug1->isVisible());
}

TEST_F(Settings, DebugServesTheProjectFromTheServerWindowUntilItCloses) {
    // The server settings are replaced so the server listens on loopback with port 0. The port
    // read later being above zero shows a free port was assigned when it began listening.
    main->DebugServerSettings = [] {
        TWebServerSettings s = ProjectServerSettings();
        s.Host = "127.0.0.1";
        s.Port = 0;
        return s;
    };
    // Debug1 is hidden until the gesture reveals it, so the gesture comes before the trigger.
    main->ToolBarMousePress(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    main->Debug1->trigger();
    ASSERT_TRUE(main->WebMainForm);
    // While the server window is open, Debug1 stays disabled so a second server can't be started.
    EXPECT_FALSE(main->Debug1->isEnabled());
    EXPECT_GT(main->WebMainForm->Server().Port(), 0);
    // The balloon text ends with the port actually assigned, not the 0 requested.
    EXPECT_TRUE(main->WebMainForm->BalloonText().endsWith(QString::number(main->WebMainForm->Server().Port())));
    main->WebMainForm->ShutDown2->trigger();
    // Shutting down posts a deletion. Delivering DeferredDelete events runs it, after which
    // WebMainForm reads as null and Debug1 is enabled again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main->WebMainForm);
    EXPECT_TRUE(main->Debug1->isEnabled());
}

TEST_F(Settings, HelpOpensTheDocumentAndAddressesThroughTheDesktopOpener) {
    // ExeDir points at a folder with no manual, so the first help click raises the expected Error
    // box and opens nothing.
    ExeDir = Path(QStringLiteral("exe"));
    TestDialogs().Expect(QStringLiteral("Error"));
    main->HelpDocument1Click();  // no manual beside the executable
    QDir().mkpath(Path(QStringLiteral("exe/manual")));
    WriteFile(Path(QStringLiteral("exe/manual/index.html")), "help");
    main->HelpDocument1Click();
    main->TechnicalSupport1Click();
    main->VisitWebsite1Click();
    // Three openings, not four, confirm the failed first click added nothing. The order follows
    // the clicks: the manual's index file, a mailto address, then a web address.
    ASSERT_EQ(launcher.opened.size(), 3);
    EXPECT_TRUE(launcher.opened[0].endsWith(QStringLiteral("/exe/manual/index.html")));
    EXPECT_EQ(launcher.opened[1], QStringLiteral("mailto:support@example.com"));
    EXPECT_TRUE(launcher.opened[2].startsWith(QStringLiteral("https://www.example.com")));
}

// Each row gives an application type, a detail value, a script syntax, and the project icon for
// unchanged and changed states. In every row the changed icon is the unchanged one plus 1, for
// example 92 and 93.
TEST(DesignerImages, ProjectAndObjectKindIconNumbers) {
    const struct {
        TApplicationType type;
        int32_t detail;
        TAppScriptType syntax;
        int unchanged, changed;
    } projects[] = {
        {atNormal, 0, apstNone, 0, 1},       {atNormal, 1, apstScript, 92, 93},
        {atNormal, 2, apstNone, 89, 90},     {atNormal, 2, apstScript, 96, 97},
        {atWebStandAlone, 0, apstNone, 67, 68}, {atWebStandAlone, 2, apstScript, 94, 95},
    };
    for (const auto& p : projects) {
        Project.ApplicationType = p.type;
        Project.ApplicationTypeDetail = p.detail;
        Project.AppScriptType = p.syntax;
        EXPECT_EQ(ProjectImageIndex(false), p.unchanged);
        EXPECT_EQ(ProjectImageIndex(true), p.changed);
        EXPECT_FALSE(DrawDesignerImage(p.changed).isNull());
    }
    // The project is reset so the kind lookups below don't depend on the last row of the table.
    Project.ApplicationType = atNormal;
    Project.ApplicationTypeDetail = 0;
    // The last two pairs, -1 and kObjectTypeCount, lie outside the kinds and must map to -1.
    const std::pair<int, int> kinds[] = {{otPanel, 10}, {otScrollBox, 19}, {otBevel, 28}, {otDBQuery, 30},
                                         {otDateTimePicker, 66}, {otColorBox, 72}, {otMonthCalendar, 82},
                                         {otLabel, 84}, {otVariableList, 102}, {-1, -1}, {kObjectTypeCount, -1}};
    for (const auto& [kind, image] : kinds) {
        EXPECT_EQ(GetObjectImageIndex(kind), image) << kind;
        // An image is drawn only for a valid index, never for -1.
        if (image >= 0) { EXPECT_FALSE(DrawDesignerImage(image).isNull()); }
    }
    // Not every index has a drawing: index 4 gives a null image.
    EXPECT_TRUE(DrawDesignerImage(4).isNull());
}

namespace {
// Property dialogs whose database-connections editor always reports a change.
class TChangingDBEditor final : public IPropertyDialogs {
public:
    bool EditDBConnections() override { return true; }
};
} // namespace

TEST_F(Settings, AChangeInTheDatabaseEditorMarksTheProjectChanged) {
    ProjectChanged = false;
    // The default editor reports no change, so the flags stay as they were.
    main->Database1Click();  // the editor of the tests reports no change
    EXPECT_FALSE(ProjectChanged);
    EXPECT_TRUE(IsFreshProject);
    SetPropertyDialogs(std::make_unique<TChangingDBEditor>());
    // ToolButton10 opens the same editor, this time the replacement that reports a change, which
    // marks the project changed and no longer fresh.
    main->ToolButton10->trigger();
    // The replacement is removed right after the one click that needs it.
    SetPropertyDialogs(nullptr);
    EXPECT_TRUE(ProjectChanged);
    EXPECT_FALSE(IsFreshProject);
}
