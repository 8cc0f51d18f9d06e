#pragma once
// The table of method kinds, one entry per kind from -17 to 71. Private to
// the catalogue: other code goes through FindMethodKindEntry.

#include "catalogue/catalogue.h"

#include <array>

constexpr size_t kMethodKindCount = kLastMethodKind - kFirstMethodKind + 1;
using TMethodKindTable = std::array<TMethodKindEntry, kMethodKindCount>;

// The kinds' routines as built into the program.
TMethodKindTable BuiltInMethodKinds();
