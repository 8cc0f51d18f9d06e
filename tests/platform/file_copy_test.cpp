// Copying the rest of one open file onto the end of another.

#include "platform/file_copy.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The bytes depend on the offset, and the i/251 term shifts the sequence so it does not simply
// repeat every 256 bytes. For example, i=251 gives (1757+1)&0xFF. Data misplaced by a chunk
// therefore fails the comparison.
QByteArray Pattern(qsizetype n) {
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}
} // namespace

TEST(FileCopy, TheRestOfTheSourceFollowsWhatTheTargetHolds) {
    QTemporaryDir dir;
    const QByteArray source = Pattern(3 * (1 << 20) + 123);  // several chunks and a bit
    {
        QFile f(dir.filePath("source"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(source);
    }
    QFile from(dir.filePath("source"));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    // Copying starts at the source's current position, so the first 10 bytes must not appear in
    // the target.
    ASSERT_TRUE(from.seek(10));
    QFile to(dir.filePath("target"));
    ASSERT_TRUE(to.open(QIODevice::WriteOnly));
    to.write("head");  // still buffered
    QString error;
    ASSERT_TRUE(CopyFileContents(from, to, error)) << error.toStdString();
    // The target position ends after its 4 own bytes plus the copied size-10 bytes.
    EXPECT_EQ(to.pos(), 4 + source.size() - 10);
    to.write("tail");  // writing goes on after the copied bytes
    to.close();
    QFile result(dir.filePath("target"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "head" + source.mid(10) + "tail");
}

TEST(FileCopy, AFailingWriteIsReported) {
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("source"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Pattern(1000));
    }
    QFile from(dir.filePath("source"));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    // Every write to /dev/full fails for lack of space, so the copy has to return false and fill
    // in error.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_FALSE(CopyFileContents(from, full, error));
    EXPECT_FALSE(error.isEmpty());
}
