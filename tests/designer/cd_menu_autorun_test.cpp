// autorun.inf of a CD-menu project: its exact text, rewriting it before a
// disc is written while keeping what else it holds, and the disc label check.

#include "designer/cd_menu_autorun.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened yields an empty array, which fails the comparisons below instead of
// crashing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(AutorunInf, ANewFileNamesTheProgramAsBuiltTheIconAndTheLabel) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteNewAutorunInf(dir.path(), QStringLiteral("Setup"), QStringLiteral("CDRom")));
    // Lines end in CRLF, ".exe" is added to the program name and the icon name is fixed.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("autorun.inf"))),
              QByteArray("[autorun]\r\nopen=Setup.exe\r\nicon=autorun.ico\r\nlabel=CDRom\r\n"));
    EXPECT_EQ(ReadAutorunLabel(dir.path()), QStringLiteral("CDRom"));
    // a folder that cannot hold the file
    EXPECT_FALSE(WriteNewAutorunInf(dir.filePath(QStringLiteral("missing")), QStringLiteral("a"), QStringLiteral("b")));
}

TEST(AutorunInf, RewritingKeepsTheOtherKeysAndSections) {
    QTemporaryDir dir;
    const QString inf = dir.filePath(QStringLiteral("autorun.inf"));
    {
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; made by hand\n[AutoRun]\nOpen=old.exe\naction=Start the menu\n\n[Content]\nMusicFiles=false\n");
    }
    // Without a label key the label read back is "CDROM".
    EXPECT_EQ(ReadAutorunLabel(dir.path()), QStringLiteral("CDROM"));  // no label key yet
    ASSERT_TRUE(UpdateAutorunInf(dir.path(), QStringLiteral("Menu.exe"), QStringLiteral("Holiday 2026")));
    // Line ends become CRLF, the [AutoRun] section is matched despite its case, Open is rewritten
    // in place as open, icon and label are added at the end of that section before its blank line,
    // and the comment and [Content] section are kept.
    EXPECT_EQ(ReadAll(inf), QByteArray("; made by hand\r\n[AutoRun]\r\nopen=Menu.exe\r\naction=Start the menu\r\n"
                                       "icon=autorun.ico\r\nlabel=Holiday 2026\r\n\r\n[Content]\r\nMusicFiles=false\r\n"));
    EXPECT_EQ(ReadAutorunLabel(dir.path()), QStringLiteral("Holiday 2026"));

    // no file yet: the section alone
    QTemporaryDir empty;
    ASSERT_TRUE(UpdateAutorunInf(empty.path(), QStringLiteral("a.exe"), QStringLiteral("L")));
    EXPECT_EQ(ReadAll(empty.filePath(QStringLiteral("autorun.inf"))),
              QByteArray("[autorun]\r\nopen=a.exe\r\nicon=autorun.ico\r\nlabel=L\r\n"));
}

TEST(AutorunInf, TheDiscLabelIsChecked) {
    // CheckVolumeLabel returns an empty text for an accepted label: at most 16 characters, not
    // blank, with letters, digits, spaces, underscores and hyphens accepted but a slash or
    // non-ASCII letters refused.
    const struct {
        const char* label;
        bool ok;
    } cases[] = {{"CDROM", true},         {"My Disc_2026-a", true}, {"ABCDEFGHIJKLMNOP", true},
                 {"ABCDEFGHIJKLMNOPQ", false}, {"", false},         {"   ", false},
                 {"a/b", false},          {"Ünïcode", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckVolumeLabel(QString::fromUtf8(c.label)).isEmpty(), c.ok) << c.label;
}
