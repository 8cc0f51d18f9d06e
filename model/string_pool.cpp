#include "model/string_pool.h"

#include "model/record_pool.h"

#include <QtCore/QArrayData>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {
using TBlock = QTypedArrayData<char16_t>;

// While a block is being filled it holds this many references of its own, so
// that a string of it dropped meanwhile never frees it; closing the block
// gives back those not handed to strings.
constexpr int kOwnReferences = 1 << 30;
// The reference the pool keeps for the whole life of a block. Qt frees a
// string's memory when its last reference goes, and these blocks are the
// record pool's memory, which Qt must never free: with this reference the
// count never reaches zero, and a count of one means that no string uses the
// block any more, so the pool can take it back. It also means that no string
// of a block ever counts as its block's only user: each copies itself before
// it is changed.
constexpr int kPoolReference = 1;
// Closed blocks are looked over once at least this many more were closed.
constexpr std::size_t kLeastSweep = 64;

struct TPool {
    TBlock* Block = nullptr;
    char16_t* Next = nullptr;
    char16_t* End = nullptr;
    int HandedOut = 0;
};
thread_local TPool pool;

bool unused(TBlock* block) { return block->ref_.loadAcquire() == kPoolReference; }

void giveBack(TBlock* block) {
    std::destroy_at(block);
    GivePoolBlock(block);
}

// The closed blocks still in use when last looked at, and those closed
// since, on all threads.
struct TClosedBlocks {
    std::mutex Lock;
    std::vector<TBlock*> Blocks;
    std::size_t InUseAtSweep = 0;
    std::size_t Since = 0;

    // Takes back the blocks no string uses any more; the caller holds Lock.
    void sweep() {
        const auto kept = std::remove_if(Blocks.begin(), Blocks.end(), [](TBlock* b) {
            if (!unused(b)) return false;
            giveBack(b);
            return true;
        });
        Blocks.erase(kept, Blocks.end());
        InUseAtSweep = Blocks.size();
        Since = 0;
    }
    // A sweep comes once as many blocks were closed as were in use at the
    // last one: its cost stays in proportion to the blocks made, and the
    // blocks waiting to be taken back are never many more than those in use.
    void add(TBlock* block) {
        const std::lock_guard<std::mutex> locked(Lock);
        Blocks.push_back(block);
        if (++Since >= std::max(InUseAtSweep, kLeastSweep)) sweep();
    }
};

// Never destroyed: strings may be dropped by the destructors of other statics.
TClosedBlocks& closedBlocks() {
    static TClosedBlocks* const all = new TClosedBlocks;
    return *all;
}

void closeBlock() {
    if (!pool.Block) return;
    TBlock* const block = pool.Block;
    const int giveBack = kOwnReferences - pool.HandedOut;
    pool = TPool{};
    if (block->ref_.fetchAndAddOrdered(-giveBack) == giveBack + kPoolReference) ::giveBack(block);
    else closedBlocks().add(block);
}

// Closes the thread's block when the thread ends; made with its first block.
struct TCloseAtThreadEnd {
    ~TCloseAtThreadEnd() { closeBlock(); }
};

bool openBlock() {
    static thread_local TCloseAtThreadEnd closeAtEnd;
    (void)closeAtEnd;
    void* memory = TakePoolBlock();
    if (!memory) return false;
    auto* block = ::new (memory) TBlock;
    block->ref_.storeRelaxed(kOwnReferences + kPoolReference);
    block->flags = {};
    char16_t* const units = TBlock::dataStart(block, alignof(TBlock::AlignmentDummy));
    block->alloc = qsizetype((static_cast<char*>(memory) + kPoolBlockBytes - reinterpret_cast<char*>(units)) /
                             sizeof(char16_t));
    pool.Block = block;
    pool.Next = units;
    pool.End = units + block->alloc;
    pool.HandedOut = 0;
    return true;
}
} // namespace

void CloseStringBlock() { closeBlock(); }

void ReclaimStringBlocks() {
    TClosedBlocks& all = closedBlocks();
    const std::lock_guard<std::mutex> locked(all.Lock);
    all.sweep();
}

bool ConstructPooledString(QString* text, const void* units, int32_t n) {
    // pooled only while a scope is open on this thread
    if (n <= 0 || n > kMaxPooledUnits || !ReadPoolOpen()) return false;
    if (pool.End - pool.Next < n + 1) {  // the text and its terminating zero
        closeBlock();
        if (!openBlock()) return false;
    }
    char16_t* at = pool.Next;
    std::memcpy(at, units, size_t(n) * sizeof(char16_t));
    at[n] = 0;
    pool.Next = at + n + 1;
    ++pool.HandedOut;
    // the string takes over one of the block's own references
    std::construct_at(text, QString::DataPointer(pool.Block, at, n));
    return true;
}
