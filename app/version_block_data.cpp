// The version block of Quellarium.exe itself, in the layout of
// platform/version_block.h, laid out at compile time in the ELF section
// ".quell_version". Building an application copies the executable and
// rewrites this block in the copy. The file is compiled into the executable
// directly rather than through a library, so the linker always keeps it.

#include "platform/version_block.h"

#include <array>
#include <iterator>

#ifndef QUELL_FILE_VERSION
#error "QUELL_FILE_VERSION and QUELL_VERSION_MAJOR..BUILD come from app/CMakeLists.txt"
#endif

namespace {

using namespace version_block_detail;

// The part of the block that holds the marker, header and texts; the rest up
// to the end marker stays zero until a build writes an icon into it.
constexpr size_t kHeadCapacity = 1024;

struct TReservedVersionBlock {
    std::array<uint8_t, kHeadCapacity> Head;
    std::array<uint8_t, kVersionBlockSize - kHeadCapacity - kVersionMarkerSize> Fill;
    std::array<uint8_t, kVersionMarkerSize> End;
};
static_assert(sizeof(TReservedVersionBlock) == kVersionBlockSize);

constexpr std::array<uint8_t, kHeadCapacity> DesignerHead() {
    // OriginalFilename "Quellarium.exe" together with the file's own name makes
    // this executable the designer.
    constexpr TRawString strings[] = {
        {"FileVersion", QUELL_FILE_VERSION},
        {"ProductVersion", QUELL_FILE_VERSION},
        {"OriginalFilename", "Quellarium.exe"},
        {"InternalName", "Quellarium"},
        {"ProductName", "Quellarium"},
        {"FileDescription", "Quellarium application designer"},
        {"CompanyName", "Brevanto"},
        {"LegalCopyright", "Copyright (C) Brevanto"},
    };
    constexpr std::array<uint16_t, 4> version = {QUELL_VERSION_MAJOR, QUELL_VERSION_MINOR, QUELL_VERSION_RELEASE,
                                                 QUELL_VERSION_BUILD};
    std::array<uint8_t, kHeadCapacity> head{};
    const auto begin = Unscramble(kBeginScrambled, kMarkerKey);
    if (WriteHead(head.data(), head.size(), begin.data(), kVersionBlockSize, version, strings, std::size(strings),
                  {}) == 0)
        throw "the designer's version texts do not fit kHeadCapacity";  // a compile error in constant evaluation
    return head;
}

// "used": emitted although nothing refers to it; constinit: built by the
// compiler, never at start-up.
__attribute__((section(".quell_version"), used)) constinit const TReservedVersionBlock QuellVersionBlock = {
    DesignerHead(), {}, Unscramble(kEndScrambled, kMarkerKey)};

}  // namespace

// The block as the running program carries it in memory: the loader maps it
// from the file, so a copy whose block a build rewrote sees its own texts,
// without reading the whole executable again.
extern "C" const void* QuellOwnVersionBlock() {
    return &QuellVersionBlock;
}
