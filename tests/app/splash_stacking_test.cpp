// The designer's start-up box on a real X server with a window manager: a
// project that can not be read is reported while the stay-on-top splash
// shows, and the box must be the window the user sees and clicks.

#include "tests/app/x_display.h"
#include "tests/support/test_files.h"
#include "tests/support/test_paths.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

TEST(SplashStacking, TheStartUpBoxIsOnTopOfTheSplashAndTakesTheClick) {
    xdisplay::TXDisplay x;
    ASSERT_TRUE(x.Ready());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("damaged.zqm"));
    WriteFileBytes(project, QByteArray(64, 'x'));
    QProcess designer;
    QProcessEnvironment env = x.Environment();
    env.remove(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"));  // real boxes
    // settings and recent lists of this test's own
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    // the designer is stopped from outside at the end: what it still holds then is no leak
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    designer.setProcessEnvironment(env);
    designer.setProcessChannelMode(QProcess::MergedChannels);
    designer.start(QuellExePath(), {project});
    ASSERT_TRUE(designer.waitForStarted(10000));
    struct TStop {
        QProcess& p;
        ~TStop() { xdisplay::Stop(p); }
    } stop{designer};

    qulonglong box = 0;
    ASSERT_TRUE(
        xdisplay::PollWhileWorking([&] { return (box = x.FindWindow(QStringLiteral("File Format"))) != 0; }, designer))
        << designer.readAll().toStdString();
    // the window at the middle of the box, as the X server stacks them, is
    // the box itself (the window manager's frame around it, or a child of it)
    std::optional<QRect> frame;
    ASSERT_TRUE(xdisplay::PollWhileWorking([&] { return (frame = x.FrameOf(box)).has_value(); }, designer));
    const QPoint middle = frame->center();
    auto windowUnderPointer = [&] {
        x.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
        const QString shell = x.Run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
        const auto m = QRegularExpression(QStringLiteral("WINDOW=(\\d+)")).match(shell);
        return m.hasMatch() ? m.captured(1).toULongLong() : 0;
    };
    // the box and the windows the window manager wrapped it in, up to (not
    // including) the root window
    auto boxAndFrames = [&] {
        std::set<qulonglong> windows{box};
        const QRegularExpression rootId(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
        const QRegularExpression parentId(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
        for (qulonglong w = box; w != 0;) {
            const QString tree = x.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w), QStringLiteral("-tree")});
            const auto root = rootId.match(tree), parent = parentId.match(tree);
            if (!root.hasMatch() || !parent.hasMatch() || parent.captured(1) == root.captured(1)) break;
            w = parent.captured(1).toULongLong(nullptr, 0);
            windows.insert(w);
        }
        return windows;
    };
    auto isBoxOrItsFrame = [&](qulonglong window) { return window != 0 && boxAndFrames().count(window) > 0; };
    EXPECT_TRUE(xdisplay::PollWhileWorking([&] { return isBoxOrItsFrame(windowUnderPointer()); }, designer))
        << "something covers the box";

    // a click on it gives it the keyboard, and Return presses its OK
    x.Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    x.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(xdisplay::PollWhileWorking([&] { return x.FindWindow(QStringLiteral("File Format")) == 0; }, designer))
        << "the box is still open";
    EXPECT_TRUE(
        xdisplay::PollWhileWorking([&] { return x.FindWindow(QStringLiteral("Brevanto Vantermill")) != 0; }, designer));
}
