#pragma once
// Colour gradients of panels, pages and buttons, and the colours of design
// aids.

#include "platform/colors.h"

class QPainter;

// A system colour (negative) becomes its RGB value from the fixed table; any
// other colour is returned unchanged.
TColor SysColorToRGB(TColor color);

// The colour at position of steps between from and to (steps below 1 count
// as 1): per channel from + round((to - from) * position / steps), halves to
// the even neighbour, taken modulo 256.
TColor GradientColorAt(TColor from, TColor to, int steps, int position);

// Fills left..right-1 by top..bottom-1 with one of eight gradients, one pixel
// line at a time:
//   1 top to bottom, from at the top;       2 the same with from and to exchanged;
//   3 left to right, from at the left;      4 the same exchanged;
//   5 to at the top and bottom, from in the middle;   6 the same exchanged;
//   7 to at the left and right, from in the middle;   8 the same exchanged.
// Any other style, or an empty rectangle, draws nothing.
void DrawGradient(QPainter& canvas, int style, TColor from, TColor to, int left, int top, int right,
                  int bottom);

// The dotted frames objects draw around themselves in the designer.
constexpr TColor DesignFrameColor() { return 0x808080; }
