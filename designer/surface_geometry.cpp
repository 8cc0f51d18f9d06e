/*
 * Implements the widget-free geometry of the design surface as integer arithmetic on QRect and
 * QPoint, with no state kept between calls. Handle centres come from the bounds; hit boxes,
 * painted squares and hit testing are built on those centres. A mouse move is first passed through
 * DragStep, which decides whether it counts and cuts it to whole grid steps, and the result is
 * then applied to the bounds by ApplyDragToBounds. GridStep guards every division by a grid size.
 */
#include "designer/surface_geometry.h"

#include <cstdlib>

int GridStep(int size) { return size < 1 ? 1 : size; }

QPoint HandleCentre(const QRect& b, int h) {
    const int l = b.x(), t = b.y(), w = b.width(), ht = b.height();
    // Middles use integer halving: left 10 and width 9 put the middle handle at x 14.
    const int xm = l + w / 2, ym = t + ht / 2;
    switch (h) {
    case 1: return {l, t};
    case 2: return {xm, t};
    case 3: return {l + w, t};
    case 4: return {l + w, ym};
    case 5: return {l + w, t + ht};
    case 6: return {xm, t + ht};
    case 7: return {l, t + ht};
    case 8: return {l, ym};
    default: return {l, t};
    }
}

QRect HandleHitBox(const QRect& b, int h) {
    const QPoint c = HandleCentre(b, h);
    // boxes on the right and bottom edges lean one pixel inwards
    const bool right = h >= 3 && h <= 5;
    const bool bottom = h >= 5 && h <= 7;
    const int x1 = right ? c.x() - 5 : c.x() - 4, x2 = right ? c.x() + 3 : c.x() + 4;
    const int y1 = bottom ? c.y() - 5 : c.y() - 4, y2 = bottom ? c.y() + 3 : c.y() + 4;
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

QRect HandleSquare(const QRect& b, int h) {
    const QPoint c = HandleCentre(b, h);
    return QRect(c.x() - 4, c.y() - 4, 8, 8);
}

int HandleAt(const QRect& b, const QPoint& p) {
    // Counting down from 8 makes the highest-numbered overlapping handle win.
    for (int h = kHandleCount; h >= 1; --h)
        if (HandleHitBox(b, h).contains(p)) return h;
    return 0;
}

int PointAtObject(const QRect& bounds, const QRect& visible, bool selected, const QPoint& p) {
    // An empty visible rectangle is never hit, not even on its handles; otherwise a handle of a
    // selected object takes precedence over its body.
    if (visible.isEmpty()) return -1;
    if (selected)
        if (const int h = HandleAt(bounds, p)) return h;
    return visible.contains(p) ? 0 : -1;
}

Qt::CursorShape HandleCursor(int h) {
    switch (h) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

bool DragStep(int& dx, int& dy, bool snap, int gridX, int gridY) {
    if (!snap) return dx != 0 || dy != 0;
    const int gx = GridStep(gridX), gy = GridStep(gridY);
    // With grid 8, dx 13 and dy 3 count and become dx 8 and dy 0; dx -13 becomes -8, because
    // division truncates towards zero.
    if (std::abs(dx) < gx && std::abs(dy) < gy) return false;
    dx = dx / gx * gx;
    dy = dy / gy * gy;
    return true;
}

QRect ApplyDragToBounds(const QRect& b, int h, int dx, int dy, const QSize& parent, int gridX, int gridY) {
    const int gx = GridStep(gridX), gy = GridStep(gridY);
    int l = b.x(), t = b.y(), w = b.width(), ht = b.height();
    switch (h) {
    case 0: l += dx; t += dy; break;
    case 1: l += dx; w -= dx; t += dy; ht -= dy; break;
    case 2: t += dy; ht -= dy; break;
    case 3: t += dy; ht -= dy; w += dx; break;
    case 4: w += dx; break;
    case 5: w += dx; ht += dy; break;
    case 6: ht += dy; break;
    case 7: l += dx; w -= dx; ht += dy; break;
    case 8: l += dx; w -= dx; break;
    default: break;
    }
    // The minimum size applies only to resizes; a body move (h 0) keeps the size as it is.
    if (h >= 1 && h <= kHandleCount) {
        if (w <= gx) w = gx;
        if (ht <= gy) ht = gy;
    }
    // Keeping l at least gx - w keeps the right edge gx inside the parent: with gx 8 and width 40,
    // l stops at -32.
    if (l < gx - w) l = gx - w;
    if (l > parent.width() - gx) l = parent.width() - gx;
    if (t < gy - ht) t = gy - ht;
    if (t > parent.height() - gy) t = parent.height() - gy;
    return QRect(l, t, w, ht);
}

QPoint AlignedTopLeft(int id, const QRect& f, const QRect& b) {
    QPoint p = b.topLeft();
    switch (id) {
    case 0: p.setX(f.x()); break;
    case 1: p.setX(f.x() + f.width() - b.width()); break;
    // With focused x 10, width 101 and bounds width 30, the new left is 10 + 50 - 15 = 45.
    case 2: p.setX(f.x() + f.width() / 2 - b.width() / 2); break;
    case 3: p.setY(f.y()); break;
    case 4: p.setY(f.y() + f.height() - b.height()); break;
    case 5: p.setY(f.y() + f.height() / 2 - b.height() / 2); break;
    default: break;
    }
    return p;
}

int AlignToGridValue(int value, int grid) {
    const int g = GridStep(grid);
    // With grid 8, 13 becomes (13 + 4) / 8 * 8 = 16 and 11 becomes 8.
    return (value + g / 2) / g * g;
}

int PastePosition(int position, int offset, int extent, int size) {
    int p = position + offset;
    // Position 90, offset 20, extent 100 and size 30 give 110, pulled back to 70; a size wider
    // than the extent ends at 0.
    if (p + size > extent) p = extent - size;
    if (p < 0) p = 0;
    return p;
}
