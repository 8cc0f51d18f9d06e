/*
 * Tests CopyFolder and GetFolderItems on trees built under a fresh QTemporaryDir. The fixture
 * writes and reads files by paths relative to that root. Tree lists every entry, hidden ones
 * included, so a copy can be compared with its source as one sorted list. The copy tests cover
 * overwrite and read-only targets, copying a folder into itself, symbolic links, and missing
 * sources. The listing tests cover the start-program flag and the folders-only switch.
 */
#include "model/folders.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Folders : public ::testing::Test {
protected:
    // If the temporary folder could not be created, every path would be meaningless, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }

    QString Path(const QString& relative) const { return root_.filePath(relative); }

    void Write(const QString& relative, const QByteArray& content) {
        const QString path = Path(relative);
        // Parent folders are created first, so Write takes nested paths such as
        // "src/sub/deep/c.txt".
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    QByteArray Read(const QString& relative) const {
        QFile file(Path(relative));
        // An absent file reads as "<missing>" rather than as empty bytes, so a missing copy cannot
        // pass for an empty file like "f/a.txt".
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every entry below a folder, relative to it, sorted.
    QStringList Tree(const QString& relative) const {
        const QString base = Path(relative);
        QStringList entries;
        // Hidden and System add dotfiles and entries such as dangling links, and NoDotAndDotDot
        // drops "." and "..". Each entry is made relative to the base so two trees compare
        // directly. Sorting removes the iterator's unspecified order.
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) entries << QDir(base).relativeFilePath(it.next());
        entries.sort();
        return entries;
    }

    // src: a.txt, .hidden, sub/b.txt, sub/deep/c.txt, empty/
    void MakeSource() {
        Write("src/a.txt", "a");
        Write("src/.hidden", "h");
        Write("src/sub/b.txt", "b");
        Write("src/sub/deep/c.txt", "c");
        ASSERT_TRUE(QDir().mkpath(Path("src/empty")));
    }

    QTemporaryDir root_;
};

// The target's parent "out" does not exist yet, so the copy must create it. Tree equality also
// demands the empty folder and ".hidden".
TEST_F(Folders, CopyCopiesTheWholeTree) {
    MakeSource();
    EXPECT_TRUE(CopyFolder(Path("src"), Path("out/dst"), false));
    EXPECT_EQ(Tree("out/dst"), Tree("src"));
    EXPECT_EQ(Read("out/dst/sub/deep/c.txt"), QByteArray("c"));
    EXPECT_EQ(Read("out/dst/.hidden"), QByteArray("h"));
}

// An existing file is kept unless overwrite is set; when it is set, the file is replaced even if
// it is read-only. In every case, files only in the target survive and missing files are added.
TEST_F(Folders, CopyReplacesExistingFilesOnlyWhenAsked) {
    MakeSource();
    const struct {
        bool overwrite;
        bool readOnly;
        QByteArray expected;
    } cases[] = {
        {false, false, "old"},
        {true, false, "b"},
        {false, true, "old"},
        {true, true, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "overwrite " << c.overwrite << ", read-only " << c.readOnly);
        Write("dst/sub/b.txt", "old");
        Write("dst/other.txt", "mine");
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(Path("dst/sub/b.txt"), QFileDevice::ReadOwner));
        }
        EXPECT_TRUE(CopyFolder(Path("src"), Path("dst"), c.overwrite));
        EXPECT_EQ(Read("dst/sub/b.txt"), c.expected);
        EXPECT_EQ(Read("dst/a.txt"), QByteArray("a"));
        EXPECT_EQ(Read("dst/other.txt"), QByteArray("mine"));
        if (c.overwrite) {  // the copy has the source file's permissions
            EXPECT_EQ(QFile::permissions(Path("dst/sub/b.txt")), QFile::permissions(Path("src/sub/b.txt")));
        }
        // Write permission is given back so removeRecursively can delete the target before the
        // next case rebuilds it.
        QFile::setPermissions(Path("dst/sub/b.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(QDir(Path("dst")).removeRecursively());
    }
}

// Each target lies in or at the source, including "src/sub/.." and a path through a link into
// "src/sub". Every case must return false and leave the source tree exactly as it was, even with
// overwrite set.
TEST_F(Folders, CopyRefusesToCopyAFolderIntoItself) {
    MakeSource();
    ASSERT_TRUE(QFile::link(Path("src/sub"), Path("link-to-sub")));
    const struct {
        const char* what;
        QString dest;
    } cases[] = {
        {"onto itself", Path("src")},
        {"onto itself, written differently", Path("src/sub/..")},
        {"into a new sub-folder", Path("src/copy")},
        {"into an existing sub-folder", Path("src/sub/deep")},
        {"through a link into it", Path("link-to-sub/deep/more")},
    };
    const QStringList before = Tree("src");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CopyFolder(Path("src"), c.dest, true));
        EXPECT_EQ(Tree("src"), before);
    }
    // A sibling whose name only begins like the source is not inside it.
    EXPECT_TRUE(CopyFolder(Path("src"), Path("src2"), false));
    EXPECT_EQ(Tree("src2"), before);
}

// The link back to "src" is skipped rather than followed, which would otherwise recurse. Real
// subfolders beside it are still copied.
TEST_F(Folders, CopyDoesNotFollowLinksToFolders) {
    MakeSource();
    ASSERT_TRUE(QFile::link(Path("src"), Path("src/sub/back-to-top")));
    ASSERT_TRUE(QFile::link(Path("src/a.txt"), Path("src/link.txt")));
    EXPECT_TRUE(CopyFolder(Path("src"), Path("dst"), false));
    EXPECT_FALSE(QFileInfo::exists(Path("dst/sub/back-to-top")));
    EXPECT_EQ(Read("dst/sub/deep/c.txt"), QByteArray("c"));
    // A link to a file is copied as the file's contents.
    EXPECT_EQ(Read("dst/link.txt"), QByteArray("a"));
    // The copy of a file link is a plain file, not another link.
    EXPECT_FALSE(QFileInfo(Path("dst/link.txt")).isSymLink());
}

// A missing source and a source that is a file both return false and create no target folder.
TEST_F(Folders, CopyOfAMissingFolderDoesNothing) {
    EXPECT_FALSE(CopyFolder(Path("missing"), Path("dst"), true));
    EXPECT_FALSE(QFileInfo::exists(Path("dst")));
    Write("file.txt", "x");
    EXPECT_FALSE(CopyFolder(Path("file.txt"), Path("dst"), true));
    EXPECT_FALSE(QFileInfo::exists(Path("dst")));
}

// Without includeStartExe, only the exact lowercase "autorun.exe" is left out, so "Autorun.exe"
// stays. Names come in an order that ignores case, with "a.txt" before "Autorun.exe" before
// "autorun.exe". The "stale" entry shows the list is replaced, not appended to.
TEST_F(Folders, ItemsListFilesOrFolders) {
    Write("f/autorun.exe", "");
    Write("f/Autorun.exe", "");
    Write("f/a.txt", "");
    Write("f/.hidden", "");
    Write("f/d1/x.txt", "");
    ASSERT_TRUE(QDir().mkpath(Path("f/d2")));

    const struct {
        const char* what;
        bool foldersOnly, includeStartExe;
        QStringList expected;
    } cases[] = {
        {"files without the start program", false, false, {".hidden", "a.txt", "Autorun.exe"}},
        {"files with the start program", false, true, {".hidden", "a.txt", "Autorun.exe", "autorun.exe"}},
        {"folders", true, false, {"d1", "d2"}},
        {"folders, start program flag ignored", true, true, {"d1", "d2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList list{"stale"};
        GetFolderItems(Path("f"), c.foldersOnly, c.includeStartExe, list);
        EXPECT_EQ(list, c.expected);
    }
}

// Both a missing folder and an empty path give an empty list rather than keeping the old entries.
TEST_F(Folders, ItemsOfAMissingFolderLeaveTheListEmpty) {
    for (const QString& folder : {Path("missing"), QString()}) {
        QStringList list{"stale"};
        GetFolderItems(folder, false, true, list);
        EXPECT_TRUE(list.isEmpty());
    }
}

} // namespace
