#pragma once
// The metafile export: one placeable Windows metafile per page, in twips,
// holding the page's fills, lines, shapes and texts (code page 1252).
// Pictures and rich-text formatting are not carried: rich text is written as
// its plain text.

#include "report/display_list.h"

#include <QtCore/QByteArray>

QByteArray ReportPageToWmf(const TReportPage& page);
