/*
 * Keeps the installed chart editors, or a default that edits nothing, behind one accessor.
 */
#include "editors/chart_editors.h"

namespace {
// A function-local static is created on first use, so it is ready whatever order the translation
// units start in.
std::unique_ptr<IChartEditors>& installed() {
    static std::unique_ptr<IChartEditors> editors;
    return editors;
}
} // namespace

IChartEditors& ChartEditors() {
    static IChartEditors fallback;
    return installed() ? *installed() : fallback;
}

void SetChartEditors(std::unique_ptr<IChartEditors> editors) { installed() = std::move(editors); }
