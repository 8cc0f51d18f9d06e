#pragma once
// Running a page's report: the records come from the page's table and query
// objects, containers take the look of the page's charts and panels, and the
// pages go to the preview window, the printer or an export file.

#include "report/report_generator.h"

class TPageFormBase;
class QPagedPaintDevice;

// The report engine's view of a page.
TReportContext PageReportContext(TPageFormBase& page);

// Paints the chart or panel of the page named objectName at its own size,
// clipped to size; a null image for another kind or no such object.
QImage PaintContainedObject(TPageFormBase& page, const QString& objectName, QSize size);

// Opens a preview window (one per call) that fills itself page by page.
void PreviewPageReport(TPageFormBase& page, const TZxObject& report);
// Prints every page on printer (its page size follows each page); no page
// starts no print job. Raises an action error when the printer fails.
void PrintReportPages(TReportGenerator& generator, QPagedPaintDevice& printer);
// Prints pages already generated on the named printer (empty: the default
// one), the job titled title; false with a message for the user on failure.
bool PrintReportPageList(const std::vector<TReportPage>& pages, const QString& printerName, const QString& title,
                         QString& error);
// Prints on the report's printer: the one chosen in its printer setup during
// this run, else the default printer; none installed raises an action error.
void PrintPageReport(TPageFormBase& page, const TZxObject& report);
// The printer setup dialog for the report; what is chosen is kept for the run.
void PageReportPrinterSetup(const TZxObject& report);
