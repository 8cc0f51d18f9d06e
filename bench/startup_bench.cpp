// Start-up of a built player whose first page holds 100 objects, from the
// process start to its exit right after the first page is shown (its
// OnShow actions exit), beside a plain Qt Widgets program that shows 100
// widgets and quits after its first show. Both run under the platform given
// in QT_QPA_PLATFORM (offscreen when unset), by turns; the times include
// process start and end.

#include "bench/bench_support.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
TZxActions ExitList() {
    TZxAction exit;
    exit.Command = ctExit;
    TZxActions list;
    list.Actions = {exit};
    return list;
}

// A copy of the built executable with a project appended whose first page
// holds a panel with 99 objects of the common kinds; empty on failure.
QString BuildPlayer(const QTemporaryDir& dir) {
    if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
    NewProject(false, false, apstNone, 0);
    TPageFormBase page;
    page.InitForm(QStringLiteral("Start-up"));
    page.Width = 800;
    page.Height = 600;
    page.OnShowActions = ExitList();
    auto panel = NewZxObject();
    panel->ObjectName = QStringLiteral("Panel1");
    panel->ObjectType = otPanel;
    panel->Properties = CreateKindBlock(otPanel);
    panel->Width = 800;
    panel->Height = 600;
    const TObjectType kinds[] = {otEdit, otStandardButton, otSimpleText, otCheckBox,
                                 otComboBox, otMemo, otSpinEdit, otListBox};
    for (int i = 0; i < 99; ++i) {
        auto o = NewZxObject();
        o->ObjectType = kinds[i % 8];
        o->ObjectName = QStringLiteral("Object%1").arg(i + 1);
        o->Properties = CreateKindBlock(o->ObjectType);
        o->Left = 8 + (i % 6) * 130;
        o->Top = 8 + (i / 6) * 34;
        o->Width = 120;
        o->Height = 30;
        panel->Objects.push_back(std::move(o));
    }
    page.PanelObject->Objects.push_back(std::move(panel));
    TMemoryStream blob;
    if (!page.SaveToStream(blob)) return {};
    auto form = std::make_unique<TFormData>();
    form->FormName = QStringLiteral("Page1");
    form->FormInfoData = blob.Bytes();
    Project.Forms.push_back(std::move(form));
    const QString exe = dir.filePath(QStringLiteral("Startup.exe"));
    if (!QFile::copy(QStringLiteral(QUELL_EXE_PATH), exe)) return {};
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    if (!AppendProjectToExe(exe, QString())) return {};
    return exe;
}

// Runs the program to its end; false when it did not end normally in time.
bool Run(const QString& program) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

constexpr double kTargetRatio = 1.2;

} // namespace

// Starts the built player and the plain program by turns, so that both see
// the same state of the machine, and prints each one's median time and the
// median of the pairs' ratios. Options: --runs=N (pairs, default 21).
int main(int argc, char** argv) {
    // the page's fonts need a GUI application; no window is shown here
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 21;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));

    QTemporaryDir dir;
    const QString exe = BuildPlayer(dir);
    const QString plain = QStringLiteral(PLAIN_WIDGETS_PATH);
    if (exe.isEmpty()) {
        std::printf("the player could not be built\n");
        return 1;
    }
    // one start of each first, so that neither pays for a cold cache
    if (!Run(exe) || !Run(plain)) {
        std::printf("a program did not end normally\n");
        return 1;
    }
    std::vector<double> player, plainTimes, ratios;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        timer.start();
        const bool playerOk = Run(exe);
        const double a = static_cast<double>(timer.nsecsElapsed());
        timer.start();
        const bool plainOk = Run(plain);
        const double b = static_cast<double>(timer.nsecsElapsed());
        if (!playerOk || !plainOk) {
            std::printf("a program did not end normally\n");
            return 1;
        }
        player.push_back(a);
        plainTimes.push_back(b);
        ratios.push_back(a / b);
    }
    const double ratio = MedianOf(ratios);
    std::printf("player %.1f ms, plain widgets program %.1f ms (medians of %d paired starts)\n", MedianOf(player) / 1e6,
                MedianOf(plainTimes) / 1e6, runs);
    const std::string what = "start-up / plain widgets program (" + QGuiApplication::platformName().toStdString() + ")";
    std::printf("%-44s %6.2fx (target: within %.1fx): %s\n", what.c_str(), ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT MET");
    return 0;
}
