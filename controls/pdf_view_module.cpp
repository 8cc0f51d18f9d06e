// The PDF renderer's half of the PDF reader object, built as a module of its
// own and loaded on first use (see module_loader.h).

#include "controls/pdf_view.h"

#include <QtCore/QPointer>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>

namespace {
class PdfView final : public IPdfView {
public:
    explicit PdfView(QWidget* parent) : view_(new QPdfView(parent)) {
        view_->setDocument(&document_);
        view_->setPageMode(QPdfView::PageMode::MultiPage);
        view_->setFocusPolicy(Qt::NoFocus);
    }
    // the view is owned by its parent widget; it must not show the document
    // once this goes
    ~PdfView() override {
        if (view_) view_->setDocument(nullptr);
    }
    QWidget* Widget() override { return view_; }
    void Load(const QString& path) override { document_.load(path); }
    int PageCount() const override { return document_.pageCount(); }

private:
    QPdfDocument document_;
    QPointer<QPdfView> view_;
};
} // namespace

extern "C" Q_DECL_EXPORT IPdfView* QuellCreatePdfView(QWidget* parent) { return new PdfView(parent); }
