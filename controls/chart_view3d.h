#pragma once
// The chart's depth: where a point at a depth behind the front plane is
// drawn. Orthogonal 3D is an oblique offset up and to the right by the depth
// (exact); rotation, elevation, tilt and perspective bend the direction of
// that offset and shrink what lies deeper (an approximation of a real
// rotation). Zoom and the offsets move the whole plot.

#include "model/kinds/chart.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QTransform>

struct TChartView3D {
    bool On = false;
    double Depth = 0;         // the full depth, in pixels
    QPointF Direction{0, 0};  // the offset of one pixel of depth
    double Perspective = 0;   // how much the back shrinks towards the centre (0..0.5)
    QPointF Center;
    QRectF Front;             // the front plane of the plot
    QTransform Zoom;          // zoom and offsets, applied to the plot and its axes

    QPointF Project(QPointF front, double z) const {
        QPointF p = front + Direction * z;
        if (Perspective > 0 && Depth > 0) {
            const double shrink = Perspective * z / Depth;
            p = p + (Center + Direction * z - p) * shrink;
        }
        return p;
    }
    QPointF Project(double x, double y, double z) const { return Project(QPointF(x, y), z); }
};

// The view of a plot area: with the chart's 3D on, the depth is its 3D
// percent of the plot's smaller side (at most half of it), and the front
// plane leaves room for the depth; flat, the front is the plot itself.
TChartView3D MakeChartView3D(const TZxDBChartBlock& chart, const QRectF& plot);
