#pragma once
// The PDF reader object's page view, from the PDF module (see
// module_loader.h).

#include <QtCore/QString>

#include <memory>

class QWidget;

class IPdfView {
public:
    virtual ~IPdfView() = default;
    // the view's widget (all pages, one under another), a child of the parent
    // it was made with
    virtual QWidget* Widget() = 0;
    // Shows the file; a missing or unreadable file shows no pages.
    virtual void Load(const QString& path) = 0;
    virtual int PageCount() const = 0;
};

inline constexpr char kPdfViewModule[] = "libquell_pdfview.so";
inline constexpr char kCreatePdfViewSymbol[] = "QuellCreatePdfView";

// A new view as a child of parent; null (and why, in error) when the module
// cannot be loaded.
std::unique_ptr<IPdfView> CreatePdfView(QWidget* parent, QString* error = nullptr);
