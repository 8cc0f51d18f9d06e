/*
 * Creates the web and PDF views through factory functions resolved at run time from their modules.
 */
#include "model/controls/web_view.h"
#include "model/controls/module_loader.h"
#include "model/controls/pdf_view.h"

std::unique_ptr<IWebView> CreateWebView(QWidget* parent, QString* error) {
    const auto create = reinterpret_cast<CreateWebViewFunction>(ResolveModuleSymbol(kWebViewModule, kCreateWebViewSymbol, error));
    // When no factory is resolved, the result is an empty pointer. The error text is whatever
    // ResolveModuleSymbol reports.
    return std::unique_ptr<IWebView>(create ? create(parent) : nullptr);
}

std::unique_ptr<IPdfView> CreatePdfView(QWidget* parent, QString* error) {
    const auto create = reinterpret_cast<CreatePdfViewFunction>(ResolveModuleSymbol(kPdfViewModule, kCreatePdfViewSymbol, error));
    return std::unique_ptr<IPdfView>(create ? create(parent) : nullptr);
}
