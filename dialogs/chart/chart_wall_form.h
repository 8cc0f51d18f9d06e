#pragma once
// The live editor of one of a chart's walls.

#include "dialogs/chart/chart_live_editor.h"

class TChartWallForm : public TChartLiveEditor {
    Q_OBJECT
public:
    explicit TChartWallForm(TChartWall& wall, QWidget* parent = nullptr);
    bool EditChartWall() { return Run(); }

    TChartWall& Wall;
};

bool EditChartWall(TChartWall& wall, const QString& caption);
