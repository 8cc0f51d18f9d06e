// Where no outside browser shows the manual, F1 opens it in the designer's
// own help window; and a program that Run starts is waited for when it ends.

#include "designer/help_window.h"
#include "tests/designer/designer_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtWidgets/QTextBrowser>
#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtWidgets/QScrollBar>

#include <sys/prctl.h>
#include <unistd.h>

namespace {
// A desktop whose opener shows nothing.
class TNoBrowser final : public ILauncher {
public:
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return false; }
    bool OpenUrl(const QUrl&) override { return false; }
    QString FindExecutable(const QString&, const QString&) override { return {}; }
    int32_t FindWindow(const QString&) override { return 0; }
    bool SetForegroundWindow(int32_t) override { return false; }
};

class HelpWindow : public DesignerTest {};
} // namespace

TEST_F(HelpWindow, WithoutABrowserTheManualOpensInTheProgramsOwnWindow) {
    ExeDir = QuellModuleDir();  // the manual the build made beside the program
    ASSERT_TRUE(QFileInfo::exists(ExeDir + QStringLiteral("/manual/index.html")));
    TNoBrowser none;
    ILauncher* before = SetLauncher(&none);
    main->HelpDocument1Click();
    SetLauncher(before);
    auto* window = main->findChild<THelpWindow*>();
    ASSERT_TRUE(window);
    THelpWindow& help = *window;
    EXPECT_TRUE(help.isVisible());
    EXPECT_FALSE(help.Browser->toPlainText().isEmpty());
    EXPECT_FALSE(help.windowTitle().isEmpty());
    EXPECT_FALSE(help.Back->isEnabled());
    QTest::qWait(50);
    if (QDir().mkpath(QuellScreenshotDir())) help.grab().save(QuellScreenshotDir() + QStringLiteral("/help_window.png"));

    // a link of the manual opens its page in the same window, and Back returns
    const QString first = help.windowTitle();
    emit help.Browser->anchorClicked(QUrl(QStringLiteral("commands.html")));
    EXPECT_TRUE(help.Browser->source().toString().endsWith(QStringLiteral("/manual/commands.html")));
    EXPECT_TRUE(help.Back->isEnabled());
    help.Back->trigger();
    EXPECT_EQ(help.windowTitle(), first);

    // F1 again brings the same window back
    SetLauncher(&none);
    main->HelpDocument1Click();
    SetLauncher(before);
    EXPECT_EQ(main->findChildren<THelpWindow*>().size(), 1);
}

// The browsers the desktop's opener starts refuse to run for root: there F1
// goes straight to the program's own window, without trying them first.
TEST_F(HelpWindow, AsRootTheManualOpensInTheOwnWindowWithoutTryingABrowser) {
    EXPECT_FALSE(OpenerShowsDocumentsFor(0));
    EXPECT_TRUE(OpenerShowsDocumentsFor(1000));
    if (::geteuid() != 0) return;  // the rest is what root sees
    ExeDir = QuellModuleDir();
    TQtLauncher desktop;
    ILauncher* before = SetLauncher(&desktop);
    main->HelpDocument1Click();
    SetLauncher(before);
    // shown at once: no opener ran and failed first
    auto* help = main->findChild<THelpWindow*>();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
}

// The window is as wide as the manual's widest page (its widest picture),
// as far as the screen allows, so the pages need no sideways scrolling.
TEST_F(HelpWindow, TheWindowIsAsWideAsTheManualsWidestPage) {
    const QRect wide(0, 0, 2560, 1440), narrow(0, 0, 1024, 600);
    EXPECT_EQ(HelpWindowSize(1500, 40, wide), QSize(1540, 800));
    EXPECT_EQ(HelpWindowSize(1500, 40, narrow), QSize(1024, 600));
    ExeDir = QuellModuleDir();
    const QString folder = ExeDir + QStringLiteral("/manual");
    const int widest = WidestManualPicture(folder);
    EXPECT_GE(widest, 1500);  // the first program's chart and report
    THelpWindow help(folder + QStringLiteral("/index.html"));
    const QRect available = help.screen()->availableGeometry();
    help.show();
    help.Browser->setSource(QUrl::fromLocalFile(folder + QStringLiteral("/first-program.html")));
    QTest::qWait(50);
    // with its frame, which stays on the screen
    EXPECT_GE(help.frameGeometry().width(), std::min(available.width(), widest));
    EXPECT_LE(help.frameGeometry().width(), available.width());
    if (available.width() > widest + 100) {
        EXPECT_EQ(help.Browser->horizontalScrollBar()->maximum(), 0);
    }
}

// The window with its frame lies wholly on the screen's available area,
// wherever the main window is and however small the screen.
TEST_F(HelpWindow, TheWindowLiesWhollyOnTheScreen) {
    const QMargins frame(2, 30, 2, 2);
    const QRect screen1200(0, 0, 1920, 1200), panel(0, 0, 1920, 1170), small(0, 0, 1024, 600), right(1920, 0, 1280, 1024);
    struct TCase {
        QSize size;
        QRect around, available;
        QSize expected;
        bool centred;  // on the main window
    } cases[] = {
        {{1540, 800}, screen1200, screen1200, {1540, 800}, true},
        // a main window low on a 1,200-px screen: moved up
        {{1540, 800}, {0, 600, 1920, 600}, screen1200, {1540, 800}, false},
        // a panel at the bottom takes 30 px
        {{1540, 800}, {0, 600, 1920, 600}, panel, {1540, 800}, false},
        // a smaller screen: the frame fills it
        {{1540, 800}, small, small, {1020, 568}, true},
        // no main window: centred on the screen, also one at the right of another
        {{800, 600}, {}, right, {800, 600}, false},
    };
    for (const TCase& c : cases) {
        const QRect got = HelpWindowGeometry(c.size, frame, c.around, c.available);
        const QRect outer = got.marginsAdded(frame);
        SCOPED_TRACE(c.available.height());
        EXPECT_EQ(got.size(), c.expected);
        EXPECT_TRUE(c.available.contains(outer)) << outer.top() << " " << outer.bottom();
        const QPoint centre = (c.around.isEmpty() ? c.available : c.around).center();
        if (c.centred || c.around.isEmpty()) {
            EXPECT_LE((outer.center() - centre).manhattanLength(), 2);
        }
    }

    // the window itself, its main window at the bottom of the screen
    ExeDir = QuellModuleDir();
    QWidget owner;
    const QRect available = owner.screen()->availableGeometry();
    owner.setGeometry(available.left(), available.bottom() - 100, 300, 100);
    owner.show();
    THelpWindow help(ExeDir + QStringLiteral("/manual/index.html"), &owner);
    help.show();
    EXPECT_TRUE(available.contains(help.frameGeometry())) << help.frameGeometry().bottom();
}

TEST(RunStartedProgram, IsWaitedForWhenItEnds) {
    // As a container's first process does, this process takes over the
    // orphans among its descendants, which would then stay defunct under it.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    TQtLauncher launcher;
    ASSERT_TRUE(launcher.StartProgram(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\""), pidFile}, dir.path()));
    QString pid;
    for (int i = 0; i < 3000 && pid.isEmpty(); ++i) {
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly)) pid = QString::fromLatin1(f.readAll()).trimmed();
        if (pid.isEmpty()) QThread::msleep(10);
    }
    ASSERT_FALSE(pid.isEmpty());
    // gone once it ended: not a defunct process kept under this one
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    bool gone = false;
    for (int i = 0; i < 3000 && !gone; ++i) {
        gone = !QFileInfo::exists(stat);
        if (!gone) QThread::msleep(10);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(gone) << pid.toStdString();
}
