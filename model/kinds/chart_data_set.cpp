#include "model/kinds/chart_data_set.h"

#include "model/kinds/chart_calculation.h"
#include "platform/data_set.h"
#include "platform/decimal_text.h"
#include "platform/field_number.h"

#include <optional>

namespace {
TField* field(const TDataSet& dataSet, const QString& name) {
    return name.trimmed().isEmpty() ? nullptr : dataSet.FindField(name.trimmed());
}

// A whole number or an exact decimal as its plain decimal, for grouping,
// ordering and summing digit for digit; nothing for any other value.
std::optional<QString> exactNumber(const TField* f, const QVariant& value, bool wholeToo) {
    if (!f || !(IsExactDecimalType(f->DataType()) || (wholeToo && IsWholeNumberType(f->DataType())))) return std::nullopt;
    const std::optional<TFieldNumber> n = FieldNumber(f->DataType(), value);
    if (!n) return std::nullopt;
    if (const qlonglong* whole = std::get_if<qlonglong>(&*n)) return DecimalOf(*whole);
    if (const QString* plain = std::get_if<QString>(&*n)) return *plain;
    return std::nullopt;
}

void loadCurrentRecord(TChartSeries& series, const TDataSet& dataSet) {
    if (dataSet.RecNo() <= 0) return;
    int position = 0;
    for (const QString& name : series.Common().YValueSource.split(u';', Qt::SkipEmptyParts)) {
        TField* f = field(dataSet, name);
        double y = 0;
        if (!f || !ChartNumber(f->NumberOf(f->Value()), y)) continue;
        series.AddPoint({double(position++), y, f->FieldName(), clTeeColor});
    }
}
} // namespace

void LoadSeriesFromDataSet(TChartSeries& series, const TDataSet& dataSet, uint8_t sourceType) {
    if (!dataSet.Active()) return;
    if (sourceType == dstSingleRecord) {
        loadCurrentRecord(series, dataSet);
        return;
    }
    const TChartSeriesCommon& c = series.Common();
    // a source that names a field is that field, whatever its text
    TChartFunction function = TChartFunction::None;
    QString yName = c.YValueSource;
    TField* yField = field(dataSet, yName);
    if (!yField && ReadChartSummary(c.YValueSource, function, yName)) yField = field(dataSet, yName);
    if (!yField) return;
    TChartGroupBy groupBy = TChartGroupBy::Field;
    QString labelName = c.XLabelsSource;
    TField* labelField = field(dataSet, labelName);
    if (!labelField) {
        if (!ReadChartGrouping(c.XLabelsSource, groupBy, labelName)) return;
        labelField = field(dataSet, labelName);
    }
    // the records are read once, in order, so that records other programs
    // add or remove meanwhile shift none of the others
    if (function == TChartFunction::None && groupBy == TChartGroupBy::Field) {
        TField* xField = field(dataSet, c.XValueSource);
        dataSet.ForEachRecord([&](int index) {
            TChartPoint point;
            if (!ChartNumber(yField->NumberOf(yField->Value()), point.Y)) return;
            if (!xField || !ChartNumber(xField->NumberOf(xField->Value()), point.X)) point.X = index;
            if (labelField) point.Label = labelField->Value().toString();
            series.AddPoint(point);
        });
        return;
    }
    // grouped or summed: a group field that is not there gives nothing
    if (!labelName.trimmed().isEmpty() && !labelField) return;
    std::vector<TChartRecord> records;
    dataSet.ForEachRecord([&](int) {
        TChartRecord record;
        record.Key = labelField ? labelField->Value() : QVariant();
        if (const std::optional<QString> key = exactNumber(labelField, record.Key, true)) {
            record.Key = *key;
            record.ExactKey = true;
        }
        const QVariant y = yField->Value();
        const std::optional<QString> value = exactNumber(yField, y, false);
        record.Value = value ? QVariant(*value) : yField->NumberOf(y);
        record.ExactValue = value.has_value();
        records.push_back(std::move(record));
    });
    for (const TChartPoint& point : CalculateChartPoints(records, groupBy, function)) series.AddPoint(point);
}
