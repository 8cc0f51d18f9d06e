// The designer's main window with large projects, under the offscreen
// platform:
// - opening a project of 100 pages and 10,000 objects and showing its first
//   page, beside reading the same file with the project reader alone
//   (target: within 3x). Beside both, what showing the first page costs by
//   itself: the designer switching to it from the second page (its controls
//   built and pictured, which the page switch below finds as fast as
//   building the same controls directly). The reader alone plus that is the
//   least any opening can cost, so it tells how much of the ratio is the
//   page's controls and how much the rest of opening;
// - switching between two pages of 500 objects each, beside building the
//   same controls directly (target: under one frame, 16.7 ms, of work per
//   100 objects).

#include "bench/designer_bench_main.h"
#include "designer/main_form.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr double kOpenTarget = 3.0;
constexpr double kFrameMs = 1000.0 / 60.0;
const TObjectType kKinds[] = {otEdit, otStandardButton, otSimpleText, otCheckBox};

double lastOpenRatio = 0;
double lastOpenCpuRatio = 0;
double lastFloorRatio = 0;     // (reader alone + showing the first page) over the reader alone
double lastOpenOverFloor = 0;  // designer open over the reader alone + showing the first page
double lastSwitchPer100Ms = 0;
double lastSwitchRatio = 0;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The CPU time this thread has used, in milliseconds.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A page whose panel holds objects - 1 objects of the common kinds, and
// where its object list begins.
QByteArray PageBlob(const QString& caption, int objects, int32_t& objectsPosition) {
    TPageFormBase page;
    page.InitForm(caption);
    page.Width = 900;
    page.Height = 700;
    auto panel = NewZxObject();
    panel->ObjectName = QStringLiteral("Panel1");
    panel->ObjectType = otPanel;
    panel->Properties = CreateKindBlock(otPanel);
    panel->Width = 900;
    panel->Height = 700;
    for (int i = 0; i < objects - 1; ++i) {
        auto o = NewZxObject();
        o->ObjectType = kKinds[i % 4];
        o->ObjectName = QStringLiteral("Object%1").arg(i + 1);
        o->Properties = CreateKindBlock(o->ObjectType);
        o->Left = 4 + (i % 12) * 72;
        o->Top = 4 + (i / 12) * 16;
        o->Width = 68;
        o->Height = 14;
        panel->Objects.push_back(std::move(o));
    }
    page.PanelObject->Objects.push_back(std::move(panel));
    TMemoryStream blob;
    page.SaveToStream(blob);
    objectsPosition = WebFormObjectsPos;
    return blob.Bytes();
}

// Writes a project of pages x objectsPerPage objects; empty on failure.
QString WriteProject(const QTemporaryDir& dir, const QString& name, int pages, int objectsPerPage) {
    NewProject(false, false, apstScript, 0);
    for (int i = 0; i < pages; ++i) {
        auto form = std::make_unique<TFormData>();
        form->FormName = QStringLiteral("Page%1").arg(i + 1);
        form->FormInfoData = PageBlob(form->FormName, objectsPerPage, form->WebFormObjectsPosition);
        TPageFormBase reader;
        TMemoryStream blob(*form->FormInfoData);
        reader.LoadFromStream(blob, false);
        BuildObjectInfo(*reader.PanelObject, form->ObjectInfo);
        Project.Forms.push_back(std::move(form));
    }
    const QString file = dir.filePath(name);
    return WriteProjectFile(file, QString()) ? file : QString();
}

void BM_OpenProjectBesideTheReaderAlone(benchmark::State& state) {
    QTemporaryDir dir;
    IniFileName = dir.filePath(QStringLiteral("Quellarium.ini"));
    const QString file = WriteProject(dir, QStringLiteral("large.zqm"), 100, 100);
    if (file.isEmpty()) {
        state.SkipWithError("the project cannot be written");
        return;
    }
    TMainForm main;
    NewProject(true, false, apstScript, 0);
    main.resize(1200, 900);
    main.show();
    QCoreApplication::processEvents();
    // medians of the iterations, in wall-clock and in this thread's CPU
    // time: on a machine loaded by other work the CPU times show the work
    // done, the wall-clock times what a user waits for
    std::vector<double> readerMs, designerMs, readerCpuMs, designerCpuMs, showMs;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        double cpu = ThreadCpuMs();
        ReadProjectFile(file);
        readerMs.push_back(t.nsecsElapsed() / 1e6);
        readerCpuMs.push_back(ThreadCpuMs() - cpu);
        t.start();
        cpu = ThreadCpuMs();
        main.OpenProject(file);
        QCoreApplication::processEvents();
        designerMs.push_back(t.nsecsElapsed() / 1e6);
        designerCpuMs.push_back(ThreadCpuMs() - cpu);
        // showing the first page by itself: away to the second page, then back
        main.TreeView1->setCurrentItem(main.PageNode(1));
        QCoreApplication::processEvents();
        t.start();
        main.TreeView1->setCurrentItem(main.PageNode(0));
        QCoreApplication::processEvents();
        showMs.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["reader_ms"] = Median(readerMs);
    state.counters["designer_ms"] = Median(designerMs);
    lastOpenRatio = Median(designerMs) / Median(readerMs);
    lastOpenCpuRatio = Median(designerCpuMs) / Median(readerCpuMs);
    state.counters["ratio"] = lastOpenRatio;
    state.counters["cpu_ratio"] = lastOpenCpuRatio;
    state.counters["first_page_ms"] = Median(showMs);
    const double floorMs = Median(readerMs) + Median(showMs);
    lastFloorRatio = floorMs / Median(readerMs);
    lastOpenOverFloor = Median(designerMs) / floorMs;
}
BENCHMARK(BM_OpenProjectBesideTheReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(31)->UseRealTime();

// The same 500 controls built directly in a plain widget.
void BuildDirectly(QWidget& parent) {
    for (int i = 0; i < 499; ++i) {
        QWidget* w = nullptr;
        switch (i % 4) {
        case 0: w = new QLineEdit(QStringLiteral("Object%1").arg(i + 1), &parent); break;
        case 1: w = new QPushButton(QStringLiteral("Object%1").arg(i + 1), &parent); break;
        case 2: w = new QLabel(QStringLiteral("Object%1").arg(i + 1), &parent); break;
        default: w = new QCheckBox(QStringLiteral("Object%1").arg(i + 1), &parent); break;
        }
        w->setGeometry(4 + (i % 12) * 72, 4 + (i / 12) * 16, 68, 14);
        w->show();
    }
}

void BM_SwitchPagesOf500Objects(benchmark::State& state) {
    QTemporaryDir dir;
    IniFileName = dir.filePath(QStringLiteral("Quellarium.ini"));
    const QString file = WriteProject(dir, QStringLiteral("two.zqm"), 2, 500);
    if (file.isEmpty()) {
        state.SkipWithError("the project cannot be written");
        return;
    }
    TMainForm main;
    NewProject(true, false, apstScript, 0);
    main.resize(1200, 900);
    main.show();
    main.OpenProject(file);
    QCoreApplication::processEvents();
    int64_t switchNs = 0, directNs = 0, n = 0;
    QElapsedTimer t;
    int next = 1;
    for (auto _ : state) {
        t.start();
        main.TreeView1->setCurrentItem(main.PageNode(next));
        QCoreApplication::processEvents();
        switchNs += t.nsecsElapsed();
        next = 1 - next;
        t.start();
        {
            QWidget plain;
            plain.resize(900, 700);
            BuildDirectly(plain);
            plain.show();
            QCoreApplication::processEvents();
            (void)plain.grab();
        }
        directNs += t.nsecsElapsed();
        ++n;
    }
    lastSwitchPer100Ms = switchNs / 1e6 / n / 5.0;
    lastSwitchRatio = static_cast<double>(switchNs) / static_cast<double>(directNs);
    state.counters["switch_ms"] = switchNs / 1e6 / n;
    state.counters["direct_ms"] = directNs / 1e6 / n;
    state.counters["per_100_objects_ms"] = lastSwitchPer100Ms;
    state.counters["ratio"] = lastSwitchRatio;
}
BENCHMARK(BM_SwitchPagesOf500Objects)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    RunDesignerBenchmarks(argc, argv);
    if (lastOpenRatio > 0) {
        std::printf("designer open / reader alone, CPU time = %.2fx (target: within %.1fx): %s\n", lastOpenCpuRatio,
                    kOpenTarget, lastOpenCpuRatio <= kOpenTarget ? "met" : "NOT MET");
        std::printf("designer open / reader alone = %.2fx (target: within %.1fx): %s\n", lastOpenRatio, kOpenTarget,
                    lastOpenRatio <= kOpenTarget ? "met" : "NOT MET");
        std::printf("(reader alone + showing the first page by itself) / reader alone = %.2fx; "
                    "designer open / that = %.2fx\n",
                    lastFloorRatio, lastOpenOverFloor);
    }
    if (lastSwitchPer100Ms > 0)
        std::printf("page switch: %.2f ms per 100 objects (target: under %.1f ms), %.2fx building them directly: %s\n",
                    lastSwitchPer100Ms, kFrameMs, lastSwitchRatio, lastSwitchPer100Ms < kFrameMs ? "met" : "NOT MET");
    return 0;
}
