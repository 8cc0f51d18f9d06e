#pragma once
// The metafile export: one placeable Windows metafile per page, in twips,
// holding the page's fills, lines, shapes, pictures and texts (rich text as
// runs in their fonts and colours); a text is written in the font character
// sets whose code pages hold it.

#include "report/display_list.h"

#include <QtCore/QByteArray>

QByteArray ReportPageToWmf(const TReportPage& page);
