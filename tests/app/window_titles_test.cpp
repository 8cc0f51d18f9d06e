// The titles a player's windows carry on a real X server (Xvfb): a page
// window and a message box show exactly their own caption, whatever the
// application's title is.

#include "tests/app/x_display.h"
#include "tests/support/test_paths.h"
#include "model/general_form.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

namespace {
// Stops and reaps a process when the test leaves its scope.
struct TStopOnExit {
    QProcess& process;
    ~TStopOnExit() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
};

// The names of every window on the display, as the window system holds them.
QStringList WindowNames(const QString& display) {
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                            QStringLiteral("-tree")});
    if (!info.waitForFinished(5000)) return {};
    // lines read: 0x200003 "Name": ("class" "Class")  300x200+0+0  +0+0
    static const QRegularExpression named(QStringLiteral("^\\s*0x[0-9a-f]+ \"(.*)\": \\("),
                                          QRegularExpression::MultilineOption);
    QStringList names;
    auto it = named.globalMatch(QString::fromUtf8(info.readAllStandardOutput()));
    while (it.hasNext()) names << it.next().captured(1);
    return names;
}
} // namespace

class WindowTitles : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        NewProject(false, false, apstNone, 0);
    }
    void TearDown() override {
        NewProject(false, false, apstNone, 0);
        ModelTest::TearDown();
    }
    QTemporaryDir dir;
};

TEST_F(WindowTitles, APageAndABoxShowExactlyTheirCaptions) {
    Project.AppTitle = QStringLiteral("Greeter App");
    TPageFormBase page;
    page.InitForm(QStringLiteral("Main page"));
    TZxAction hello = Message(QStringLiteral("hello"));
    hello.Param2 = QStringLiteral("Greeting");
    page.OnShowActions = List({hello});
    AddProjectPage(QStringLiteral("Page1"), PageBlob(page));
    const QString exe = dir.filePath(QStringLiteral("Greeter.exe"));
    ASSERT_TRUE(QFile::copy(QuellExePath(), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));

    // a display of its own: the server writes its number once it is ready
    QProcess server;
    TStopOnExit stopServer{server};
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QString number;
    xdisplay::PollWhileWorking(
        [&] {
            if (server.waitForReadyRead(50)) number += QString::fromLatin1(server.readAllStandardOutput());
            return number.endsWith(u'\n');
        },
        server);
    ASSERT_TRUE(number.endsWith(u'\n')) << "Xvfb gave no display number";
    const QString display = u':' + number.trimmed();

    QProcess player;
    TStopOnExit stopPlayer{player};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"));  // a real box
    player.setProcessEnvironment(env);
    player.start(exe, {});
    ASSERT_TRUE(player.waitForStarted(5000));

    // the box comes from the page's show actions, over the page; a sanitizer
    // build starts slowly on a loaded machine, so the wait lasts while the
    // player is at work
    QStringList names;
    xdisplay::PollWhileWorking(
        [&] {
            names = WindowNames(display);
            return names.contains(QStringLiteral("Greeting")) && names.contains(QStringLiteral("Main page"));
        },
        player);
    if (!names.contains(QStringLiteral("Main page")) && player.state() != QProcess::NotRunning)
        player.waitForFinished(3000);  // how it ended, where it did
    EXPECT_TRUE(names.contains(QStringLiteral("Main page")))
        << names.join(u'|').toStdString() << " player state " << player.state() << ", exit status "
        << player.exitStatus() << ", exit code " << player.exitCode() << ": " << player.readAllStandardError().toStdString()
        << player.readAllStandardOutput().toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Greeting"))) << names.join(u'|').toStdString();
    for (const QString& name : names) EXPECT_FALSE(name.contains(QStringLiteral("Greeter App"))) << name.toStdString();
}
