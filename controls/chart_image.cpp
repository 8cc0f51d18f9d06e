/*
 * Two ways to draw a chart block. DrawChart maps the block's layout size onto any painter's target
 * rectangle by translating and scaling. RenderChartImage paints into a new white image of exactly
 * that size.
 */
#include "controls/chart_image.h"

#include "controls/chart_paint.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

namespace {
// Pictures beyond this side are refused rather than allocated.
constexpr int kMaxChartSide = 20000;
} // namespace

void DrawChart(const TZxDBChartBlock& block, QSize size, QPainter& painter, const QRectF& target) {
    if (size.width() <= 0 || size.height() <= 0 || target.isEmpty()) return;
    painter.save();
    painter.translate(target.topLeft());
    // For example, a 400x300 layout drawn into an 800x600 target scales by 2 on both axes, so
    // PaintChart still lays out at 400x300.
    painter.scale(target.width() / size.width(), target.height() / size.height());
    PaintChart(block, QSizeF(size), painter);
    painter.restore();
}

QImage RenderChartImage(const TZxDBChartBlock& block, QSize size) {
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxChartSide || size.height() > kMaxChartSide) return {};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(block, QSizeF(size), painter);
    return image;
}
