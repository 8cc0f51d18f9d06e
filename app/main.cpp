// Quellarium.exe: the one executable. It starts as the designer or as the
// player of the project appended to it (player/startup.h decides).

#include "controls/module_loader.h"
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "player/startup.h"
#include "web/window/web_program.h"

#include <QtWidgets/QApplication>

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
    QApplication app(argc, argv);
    // boxes are real windows, unless a test asked for one stderr line each
    if (!AutoDialogsRequested()) SetDialogService(std::make_unique<QtDialogService>());
    return RunQuellarium(QCoreApplication::arguments(), &runDesignerModule, &RunWebServer);
}
