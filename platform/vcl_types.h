#pragma once
// Small value types of the control library that stored records use.

#include <cstdint>

// Control alignment, in the library's order (stored as one byte).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
constexpr int kAlignCount = 7;

// Cursor numbers: 0 is the default cursor, negative numbers the built-in shapes.
using TCursor = int16_t;
