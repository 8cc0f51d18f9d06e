#include "model/record_pool.h"

#include "model/address_sanitizer.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>

// With AddressSanitizer, a place that is not handed out is off limits, and
// the chunks are roots of the leak checker, which does not look into mapped
// memory by itself: what live records hold is reached. A place is cleared as
// it is given back, so that nothing held only from a freed record is taken
// as reached.
#if QUELL_ASAN
#define QUELL_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define QUELL_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#define QUELL_CLEAR_AND_POISON(at, bytes) (std::memset(at, 0, bytes), ASAN_POISON_MEMORY_REGION(at, bytes))
#define QUELL_ROOT(at, bytes) __lsan_register_root_region(at, bytes)
#define QUELL_UNROOT(at, bytes) __lsan_unregister_root_region(at, bytes)
#else
#define QUELL_POISON(at, bytes) ((void)(at), (void)(bytes))
#define QUELL_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#define QUELL_CLEAR_AND_POISON(at, bytes) ((void)(at), (void)(bytes))
#define QUELL_ROOT(at, bytes) ((void)(at), (void)(bytes))
#define QUELL_UNROOT(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace {
constexpr std::size_t kAlign = 16;
constexpr std::size_t kBlockBytes = 16 * 1024;
// Records above this are allocated on their own.
constexpr std::size_t kMaxPooledBytes = 2048;
// While a block is being filled it holds this many references of its own, so
// that a record of it freed meanwhile never frees it; closing the block gives
// back those not handed to records.
constexpr int64_t kOwnReferences = int64_t(1) << 40;

struct TChunkHead;

struct alignas(kAlign) TBlockHead {
    std::atomic<int64_t> Refs;
    TChunkHead* Chunk;  // the chunk it was carved from; null for a block allocated on its own
};

// In front of every record: its block, or null for a record allocated on
// its own.
struct alignas(kAlign) TRecordHead {
    TBlockHead* Block;
};
static_assert(sizeof(TRecordHead) == kAlign && sizeof(TBlockHead) == kAlign);
static_assert(kPoolBlockBytes == kBlockBytes - sizeof(TBlockHead));

struct TCurrent {
    TBlockHead* Block = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
    int64_t HandedOut = 0;
};
thread_local TCurrent current;

constexpr std::size_t roundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

// Blocks are carved from chunks of 2 MB, aligned to their size. The first
// chunk is left to ordinary pages, so that a small project touches only the
// few 4 KB pages it fills (a huge page is zeroed whole on its first touch);
// every later one is advised for huge pages: its first use then costs one
// page fault instead of one per 4 KB, and page faults are most of the time a
// large project takes to read into a fresh process. A freed block is handed out
// again. A chunk whose last block is freed is kept for the next read: the
// first kKeptWholeChunks as they are, the others with their memory given back
// lazily (the system takes it when it needs it), up to kKeptChunks emptied
// chunks in all; beyond them a chunk is unmapped. Memory given back lazily
// costs again when it is written next: the system marks its pages clean, and
// the first write to each page sets them dirty again (on a virtual machine
// that keeps its own page tables, each such write stops the guest), and that
// was a third of the time a project of 10,000 objects took to read again.
// Keeping 16 MB as they are lets a project of that size be closed and read
// again, or page after page be shown and dropped, without it.
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
constexpr std::size_t kBlocksPerChunk = kChunkBytes / kBlockBytes;
constexpr std::size_t kKeptChunks = 32;
constexpr std::size_t kKeptWholeChunks = 8;
static_assert(kKeptWholeChunks >= 1 && kKeptWholeChunks < kKeptChunks);

struct TFreeBlock {
    TFreeBlock* Next;
};

// Kept apart from the chunk's memory, which an emptied chunk gives back.
struct TChunkHead {
    char* Memory = nullptr;
    TFreeBlock* Free = nullptr;  // freed blocks, handed out first
    std::size_t Fresh = 0;       // blocks from here on were never handed out (since emptied)
    std::size_t Used = 0;        // blocks handed out and not freed
    // the chunks with a block to hand out
    TChunkHead* Prev = nullptr;
    TChunkHead* Next = nullptr;
    bool Listed = false;
    bool Full() const { return !Free && Fresh == kBlocksPerChunk; }
};

struct TChunks {
    std::mutex Lock;
    TChunkHead* Open = nullptr;  // chunks with a block to hand out
    std::size_t Empty = 0;       // chunks kept without a block in use
    std::size_t BlocksInUse = 0;
    bool Grown = false;          // a chunk was made: the next ones use huge pages

    void link(TChunkHead* c) {
        c->Prev = nullptr;
        c->Next = Open;
        if (Open) Open->Prev = c;
        Open = c;
        c->Listed = true;
    }
    void unlink(TChunkHead* c) {
        if (c->Prev) c->Prev->Next = c->Next;
        else Open = c->Next;
        if (c->Next) c->Next->Prev = c->Prev;
        c->Prev = c->Next = nullptr;
        c->Listed = false;
    }
};

// Never destroyed: records may be freed by the destructors of other statics.
TChunks& chunks() {
    static TChunks* const all = new TChunks;
    return *all;
}

// Null when the system gives no memory.
char* mapChunk(bool hugePages) {
    // twice the size, so that an aligned chunk lies within; the rest goes back
    const std::size_t span = 2 * kChunkBytes;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kChunkBytes - 1) & ~uintptr_t(kChunkBytes - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (const uintptr_t tail = start + span - (aligned + kChunkBytes))
        munmap(reinterpret_cast<void*>(aligned + kChunkBytes), tail);
    auto* chunk = reinterpret_cast<char*>(aligned);
    // only advice: without huge pages it works the same
    if (hugePages) madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
    QUELL_ROOT(chunk, kChunkBytes);
    return chunk;
}

// A block from a chunk, and the chunk; null when no chunk can be made.
void* takeChunkBlock(TChunkHead*& chunk) {
    TChunks& all = chunks();
    const std::lock_guard<std::mutex> locked(all.Lock);
    TChunkHead* c = all.Open;
    if (!c) {
        char* memory = mapChunk(all.Grown);
        if (!memory) return nullptr;
        all.Grown = true;
        c = new (std::nothrow) TChunkHead;
        if (!c) {
            QUELL_UNROOT(memory, kChunkBytes);
            munmap(memory, kChunkBytes);
            return nullptr;
        }
        c->Memory = memory;
        ++all.Empty;
        all.link(c);
    }
    void* block;
    if (c->Free) {
        block = c->Free;
        c->Free = c->Free->Next;
    } else {
        block = c->Memory + c->Fresh++ * kBlockBytes;
    }
    if (c->Used++ == 0) --all.Empty;
    ++all.BlocksInUse;
    if (c->Full()) all.unlink(c);
    chunk = c;
    return block;
}

void giveChunkBlock(void* block, TChunkHead* c) {
    TChunks& all = chunks();
    const std::lock_guard<std::mutex> locked(all.Lock);
    --all.BlocksInUse;
    if (--c->Used == 0 && all.Empty >= kKeptWholeChunks) {
        if (all.Empty == kKeptChunks) {
            if (c->Listed) all.unlink(c);
            QUELL_UNPOISON(c->Memory, kChunkBytes);
            QUELL_UNROOT(c->Memory, kChunkBytes);
            munmap(c->Memory, kChunkBytes);
            delete c;
            return;
        }
        // its blocks, free links and all, may read as zeros from now on
        QUELL_CLEAR_AND_POISON(block, kBlockBytes);
        madvise(c->Memory, kChunkBytes, MADV_FREE);
        QUELL_POISON(c->Memory, kChunkBytes);
        c->Free = nullptr;
        c->Fresh = 0;
        ++all.Empty;
        if (!c->Listed) all.link(c);
        return;
    }
    // the first chunks emptied are kept as they are: a project or page read
    // and dropped again and again costs no system call and no page fault
    if (c->Used == 0) ++all.Empty;
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->Next = c->Free;
    c->Free = freed;
    // the rest of a free block is off limits until it is handed out again
    QUELL_CLEAR_AND_POISON(reinterpret_cast<char*>(block) + sizeof(TFreeBlock), kBlockBytes - sizeof(TFreeBlock));
    if (!c->Listed) all.link(c);
}

void freeBlock(TBlockHead* block) {
    QUELL_UNPOISON(block, kBlockBytes);
    TChunkHead* const chunk = block->Chunk;
    block->~TBlockHead();
    if (chunk) giveChunkBlock(block, chunk);
    else std::free(block);
}

void release(TBlockHead* block, int64_t references) {
    if (block->Refs.fetch_sub(references, std::memory_order_acq_rel) == references) freeBlock(block);
}

// Closes the thread's block when the thread ends; made with its first block.
struct TCloseAtThreadEnd {
    ~TCloseAtThreadEnd() { CloseRecordBlock(); }
};

// A block with its head, from a chunk or else allocated on its own; null
// when the system gives no memory.
TBlockHead* newBlock(int64_t references) noexcept {
    TChunkHead* chunk = nullptr;
    void* memory = takeChunkBlock(chunk);
    if (!memory) memory = std::aligned_alloc(kAlign, kBlockBytes);
    if (!memory) return nullptr;
    QUELL_UNPOISON(memory, kBlockBytes);
    return new (memory) TBlockHead{references, chunk};
}

bool openBlock() {
    static thread_local TCloseAtThreadEnd closeAtEnd;
    (void)closeAtEnd;
    TBlockHead* const block = newBlock(kOwnReferences);
    if (!block) return false;
    current.Block = block;
    current.Next = reinterpret_cast<char*>(block) + sizeof(TBlockHead);
    current.End = reinterpret_cast<char*>(block) + kBlockBytes;
    current.HandedOut = 0;
    // what is not handed out yet is off limits
    QUELL_POISON(current.Next, std::size_t(current.End - current.Next));
    return true;
}

void* allocateAlone(std::size_t bytes) {
    void* memory = std::aligned_alloc(kAlign, roundUp(sizeof(TRecordHead) + bytes));
    if (!memory) throw std::bad_alloc();
    auto* head = new (memory) TRecordHead{nullptr};
    return head + 1;
}
} // namespace

void CloseRecordBlock() {
    if (!current.Block) return;
    release(current.Block, kOwnReferences - current.HandedOut);
    current = TCurrent{};
}

void* AllocateRecord(std::size_t bytes) {
    const std::size_t whole = sizeof(TRecordHead) + roundUp(bytes);
    // pooled only while a scope is open on this thread
    if (bytes > kMaxPooledBytes || !ReadPoolOpen()) return allocateAlone(bytes);
    if (std::size_t(current.End - current.Next) < whole) {
        CloseRecordBlock();
        if (!openBlock()) return allocateAlone(bytes);
    }
    char* at = current.Next;
    current.Next += whole;
    ++current.HandedOut;
    QUELL_UNPOISON(at, whole);
    auto* head = new (at) TRecordHead{current.Block};
    return head + 1;
}

void ReleaseRecord(void* record, std::size_t bytes) noexcept {
    if (!record) return;
    TRecordHead* head = static_cast<TRecordHead*>(record) - 1;
    TBlockHead* block = head->Block;
    if (!block) {
        std::free(head);
        return;
    }
    // the place is never handed out again: any later use of it is a fault
    QUELL_CLEAR_AND_POISON(head, sizeof(TRecordHead) + roundUp(bytes));
    release(block, 1);
}

void* TakePoolBlock() noexcept {
    // the block's own count of references is not used: its user frees it whole
    TBlockHead* const block = newBlock(0);
    return block ? block + 1 : nullptr;
}

void GivePoolBlock(void* memory) noexcept {
    if (memory) freeBlock(static_cast<TBlockHead*>(memory) - 1);
}

std::size_t RecordBlocksInUse() {
    TChunks& all = chunks();
    const std::lock_guard<std::mutex> locked(all.Lock);
    return all.BlocksInUse;
}
