#include "model/balloon_sprites.h"

#include <cmath>

// The tables are computed once from the geometry of the artwork: corners
// are arcs of radius 11 around the inner corner of their 12 x 12 square, with
// a soft outer edge, the border and four bands of shading that continue the
// body's straight edges (light on the top and left, dark on the bottom and
// right). Tails are triangles whose base joins the body's edge rows.

namespace {
constexpr uint32_t entry(uint32_t alpha, uint32_t index) { return (alpha << 16) | index; }

constexpr uint32_t kBorder = 0x8f;
// The body's shading rows, from the edge inward: top/left and bottom/right.
constexpr uint32_t kLight[4] = {0x7f, 112, 92, 70};
constexpr uint32_t kDark[4] = {38, 19, 6, 2};
// The body's straight top edge below its border row.
constexpr uint32_t kTopEdge[4] = {125, 112, 92, 70};

uint32_t cornerEntry(double d, bool light) {
    if (d > 11.2) return 0;
    if (d > 10.9) return entry(0x79, kBorder);
    if (d >= 10.3) return entry(255, kBorder);
    if (d >= 10.0) return entry(255, light ? 0x8f7f : 0x8f26);  // border mixed with the first band
    const int band = static_cast<int>(10.0 - d);                 // 0 for 9 <= d < 10
    if (band < 4) return entry(255, light ? kLight[band] : kDark[band]);
    return entry(255, 0);
}

TBalloonCorner makeCorner(TBalloonCornerKind kind) {
    TBalloonCorner t{};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // distances from the inner corner of the top-left square
            const int mx = (kind == bcTopRight || kind == bcBottomRight) ? 11 - x : x;
            const int my = (kind == bcBottomLeft || kind == bcBottomRight) ? 11 - y : y;
            const double dx = 12 - (mx + 0.5);
            const double dy = 12 - (my + 0.5);
            bool light = true;
            switch (kind) {
            case bcTopLeft: light = true; break;
            case bcBottomRight: light = false; break;
            case bcTopRight: light = dy > dx; break;    // nearer the top edge than the right
            case bcBottomLeft: light = dx > dy; break;  // nearer the left edge than the bottom
            }
            t[y][x] = cornerEntry(std::hypot(dx, dy), light);
        }
    return t;
}

// Tail 8, as seen from the bottom edge: rows 0..3 are the body's last shading
// rows, row 4 its border, row 5 the row below (no alpha); the triangle starts
// at row 4 between columns 2 and 16 and ends in a tip at column 1, row 21.
// top: the rows are given for the top edge (highlights), read upside down.
TBalloonTail makeTail(bool top, bool mirror) {
    TBalloonTail t{};
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 18; ++c) {
            const double x = c + 0.5, y = r + 0.5;
            const double k = std::max(0.0, (y - 4) / 17.5);
            const double xl = 2 - k, xr = 16 - 15 * k;
            const double toLeft = x - xl, toRight = (xr - x) * 0.76;  // perpendicular distances
            const bool inside = y >= 4 && toLeft >= 0 && toRight >= 0;
            uint32_t e = 0;
            if (r < 4) {
                e = (x >= 2 && x <= 16) ? entry(255, 0) : entry(255, top ? kTopEdge[3 - r] : kDark[r]);
            } else if (inside) {
                e = (toLeft < 1.2 || toRight < 1.2 || r >= 21) ? entry(255, kBorder) : entry(255, 0);
            } else if (r == 4) {
                e = entry(255, kBorder);
            } else if (y >= 4 && toLeft > -0.6 && toRight > -0.6) {
                e = entry(0x79, kBorder);
            } else if (r == 5) {
                e = entry(0, kBorder);
            }
            const int row = top ? 21 - r : r;
            const int col = mirror ? 17 - c : c;
            t[row][col] = e;
        }
    return t;
}
} // namespace

const TBalloonCorner& BalloonCornerTable(TBalloonCornerKind corner) {
    static const std::array<TBalloonCorner, 4> tables = {makeCorner(bcTopLeft), makeCorner(bcTopRight),
                                                         makeCorner(bcBottomRight), makeCorner(bcBottomLeft)};
    return tables[corner];
}

const TBalloonTail& BalloonTailTable(int tail) {
    static const TBalloonTail t8 = makeTail(false, false), t7 = makeTail(false, true),
                              t4 = makeTail(true, true), t3 = makeTail(true, false);
    switch (tail) {
    case 7: return t7;
    case 4: return t4;
    case 3: return t3;
    default: return t8;
    }
}
