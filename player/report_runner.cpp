#include "player/report_runner.h"

#include "model/action_error.h"
#include "controls/report_controls.h"
#include "model/globals.h"
#include "model/kinds/report.h"
#include "report/data_set_records.h"
#include "report/report_painter.h"
#include "platform/dialogs.h"
#include "platform/printing.h"
#include "player/page_form_base.h"
#include "player/report_preview.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <functional>
#include <map>
#include <memory>

namespace {
// The report's control, which keeps the printer chosen for it.
TZxReport* reportControl(const TZxObject& report) { return dynamic_cast<TZxReport*>(ObjectControlOf(report)); }
} // namespace

QImage PaintContainedObject(TPageFormBase& page, const QString& objectName, QSize size) {
    const TZxObject* object = page.GetZxObjectFromName(objectName);
    if (!object || (object->ObjectType != otDBChart && object->ObjectType != otPanel)) return QImage();
    TObjectControl* control = ObjectControlOf(*object);
    if (!control) return QImage();
    // opaque: the white paper under the control (a picture with an alpha
    // channel costs printers a transparency group, which some print paths
    // flatten with the page's text)
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // the control with its children, at its own size, clipped to the element
    control->Widget()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

TReportContext PageReportContext(TPageFormBase& page) {
    TReportContext context;
    // a page form that is a QObject may go away while a preview still runs
    QObject* owner = dynamic_cast<QObject*>(&page);
    // one guard shared by both lookups (copies of the guard itself into each
    // lookup draw a false use-after-free warning from GCC's optimiser)
    const auto alive = std::make_shared<const QPointer<QObject>>(owner);
    const bool guarded = owner != nullptr;
    // the records of the page's table and query objects, one cursor per name
    auto cursors = std::make_shared<std::map<QString, std::unique_ptr<TDataSetRecords>>>();
    context.DataSet = [&page, alive, guarded, cursors](const QString& name) -> IReportRecords* {
        if (guarded && !*alive) return nullptr;
        TDataSource* source = page.GetDataSourceFromName(name);
        TDataSet* dataSet = source ? source->DataSet() : nullptr;
        if (!dataSet) return nullptr;
        auto& cursor = (*cursors)[name];
        if (!cursor) cursor = std::make_unique<TDataSetRecords>(dataSet);
        return cursor.get();
    };
    context.PaintContainer = [&page, alive, guarded](const QString& name, QSize size) {
        return guarded && !*alive ? QImage() : PaintContainedObject(page, name, size);
    };
    // a player gives every report a title band one pixel high
    context.TitleBandPixels = IsDesigner ? 0 : 1;
    return context;
}

namespace {
// The title of a report's print job: its report title, else its name.
QString reportJobTitle(const TZxObject& report) {
    const auto* block = dynamic_cast<const TZxReportBlock*>(report.Properties.get());
    return block && !block->ReportTitle.isEmpty() ? block->ReportTitle : report.ObjectName;
}

const QString kNoPrinter = QStringLiteral("There is no printer installed.");

QString reportPrinterName(const TZxObject& report) {
    const TZxReport* control = reportControl(report);
    return control ? control->PrinterName : QString();
}

// Prints the pages that next gives until it gives none.
bool printPages(const std::function<bool(TReportPage&)>& next, QPagedPaintDevice& printer) {
    QPainter painter;
    TReportPage page;
    bool first = true;
    while (next(page)) {
        printer.setPageSize(QPageSize(page.Size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (first) {
            if (!painter.begin(&printer)) return false;
        } else if (!printer.newPage()) {
            return false;
        }
        first = false;
        painter.resetTransform();
        painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
        PaintReportPage(painter, page);
    }
    return !painter.isActive() || painter.end();
}
} // namespace

void PreviewPageReport(TPageFormBase& page, const TZxObject& report) {
    auto generator = std::make_unique<TReportGenerator>(report, PageReportContext(page));
    if (const QString fault = generator->PageFault(); !fault.isEmpty()) return RaiseActionError(fault);
    TRepPreviewForm* preview = ShowReportPreview(std::move(generator));
    // its Print button prints on the report's printer, under the report's title
    preview->PrintPages = [printer = reportPrinterName(report), title = reportJobTitle(report)](
                              const std::vector<TReportPage>& pages, QString& error) {
        return PrintReportPageList(pages, printer, title, error);
    };
    // the report's records go with its page
    if (auto* owner = dynamic_cast<QObject*>(&page))
        QObject::connect(owner, &QObject::destroyed, preview, [preview] { preview->Abandon(); });
}

void PrintReportPages(TReportGenerator& generator, QPagedPaintDevice& printer) {
    if (const QString fault = generator.PageFault(); !fault.isEmpty()) return RaiseActionError(fault);
    if (!printPages([&](TReportPage& page) { return generator.NextPage(page); }, printer))
        RaiseActionError(QStringLiteral("The report could not be printed."));
}

bool PrintReportPageList(const std::vector<TReportPage>& pages, const QString& printerName, const QString& title,
                         QString& error) {
    const std::unique_ptr<QPagedPaintDevice> printer = OpenPrintJob(printerName, title, kNoPrinter, error);
    if (!printer) return false;
    size_t next = 0;
    if (!printPages([&](TReportPage& page) { return next < pages.size() && (page = pages[next++], true); }, *printer)) {
        error = QStringLiteral("The report could not be printed.");
        return false;
    }
    return true;
}

void PrintPageReport(TPageFormBase& page, const TZxObject& report) {
    TReportGenerator generator(report, PageReportContext(page));
    // checked before a print job is opened for nothing
    if (const QString fault = generator.PageFault(); !fault.isEmpty()) return RaiseActionError(fault);
    QString error;
    const std::unique_ptr<QPagedPaintDevice> printer =
        OpenPrintJob(reportPrinterName(report), reportJobTitle(report), kNoPrinter, error);
    if (!printer) {
        RaiseActionError(error);
        return;
    }
    PrintReportPages(generator, *printer);
}

void PageReportPrinterSetup(const TZxObject& report) {
    QString error;
    const std::unique_ptr<IPrinting> printing = LoadPrinting(&error);
    if (!printing) {
        RaiseActionError(error);
        return;
    }
    TZxReport* control = reportControl(report);
    TPrinterSetupRequest request;
    if (control) request.PrinterName = control->PrinterName;
    if (request.PrinterName.isEmpty()) request.PrinterName = printing->DefaultPrinterName();
    request.PrinterNames = printing->PrinterNames();
    QString chosen = request.PrinterName;
    if (Dialogs().PrinterSetup(request, chosen) && control) control->PrinterName = chosen;
}
