/*
 * Tests how paths starting with a backslash or a dot are joined to a base folder. The base is the
 * executable's folder in the player and the project file's folder in the designer, as chosen by
 * the globals IsDesigner, ExeDir and ProjectFileName. ResolveRelativePath joins the text as
 * written, ResolveLocalPath also turns the result into a local path, MakeRelativePath goes the
 * other way, and LocalPath converts paths that need no base. The fixture sets those globals
 * through Player or Designer and restores them in TearDown.
 */
#include "model/globals.h"
#include "model/paths.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saves and restores the role and the project's and executable's paths.
class RelativePaths : public DialogTest {
protected:
    void TearDown() override {
        IsDesigner = savedDesigner_;
        ProjectFileName = savedProject_;
        ExeDir = savedExeDir_;
        DialogTest::TearDown();
    }
    // The project file sits in the executable's folder here.
    void Player(const QString& exeDir) {
        IsDesigner = false;
        ExeDir = exeDir;
        ProjectFileName = exeDir + QStringLiteral("/app");
    }
    void Designer(const QString& projectFile) {
        IsDesigner = true;
        ProjectFileName = projectFile;
    }

private:
    // Copied from the globals when the fixture is built, before any test changes them.
    bool savedDesigner_ = IsDesigner;
    QString savedProject_ = ProjectFileName;
    QString savedExeDir_ = ExeDir;
};

struct ResolveCase {
    const char* what;
    const char* path;
    const char* expected;
};

TEST_F(RelativePaths, ResolveInThePlayerJoinsTheExecutablesFolder) {
    const ResolveCase cases[] = {
        {"empty", "", ""},
        {"drive letter", "C:\\data\\a.png", "C:\\data\\a.png"},
        {"absolute here", "/srv/data/a.png", "/srv/data/a.png"},
        {"bare name", "a.png", "a.png"},
        {"backslash and name", "\\a.png", "/opt/app\\a.png"},
        {"nested", "\\pics\\b.png", "/opt/app\\pics\\b.png"},
        {"dot backslash", ".\\a.png", "/opt/app.\\a.png"},
        {"dot dot", "..\\a.png", "/opt/app..\\a.png"},
    };
    // A trailing slash on ExeDir is dropped before joining, so both folders give the same results.
    for (const char* exeDir : {"/opt/app", "/opt/app/"}) {
        Player(QString::fromLatin1(exeDir));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << exeDir << ": " << c.what);
            EXPECT_EQ(ResolveRelativePath(QString::fromLatin1(c.path), "Image1", true),
                      QString::fromLatin1(c.expected));
        }
    }
}

TEST_F(RelativePaths, ResolveInTheDesignerJoinsTheProjectsFolder) {
    // The base is the project file's folder, without the file name.
    Designer(QStringLiteral("/home/ann/proj/app.zqm"));
    EXPECT_EQ(ResolveRelativePath("\\help.rtf", "Memo1", true), QStringLiteral("/home/ann/proj\\help.rtf"));
    EXPECT_EQ(ResolveRelativePath("/etc/x", "Memo1", true), QStringLiteral("/etc/x"));
    // A project at the root gives the base /, and the local form has one slash, not two.
    Designer(QStringLiteral("/top.zqm"));
    EXPECT_EQ(ResolveLocalPath("\\help.rtf", "Memo1", true), QStringLiteral("/help.rtf"));
}

TEST_F(RelativePaths, ResolveInAnUnsavedDesignerProjectGivesNothing) {
    Designer(QString());
    // With the flag true, an unsaved project shows this information box once and returns an empty
    // string.
    TestDialogs().Expect("Relative Path",
                         "Memo1: The project has never be saved. Relative path \"\\help.rtf\" can not work.");
    EXPECT_EQ(ResolveRelativePath("\\help.rtf", "Memo1", true), QString());
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(TestDialogs().Shown()[0].Icon, mtInformation);

    // Without the box; the scripted service fails the test on any box.
    EXPECT_EQ(ResolveRelativePath(".\\help.rtf", "Memo1", false), QString());
    // A path that needs no base folder is still returned.
    EXPECT_EQ(ResolveRelativePath("/etc/x", "Memo1", true), QStringLiteral("/etc/x"));
}

TEST_F(RelativePaths, MakeRelativeKeepsOnlyPathsInsideTheProjectFolder) {
    // A path counts as inside only if it starts with the project folder and the match ends at a
    // folder boundary. The comparison ignores case and takes backslashes as separators. The rest
    // is written with backslashes after a leading one; outside paths and an unsaved project give
    // an empty string.
    const struct {
        const char* what;
        const char* path;
        const char* expected;
    } cases[] = {
        {"file inside", "/home/ann/proj/pics/a.png", "\\pics\\a.png"},
        {"the folder itself", "/home/ann/proj", "\\"},
        {"the folder with a slash", "/home/ann/proj/", "\\"},
        {"other case", "/HOME/Ann/PROJ/Pics/a.png", "\\Pics\\a.png"},
        {"written with backslashes", "/home/ann/proj\\pics\\a.png", "\\pics\\a.png"},
        {"sibling sharing a prefix", "/home/ann/project2/a.png", ""},
        {"sibling with a suffix", "/home/ann/proj.old/a.png", ""},
        {"parent", "/home/ann", ""},
        {"elsewhere", "/tmp/a.png", ""},
        {"empty", "", ""},
    };
    Designer(QStringLiteral("/home/ann/proj/app.zqm"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MakeRelativePath(QString::fromLatin1(c.path)), QString::fromLatin1(c.expected));
    }
    Designer(QString());
    EXPECT_EQ(MakeRelativePath("/home/ann/proj/pics/a.png"), QString());
}

// Trailing dots are dropped only from a path joined to the base folder, the
// way stored relative paths were always read; any other path keeps its names.
TEST_F(RelativePaths, LocalPathsDropTrailingDotsOnlyWhereJoinedToTheBaseFolder) {
    // Backslashes become slashes in every case. In joined paths each name loses its trailing dots,
    // so \docs.\a.png. gives /opt/app/docs/a.png and ..\a.png gives /opt/app/a.png. ./x/../y keeps
    // its .. as written.
    const struct {
        const char* written;
        const char* local;
    } cases[] = {
        {"", ""},
        {"/srv/app\\pics\\a.png", "/srv/app/pics/a.png"},
        {"/srv/report.", "/srv/report."},
        {"/srv/app.\\a.png", "/srv/app./a.png"},
        {"report.", "report."},
        {"C:\\data\\a.png", "C:/data/a.png"},
        {".\\help.rtf", "/opt/app/help.rtf"},
        {"..\\a.png", "/opt/app/a.png"},
        {"\\docs.\\a.png.", "/opt/app/docs/a.png"},
        {"./x/../y", "/opt/app/x/../y"},
    };
    Player(QStringLiteral("/opt/app"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(ResolveLocalPath(QString::fromLatin1(c.written), "Image1", true), QString::fromLatin1(c.local));
        // Paths starting with a dot or a backslash need the base folder, so LocalPath is compared
        // only on the others, where it must agree with ResolveLocalPath.
        if (c.written[0] != '.' && c.written[0] != '\\') {
            EXPECT_EQ(LocalPath(QString::fromLatin1(c.written)), QString::fromLatin1(c.local));
        }
    }
    // In an unsaved designer project with the box turned off, a joined path gives an empty string.
    Designer(QString());
    EXPECT_EQ(ResolveLocalPath(".\\help.rtf", "Image1", false), QString());
}

TEST_F(RelativePaths, RelativeFormsReachTheFileOnDisk) {
    // A real file on disk lets QFile::exists check the resolved forms rather than their text.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("pics"));
    QFile file(dir.filePath("pics/a.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Designer(dir.filePath("app.zqm"));
    const QString relative = MakeRelativePath(dir.filePath("pics/a.png"));
    EXPECT_EQ(relative, QStringLiteral("\\pics\\a.png"));
    EXPECT_TRUE(QFile::exists(ResolveLocalPath(relative, "Image1", true)));

    // With the executable in the same folder, both the dot form and the backslash form reach the
    // file.
    Player(dir.path());
    EXPECT_TRUE(QFile::exists(ResolveLocalPath(".\\pics\\a.png", "Image1", true)));
    EXPECT_TRUE(QFile::exists(ResolveLocalPath(relative, "Image1", true)));
}

} // namespace
