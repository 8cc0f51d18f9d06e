#include "platform/version_block.h"

#include <QtCore/QFile>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using namespace version_block_detail;

// Unscrambles a marker with a key read through a volatile, so the compiler
// cannot fold the result into a second contiguous copy of the marker.
QByteArray BuildMarker(const std::array<uint8_t, kVersionMarkerSize>& scrambled) {
    volatile uint8_t key = kMarkerKey;
    const uint8_t k = key;
    QByteArray m(static_cast<qsizetype>(kVersionMarkerSize), Qt::Uninitialized);
    for (size_t i = 0; i < kVersionMarkerSize; ++i) m[static_cast<qsizetype>(i)] = static_cast<char>(scrambled[i] ^ k);
    return m;
}

// Little-endian reader over a block that refuses to go past its end.
class TBoundedReader {
public:
    TBoundedReader(QByteArrayView bytes, qsizetype pos, qsizetype end) : bytes_(bytes), pos_(pos), end_(end) {}

    qsizetype Left() const { return end_ - pos_; }
    bool U16(uint32_t& v) {
        if (Left() < 2) return false;
        v = Byte(0) | Byte(1) << 8;
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
        pos_ += 4;
        return true;
    }
    bool Bytes(uint32_t n, QByteArrayView& out) {
        if (static_cast<uint64_t>(n) > static_cast<uint64_t>(Left())) return false;
        out = bytes_.sliced(pos_, n);
        pos_ += n;
        return true;
    }

private:
    uint32_t Byte(qsizetype i) const { return static_cast<uint8_t>(bytes_[pos_ + i]); }

    QByteArrayView bytes_;
    qsizetype pos_;
    qsizetype end_;
};

uint32_t U32At(QByteArrayView bytes, qsizetype pos) {
    uint32_t v = 0;
    TBoundedReader(bytes, pos, bytes.size()).U32(v);
    return v;
}

// Offsets of the occurrences of each pattern in the file, in order, at most
// maxHits of each, found in one pass. Reads in chunks; the last (longest
// pattern size - 1) bytes of a chunk are kept in front of the next one, and an
// occurrence is taken only when it ends in the new bytes, so one that spans
// two chunks is found exactly once. Nothing when the file cannot be read.
std::optional<std::vector<std::vector<qint64>>> FindInFile(QFile& file, const std::vector<QByteArray>& patterns,
                                                           size_t maxHits) {
    std::vector<std::vector<qint64>> hits(patterns.size());
    if (!file.seek(0)) return std::nullopt;
    qsizetype keep = 0;
    for (const QByteArray& p : patterns) keep = std::max(keep, p.size() - 1);
    const auto done = [&] {
        return std::all_of(hits.begin(), hits.end(), [&](const auto& h) { return h.size() >= maxHits; });
    };
    QByteArray buffer(keep + kVersionScanChunk, Qt::Uninitialized);
    qint64 bufferStart = 0;  // file offset of buffer[0]
    qsizetype kept = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data() + kept, kVersionScanChunk);
        if (got < 0) return std::nullopt;
        if (got == 0) return hits;
        const qsizetype length = kept + got;
        const char* first = buffer.constData();
        const char* last = first + length;
        for (size_t i = 0; i < patterns.size(); ++i) {
            // a match that ends within the kept bytes was found in the last chunk
            const qsizetype from = std::max<qsizetype>(0, kept - (patterns[i].size() - 1));
            const auto find = [&](const char* at) -> const char* {
                const void* found = memmem(at, size_t(last - at), patterns[i].constData(), size_t(patterns[i].size()));
                return found ? static_cast<const char*>(found) : last;
            };
            for (const char* it = find(first + from); it != last; it = find(it + 1)) {
                if (hits[i].size() >= maxHits) break;
                hits[i].push_back(bufferStart + (it - first));
            }
        }
        if (done()) return hits;
        kept = std::min(length, keep);
        std::memmove(buffer.data(), buffer.constData() + length - kept, static_cast<size_t>(kept));
        bufferStart += length - kept;
    }
}

// The size of the block that starts at offset, taken from its header and
// checked against the allowed range, the file's size and the end marker;
// 0 when any of that fails.
uint32_t BlockSizeAt(QFile& file, qint64 offset, const QByteArray& endMarker) {
    if (!file.seek(offset)) return 0;
    const QByteArray head = file.read(kVersionHeaderSize);
    if (head.size() != kVersionHeaderSize) return 0;
    if (U32At(head, kVersionMarkerSize) != kVersionBlockFormat) return 0;
    const uint32_t size = U32At(head, kVersionMarkerSize + 4);
    if (size < kVersionBlockMinSize || size > kVersionBlockMaxSize) return 0;
    if (offset + size > file.size()) return 0;
    if (!file.seek(offset + size - qint64(kVersionMarkerSize))) return 0;
    if (file.read(kVersionMarkerSize) != endMarker) return 0;
    return size;
}

QString EntryOf(const QString& fileName, QStringView key) {
    const std::optional<TVersionBlock> block = ReadVersionBlock(fileName);
    return block ? block->Value(key) : QString();
}

}  // namespace

QByteArray VersionBlockBeginMarker() { return BuildMarker(kBeginScrambled); }
QByteArray VersionBlockEndMarker() { return BuildMarker(kEndScrambled); }

QString TVersionBlock::Value(QStringView key) const {
    for (const TVersionString& s : Strings)
        if (s.Key == key) return s.Value;
    return QString();
}

void TVersionBlock::SetValue(QStringView key, const QString& value) {
    for (TVersionString& s : Strings)
        if (s.Key == key) {
            s.Value = value;
            return;
        }
    Strings.push_back({key.toString(), value});
}

QByteArray SerializeVersionBlock(const TVersionBlock& block, uint32_t size) {
    if (size < kVersionBlockMinSize || size > kVersionBlockMaxSize) return QByteArray();
    const QByteArray begin = VersionBlockBeginMarker();
    const QByteArray end = VersionBlockEndMarker();
    // Both markers hold byte sequences that are not UTF-8, so no text can
    // contain one; the icon is arbitrary bytes and can.
    if (block.Icon.contains(begin) || block.Icon.contains(end)) return QByteArray();

    // The UTF-8 texts must outlive the views handed to the writer.
    std::vector<QByteArray> utf8;
    utf8.reserve(block.Strings.size() * 2);
    std::vector<TRawString> raw;
    raw.reserve(block.Strings.size());
    for (const TVersionString& s : block.Strings) {
        const QByteArray& k = utf8.emplace_back(s.Key.toUtf8());
        const QByteArray& v = utf8.emplace_back(s.Value.toUtf8());
        raw.push_back({std::string_view(k.constData(), k.size()), std::string_view(v.constData(), v.size())});
    }

    QByteArray out(size, '\0');
    const size_t written = WriteHead(reinterpret_cast<uint8_t*>(out.data()), size - kVersionMarkerSize,
                                     reinterpret_cast<const uint8_t*>(begin.constData()), size,
                                     {block.Major, block.Minor, block.Release, block.Build}, raw.data(), raw.size(),
                                     std::string_view(block.Icon.constData(), block.Icon.size()));
    if (written == 0) return QByteArray();
    std::memcpy(out.data() + size - kVersionMarkerSize, end.constData(), kVersionMarkerSize);
    return out;
}

std::optional<TVersionBlock> ParseVersionBlock(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    if (size < kVersionBlockMinSize || size > kVersionBlockMaxSize) return std::nullopt;
    if (bytes.first(kVersionMarkerSize) != VersionBlockBeginMarker()) return std::nullopt;
    if (bytes.last(kVersionMarkerSize) != VersionBlockEndMarker()) return std::nullopt;

    // Header: everything between the begin marker and the content.
    TBoundedReader header(bytes, kVersionMarkerSize, kVersionHeaderSize);
    uint32_t format = 0, blockSize = 0, contentSize = 0, count = 0, iconSize = 0;
    uint32_t version[4] = {};
    header.U32(format);
    header.U32(blockSize);
    header.U32(contentSize);
    for (uint32_t& v : version) header.U16(v);
    header.U32(count);
    header.U32(iconSize);
    if (format != kVersionBlockFormat || blockSize != size) return std::nullopt;
    if (contentSize > size - kVersionBlockMinSize) return std::nullopt;

    TBoundedReader content(bytes, kVersionHeaderSize, kVersionHeaderSize + contentSize);
    // An entry takes at least 6 bytes: no forged count loops past the content.
    if (count > contentSize / 6) return std::nullopt;
    TVersionBlock block;
    block.Major = static_cast<uint16_t>(version[0]);
    block.Minor = static_cast<uint16_t>(version[1]);
    block.Release = static_cast<uint16_t>(version[2]);
    block.Build = static_cast<uint16_t>(version[3]);
    block.Strings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t keySize = 0, valueSize = 0;
        QByteArrayView key, value;
        if (!content.U16(keySize) || !content.Bytes(keySize, key)) return std::nullopt;
        if (!content.U32(valueSize) || !content.Bytes(valueSize, value)) return std::nullopt;
        block.Strings.push_back({QString::fromUtf8(key), QString::fromUtf8(value)});
    }
    QByteArrayView icon;
    if (iconSize != content.Left() || !content.Bytes(iconSize, icon)) return std::nullopt;
    block.Icon = icon.toByteArray();
    return block;
}

std::optional<TVersionBlock> ReadVersionBlock(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto hits = FindInFile(file, {VersionBlockBeginMarker()}, 1);
    if (!hits || hits->front().empty()) return std::nullopt;
    const qint64 offset = hits->front().front();
    const uint32_t size = BlockSizeAt(file, offset, VersionBlockEndMarker());
    if (size == 0 || !file.seek(offset)) return std::nullopt;
    const QByteArray bytes = file.read(size);
    if (bytes.size() != static_cast<qsizetype>(size)) return std::nullopt;
    return ParseVersionBlock(bytes);
}

QString GetFileVersionString(const QString& fileName) { return EntryOf(fileName, kVerFileVersion); }

QString GetOriginalFileName(const QString& fileName) { return EntryOf(fileName, kVerOriginalFilename); }

namespace {
// Rewrites the one block of a file with what next makes of the bytes there
// (empty: nothing is written).
bool rewriteBlock(const QString& fileName, const std::function<QByteArray(const QByteArray& now)>& next) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return false;
    const QByteArray endMarker = VersionBlockEndMarker();
    // both markers in one pass over the file; each must be there exactly once
    const auto hits = FindInFile(file, {VersionBlockBeginMarker(), endMarker}, 2);
    if (!hits || (*hits)[0].size() != 1 || (*hits)[1].size() != 1) return false;

    const qint64 offset = (*hits)[0].front();
    const uint32_t size = BlockSizeAt(file, offset, endMarker);
    if (size == 0 || (*hits)[1].front() != offset + size - qint64(kVersionMarkerSize)) return false;
    if (!file.seek(offset)) return false;
    const QByteArray now = file.read(size);
    if (now.size() != qsizetype(size)) return false;
    const QByteArray bytes = next(now);
    if (bytes.size() != now.size()) return false;
    if (!file.seek(offset) || file.write(bytes) != bytes.size()) return false;
    return file.flush();
}
}  // namespace

bool PatchVersionBlock(const QString& fileName, const TVersionBlock& block) {
    return rewriteBlock(fileName, [&](const QByteArray& now) { return SerializeVersionBlock(block, uint32_t(now.size())); });
}

bool ChangeVersionBlock(const QString& fileName, const std::function<bool(TVersionBlock&)>& change) {
    return rewriteBlock(fileName, [&](const QByteArray& now) {
        std::optional<TVersionBlock> block = ParseVersionBlock(now);
        if (!block || !change(*block)) return QByteArray();
        return SerializeVersionBlock(*block, uint32_t(now.size()));
    });
}

// Defined by the executable that carries a block; absent (null) elsewhere.
extern "C" const void* QuellOwnVersionBlock() __attribute__((weak));

std::optional<TVersionBlock> RunningVersionBlock() {
    if (QuellOwnVersionBlock)
        return ParseVersionBlock(QByteArrayView(static_cast<const char*>(QuellOwnVersionBlock()), kVersionBlockSize));
    return ReadVersionBlock(QString::fromLatin1(kOwnExecutable));
}
