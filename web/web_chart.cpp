// The chart twin: the chart block drawn into a picture of the control's
// size, which the browser fetches like an image's picture. Series fed by a
// table or query of the page read its records again when that data set
// changes, and the picture is drawn anew on the next render.

#include "controls/chart_image.h"
#include "model/kinds/chart_data_set.h"
#include "platform/data_set.h"
#include "web/web_data.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>

namespace {

class TWebDBChart final : public TWebDataControl {
public:
    using TWebDataControl::TWebDataControl;
    void BindDataSources(const TDataSourceFinder& find) override {
        find_ = find;
        for (const TChartSeries& series : b().Series) {
            if (series.DataSourceType == dstDataString || series.DataSourceType > dstCalculated) continue;
            TDataSource* source = find(series.DataSetName);
            if (!source) continue;
            connect(source, &TDataSource::DataChange, this, [this] { dirty_ = true; });
            connect(source, &TDataSource::StateChange, this, [this] { dirty_ = true; });
        }
        dirty_ = true;
    }
    QString PictureId() const override { return id_; }
    QByteArray PicturePng() const override { return png_; }
    // the chart's back colour: drawn again with it
    bool SetColor(TColor color) override {
        b().Color = color;
        dirty_ = true;
        return true;
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        if (dirty_) Redraw();
        w.Open("div").Attr("id", FieldName()).Attr("style", box + QStringLiteral("overflow:hidden;")).Close();
        if (!id_.isEmpty()) w.Open("img").Attr("src", QStringLiteral("/img/") + id_).Attr("alt", QString()).Close();
        w.End("div");
    }

private:
    void Redraw() const {
        dirty_ = false;
        TZxDBChartBlock& chart = b();
        LoadChartData(chart, [this](const QString& name, TChartSeries& series) {
            TDataSource* source = find_ ? find_(name) : nullptr;
            TDataSet* dataSet = source ? source->DataSet() : nullptr;
            if (!dataSet) return false;
            LoadSeriesFromDataSet(series, *dataSet, series.DataSourceType);
            return true;
        });
        const QImage image = RenderChartImage(chart, QSize(ZxObject->Width, ZxObject->Height));
        png_.clear();
        id_.clear();
        if (image.isNull()) return;
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        quint32 words[2];
        QRandomGenerator::system()->fillRange(words);
        id_ = QStringLiteral("%1%2").arg(words[0], 8, 16, QLatin1Char('0')).arg(words[1], 8, 16, QLatin1Char('0'));
    }
    TZxDBChartBlock& b() const { return static_cast<TZxDBChartBlock&>(*ZxObject->Properties); }
    TDataSourceFinder find_;
    mutable bool dirty_ = true;
    mutable QByteArray png_;
    mutable QString id_;
};

}  // namespace

std::unique_ptr<TWebControl> CreateWebChart(TZxObject& record, int index) {
    return std::make_unique<TWebDBChart>(record, index);
}
