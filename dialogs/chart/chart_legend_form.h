#pragma once
// The live editor of a chart's legend.

#include "dialogs/chart/chart_live_editor.h"

class TChartLegendForm : public TChartLiveEditor {
    Q_OBJECT
public:
    explicit TChartLegendForm(TChartLegend& legend, QWidget* parent = nullptr);
    bool EditChartLegend() { return Run(); }

    TChartLegend& ChartLegend;
};

bool EditChartLegend(TChartLegend& legend);
