#pragma once
// A report's record cursor over a data set of the data layer: the records of
// a page's table or query object. A closed data set has no records.

#include "report/record_source.h"
#include "platform/data_set.h"

#include <QtCore/QPointer>

class TDataSetRecords final : public IReportRecords {
public:
    explicit TDataSetRecords(TDataSet* dataSet) : dataSet_(dataSet) {}
    void First() override;
    void Next() override;
    bool Eof() const override;
    int RecordCount() const override;
    QVariant FieldValue(const QString& field) const override;

private:
    bool open() const { return dataSet_ && dataSet_->Active(); }
    QPointer<TDataSet> dataSet_;
};
