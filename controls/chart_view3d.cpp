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

QPointF TChartView3D::Turn(QPointF front, double z) const {
    const double x = front.x() - Pivot.x(), y = front.y() - Pivot.y(), d = z - PivotZ;
    const double tx = M[0][0] * x + M[0][1] * y + M[0][2] * d;
    const double ty = M[1][0] * x + M[1][1] * y + M[1][2] * d;
    const double tz = M[2][0] * x + M[2][1] * y + M[2][2] * d;
    // farther points shrink towards the centre; nothing comes nearer than a tenth of the distance
    const double f = Eye > 0 ? Eye / std::max(Eye + tz, Eye / 10) : 1;
    return QPointF(tx * f, ty * f);
}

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
    if (!chart.Orthogonal) {
        // rotation about the upright axis (deeper goes right), elevation about
        // the level axis (deeper goes up), tilt about the line of sight
        const double a = radians(awayFromFront(chart.Rotation)), b = radians(awayFromFront(chart.Elevation));
        const double t = radians(std::clamp(chart.Tilt, -360, 360));
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), ct = std::cos(t),
                     st = std::sin(t);
        // rows of tilt x elevation x rotation
        const double r[3][3] = {{ca, 0, sa}, {0, 1, 0}, {-sa, 0, ca}};
        const double e[3][3] = {{1, 0, 0}, {0, cb, -sb}, {0, sb, cb}};
        const double l[3][3] = {{ct, -st, 0}, {st, ct, 0}, {0, 0, 1}};
        double er[3][3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) er[i][j] += e[i][k] * r[k][j];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                view.M[i][j] = 0;
                for (int k = 0; k < 3; ++k) view.M[i][j] += l[i][k] * er[k][j];
            }
        view.Turned = true;
        view.Pivot = plot.center();
        view.PivotZ = view.Depth / 2;
        const int perspective = std::clamp(chart.Perspective, 0, 100);
        // the eye at a few times the plot's size: the more perspective, the nearer
        view.Eye = perspective > 0 ? std::hypot(plot.width(), plot.height()) * 50.0 / perspective : 0;
        // the turned box fitted into the plot
        double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
        for (const double z : {0.0, view.Depth})
            for (const QPointF c : {plot.topLeft(), plot.topRight(), plot.bottomLeft(), plot.bottomRight()}) {
                const QPointF p = view.Turn(c, z);
                left = std::min(left, p.x()), right = std::max(right, p.x());
                top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
            }
        const QRectF box(QPointF(left, top), QPointF(right, bottom));
        if (box.width() < 1 || box.height() < 1) {
            view.On = false;
            view.Turned = false;
            view.Depth = 0;
            return view;
        }
        view.Scale = std::min(plot.width() / box.width(), plot.height() / box.height());
        view.Shift = plot.center() - box.center() * view.Scale;
        view.Direction = view.Project(view.Pivot, view.PivotZ + 1) - view.Project(view.Pivot, view.PivotZ);
        return view;
    }
    view.Direction = {1, -1};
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
