/*
 * Provides the fixture for designer tests: a main window built on a temporary settings folder,
 * with its small windows answered from queues and the program launcher replaced by one that
 * records every call. SetUp points the ini paths, the documents folder and the XDG data folder
 * into the temporary directory, installs the recording launcher, then calls Start, which makes the
 * main window with a new script project; TearDown undoes these in turn. Tests fill the public
 * queues and optionals on windows before the action that opens a small window, and afterwards read
 * what the launcher and the windows recorded. The helpers read the page tree and the project's
 * forms so that the two can be compared.
 */
#pragma once
// The designer's main window under test: a temporary settings folder, the
// scripted dialog service, scripted small windows, and a recording launcher
// in place of the desktop's opener.

#include "catalogue/launcher.h"
#include "designer/designer_globals.h"
#include "designer/main_form.h"
#include "model/general_form.h"
#include "model/project_body.h"
#include "tests/model/fixtures.h"
#include "tests/player/page_builders.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <deque>
#include <optional>
#include <vector>

struct TAppKind {
    TApplicationType AppType = atNormal;
    TAppScriptType ScriptType = apstScript;
    int32_t TypeDetail = 0;
};

struct TCDMenuSettings {
    QString Folder, FileName;
    bool Splash = true, Background = true;
};

// Answers the main window's small windows from queues; an empty queue is a cancel.
class TScriptedWindows final : public IDesignerWindows {
public:
    // Each call takes the next kind from the front of appKinds; once the queue is empty it returns
    // false and leaves all three arguments untouched.
    bool SelectAppType(TApplicationType& appType, TAppScriptType& scriptType, int32_t& typeDetail) override {
        if (appKinds.empty()) return false;
        const TAppKind k = appKinds.front();
        appKinds.pop_front();
        appType = k.AppType;
        scriptType = k.ScriptType;
        typeDetail = k.TypeDetail;
        return true;
    }
    // Returns false when cdMenu is unset; otherwise it copies folder, file name, splash and
    // background, and leaves mainPage as the caller passed it.
    bool GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& mainPage, bool& splash,
                                  bool& background) override {
        if (!cdMenu) return false;
        folder = cdMenu->Folder;
        fileName = cdMenu->FileName;
        splash = cdMenu->Splash;
        background = cdMenu->Background;
        return true;
    }
    // Counts every request for the start dialog and gives the same startAnswer each time.
    QString GetRecentProjectFile() override {
        ++startDialogs;
        return startAnswer;
    }
    bool EditGridSize(int32_t& x, int32_t& y) override {
        if (!gridSize) return false;
        x = gridSize->first;
        y = gridSize->second;
        return true;
    }
    // A set color_ acts as a confirmed dialog with that colour, and an unset one as a cancel; the
    // value is not consumed, so later calls get the same answer.
    bool SelectColor(TColor& color) override {
        if (!color_) return false;
        color = *color_;
        return true;
    }
    // Only the caption is recorded and maxPosition is dropped; CloseProgress appends "closed", so
    // progress reads as a log of shows and closes in call order.
    void ShowProgress(const QString& caption, int maxPosition) override { progress << caption; }
    void CloseProgress() override { progress << QStringLiteral("closed"); }

    std::deque<TAppKind> appKinds;
    std::optional<TCDMenuSettings> cdMenu;
    QString startAnswer;
    int startDialogs = 0;
    std::optional<std::pair<int32_t, int32_t>> gridSize;
    std::optional<TColor> color_;
    QStringList progress;
};

class TRecordingLauncher final : public ILauncher {
public:
    struct TStart {
        QString Program;
        QStringList Arguments;
        QString Folder;
    };
    // Every start is recorded and reported as successful; nothing is run.
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) override {
        started.push_back({program, arguments, folder});
        return true;
    }
    // The URL is recorded even when opens is false and the call reports failure.
    bool OpenUrl(const QUrl& url) override {
        opened << url.toString();
        return opens;
    }
    QString FindExecutable(const QString&, const QString&) override { return {}; }
    int32_t FindWindow(const QString&) override { return 0; }
    bool SetForegroundWindow(int32_t) override { return false; }
    QStringList opened;
    // false: no program takes what is opened (no browser can start)
    bool opens = true;
    std::vector<TStart> started;
};

class DesignerTest : public ModelTest {
protected:
    // The ini paths and folders are set before Start so the main window reads and writes only
    // inside the temporary folder; the launcher is swapped before Start so the window never
    // reaches the desktop's opener.
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        IsDesigner = true;
        IniFileName = dir.filePath(QStringLiteral("config/Quellarium.ini"));
        ExeIniFileName = dir.filePath(QStringLiteral("exe/Quellarium.ini"));
        QDir(dir.path()).mkpath(QStringLiteral("config"));
        QDir(dir.path()).mkpath(QStringLiteral("exe"));
        MyDocumentsDir = dir.filePath(QStringLiteral("docs"));
        // the user's data folder (the user's templates) is the test's own
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        // GeneralForm is made once, then kept across tests.
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        previousLauncher = SetLauncher(&launcher);
        Start();
    }
    void TearDown() override {
        // The main window is destroyed first, while the recording launcher is still installed;
        // then the global project is reset to an empty one and the flags that Start set are
        // cleared.
        main.reset();
        SetLauncher(previousLauncher);
        NewProject(false, false, apstNone, 0);
        ProjectFileName.clear();
        IsDesigner = false;
        IsFreshProject = false;
        OpenedFromCommandLine = false;
        if (savedDataHome.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", savedDataHome);
        ModelTest::TearDown();
    }
    // Starts the designer as its program does, with a new project.
    void Start() {
        // The raw pointer is taken before ownership moves into the main window, so windows must
        // not be used after main is reset.
        auto scripted = std::make_unique<TScriptedWindows>();
        windows = scripted.get();
        main = std::make_unique<TMainForm>(std::move(scripted));
        ProjectFileName.clear();
        // The project is made after the main window exists and is marked fresh and not opened from
        // a command line, as at program start.
        NewProject(true, false, apstScript, 0);
        IsFreshProject = true;
        OpenedFromCommandLine = false;
        main->resize(1000, 700);
        main->show();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Root is the tree's first top-level item; PageTexts and PageImages read its children in tree
    // order, while PageNames reads Project.Forms in model order.
    QTreeWidgetItem* Root() const { return main->TreeView1->topLevelItem(0); }
    QStringList PageTexts() const {
        QStringList texts;
        for (int i = 0; i < Root()->childCount(); ++i) texts << Root()->child(i)->text(0);
        return texts;
    }
    QStringList PageNames() const {
        QStringList names;
        for (const auto& p : Project.Forms) names << p->FormName;
        return names;
    }
    QStringList PageImages() const {
        QStringList images;
        for (int i = 0; i < Root()->childCount(); ++i) images << QString::number(TMainForm::NodeImage(Root()->child(i)));
        return images;
    }

    QTemporaryDir dir;
    TScriptedWindows* windows = nullptr;
    std::unique_ptr<TMainForm> main;
    TRecordingLauncher launcher;
    ILauncher* previousLauncher = nullptr;
    QByteArray savedDataHome;
};
