/*
 * Reaches printing only through the print module, which the module loader loads on first call, so
 * this side never links Qt's print support.
 */
#include "platform/printing.h"

#include "platform/module_loader.h"

#include <QtGui/QPagedPaintDevice>

std::unique_ptr<IPrinting> LoadPrinting(QString* error) {
    return CreateFromModule<IPrinting>(kPrintModule, kCreatePrintingSymbol, error);
}

std::unique_ptr<QPagedPaintDevice> OpenPrintJob(const QString& name, const QString& title, const QString& noPrinter,
                                                QString& error) {
    const std::unique_ptr<IPrinting> printing = LoadPrinting(&error);
    if (!printing) return nullptr;
    std::unique_ptr<QPagedPaintDevice> printer = printing->OpenPrinter(name, title);
    // A failed load has already filled error.
    if (!printer) error = noPrinter;
    return printer;
}
