#pragma once
// The spreadsheet export: a minimal BIFF8 workbook in a compound document.
// One worksheet row per printed band, its texts left to right; a cell holds a
// number when the general number format gives its text back, otherwise the
// text. A worksheet holds at most 65,536 rows ("Sheet1", "Sheet2"...) and
// 256 columns.

#include "report/display_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <vector>

QByteArray ReportPagesToXls(const std::vector<TReportPage>& pages);
QByteArray RowsToXls(const std::vector<QStringList>& rows);
// A compound document holding one stream named "Workbook".
QByteArray CompoundWorkbook(QByteArray workbook);
