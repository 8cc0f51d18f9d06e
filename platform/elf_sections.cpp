/*
 * Parses the section header table of a 64-bit little-endian ELF file read through a QIODevice, and
 * reads one section's bytes by its name. ReadElfSections reads the 64-byte file header and checks
 * its magic, class and byte order. It then reads the whole table in one call and records each
 * section's file offset and size. A second pass reads the section-name table that the header
 * points at and cuts each name at its NUL. Every offset and size is checked against the device's
 * size before use, and any failure gives an empty list. ReadElfSection searches such a list, so it
 * must be given the list built from the same device.
 */
#include "platform/elf_sections.h"

#include <QtCore/QIODevice>

#include <cstring>

namespace {
constexpr int kElfHeaderSize = 64;
constexpr int kSectionHeaderSize = 64;
constexpr uint32_t kNoBits = 8;  // SHT_NOBITS: the section has no bytes in the file

// Reads a T from bytes at offset at. Every call here passes an offset inside the header or table
// that was read whole before, so at + sizeof(T) stays within bytes: 0x3e + 2 is exactly 64.
template <typename T> T field(const QByteArray& bytes, qsizetype at) {
    T value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);  // little-endian, as the host
    return value;
}

// A short read (end of file or a device error) gives false, so no caller works with a truncated
// block. A size of 0 succeeds with an empty out.
bool readAt(QIODevice& device, uint64_t offset, uint64_t size, QByteArray& out) {
    if (!device.seek(qint64(offset))) return false;
    out = device.read(qint64(size));
    return uint64_t(out.size()) == size;
}
} // namespace

std::vector<TElfSection> ReadElfSections(QIODevice& device) {
    const uint64_t fileSize = uint64_t(device.size());
    QByteArray header;
    if (fileSize < kElfHeaderSize || !readAt(device, 0, kElfHeaderSize, header)) return {};
    // "\x7fELF", 64-bit, little-endian
    if (!header.startsWith("\x7f" "ELF") || header[4] != 2 || header[5] != 1) return {};
    const auto tableOffset = field<uint64_t>(header, 0x28);
    const auto entrySize = field<uint16_t>(header, 0x3a);
    const auto count = field<uint16_t>(header, 0x3c);
    const auto namesIndex = field<uint16_t>(header, 0x3e);
    // The field offsets below assume 64-byte entries. A name index outside the table would make
    // sections[namesIndex] read past the vector.
    if (entrySize != kSectionHeaderSize || count == 0 || namesIndex >= count) return {};
    // The check subtracts from fileSize rather than adding to tableOffset, so a huge tableOffset
    // cannot wrap around and pass. The earlier comparison keeps fileSize - tableOffset from going
    // below zero.
    if (tableOffset > fileSize || uint64_t(count) * kSectionHeaderSize > fileSize - tableOffset) return {};
    QByteArray table;
    if (!readAt(device, tableOffset, uint64_t(count) * kSectionHeaderSize, table)) return {};

    std::vector<TElfSection> sections(count);
    // Name offsets are kept aside until the name table is read, because that table is itself one
    // of the sections being read here.
    std::vector<uint32_t> nameAt(count);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i) * kSectionHeaderSize;
        nameAt[i] = field<uint32_t>(table, at);
        const auto type = field<uint32_t>(table, at + 4);
        const auto offset = field<uint64_t>(table, at + 0x18);
        const auto size = field<uint64_t>(table, at + 0x20);
        // Sections without file bytes keep Offset and Size 0, so their stored fields are never
        // checked against the file.
        if (type == kNoBits) continue;
        if (offset > fileSize || size > fileSize - offset) return {};
        sections[i].Offset = offset;
        sections[i].Size = size;
    }
    QByteArray names;
    // If the name table is a section without bytes, its size is 0 and names comes back empty. The
    // first name check below then rejects the file.
    const TElfSection& strings = sections[namesIndex];
    if (!readAt(device, strings.Offset, strings.Size, names)) return {};
    for (int i = 0; i < count; ++i) {
        // Each name must start inside the table and end with a NUL there. A name that runs to the
        // table's end fails the whole file instead of being cut short.
        if (nameAt[i] >= uint64_t(names.size())) return {};
        const qsizetype end = names.indexOf('\0', nameAt[i]);
        if (end < 0) return {};
        sections[i].Name = names.mid(nameAt[i], end - nameAt[i]);
    }
    return sections;
}

bool ReadElfSection(QIODevice& device, const std::vector<TElfSection>& sections, const QByteArray& name,
                    QByteArray& bytes) {
    for (const TElfSection& s : sections)
        if (s.Name == name) return s.Size > 0 && readAt(device, s.Offset, s.Size, bytes);
    return false;
}
