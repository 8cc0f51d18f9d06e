// The print module: the printing services on Qt's print support, in a library
// of its own and loaded on first use (see printing.h).

#include "platform/printing.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace {
// The IPrinting handed out by the exported factory. It holds no state, and each call asks Qt's
// printer queries directly.
class QtPrinting final : public IPrinting {
public:
    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }

    std::unique_ptr<QPagedPaintDevice> OpenPrinter(const QString& name, const QString& title) const override {
        // An unknown name gives a null QPrinterInfo, so the caller gets no job at all instead of
        // output on another printer.
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        if (info.isNull()) return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setDocName(title);
        return printer;
    }

    bool ChoosePrinter(const QString& caption, QWidget* parent, QString& printerName) const override {
        // The dialog edits a scratch QPrinter. Only its chosen name is copied back, and cancelling
        // leaves printerName as passed.
        QPrinter printer;
        if (!printerName.isEmpty()) printer.setPrinterName(printerName);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(caption);
        if (dialog.exec() != QDialog::Accepted) return false;
        printerName = printer.printerName();
        return true;
    }
};
} // namespace

// C linkage keeps the exported name equal to kCreatePrintingSymbol, and the caller owns the
// returned object.
extern "C" Q_DECL_EXPORT IPrinting* QuellCreatePrinting() { return new QtPrinting; }
