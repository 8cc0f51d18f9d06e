/*
 * Colours are interpolated channel by channel after system colours become RGB. DrawGradient paints
 * the rectangle as 1-pixel rows or columns, each coloured by GradientColorAt according to its
 * distance from the start or from the middle. Styles come in pairs, and the even one swaps the two
 * colours and reuses the odd one's loop.
 */
#include "model/gradients.h"

#include <QtGui/QPainter>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {
// Nearest integer, halves to the even neighbour, whatever the floating-point
// rounding mode is.
double roundHalfEven(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff < 0.5) return down;
    if (diff > 0.5) return down + 1;
    // Exactly half: an even floor stays and an odd one goes up, so 2.5 becomes 2, 3.5 becomes 4,
    // and -0.5 becomes 0 (fmod(-1, 2) is -1).
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

int channelAt(int from, int to, int steps, int position) {
    // Example: 0 to 255 over 2 steps at position 1 gives 127.5, rounded to 128; the mask keeps a
    // negative or too large sum within 0..255.
    const auto offset = static_cast<int64_t>(roundHalfEven(double(to - from) * position / steps));
    return static_cast<int>((from + offset) & 0xFF);
}

void row(QPainter& canvas, int left, int right, int y, TColor color) {
    canvas.fillRect(left, y, right - left, 1, ColorToQColor(color));
}

void column(QPainter& canvas, int x, int top, int bottom, TColor color) {
    canvas.fillRect(x, top, 1, bottom - top, ColorToQColor(color));
}
} // namespace

TColor SysColorToRGB(TColor color) { return color < 0 ? ColorToRGB(color) : color; }

TColor GradientColorAt(TColor from, TColor to, int steps, int position) {
    if (steps < 1) steps = 1;
    const TColor f = SysColorToRGB(from);
    const TColor t = SysColorToRGB(to);
    return RGB(channelAt(GetRValue(f), GetRValue(t), steps, position),
               channelAt(GetGValue(f), GetGValue(t), steps, position),
               channelAt(GetBValue(f), GetBValue(t), steps, position));
}

void DrawGradient(QPainter& canvas, int style, TColor from, TColor to, int left, int top, int right,
                  int bottom) {
    if (right <= left || bottom <= top) return;
    const int height = bottom - top;
    const int width = right - left;
    const int middleY = (top + bottom) / 2;
    const int middleX = (left + right) / 2;
    const int halfH = height / 2;
    const int halfW = width / 2;
    if (style == 2 || style == 4 || style == 6 || style == 8) std::swap(from, to);
    switch (style) {
    case 1:
    case 2:
        for (int y = top; y < bottom; ++y) row(canvas, left, right, y, GradientColorAt(from, to, height, y - top));
        break;
    case 3:
    case 4:
        for (int x = left; x < right; ++x) column(canvas, x, top, bottom, GradientColorAt(from, to, width, x - left));
        break;
    case 5:
    case 6:
        // The top half starts at to and nears from at the middle, and the bottom half restarts at
        // from; with a height of 5 the bottom gets 3 rows at positions 0, 1 and 2 of 2 steps, so
        // its last row is exactly to.
        for (int y = top; y < middleY; ++y) row(canvas, left, right, y, GradientColorAt(to, from, halfH, y - top));
        for (int y = middleY; y < bottom; ++y)
            row(canvas, left, right, y, GradientColorAt(from, to, halfH, y - middleY));
        break;
    case 7:
    case 8:
        // Drawn outward from the middle: with left 0 and width 4, columns 1 and 2 both get from,
        // and columns 0 and 3 get the next step.
        for (int k = 0; k < middleX - left; ++k)
            column(canvas, middleX - 1 - k, top, bottom, GradientColorAt(from, to, halfW, k));
        for (int x = middleX; x < right; ++x)
            column(canvas, x, top, bottom, GradientColorAt(from, to, halfW, x - middleX));
        break;
    default: break;
    }
}
