// The design surface on a big page, under the offscreen platform: dragging a
// selection of 200 objects across a page of 1,000 objects, time per mouse
// move (the drag step, the page picture and the painted selection), beside
// repainting the same page without a selection (target: within 2x).

#include "bench/designer_bench_main.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
// The highest accepted ratio of drag-move time to plain repaint time.
constexpr double kTarget = 2.0;
const TObjectType kKinds[] = {otEdit, otStandardButton, otSimpleText, otCheckBox};
// Set by the benchmark and read by main after the runs; it stays 0 when the benchmark did not run,
// and then no verdict is printed.
double lastRatio = 0;

void sendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    // Presses and releases name the left button as the one that changed, while moves name none;
    // buttons carries the buttons held.
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

void BM_DragSelectionOf200Among1000(benchmark::State& state) {
    TMainForm main;
    NewProject(true, false, apstScript, 0);
    main.resize(1400, 1000);
    main.show();
    main.ShowTree();
    QCoreApplication::processEvents();
    TZentrixForm& page = main.ZentrixForm();
    page.resize(1000, 800);
    // Snapping is off while placing so each object keeps the exact position given, then restored.
    const bool snap = SnapToGrid;
    SnapToGrid = false;
    for (int i = 0; i < 1000; ++i) {
        // 20 objects per row, 48 px apart, rows 15 px apart: object 999 sits at top 8 + 49 × 15 =
        // 743, inside the 800 px page; every fifth is selected, 200 in all.
        TZxObject* o = AddNewZxObject(page.PanelObject.get(), kKinds[i % 4], 8 + (i % 20) * 48, 8 + (i / 20) * 15, page);
        TEditForm::SetObjectBounds(*o, QRect(o->Left, o->Top, 44, 13));
        o->Selected = i % 5 == 0;
    }
    SnapToGrid = snap;
    main.ShowZxObjectSubTreeNode(main.PageNode(0), *page.PanelObject);
    TEditForm& surface = main.EditForm();
    surface.UpdateForm();
    QCoreApplication::processEvents();

    // Object 0 is selected, so pressing on its centre grabs the whole selection.
    const QPoint start = surface.ObjectBounds(*page.PanelObject->Objects[0]).center();
    int64_t dragNs = 0, plainNs = 0, n = 0;
    QElapsedTimer t;
    int step = 0;
    for (auto _ : state) {
        // Reselects every fifth object each pass, because UnselectZxObjects cleared them at the
        // end of the previous pass.
        for (auto& o : page.PanelObject->Objects) o->Selected = (&o - &page.PanelObject->Objects[0]) % 5 == 0;
        sendMouse(surface, QEvent::MouseButtonPress, start, Qt::LeftButton);
        t.start();
        for (int i = 0; i < 10; ++i) {
            // Even moves go one grid step right and odd moves go back, so the tenth move (i = 9)
            // leaves the selection where it started.
            step = (i % 2 == 0) ? GridSizeX : 0;
            sendMouse(surface, QEvent::MouseMove, start + QPoint(step, 0), Qt::LeftButton);
            surface.repaint();
        }
        dragNs += t.nsecsElapsed();
        sendMouse(surface, QEvent::MouseButtonRelease, start, Qt::NoButton);
        main.UnselectZxObjects();
        t.start();
        // Ten refreshes match the ten moves, so the totals compare directly.
        for (int i = 0; i < 10; ++i) {
            surface.DoRefresh();
            surface.repaint();
        }
        plainNs += t.nsecsElapsed();
        n += 10;
    }
    state.counters["move_ms"] = dragNs / 1e6 / n;
    state.counters["repaint_ms"] = plainNs / 1e6 / n;
    // The ratio of the summed times over all five iterations.
    lastRatio = static_cast<double>(dragNs) / static_cast<double>(plainNs);
    state.counters["ratio"] = lastRatio;
}
BENCHMARK(BM_DragSelectionOf200Among1000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    RunDesignerBenchmarks(argc, argv);
    if (lastRatio > 0)
        std::printf("drag move / plain repaint = %.2fx (target: within %.1fx): %s\n", lastRatio, kTarget,
                    lastRatio <= kTarget ? "met" : "NOT MET");
    return 0;
}
