#include "tests/support/pg_server.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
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
        if (start()) {
            started_ = true;
            error_.clear();
        }
    }
}

// The server runs under a shell that watches over it: when this program
// ends in any way (also killed, or stopped at a timeout) the shell is told
// by the system (the parent-death signal), shuts the server down at once and
// removes its folder; should the shell itself be killed, the server is told
// the same way and shuts down. The signal comes when the thread that started
// the server ends: servers are started on the main thread.
bool TPgServer::start() {
    static const QString watch = QStringLiteral(
        "setpriv --pdeathsig QUIT -- \"$1\" -D \"$2\" -h 127.0.0.1 -p \"$3\" -k \"$4\" -F & pid=$!\n"
        "trap 'kill -QUIT $pid 2>/dev/null; wait $pid; rm -rf \"$4\"; exit 0' TERM\n"
        "wait $pid\n");
    QStringList command;
    if (asPostgres_)
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=postgres") << QStringLiteral("--regid=postgres")
                << QStringLiteral("--init-groups") << QStringLiteral("--");
    command << QStringLiteral("setpriv") << QStringLiteral("--pdeathsig=TERM") << QStringLiteral("--") << QStringLiteral("sh")
            << QStringLiteral("-c") << watch << QStringLiteral("sh") << binDir_ + QStringLiteral("/postgres") << dataDir_
            << QString::number(port_) << dir_->path();
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::MergedChannels);
    const QString log = dir_->filePath(QStringLiteral("log"));
    server_->setStandardOutputFile(log, QIODevice::Append);
    server_->start(command.takeFirst(), command);
    if (!server_->waitForStarted(10000)) {
        error_ = QStringLiteral("the server could not be started: ") + server_->errorString();
        server_.reset();
        return false;
    }
    // ready once the server says so in its pid file, as pg_ctl waits for it
    const QString pidFile = dataDir_ + QStringLiteral("/postmaster.pid");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && server_->state() == QProcess::Running) {
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = f.readAll().split('\n');
            if (lines.size() > 7 && lines[7].trimmed() == "ready") return true;
        }
        server_->waitForFinished(50);
    }
    QFile f(log);
    error_ = QStringLiteral("the server did not start: ") +
             (f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString());
    stop();
    return false;
}

void TPgServer::stop() {
    if (!server_) return;
    // the watching shell shuts the server down
    server_->terminate();
    if (!server_->waitForFinished(60000)) {
        server_->kill();
        server_->waitForFinished(5000);
    }
    server_.reset();
}

TPgServer::~TPgServer() { stop(); }

TPgServer& SharedPgServer() {
    static TPgServer server;
    return server;
}
