#include "player/startup.h"

#include "catalogue/system_kind.h"
#include "model/application.h"
#include "model/file_access.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "model/known_folders.h"
#include "platform/caller_token.h"
#include "platform/dialogs.h"
#include "platform/program_application.h"
#include "platform/version_block.h"
#include "player/catalogue_host.h"
#include "player/interpreter.h"
#include "player/login_dialog.h"
#include "player/page_window.h"
#include "player/windowless_start.h"

#include <QtWidgets/QApplication>

#include <QtCore/QFileInfo>

namespace {
const QString kDesignerFileName = QStringLiteral("Quellarium.exe");

QString upperAscii(QString s) {
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return s;
}

void resetGlobals() {
    ComObjectsUsed = false;
    UseCachedGrid = false;
    ReportCreateDepth = 0;
    OpenedFromCommandLine = IsFreshProject = TerminateFlag = IsTestRun = false;
    ProjectFileName.clear();
    FullScreenBackgroundForm = nullptr;
    MainPageForm = nullptr;
}

// Empties the project, frees the shared form; a player started by the
// designer would give the foreground back to the designer's window here.
void shutDown(const QStringList& arguments) {
    NewProject(false, false, apstNone, 0);
    GeneralForm.reset();
    SetCatalogueHost(nullptr);
    // a program started by the designer's Run brings the designer forward as
    // it ends: the number is the designer's caller token
    if (!IsDesigner && arguments.size() >= 3) {
        bool ok = false;
        const qlonglong handle = arguments[2].toLongLong(&ok);
        if (ok) {
            CallerWindowHandle = static_cast<intptr_t>(handle);
            CallCaller(handle);
        }
    }
}

int runPlayer(const QStringList& arguments, const QString& exePath, const TWebProgram& web) {
    ProjectFileName = exePath;
    GeneralForm = std::make_unique<TGeneralForm>();
    if (!LoadProjectFromExe(ProjectFileName)) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Failed to load data. The application terminated."),
                   mtError, mbOK);
        shutDown(arguments);
        return 1;
    }
    SetApplicationTitle(Project.AppTitle);
    // pages opened by the start actions and the catalogue's page methods
    SetCatalogueHost(std::make_unique<TPlayerCatalogueHost>());
    // a start that only computes (and may end the program) runs before the
    // window system is set up; a box it shows sets it up then
    if (!StartRunsWithoutWindows()) EnsureGuiApplication();
    LoginAtStart();
    if (!TerminateFlag &&
        !RunActionsFromEvent(&Project.OnStartActions, nullptr, &Project.OnStartActions.Variables)) {
        // an error in the start actions ends the program after its report
        shutDown(arguments);
        return 1;
    }
    if (TerminateFlag) {
        // a failed login or the exit command: no window
        shutDown(arguments);
        return 0;
    }
    EnsureGuiApplication();
    if (Project.Forms.empty()) {
        // nothing to show: say so rather than end without a word
        MessageDlg(QStringLiteral("Error"),
                   QStringLiteral("The application has no page to show. The application terminated."), mtError, mbOK);
        shutDown(arguments);
        return 1;
    }
    if (Project.ApplicationType == atWebStandAlone) {
        const int code = web();
        shutDown(arguments);
        return code;
    }
    int code = 0;
    {
        // the program ends with its main page, not with its last visible
        // window (the main page may be hidden while another page closes)
        QGuiApplication::setQuitOnLastWindowClosed(false);
        TZentrixForm main;
        main.IsMainPage = true;
        MainPageForm = &main;
        // a page that cannot be read has reported why; the window still shows what was read
        main.LoadPage(0);
        main.show();
        code = QApplication::exec();
        // page windows still open when the main page ended go before the project
        QList<QPointer<TZentrixForm>> others;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* page = qobject_cast<TZentrixForm*>(w); page && page != &main) others << page;
        for (const QPointer<TZentrixForm>& page : others) delete page.data();
    }
    shutDown(arguments);
    return code;
}
} // namespace

bool IsDesignerRole(const QString& exeFileName, const QString& originalFileName) {
    const QString wanted = upperAscii(kDesignerFileName);
    return upperAscii(exeFileName) == wanted && upperAscii(originalFileName) == wanted;
}

int RunQuellarium(const QStringList& arguments, const TDesignerProgram& designer, const TWebProgram& web) {
    resetGlobals();
    OSVersionInfo = KernelVersionInfo();
    // the running file, also when it was replaced on disk since it started
    const QString exePath = RunningExecutablePath();
    const QFileInfo exe(exePath);
    ExeDir = exe.absolutePath();
    ExeFileName = exe.fileName();
    InitSpecialFolders();
    // the documents folder, where the designer looks for demo projects and starts its file dialogs
    MyDocumentsDir = SpecialFolderPath(sfMyDocuments);
    const auto block = RunningVersionBlock();
    IsDesigner = IsDesignerRole(ExeFileName, block ? block->Value(kVerOriginalFilename) : QString());
    if (!IsDesigner) return runPlayer(arguments, exePath, web);

    EnsureGuiApplication();
    SetApplicationTitle(QStringLiteral("Brevanto Vantermill"));
    GeneralForm = std::make_unique<TGeneralForm>();
    const int code = designer(arguments);
    shutDown(arguments);
    return code;
}
