#pragma once
// Bounded little-endian reads of metafile bytes: a read outside the span
// gives 0 and a sub-span outside it is empty, so a record's fields are read
// only after its size was checked against the bytes that remain.

#include <QtCore/QtGlobal>
#include <cstdint>
#include <cstring>

struct TMetaBytes {
    const uint8_t* p = nullptr;
    qsizetype n = 0;

    bool has(qsizetype off, qsizetype len) const { return off >= 0 && len >= 0 && off <= n && len <= n - off; }
    uint8_t u8(qsizetype off) const { return has(off, 1) ? p[off] : 0; }
    uint16_t u16(qsizetype off) const { return has(off, 2) ? uint16_t(p[off] | (p[off + 1] << 8)) : 0; }
    int16_t i16(qsizetype off) const { return int16_t(u16(off)); }
    uint32_t u32(qsizetype off) const {
        return has(off, 4) ? uint32_t(p[off]) | (uint32_t(p[off + 1]) << 8) | (uint32_t(p[off + 2]) << 16) |
                                 (uint32_t(p[off + 3]) << 24)
                           : 0;
    }
    int32_t i32(qsizetype off) const { return int32_t(u32(off)); }
    float f32(qsizetype off) const {
        const uint32_t bits = u32(off);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    TMetaBytes sub(qsizetype off, qsizetype len) const { return has(off, len) ? TMetaBytes{p + off, len} : TMetaBytes{}; }
    // From off to the end; empty when off lies past it.
    TMetaBytes from(qsizetype off) const { return has(off, 0) ? TMetaBytes{p + off, n - off} : TMetaBytes{}; }
};
