// The executable as a process: copies of the built Quellarium.exe under other
// names, with and without a project appended, started under the offscreen
// platform with the automatic dialog service (one stderr line per box).

#include "tests/support/test_files.h"
#include "tests/support/test_paths.h"
#include "catalogue/method_kinds.h"
#include "model/action_records.h"
#include "model/general_form.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "platform/version_block.h"
#include "player/page_form_base.h"
#include "player/startup.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
struct TRun {
    int exitCode = -1;
    QString errors;
};

// Starts the program and waits for its end; edit may change the environment
// it starts with.
TRun Start(const QString& program, const std::function<void(QProcessEnvironment&)>& edit = {},
           const QStringList& arguments = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
    // the designer keeps its settings in a folder of its own and closes once started
    env.insert(QStringLiteral("QUELLARIUM_CLOSE_AFTER_START"), QStringLiteral("1"));
    QTemporaryDir config;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (edit) edit(env);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    TRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

TEST(Role, BothNamesMustBeTheDesignersWhateverTheirCase) {
    const struct {
        const char* file;
        const char* original;
        bool designer;
    } cases[] = {{"Quellarium.exe", "Quellarium.exe", true},
                 {"QUELLARIUM.EXE", "quellarium.exe", true},
                 {"Player.exe", "Quellarium.exe", false},
                 {"Quellarium.exe", "Other.exe", false},
                 {"Quellarium.exe", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDesignerRole(QString::fromLatin1(c.file), QString::fromLatin1(c.original)), c.designer)
            << c.file << " " << c.original;
}

class StartedExecutable : public ModelTest {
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
    QString Copy(const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(QuellExePath(), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(StartedExecutable, ACopyWithoutAProjectFailsToLoad) {
    const TRun r = Start(Copy(QStringLiteral("Player.exe")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[File Format] Invalid file format.")));
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Error] Failed to load data. The application terminated.")));
}

TEST_F(StartedExecutable, TheVersionBlockTakesPartInTheRole) {
    // named like the designer, but its block names another file: a player
    QTemporaryDir other;
    const QString renamed = other.filePath(QStringLiteral("Quellarium.exe"));
    ASSERT_TRUE(QFile::copy(QuellExePath(), renamed));
    QFile::setPermissions(renamed, QFile::permissions(renamed) | QFile::ExeOwner);
    auto block = ReadVersionBlock(renamed);
    ASSERT_TRUE(block);
    block->SetValue(kVerOriginalFilename, QStringLiteral("Other.exe"));
    ASSERT_TRUE(PatchVersionBlock(renamed, *block));
    EXPECT_TRUE(Start(renamed).errors.contains(QStringLiteral("Failed to load data.")));

    // an upper-case file name with the designer's block: the designer, with
    // its own module beside it as it is installed
    ASSERT_TRUE(QFile::copy(QFileInfo(QuellExePath()).dir().filePath(QStringLiteral("libquell_designer.so")),
                            dir.filePath(QStringLiteral("libquell_designer.so"))));
    const TRun designer = Start(Copy(QStringLiteral("QUELLARIUM.EXE")));
    EXPECT_EQ(designer.exitCode, 0);
    EXPECT_FALSE(designer.errors.contains(QStringLiteral("Failed to load data.")));
    EXPECT_TRUE(designer.errors.contains(QStringLiteral("Designer: 1 pages, project \"\""))) << designer.errors.toStdString();
}

TEST_F(StartedExecutable, StartActionsThatExitEndTheProgramWithoutAWindow) {
    Project.AppTitle = QStringLiteral("Greeter");
    TZxAction hello = Message(QStringLiteral("hello"));
    hello.Param2 = QStringLiteral("Greeting");
    Project.OnStartActions = List({hello, Command(ctExit), Message(QStringLiteral("not after exit"))});
    Project.OnExitActions = List({Message(QStringLiteral("exit actions"))});
    auto page = std::make_unique<TFormData>();
    page->FormName = QStringLiteral("Form1");
    page->FormInfoData = QByteArray("page");
    Project.Forms.push_back(std::move(page));
    const QString exe = Copy(QStringLiteral("Greeter.exe"));
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));

    const TRun r = Start(exe);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Greeting] hello"))) << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("not after exit")));
    EXPECT_FALSE(r.errors.contains(QStringLiteral("exit actions")));
}

TEST_F(StartedExecutable, AnErrorInTheStartActionsEndsTheProgramAfterItsReport) {
    Project.OnStartActions = List({Action(ctAssign, QStringLiteral("~~missing"), QStringLiteral("1"))});
    const QString exe = Copy(QStringLiteral("Broken.exe"));
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));
    const TRun r = Start(exe);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Error] Variable can not be found: \"~~missing\".")))
        << r.errors.toStdString();
}

TEST_F(StartedExecutable, AProjectWithoutAPageSaysWhyItEnds) {
    Project.AppTitle = QStringLiteral("Empty");
    const QString exe = Copy(QStringLiteral("Empty.exe"));
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));
    const TRun r = Start(exe);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(
        QStringLiteral("[Error] The application has no page to show. The application terminated.")))
        << r.errors.toStdString();
}

TEST_F(StartedExecutable, ThePlayerShowsItsFirstPageAndRunsItsShowActions) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("First page"));
    page.OnShowActions = List({Message(QStringLiteral("shown")), Command(ctExit)});
    AddProjectPage(QStringLiteral("Page1"), PageBlob(page));
    const QString exe = Copy(QStringLiteral("Shower.exe"));
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));

    const TRun r = Start(exe);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Caption] shown"))) << r.errors.toStdString();
}

// A start that only computes and ends the program runs before the window
// system is set up: it does its work even where no platform plug-in can be
// loaded. A start that shows a box needs the window system first.
TEST_F(StartedExecutable, AStartThatOnlyComputesNeedsNoWindowSystem) {
    const QString ini = dir.filePath(QStringLiteral("result.ini"));
    TZxAction write = Command(ctCallMethod, {}, QStringLiteral("IniFileWrite"), mkFileAndDir);
    write.Param3 = ini + QStringLiteral("\r\nResult\r\nValue\r\ndone\r\n");
    const auto noPlugin = [](QProcessEnvironment& env) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
    };
    const auto run = [&](TZxActions start, const QString& name) {
        QFile::remove(ini);
        Project.OnStartActions = std::move(start);
        const QString exe = Copy(name);
        EXPECT_TRUE(AppendProjectToExe(exe, QString()));
        return Start(exe, noPlugin);
    };
    const auto written = [&] { return QString::fromUtf8(ReadFileBytes(ini)); };

    const TRun batch = run(List({write, Command(ctExit)}), QStringLiteral("Batch.exe"));
    EXPECT_EQ(batch.exitCode, 0) << batch.errors.toStdString();
    EXPECT_EQ(written(), QStringLiteral("[Result]\nValue=done\n"));

    const TRun greeter = run(List({Message(QStringLiteral("hello")), write, Command(ctExit)}), QStringLiteral("Box.exe"));
    EXPECT_NE(greeter.exitCode, 0);
    EXPECT_TRUE(greeter.errors.contains(QStringLiteral("nosuchplatform"))) << greeter.errors.toStdString();
    EXPECT_EQ(written(), QString());
}

// The window system set up after such a start keeps what the start set: a
// box with no caption of its own still shows the application's title.
TEST_F(StartedExecutable, APageAfterAWindowlessStartKeepsTheApplicationTitle) {
    Project.AppTitle = QStringLiteral("Greeter");
    Project.OnStartActions = List({Action(ctAssign, QStringLiteral("~~n"), QStringLiteral("1"))});
    Project.Variables = {NewVariable(QStringLiteral("n"), vtInteger)};
    TPageFormBase page;
    page.InitForm(QStringLiteral("First page"));
    TZxAction box = Command(ctCallMethod, {}, QStringLiteral("MessageDialog"), mkDialogs);
    box.Param3 = QStringLiteral("shown\r\n");
    page.OnShowActions = List({box, Command(ctExit)});
    AddProjectPage(QStringLiteral("Page1"), PageBlob(page));
    const QString exe = Copy(QStringLiteral("Titled.exe"));
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));

    const TRun r = Start(exe);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Greeter] shown"))) << r.errors.toStdString();
}

TEST_F(StartedExecutable, WithoutADisplayItSaysSoInOneLineAndFails) {
    const QString exe = Copy(QStringLiteral("Player.exe"));
    const auto noDisplay = [](QProcessEnvironment& env) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
    };
    const TRun r = Start(exe, noDisplay);
    // a clean exit with a code of its own, not an abort
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors, QStringLiteral("This program needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set.\n"));

    // a platform named on the command line needs no display: the player
    // starts (and finds no project appended)
    for (const char* option : {"-platform", "--platform"}) {
        const TRun given = Start(exe, noDisplay, {QString::fromLatin1(option), QStringLiteral("offscreen")});
        EXPECT_EQ(given.exitCode, 1) << option;
        EXPECT_TRUE(given.errors.contains(QStringLiteral("Failed to load data."))) << given.errors.toStdString();
    }
}

// The designer's windows, editors and dialogs, and the text editor and disc
// libraries behind them, are a module the designer role loads; libcrypto is
// loaded with the first password hash, the print support library with the
// first print, and SQLite's library with the first SQLite database: a player
// starts without them.
TEST(PlayerExecutable, StartsWithoutTheDesignersOrTheLoginsLibraries) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QuellExePath()});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets"))) << libraries.toStdString();
    for (const char* later : {"libqscintilla2", "libisofs", "libburn", "libdesigner.so", "libeditors.so",
                              "libproperty_grid.so", "libdialogs.so", "libdb_dialogs.so", "libchart_dialogs.so",
                              "libcrypto", "libQt6PrintSupport", "libsqlite3"})
        EXPECT_FALSE(libraries.contains(QString::fromLatin1(later))) << later;
}
