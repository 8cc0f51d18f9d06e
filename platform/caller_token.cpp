#include "platform/caller_token.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

QString CallerSocketName(int64_t token) { return QStringLiteral("quellarium-caller-%1").arg(token); }

TCallerListener::TCallerListener(std::function<void()> onCall, QObject* parent)
    : QObject(parent), server_(std::make_unique<QLocalServer>()), onCall_(std::move(onCall)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // the process number above 24 random bits: unique among the listeners alive
    const int64_t token = (static_cast<int64_t>(QCoreApplication::applicationPid()) << 24) |
                          static_cast<int64_t>(QRandomGenerator::global()->bounded(1u << 24));
    const QString name = CallerSocketName(token);
    // a socket file left by an ended process of the same number goes first
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return;
    token_ = token;
    connect(server_.get(), &QLocalServer::newConnection, this, &TCallerListener::accept);
}

TCallerListener::~TCallerListener() = default;

int64_t TCallerListener::Token() const { return token_; }

void TCallerListener::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // the connection is the whole message
        socket->abort();
        socket->deleteLater();
        if (onCall_) onCall_();
    }
}

bool CallCaller(int64_t token, int timeoutMs) {
    if (token < 1) return false;
    QLocalSocket socket;
    socket.connectToServer(CallerSocketName(token));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}
