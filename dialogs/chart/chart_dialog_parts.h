#pragma once
// Pieces the chart dialogs share: the rounding of a floating-point setting
// into an integer control, and the pen and pattern buttons' round trip
// through the pen and brush dialogs.

#include "controls/named_color_box.h"
#include "model/kinds/chart_parts.h"

// The whole number an integer control shows for a floating-point value:
// rounded half to even and clamped into min..max (NaN gives the bound
// nearest to zero, infinities the bound on their side).
int ShownInteger(double value, int min, int max);

// A pen button: the pen's colour, its style (Clear when the pen is hidden)
// and its width go through the pen dialog; on true they are written back and
// the pen is visible exactly when the style is not Clear.
bool EditPenProperty(TChartPen& pen, const QString& caption);
// A pattern button: the brush's style and colour through the brush dialog.
bool EditBrushProperty(TChartBrush& brush, const QString& caption);
