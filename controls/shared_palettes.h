#pragma once
// Palettes shared between controls of the same colours. A style keeps the
// panels it paints (a push button's face, for one) keyed by the palette's
// cache key, which every widget's own palette makes new; painting with a
// shared equal palette lets controls of the same colours and size reuse one
// painted panel instead of painting it again each.

#include <QtGui/QPalette>

class QWidget;

// A palette equal to the given one in every group and role, with the same
// current group, whose cache key is the one of earlier equal palettes given
// for controls of the same window. The window keeps the few colour sets its
// controls use, the oldest given up for a new one.
QPalette SharedPalette(QWidget& control, const QPalette& palette);
