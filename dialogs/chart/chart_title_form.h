#pragma once
// The live editor of a chart's title or foot.

#include "dialogs/chart/chart_live_editor.h"

class QPlainTextEdit;

class TChartTitleForm : public TChartLiveEditor {
    Q_OBJECT
public:
    explicit TChartTitleForm(TChartTitle& title, QWidget* parent = nullptr);
    bool EditChartTitle();

    TChartTitle& Title;
    QPlainTextEdit* TextMemo;

private:
    // The memo shows the text in the title's font on its background colour.
    void showLook();
};

bool EditChartTitle(TChartTitle& title, const QString& caption);
