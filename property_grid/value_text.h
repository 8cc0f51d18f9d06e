#pragma once
// Reading and showing the values of the property grid: whole numbers typed
// into cells (always in the fixed C-locale notation of stored numbers, never
// the machine's), Booleans, and the percent form of byte-sized values.

#include "platform/format.h"

#include <QtCore/QString>
#include <cstdint>
#include <optional>

// Bounds of a typed whole number; a missing bound does not limit.
struct TIntBounds {
    std::optional<int64_t> Up;
    std::optional<int64_t> Down;
};

// The whole number in text (surrounding blanks allowed, an optional sign,
// decimal digits only), clamped silently to the bounds; nothing when text is
// no whole number or lies outside the 32-bit range.
std::optional<int64_t> ParseWholeNumber(const QString& text, const TIntBounds& bounds = {});

// As ParseWholeNumber; a refused text shows "\"<text>\" is not a valid
// value." (caption "Information").
std::optional<int64_t> StringToInt(const QString& text, const TIntBounds& bounds = {});

// BooleanToStr ("True" or "False") is the shared one of platform/format.h.

// b / 255 * 100 and p / 100 * 255, rounded to the nearest whole number with
// halves to the even neighbour.
int ByteToPercent(uint8_t b);
int PercentToByte(uint8_t p);
