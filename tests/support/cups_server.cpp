/*
 * Starts a private cupsd for the tests: after checking for the programs and for root, it writes
 * the server's configuration into a short temporary folder, forks and execs cupsd, waits for its
 * socket, then points CUPS_SERVER and LPDEST at it. The destructor ends that child with SIGTERM,
 * and with SIGKILL if it is still running after about ten seconds. Take polls lpstat and the
 * cups-pdf output folder until the queue is empty and a matching file exists, then moves that file
 * out. SharedCupsServer keeps one instance for the whole test program.
 */
#include "tests/support/cups_server.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// True only when the file opens and every byte is written; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Where cups-pdf puts the jobs of the user running the tests ("Out ${HOME}/PDF").
QString outputFolder() {
    // getpwuid can return null; the result is then an empty path, which QDir in Take treats as the
    // current folder.
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? QDir(QString::fromLocal8Bit(pw->pw_dir)).filePath(QStringLiteral("PDF")) : QString();
}

constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";
} // namespace

// Every early return leaves error_ set; pid_ stays 0 unless a child was forked, so the destructor
// only signals a real process.
TCupsServer::TCupsServer() {
    if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(QString::fromLatin1(kPpd)) ||
        !QFile::exists(QString::fromLatin1(kBackend))) {
        error_ = QStringLiteral("cups or printer-driver-cups-pdf is not installed (scripts/setup installs them)");
        return;
    }
    if (geteuid() != 0) {
        error_ = QStringLiteral("cups-pdf prints only under a print server started by root");
        // Only this case sets cannotRun_; the others are failures or missing packages.
        cannotRun_ = true;
        return;
    }
    // the socket's path must stay short
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/quell-cups-XXXXXX"));
    if (!dir_->isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    const QString root = dir_->path();
    // the filters run as the print system's own user and read the spool
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log"}) QDir(root).mkpath(QString::fromLatin1(sub));
    const QString socket = root + QStringLiteral("/cups.sock");
    const QByteArray r = root.toLocal8Bit();
    // The && chain stops at the first file that cannot be written or copied.
    const bool written =
        writeFile(root + QStringLiteral("/etc/cupsd.conf"),
                  "Listen " + socket.toLocal8Bit() +
                      "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n") &&
        writeFile(root + QStringLiteral("/etc/cups-files.conf"),
                  "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r + "/spool/tmp\nCacheDir " + r +
                      "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                      "/log/error_log\nPageLog " + r + "/log/page_log\nFileDevice No\n") &&
        writeFile(root + QStringLiteral("/etc/printers.conf"),
                  "<DefaultPrinter QuellPDF>\nInfo PDF printer of the tests\nDeviceURI cups-pdf:/\nState Idle\n"
                  "Accepting Yes\n</DefaultPrinter>\n") &&
        QFile::copy(QString::fromLatin1(kPpd), root + QStringLiteral("/etc/ppd/QuellPDF.ppd"));
    if (!written) {
        error_ = QStringLiteral("cannot write the print server's configuration");
        return;
    }
    // started by hand rather than as a QProcess: the server outlives the
    // application object, to the end of the test program
    const QByteArray program = "/usr/sbin/cupsd";
    const QByteArray conf = (root + QStringLiteral("/etc/cupsd.conf")).toLocal8Bit();
    const QByteArray files = (root + QStringLiteral("/etc/cups-files.conf")).toLocal8Bit();
    const QByteArray output = (root + QStringLiteral("/log/cupsd.out")).toLocal8Bit();
    // -f keeps cupsd in the foreground, so pid_ is the server itself and waitpid sees it end; -c
    // and -s name the two configuration files written above.
    char* const argv[] = {const_cast<char*>("cupsd"), const_cast<char*>("-f"), const_cast<char*>("-c"),
                          const_cast<char*>(conf.constData()), const_cast<char*>("-s"),
                          const_cast<char*>(files.constData()), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
        // the server ends with the test program, even when that is killed
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // a clean start: no signal blocked or ignored from the test program
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
        // Closes every inherited descriptor from 3 to 1023, so the server holds none of the test
        // program's files or sockets.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        // The server's stdout and stderr go to log/cupsd.out, which Log() reads back.
        const int out = open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(program.constData(), argv, environ);
        // Reached only if execve fails; _exit skips the parent's atexit handlers and destructors
        // in the child.
        _exit(127);
    }
    if (pid_ < 0) {
        pid_ = 0;
        error_ = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    // the socket appears once the server listens
    const QDeadlineTimer deadline(20000);
    // Polls every 50 ms and stops when the socket appears, when 20 s pass, or when the child has
    // exited (waitpid returns nonzero and reaps it).
    while (!QFile::exists(socket) && !deadline.hasExpired() && waitpid(pid_, nullptr, WNOHANG) == 0)
        QThread::msleep(50);
    if (!QFile::exists(socket)) {
        error_ = QStringLiteral("cupsd did not listen: ") + Log();
        return;
    }
    // Set only after the socket exists, so the print system never sees a server that is not
    // listening.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // a default of the user's own (lpoptions) must not win over the server's
    qputenv("LPDEST", "QuellPDF");
}

TCupsServer::~TCupsServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // 200 tries of 50 ms each give the server about 10 s to stop before SIGKILL.
    for (int i = 0; i < 200; ++i) {
        // Returns nonzero once the child has exited, or with -1 if it was already reaped, and
        // either ends the wait.
        if (waitpid(pid_, nullptr, WNOHANG) != 0) return;
        QThread::msleep(50);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

QString TCupsServer::Log() const {
    if (!dir_) return {};
    QString log;
    // Both logs are joined in this order; a file that cannot be opened adds nothing.
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
        QFile f(dir_->filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::ReadOnly)) log += QString::fromLocal8Bit(f.readAll());
    }
    return log;
}

bool TCupsServer::Take(const QString& title, const QString& target, int timeoutMs) {
    const QDir out(outputFolder());
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // cups-pdf writes the file in place: it is whole once no job is left in the queue
        QProcess queue;
        queue.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), PrinterName()});
        // The queue counts as idle only if lpstat finishes within 10 s, exits with 0 and prints
        // nothing.
        const bool idle = queue.waitForFinished(10000) && queue.exitCode() == 0 && queue.readAll().trimmed().isEmpty();
        // Any file whose name starts with title matches, and the first entry of the listing is
        // taken.
        const QStringList found = out.entryList({title + u'*'}, QDir::Files);
        if (idle && !found.isEmpty()) {
            const QString path = out.filePath(found.first());
            // The target is removed first because QFile::rename does not overwrite an existing
            // file.
            QFile::remove(target);
            // Rename fails across file systems, for example from the home folder to a temporary
            // one, so the file is then copied and the original removed.
            return QFile::rename(path, target) || (QFile::copy(path, target) && QFile::remove(path));
        }
        // The deadline is checked only after an attempt, so even a timeoutMs of 0 polls once.
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
}

TCupsServer& SharedCupsServer() {
    // A function-local static is built at the first call and destroyed at program exit, and its
    // destructor then stops the server.
    static TCupsServer server;
    return server;
}
