#pragma once
// The value dialogs the report pages open that live in the database and
// chart dialog libraries, which the inspector does not link: the executable
// installs them and tests install scripted ones. A hook left unset reports
// no change.

#include "platform/colors.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>

class TDataSet;

struct TReportPageDialogs {
    // The field chooser on an open data set; on OK fields holds the chosen names.
    std::function<bool(const TDataSet* dataSet, QStringList& fields)> SelectFields;
    // The pen dialog (colour, style, width) and the brush dialog (style, colour).
    std::function<bool(TColor& color, uint8_t& style, int32_t& width, const QString& caption)> EditChartPen;
    std::function<bool(uint8_t& style, TColor& color, const QString& caption)> EditChartBrush;
};

const TReportPageDialogs& ReportPageDialogs();
void SetReportPageDialogs(TReportPageDialogs dialogs);
