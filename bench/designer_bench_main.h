#pragma once
// Runs the registered benchmarks the way the designer runs: a widget
// application (offscreen unless a platform is chosen), the designer role and
// the hidden shared form; the project and the form are cleared afterwards.

#include "model/general_form.h"
#include "model/globals.h"
#include "model/project_body.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

inline void RunDesignerBenchmarks(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    IsDesigner = true;
    GeneralForm = std::make_unique<TGeneralForm>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    NewProject(false, false, apstNone, 0);
    GeneralForm.reset();
}
