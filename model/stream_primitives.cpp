#include "model/stream_primitives.h"

#include "model/errors.h"
#include "model/string_pool.h"

#include <QtCore/QtEndian>
#include <cstring>
#include <memory>

bool WriteNestingAllowed(int depth, const char* what) {
    if (depth <= kMaxRecordNesting) return true;
    ShowErrorMessage(QStringLiteral("Cannot store %1 nested more than %2 levels deep.")
                         .arg(QLatin1String(what))
                         .arg(kMaxRecordNesting));
    return false;
}

bool WriteStreamString(TStream& stream, const QString& text) {
    return Guarded(site::StringWrite, [&] {
        stream.WriteInt32(static_cast<int32_t>(text.size()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        stream.WriteBuffer(text.constData(), text.size() * 2);
#else
        for (QChar c : text) stream.WriteUInt16(c.unicode());
#endif
        return true;
    });
}

namespace {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Short strings read lately, per thread. Stored records repeat the same short
// texts again and again (font names, captions, hints, action parameters); a
// string found here is shared rather than allocated once more. QString copies
// on write, so a reader that changes its string later changes only its own.
// A text is kept only when it is seen a second time: until then its slot
// holds just a tag of it, so the many texts that never repeat (names, most
// hints) cost no reference counting and do not push out the ones that do.
constexpr int kRecentStrings = 512;
constexpr int32_t kMaxRecentUnits = 40;
thread_local QString recentStrings[kRecentStrings];
thread_local uint32_t recentTags[kRecentStrings];

// A hash of the length and the first and last eight bytes: cheap, and a
// clash only costs an allocation. The low bits pick the slot, the high bits
// are the tag.
uint64_t recentHash(const char* bytes, int32_t units) {
    const size_t n = size_t(units) * 2;
    uint64_t first = 0, last = 0;
    if (n >= 8) {
        std::memcpy(&first, bytes, 8);
        std::memcpy(&last, bytes + n - 8, 8);
    } else {
        for (size_t i = 0; i < n; ++i) first |= uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    uint64_t h = (first * 0x9E3779B97F4A7C15ull) ^ ((last + n) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    return h;
}

// What ReadStreamString gives for a stored empty string: empty, not null.
// It points at static text and has no shared header, so copying and
// dropping it count no references.
const QString& emptyNotNull() {
    static const QString empty = QStringLiteral("");
    return empty;
}
#endif
} // namespace

bool ReadStreamString(TStream& stream, QString& text) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // A stored text equal to the one the string holds (a field's creation
    // default, read over) leaves the string as it is: nothing is copied, and
    // a default made from a literal stays static text that costs nothing to
    // copy or drop.
    if (const qsizetype have = text.size(); have > 0 && have <= kMaxPooledUnits) {
        const int64_t bytes = 4 + int64_t(have) * 2;
        if (const char* held = stream.PeekHeld(bytes)) {
            int32_t n;
            std::memcpy(&n, held, 4);
            if (n == have && std::memcmp(held + 4, text.constData(), size_t(have) * 2) == 0) {
                stream.SkipHeld(bytes);
                return true;
            }
        }
    }
#endif
    text.clear();
    return Guarded(site::StringRead, [&] {
        const int32_t n = stream.ReadInt32();
        // text already held in memory is there; otherwise the stream's size
        // bounds the length
        if (n < 0 || (n > 0 && !stream.PeekHeld(int64_t(n) * 2) && n > stream.Remaining() / 2))
            throw EInvalidData(QStringLiteral("Invalid string length"));
        // The string is made in place: text is null here, so there is nothing
        // to free, and the new string is not moved in from a temporary (the
        // move would load it right after the library stored it, and stall).
        // An empty string comes out empty but not null, as it always has.
        std::destroy_at(&text);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        if (n == 0) {
            std::construct_at(&text, emptyNotNull());
            return true;
        }
        const int64_t bytes = int64_t(n) * 2;
        if (const char* held = stream.PeekHeld(bytes)) {
            // While a project or page is read, a copy into the pool costs no
            // more than finding the text among the recent ones and sharing
            // it, so the cache is not consulted then.
            if (ConstructPooledString(&text, held, n)) {
                stream.SkipHeld(bytes);
                return true;
            }
            QString* recent = nullptr;
            uint32_t tag = 0;
            if (n <= kMaxRecentUnits) {
                const uint64_t h = recentHash(held, n);
                const int slot = int(h & (kRecentStrings - 1));
                recent = &recentStrings[slot];
                tag = uint32_t(h >> 32) | 1u;
                if (recentTags[slot] != tag) {
                    // another text's slot, or a first sighting: remember the
                    // tag only (a text that never repeats is never compared)
                    recentTags[slot] = tag;
                    recent = nullptr;
                } else if (recent->size() == n && std::memcmp(recent->constData(), held, size_t(bytes)) == 0) {
                    std::construct_at(&text, *recent);
                    stream.SkipHeld(bytes);
                    return true;
                }
            }
            try {
                std::construct_at(&text, qsizetype(n), Qt::Uninitialized);
            } catch (...) {
                std::construct_at(&text);
                throw;
            }
            std::memcpy(text.data(), held, size_t(bytes));
            stream.SkipHeld(bytes);
            if (recent) *recent = text;
            return true;
        }
#endif
        try {
            std::construct_at(&text, qsizetype(n), Qt::Uninitialized);
        } catch (...) {
            std::construct_at(&text);
            throw;
        }
        if (n == 0) return true;
        try {
            stream.ReadBuffer(text.data(), int64_t(n) * 2);
        } catch (...) {
            text.clear();
            throw;
        }
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
        for (QChar& c : text) c = QChar(qFromLittleEndian(c.unicode()));
#endif
        return true;
    });
}

bool WriteStreamFont(TStream& stream, const TFont& font) {
    return Guarded(site::FontWrite, [&] {
        if (!WriteStreamString(stream, font.Name)) return false;
        stream.WriteInt32(font.Color);
        stream.WriteInt32(font.Size);
        stream.WriteByte(font.Charset);
        stream.WriteByte(font.Style);
        return true;
    });
}

bool ReadStreamFont(TStream& stream, TFont& font) {
    return Guarded(site::FontRead, [&] {
        // read over the name in place, so that a name equal to it is kept
        if (!ReadStreamString(stream, font.Name)) return false;
        font.Color = stream.ReadInt32();
        font.Size = stream.ReadInt32();
        font.Charset = stream.ReadByte();
        font.Style = stream.ReadByte();
        return true;
    });
}

void AssignFontToIWFont(const TFont& font, TIWFont& webFont) {
    webFont.Name = font.Name;
    webFont.Color = font.Color;
    webFont.Size = font.Size;
    webFont.Style = font.Style;
}

bool ReadStreamIWFont(TStream& stream, TIWFont& webFont) {
    TFont font;
    if (!ReadStreamFont(stream, font)) return false;
    AssignFontToIWFont(font, webFont);
    return true;
}

bool WriteStreamPicture(TStream& stream, const TPicture& picture) {
    return Guarded(site::PictureWrite, [&] {
        if (!picture.HasGraphic()) return WriteStreamString(stream, QString());
        const TGraphic& g = *picture.Graphic();
        if (!WriteStreamString(stream, g.ClassName())) return false;
        stream.WriteInt32(static_cast<int32_t>(g.Bytes().size()));
        stream.WriteBytes(g.Bytes());
        return true;
    });
}

bool ReadStreamPicture(TStream& stream, TPicture& picture) {
    picture.Clear();
    return Guarded(site::PictureRead, [&] {
        QString name;
        if (!ReadStreamString(stream, name)) return false;
        if (name.isEmpty()) return true;
        const int32_t count = stream.ReadInt32();
        const QByteArray bytes = stream.ReadBytes(count);  // refuses a count beyond the stream
        const auto cls = FindGraphicClass(name);
        if (!cls) throw EInvalidData(QStringLiteral("Unknown graphic class"));
        // PNG graphics carry no settings of their own here, so a new one serves
        // where a template copy would otherwise be made.
        auto graphic = CreateGraphic(*cls);
        if (!graphic->LoadFromBytes(bytes)) throw EInvalidData(QStringLiteral("Invalid graphic data"));
        if (*cls == TGraphicClass::GIFImage) graphic->Animate = true;
        picture.SetGraphic(std::move(graphic));
        return true;
    });
}
