#pragma once
// The live editor of one of a chart's axes.

#include "dialogs/chart/chart_live_editor.h"

class QLineEdit;

class TChartAxisForm : public TChartLiveEditor {
    Q_OBJECT
public:
    explicit TChartAxisForm(TChartAxis& axis, QWidget* parent = nullptr);
    bool EditChartAxis() { return Run(); }

    TChartAxis& Axis;

private:
    // A line edit over a text property; write stores the typed text.
    QLineEdit* addText(const QString& caption, const QString& shown, std::function<void(const QString&)> write);
};

bool EditChartAxis(TChartAxis& axis, const QString& caption);
