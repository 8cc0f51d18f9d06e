#pragma once
// The balloon's sprite tables: four rounded corners of 12 x 12 entries and
// four tails of 18 columns by 22 rows. An entry holds the alpha in bits 16
// to 31, a palette index in bits 0 to 7 and, in bits 8 to 15, a second
// index whose colour is averaged with the first (0: none). The palette is
// the balloon body's: 0 the fill, 1..63 darker, 64..127 lighter, 128..255
// the border.

#include <array>
#include <cstdint>

using TBalloonCorner = std::array<std::array<uint32_t, 12>, 12>;  // [row][column]
using TBalloonTail = std::array<std::array<uint32_t, 18>, 22>;    // [row][column]

enum TBalloonCornerKind { bcTopLeft, bcTopRight, bcBottomRight, bcBottomLeft };
const TBalloonCorner& BalloonCornerTable(TBalloonCornerKind corner);
// The table of tail 8, 7, 4 or 3 (bottom left, bottom right, top right, top
// left); any other tail has none and gives the table of tail 8.
const TBalloonTail& BalloonTailTable(int tail);
