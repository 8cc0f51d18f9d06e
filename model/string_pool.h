#pragma once
// Texts read in bulk (a project's body, a page's objects) share a few blocks
// of memory instead of one allocation each.
//
// While a TReadPoolScope is open on a thread, ReadStreamString copies short
// texts into the thread's current block, one after another, each followed by
// its terminating zero. Every such QString holds a reference to the whole
// block, as a QString made by Qt holds one to its own, and copies itself
// before any change. The blocks are the record pool's (see record_pool.h):
// the pool keeps a reference of its own to each, so that Qt never frees one,
// and takes a block back once no string uses it; it looks for such blocks
// from time to time as new ones are filled, and when asked to
// (ReclaimStringBlocks).
//
// A long-lived copy of one text keeps its whole block alive; blocks are kept
// small (16 KB) so that this costs little.

#include "model/read_pool.h"

#include <QtCore/QString>
#include <cstdint>

// Texts longer than this are allocated on their own.
constexpr int32_t kMaxPooledUnits = 256;

// Constructs text (whose storage holds no object) as a copy of the n UTF-16
// units at units (any alignment), taken from the pool. False, with text still
// unconstructed, when no scope is open or n is 0 or above kMaxPooledUnits.
bool ConstructPooledString(QString* text, const void* units, int32_t n);

// Closes this thread's current block, giving back what it did not hand
// out. A block closes by itself when it is full and when its thread ends;
// the next scope on the thread otherwise goes on filling it.
void CloseStringBlock();

// Takes back every block that no string uses any more, on all threads (a
// closed project's texts, say).
void ReclaimStringBlocks();
