#pragma once
// The caller token: what the designer hands a program it starts as its
// second argument, so that the program can bring the designer forward when it
// ends. A window handle means nothing to another program on most window
// systems; the token is a positive decimal number that names a local socket
// on which the designer listens, and the program connects to it once as it
// ends.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

// The local socket a token names: "quellarium-caller-" and the number.
QString CallerSocketName(int64_t token);

// Listens on a token of its own, unique to this process and this listener,
// for as long as it lives; only programs of the same user can connect. Each
// connection runs onCall from the event loop. The socket is a Unix-domain
// socket in the temporary folder, made with the system's own calls: Qt's
// local sockets would link the whole network library into every start-up.
class TCallerListener final : public QObject {
public:
    explicit TCallerListener(std::function<void()> onCall, QObject* parent = nullptr);
    ~TCallerListener() override;
    // 0 when the socket could not be made.
    int64_t Token() const;

private:
    void accept();

    int fd_ = -1;
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int64_t token_ = 0;
    std::function<void()> onCall_;
};

// Connects to the listener of token once and hangs up, waiting at most
// timeoutMs; false for a token below 1 and when nobody listens on it.
bool CallCaller(int64_t token, int timeoutMs = 1000);
