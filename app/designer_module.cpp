// The designer role as a module of its own ("libquell_designer.so"): its
// windows, editors, property grid and dialogs, with the text editor and disc
// libraries behind them, are loaded only when the program starts as the
// designer, so that a player never loads them.

#include "designer/designer_program.h"
#include "designer/main_form.h"
#include "dialogs/chart/chart_brush_form.h"
#include "dialogs/chart/chart_editor_service.h"
#include "dialogs/chart/chart_pen_form.h"
#include "dialogs/db/db_property_dialogs.h"
#include "dialogs/db/select_fields_form.h"
#include "dialogs/dialog_editor_service.h"
#include "property_grid/pages/report_dialogs.h"
#include "player/page_window.h"
#include "property_grid/property_pane.h"

#include <QtCore/QStringList>

extern "C" Q_DECL_EXPORT int QuellRunDesigner(const QStringList* arguments) {
    // the property dialogs answer the editor calls of the inspector and editors
    InstallDialogEditors();
    InstallChartDialogs();
    return RunDesigner(*arguments, [](TMainForm& main) {
        InstallPropertyInspector(main);
        InstallDBDialogs([&main] { return main.ZentrixForm().PanelObject.get(); });
        // the report pages' field chooser and the shape's pen and brush dialogs
        SetReportPageDialogs({&SelectFields, &EditChartPen, &EditChartBrush});
    });
}
