#pragma once
// Pieces the chart dialogs share: the colour box they offer, the rounding
// of a floating-point setting into an integer control, and the pen and
// pattern buttons' round trip through the pen and brush dialogs.

#include "controls/choice_controls.h"
#include "model/kinds/chart_parts.h"

#include <memory>

struct TZxObject;

// A colour box with the standard, extended and system colours and a custom
// entry, by name. It owns the settings record it is drawn from.
class TChartColorBox final : public TZxColorBox {
public:
    explicit TChartColorBox(QWidget* parent = nullptr);
    ~TChartColorBox() override;

private:
    std::unique_ptr<TZxObject> record_;
};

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
