#pragma once
// The chart control: shows its block's series, drawn by RenderChartImage,
// and prints them.

#include "model/controls/object_control.h"
#include "model/kinds/chart.h"

#include <QtGui/QImage>

class QPrinter;

class TZxDBChart : public TZxWidget<QWidget> {
public:
    explicit TZxDBChart(QWidget* parent = nullptr);
    void ApplyProperties() override;
    TZxDBChartBlock& Chart() { return Properties<TZxDBChartBlock>(); }
    // Draws the chart again after its points or settings changed.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
};

// Prints the chart on one page, as large as the page allows with the
// control's proportions kept. False when the printer cannot print.
bool PrintChart(const TZxDBChartBlock& chart, QSize controlSize, QPrinter& printer);
