#include "platform/streams.h"

#include <QtCore/QSaveFile>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <unistd.h>

void TStream::readBufferSlow(void* buffer, int64_t count) {
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw EReadError(QStringLiteral("Stream read error"), LastSystemError());
}

void TStream::seekFailed() const {
    throw EStreamError(QStringLiteral("Stream seek error"), LastSystemError());
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw EWriteError(QStringLiteral("Stream write error"), LastSystemError());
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

QByteArray TStream::ReadBytes(int64_t count) {
    if (count < 0 || count > Remaining())
        throw EReadError(QStringLiteral("Stream read error"));
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    ReadBuffer(bytes.data(), count);
    return bytes;
}

int32_t TStream::checkCount(int32_t n, int64_t minRecordBytes) {
    if (n < 0) throw EInvalidData(QStringLiteral("Invalid record count"));
    if (n > 0 && minRecordBytes > 0 && n > Remaining() / minRecordBytes)
        throw EInvalidData(QStringLiteral("Invalid record count"));
    return n;
}

// TMemoryStream ----------------------------------------------------------
// The window always covers the bytes from the position to the end, so reads
// never come here unless they run past the end.

void TMemoryStream::windowAt(int64_t pos) {
    const int64_t size = data_.size();
    if (pos <= size) {
        const char* bytes = data_.constData();
        setWindow(bytes + pos, bytes + size, size);
    } else {
        clearWindow(pos);
    }
}

TMemoryStream::TMemoryStream(TMemoryStream&& other) noexcept : data_(std::move(other.data_)) {
    windowAt(other.Position());
    other.data_.clear();
    other.windowAt(0);
}

TMemoryStream& TMemoryStream::operator=(const TMemoryStream& other) {
    if (this != &other) {
        data_ = other.data_;
        windowAt(other.Position());
    }
    return *this;
}

TMemoryStream& TMemoryStream::operator=(TMemoryStream&& other) noexcept {
    if (this != &other) {
        const int64_t pos = other.Position();
        data_ = std::move(other.data_);
        windowAt(pos);
        other.data_.clear();
        other.windowAt(0);
    }
    return *this;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t n = std::clamp<int64_t>(windowEnd_ - cursor_, 0, std::max<int64_t>(count, 0));
    if (n > 0) {
        std::memcpy(buffer, cursor_, static_cast<size_t>(n));
        cursor_ += n;
    }
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const int64_t pos = Position();
    const int64_t end = pos + count;
    if (end > data_.size()) data_.resize(static_cast<qsizetype>(end), '\0');  // a gap after a seek is zeros
    std::memcpy(data_.data() + pos, buffer, static_cast<size_t>(count));
    windowAt(end);  // the bytes may have moved
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? Position() : data_.size();
    windowAt(std::max<int64_t>(0, base + offset));
    return Position();
}

void TMemoryStream::SetSize(int64_t newSize) {
    const int64_t pos = Position();
    data_.resize(static_cast<qsizetype>(std::max<int64_t>(0, newSize)), '\0');
    windowAt(std::min<int64_t>(pos, data_.size()));
}

QByteArray TMemoryStream::TakeBytes() {
    QByteArray bytes = std::exchange(data_, QByteArray());
    windowAt(0);
    return bytes;
}

bool TMemoryStream::LoadFromFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    data_ = f.readAll();
    windowAt(0);
    return f.error() == QFile::NoError;
}

bool TMemoryStream::SaveToFile(const QString& fileName) const {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(data_) != data_.size()) return false;
    return f.commit();
}

// TFileStream -------------------------------------------------------------

namespace {
// The read buffer of the last stream closed on this thread, for the next one
// to take: a project is read page after page, each page through a stream of
// its own, and a fresh buffer for each costs an allocation of the size of
// the page and, on release, the allocator's work of merging it back.
struct TSpareBuffer {
    std::unique_ptr<char[]> Bytes;
    int64_t Size = 0;
};
thread_local TSpareBuffer spareBuffer;

// A buffer of at least size bytes (its own size in memory): the spare one
// when it is large enough.
std::unique_ptr<char[]> takeBuffer(int64_t size, int64_t& memory) {
    if (spareBuffer.Bytes && spareBuffer.Size >= size) {
        memory = spareBuffer.Size;
        spareBuffer.Size = 0;
        return std::move(spareBuffer.Bytes);
    }
    memory = size;
    return std::unique_ptr<char[]>(new char[static_cast<size_t>(size)]);  // no need to zero it
}
} // namespace

TFileStream::~TFileStream() { giveBackBuffer(); }

void TFileStream::giveBackBuffer() {
    if (buffer_ && bufferMemory_ <= kKeptBufferBytes && bufferMemory_ > spareBuffer.Size) {
        spareBuffer.Bytes = std::move(buffer_);
        spareBuffer.Size = bufferMemory_;
    }
}

void TFileStream::ReleaseReadBuffer() {
    clearWindow(windowEndPos_);  // no system call: the position goes where the file stands
    if (!buffer_) return;
    giveBackBuffer();
    buffer_.reset();
    bufferBytes_ = 0;
    bufferMemory_ = 0;
}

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
        errno = err;  // also for callers that report right after a failed open
        if ((mode & 0xFF00) == fmCreate) throw EFCreateError(msg, err);
        throw EFOpenError(msg, err);
    }
    size_ = file_.size();
    clearWindow(file_.pos());
}

void TFileStream::dropReadBuffer() {
    const int64_t pos = Position();
    clearWindow(windowEndPos_);
    if (pos != windowEndPos_) file_.seek(pos);
    windowEndPos_ = file_.pos();
}

bool TFileStream::refill() {
    // the window is used up, so the file stands at the stream's position
    if (!buffer_) {
        bufferBytes_ = kReadBufferBytes;
        buffer_ = takeBuffer(bufferBytes_, bufferMemory_);
    }
    const qint64 n = file_.read(buffer_.get(), bufferBytes_);
    if (n < 0) systemError_ = errno;
    if (n <= 0) {
        clearWindow(file_.pos());
        return false;
    }
    setWindow(buffer_.get(), buffer_.get() + n, file_.pos());
    return true;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    systemError_ = 0;
    if (count <= 0) return 0;
    char* out = static_cast<char*>(buffer);
    int64_t done = 0;
    for (;;) {
        const int64_t n = std::min<int64_t>(windowEnd_ - cursor_, count - done);
        if (n > 0) {
            std::memcpy(out + done, cursor_, static_cast<size_t>(n));
            cursor_ += n;
            done += n;
        }
        if (done == count) return done;
        if (count - done >= (buffer_ ? bufferBytes_ : kReadBufferBytes)) break;
        if (!refill()) return done;
    }
    // a long read goes straight into the caller's memory
    clearWindow(windowEndPos_);
    while (done < count) {
        const qint64 n = file_.read(out + done, count - done);
        if (n < 0) systemError_ = errno;
        if (n <= 0) break;
        done += n;
    }
    windowEndPos_ = file_.pos();
    return done;
}

void TFileStream::ReadAhead(int64_t count) {
    const int64_t held = windowEnd_ - cursor_;
    const int64_t want = std::min<int64_t>(count, size_ - Position());
    if (want <= held) return;
    // keep the bytes already held, then read the rest after them (the file
    // stands right after the held bytes)
    const int64_t capacity = std::max<int64_t>({want, bufferBytes_, kReadBufferBytes});
    if (capacity > bufferMemory_) {
        int64_t memory = 0;
        std::unique_ptr<char[]> bigger = takeBuffer(capacity, memory);
        if (held > 0) std::memcpy(bigger.get(), cursor_, static_cast<size_t>(held));
        buffer_ = std::move(bigger);
        bufferBytes_ = capacity;
        bufferMemory_ = memory;
    } else if (held > 0) {
        std::memmove(buffer_.get(), cursor_, static_cast<size_t>(held));
    }
    bufferBytes_ = capacity;  // the buffer's memory may be larger: only these are read into
    int64_t filled = held;
    while (filled < want) {
        const qint64 n = file_.read(buffer_.get() + filled, bufferBytes_ - filled);
        if (n <= 0) break;
        filled += n;
    }
    if (filled > 0) setWindow(buffer_.get(), buffer_.get() + filled, file_.pos());
    else clearWindow(file_.pos());
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    systemError_ = 0;
    if (count <= 0) return 0;
    if (windowEnd_) dropReadBuffer();
    const qint64 n = file_.write(static_cast<const char*>(buffer), count);
    if (n < 0) systemError_ = errno;
    windowEndPos_ = file_.pos();
    if (n <= 0) return 0;
    size_ = std::max<int64_t>(size_, windowEndPos_);
    return n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t current = Position();
    if (origin == soCurrent && offset == 0) return current;  // no system call for "where am I"
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? current : size_;
    const int64_t target = std::max<int64_t>(0, base + offset);
    if (windowEnd_ && target >= bufferStartPos() && target <= windowEndPos_) {
        cursor_ = windowEnd_ - (windowEndPos_ - target);
        return target;
    }
    // a failed seek leaves the position where it was, says why and gives -1
    if (file_.isSequential()) {
        systemError_ = ESPIPE;
        return -1;
    }
    const bool held = windowEnd_ != nullptr;
    clearWindow(windowEndPos_);
    systemError_ = 0;
    if (!file_.seek(target)) {
        systemError_ = errno;
        if (held) file_.seek(current);
        windowEndPos_ = current;
        return -1;
    }
    windowEndPos_ = file_.pos();
    return windowEndPos_;
}

void TFileStream::SetSize(int64_t newSize) {
    if (windowEnd_) dropReadBuffer();
    const bool resized = file_.resize(std::max<int64_t>(0, newSize));
    const int err = errno;
    windowEndPos_ = file_.pos();  // a shorter file may have moved the position
    if (!resized) throw EWriteError(QStringLiteral("Cannot resize file \"%1\"").arg(file_.fileName()), err);
    size_ = std::max<int64_t>(0, newSize);
}

bool TFileStream::Flush() {
    systemError_ = 0;
    errno = 0;
    if (!file_.flush()) {
        systemError_ = errno ? errno : EIO;
        return false;
    }
    if (::fsync(file_.handle()) != 0) {
        systemError_ = errno;
        return false;
    }
    return true;
}
