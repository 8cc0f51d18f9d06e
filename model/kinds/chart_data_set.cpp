#include "model/kinds/chart_data_set.h"

#include "platform/data_set.h"
#include "platform/datetime.h"

#include <QtCore/QDateTime>

namespace {
// A value as a chart number: numbers as they are, date-times as their day
// number; false for anything else (null, text).
bool chartNumber(const QVariant& value, double& out) {
    if (value.isNull()) return false;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: out = QDateTimeToDateTime(value.toDateTime()); return true;
    case QMetaType::QDate: out = QDateTimeToDateTime(value.toDate().startOfDay()); return true;
    case QMetaType::QString: return false;
    default: {
        bool ok = false;
        out = value.toDouble(&ok);
        return ok;
    }
    }
}

TField* field(const TDataSet& dataSet, const QString& name) {
    return name.trimmed().isEmpty() ? nullptr : dataSet.FindField(name.trimmed());
}
} // namespace

void LoadSeriesFromDataSet(TChartSeries& series, const TDataSet& dataSet, uint8_t sourceType) {
    if (!dataSet.Active()) return;
    const TChartSeriesCommon& c = series.Common();
    if (sourceType == dstSingleRecord) {
        if (dataSet.RecNo() <= 0) return;
        int position = 0;
        for (const QString& name : c.YValueSource.split(u';', Qt::SkipEmptyParts)) {
            TField* f = field(dataSet, name);
            double y = 0;
            if (!f || !chartNumber(f->Value(), y)) continue;
            series.AddPoint({double(position++), y, f->FieldName(), clTeeColor});
        }
        return;
    }
    TField* yField = field(dataSet, c.YValueSource);
    if (!yField) return;
    TField* xField = field(dataSet, c.XValueSource);
    TField* labelField = field(dataSet, c.XLabelsSource);
    const int count = dataSet.RecordCount();
    for (int rec = 1; rec <= count; ++rec) {
        TChartPoint point;
        if (!chartNumber(yField->ValueAt(rec), point.Y)) continue;
        if (!xField || !chartNumber(xField->ValueAt(rec), point.X)) point.X = rec - 1;
        if (labelField) point.Label = labelField->ValueAt(rec).toString();
        series.AddPoint(point);
    }
}
