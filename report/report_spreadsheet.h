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

// A cell holds at most 32,767 characters: a longer text is cut to them, and
// cut (when given) counts the texts that were.
constexpr qsizetype kXlsCellChars = 32767;
QByteArray ReportPagesToXls(const std::vector<TReportPage>& pages, int* cut = nullptr);
QByteArray RowsToXls(const std::vector<QStringList>& rows, int* cut = nullptr);
// A compound document holding one stream named "Workbook".
QByteArray CompoundWorkbook(QByteArray workbook);
