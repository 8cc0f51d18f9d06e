#include "platform/caller_token.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// The socket file of a name, in the temporary folder.
QByteArray socketPath(const QString& name) { return QFile::encodeName(QDir(QDir::tempPath()).filePath(name)); }

// An address for path; false when the path does not fit one.
bool addressOf(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}
} // namespace

QString CallerSocketName(int64_t token) { return QStringLiteral("quellarium-caller-%1").arg(token); }

TCallerListener::TCallerListener(std::function<void()> onCall, QObject* parent)
    : QObject(parent), onCall_(std::move(onCall)) {
    // the process number above 24 random bits: unique among the listeners alive
    const int64_t token = (static_cast<int64_t>(QCoreApplication::applicationPid()) << 24) |
                          static_cast<int64_t>(QRandomGenerator::global()->bounded(1u << 24));
    const QByteArray path = socketPath(CallerSocketName(token));
    // The socket is bound in a folder only this user can enter, made readable
    // and writable by this user alone, and then moved to its name: nobody
    // else can connect to it at any moment.
    const QTemporaryDir privateDir(QDir(QDir::tempPath()).filePath(QStringLiteral("quellarium-caller-XXXXXX")));
    if (!privateDir.isValid()) return;
    const QByteArray bound = QFile::encodeName(privateDir.filePath(QStringLiteral("s")));
    sockaddr_un address, named;
    if (!addressOf(bound, address) || !addressOf(path, named)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(bound.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    // a socket file left by an ended process of the same number goes first
    ::unlink(path.constData());
    if (::rename(bound.constData(), path.constData()) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    path_ = QFile::decodeName(path);
    token_ = token;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TCallerListener::accept);
}

TCallerListener::~TCallerListener() {
    notifier_.reset();
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(QFile::encodeName(path_).constData());
}

int64_t TCallerListener::Token() const { return token_; }

void TCallerListener::accept() {
    for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR) continue;
            return;  // nothing more waiting
        }
        // the connection is the whole message
        ::close(connection);
        if (onCall_) onCall_();
    }
}

bool CallCaller(int64_t token, int timeoutMs) {
    if (token < 1) return false;
    sockaddr_un address;
    if (!addressOf(socketPath(CallerSocketName(token)), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // a connection to a listener whose queue is full waits for room, for at
    // most the send timeout
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int rc;
    do rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
}
