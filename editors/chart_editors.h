#pragma once
// The door through which the property inspector opens the chart dialogs,
// which live in a higher subsystem: the series editor and the editors of a
// chart's title, foot, walls, axes, legend and 3D view. Each edits the
// chart object's block in place, redraws the chart's control and repaints
// the design surface after every change, and reports whether anything
// changed. Until the dialogs install themselves nothing opens.

#include <memory>

struct TZxObject;

// The part of a chart a dialog edits.
enum class TChartPart {
    Series,
    Title,
    Foot,
    LeftWall,
    BackWall,
    BottomWall,
    LeftAxis,
    BottomAxis,
    RightAxis,
    TopAxis,
    Legend,
    View3D,
};

class IChartEditors {
public:
    virtual ~IChartEditors() = default;
    // chart is a chart object (its block a chart block).
    virtual bool EditChartPart(TZxObject& chart, TChartPart part) { return false; }
};

IChartEditors& ChartEditors();
// Installs the chart dialogs; null restores the default.
void SetChartEditors(std::unique_ptr<IChartEditors> editors);
