#pragma once
// The design surface's geometry, free of widgets: the selection handles and
// their hit boxes, the drag step with grid snapping, what a drag step does to
// an object's bounds (minimum size and clamping inside the parent), the align
// commands, rounding onto the grid and the placement of pasted objects.
// Divisions truncate towards zero, as the grid arithmetic of the stored pages
// expects.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <Qt>

// Handle numbers: 1 top-left, 2 top-middle, 3 top-right, 4 right-middle,
// 5 bottom-right, 6 bottom-middle, 7 bottom-left, 8 left-middle; 0 the body.
constexpr int kHandleCount = 8;

// A grid step the arithmetic can divide by: a stored size below 1 counts as 1.
int GridStep(int size);

// Where handle h of an object with these bounds (left, top, width, height on
// the surface) is drawn.
QPoint HandleCentre(const QRect& bounds, int h);
// The inclusive hit box of handle h.
QRect HandleHitBox(const QRect& bounds, int h);
// The 8 x 8 square a handle is painted as.
QRect HandleSquare(const QRect& bounds, int h);
// The handle whose hit box holds the point, the highest number winning where
// boxes overlap; 0 when none does.
int HandleAt(const QRect& bounds, const QPoint& point);
// What a press at point hits on an object: a handle (1 to 8, only for a
// selected object whose visible rectangle is not empty), else 0 inside the
// visible rectangle (inclusive right and bottom), else -1.
int PointAtObject(const QRect& bounds, const QRect& visible, bool selected, const QPoint& point);

// The sizing cursor of a handle; the arrow for the body or nothing.
Qt::CursorShape HandleCursor(int h);

// Turns the mouse's way since the last applied point into a drag step. With
// snapping nothing counts until one axis reaches its grid step; then each axis
// is cut to whole grid steps (so one axis can be 0). False when the step does
// not count (dx and dy are then left as they were).
bool DragStep(int& dx, int& dy, bool snap, int gridX, int gridY);

// One drag step applied to bounds: h is the handle pressed (0 the body). After
// a resize a side not above its grid step becomes the grid step; then the
// position keeps at least one grid step inside the parent.
QRect ApplyDragToBounds(const QRect& bounds, int h, int dx, int dy, const QSize& parent, int gridX, int gridY);

// The align commands by their number: 0 left, 1 right, 2 horizontal centre,
// 3 top, 4 bottom, 5 vertical centre. The new top-left of an object of these
// bounds aligned to the focused object.
QPoint AlignedTopLeft(int id, const QRect& focused, const QRect& bounds);
// The nearest grid line (halves round up).
int AlignToGridValue(int value, int grid);

// Where a pasted object goes on one axis: moved by offset, then kept from
// sticking out past extent, then kept from starting before 0.
int PastePosition(int position, int offset, int extent, int size);
