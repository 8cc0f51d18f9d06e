#pragma once
// The named sections of an ELF file (64-bit, little-endian: the only kind
// this program runs as), read from its section header table. The program
// finds the modules it carries in its own file this way, and a module's
// build mark in the module's file (platform/module_loader.h).

#include <QtCore/QByteArray>

#include <cstdint>
#include <vector>

class QIODevice;

struct TElfSection {
    QByteArray Name;
    uint64_t Offset = 0;  // where its bytes start in the file
    uint64_t Size = 0;    // 0 for a section without bytes in the file
};

// The sections of the file open in device, in table order; empty when it is
// no such ELF file or its table does not lie within the file. Every offset
// and size is checked against the file's size, so a damaged file never makes
// a reader leave it.
std::vector<TElfSection> ReadElfSections(QIODevice& device);

// The bytes of the section named name, read from device; false when there is
// no such section or it cannot be read whole.
bool ReadElfSection(QIODevice& device, const std::vector<TElfSection>& sections, const QByteArray& name,
                    QByteArray& bytes);
