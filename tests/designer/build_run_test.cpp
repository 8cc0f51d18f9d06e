// Building a project into a program of its own, running it, and previewing a
// page inside the designer. The built copies are started as processes under
// the offscreen platform with the automatic dialog service (one stderr line
// per box).

#include "tests/support/test_paths.h"
#include "designer/build_run.h"
#include "model/kind_block.h"
#include "model/kinds/database.h"
#include "model/kinds/timer_image_list.h"
#include "model/object_records.h"
#include "model/project_file.h"
#include "platform/caller_token.h"
#include "platform/version_block.h"
#include "player/custom_events.h"
#include "player/interpreter.h"
#include "player/object_naming.h"
#include "player/page_window.h"
#include "tests/designer/designer_fixture.h"
#include "tests/support/sqlite_connection.h"
#include "tests/player/action_builders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtSql/QSqlQuery>
#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// The program the builds copy from. It is worked out once, when the test program starts.
const QString kExe = QuellExePath();

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so comparisons with it fail instead of
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads four bytes at the offset in the machine's byte order; memcpy avoids an unaligned read. The
// caller must leave at least four bytes after at.
int32_t Int32At(const QByteArray& bytes, qsizetype at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

struct TRun {
    // Stays -1 when the program did not finish in time; 359 sets -2 when it crashed.
    int exitCode = -1;
    QString errors;
};

TRun StartProgram(const QString& program, const QStringList& arguments = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    TRun r;
    // Waits at most two minutes. On timeout the process is killed and reaped, and the result keeps
    // exit code -1 and no error text.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // exitCode() means nothing after a crash, so that case is given its own value of -2.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class Build : public DesignerTest {
protected:
    // A saved project with version texts, an icon and start actions that
    // show a box and end the program.
    void MakeProject() {
        Project.AppTitle = QStringLiteral("Greeter");
        Project.AppFileDescription = QStringLiteral("A greeting");
        Project.AppCompanyName = QStringLiteral("Example Works");
        Project.AppLegalCopyright = QString(120, u'c');
        Project.AppFileVersionMajor = 3;
        Project.AppFileVersionMinor = 14;
        Project.AppFileVersionRelease = 15;
        Project.AppFileVersionBuild = 926;
        // The size is passed because the bytes start with zeros. Without it, the QByteArray would
        // stop at the first zero byte and be empty.
        Project.AppIconFileStream = QByteArray("\0\0\1\0icon bytes", 14);
        TZxAction hello = Message(QStringLiteral("hello from the build"));
        hello.Param2 = QStringLiteral("Greeting");
        // The box is titled Greeting, which gives the "[Greeting] ..." stderr line the runs look
        // for. The exit command makes the run end with code 0.
        Project.OnStartActions = List({hello, Command(ctExit)});
        ProjectFileName = Path(QStringLiteral("greeter.zqm"));
        // The file name is set first, because the build reads the project's pages from this file.
        ASSERT_TRUE(WriteProjectFile(ProjectFileName, QString()));
    }
    // Hidden files are listed too, so a leftover dot-named temporary file would show up in the
    // comparisons.
    QStringList FilesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
};
} // namespace

TEST_F(Build, TheCopyCarriesTheVersionTextsAndTheProjectAndStartsAsItsPlayer) {
    MakeProject();
    Project.AppOutputDir = Path(QStringLiteral("out/"));
    QDir().mkpath(Project.AppOutputDir);
    // Kept to check that building neither rewrites nor moves the page's place in the project file.
    const int32_t position = Project.Forms[0]->Position;
    // Set before building so the test can show that building does not save the project or clear
    // the flag.
    ProjectChanged = true;
    const QString output = GetOutputFileName();
    // The output name is the output folder plus the project's base name with .exe.
    EXPECT_EQ(output, Path(QStringLiteral("out/greeter.exe")));

    // Only progress entries added after this point are compared.
    const qsizetype shown = windows->progress.size();
    ASSERT_TRUE(BuildApplication(output, kExe, *windows, nullptr, nullptr));
    // the progress window came and went, the build's and then the body writer's;
    // no icon file beside the project
    EXPECT_EQ(windows->progress.mid(shown), (QStringList{QStringLiteral("Build"), QStringLiteral("closed"),
                                                         QStringLiteral("Build"), QStringLiteral("closed")}));
    // Only the copy is left in the output folder, with no temporary files.
    EXPECT_EQ(FilesIn(Path(QStringLiteral("out"))), QStringList{QStringLiteral("greeter.exe")});
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("FileIcon__.ico"))));
    // the project still reads its pages from its file, and is still changed
    EXPECT_EQ(Project.Forms[0]->Position, position);
    EXPECT_TRUE(ProjectChanged);

    const QByteArray source = ReadAll(kExe);
    const QByteArray built = ReadAll(output);
    ASSERT_GT(built.size(), source.size());
    EXPECT_EQ(built.left(4096), source.left(4096));
    // The copy is the source program, then the magic number at the source's length, then the
    // project, and finally that length again. For a source of N bytes: built[N..N+4) holds the
    // magic and the last four bytes hold N.
    EXPECT_EQ(Int32At(built, built.size() - 4), source.size());
    EXPECT_EQ(Int32At(built, source.size()), kAppendedProjectMagic);
    EXPECT_TRUE(QFileInfo(output).isExecutable());

    const auto block = ReadVersionBlock(output);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Value(kVerFileDescription), QStringLiteral("A greeting"));
    EXPECT_EQ(block->Value(kVerCompanyName), QStringLiteral("Example Works"));
    EXPECT_EQ(block->Value(kVerLegalCopyright), QString(120, u'c'));
    EXPECT_EQ(block->Value(kVerOriginalFilename), QStringLiteral("greeter.exe"));
    EXPECT_EQ(block->Value(kVerFileVersion), QStringLiteral("3.14.15.926"));
    EXPECT_EQ((std::array<uint16_t, 4>{block->Major, block->Minor, block->Release, block->Build}),
              (std::array<uint16_t, 4>{3, 14, 15, 926}));
    EXPECT_EQ(block->Icon, Project.AppIconFileStream);

    // The copy is started as it is, with no arguments, so it must find its own appended project.
    const TRun run = StartProgram(output);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("[Greeting] hello from the build"))) << run.errors.toStdString();
}

TEST_F(Build, ACopyNamedLikeTheDesignerStillStartsAsThePlayer) {
    MakeProject();
    // No icon is given, so the copy must keep the source program's icon.
    Project.AppIconFileStream.clear();
    // The copy is given the designer's own name, yet must still start the project it carries.
    Project.AppFileName = QStringLiteral("Quellarium");
    const QString output = GetOutputFileName();
    ASSERT_TRUE(BuildApplication(output, kExe, *windows, nullptr, nullptr));
    // a project without an icon keeps the program's own
    EXPECT_EQ(ReadVersionBlock(output)->Icon, ReadVersionBlock(kExe)->Icon);
    // With this file name the original-filename text is expected to stay empty.
    EXPECT_EQ(ReadVersionBlock(output)->Value(kVerOriginalFilename), QString());
    const TRun run = StartProgram(output);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("hello from the build"))) << run.errors.toStdString();
}

TEST_F(Build, AFailedBuildLeavesTheOldOutputAndNoTemporaryFile) {
    MakeProject();
    const QString output = Path(QStringLiteral("out.exe"));
    {
        QFile old(output);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old program");
    }
    const QStringList before = FilesIn(dir.path());
    TestDialogs().Expect(QStringLiteral("Build Application"));
    // The source program does not exist, so the build fails before any output is written.
    EXPECT_FALSE(BuildApplication(output, Path(QStringLiteral("missing.exe")), *windows, nullptr, nullptr));
    EXPECT_TRUE(TestDialogs().Shown().back().Text.startsWith(
        QStringLiteral("The application is running. You need close it first. \r\nFile name: \"%1\".\r\nMessage: ")
            .arg(output)));
    // The previous output is left untouched, and no file is added or removed beside it.
    EXPECT_EQ(ReadAll(output), QByteArray("old program"));
    EXPECT_EQ(FilesIn(dir.path()), before);
}

TEST_F(Build, AFailedIconOrProjectStepLeavesNoCopy) {
    // Notes the files and the number of dialogs before each attempt, so each failure is checked on
    // its own.
    const auto build = [&](const char* name) {
        const QString output = Path(QString::fromLatin1(name));
        const QStringList before = FilesIn(dir.path());
        const size_t shown = TestDialogs().Shown().size();
        EXPECT_FALSE(BuildApplication(output, kExe, *windows, nullptr, nullptr)) << name;
        EXPECT_GT(TestDialogs().Shown().size(), shown) << name;  // the failure was reported
        EXPECT_EQ(FilesIn(dir.path()), before) << name;
    };
    MakeProject();
    // The two failures show different texts, so any dialog is accepted and only the count is
    // checked.
    TestDialogs().AllowAny();
    // the icon file cannot be written: the temporary folder's place is a file
    {
        const QString notAFolder = Path(QStringLiteral("not-a-folder"));
        {
            QFile file(notAFolder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QByteArray tmp = qgetenv("TMPDIR");
        // TMPDIR now points at an ordinary file, so no temporary icon file can be created there.
        qputenv("TMPDIR", notAFolder.toLocal8Bit());
        build("icon.exe");
        // qgetenv gives a null array when the variable was unset. That case is restored by
        // unsetting, not by setting it to empty.
        if (tmp.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", tmp);
    }
    // the project cannot be appended: its pages are read from its file, which
    // lost them
    for (const auto& page : Project.Forms) page->FormInfoData.reset();
    {
        QFile project(ProjectFileName);
        // Cutting the file to 16 bytes loses its pages, so appending the project fails.
        ASSERT_TRUE(project.resize(16));
    }
    build("project.exe");
}

TEST_F(Build, BuildingOntoTheProgramItselfIsRefused) {
    MakeProject();
    const QString copy = Path(QStringLiteral("Self.exe"));
    // A copy of the program serves as the source, so the real program is never at risk.
    ASSERT_TRUE(QFile::copy(kExe, copy));
    const QByteArray bytes = ReadAll(copy);
    const qsizetype shown = windows->progress.size();
    TestDialogs().Expect(QStringLiteral("Build Application"));
    // reached through another spelling of the same path
    EXPECT_FALSE(BuildApplication(Path(QStringLiteral("./Self.exe")), copy, *windows, nullptr, nullptr));
    EXPECT_EQ(ReadAll(copy), bytes);
    // No progress window appeared, so the build was refused before any work started.
    EXPECT_EQ(windows->progress.size(), shown);
}

TEST_F(Build, RunStartsTheBuiltProgramAndOffersTheBrowserForAWebProject) {
    MakeProject();
    // The launcher only records starts and opened addresses; it does not run anything.
    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    Project.ApplicationType = atWebStandAlone;
    Project.WebPort = 8123;
    // Answering Yes to the server question is what asks the launcher to open the browser.
    TestDialogs().Expect(QStringLiteral("Application Run"), {}, mrYes);
    main->Run1->trigger();
    EXPECT_EQ(main->LastMessage, QStringLiteral("Run"));
    const QString text = TestDialogs().Shown().back().Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The application server started, listening on port: 8123. ")));
    EXPECT_TRUE(text.contains(QStringLiteral("You can visit it with URL \"http://127.0.0.1:8123/\" to browse the web "
                                             "pages.\r\nRun browser?")));
    EXPECT_EQ(launcher.opened, QStringList{QStringLiteral("http://127.0.0.1:8123/")});
    // Without an output folder, the copy is built beside the project file.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("greeter.exe"))));
    // the built program in its folder, with the project file and the token to call the designer back
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].Program, Path(QStringLiteral("greeter.exe")));
    EXPECT_EQ(launcher.started[0].Folder, dir.path());
    ASSERT_EQ(launcher.started[0].Arguments.size(), 2);
    EXPECT_EQ(launcher.started[0].Arguments[0], ProjectFileName);
    // The flag tells a parse failure apart from a real token, since both would make the number 0
    // or less.
    bool number = false;
    EXPECT_GT(launcher.started[0].Arguments[1].toLongLong(&number), 0);
    EXPECT_TRUE(number) << launcher.started[0].Arguments[1].toStdString();
}

// Where no browser can start (none installed, or run as root, for whom
// browsers refuse to run), Yes tells so and gives the address to open.
TEST_F(Build, RunSaysSoWhenNoBrowserCanOpenTheServedPages) {
    MakeProject();
    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    Project.ApplicationType = atWebStandAlone;
    Project.WebPort = 8124;
    // Opening the browser fails, so a second, informational box must follow the Yes answer.
    launcher.opens = false;
    TestDialogs().Expect(QStringLiteral("Application Run"), {}, mrYes);
    TestDialogs().Expect(QStringLiteral("Application Run"));
    main->Run1->trigger();
    ASSERT_EQ(TestDialogs().Shown().size(), 2u);
    EXPECT_EQ(TestDialogs().Shown().back().Text,
              QStringLiteral("No browser could be started. Open the address \"http://127.0.0.1:8124/\" in a browser."));
    EXPECT_EQ(TestDialogs().Shown().back().Icon, mtInformation);
}

// The server window of the program just started comes up while the question
// is shown: the question stays above it, its Yes button in reach.
TEST_F(Build, TheWebRunQuestionStaysAboveTheStartedProgramsWindows) {
    MakeProject();
    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    Project.ApplicationType = atWebStandAlone;
    // The answer is No, so no browser is opened; only the question's placement is checked.
    TestDialogs().Expect(QStringLiteral("Application Run"), {}, mrNo);
    main->Run1->trigger();
    ASSERT_FALSE(TestDialogs().Shown().empty());
    EXPECT_TRUE(TestDialogs().Shown().back().StayOnTop);
}

TEST_F(Build, TheRunProgramCallsTheDesignerForwardWhenItEnds) {
    MakeProject();
    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    main->Run1->trigger();
    // Running twice must hand the same arguments to both copies.
    main->Run1->trigger();
    ASSERT_EQ(launcher.started.size(), 2u);
    // one token for the designer's life
    const QStringList arguments = launcher.started[0].Arguments;
    EXPECT_EQ(launcher.started[1].Arguments, arguments);

    // The designer is minimized first, so raising it again can be seen when the program ends.
    main->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return main->isMinimized(); }));
    // The real copy runs with the recorded arguments and calls the designer back through the token
    // when it ends.
    const TRun run = StartProgram(launcher.started[0].Program, arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("hello from the build"))) << run.errors.toStdString();
    // Waits until the designer window is restored and active again.
    EXPECT_TRUE(WaitFor([&] { return !main->isMinimized() && main->isActiveWindow(); }));
}

// What the started program entered shows on the design surface once it
// ends: the edited page's open tables and queries are read again.
TEST_F(Build, WhenTheRunProgramEndsThePagesTablesShowWhatItEntered) {
    MakeProject();
    const QString file = Path(QStringLiteral("sales.db"));
    // The database starts with one row, so each data set starts with a count of 1.
    MakeSqliteFile(file, {"CREATE TABLE t (id INTEGER PRIMARY KEY)", "INSERT INTO t VALUES (1)"});
    TZxDBConnection& connection = AddSqliteConnection(QStringLiteral("Db"), file);
    ASSERT_TRUE(connection.DoOpen(0));
    TZentrixForm& form = main->ZentrixForm();
    auto& table = static_cast<TZxDBTableBlock&>(
        *AddNewZxObject(form.PanelObject.get(), otDBTable, 8, 8, form)->Properties);
    auto& query = static_cast<TZxDBQueryBlock&>(
        *AddNewZxObject(form.PanelObject.get(), otDBQuery, 40, 8, form)->Properties);
    table.Table.SetConnection(connection.Database());
    table.Table.TableName = QStringLiteral("t");
    table.Table.Open();
    query.Query.SetConnection(connection.Database());
    query.Query.SQL = QStringLiteral("SELECT * FROM t");
    query.Query.Open();
    ASSERT_EQ(table.Table.RecordCount(), 1);
    ASSERT_EQ(query.Query.RecordCount(), 1);

    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    // The launcher starts nothing, so the program's work is done by hand below.
    main->Run1->trigger();
    ASSERT_EQ(launcher.started.size(), 1u);
    // the program enters a record through a connection of its own, then ends
    {
        TSqliteDb program(file);
        ASSERT_TRUE(QSqlQuery(program.Db()).exec(QStringLiteral("INSERT INTO t VALUES (2)")));
    }
    // Sends the call-back to the token the run was given, as the program does when it ends.
    ASSERT_TRUE(CallCaller(launcher.started[0].Arguments[1].toLongLong(), 1000));
    EXPECT_TRUE(WaitFor([&] { return table.Table.RecordCount() == 2; }));
    // Checked without waiting: the query must be read again in the same pass as the table.
    EXPECT_EQ(query.Query.RecordCount(), 2);
    // Closes the data sets and drops the connection list, so later tests do not inherit this
    // database.
    form.CloseDataSets();
    GeneralForm->DBConnections.clear();
}

// The tables and queries placed in containers are read again as well, at
// any depth.
TEST_F(Build, WhenTheRunProgramEndsNestedTablesShowWhatItEntered) {
    MakeProject();
    const QString file = Path(QStringLiteral("stock.db"));
    MakeSqliteFile(file, {"CREATE TABLE t (id INTEGER PRIMARY KEY)", "INSERT INTO t VALUES (1)"});
    TZxDBConnection& connection = AddSqliteConnection(QStringLiteral("Db"), file);
    ASSERT_TRUE(connection.DoOpen(0));
    TZentrixForm& form = main->ZentrixForm();
    TZxObject* root = form.PanelObject.get();
    // Data sets are placed directly in a panel, inside a scroll box inside a group box, and in a
    // notebook's tab sheet.
    TZxObject* panel = AddNewZxObject(root, otPanel, 8, 8, form);
    TZxObject* group = AddNewZxObject(root, otGroupBox, 8, 200, form);
    TZxObject* scroll = AddNewZxObject(group, otScrollBox, 8, 16, form);
    TZxObject* notebook = AddNewZxObject(root, otTabNotebook, 300, 8, form);
    TZxObject* sheet = AddNewZxObject(notebook, otTabSheet, 0, 0, form);
    std::vector<TSqlDataSet*> dataSets;
    for (TZxObject* parent : {panel, group, scroll, sheet}) {
        for (TObjectType kind : {otDBTable, otDBQuery}) {
            auto& block = static_cast<TZxDataSetBlock&>(*AddNewZxObject(parent, kind, 8, 8, form)->Properties);
            if (kind == otDBTable) {
                auto& table = static_cast<TZxDBTableBlock&>(block).Table;
                table.SetConnection(connection.Database());
                table.TableName = QStringLiteral("t");
            } else {
                auto& query = static_cast<TZxDBQueryBlock&>(block).Query;
                query.SetConnection(connection.Database());
                query.SQL = QStringLiteral("SELECT * FROM t");
            }
            // DataSet() opens tables and queries through one shared interface.
            block.DataSet().Open();
            ASSERT_EQ(block.DataSet().RecordCount(), 1);
            dataSets.push_back(&block.DataSet());
        }
    }
    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    main->Run1->trigger();
    ASSERT_EQ(launcher.started.size(), 1u);
    {
        TSqliteDb program(file);
        ASSERT_TRUE(QSqlQuery(program.Db()).exec(QStringLiteral("INSERT INTO t VALUES (2)")));
    }
    ASSERT_TRUE(CallCaller(launcher.started[0].Arguments[1].toLongLong(), 1000));
    // Waits on the last data set added, then checks that every one was read again.
    EXPECT_TRUE(WaitFor([&] { return dataSets.back()->RecordCount() == 2; }));
    for (size_t i = 0; i < dataSets.size(); ++i) EXPECT_EQ(dataSets[i]->RecordCount(), 2) << "data set " << i;
    for (TSqlDataSet* d : dataSets) d->Close();
    GeneralForm->DBConnections.clear();
}

TEST(CallerToken, EachListenerHasItsOwnAndHearsItsCalls) {
    int calls = 0;
    TCallerListener listener([&] { ++calls; });
    const int64_t token = listener.Token();
    ASSERT_GT(token, 0);
    // A second listener gets a different token.
    EXPECT_NE(TCallerListener([] {}).Token(), token);
    EXPECT_TRUE(CallCaller(token, 1000));
    EXPECT_TRUE(WaitFor([&] { return calls == 1; }));
    // no token, and a token nobody listens on any more: no call, and no wait
    const int64_t ended = [] { return TCallerListener([] {}).Token(); }();
    for (const int64_t none : {int64_t(0), int64_t(-5), ended})
        EXPECT_FALSE(CallCaller(none, 1000)) << none;
    // Gives any stray call time to arrive before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(Build, AProjectWithoutAFileIsSavedFirstOrNotBuilt) {
    // MakeProject is not called, so the project has no file name.
    auto* commands = InstallBuildRunCommands(*main);
    commands->SourceExecutable = kExe;
    const qsizetype shown = windows->progress.size();
    // Declining to save must stop the build before it starts.
    TestDialogs().Expect(QStringLiteral("Save Project"), QStringLiteral("Save project?"), mrNo);
    main->Build1->trigger();
    EXPECT_NE(main->LastMessage, QStringLiteral("Building..."));
    EXPECT_EQ(windows->progress.size(), shown);
}

TEST_F(Build, APreviewLeavesTheProjectVariablesAsTheyWere) {
    Project.AppScriptType = apstNone;
    // The variable starts false. Only the preview's show actions set it to true.
    Project.Variables.push_back(BoolVar(QStringLiteral("shown"), false));
    TZentrixForm& page = main->ZentrixForm();
    page.OnShowActions = List({Command(ctAssign, QStringLiteral("~~shown"), QStringLiteral("true")), Command(ctExit)});
    bool seen = false;
    // the default modal run: the exit command closes the preview
    ASSERT_TRUE(PreviewPageForm(page));
    ASSERT_TRUE(PreviewPageForm(page, [&](TZentrixForm& preview) {
        EXPECT_TRUE(IsTestRun);
        preview.show();
        // Runs the pending show actions, which set the variable inside the preview.
        preview.RunPendingShowWork();
        // Read during the preview, because the variable is reset once the preview ends.
        seen = Project.Variables[0]->BoolValue();
        preview.close();
    }));
    EXPECT_TRUE(seen);
    ASSERT_EQ(Project.Variables.size(), 1u);
    EXPECT_EQ(Project.Variables[0]->VarName, QStringLiteral("shown"));
    EXPECT_FALSE(Project.Variables[0]->BoolValue());
    EXPECT_FALSE(TerminateFlag);
    // Leaving the preview clears both the test-run flag and the terminate flag that the exit
    // command may set.
    EXPECT_FALSE(IsTestRun);
}

TEST_F(Build, ThePreviewAloneFiresChangeAndTimerEventsNotTheHiddenEditedPage) {
    Project.AppScriptType = apstNone;
    Project.Variables.push_back(BoolVar(QStringLiteral("fired"), false));
    // a stopped timer and a track bar whose "OnTimer" and "OnChange" set the variable
    TPageFormBase source;
    source.InitForm(QStringLiteral("Events"));
    // Every custom event of the added object gets the action that sets the variable to true.
    const auto add = [&](TObjectType kind, const QString& name, std::unique_ptr<TKindBlock> block) {
        auto o = NewZxObject();
        o->ObjectName = name;
        o->ObjectType = kind;
        o->Properties = std::move(block);
        o->Width = 100;
        o->Height = 30;
        // CustomEventsOf gives null for kinds without custom events; those objects are added with
        // no actions.
        if (TZxActionsGroup* group = CustomEventsOf(o.get()))
            for (auto& event : group->ActionsGroup)
                event.Actions = {Command(ctAssign, QStringLiteral("~~fired"), QStringLiteral("true"))};
        source.PanelObject->Objects.push_back(std::move(o));
    };
    auto timer = std::make_unique<TZxTimerBlock>();
    // The timer is stopped, so it never fires on its own. The test calls its handler directly
    // instead.
    timer->Enabled = false;
    add(otTimer, QStringLiteral("Timer1"), std::move(timer));
    add(otTrackBar, QStringLiteral("Track1"), CreateKindBlock(otTrackBar));
    TZentrixForm& page = main->ZentrixForm();
    // The page is loaded from its stored form, so it holds the same objects the preview copies.
    TMemoryStream blob(PageBlob(source));
    ASSERT_TRUE(page.LoadFromStream(blob, false));
    // Calls the timer and change handlers by hand, then returns the variable, which is true only
    // if an action ran.
    const auto fire = [](TZentrixForm& form) {
        form.TimerTimer(*form.GetZxObjectFromName(QStringLiteral("Timer1")));
        form.ObjectChange(*form.GetZxObjectFromName(QStringLiteral("Track1")));
        return Project.Variables[0]->BoolValue();
    };
    EXPECT_FALSE(fire(page));  // editing

    // Both start at the opposite of what the test expects, so a callback that never ran fails the
    // checks below.
    bool hidden = true, preview = false;
    ASSERT_TRUE(PreviewPageForm(page, [&](TZentrixForm& form) {
        EXPECT_TRUE(form.IsPreview);
        EXPECT_FALSE(page.IsPreview);
        // The edited page is hidden behind the preview, and its handlers must still do nothing.
        hidden = fire(page);
        preview = fire(form);
    }));
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(preview);
    // The variable went back to false after the preview, so this false also shows that editing
    // does not fire the events.
    EXPECT_FALSE(fire(page));  // the variables are back, and editing again
}
