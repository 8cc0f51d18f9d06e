#pragma once
// Small value types of the control library that stored records use.

#include <cstdint>

// Control alignment, in the library's order (stored as one byte).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
constexpr int kAlignCount = 7;

// Cursor numbers: 0 is the default cursor, negative numbers the built-in shapes.
using TCursor = int16_t;

// Border of a windowed control, stored as one byte.
enum TBorderStyle : uint8_t { bsNone, bsSingle };
constexpr int kBorderStyleCount = 2;

// Letter case an edit control forces on its text.
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
constexpr int kEditCharCaseCount = 3;

// Text alignment (left, right, centre) and vertical layout (top, centre, bottom).
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
constexpr int kTextLayoutCount = 3;
constexpr int kAlignmentCount = 3;  // of TAlignment in platform/menus.h

// Scroll bars of a multi-line text control.
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
constexpr int kScrollStyleCount = 4;
