// The built executable started as the designer with a project file named on
// its command line, under the offscreen platform: it opens the project and
// closes itself once started (QUELLARIUM_CLOSE_AFTER_START).

#include "tests/support/test_paths.h"
#include "model/general_form.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

class DesignerProcess : public ModelTest {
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
};

TEST_F(DesignerProcess, OpensTheProjectNamedOnItsCommandLine) {
    for (const char* name : {"Start", "Second"}) {
        TPageFormBase page;
        page.InitForm(QString::fromLatin1(name));
        TMemoryStream blob;
        ASSERT_TRUE(page.SaveToStream(blob));
        auto form = std::make_unique<TFormData>();
        form->FormName = QString::fromLatin1(name);
        form->FormInfoData = blob.Bytes();
        Project.Forms.push_back(std::move(form));
    }
    QTemporaryDir dir, config;
    const QString project = dir.filePath(QStringLiteral("some.zqm"));
    ASSERT_TRUE(WriteProjectFile(project, QString()));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUELLARIUM_CLOSE_AFTER_START"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    p.setProcessEnvironment(env);
    p.start(QuellExePath(), {project});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("Designer: 2 pages, project \"%1\"").arg(project))) << errors.toStdString();
    // the first start of this version shows the what's-new text shipped beside the executable
    EXPECT_TRUE(errors.contains(QStringLiteral("[What's New?] (window)"))) << errors.toStdString();
    // the settings file is made under the configuration folder; closing wrote the recent list into it
    QFile ini(config.filePath(QStringLiteral("Brevanto/Quellarium/Quellarium.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[RECENT]"));
}

// Started without a project, the designer offers the demo projects that the
// ini file beside it names and that exist in the user's documents folder;
// under the automatic dialogs the start dialog is one stderr line and
// nothing waits.
TEST_F(DesignerProcess, FindsTheDemoProjectsInTheDocumentsFolder) {
    QTemporaryDir exeDir, config, documents;
    const QString exe = exeDir.filePath(QStringLiteral("Quellarium.exe"));
    ASSERT_TRUE(QFile::copy(QuellExePath(), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    // the designer's own module goes with it, as it is installed
    ASSERT_TRUE(QFile::copy(QFileInfo(QuellExePath()).dir().filePath(QStringLiteral("libquell_designer.so")),
                            exeDir.filePath(QStringLiteral("libquell_designer.so"))));
    QFile ini(exeDir.filePath(QStringLiteral("Quellarium.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DEMOPROJECTS]\nNAME0=Demo\nFILENAME0=demo.zqm\nICON0=1\n");
    ini.close();
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.path().toUtf8() + "\"\n");
    dirs.close();

    const auto start = [&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
        env.insert(QStringLiteral("QUELLARIUM_CLOSE_AFTER_START"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        p.setProcessEnvironment(env);
        p.start(exe, {});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardError());
    };
    const QString startDialog = QStringLiteral("[Brevanto Vantermill] (window)");
    QString errors = start();
    EXPECT_FALSE(errors.contains(startDialog)) << "no demo file yet: nothing to offer";
    EXPECT_TRUE(errors.contains(QStringLiteral("Designer: 1 pages"))) << errors.toStdString();

    ASSERT_TRUE(QDir(documents.path()).mkpath(QStringLiteral("Brevanto Vantermill Projects")));
    QFile demo(documents.filePath(QStringLiteral("Brevanto Vantermill Projects/demo.zqm")));
    ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
    demo.close();
    errors = start();
    EXPECT_TRUE(errors.contains(startDialog)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Designer: 1 pages"))) << errors.toStdString();
}
