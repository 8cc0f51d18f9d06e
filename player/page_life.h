#pragma once
// The arithmetic of a page window's life: where a page is placed in its
// area, and the opacity values of its fades. Pure functions, so that the
// placements can be checked without a screen.

#include "model/types.h"

#include <QtCore/QRect>

class QScreen;

// The window's outer rectangle after placing it: frame is its current outer
// rectangle, area the rectangle it is placed in (its right and bottom edges
// are x + width and y + height). The four edge placements also stretch the
// window along their edge; a position outside the 14 leaves frame as it is.
// The margin is kept from the edges on every axis that is not centred.
QRect PlacePage(const QRect& area, const QRect& frame, TFormPosition position, int margin, int designedX,
                int designedY);

// The area a page is placed in: the primary screen from (0, 0), the
// primary screen's work area, or the virtual desktop over all screens.
// Empty without a screen.
QRect PageArea(TFormPositionType type, const QScreen* screen);

// A percentage of full opacity as an alpha value 0..255 (100 % = 255).
int PercentToAlpha(int percent);
// The alpha step of a fade of that percentage; at least 1.
int FadeStepAlpha(int percent);
