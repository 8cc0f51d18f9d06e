#pragma once
// Draws a generated report page: the preview, the printer, the PDF writer and
// the tests all replay the same display list through QPainter.

#include "report/display_list.h"

#include <QtGui/QImage>

class QPainter;

// Paints the page's items on white paper (a fresh page or picture); the
// painter's coordinates are points from the page's top-left corner.
void PaintReportPage(QPainter& painter, const TReportPage& page);

// The page as a picture: white paper, dotsPerPoint pixels per point.
QImage RenderReportPage(const TReportPage& page, double dotsPerPoint);
