#include "platform/streams.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

TEST(Streams, LittleEndianValuesRoundTrip) {
    TMemoryStream s;
    s.WriteInt32(-2);
    s.WriteInt16(0x1234);
    s.WriteDouble(1.5);
    s.WriteByte(0xAB);
    EXPECT_EQ(s.Bytes().toHex(), QByteArray("feffffff3412000000000000f83fab"));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadInt16(), 0x1234);
    EXPECT_EQ(s.ReadDouble(), 1.5);
    EXPECT_EQ(s.ReadByte(), 0xAB);
    EXPECT_THROW(s.ReadByte(), EReadError);
}

TEST(Streams, ShortReadFailsAndForgedCountIsRefused) {
    TMemoryStream s(QByteArray("\x01\x02\x03", 3));
    EXPECT_THROW(s.ReadInt32(), EReadError);

    TMemoryStream counts;
    counts.WriteInt32(1000);  // claims 1000 records of 10 bytes, but holds 20 bytes
    counts.WriteBytes(QByteArray(20, 'x'));
    counts.SetPosition(0);
    EXPECT_THROW(counts.ReadCount(10), EInvalidData);
    counts.SetPosition(0);
    counts.WriteInt32(2);
    counts.SetPosition(0);
    EXPECT_EQ(counts.ReadCount(10), 2);
}

TEST(Streams, FileStreamWritesReadsAndFailsToOpenMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    {
        TFileStream f(path, fmCreate);
        f.WriteInt32(7);
        f.WriteBytes("abc");
        EXPECT_TRUE(f.Flush());
    }
    TFileStream r(path, fmOpenRead);
    EXPECT_EQ(r.Size(), 7);
    EXPECT_EQ(r.ReadInt32(), 7);
    EXPECT_EQ(r.ReadBytes(3), QByteArray("abc"));
    EXPECT_THROW(TFileStream(dir.filePath("missing"), fmOpenRead), EFOpenError);
}
