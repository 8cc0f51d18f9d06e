#pragma once
// A report's page in points: paper size and orientation, margins, columns,
// and the scale from stored pixel positions to points.

#include "model/kinds/report.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

// Points per unit of the report's Units (millimetres for an unknown unit).
double ReportUnitPoints(uint8_t units);

struct TPageGeometry {
    QSizeF Size;         // the page
    QRectF Body;         // inside the margins; may be empty
    bool NoPaper = false;  // the stored paper measures give no page (0 or less)
    int Columns = 1;
    double ColumnWidth = 0;
    double ColumnSpace = 0;
    // Points per stored pixel: pixels are 96 per inch at the report's zoom.
    double PixelPoints = 0.75;

    // Why nothing can be printed on the page (no paper, or margins that
    // leave no room); empty when it can.
    QString Fault() const;

    // The left edge of a column.
    double ColumnLeft(int column) const { return Body.left() + column * (ColumnWidth + ColumnSpace); }
};

// Sanitised: a zoom of 0 or less counts as 100, columns run from 1 to as
// many as leave each at least one point wide.
TPageGeometry PageGeometryOf(const TZxReportBlock& report);
