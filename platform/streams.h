#pragma once
// Byte streams with little-endian readers and writers. The buffered reads fail
// (EReadError) when the stream ends early, so a record cut short is always
// detected; a plain Read returns how many bytes it got.
//
// Reading goes through a window: the bytes from the position on that the
// stream already holds in memory (all of a memory stream's bytes, the read
// buffer of a file stream). The record readers take their values from it
// inline, so a four-byte field costs a bounds check and a copy; only a read
// the window cannot satisfy reaches the stream's own Read.

#include "platform/exceptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QtEndian>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // The new position; -1 when the stream cannot get there (it stays where it was).
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t newSize) = 0;
    // The system error code of the last read, write or seek when a system call
    // failed in it; 0 otherwise (a memory stream, a read at the end).
    virtual int LastSystemError() const { return 0; }

    int64_t Position() const { return windowEndPos_ - (windowEnd_ - cursor_); }
    // Moves to pos; a stream that cannot get there raises EStreamError, so a
    // writer that goes back to fill in a header never writes at the wrong place.
    void SetPosition(int64_t pos) {
        if (Seek(pos, soBeginning) != pos) seekFailed();
    }
    // Bytes between the position and the end; never negative.
    int64_t Remaining() const {
        const int64_t left = Size() - Position();
        return left > 0 ? left : 0;
    }

    void ReadBuffer(void* buffer, int64_t count) {
        if (count > 0 && count <= windowEnd_ - cursor_) {
            std::memcpy(buffer, cursor_, static_cast<size_t>(count));
            cursor_ += count;
        } else {
            readBufferSlow(buffer, count);
        }
    }
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source (count 0: the whole source from its start).
    int64_t CopyFrom(TStream& source, int64_t count);

    uint8_t ReadByte() { return readLE<uint8_t>(); }
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16() { return readLE<int16_t>(); }
    uint16_t ReadUInt16() { return readLE<uint16_t>(); }
    int32_t ReadInt32() { return readLE<int32_t>(); }
    uint32_t ReadUInt32() { return readLE<uint32_t>(); }
    int64_t ReadInt64() { return readLE<int64_t>(); }
    double ReadDouble() {
        const uint64_t bits = readLE<uint64_t>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    QByteArray ReadBytes(int64_t count);

    void WriteByte(uint8_t v) { writeLE(v); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(int16_t v) { writeLE(v); }
    void WriteUInt16(uint16_t v) { writeLE(v); }
    void WriteInt32(int32_t v) { writeLE(v); }
    void WriteUInt32(uint32_t v) { writeLE(v); }
    void WriteInt64(int64_t v) { writeLE(v); }
    void WriteDouble(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        writeLE(bits);
    }
    void WriteBytes(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }

    // The next count (> 0) bytes when the stream holds them in memory, else
    // null; nothing is read. SkipHeld steps over bytes PeekHeld returned.
    const char* PeekHeld(int64_t count) const {
        return count > 0 && count <= windowEnd_ - cursor_ ? cursor_ : nullptr;
    }
    void SkipHeld(int64_t count) { cursor_ += count; }

    // When the next count bytes are held in memory and equal expected, steps
    // over them and returns true; otherwise moves nothing and returns false.
    // A shortcut for readers that know a common record byte for byte; reading
    // the record the usual way must give the same result.
    bool SkipMatching(const void* expected, int64_t count) {
        if (count <= 0 || count > windowEnd_ - cursor_ ||
            std::memcmp(cursor_, expected, static_cast<size_t>(count)) != 0)
            return false;
        cursor_ += count;
        return true;
    }

    // Reads an int32 count of records that take at least minRecordBytes each and
    // fails when the stream cannot possibly hold that many: a forged count never
    // makes a reader allocate or loop beyond what the bytes allow.
    int32_t ReadCount(int64_t minRecordBytes) {
        const int32_t n = ReadInt32();
        // bytes already held settle most counts without asking for the size
        if (n >= 0 && int64_t(n) * minRecordBytes <= windowEnd_ - cursor_) return n;
        return checkCount(n, minRecordBytes);
    }

protected:
    // The read window: cursor_ is the byte at the position, windowEnd_ the end
    // of the bytes held, and windowEndPos_ the stream position of windowEnd_,
    // so the position is always windowEndPos_ - (windowEnd_ - cursor_). With
    // no bytes held both pointers are null and windowEndPos_ is the position.
    // Every member of a stream that moves the position or changes the bytes
    // keeps the three consistent.
    const char* cursor_ = nullptr;
    const char* windowEnd_ = nullptr;
    int64_t windowEndPos_ = 0;

    void setWindow(const char* cursor, const char* end, int64_t endPos) {
        cursor_ = cursor;
        windowEnd_ = end;
        windowEndPos_ = endPos;
    }
    void clearWindow(int64_t pos) { setWindow(nullptr, nullptr, pos); }

private:
    template <typename T> T readLE() {
        T v;
        if (windowEnd_ - cursor_ >= static_cast<std::ptrdiff_t>(sizeof v)) {
            std::memcpy(&v, cursor_, sizeof v);
            cursor_ += sizeof v;
        } else {
            readBufferSlow(&v, sizeof v);
        }
        return qFromLittleEndian(v);
    }
    template <typename T> void writeLE(T v) {
        v = qToLittleEndian(v);
        WriteBuffer(&v, sizeof v);
    }
    void readBufferSlow(void* buffer, int64_t count);
    [[noreturn]] void seekFailed() const;
    // ReadCount's check against the stream's size, for a count the bytes
    // held do not settle.
    int32_t checkCount(int32_t n, int64_t minRecordBytes);
};

// A stream in memory. Its bytes are a QByteArray, so handing them to Qt or
// taking them from Qt copies nothing.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() { windowAt(0); }
    explicit TMemoryStream(QByteArray bytes) : data_(std::move(bytes)) { windowAt(0); }
    TMemoryStream(const TMemoryStream& other) : data_(other.data_) { windowAt(other.Position()); }
    TMemoryStream(TMemoryStream&& other) noexcept;
    TMemoryStream& operator=(const TMemoryStream& other);
    TMemoryStream& operator=(TMemoryStream&& other) noexcept;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override { return data_.size(); }
    void SetSize(int64_t newSize) override;

    void Clear() {
        data_.clear();
        windowAt(0);
    }
    const QByteArray& Bytes() const { return data_; }
    QByteArray TakeBytes();
    const char* Memory() const { return data_.constData(); }
    bool LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName) const;

private:
    // Points the window at the bytes from pos on (none when pos is past the end).
    void windowAt(int64_t pos);

    QByteArray data_;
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
//
// Reads are served from a read buffer that is filled a block at a time; a seek
// that stays inside it moves nothing on disk. Writing and resizing drop it
// first, so the file always sees writes at the position the caller expects.
class TFileStream final : public TStream {
public:
    TFileStream(const QString& fileName, int mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override { return size_; }
    void SetSize(int64_t newSize) override;
    int LastSystemError() const override { return systemError_; }

    QString FileName() const { return file_.fileName(); }
    // Pushes written bytes to the disk (fsync), for writers that rename afterwards.
    bool Flush();
    // Tells the stream that the next count bytes will be read: they are brought
    // into the read buffer with one read (no further than the end of the file).
    // Only the buffering changes; reads, seeks and errors behave as without it.
    void ReadAhead(int64_t count);
    // Gives up the read buffer (to the next stream opened on this thread, as
    // closing does) and forgets the bytes it held: a stream kept open between
    // reads holds no memory, and reads the file again after. The position
    // moves to where the file stands (the end of the bytes last read into the
    // buffer): set it before the next read.
    void ReleaseReadBuffer();
    // The system's handle of the open file.
    int Handle() const { return file_.handle(); }

    // Bytes of the usual read buffer.
    static constexpr int64_t kReadBufferBytes = 64 * 1024;
    // The largest read buffer a closed stream leaves for the next one.
    static constexpr int64_t kKeptBufferBytes = 1024 * 1024;

private:
    // Forgets the read buffer (the window must be set) and puts the file at
    // the stream's position.
    void dropReadBuffer();
    // Reads the next block into the (exhausted) buffer; false at the end.
    bool refill();
    // Leaves the buffer to the next stream opened on this thread when it is
    // the largest such one so far and not too large.
    void giveBackBuffer();
    // Start of the buffer as a stream position (the window must be set).
    int64_t bufferStartPos() const { return windowEndPos_ - (windowEnd_ - buffer_.get()); }

    QFile file_;
    // Kept here: asking the file for its size or position is a system call,
    // and readers ask for both before every string and count.
    int64_t size_ = 0;
    // While the window is set it lies in buffer_ and the file is at
    // windowEndPos_; otherwise the file is at the stream's position.
    std::unique_ptr<char[]> buffer_;
    int64_t bufferBytes_ = 0;  // the bytes the buffer is used for
    int64_t bufferMemory_ = 0;  // the bytes it has, as many or more
    int systemError_ = 0;
};
