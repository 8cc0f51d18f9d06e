#pragma once
// The three primitives every stored record is built from: STRING (int32 count
// of UTF-16 code units, then the units), FONT (name, colour, size, charset,
// style) and PICTURE (graphic class name, int32 size, the graphic's bytes).
// Each returns a success flag; a failure is reported once with its site code.

#include "model/errors.h"
#include "model/types.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/streams.h"

#include <QtCore/QString>

bool WriteStreamString(TStream& stream, const QString& text);
bool ReadStreamString(TStream& stream, QString& text);
bool WriteStreamFont(TStream& stream, const TFont& font);
bool ReadStreamFont(TStream& stream, TFont& font);
void AssignFontToIWFont(const TFont& font, TIWFont& webFont);
bool ReadStreamIWFont(TStream& stream, TIWFont& webFont);
bool WriteStreamPicture(TStream& stream, const TPicture& picture);
bool ReadStreamPicture(TStream& stream, TPicture& picture);

// The enumeration value of a stored byte; a byte outside the enumeration's
// count values fails the reader.
template <typename E> E ReadEnum(TStream& stream, int count) {
    const auto v = ToEnum<E>(stream.ReadByte(), count);
    if (!v) throw EInvalidData(QStringLiteral("Invalid enumeration value"));
    return *v;
}

// Deepest nesting of recursive records (variables in arrays, actions in the
// branches of actions, menu items, objects, object-name nodes). The outermost
// record of each kind is at depth 0; a record's children are one deeper. A
// list of actions does not count itself: its actions are at its depth, so the
// empty branches of the deepest action are allowed, and its locals start at
// depth 0 as any variable. Readers refuse deeper stored data as invalid
// instead of exhausting the stack; writers refuse to store it, so whatever is
// stored reads back.
constexpr int kMaxRecordNesting = 256;
inline void CheckNesting(int depth) {
    if (depth > kMaxRecordNesting) throw EInvalidData(QStringLiteral("Records nested too deeply"));
}
// The writers' side of CheckNesting: beyond the limit shows "Cannot store
// <what> nested more than 256 levels deep." and gives false.
bool WriteNestingAllowed(int depth, const char* what);

// Least byte sizes of the primitives, for bounding stored counts.
constexpr int64_t kMinStringBytes = 4;
constexpr int64_t kMinPictureBytes = 4;

// Runs body (which returns false after a nested reader already reported its
// failure); any exception it throws is reported once with the site code.
template <typename Body> bool Guarded(int site, Body&& body) {
    try {
        return body();
    } catch (...) {
        ShowCodedError(site);
        return false;
    }
}
