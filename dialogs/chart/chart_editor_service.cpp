/*
 * Implements the chart-editors service by mapping each chart part to its dialog, and
 * InstallChartDialogs registers one instance. EditChartPart accepts only an object whose
 * properties are a chart block. It finds the object's chart control and builds a redraw callback
 * that refreshes it. Every dialog receives this callback so edits appear on the chart while the
 * dialog is open. After a successful series edit the control is relinked as well.
 */
#include "dialogs/chart/chart_editor_service.h"

#include "dialogs/chart/chart_3d_form.h"
#include "dialogs/chart/chart_axis_form.h"
#include "dialogs/chart/chart_legend_form.h"
#include "dialogs/chart/chart_series_form.h"
#include "dialogs/chart/chart_title_form.h"
#include "dialogs/chart/chart_wall_form.h"
#include "editors/chart_editors.h"
#include "editors/editor_service.h"
#include "controls/chart_control.h"
#include "model/records.h"

namespace {
// Runs a live editor with its caption and the chart control's redraw.
template <typename Form> bool runLive(Form& form, const QString& caption, const std::function<void()>& redraw) {
    // An empty caption keeps the title the form set for itself.
    if (!caption.isEmpty()) form.setWindowTitle(caption);
    form.Redraw = redraw;
    return form.Run();
}

class TChartDialogs final : public IChartEditors {
public:
    bool EditChartPart(TZxObject& object, TChartPart part) override {
        // An object whose properties are not a chart block opens nothing and returns false.
        auto* chart = dynamic_cast<TZxDBChartBlock*>(object.Properties.get());
        if (!chart) return false;
        // The control may be missing; the redraw callback then does nothing.
        auto* control = dynamic_cast<TZxDBChart*>(ObjectControlOf(object));
        // The title, wall and axis lambdas capture redraw by reference, which stays valid because
        // each one runs before EditChartPart returns.
        const std::function<void()> redraw = [control] {
            if (control) control->Refresh();
        };
        const auto title = [&](TChartTitle& t, const QString& caption) {
            TChartTitleForm form(t);
            return runLive(form, caption, redraw);
        };
        const auto wall = [&](TChartWall& w, const QString& caption) {
            TChartWallForm form(w);
            return runLive(form, caption, redraw);
        };
        const auto axis = [&](TChartAxis& a, const QString& caption) {
            TChartAxisForm form(a);
            return runLive(form, caption, redraw);
        };
        switch (part) {
        case TChartPart::Series: {
            // The series dialog is parented to the page form being edited and receives the redraw
            // callback directly.
            TChartSeriesForm form(EditedPageForm());
            form.Redraw = redraw;
            if (!form.EditChartSeries(*chart)) return false;
            // the control follows the data sets the series read now
            if (control) control->Relink();
            return true;
        }
        case TChartPart::Title: return title(chart->Title, QStringLiteral("Chart Title"));
        case TChartPart::Foot: return title(chart->Foot, QStringLiteral("Chart Foot"));
        case TChartPart::LeftWall: return wall(chart->LeftWall, QStringLiteral("Chart Left Wall"));
        case TChartPart::BackWall: return wall(chart->BackWall, QStringLiteral("Chart Back Wall"));
        case TChartPart::BottomWall: return wall(chart->BottomWall, QStringLiteral("Chart Bottom Wall"));
        case TChartPart::LeftAxis: return axis(chart->LeftAxis, QStringLiteral("Chart Left Axis"));
        case TChartPart::BottomAxis: return axis(chart->BottomAxis, QStringLiteral("Chart Bottom Axis"));
        case TChartPart::RightAxis: return axis(chart->RightAxis, QStringLiteral("Chart Right Axis"));
        case TChartPart::TopAxis: return axis(chart->TopAxis, QStringLiteral("Chart Top Axis"));
        case TChartPart::Legend: {
            TChartLegendForm form(chart->Legend);
            // Legend and 3D pass no caption, so those forms keep their own titles.
            return runLive(form, {}, redraw);
        }
        case TChartPart::View3D: {
            TChart3DForm form(*chart);
            return runLive(form, {}, redraw);
        }
        }
        // A part value outside the cases above opens nothing.
        return false;
    }
};
} // namespace

// A new instance is created and its ownership passed to SetChartEditors.
void InstallChartDialogs() { SetChartEditors(std::make_unique<TChartDialogs>()); }
