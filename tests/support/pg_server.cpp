#include "tests/support/pg_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The newest installed server's programs (Debian keeps them per version).
QString serverBinDir() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb"))) return bin;
    }
    return {};
}

// A port on 127.0.0.1 that nothing listens on right now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}
} // namespace

bool TPgServer::run(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (asPostgres_)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                       binDir_ + u'/' + program} + arguments);
    else
        p.start(binDir_ + u'/' + program, arguments);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(2000);
        }
        error_ = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
        return false;
    }
    return true;
}

TPgServer::TPgServer() {
    binDir_ = serverBinDir();
    if (binDir_.isEmpty()) {
        error_ = QStringLiteral("no PostgreSQL server installed (scripts/setup installs it)");
        return;
    }
    dir_ = std::make_unique<QTemporaryDir>();
    if (!dir_->isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    asPostgres_ = geteuid() == 0;
    dataDir_ = dir_->filePath(QStringLiteral("data"));
    const QString pwFile = dir_->filePath(QStringLiteral("pw"));
    {
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("cannot write the password file");
            return;
        }
        f.write(Password().toUtf8());
    }
    if (asPostgres_) {
        // the server's user must own its folder
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), dir_->path()});
        QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), dataDir_, QStringLiteral("-U"), User(), QStringLiteral("--pwfile=") + pwFile,
              QStringLiteral("-A"), QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--no-sync")},
             120000))
        return;
    for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
        port_ = freePort();
        const QString options = QStringLiteral("-h 127.0.0.1 -p %1 -k %2 -F").arg(port_).arg(dir_->path());
        if (run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), dataDir_, QStringLiteral("-o"), options, QStringLiteral("-l"),
                 dir_->filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                 QStringLiteral("start")},
                90000)) {
            started_ = true;
            error_.clear();
        }
    }
}

TPgServer::~TPgServer() {
    if (started_)
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), dataDir_, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
             QStringLiteral("stop")},
            60000);
}

TPgServer& SharedPgServer() {
    static TPgServer server;
    return server;
}
