#pragma once
// Lays out a report page by page: the report record's bands and their
// elements over the records of the table or query the report names, with
// sub-detail bands over theirs. Pure: records come through IReportRecords,
// pages go out as display lists, and nothing here touches a widget.

#include "model/records.h"
#include "report/display_list.h"
#include "report/record_source.h"
#include "platform/datetime.h"

#include <QtCore/QSize>
#include <functional>
#include <memory>

struct TReportContext {
    // The records of the table or query object of that name; null when none.
    std::function<IReportRecords*(const QString& name)> DataSet;
    // The look of the chart or panel of the page a container names, at the
    // given size in pixels; a null image when the object is none of them.
    std::function<QImage(const QString& objectName, QSize size)> PaintContainer;
    // Date and time printed by system-data elements; 0 takes the clock.
    TDateTime Now = 0;
    // The height in pixels of an empty title band printed before all others
    // (a player gives every report one of 1 pixel); 0: none.
    int TitleBandPixels = 0;
};

class TReportGenerator {
public:
    TReportGenerator(const TZxObject& report, TReportContext context);
    ~TReportGenerator();
    TReportGenerator(const TReportGenerator&) = delete;
    TReportGenerator& operator=(const TReportGenerator&) = delete;

    // The next page; false when every page was given or after Cancel.
    bool NextPage(TReportPage& page);
    // Stops a generation still running; the pages given so far stay valid.
    void Cancel();
    bool Finished() const;
    int PagesGenerated() const;
    // How far the report's records are, 0 to 100.
    int Progress() const;
    // Why the report's page cannot take anything (its paper size is 0, or
    // its margins leave no room); empty when it can. Such a report still
    // gives one empty page; printing, previewing and exporting it fail with
    // this message instead.
    QString PageFault() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// Every page at once.
std::vector<TReportPage> GenerateReport(const TZxObject& report, const TReportContext& context);
