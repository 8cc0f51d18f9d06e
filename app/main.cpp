// Quellarium.exe: the one executable. It starts as the designer or as the
// player of the project appended to it (player/startup.h decides).

#include "dialogs/dialog_editor_service.h"
#include "designer/designer_program.h"
#include "designer/main_form.h"
#include "dialogs/chart/chart_brush_form.h"
#include "dialogs/chart/chart_pen_form.h"
#include "dialogs/chart/chart_editor_service.h"
#include "dialogs/db/db_property_dialogs.h"
#include "dialogs/db/select_fields_form.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/report_dialogs.h"
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "player/page_window.h"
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
    return RunQuellarium(QCoreApplication::arguments(), [](const QStringList& arguments) {
        // the property dialogs answer the editor calls of the inspector and editors
        InstallDialogEditors();
        InstallChartDialogs();
        return RunDesigner(arguments, [](TMainForm& main) {
            InstallPropertyInspector(main);
            InstallDBDialogs([&main] { return main.ZentrixForm().PanelObject.get(); });
            // the report pages' field chooser and the shape's pen and brush dialogs
            SetReportPageDialogs({&SelectFields, &EditChartPen, &EditChartBrush});
        });
    }, &RunWebServer);
}
