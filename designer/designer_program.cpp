/*
 * Starts the designer: it locates the settings files, shows the splash through the windows object,
 * builds the main window and installs its command groups and the caller's additions, then opens
 * the project named on the command line or else a new project in script syntax, and runs Qt's
 * event loop.
 */
#include "designer/designer_program.h"

#include "designer/build_run.h"
#include "designer/cd_burner.h"
#include "designer/main_form.h"
#include "designer/right_sidebar.h"
#include "designer/template_commands.h"
#include "designer/settings.h"
#include "designer/splash_dialogs.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/project_file.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

int RunDesigner(const QStringList& arguments, const std::function<void(TMainForm&)>& install) {
    IniFileName = LocateDesignerIniFile();
    ExeIniFileName = ExeDesignerIniFile();
    // Made and its splash shown before the main window exists; the main window then takes
    // ownership of it.
    std::unique_ptr<IDesignerWindows> windows = MakeDesignerWindows();
    windows->ShowSplash();
    // a box raised while the splash shows (a project that can not be read)
    // must not open under it
    InstallSplashFreeDialogs();

    TMainForm main(std::move(windows));
    InstallBuildRunCommands(main);
    InstallRightSidebar(main);
    InstallTemplateCommands(main);
    InstallBurnCommand(main);
    if (install) install(main);
    const QString named = arguments.size() >= 2 ? arguments[1] : QString();
    // Only an existing file counts; a missing path or a folder falls through to a new project.
    OpenedFromCommandLine = !named.isEmpty() && QFileInfo(named).isFile();
    IsFreshProject = false;
    ProjectFileName.clear();
    bool opened = false;
    if (OpenedFromCommandLine) {
        ProjectFileName = QFileInfo(named).absoluteFilePath();
        opened = ReadProjectFile(ProjectFileName);  // a failure has reported why
    }
    // After a failed read the name is cleared, so the new project is not tied to the unreadable
    // file.
    if (!opened) {
        ProjectFileName.clear();
        NewProject(true, false, apstScript, 0);
        IsFreshProject = true;
    }

    if (qEnvironmentVariableIntValue("QUELLARIUM_CLOSE_AFTER_START") == 1) {
        // main outlives the event loop, so capturing it by reference holds; the zero timer lets
        // the close run from the event loop after the start-up has finished.
        main.AfterStart = [&main] {
            std::fprintf(stderr, "Designer: %d pages, project \"%s\"\n", static_cast<int>(Project.Forms.size()),
                         ProjectFileName.toLocal8Bit().constData());
            std::fflush(stderr);
            QTimer::singleShot(0, &main, [&main] { main.close(); });
        };
    }
    // the whole work area, frame included
    main.showMaximized();
    return QApplication::exec();
}
