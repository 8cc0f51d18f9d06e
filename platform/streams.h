#pragma once
// Byte streams with little-endian readers and writers. The buffered reads fail
// (EReadError) when the stream ends early, so a record cut short is always
// detected; a plain Read returns how many bytes it got.

#include "platform/exceptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <cstdint>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t newSize) = 0;

    int64_t Position() const { return const_cast<TStream*>(this)->Seek(0, soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
    // Bytes between the position and the end; never negative.
    int64_t Remaining() const;

    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source (count 0: the whole source from its start).
    int64_t CopyFrom(TStream& source, int64_t count);

    uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    double ReadDouble();
    QByteArray ReadBytes(int64_t count);

    void WriteByte(uint8_t v);
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(int16_t v);
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v);
    void WriteUInt32(uint32_t v);
    void WriteInt64(int64_t v);
    void WriteDouble(double v);
    void WriteBytes(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }

    // Reads an int32 count of records that take at least minRecordBytes each and
    // fails when the stream cannot possibly hold that many: a forged count never
    // makes a reader allocate or loop beyond what the bytes allow.
    int32_t ReadCount(int64_t minRecordBytes);
};

// A stream in memory. Its bytes are a QByteArray, so handing them to Qt or
// taking them from Qt copies nothing.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes) : data_(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override { return data_.size(); }
    void SetSize(int64_t newSize) override;

    void Clear() { data_.clear(); pos_ = 0; }
    const QByteArray& Bytes() const { return data_; }
    QByteArray TakeBytes() { pos_ = 0; return std::exchange(data_, QByteArray()); }
    const char* Memory() const { return data_.constData(); }
    bool LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName) const;

private:
    QByteArray data_;
    int64_t pos_ = 0;
};

enum TFileMode {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00,
};

// A stream over a file. Opening fails with EFOpenError (or EFCreateError for
// fmCreate); the share-mode bits of the original platform have no meaning here
// and are ignored.
class TFileStream final : public TStream {
public:
    TFileStream(const QString& fileName, int mode);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override { return size_; }
    void SetSize(int64_t newSize) override;

    QString FileName() const { return file_.fileName(); }
    // Pushes written bytes to the disk (fsync), for writers that rename afterwards.
    bool Flush();

private:
    QFile file_;
    // Kept here: asking the file for its size or position is a system call,
    // and readers ask for both before every string and count.
    int64_t size_ = 0;
};
