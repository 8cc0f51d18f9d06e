#pragma once
// The web browser object's page view, from the web engine module (see
// module_loader.h).

#include <QtCore/QString>

#include <functional>
#include <memory>

class QUrl;
class QWidget;

// What a browser asks of its page view.
class IWebView {
public:
    virtual ~IWebView() = default;
    // the view's widget, a child of the parent it was made with
    virtual QWidget* Widget() = 0;
    virtual void SetUrl(const QUrl& url) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
    // Called with the reason when the engine cannot show pages any more (its
    // page process ended or could not start).
    virtual void SetFailureHandler(std::function<void(const QString& why)> handler) = 0;
};

inline constexpr char kWebViewModule[] = "libquell_webview.so";
inline constexpr char kCreateWebViewSymbol[] = "QuellCreateWebView";

// A new view as a child of parent; null (and why, in error) when the module
// cannot be loaded or the engine cannot start (its helper program missing).
// Run as root, where the engine's sandbox cannot start, the engine starts
// with its sandbox off, and says so once in the log.
std::unique_ptr<IWebView> CreateWebView(QWidget* parent, QString* error = nullptr);
