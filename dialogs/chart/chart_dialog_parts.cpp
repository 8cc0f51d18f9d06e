/*
 * Holds helpers the chart dialogs share. ShownInteger turns a stored double into a value for an
 * integer control. The pen and brush helpers carry a chart pen or brush through the pen and brush
 * dialogs. They write the result back only when the dialog reports a change.
 */
#include "dialogs/chart/chart_dialog_parts.h"

#include "dialogs/chart/chart_brush_form.h"
#include "dialogs/chart/chart_pen_form.h"
#include "model/kinds/choice.h"
#include "model/object_records.h"
#include "model/records.h"

#include <cfenv>
#include <cmath>

int ShownInteger(double value, int min, int max) {
    // With a NaN value and a range of 1..100, clamping 0 gives 1.
    if (std::isnan(value)) return std::clamp(0, min, max);
    // Comparing against the bounds before converting keeps any out-of-range double or infinity
    // from reaching the int cast.
    if (value <= min) return min;
    if (value >= max) return max;
    // inside an int's range now: round to nearest, ties to even
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // nearbyint rounds 2.5 to 2 and 3.5 to 4, and the caller's rounding mode is restored straight
    // after.
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return std::clamp(static_cast<int>(rounded), min, max);
}

bool EditPenProperty(TChartPen& pen, const QString& caption) {
    TColor color = pen.Color;
    // A hidden pen is shown with the Clear style whatever style it stores.
    uint8_t style = pen.Visible ? pen.Style : kPenStyleClear;
    int32_t width = pen.Width;
    if (!EditChartPen(color, style, width, caption)) return false;
    pen.Color = color;
    pen.Style = style;
    pen.Width = width;
    // Choosing Clear hides the pen and any other style shows it.
    pen.Visible = style != kPenStyleClear;
    return true;
}

bool EditBrushProperty(TChartBrush& brush, const QString& caption) {
    // The brush's own fields are passed by reference; EditChartBrush changes them only when it
    // returns true.
    return EditChartBrush(brush.Style, brush.Color, caption);
}
