/*
 * Tests the clipboard transfer of a stream. StreamToClipboard copies the whole stream, whatever
 * its position, as one block under a MIME format: a 4-byte little-endian count, then the bytes.
 * ClipboardToStream writes the counted bytes back from position 0 and refuses a block whose count
 * does not match its bytes. The fixture clears the system clipboard before and after each test, so
 * no test reads data left by another. PutOnClipboard places hand-built blocks directly, to drive
 * the refusal cases.
 */
#include "model/clipboard.h"
#include "platform/streams.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QMimeData>
#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

namespace {

// A private MIME type, so the test data cannot mix with any other clipboard content.
const QString kFormat = QStringLiteral("application/x-quellarium-test-actions");

// Builds a clipboard block by hand: the count as a little-endian int32, followed by the given
// bytes, which need not match the count.
QByteArray Block(int32_t count, const QByteArray& bytes) {
    QByteArray block(4, Qt::Uninitialized);
    qToLittleEndian<int32_t>(count, block.data());
    return block + bytes;
}

void PutOnClipboard(const QByteArray& data, const QString& format = kFormat) {
    auto* mime = new QMimeData;
    mime->setData(format, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(Clipboard, RoundTripsTheWholeStreamAsOneBlock) {
    // 17 bytes including a NUL, so the copy must not stop at the first zero byte.
    const QByteArray records("\x01\x00\x00\x00\xFFrecords\0tail", 17);
    TMemoryStream source(records);
    source.SetPosition(6);  // read from the start whatever the position
    ASSERT_TRUE(StreamToClipboard(&source, kFormat));

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data(kFormat), Block(records.size(), records));

    // Written from position 0 over longer contents, which stay.
    TMemoryStream target(QByteArray(25, 'x'));
    target.SetPosition(10);
    ASSERT_TRUE(ClipboardToStream(&target, kFormat));
    // 17 bytes overwrite the front of the 25-byte target, and the last 8 'x' remain.
    EXPECT_EQ(target.Bytes(), records + QByteArray(8, 'x'));
}

TEST_F(Clipboard, EmptyStreamGivesAnEmptyBlock) {
    TMemoryStream empty;
    ASSERT_TRUE(StreamToClipboard(&empty, kFormat));
    // An empty stream still produces a block holding a zero count.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kFormat), Block(0, {}));
    TMemoryStream target(QByteArray("keep"));
    EXPECT_TRUE(ClipboardToStream(&target, kFormat));
    EXPECT_EQ(target.Bytes(), QByteArray("keep"));
}

TEST_F(Clipboard, RefusesMissingStreamsAndFormats) {
    TMemoryStream stream(QByteArray("abc"));
    EXPECT_FALSE(StreamToClipboard(nullptr, kFormat));
    EXPECT_FALSE(StreamToClipboard(&stream, QString()));
    ASSERT_TRUE(StreamToClipboard(&stream, kFormat));
    EXPECT_FALSE(ClipboardToStream(nullptr, kFormat));
    TMemoryStream target;
    // A format that is absent from the clipboard fails and writes nothing to the target.
    EXPECT_FALSE(ClipboardToStream(&target, QStringLiteral("application/x-quellarium-test-objects")));
    EXPECT_EQ(target.Size(), 0);
}

// Every count that is negative, short of a full prefix, or larger than the bytes that follow it is
// refused, and the target stays untouched.
TEST_F(Clipboard, RefusesBlocksWhoseCountDoesNotFit) {
    const struct {
        const char* what;
        QByteArray block;
    } cases[] = {
        {"no bytes", QByteArray()},
        {"shorter than the count", QByteArray("\x03\x00\x00", 3)},
        {"count beyond the bytes", Block(100, "abc")},
        {"count one beyond", Block(4, "abc")},
        {"negative count", Block(-1, "abc")},
        {"most negative count", Block(INT32_MIN, "abc")},
        {"largest count", Block(INT32_MAX, "abc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutOnClipboard(c.block);
        TMemoryStream target(QByteArray("untouched"));
        EXPECT_FALSE(ClipboardToStream(&target, kFormat));
        EXPECT_EQ(target.Bytes(), QByteArray("untouched"));
    }
}

TEST_F(Clipboard, TakesOnlyTheCountedBytesOfALongerBlock) {
    // A count smaller than the bytes present takes only the first count bytes.
    PutOnClipboard(Block(2, "abcdef"));
    TMemoryStream target;
    ASSERT_TRUE(ClipboardToStream(&target, kFormat));
    EXPECT_EQ(target.Bytes(), QByteArray("ab"));
}

} // namespace
