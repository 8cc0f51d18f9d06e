// Pages opened in windows of their own by the application commands: modal
// pages and the list that runs after them, further windows, the full-screen
// background, the application's window state and the shell command.

#include "catalogue/launcher.h"
#include "model/globals.h"
#include "model/records.h"
#include "player/catalogue_host.h"
#include "player/interpreter.h"
#include "player/open_page.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {
// A page without fades, so that it shows and closes at once.
QByteArray PlainPage(const QString& caption, const TZxActions& onShow = {}) {
    // InitForm comes first because it resets the page's contents (see InitFormEmptiesThePage in
    // the page block tests), so the size, fade and show actions are set after it and survive into
    // the blob.
    TPageFormBase page;
    page.InitForm(caption);
    page.Width = 200;
    page.Height = 120;
    page.FormFade = false;
    page.OnShowActions = onShow;
    return PageBlob(page);
}

// qobject_cast yields null for top-level widgets that are not page windows, so only page windows
// are kept, hidden ones included; tests count these before and after a run, and TearDown deletes
// leftovers from this list.
QList<TZentrixForm*> PageWindows() {
    QList<TZentrixForm*> pages;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TZentrixForm*>(w)) pages << p;
    return pages;
}

// Tests that open a second page find it as the entry in this list that is not their own main page.
QList<TZentrixForm*> VisiblePageWindows() {
    QList<TZentrixForm*> pages;
    for (TZentrixForm* p : PageWindows())
        if (p->isVisible()) pages << p;
    return pages;
}

// Command puts the page name in the command's first parameter; Actions1 holds the list that the
// modal tests expect to run once the opened page has closed.
TZxAction ShowPage(TCommandType c, const QString& page, const TZxActions& after = {}) {
    TZxAction a = Command(c, page);
    a.Actions1 = after;
    return a;
}

// Branch on the modal page's result (condition kinds 0 to 2).
TZxAction IfModalResult(int result, const TZxActions& then, const TZxActions& otherwise) {
    // The result to compare goes in Command's fourth argument; Actions1 runs on a match and
    // Actions2 otherwise, so in the first test result 1 gives "then" and result 2 gives "else".
    TZxAction a = Command(ctIfThenElse, {}, {}, result);
    a.Actions1 = then;
    a.Actions2 = otherwise;
    return a;
}

// Records what the shell command asks of the desktop.
class TRecordingLauncher final : public ILauncher {
public:
    // One entry per launcher request in call order, e.g. "start prog a|b in dir" or "open /path";
    // the shell tests compare the whole list.
    QStringList calls;
    bool StartProgram(const QString& p, const QStringList& arguments, const QString& folder) override {
        // Arguments are joined with '|' so two separate arguments stay distinguishable from one
        // argument that contains a space.
        calls << QStringLiteral("start ") + p + u' ' + arguments.join(u'|') + QStringLiteral(" in ") + folder;
        return true;
    }
    bool OpenUrl(const QUrl& url) override {
        // Only the local file path is kept, so expected entries are written as plain file paths.
        calls << QStringLiteral("open ") + url.toLocalFile();
        return true;
    }
    // These members return fixed values; the shell tests only compare the calls list filled by
    // StartProgram and OpenUrl.
    QString FindExecutable(const QString&, const QString&) override { return {}; }
    int32_t FindWindow(const QString&) override { return 0; }
    bool SetForegroundWindow(int32_t) override { return false; }
};

// A page window that notes which page the catalogue sees as calling, for
// every action it runs.
class CallingPageProbe : public TZentrixForm {
public:
    // One entry per DoAction call, taken before the base class runs the action.
    QList<QObject*> seen;
    void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) override {
        // Read before delegating, so each entry is the calling page as the catalogue reports it
        // while that action starts.
        seen << CatalogueHost().CallingPage();
        TZentrixForm::DoAction(action, modalForm, localVariables);
    }
};
} // namespace

// Resets the player's globals, installs a player catalogue host and starts a watchdog for each
// test; TearDown deletes the page windows the commands left and clears the globals so no state
// carries into the next test.
class OpenPageTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        IsDesigner = false;
        Project.AppScriptType = apstNone;
        // Message boxes may appear without being named in advance; the tests read their texts
        // afterwards through BoxTexts.
        TestDialogs().AllowAny();
        SetCatalogueHost(std::make_unique<TPlayerCatalogueHost>());
        // no modal run may outlast this: every page window closes
        guard_ = new QTimer;
        guard_->setSingleShot(true);
        QObject::connect(guard_, &QTimer::timeout, [] {
            ADD_FAILURE() << "a page window was still open after the time allowed";
            for (TZentrixForm* p : VisiblePageWindows()) p->hide();
        });
        guard_->start(8000);
    }
    void TearDown() override {
        // Deleted first so the watchdog cannot fire while the windows below are being torn down.
        delete guard_;
        // Each test's main page lives on its stack and is destroyed by the test; only windows
        // marked CloseFree or IsModal are deleted here.
        for (TZentrixForm* p : PageWindows())
            if (p->CloseFree || p->IsModal) delete p;
        // These globals may still point at pages that are gone after the test, so they are cleared
        // before the next test reads them.
        MainPageForm = nullptr;
        FullScreenBackgroundForm = nullptr;
        SetCatalogueHost(nullptr);
        TerminateFlag = false;
        IsDesigner = false;
        ProjectFileName.clear();
        Project.AppScriptType = apstNone;
        Project.Forms.clear();
        ModelTest::TearDown();
    }
    // The main page: page 0 shown in a window of its own.
    void ShowMain(TZentrixForm& main) {
        // ASSERT in a void helper only returns from the helper, so a failed load still lets the
        // calling test continue. The page is shown and the helper waits until it is exposed, so
        // later visibility checks mean something.
        ASSERT_TRUE(main.LoadPage(0));
        MainPageForm = &main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    static void Run(TZentrixForm& form, const TZxActions& actions) {
        // A copy is taken because RunActionsFromEvent takes a non-const list; the copy's own
        // Variables are passed as the local variables.
        TZxActions list = actions;
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    QTimer* guard_ = nullptr;
};

TEST_F(OpenPageTest, TheListAfterAModalPageBranchesOnTheResultThePageSetBeforeClosing) {
    struct Row {
        int result;
        QStringList boxes;
    };
    const Row rows[] = {
        {1, {"then", "after"}},
        {2, {"else", "after"}},
    };
    // Each row rebuilds the project and dialog state, so the second row starts with only Main and
    // Dialog and no boxes from the first row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.result);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        Project.Forms.clear();
        AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
        // the modal page sets its result and closes itself from its show actions
        AddProjectPage(QStringLiteral("Dialog"),
                       PlainPage(QStringLiteral("Dialog"),
                                 List({Command(ctSetModalResult, {}, {}, r.result), Command(ctClosePage)})));
        // A fresh main page for each row, destroyed at the end of the iteration.
        TZentrixForm main;
        ShowMain(main);
        const int windowsBefore = PageWindows().size();
        // Expected order: the branch message from the list after the modal page, then "after", so
        // the opener's list waits until the modal page has closed.
        Run(main, List({ShowPage(ctShowPageModal, QStringLiteral("Dialog"),
                                 List({IfModalResult(1, List({Message("then")}), List({Message("else")}))})),
                        Message("after")}));
        EXPECT_EQ(BoxTexts(), r.boxes);
        // the modal page was released after the list that followed it
        EXPECT_EQ(PageWindows().size(), windowsBefore);
        EXPECT_TRUE(main.isVisible());
    }
}

TEST_F(OpenPageTest, AnExitOnAModalPageClosesThatPageAndThenTheMainPage) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    AddProjectPage(QStringLiteral("Dialog"), PlainPage(QStringLiteral("Dialog"), List({Command(ctExit)})));
    TZentrixForm main;
    ShowMain(main);
    // Both "never" boxes check that neither the list after the modal page nor the opener's next
    // action runs after the exit.
    Run(main, List({ShowPage(ctShowPageModal, QStringLiteral("Dialog"), List({Message("never")})), Message("never")}));
    // the modal run ended: the page closed itself
    EXPECT_TRUE(TerminateFlag);
    EXPECT_TRUE(BoxTexts().isEmpty());
    // Polled, because the main page need not be hidden yet when Run returns.
    EXPECT_TRUE(WaitFor([&] { return !main.isVisible(); }));
}

TEST_F(OpenPageTest, AnExitOnAWindowPageClosesTheMainPage) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    AddProjectPage(QStringLiteral("Second"), PlainPage(QStringLiteral("Second")));
    TZentrixForm main;
    ShowMain(main);
    Run(main, List({ShowPage(ctShowPage, QStringLiteral("Second"))}));
    // The second window is the visible page window that is not main; ASSERT stops the test if
    // ShowPage opened none.
    TZentrixForm* second = nullptr;
    for (TZentrixForm* p : VisiblePageWindows())
        if (p != &main) second = p;
    ASSERT_NE(second, nullptr);
    TZxActions exit = List({Command(ctExit)});
    // The exit is run with the second window as its page, not the main one.
    RunActionsFromEvent(&exit, second, &exit.Variables);
    EXPECT_TRUE(WaitFor([&] { return !main.isVisible(); }));
}

TEST_F(OpenPageTest, ShowPageOpensTheNamedPageInASecondWindowAndTheListGoesOn) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    AddProjectPage(QStringLiteral("Second"), PlainPage(QStringLiteral("Second caption")));
    TZentrixForm main;
    ShowMain(main);
    // "none" names no project page: no window and no box come of it, and the list goes on to
    // "after".
    Run(main, List({ShowPage(ctShowPage, QStringLiteral("Second")), ShowPage(ctShowPage, QStringLiteral("none")),
                    Message("after")}));
    EXPECT_EQ(BoxTexts(), QStringList{"after"});
    const QList<TZentrixForm*> shown = VisiblePageWindows();
    ASSERT_EQ(shown.size(), 2);
    TZentrixForm* second = shown[0] == &main ? shown[1] : shown[0];
    // FormIndex 1 is the second page added to the project, the one named "Second".
    EXPECT_EQ(second->FormIndex, 1);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Second caption"));
    EXPECT_TRUE(second->CloseFree);
    EXPECT_FALSE(second->IsModal);
    // a window page frees itself when it closes
    QPointer<TZentrixForm> watch(second);
    second->close();
    // Polled, since the window need not be deleted by the time close returns; QPointer turns null
    // when it is.
    EXPECT_TRUE(WaitFor([&] { return watch.isNull(); }));
}

TEST_F(OpenPageTest, TheCatalogueGetsTheOpenedWindowPageOnlyWithScriptSyntax) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    for (TAppScriptType syntax : {apstScript, apstNone}) {
        SCOPED_TRACE(int(syntax));
        Project.AppScriptType = syntax;
        // With one project page only index 0 is valid; with apstNone even that index returns null.
        QObject* page = CatalogueHost().OpenPage(0, 0, false, 0);
        EXPECT_EQ(page != nullptr, syntax == apstScript);
        EXPECT_EQ(CatalogueHost().OpenPage(1, 0, false, 0), nullptr);  // out of range
        EXPECT_EQ(CatalogueHost().OpenPage(-1, 0, false, 0), nullptr);
        // Deletes whatever page windows this pass created, so the next pass starts without them.
        for (TZentrixForm* p : PageWindows()) delete p;
    }
}

TEST_F(OpenPageTest, ANewFullScreenBackgroundReplacesThePreviousOne) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    AddProjectPage(QStringLiteral("Back"), PlainPage(QStringLiteral("Back")));
    TZentrixForm main;
    ShowMain(main);
    Run(main, List({ShowPage(ctShowFullScreenBackground, QStringLiteral("Back"))}));
    // QPointer so the test can tell later whether the first background was deleted.
    QPointer<TZentrixForm> first = FullScreenBackgroundForm;
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->IsFullScreenBackground);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(first->isVisible());

    Run(main, List({ShowPage(ctShowFullScreenBackground, QStringLiteral("Back"))}));
    ASSERT_FALSE(FullScreenBackgroundForm.isNull());
    // A second background command makes a new window rather than reusing the first, and the first
    // is then deleted, which is polled for below.
    EXPECT_NE(FullScreenBackgroundForm.data(), first.data());
    EXPECT_TRUE(FullScreenBackgroundForm->isVisible());
    EXPECT_TRUE(WaitFor([&] { return first.isNull(); }));

    // closing the background clears the record
    QPointer<TZentrixForm> second = FullScreenBackgroundForm;
    second->close();
    // Checked straight after close: the record is cleared during the close itself.
    EXPECT_TRUE(FullScreenBackgroundForm.isNull());
}

TEST_F(OpenPageTest, PageCommandsOfTheApplicationOpenNothingInTheDesigner) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    IsDesigner = true;
    const int before = PageWindows().size();
    // Null page and variable arguments; in designer mode none of these commands opens a window or
    // runs its following list, so no "never" box appears.
    for (TCommandType c : {ctShowPage, ctShowPageModal, ctShowFullScreenBackground}) {
        TZxAction a = ShowPage(c, QStringLiteral("Main"), List({Message("never")}));
        ExecuteAppCommand(a, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(PageWindows().size(), before);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(OpenPageTest, MinimiseAndRestoreActOnEveryShownPageWindow) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    TZentrixForm main;
    ShowMain(main);
    // Showing "Main" again opens a second window of the same page, giving two visible page windows
    // to act on.
    Run(main, List({ShowPage(ctShowPage, QStringLiteral("Main"))}));
    ASSERT_EQ(VisiblePageWindows().size(), 2);
    ExecuteAppCommand(Command(ctApplicationMinimize), nullptr, nullptr, nullptr);
    for (TZentrixForm* p : VisiblePageWindows()) EXPECT_TRUE(p->windowState() & Qt::WindowMinimized);
    ExecuteAppCommand(Command(ctApplicationRestore), nullptr, nullptr, nullptr);
    for (TZentrixForm* p : VisiblePageWindows()) EXPECT_FALSE(p->windowState() & Qt::WindowMinimized);
}

TEST_F(OpenPageTest, TheCallingPageIsThePageWhoseListRunsAndNoneForTheProjectsLists) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    TZxActions method = List({Message("in method")});
    method.StringParam = QStringLiteral("ProjectMethod");
    Project.CustomMethods.ActionsGroup.push_back(method);
    CallingPageProbe page;
    ASSERT_TRUE(page.LoadPage(0));
    MainPageForm = &page;
    // Outside any running list the catalogue reports no calling page.
    EXPECT_EQ(CatalogueHost().CallingPage(), nullptr);
    Run(page, List({Message("on page"), Command(ctCallCustomMethod, QStringLiteral("ProjectMethod"))}));
    // Two entries, one for the message and one for the call of the project method, both naming the
    // page; the method's own message does not pass through the page's DoAction.
    EXPECT_EQ(page.seen, (QList<QObject*>{&page, &page}));
    EXPECT_EQ(CatalogueHost().CallingPage(), nullptr);
    EXPECT_EQ(CatalogueHost().MainPage(), &page);
    // the project's method ran with no page: nothing more went through the page
    EXPECT_EQ(BoxTexts(), (QStringList{"on page", "in method"}));
    // Removes the method added above so it does not stay in the project's method group.
    ClearActionsGroup(Project.CustomMethods);
}

class ShellCommandTest : public ModelTest {
protected:
    // Creates docs/readme.txt in a temporary folder and swaps in the recording launcher; TearDown
    // restores the former launcher and ExeDir.
    void SetUp() override {
        ModelTest::SetUp();
        TestDialogs().AllowAny();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("docs")));
        QFile f(dir_.path() + QStringLiteral("/docs/readme.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
        // SetLauncher hands back the launcher it replaces, kept so TearDown can put it back.
        former_ = SetLauncher(&launcher_);
        formerExeDir_ = ExeDir;
    }
    void TearDown() override {
        SetLauncher(former_);
        ExeDir = formerExeDir_;
        IsDesigner = false;
        ProjectFileName.clear();
        ModelTest::TearDown();
    }
    QTemporaryDir dir_;
    TRecordingLauncher launcher_;
    ILauncher* former_ = nullptr;
    QString formerExeDir_;
};

TEST_F(ShellCommandTest, OpensTheFileRelativeToTheExecutableOrTheSavedProjectOrAsWritten) {
    const QString file = dir_.path() + QStringLiteral("/docs/readme.txt");
    struct Row {
        const char* what;
        bool designer;
        QString projectFile;
        QString param1, param3;
        QStringList calls;
        QStringList boxes;
    };
    const QString unsaved = QStringLiteral(
        "The project has never be saved. Relative directory \"\\docs\\readme.txt\" can not work.");
    // A relative path with backslashes resolves against ExeDir in the player and against the saved
    // project's folder in the designer. An unsaved designer project gives the box and no launcher
    // call, even when only the folder is relative. A trailing dot or a missing file gives neither
    // call nor box.
    const Row rows[] = {
        {"player, relative to the executable", false, {}, QStringLiteral("\\docs\\readme.txt"), {},
         {QStringLiteral("open ") + file}, {}},
        {"player, absolute path unchanged", false, {}, file, {}, {QStringLiteral("open ") + file}, {}},
        {"player, absolute path with a trailing dot unchanged", false, {}, file + u'.', {}, {}, {}},
        {"player, missing file opens nothing", false, {}, QStringLiteral("\\docs\\none.txt"), {}, {}, {}},
        {"designer, saved project's folder", true, dir_.path() + QStringLiteral("/p.qpr"),
         QStringLiteral("\\docs\\readme.txt"), {}, {QStringLiteral("open ") + file}, {}},
        {"designer, never saved", true, {}, QStringLiteral("\\docs\\readme.txt"), {}, {}, {unsaved}},
        {"designer, never saved, relative folder", true, {}, file, QStringLiteral("\\docs\\readme.txt"), {},
         {unsaved}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        launcher_.calls.clear();
        IsDesigner = r.designer;
        ProjectFileName = r.projectFile;
        // Set on every row so "\docs\readme.txt" resolves to the file made in SetUp.
        ExeDir = dir_.path();
        TZxAction a = Action(ctShellExecute, r.param1, QStringLiteral("-x"), r.param3);
        a.OptionInt = 1;
        ExecuteAppCommand(a, nullptr, nullptr, nullptr);
        EXPECT_EQ(launcher_.calls, r.calls);
        EXPECT_EQ(BoxTexts(), r.boxes);
        // Every box shown carries the command's name as its caption.
        for (const auto& box : TestDialogs().Shown()) EXPECT_EQ(box.Caption, QStringLiteral("ShellExecute"));
    }
}

// A program named without a folder is found on the search path and started
// by the application's launcher with its parameters as separate arguments.
TEST_F(ShellCommandTest, StartsABareProgramNameFromTheSearchPath) {
    // With no launcher set the real one runs; TearDown restores the recording launcher afterwards.
    SetLauncher(nullptr);
    // The third parameter is the working folder, so "touch started" creates the file inside the
    // temporary folder.
    TZxAction a = Action(ctShellExecute, QStringLiteral("sh"), QStringLiteral("-c \"touch started\""), dir_.path());
    a.OptionInt = 1;
    ExecuteAppCommand(a, nullptr, nullptr, nullptr);
    const QString started = dir_.path() + QStringLiteral("/started");
    // The program runs independently of the test, so the file is polled for up to ten seconds.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(started) && !deadline.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(started));
}

TEST_F(OpenPageTest, APageOpenedInAWindowRunsItsShowActionsBeforeTheOpenersNextAction) {
    TZxAction showForm = Action(ctCallMethod, {}, QStringLiteral("ShowForm"), QStringLiteral("Second"));
    showForm.OptionInt = -1;  // the App kind
    const struct {
        const char* what;
        TZxAction open;
    } cases[] = {
        {"the show-page command", ShowPage(ctShowPage, QStringLiteral("Second"))},
        {"the App kind's ShowForm", showForm},
    };
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    // the new page's show actions set a project variable the opener reads next
    AddProjectPage(QStringLiteral("Second"),
                   PlainPage(QStringLiteral("Second"),
                             List({Message("second shown"), Command(ctAssign, QStringLiteral("~~shown"), QStringLiteral("true"))})));
    TZentrixForm main;
    ShowMain(main);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        // Reset to false for each case, so "seen" can only come from the new page's show actions
        // in this pass.
        Project.Variables = {BoolVar(QStringLiteral("shown"), false)};
        TZxAction read = Command(ctIfThenElse, QStringLiteral("~~shown"), {}, -1);
        read.Actions1 = List({Message("seen")});
        read.Actions2 = List({Message("not seen")});
        // "second shown" before "seen": the new page's show actions run, and their assignment
        // takes effect, before the opener's next action reads the variable.
        Run(main, List({c.open, read}));
        EXPECT_EQ(BoxTexts(), (QStringList{"second shown", "seen"}));
        // and never again from the event loop
        QTest::qWait(50);
        EXPECT_EQ(BoxTexts().size(), 2);
        // Deletes the page opened in this pass so the next case opens a fresh one.
        for (TZentrixForm* p : PageWindows())
            if (p != &main) delete p;
    }
    Project.Variables.clear();
}

TEST_F(OpenPageTest, AnErrorInAModalPagesShowActionsEndsTheOpenersListWithoutAModalRun) {
    AddProjectPage(QStringLiteral("Main"), PlainPage(QStringLiteral("Main")));
    AddProjectPage(QStringLiteral("Dialog"),
                   PlainPage(QStringLiteral("Dialog"), List({Action(ctAssign, QStringLiteral("~~missing"), QStringLiteral("1")),
                                                             Message("rest of the show")})));
    TZentrixForm main;
    ShowMain(main);
    const int windowsBefore = PageWindows().size();
    Run(main, List({ShowPage(ctShowPageModal, QStringLiteral("Dialog"), List({Message("after the modal page")})),
                    Message("after")}));
    // The only box is the error: neither the rest of the show actions, the list after the modal
    // page nor the opener's "after" runs.
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Variable can not be found: \"~~missing\".")});
    // released at once: it never waited for the user
    EXPECT_EQ(PageWindows().size(), windowsBefore);
}
