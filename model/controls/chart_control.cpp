/*
 * A widget that shows a chart block through a cached image, rendered again when its size stops
 * matching the widget, and a helper that prints the chart scaled onto one page.
 */
#include "model/controls/chart_control.h"

#include "model/controls/chart_image.h"

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

TZxDBChart::TZxDBChart(QWidget* parent) : TZxWidget<QWidget>(parent) { setMinimumSize(1, 1); }

void TZxDBChart::ApplyProperties() { Refresh(); }

void TZxDBChart::Refresh() {
    // A null image never matches the widget's size, so the next paint renders afresh.
    image_ = QImage();
    update();
}

void TZxDBChart::paintEvent(QPaintEvent*) {
    if (image_.size() != size()) image_ = RenderChartImage(Chart(), size());
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (Chart().BorderStyle == kBorderSingle) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool PrintChart(const TZxDBChartBlock& chart, QSize controlSize, QPrinter& printer) {
    if (controlSize.width() <= 0 || controlSize.height() <= 0) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    // A 200x100 control on a 1000x1400 page prints at 1000x500.
    const QSize size = controlSize.scaled(page.size(), Qt::KeepAspectRatio);
    DrawChart(chart, controlSize, painter, QRectF(page.topLeft(), size));
    return painter.end();
}
