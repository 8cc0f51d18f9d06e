/*
 * Keeps one process-wide set of report dialog hooks, created on first use and replaced whole on
 * each set.
 */
#include "property_grid/pages/report_dialogs.h"

namespace {
TReportPageDialogs& installed() {
    static TReportPageDialogs dialogs;
    return dialogs;
}
} // namespace

const TReportPageDialogs& ReportPageDialogs() { return installed(); }

void SetReportPageDialogs(TReportPageDialogs dialogs) { installed() = std::move(dialogs); }
