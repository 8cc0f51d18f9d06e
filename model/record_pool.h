#pragma once
// Records made while a project's body or a page is read (objects, their kind
// blocks, action lists) share blocks of memory instead of one allocation
// each: a page of a hundred objects takes a few blocks, and dropping the
// page frees them a block at a time.
//
// While a TReadPoolScope is open on a thread, a record type that derives from
// TPooledRecord is made in the thread's current block; otherwise (or when it
// is large) it is allocated on its own. Either way it is freed with delete as
// usual, on any thread. A block goes when its last record goes; the place of a
// record freed before is not used again, so a long-lived record keeps its
// block's memory. Blocks are kept small (16 KB) so that this costs little.
// Blocks come from chunks of 2 MB; all but the first use huge pages where the
// system gives them; a chunk is kept while any of its blocks is, and a few emptied chunks
// are kept for the next read, the first 16 MB of them as they are and the
// rest with their memory free for the system to take.

#include "model/read_pool.h"

#include <cstddef>
#include <limits>
#include <new>

// Memory for one record of the given size, aligned for any type; throws
// std::bad_alloc when there is none.
void* AllocateRecord(std::size_t bytes);
// Frees what AllocateRecord gave for a record of the given size; null is
// ignored.
void ReleaseRecord(void* record, std::size_t bytes) noexcept;

// Closes this thread's current block, giving back what it did not hand
// out. A block closes by itself when it is full and when its thread ends;
// the next scope on the thread otherwise goes on filling it.
void CloseRecordBlock();

// Blocks of the pool's chunks holding live records or texts or being filled,
// on all threads: a measure of the memory the pool holds.
std::size_t RecordBlocksInUse();

// Bytes of a block taken whole with TakePoolBlock.
constexpr std::size_t kPoolBlockBytes = 16 * 1024 - 16;
// A block of the pool's memory for a user that lays it out itself (the texts'
// pool): kPoolBlockBytes bytes aligned to 16, from the same chunks as the
// records; null when the system gives no memory. GivePoolBlock frees it, on
// any thread.
void* TakePoolBlock() noexcept;
void GivePoolBlock(void* memory) noexcept;

// The base of a record type taken from the pool.
struct TPooledRecord {
    static void* operator new(std::size_t bytes) { return AllocateRecord(bytes); }
    static void operator delete(void* record, std::size_t bytes) noexcept { ReleaseRecord(record, bytes); }
};

// The storage of a container of records (the actions of a list, the lists of
// a group) taken from the pool the same way. Any two compare equal: whatever
// one gave, another frees.
template <typename T>
struct TRecordAllocator {
    using value_type = T;

    TRecordAllocator() noexcept = default;
    template <typename U>
    TRecordAllocator(const TRecordAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 16, "records are aligned to 16 bytes at most");
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateRecord(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { ReleaseRecord(p, n * sizeof(T)); }

    friend bool operator==(const TRecordAllocator&, const TRecordAllocator&) noexcept { return true; }
};
