#pragma once
// A data set as the rest of the system sees it (open state and record count)
// and the data source that data-aware controls, charts and reports bind to.
// Table and query objects provide the concrete data sets over Qt SQL.

#include <QtCore/QObject>
#include <QtCore/QPointer>

class TDataSet : public QObject {
public:
    using QObject::QObject;
    virtual bool Active() const = 0;
    // The number of records of an open data set; 0 when it is closed.
    virtual int RecordCount() const = 0;
};

class TDataSource {
public:
    // The data set the source shows; empty when none or when it was freed.
    QPointer<TDataSet> DataSet;
};
