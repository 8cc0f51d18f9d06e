/*
 * Drives a forked headless browser over two pipes. Start forks and execs it, polls
 * Target.getTargets until a page target appears, and attaches to that target in flattened mode,
 * keeping its session id. Every command goes through Call, which gives it a rising id, sends it
 * with Write and reads NUL-ended messages through Read until the answer with that id arrives,
 * skipping events. Read keeps any bytes past the first NUL in buffer_, so messages split across
 * reads or joined within one are framed correctly. Page helpers send to sessionId_, which
 * SwitchTab repoints to a session that Start or OpenTab recorded in tabs_.
 */
#include "tests/web/cdp_browser.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Bounds, in milliseconds, Start's wait for a page target and each Call's wait for its answer;
// Read is given only what is left of it.
constexpr int kAnswerMs = 15000;
}

// The pipe ends are closed first, then the child gets SIGTERM and is polled 50 times at 100 ms,
// about 5 s, before SIGKILL and a blocking waitpid reap it.
TCdpBrowser::~TCdpBrowser() {
    if (toBrowser_ >= 0) ::close(toBrowser_);
    if (fromBrowser_ >= 0) ::close(fromBrowser_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // a bounded wait, then the hard way
        for (int i = 0; i < 50; ++i) {
            // With WNOHANG, waitpid returns 0 while the child still runs; only a return equal to
            // pid_ means it was reaped, and the destructor ends early.
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            QThread::msleep(100);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool TCdpBrowser::Start(const QString& executable, const QString& url) {
    // commands carries messages to the browser and answers carries them back; index 0 of each pair
    // is the read end.
    int commands[2], answers[2];
    if (::pipe(commands) != 0 || ::pipe(answers) != 0) {
        Error = QStringLiteral("no pipe");
        return false;
    }
    // The arguments are converted before fork, so the child only hands ready buffers to execv.
    const QByteArray exe = executable.toLocal8Bit();
    // Each browser gets its own profile in profile_, a temporary directory removed along with the
    // object.
    const QByteArray profile = "--user-data-dir=" + profile_.path().toLocal8Bit();
    const QByteArray page = url.toLocal8Bit();
    pid_ = ::fork();
    if (pid_ == 0) {
        // the browser's fd 3 reads commands, fd 4 writes answers
        // moved out of the way first, so neither end lands on 3 or 4 before its turn
        const int in = ::fcntl(commands[0], F_DUPFD, 100), out = ::fcntl(answers[1], F_DUPFD, 100);
        ::dup2(in, 3);
        ::dup2(out, 4);
        // Every other descriptor below 1024 is closed, including the copies at 100 or above, so
        // among those the browser keeps only 0 to 4.
        for (int fd = 5; fd < 1024; ++fd) ::close(fd);
        // If /dev/null cannot be opened, standard output and error stay inherited.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        // The page address comes last, as the address the browser opens on start;
        // --remote-debugging-pipe makes it use fds 3 and 4 set up above.
        const char* argv[] = {exe.constData(), "--headless", "--remote-debugging-pipe", "--no-sandbox",
                              "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                              "--disable-extensions", "--disable-background-networking", "--disable-sync",
                              // a busy machine must not make the page a throttled background one
                              "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                              "--disable-backgrounding-occluded-windows",
                              "--window-size=800,600", "--hide-scrollbars", profile.constData(),
                              page.constData(), nullptr};
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(commands[0]);
    ::close(answers[1]);
    // These are stored even when fork failed, so the destructor still closes them; pid_ is then -1
    // and its kill is skipped.
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    if (pid_ < 0) {
        Error = QStringLiteral("fork failed");
        return false;
    }
    // the page target the browser opened on the address
    QElapsedTimer waited;
    waited.start();
    QString targetId;
    // The browser may list no page target at first, so the list is polled every 100 ms; a failed
    // call ends Start at once instead of retrying.
    while (targetId.isEmpty() && waited.elapsed() < kAnswerMs) {
        const auto targets = Call(QStringLiteral("Target.getTargets"), {}, false);
        if (!targets) {
            Error = QStringLiteral("the browser did not answer");
            return false;
        }
        // If several page targets are listed, the last one in the array is taken.
        for (const QJsonValue t : targets->value(QStringLiteral("targetInfos")).toArray())
            if (t[QStringLiteral("type")].toString() == QLatin1String("page"))
                targetId = t[QStringLiteral("targetId")].toString();
        if (targetId.isEmpty()) QThread::msleep(100);
    }
    if (targetId.isEmpty()) {
        Error = QStringLiteral("no page target");
        return false;
    }
    // With flatten, page commands travel on the same pipe carrying a sessionId field, which Call
    // adds when onPage is set.
    const auto attached = Call(QStringLiteral("Target.attachToTarget"),
                               {{QStringLiteral("targetId"), targetId}, {QStringLiteral("flatten"), true}}, false);
    if (!attached) {
        Error = QStringLiteral("could not attach to the page");
        return false;
    }
    sessionId_ = attached->value(QStringLiteral("sessionId")).toString();
    // Entry 0 of tabs_ is this first session; an empty id is still pushed, and SwitchTab refuses
    // it.
    tabs_.push_back(sessionId_);
    return !sessionId_.isEmpty();
}

std::optional<QJsonObject> TCdpBrowser::Send(const QString& method, const QJsonObject& params) {
    return Call(method, params, true);
}

std::optional<QJsonObject> TCdpBrowser::Call(const QString& method, const QJsonObject& params, bool onPage) {
    // Ids start at 1 and rise with each call, whether or not it is answered.
    const int id = nextId_++;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    if (onPage) message.insert(QStringLiteral("sessionId"), sessionId_);
    if (!Write(message)) return std::nullopt;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kAnswerMs) {
        // Each Read gets only the time left, so after 4000 ms spent skipping events the next Read
        // waits at most 11000 ms.
        const auto answer = Read(int(kAnswerMs - waited.elapsed()));
        if (!answer) return std::nullopt;
        // events arrive in between; only the answer with this id counts
        if (answer->value(QStringLiteral("id")).toInt() != id) continue;
        if (answer->contains(QStringLiteral("error"))) {
            // The error object is kept in Error as indented JSON text.
            Error = QString::fromUtf8(QJsonDocument(answer->value(QStringLiteral("error")).toObject()).toJson());
            return std::nullopt;
        }
        return answer->value(QStringLiteral("result")).toObject();
    }
    return std::nullopt;
}

bool TCdpBrowser::Write(const QJsonObject& message) {
    // Over the pipe each message ends with a NUL byte, so the JSON is written compact and the NUL
    // is appended.
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    qsizetype done = 0;
    // Partial writes are continued; a write of zero bytes or an error ends the message with false.
    while (done < bytes.size()) {
        const ssize_t n = ::write(toBrowser_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

std::optional<QJsonObject> TCdpBrowser::Read(int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // A message already in the buffer is returned without polling. Text that is not a JSON
        // object yields an empty object, whose id reads as 0, so Call skips it.
        if (const qsizetype end = buffer_.indexOf('\0'); end >= 0) {
            const QByteArray text = buffer_.left(end);
            buffer_.remove(0, end + 1);
            return QJsonDocument::fromJson(text).object();
        }
        const int left = timeoutMs - int(waited.elapsed());
        if (left <= 0) return std::nullopt;
        pollfd p{fromBrowser_, POLLIN, 0};
        // On a timeout or a poll error, any partial message stays in buffer_.
        if (::poll(&p, 1, left) <= 0) return std::nullopt;
        char chunk[65536];
        const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
        // A read of 0 means the browser closed its end.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, n);
    }
}

std::optional<QJsonValue> TCdpBrowser::Evaluate(const QString& expression) {
    const auto result = Send(QStringLiteral("Runtime.evaluate"),
                             {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true}});
    // exceptionDetails means the script threw, which counts as no value.
    if (!result || result->contains(QStringLiteral("exceptionDetails"))) return std::nullopt;
    return result->value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

bool TCdpBrowser::WaitFor(const QString& expression, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        const auto value = Evaluate(expression);
        // toBool gives false for anything that is not a boolean, so only a real true ends the
        // wait.
        if (value && value->toBool()) return true;
        QThread::msleep(100);
    }
    return false;
}

bool TCdpBrowser::ClickElement(const QString& id) {
    // The id is placed between single quotes as it stands; a missing element gives null, which the
    // isArray check rejects.
    const auto box = Evaluate(QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return null;"
                                             "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                                  .arg(id));
    if (!box || !box->isArray()) return false;
    // Viewport coordinates: an element with left 100, width 40, top 10 and height 20 is clicked at
    // (120, 20).
    const double x = box->toArray().at(0).toDouble(), y = box->toArray().at(1).toDouble();
    // Move, press and release are sent in that order, and the click stops at the first command
    // that fails.
    for (const char* type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
        QJsonObject event{{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
        if (QLatin1String(type) != QLatin1String("mouseMoved")) {
            event.insert(QStringLiteral("button"), QStringLiteral("left"));
            event.insert(QStringLiteral("clickCount"), 1);
        }
        if (!Send(QStringLiteral("Input.dispatchMouseEvent"), event)) return false;
    }
    return true;
}

QByteArray TCdpBrowser::Screenshot() {
    // a tab behind another is hidden, and chromium may then never draw the
    // frame the picture waits for: the tab comes to the front first
    if (!Send(QStringLiteral("Page.bringToFront"))) return {};
    const auto shot = Send(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
    if (!shot) return {};
    return QByteArray::fromBase64(shot->value(QStringLiteral("data")).toString().toLatin1());
}

bool TCdpBrowser::OpenTab(const QString& url, const QString& title, int timeoutMs) {
    // Creating a target is a browser-level command, so it is not sent on the page session; the new
    // tab shares the browser's profile.
    const auto created = Call(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), url}}, false);
    if (!created) return false;
    const QString id = created->value(QStringLiteral("targetId")).toString();
    QElapsedTimer waited;
    waited.start();
    // If the title never matches, the result is false after timeoutMs, and the created tab stays
    // open.
    while (waited.elapsed() < timeoutMs) {
        const auto targets = Call(QStringLiteral("Target.getTargets"), {}, false);
        if (!targets) return false;
        for (const QJsonValue t : targets->value(QStringLiteral("targetInfos")).toArray())
            if (t[QStringLiteral("targetId")].toString() == id && t[QStringLiteral("title")].toString() == title) {
                const auto attached = Call(QStringLiteral("Target.attachToTarget"),
                                           {{QStringLiteral("targetId"), id}, {QStringLiteral("flatten"), true}}, false);
                if (!attached) return false;
                // sessionId_ is not changed here; the first OpenTab becomes tab 1 for SwitchTab.
                tabs_.push_back(attached->value(QStringLiteral("sessionId")).toString());
                return true;
            }
        QThread::msleep(100);
    }
    return false;
}

bool TCdpBrowser::SwitchTab(int tab) {
    if (tab < 0 || size_t(tab) >= tabs_.size() || tabs_[size_t(tab)].isEmpty()) return false;
    sessionId_ = tabs_[size_t(tab)];
    // sessionId_ has already moved, even if bringing the tab to the front fails.
    return Send(QStringLiteral("Page.bringToFront")).has_value();
}

QString TCdpBrowser::Cookie(const QString& url, const QString& name) {
    // The cookie list for url is searched by name, and the first match wins.
    const auto got = Send(QStringLiteral("Network.getCookies"), {{QStringLiteral("urls"), QJsonArray{url}}});
    if (!got) return {};
    for (const QJsonValue c : got->value(QStringLiteral("cookies")).toArray())
        if (c[QStringLiteral("name")].toString() == name) return c[QStringLiteral("value")].toString();
    return {};
}
