#include "platform/streams.h"

#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
template <typename T> T readLE(TStream& s) {
    unsigned char b[sizeof(T)];
    s.ReadBuffer(b, sizeof(T));
    return qFromLittleEndian<T>(b);
}
template <typename T> void writeLE(TStream& s, T v) {
    unsigned char b[sizeof(T)];
    qToLittleEndian<T>(v, b);
    s.WriteBuffer(b, sizeof(T));
}
} // namespace

int64_t TStream::Remaining() const {
    return std::max<int64_t>(0, Size() - Position());
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw EWriteError(QStringLiteral("Stream write error"));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char buf[64 * 1024];
    int64_t left = count;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(left, sizeof buf);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        left -= n;
    }
    return count;
}

uint8_t TStream::ReadByte() { return readLE<uint8_t>(*this); }
int16_t TStream::ReadInt16() { return readLE<int16_t>(*this); }
uint16_t TStream::ReadUInt16() { return readLE<uint16_t>(*this); }
int32_t TStream::ReadInt32() { return readLE<int32_t>(*this); }
uint32_t TStream::ReadUInt32() { return readLE<uint32_t>(*this); }
int64_t TStream::ReadInt64() { return readLE<int64_t>(*this); }
double TStream::ReadDouble() {
    const uint64_t bits = readLE<uint64_t>(*this);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QByteArray TStream::ReadBytes(int64_t count) {
    if (count < 0 || count > Remaining())
        throw EReadError(QStringLiteral("Stream read error"));
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    ReadBuffer(bytes.data(), count);
    return bytes;
}

void TStream::WriteByte(uint8_t v) { writeLE(*this, v); }
void TStream::WriteInt16(int16_t v) { writeLE(*this, v); }
void TStream::WriteUInt16(uint16_t v) { writeLE(*this, v); }
void TStream::WriteInt32(int32_t v) { writeLE(*this, v); }
void TStream::WriteUInt32(uint32_t v) { writeLE(*this, v); }
void TStream::WriteInt64(int64_t v) { writeLE(*this, v); }
void TStream::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeLE(*this, bits);
}

int32_t TStream::ReadCount(int64_t minRecordBytes) {
    const int32_t n = ReadInt32();
    if (n < 0 || (minRecordBytes > 0 && n > Remaining() / minRecordBytes))
        throw EInvalidData(QStringLiteral("Invalid record count"));
    return n;
}

// TMemoryStream ----------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t n = std::clamp<int64_t>(data_.size() - pos_, 0, std::max<int64_t>(count, 0));
    if (n > 0) std::memcpy(buffer, data_.constData() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const int64_t end = pos_ + count;
    if (end > data_.size()) data_.resize(static_cast<qsizetype>(end));
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : data_.size();
    pos_ = std::max<int64_t>(0, base + offset);
    return pos_;
}

void TMemoryStream::SetSize(int64_t newSize) {
    data_.resize(static_cast<qsizetype>(std::max<int64_t>(0, newSize)));
    pos_ = std::min<int64_t>(pos_, data_.size());
}

bool TMemoryStream::LoadFromFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    data_ = f.readAll();
    pos_ = 0;
    return f.error() == QFile::NoError;
}

bool TMemoryStream::SaveToFile(const QString& fileName) const {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(data_) != data_.size()) return false;
    return f.commit();
}

// TFileStream -------------------------------------------------------------

TFileStream::TFileStream(const QString& fileName, int mode) : file_(fileName) {
    QIODevice::OpenMode qmode;
    if ((mode & 0xFF00) == fmCreate)
        qmode = QIODevice::ReadWrite | QIODevice::Truncate;
    else if ((mode & 3) == fmOpenWrite || (mode & 3) == fmOpenReadWrite)
        // Qt truncates a file opened write-only; opening an existing file must not
        qmode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
    else
        qmode = QIODevice::ReadOnly;
    if (!file_.open(qmode)) {
        const int err = errno;
        const QString msg = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file_.errorString());
        errno = err;  // keep the system error for the error box
        if ((mode & 0xFF00) == fmCreate) throw EFCreateError(msg);
        throw EFOpenError(msg);
    }
    size_ = file_.size();
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    int64_t done = 0;
    while (done < count) {
        const qint64 n = file_.read(static_cast<char*>(buffer) + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const qint64 n = file_.write(static_cast<const char*>(buffer), count);
    if (n <= 0) return 0;
    size_ = std::max<int64_t>(size_, file_.pos());
    return n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    if (origin == soCurrent && offset == 0) return file_.pos();  // no system call for "where am I"
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? file_.pos() : size_;
    file_.seek(std::max<int64_t>(0, base + offset));
    return file_.pos();
}

void TFileStream::SetSize(int64_t newSize) {
    if (!file_.resize(std::max<int64_t>(0, newSize)))
        throw EWriteError(QStringLiteral("Cannot resize file \"%1\"").arg(file_.fileName()));
    size_ = std::max<int64_t>(0, newSize);
}

bool TFileStream::Flush() {
    if (!file_.flush()) return false;
    return ::fsync(file_.handle()) == 0;
}
