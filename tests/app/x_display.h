#pragma once
// An X server of its own (Xvfb) with openbox managing its windows, for tests
// that look at windows as the window system holds them, and the small helpers
// those tests share.

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRect>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>

#include <functional>
#include <optional>

namespace xdisplay {
inline constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// Polls until the condition holds, at most timeoutMs (generous: a sanitizer
// build starts slowly on a loaded machine).
inline bool PollFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

// How much a process has done so far: its processor time in clock ticks and
// the pages it waited for the disk to bring in; -1 once it is gone.
inline qint64 ProcessWork(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return -1;
    // the fields after the name in parentheses, from the state on
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13 || fields[0] == "Z") return -1;
    // majflt, utime and stime
    return fields[9].toLongLong() + fields[11].toLongLong() + fields[12].toLongLong();
}

// Polls until the condition holds for as long as the process works at it:
// false once the process has ended, has done nothing for stallMs (it is stuck,
// or waits for something that does not come) or after ceilingMs in all. A
// loaded machine slows the process down, but it never stops doing something.
inline bool PollWhileWorking(const std::function<bool()>& condition, const QProcess& process, int stallMs = 30000,
                             int ceilingMs = 300000) {
    QElapsedTimer all, idle;
    all.start();
    idle.start();
    qint64 done = ProcessWork(process.processId());
    while (!condition()) {
        const qint64 now = ProcessWork(process.processId());
        if (now < 0 || all.elapsed() > ceilingMs) return false;
        if (now != done) {
            done = now;
            idle.restart();
        } else if (idle.elapsed() > stallMs) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// Ends a started process: asked first, killed when it does not end.
inline void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// An X server on a display number it picks itself, with openbox as its
// window manager; both end with the object.
class TXDisplay {
public:
    TXDisplay() {
        // -displayfd: the server writes the number it took once it accepts clients
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"),
                                               QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000)) return;
        QByteArray number;
        PollWhileWorking(
            [this, &number] {
                if (server_.waitForReadyRead(50)) number += server_.readAllStandardOutput();
                return number.contains('\n');
            },
            server_);
        bool ok = false;
        number.trimmed().toInt(&ok);
        if (!ok) return;
        name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        manager_.setProcessEnvironment(Environment());
        manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager_.waitForStarted(10000)) return;
        // the manager is at work once it names itself on the root window
        ready_ = PollWhileWorking(
            [this] {
                return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            manager_);
    }
    ~TXDisplay() {
        Stop(manager_);
        Stop(server_);
    }
    bool Ready() const { return ready_; }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }
    // Runs an X tool on this display; its output, or '' when it failed.
    QString Run(const QString& program, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(program, args);
        if (!p.waitForFinished(10000)) {
            Stop(p);
            return {};
        }
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }
    // The shown top-level window whose title contains title; 0 when none.
    qulonglong FindWindow(const QString& title) const {
        const QString ids = Run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QRegularExpression::escape(title)});
        return ids.split(u'\n', Qt::SkipEmptyParts).value(0).toULongLong();
    }
    // The window's outer rectangle on the screen: its client area with the
    // frame the window manager put around it.
    std::optional<QRect> FrameOf(qulonglong window) const {
        const QString id = QString::number(window);
        const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        auto field = [&info](const char* name) {
            const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
            const auto m = re.match(info);
            return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
        };
        const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
        const auto w = field("Width"), h = field("Height");
        const QString extents =
            Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
        const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
        if (!x || !y || !w || !h || !m.hasMatch()) return std::nullopt;
        const int left = m.captured(1).toInt(), right = m.captured(2).toInt();
        const int top = m.captured(3).toInt(), bottom = m.captured(4).toInt();
        return QRect(*x - left, *y - top, *w + left + right, *h + top + bottom);
    }

private:
    QProcess server_, manager_;
    QString name_;
    bool ready_ = false;
};
}  // namespace xdisplay
