// The web engine's half of the web browser object, built as a module of its
// own and loaded on first use (see web_view.h).

#include "controls/web_view.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWebEngineWidgets/QWebEngineView>

namespace {
class WebEngineView final : public IWebView {
public:
    explicit WebEngineView(QWidget* parent) : view_(new QWebEngineView(parent)) {}
    // the view is owned by its parent widget, which may go first
    ~WebEngineView() override = default;
    QWidget* Widget() override { return view_; }
    void SetUrl(const QUrl& url) override {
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

private:
    QPointer<QWebEngineView> view_;
};
} // namespace

extern "C" Q_DECL_EXPORT IWebView* QuellCreateWebView(QWidget* parent) { return new WebEngineView(parent); }
