// The CD menu project options window: a new CD-menu project's folder, name,
// label and autorun files, and the settings checked before a disc is written.

#include "tests/support/test_paths.h"
#include "designer/cd_menu_project.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// An unopenable file reads as empty, so a missing autorun.inf fails the comparisons.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// SetUp points the global ExeDir at an empty temporary folder so no autorun.ico is found beside
// the program, and starts a new project; TearDown clears ProjectFileName and ExeDir so later tests
// do not inherit them.
class CDMenuProject : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        ExeDir = exeDir.path();  // no autorun.ico beside the program
        NewProject(false, false, apstNone, 0);
    }
    void TearDown() override {
        ProjectFileName.clear();
        ExeDir.clear();
        ModalTest::TearDown();
    }
    QTemporaryDir dir, exeDir;
};
} // namespace

TEST_F(CDMenuProject, ANewProjectWritesAutorunInfIntoTheFolderAsTyped) {
    Modal().ThenOn<TCDMenuProjectForm>([&](TCDMenuProjectForm& f) {
        // Defaults of a new project: file name autorun and label CDRom, with CheckBox1 checked and
        // locked.
        EXPECT_EQ(f.Edit2->text(), QStringLiteral("autorun"));
        EXPECT_EQ(f.Edit4->text(), QStringLiteral("CDRom"));
        EXPECT_TRUE(f.CheckBox1->isChecked());
        EXPECT_FALSE(f.CheckBox1->isEnabled());
        f.show();
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/cd_menu_project_options.png"));
        // Typed with a trailing slash, which the settings return unchanged.
        f.Edit1->setText(dir.path() + QStringLiteral("/"));
        f.Edit2->setText(QStringLiteral("Setup"));
        f.Edit4->setText(QStringLiteral("Holiday 2026"));
        f.CheckBox3->setChecked(false);
        f.Button2->click();
    });
    QString folder, fileName;
    // Preset opposite to at least part of the expected results so each value checked is shown to
    // come from the call.
    bool fm = false, fs = false, fb = true;
    ASSERT_TRUE(GetCDMenuProjectSettings(folder, fileName, fm, fs, fb));
    EXPECT_EQ(folder, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(fileName, QStringLiteral("Setup"));
    EXPECT_TRUE(fm);
    EXPECT_TRUE(fs);
    EXPECT_FALSE(fb);
    // Written into the typed folder with ".exe" added to the typed name and the typed label.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("autorun.inf"))),
              QByteArray("[autorun]\r\nopen=Setup.exe\r\nicon=autorun.ico\r\nlabel=Holiday 2026\r\n"));
    // no icon chosen and none beside the program: none copied
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("autorun.ico"))));
}

TEST_F(CDMenuProject, OKRefusesWhatCannotMakeAProject) {
    const struct {
        QString folder, name, label, caption, text;
    } cases[] = {
        {QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("CD"), QStringLiteral("Project Folder"),
         QStringLiteral("Invalid folder name!")},
        {dir.filePath(QStringLiteral("missing")), QStringLiteral("a"), QStringLiteral("CD"),
         QStringLiteral("Project Folder"), QStringLiteral("The folder can not be found!")},
        {dir.path(), QStringLiteral(" "), QStringLiteral("CD"), QStringLiteral("File Name"),
         QStringLiteral("Invalid file name!")},
        {dir.path(), QStringLiteral("a"), QStringLiteral("A label far too long"), QStringLiteral("CD Label"),
         QStringLiteral("The CD label can have at most 16 characters.")},
    };
    // For each bad field the box is captioned with that field, Ok stays false and no settings are
    // returned.
    for (const auto& c : cases) {
        TestDialogs().Expect(c.caption, c.text);
        // Capturing c by reference is fine because the step runs inside GetCDMenuProjectSettings
        // during this same iteration.
        Modal().ThenOn<TCDMenuProjectForm>([&](TCDMenuProjectForm& f) {
            f.Edit1->setText(c.folder);
            f.Edit2->setText(c.name);
            f.Edit4->setText(c.label);
            f.Button2->click();
            EXPECT_FALSE(f.Ok) << c.text.toStdString();
        });
        QString folder, fileName;
        bool fm, fs, fb;
        EXPECT_FALSE(GetCDMenuProjectSettings(folder, fileName, fm, fs, fb));
    }
    // No refused case wrote autorun.inf.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("autorun.inf"))));
}

TEST_F(CDMenuProject, BeforeADiscTheSettingsAreCheckedAndAutorunInfRewritten) {
    ProjectFileName = dir.filePath(QStringLiteral("Menu.zqm"));
    const QString inf = dir.filePath(QStringLiteral("autorun.inf"));
    WriteFile(inf, "[autorun]\r\nopen=old.exe\r\nshell=verb\r\n");
    // Queues the window's step and the answers to its warnings; the icon warning is queued only
    // after a Yes, since a No to the program warning stops before the icon is looked for.
    const auto show = [&](TModalResult first, TModalResult second) {
        Modal().ThenOn<TCDMenuProjectForm>([&](TCDMenuProjectForm& f) {
            // The program name is derived from Menu.zqm and cannot be edited; the label shows
            // CDROM because the existing file has no label key.
            EXPECT_FALSE(f.Edit2->isEnabled());
            EXPECT_EQ(f.Edit2->text(), QStringLiteral("Menu.exe"));
            EXPECT_EQ(f.Edit4->text(), QStringLiteral("CDROM"));  // no label key
            f.Edit4->setText(QStringLiteral("MENU"));
            f.Button2->click();
        });
        TestDialogs().Expect(QStringLiteral("Warning"),
                             QStringLiteral("The application file \"Menu.exe\" can not be found. Continue?"), first);
        if (first == mrYes)
            TestDialogs().Expect(QStringLiteral("Warning"),
                                 QStringLiteral("The \"autorun.ico\" file can not be found. Continue?"), second);
    };
    QString label;
    show(mrNo, mrNo);
    EXPECT_FALSE(SetCDInfo(label));
    // Declining leaves autorun.inf untouched.
    EXPECT_EQ(ReadAll(inf), QByteArray("[autorun]\r\nopen=old.exe\r\nshell=verb\r\n"));

    show(mrYes, mrYes);
    ASSERT_TRUE(SetCDInfo(label));
    EXPECT_EQ(label, QStringLiteral("MENU"));
    // open is replaced and shell kept, with icon and label added after it.
    EXPECT_EQ(ReadAll(inf), QByteArray("[autorun]\r\nopen=Menu.exe\r\nshell=verb\r\nicon=autorun.ico\r\nlabel=MENU\r\n"));

    // without a project file nothing is shown
    ProjectFileName.clear();
    EXPECT_FALSE(SetCDInfo(label));
}

TEST_F(CDMenuProject, TheProgramIsLookedForWhereTheBuildWritesIt) {
    ProjectFileName = dir.filePath(QStringLiteral("Menu.zqm"));
    QTemporaryDir output;
    // The built program is looked for in Project.AppOutputDir rather than in the project folder.
    Project.AppOutputDir = output.path();
    // An icon in the project folder means only the program warning can appear.
    WriteFile(dir.filePath(QStringLiteral("autorun.ico")), "icon");
    const auto confirm = [&] {
        Modal().ThenOn<TCDMenuProjectForm>([&](TCDMenuProjectForm& f) { f.Button2->click(); });
    };
    QString label;
    // only a stale copy in the project folder: the built program is missing
    WriteFile(dir.filePath(QStringLiteral("Menu.exe")), "stale");
    confirm();
    TestDialogs().Expect(QStringLiteral("Warning"),
                         QStringLiteral("The application file \"Menu.exe\" can not be found. Continue?"), mrNo);
    EXPECT_FALSE(SetCDInfo(label));
    // built into the output folder: no warning
    WriteFile(output.filePath(QStringLiteral("Menu.exe")), "built");
    confirm();
    EXPECT_TRUE(SetCDInfo(label));
    // Also confirms no box was left queued but unshown.
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    // Reset so the global does not leak into other tests.
    Project.AppOutputDir.clear();
}
