// Quellarium.exe: the one executable. It starts as the designer or as the
// player of the project appended to it (player/startup.h decides).

#include "platform/module_loader.h"
#include "platform/dialogs.h"
#include "platform/program_application.h"
#include "platform/qt_dialogs.h"
#include "player/startup.h"
#include "web/window/web_program.h"

#include <cstdio>
#include <cstring>

namespace {
// False when no window system can be reached: no platform chosen (by
// QT_QPA_PLATFORM or the "-platform" argument, also written "--platform")
// and neither an X11 nor a Wayland display named. Qt would abort there with
// a long report.
bool displayAvailable(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Options such as "-platform" or "-style" belong to the GUI application,
// which takes them out of the arguments: a program given any option makes
// it at once, so the program's own arguments read as they always did.
bool optionsGiven(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-') return true;
    return false;
}

// The designer lives in a module of its own, so that a player never loads
// its libraries (app/designer_module.cpp).
int runDesignerModule(const QStringList& arguments) {
    QString error;
    using Run = int (*)(const QStringList*);
    const auto run = reinterpret_cast<Run>(ResolveModuleSymbol("libquell_designer.so", "QuellRunDesigner", &error));
    if (!run) {
        MessageDlg(QStringLiteral("Error"), error, mtError, mbOK);
        return 1;
    }
    return run(&arguments);
}
} // namespace

int main(int argc, char* argv[]) {
    if (!displayAvailable(argc, argv)) {
        std::fputs("This program needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return 1;
    }
    // Qt::AA_ShareOpenGLContexts is not set: the application would make an
    // OpenGL context at start-up, loading the OpenGL driver in every program;
    // the web browser object makes it before it loads the web engine.
    // The program starts on a core application; RunQuellarium makes the GUI
    // one as soon as the designer, a window or a box needs it.
    TProgramApplication app(argc, argv, optionsGiven(argc, argv));
    // boxes are real windows, unless a test asked for one stderr line each
    if (!AutoDialogsRequested()) SetDialogService(std::make_unique<QtDialogService>());
    return RunQuellarium(QCoreApplication::arguments(), &runDesignerModule, &RunWebServer);
}
