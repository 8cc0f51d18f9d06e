#pragma once
// The chart's depth: where a point at a depth behind the front plane is
// drawn. Orthogonal 3D is an oblique offset up and to the right by the depth.
// Otherwise the plot's box is turned in space: by its rotation about the
// upright axis, its elevation about the level one and its tilt about the
// line of sight, seen in perspective from a distance its perspective sets,
// and then fitted into the plot. Zoom and the offsets move the whole plot.

#include "model/kinds/chart.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QTransform>

struct TChartView3D {
    bool On = false;
    double Depth = 0;         // the full depth, in pixels
    QPointF Direction{0, 0};  // where one pixel of depth goes on the screen, near the centre
    QPointF Center;
    QRectF Front;             // the front plane of the plot
    QTransform Zoom;          // zoom and offsets, applied to the plot and its axes

    // The turned view (not orthogonal): the rotation's rows, the distance of
    // the eye (0: no perspective), the box's centre, and the fit.
    bool Turned = false;
    double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double Eye = 0;
    QPointF Pivot;
    double PivotZ = 0;
    double Scale = 1;
    QPointF Shift;

    QPointF Project(QPointF front, double z) const {
        if (!Turned) return front + Direction * z;
        return Shift + Turn(front, z) * Scale;
    }
    QPointF Project(double x, double y, double z) const { return Project(QPointF(x, y), z); }
    // The turned point before the fit.
    QPointF Turn(QPointF front, double z) const;
};

// The view of a plot area: with the chart's 3D on, the depth is its 3D
// percent of the plot's smaller side (at most half of it), and the front
// plane leaves room for the depth; flat, the front is the plot itself.
TChartView3D MakeChartView3D(const TZxDBChartBlock& chart, const QRectF& plot);
