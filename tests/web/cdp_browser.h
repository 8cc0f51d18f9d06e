#pragma once
// A headless chromium driven through the DevTools protocol over a pipe
// (--remote-debugging-pipe: the browser reads commands from its fd 3 and
// writes answers to its fd 4, each a JSON text ended by a NUL byte). Every
// wait is bounded; the browser is ended by its process id.

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <optional>
#include <vector>
#include <sys/types.h>

class TCdpBrowser {
public:
    TCdpBrowser() = default;
    ~TCdpBrowser();
    TCdpBrowser(const TCdpBrowser&) = delete;
    TCdpBrowser& operator=(const TCdpBrowser&) = delete;

    // Starts the browser on url and attaches to its page; false (with Error
    // set) when it does not come up within the time limit.
    bool Start(const QString& executable, const QString& url);
    // A command of the page session; its result, nothing on an error or
    // when no answer comes in time.
    std::optional<QJsonObject> Send(const QString& method, const QJsonObject& params = {});
    // The value of a script evaluated in the page.
    std::optional<QJsonValue> Evaluate(const QString& expression);
    // Waits until the script gives true; false after timeoutMs.
    bool WaitFor(const QString& expression, int timeoutMs);
    // A real mouse click at the centre of the element with that id.
    bool ClickElement(const QString& id);
    // The page as a PNG image, its tab brought to the front.
    QByteArray Screenshot();
    // Opens url in a second tab of the same browser (and its cookies) and
    // waits until the tab's document has that title; false after timeoutMs.
    bool OpenTab(const QString& url, const QString& title, int timeoutMs);
    // Makes the page commands go to a tab and brings it to the front: 0 the
    // first, then the tabs OpenTab opened in order; false for no such tab.
    bool SwitchTab(int tab);
    // The value of the browser's cookie of that name for url (HttpOnly ones
    // too); empty when there is none.
    QString Cookie(const QString& url, const QString& name);

    QString Error;

private:
    std::optional<QJsonObject> Call(const QString& method, const QJsonObject& params, bool onPage);
    bool Write(const QJsonObject& message);
    std::optional<QJsonObject> Read(int timeoutMs);

    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    int nextId_ = 1;
    QString sessionId_;
    std::vector<QString> tabs_;  // the page session of each tab
    QByteArray buffer_;
    QTemporaryDir profile_;
};
