/*
 * Shows a chart block as a cached picture that is rebuilt only when the widget's size no longer
 * matches it. BindDataSources stores a lookup from data set names to data sources, then Relink and
 * LoadData use it. Relink connects to each distinct source that a series reads, so that any data
 * or state change reloads the points. LoadData fills the series through LoadChartData and then
 * empties the cache with Refresh. PrintChart draws the same block scaled onto a printer page.
 */
#include "controls/chart_control.h"

#include "controls/chart_image.h"
#include "model/kinds/chart_data_set.h"

#include <QtGui/QPainter>
#include <algorithm>

TZxDBChart::TZxDBChart(QWidget* parent) : TZxWidget<QWidget>(parent) { setMinimumSize(1, 1); }

void TZxDBChart::ApplyProperties() { Refresh(); }

void TZxDBChart::Refresh() {
    // An emptied image has size 0 by 0, and the widget is never smaller than 1 by 1, so the next
    // paintEvent always renders again.
    image_ = QImage();
    update();
}

void TZxDBChart::BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) {
    sourceOf_ = sourceOf;
    Relink();
    LoadData();
}

void TZxDBChart::Relink() {
    // Old connections are dropped first, so series that were removed or pointed at another data
    // set stop causing reloads.
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    std::vector<TDataSource*> sources;
    for (const TChartSeries& series : Chart().Series) {
        // Series that read a data string, or whose type is ordered after dstCalculated, take no
        // data source and are not followed.
        if (series.DataSourceType == dstDataString || series.DataSourceType > dstCalculated) continue;
        TDataSource* source = sourceOf_ ? sourceOf_(series.DataSetName) : nullptr;
        // A source read by several series is connected only once, so one change causes one reload
        // and not one per series.
        if (!source || std::find(sources.begin(), sources.end(), source) != sources.end()) continue;
        sources.push_back(source);
        links_.push_back(connect(source, &TDataSource::DataChange, this, [this] { LoadData(); }));
        links_.push_back(connect(source, &TDataSource::StateChange, this, [this] { LoadData(); }));
    }
}

void TZxDBChart::LoadData() {
    // reading the records may make the data set report a change
    if (loading_) return;
    // Reading records can emit DataChange or StateChange, which calls LoadData again; the flag
    // turns such nested calls into no-ops.
    loading_ = true;
    LoadChartData(Chart(), [this](const QString& name, TChartSeries& series) {
        TDataSource* source = sourceOf_ ? sourceOf_(name) : nullptr;
        TDataSet* dataSet = source ? source->DataSet() : nullptr;
        // A name with no source, or a source without a data set, leaves that series unloaded and
        // reports false to LoadChartData.
        if (!dataSet) return false;
        LoadSeriesFromDataSet(series, *dataSet, series.DataSourceType);
        return true;
    });
    loading_ = false;
    Refresh();
}

void TZxDBChart::paintEvent(QPaintEvent*) {
    if (image_.size() != size()) image_ = RenderChartImage(Chart(), size());
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (Chart().BorderStyle == kBorderSingle) {
        p.setPen(Qt::black);
        // Shrinking by one pixel keeps the 1-pixel frame's right and bottom edges inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool PrintChart(const TZxDBChartBlock& chart, QSize controlSize, QPaintDevice& printer) {
    if (controlSize.width() <= 0 || controlSize.height() <= 0) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    // The control's aspect ratio is kept. For example, a 400x300 control on a 2000x2000 viewport
    // becomes 2000x1500 at the page's top left.
    const QSize size = controlSize.scaled(page.size(), Qt::KeepAspectRatio);
    DrawChart(chart, controlSize, painter, QRectF(page.topLeft(), size));
    return painter.end();
}
