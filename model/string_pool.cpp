#include "model/string_pool.h"

#include <QtCore/QArrayData>
#include <cstring>
#include <memory>

namespace {
using TBlock = QTypedArrayData<char16_t>;

// About 4 KB with Qt's header.
constexpr qsizetype kBlockUnits = 2032;
// While a block is being filled it holds this many references of its own, so
// that a string of it dropped meanwhile never frees it; closing the block
// gives back those not handed to strings.
constexpr int kOwnReferences = 1 << 30;

struct TPool {
    TBlock* Block = nullptr;
    char16_t* Next = nullptr;
    char16_t* End = nullptr;
    int HandedOut = 0;
};
thread_local TPool pool;

void closeBlock() {
    if (!pool.Block) return;
    const int giveBack = kOwnReferences - pool.HandedOut;
    if (pool.Block->ref_.fetchAndAddOrdered(-giveBack) == giveBack) TBlock::deallocate(pool.Block);
    pool.Block = nullptr;
    pool.Next = pool.End = nullptr;
    pool.HandedOut = 0;
}

bool openBlock() {
    auto [block, units] = TBlock::allocate(kBlockUnits);
    if (!block) return false;
    block->ref_.storeRelaxed(kOwnReferences);
    pool.Block = block;
    pool.Next = units;
    pool.End = units + block->allocatedCapacity();
    pool.HandedOut = 0;
    return true;
}
} // namespace

void CloseStringBlock() { closeBlock(); }

bool ConstructPooledString(QString* text, const void* units, int32_t n) {
    // a block being filled means a scope is open (the outermost scope closes it)
    if (n <= 0 || n > kMaxPooledUnits || (!pool.Block && !ReadPoolOpen())) return false;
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
