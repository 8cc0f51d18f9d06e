#include "model/record_pool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUELL_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define QUELL_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define QUELL_POISON(at, bytes) ((void)(at), (void)(bytes))
#define QUELL_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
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

struct alignas(kAlign) TBlockHead {
    std::atomic<int64_t> Refs;
};

// In front of every record: its block, or null for a record allocated on
// its own.
struct alignas(kAlign) TRecordHead {
    TBlockHead* Block;
};
static_assert(sizeof(TRecordHead) == kAlign && sizeof(TBlockHead) == kAlign);

struct TCurrent {
    TBlockHead* Block = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
    int64_t HandedOut = 0;
};
thread_local TCurrent current;

constexpr std::size_t roundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

void freeBlock(TBlockHead* block) {
    QUELL_UNPOISON(block, kBlockBytes);
    block->~TBlockHead();
    std::free(block);
}

void release(TBlockHead* block, int64_t references) {
    if (block->Refs.fetch_sub(references, std::memory_order_acq_rel) == references) freeBlock(block);
}

bool openBlock() {
    void* memory = std::aligned_alloc(kAlign, kBlockBytes);
    if (!memory) return false;
    auto* block = new (memory) TBlockHead{kOwnReferences};
    current.Block = block;
    current.Next = static_cast<char*>(memory) + sizeof(TBlockHead);
    current.End = static_cast<char*>(memory) + kBlockBytes;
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
    // a block being filled means a scope is open (the outermost scope closes it)
    if (bytes > kMaxPooledBytes || (!current.Block && !ReadPoolOpen())) return allocateAlone(bytes);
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
    QUELL_POISON(head, sizeof(TRecordHead) + roundUp(bytes));
    release(block, 1);
}
