#pragma once
// The chart control: shows its block's series, drawn by RenderChartImage,
// and prints them.

#include "controls/object_control.h"
#include "model/kinds/chart.h"
#include "model/live_objects.h"

#include <QtGui/QImage>

class QPaintDevice;

class TZxDBChart : public TZxWidget<QWidget>, public IDataAwareControl {
public:
    explicit TZxDBChart(QWidget* parent = nullptr);
    void ApplyProperties() override;
    TZxDBChartBlock& Chart() { return Properties<TZxDBChartBlock>(); }
    // Draws the chart again after its points or settings changed.
    void Refresh();
    // Takes the page's tables and queries: loads every series' points and
    // loads them again whenever a data set that a series reads changes
    // (opened, closed, moved to another record, edited).
    void BindDataSources(const std::function<TDataSource*(const QString& objectName)>& sourceOf) override;
    // Loads every series' points from its data string or data set.
    void LoadData();
    // Follows the data sets the series read now (after the series were
    // edited), without loading the points again.
    void Relink();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    std::function<TDataSource*(const QString&)> sourceOf_;
    std::vector<QMetaObject::Connection> links_;
    bool loading_ = false;
};

// Prints the chart on one page, as large as the page allows with the
// control's proportions kept. False when the printer cannot print.
bool PrintChart(const TZxDBChartBlock& chart, QSize controlSize, QPaintDevice& printer);
