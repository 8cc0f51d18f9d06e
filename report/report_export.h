#pragma once
// Writing a report to a file in one of the export formats, numbered as the
// commands and methods number them: 0 PDF, 2 rich text, 3 spreadsheet,
// 4 plain text, 5 metafile, 6 comma-separated values.

#include "report/report_generator.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

enum TReportExportFilter : int {
    refPDF = 0, refRichText = 2, refExcel = 3, refText = 4, refMetafile = 5, refCSV = 6,
};

bool IsReportExportFilter(int filterId);
// The save dialog's filter of the format ("PDF Files (*.pdf)|*.pdf").
QString ReportExportFilterText(int filterId);
// The format's file extension without the dot ("pdf").
QString ReportExportExtension(int filterId);

// Generates the report and writes its pages to fileName in the format. The
// file is written beside the target and put in its place only when complete,
// so a failure leaves an older file of that name whole; the failure is raised
// (EFCreateError or EWriteError) with a message for the user. A report whose
// page has no room writes nothing and raises EInvalidOperation. A metafile
// export writes one file per page: the first under fileName, the others with
// "_2", "_3"... before the extension. A spreadsheet whose texts were cut to
// what a cell holds says so in a warning box once it is written.
void WriteReportFile(int filterId, const QString& fileName, TReportGenerator& generator);

// The formats on their own, for pages already generated.
QByteArray ReportPagesToText(const std::vector<TReportPage>& pages);
QByteArray ReportPagesToCsv(const std::vector<TReportPage>& pages);
QByteArray ReportPagesToRtf(const std::vector<TReportPage>& pages);
// The text runs of a page, band by band, left to right: what the text-only
// formats print of it.
std::vector<QStringList> ReportPageRows(const TReportPage& page);

struct TZxObject;
// Asks for the file in a save dialog offering the format alone, then exports;
// a number that is no format, or Cancel, does nothing.
void ExportReportWithDialog(const TZxObject& report, const TReportContext& context, int filterId);
// Exports to fileName; an empty name or a number that is no format does nothing.
void ExportReportToFile(const TZxObject& report, const TReportContext& context, int filterId,
                        const QString& fileName);
