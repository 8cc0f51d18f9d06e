/*
 * Implements the player's catalogue host by handing each request on to the player's own functions
 * for pages, custom methods, page windows and reports. Report requests first find the report
 * control's record and the page form that holds the control, and do nothing when either is
 * missing. In the designer, the main page and page opening both give null.
 */
#include "player/catalogue_host.h"

#include "model/globals.h"
#include "player/interpreter.h"
#include "player/open_page.h"
#include "player/page_window.h"
#include "player/report_runner.h"

#include "controls/report_controls.h"
#include "report/report_export.h"

QObject* TPlayerCatalogueHost::CallingPage() {
    // a page form without a window (none in the player) is no receiver
    return dynamic_cast<QObject*>(CallingActionPage());
}

QObject* TPlayerCatalogueHost::MainPage() { return IsDesigner ? nullptr : MainPageForm.data(); }

QObject* TPlayerCatalogueHost::OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs) {
    if (IsDesigner) return nullptr;
    return ::OpenPage(pageIndex, mode, anyKeyClose, closeAfterMs);
}

// qobject_cast gives null for any object that is not a TZentrixForm, and that null is what
// ReleaseModalPage then receives.
void TPlayerCatalogueHost::ReleasePage(QObject* page) { ReleaseModalPage(qobject_cast<TZentrixForm*>(page)); }

bool TPlayerCatalogueHost::CallProjectCustomMethod(const QString& methodName) {
    return ::CallProjectCustomMethod(methodName);
}

void TPlayerCatalogueHost::MinimizeApplication() { MinimizePageWindows(); }
void TPlayerCatalogueHost::RestoreApplication() { RestorePageWindows(); }

namespace {
// The page form holding a report control, and the report's record.
struct TReportOnPage {
    TPageFormBase* Page = nullptr;
    TZxObject* Report = nullptr;
};
// Empty when the object is not a report control, has no record, or its window is not a page form;
// Page is set only together with Report, so callers test Page alone.
TReportOnPage reportOnPage(QObject* report) {
    auto* control = dynamic_cast<TZxReport*>(report);
    if (!control || !control->ZxObject) return {};
    auto* page = dynamic_cast<TPageFormBase*>(control->window());
    return page ? TReportOnPage{page, control->ZxObject} : TReportOnPage{};
}
} // namespace

void TPlayerCatalogueHost::PreviewReport(QObject* report) {
    if (const auto r = reportOnPage(report); r.Page) PreviewPageReport(*r.Page, *r.Report);
}

void TPlayerCatalogueHost::PrintReport(QObject* report) {
    if (const auto r = reportOnPage(report); r.Page) PrintPageReport(*r.Page, *r.Report);
}

void TPlayerCatalogueHost::ReportPrinterSetup(QObject* report) {
    // Printer setup uses only the record, yet it still runs only for a report on a page form.
    if (const auto r = reportOnPage(report); r.Page) PageReportPrinterSetup(*r.Report);
}

void TPlayerCatalogueHost::ExportReportToFile(QObject* report, int filterId, const QString& fileName) {
    if (const auto r = reportOnPage(report); r.Page)
        ::ExportReportToFile(*r.Report, PageReportContext(*r.Page), filterId, fileName);
}
