#pragma once
// The version block: what a Windows executable keeps in its version resource
// (the texts of language block 040904E4, the four file version numbers) and
// its icon. An ELF file has no such resource, so Quellarium.exe reserves a
// fixed-size block of its own in the ELF section ".quell_version". The block
// is found in the file by its begin and end markers and rewritten in place in
// a copy of the executable when an application is built; the copy keeps its
// size and every byte outside the block.
//
// Layout (all numbers little-endian; the texts are UTF-8):
//
//   offset  size  field
//        0    32  begin marker
//       32     4  format version (1)
//       36     4  block size N, both markers included
//       40     4  content size C: the bytes in use after the header
//       44   2x4  file version numbers: major, minor, release, build
//       52     4  number of text entries
//       56     4  icon size in bytes
//       60     C  content: the text entries, each a uint16 key size, the
//                 key, a uint32 value size and the value; then the icon
//                 (the bytes of an .ico file)
//   60 + C   ...  zero bytes
//   N - 32    32  end marker
//
// The executable itself carries a block of kVersionBlockSize bytes. Readers
// accept any size from kVersionBlockMinSize to kVersionBlockMaxSize and check
// every count and length against it, so a forged block never makes them read
// outside it. docs/platform.md, "Version block", has the details.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The section that holds the block in Quellarium.exe.
inline constexpr char kVersionBlockSection[] = ".quell_version";

// 256 KiB: room for an icon with a PNG-compressed 256x256 image and the
// smaller sizes beside it.
inline constexpr uint32_t kVersionBlockSize = 256 * 1024;
inline constexpr uint32_t kVersionBlockFormat = 1;
inline constexpr size_t kVersionMarkerSize = 32;
inline constexpr uint32_t kVersionHeaderSize = 60;  // begin marker included
inline constexpr uint32_t kVersionBlockMinSize = kVersionHeaderSize + kVersionMarkerSize;
inline constexpr uint32_t kVersionBlockMaxSize = 16 * 1024 * 1024;

// The keys of the text entries, as in a Windows version resource. Keys are
// compared exactly.
inline constexpr char16_t kVerFileVersion[] = u"FileVersion";
inline constexpr char16_t kVerProductVersion[] = u"ProductVersion";
inline constexpr char16_t kVerOriginalFilename[] = u"OriginalFilename";
inline constexpr char16_t kVerFileDescription[] = u"FileDescription";
inline constexpr char16_t kVerCompanyName[] = u"CompanyName";
inline constexpr char16_t kVerLegalCopyright[] = u"LegalCopyright";
inline constexpr char16_t kVerInternalName[] = u"InternalName";
inline constexpr char16_t kVerProductName[] = u"ProductName";

// The running executable, for ReadVersionBlock and its helpers.
inline constexpr char kOwnExecutable[] = "/proc/self/exe";

struct TVersionString {
    QString Key;
    QString Value;
    bool operator==(const TVersionString&) const = default;
};

struct TVersionBlock {
    // File version numbers; 16 bits each, as in a Windows version resource.
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
    std::vector<TVersionString> Strings;  // in stored order
    QByteArray Icon;                      // .ico file bytes; empty = no icon

    // The value of the first entry with this key; '' when there is none.
    QString Value(QStringView key) const;
    // Replaces the value of the first entry with this key, or appends an entry.
    void SetValue(QStringView key, const QString& value);

    bool operator==(const TVersionBlock&) const = default;
};

// The block of a file: the first occurrence of the begin marker, read and
// checked. Nothing when the file cannot be read, has no block, or the block
// is malformed.
std::optional<TVersionBlock> ReadVersionBlock(const QString& fileName);

// The "FileVersion" and "OriginalFilename" entries of the file's block; ''
// when the file does not exist, has no block or no such entry.
QString GetFileVersionString(const QString& fileName);
QString GetOriginalFileName(const QString& fileName);

// Rewrites the block of a file in place, at the same offset and with the same
// size. False, with the file unchanged, when it cannot be opened for writing,
// holds no block or more than one begin or end marker, or when the content
// does not fit the existing block.
bool PatchVersionBlock(const QString& fileName, const TVersionBlock& block);

// Reads the block of a file, lets change alter it and writes it back in
// place, with one pass over the file (a build's copy of the executable is
// several megabytes). False, with the file unchanged, where PatchVersionBlock
// would be, when the block found is malformed, or when change says false.
bool ChangeVersionBlock(const QString& fileName, const std::function<bool(TVersionBlock&)>& change);

// A complete block of `size` bytes holding `block`; empty when the content
// does not fit, a key is longer than 65535 bytes, or the icon contains one of
// the markers (a patched file must keep exactly one of each; the texts never
// can, as each marker holds bytes that are not UTF-8).
QByteArray SerializeVersionBlock(const TVersionBlock& block, uint32_t size = kVersionBlockSize);

// Reads a complete block (begin marker to end marker, nothing more).
std::optional<TVersionBlock> ParseVersionBlock(QByteArrayView bytes);

// The running program's own block: read from memory when the program carries
// one (Quellarium.exe does), else from its file.
std::optional<TVersionBlock> RunningVersionBlock();

// The markers, built at run time (see below).
QByteArray VersionBlockBeginMarker();
QByteArray VersionBlockEndMarker();

// Files are searched in chunks of this size.
inline constexpr int64_t kVersionScanChunk = 1024 * 1024;

// Building blocks shared by the run-time writer and the block that
// app/version_block_data.cpp builds at compile time.
namespace version_block_detail {

// The markers are kept only in this scrambled form. The searcher unscrambles
// them at run time through a volatile key, so the only contiguous copy of a
// marker in Quellarium.exe is the one inside the block itself; a second copy
// would make the block ambiguous.
inline constexpr uint8_t kMarkerKey = 0xA7;
inline constexpr std::array<uint8_t, kVersionMarkerSize> kBeginScrambled = {
    0xF6, 0xD2, 0xC2, 0xCB, 0xCB, 0xC6, 0xD5, 0xCE, 0xD2, 0xCA, 0x87, 0xF1,
    0xC2, 0xD5, 0xD4, 0xCE, 0xC8, 0xC9, 0x87, 0xE5, 0xCB, 0xC8, 0xC4, 0xCC,
    0x87, 0xBB, 0x9C, 0xF1, 0x37, 0xA9, 0x46, 0xC5};
inline constexpr std::array<uint8_t, kVersionMarkerSize> kEndScrambled = {
    0xCA, 0x1F, 0xA3, 0xE8, 0xF6, 0xD2, 0xC2, 0xCB, 0xCB, 0xC6, 0xD5, 0xCE,
    0xD2, 0xCA, 0x87, 0xE2, 0xC9, 0xC3, 0x87, 0xC8, 0xC1, 0x87, 0xF1, 0xC2,
    0xD5, 0xD4, 0xCE, 0xC8, 0xC9, 0x87, 0x3D, 0x98};

constexpr std::array<uint8_t, kVersionMarkerSize> Unscramble(const std::array<uint8_t, kVersionMarkerSize>& s,
                                                           uint8_t key) {
    std::array<uint8_t, kVersionMarkerSize> m{};
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>(s[i] ^ key);
    return m;
}

struct TRawString {
    std::string_view Key;
    std::string_view Value;
};

// Writes the begin marker, the header and the content for a block of
// blockSize bytes into out, which has room for cap bytes. Returns the bytes
// written, or 0 when they do not fit within cap and before the end marker,
// or a key is longer than 65535 bytes. The end marker is the caller's.
constexpr size_t WriteHead(uint8_t* out, size_t cap, const uint8_t* beginMarker, uint32_t blockSize,
                           const std::array<uint16_t, 4>& version, const TRawString* strings, size_t count,
                           std::string_view icon) {
    size_t content = icon.size();
    for (size_t i = 0; i < count; ++i) {
        if (strings[i].Key.size() > 0xFFFF) return 0;
        content += 2 + strings[i].Key.size() + 4 + strings[i].Value.size();
    }
    if (blockSize < kVersionBlockMinSize) return 0;
    const size_t room = blockSize - kVersionBlockMinSize;
    if (content > room || kVersionHeaderSize + content > cap) return 0;

    size_t pos = 0;
    auto u16 = [&](uint32_t v) {
        out[pos++] = static_cast<uint8_t>(v);
        out[pos++] = static_cast<uint8_t>(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out[pos++] = static_cast<uint8_t>(v >> shift);
    };
    auto bytes = [&](std::string_view b) {
        for (char c : b) out[pos++] = static_cast<uint8_t>(c);
    };
    for (size_t i = 0; i < kVersionMarkerSize; ++i) out[pos++] = beginMarker[i];
    u32(kVersionBlockFormat);
    u32(blockSize);
    u32(static_cast<uint32_t>(content));
    for (uint16_t v : version) u16(v);
    u32(static_cast<uint32_t>(count));
    u32(static_cast<uint32_t>(icon.size()));
    for (size_t i = 0; i < count; ++i) {
        u16(static_cast<uint32_t>(strings[i].Key.size()));
        bytes(strings[i].Key);
        u32(static_cast<uint32_t>(strings[i].Value.size()));
        bytes(strings[i].Value);
    }
    bytes(icon);
    return pos;
}

}  // namespace version_block_detail
