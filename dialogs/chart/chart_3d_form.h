#pragma once
// The live editor of a chart's 3D view.

#include "dialogs/chart/chart_live_editor.h"
#include "model/kinds/chart.h"

class TChart3DForm : public TChartLiveEditor {
    Q_OBJECT
public:
    explicit TChart3DForm(TZxDBChartBlock& chart, QWidget* parent = nullptr);
    bool EditChart3D() { return Run(); }

    TZxDBChartBlock& Chart;

private:
    // Rotation, elevation and perspective apply only to a view that is not orthogonal.
    void enableAngles();
    std::vector<QWidget*> angleBars_;
};

bool EditChart3D(TZxDBChartBlock& chart);
