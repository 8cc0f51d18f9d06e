#pragma once
// Small value types of the control library that stored records use.

#include <cstdint>

// Control alignment, in the library's order (stored as one byte).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
constexpr int kAlignCount = 7;

// Cursor numbers: 0 is the default cursor, negative numbers the built-in shapes.
using TCursor = int16_t;

// Border of a windowed control (the first two values) or of a window (all
// six), stored as one byte.
enum TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
constexpr int kBorderStyleCount = 2;
constexpr int kFormBorderStyleCount = 6;

// A window's title-bar buttons, a bit set stored as one byte.
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;

enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
constexpr int kWindowStateCount = 3;

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
constexpr int kFormStyleCount = 4;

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
