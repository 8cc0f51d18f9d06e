#pragma once
// Draws a chart block and its series' points into an image with Qt Charts:
// the chart control, report containers and the web runtime all show the
// same picture. 3D settings, walls, rotation and perspective are kept in the
// block but drawn flat.
//
// Qt Charts draws only on the GUI thread. Called there, the chart is drawn
// at once; called from another thread, a copy of the block travels to the
// GUI thread's event loop and the caller waits for the picture at most
// timeoutMs. Without a widget application, or when the loop does not run
// the job in time, the result is a null image. So the GUI thread itself
// never waits for another thread here.

#include "model/kinds/chart.h"

#include <QtCore/QSize>
#include <QtGui/QImage>

constexpr int kChartRenderTimeoutMs = 10000;

class QPainter;
class QRectF;

QImage RenderChartImage(const TZxDBChartBlock& block, QSize size, int timeoutMs = kChartRenderTimeoutMs);

// Draws the chart, laid out at size, into target of a painter (a printer's
// among them, which then keeps the texts as text). GUI thread only.
void DrawChart(const TZxDBChartBlock& block, QSize size, QPainter& painter, const QRectF& target);
