#pragma once
// Draws a chart block and its series' points: the chart control, report
// containers, PrintChart and the web runtime all show this one picture.
//
// The drawing is plain QPainter work, so any thread draws its own picture at
// once and never waits for the GUI thread (a web session's chart is drawn
// on the session's thread however busy the GUI thread is). Without a GUI
// application (no fonts) the result is a null image.

#include "model/kinds/chart.h"

#include <QtCore/QSize>
#include <QtGui/QImage>

class QPainter;
class QRectF;

QImage RenderChartImage(const TZxDBChartBlock& block, QSize size);

// Draws the chart, laid out at size, into target of a painter (a printer's
// among them, which then keeps the texts as text).
void DrawChart(const TZxDBChartBlock& block, QSize size, QPainter& painter, const QRectF& target);
