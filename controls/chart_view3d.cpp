#include "controls/chart_view3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
// Degrees away from the front, in -180..180: 345 is 15 degrees.
double awayFromFront(int32_t stored) {
    const double d = std::fmod(360.0 - double(stored), 360.0);
    return d > 180 ? d - 360 : d < -180 ? d + 360 : d;
}
} // namespace

TChartView3D MakeChartView3D(const TZxDBChartBlock& chart, const QRectF& plot) {
    TChartView3D view;
    view.Front = plot;
    view.Center = plot.center();
    const double zoom = std::clamp(chart.Zoom, 1, 1000) / 100.0;
    view.Zoom.translate(view.Center.x() + std::clamp(chart.HorizOffset, -10000, 10000),
                        view.Center.y() + std::clamp(chart.VertOffset, -10000, 10000));
    view.Zoom.scale(zoom, zoom);
    view.Zoom.translate(-view.Center.x(), -view.Center.y());
    if (!chart.View3D) return view;
    view.On = true;
    const double side = std::max(0.0, std::min(plot.width(), plot.height()));
    view.Depth = std::round(side * std::clamp(chart.Chart3DPercent, 1, 100) / 100.0);
    view.Depth = std::min(view.Depth, std::floor(side / 2));
    if (chart.Orthogonal) {
        view.Direction = {1, -1};
    } else {
        // 15 degrees of rotation and elevation (the defaults) give the
        // orthogonal direction; tilt turns it about the front
        const double unit = std::sin(radians(15)) / std::numbers::sqrt2;
        QPointF d(std::sin(radians(awayFromFront(chart.Rotation))) / unit / 2,
                  -std::sin(radians(awayFromFront(chart.Elevation))) / unit / 2);
        const double t = radians(std::clamp(chart.Tilt, -360, 360));
        d = QPointF(d.x() * std::cos(t) - d.y() * std::sin(t), d.x() * std::sin(t) + d.y() * std::cos(t));
        const double length = std::hypot(d.x(), d.y());
        if (length > 1.5) d /= length / 1.5;
        view.Direction = d;
        view.Perspective = std::clamp(chart.Perspective, 0, 100) / 200.0;
    }
    // the front leaves room for the depth on the side it goes to
    const QPointF back = view.Direction * view.Depth;
    QRectF front = plot;
    if (back.x() > 0) front.setRight(front.right() - back.x());
    else front.setLeft(front.left() - back.x());
    if (back.y() < 0) front.setTop(front.top() - back.y());
    else front.setBottom(front.bottom() - back.y());
    if (front.width() < 1 || front.height() < 1) {
        view.On = false;
        view.Depth = 0;
        return view;
    }
    view.Front = front;
    view.Center = front.center();
    return view;
}
