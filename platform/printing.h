#pragma once
// Printing: the printers installed, a print job on one of them and the dialog
// that picks one. The print support library behind them lives in a module of
// its own ("libquell_print.so", see module_loader.h), loaded the first time
// something prints or asks for the printers, so that a start-up does not load
// it.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QPagedPaintDevice;
class QWidget;

class IPrinting {
public:
    virtual ~IPrinting() = default;
    // the default printer's name; empty when no printer is installed
    virtual QString DefaultPrinterName() const = 0;
    virtual QStringList PrinterNames() const = 0;
    // A print job titled title on the printer named (the default printer when
    // the name is empty), at the printer's high resolution; null when there is
    // no such printer. The job is sent when the device is destroyed.
    virtual std::unique_ptr<QPagedPaintDevice> OpenPrinter(const QString& name, const QString& title) const = 0;
    // The print dialog over parent, titled caption, on printerName (the
    // default printer when empty); true, with the printer chosen in
    // printerName, when the user accepts it. Needs the GUI application.
    virtual bool ChoosePrinter(const QString& caption, QWidget* parent, QString& printerName) const = 0;
};

inline constexpr char kPrintModule[] = "libquell_print.so";
inline constexpr char kCreatePrintingSymbol[] = "QuellCreatePrinting";

// The printing services; null (and why, in error) when the print module
// cannot be loaded.
std::unique_ptr<IPrinting> LoadPrinting(QString* error = nullptr);

// A print job titled title on the named printer (empty: the default one);
// null, with the reason in error (noPrinter when there is no such printer),
// when none can be opened. The job is sent when the device is destroyed.
std::unique_ptr<QPagedPaintDevice> OpenPrintJob(const QString& name, const QString& title, const QString& noPrinter,
                                                QString& error);
