// The web engine's half of the web browser object, built as a module of its
// own and loaded on first use (see web_view.h).

#include "controls/web_view.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>

namespace {
// Puts a web engine view behind IWebView; the view belongs to its parent widget, not to this
// object.
class WebEngineView final : public IWebView {
public:
    explicit WebEngineView(QWidget* parent) : view_(new QWebEngineView(parent)) {}
    // the view is owned by its parent widget, which may go first
    ~WebEngineView() override = default;
    QWidget* Widget() override { return view_; }
    void SetUrl(const QUrl& url) override {
        // Each call first checks view_, so once the parent has deleted the view the call does
        // nothing.
        if (view_) view_->setUrl(url);
    }
    void Back() override {
        if (view_) view_->back();
    }
    void Forward() override {
        if (view_) view_->forward();
    }
    void Reload() override {
        if (view_) view_->reload();
    }
    void Stop() override {
        if (view_) view_->stop();
    }
    void SetFailureHandler(std::function<void(const QString&)> handler) override {
        if (!view_) return;
        // The view is the connection's context, so the handler stops being called when the view is
        // destroyed.
        QObject::connect(view_->page(), &QWebEnginePage::renderProcessTerminated, view_,
                         [handler = std::move(handler)](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                             // A normal end of the page process is not a failure, so the handler
                             // is not called.
                             if (status == QWebEnginePage::NormalTerminationStatus) return;
                             // Any status other than crashed or killed reads as ended with an
                             // error.
                             const char* how = status == QWebEnginePage::CrashedTerminationStatus  ? "crashed"
                                               : status == QWebEnginePage::KilledTerminationStatus ? "was killed"
                                                                                                   : "ended with an error";
                             // For example, a crash with code 1 gives "The web engine's page
                             // process crashed (exit code 1)."
                             handler(QStringLiteral("The web engine's page process %1 (exit code %2).")
                                         .arg(QString::fromLatin1(how))
                                         .arg(code));
                         });
    }

private:
    // Reads null once the parent widget has deleted the view.
    QPointer<QWebEngineView> view_;
};
} // namespace

// C linkage keeps the name unmangled, so the loader can look it up as kCreateWebViewSymbol; the
// caller owns the returned object.
extern "C" Q_DECL_EXPORT IWebView* QuellCreateWebView(QWidget* parent) { return new WebEngineView(parent); }
