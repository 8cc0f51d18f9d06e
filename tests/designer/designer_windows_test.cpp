// The real small windows as the main window reaches them (MakeDesignerWindows):
// the modal ones run through the modal runner, the progress window is one
// window shown and hidden again.

#include "designer/cd_menu_project.h"
#include "designer/designer_globals.h"
#include "designer/designer_windows.h"
#include "designer/modal_runner.h"
#include "designer/new_project_kind.h"
#include "designer/pickers/grid_size_dialog.h"
#include "designer/progress_window.h"
#include "designer/start_dialog.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

using DesignerWindows = ModalTest;

// MakeDesignerWindows makes the global ProgressForm hidden. ShowProgress with a position shows it
// and moves the bar; CloseProgress only hides it, so the next ShowProgress reuses the same window
// with the new caption as title. The QPointer turns null once the window is deleted, which happens
// when the windows object is reset.
TEST_F(DesignerWindows, OneProgressWindowIsShownAndHiddenUntilTheWindowsGo) {
    auto windows = MakeDesignerWindows();
    const QPointer<TProgressForm> progress = ProgressForm;
    ASSERT_TRUE(progress) << "made hidden at start-up";
    EXPECT_FALSE(progress->isVisible());
    windows->ShowProgress(QStringLiteral("Save Project"), 2);
    windows->DoProgressPosition(1);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->ProgressBar1->value(), 1);
    windows->CloseProgress();
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isVisible());
    windows->ShowProgress(QStringLiteral("Build"), 5);
    EXPECT_EQ(ProgressForm, progress);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Build"));
    windows.reset();
    EXPECT_FALSE(progress) << "released with the windows";
}

TEST_F(DesignerWindows, TheDialogsAnswerTheMainWindow) {
    auto windows = MakeDesignerWindows();
    QTemporaryDir dir;
    const QString shop = dir.filePath(QStringLiteral("shop.zqm"));
    QFile(shop).open(QIODevice::WriteOnly);
    // The global recent list is saved, replaced by one entry whose file exists on disk, and
    // restored once the start dialog has returned it.
    const TRecentProjects savedRecent = RecentProjects;
    RecentProjects = {};
    RecentProjects[0] = {QStringLiteral("Shop"), shop, 1};
    Modal().ThenOn<TRecentForm>([](TRecentForm& f) { f.Button1->click(); });
    EXPECT_EQ(windows->GetRecentProjectFile(), shop) << "the start dialog offers the main window's recent list";
    RecentProjects = savedRecent;

    // The fourth list entry gives a stand-alone Web application; the script type and detail passed
    // in (script, 2) come back overwritten with none and 0.
    Modal().ThenOn<TSelectAppTypeForm>([](TSelectAppTypeForm& f) {
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(3));
        f.Button1->click();
    });
    TApplicationType appType = atNormal;
    TAppScriptType scriptType = apstScript;
    int32_t detail = 2;
    EXPECT_TRUE(windows->SelectAppType(appType, scriptType, detail));
    EXPECT_EQ(appType, atWebStandAlone);
    EXPECT_EQ(scriptType, apstNone);
    EXPECT_EQ(detail, 0);

    Modal().ThenOn<TGridSizeForm>([](TGridSizeForm& f) {
        f.SpinEdit2->setValue(12);
        f.Button1->click();
    });
    // Only SpinEdit2 is changed, and it is y that comes back as 12.
    int32_t x = 8, y = 8;
    EXPECT_TRUE(windows->EditGridSize(x, y));
    EXPECT_EQ(y, 12);

    // the CD-menu project options window, cancelled
    bool optionsShown = false;
    // Rejecting the options window makes the call return false; optionsShown proves the window
    // really ran rather than being skipped.
    Modal().ThenOn<TCDMenuProjectForm>([&](TCDMenuProjectForm& f) {
        optionsShown = true;
        f.reject();
    });
    QString folder, name;
    bool mainPage = true, splash = true, background = true;
    EXPECT_FALSE(windows->GetCDMenuProjectSettings(folder, name, mainPage, splash, background));
    EXPECT_TRUE(optionsShown);
}

// The automatic runner writes the window title followed by "(window)" to standard error and
// returns Rejected, leaving the dialog hidden.
TEST(AutoModalRunner, SaysWhichWindowRanAndCancelsItAtOnce) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Grid Size"));
    AutoModalRunner runner;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runner.Run(dialog), QDialog::Rejected);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Grid Size] (window)\n");
    EXPECT_FALSE(dialog.isVisible());
}
