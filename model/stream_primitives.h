#pragma once
// The three primitives every stored record is built from: STRING (int32 count
// of UTF-16 code units, then the units), FONT (name, colour, size, charset,
// style) and PICTURE (graphic class name, int32 size, the graphic's bytes).
// Each returns a success flag; a failure is reported once with its site code.

#include "model/errors.h"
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
