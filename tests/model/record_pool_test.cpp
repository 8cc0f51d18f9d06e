#include "model/actions.h"
#include "model/record_pool.h"
#include "model/records.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "model/address_sanitizer.h"

#include <cstdint>

namespace {
struct TSmall : TPooledRecord {
    int Value = 0;
    explicit TSmall(int v) : Value(v) {}
};
struct TLarge : TPooledRecord {
    char Bytes[4096] = {};
};

std::ptrdiff_t distance(const void* a, const void* b) {
    return static_cast<const char*>(b) - static_cast<const char*>(a);
}
} // namespace

TEST(RecordPool, RecordsMadeInAScopeShareABlockAndOthersAreAllocatedAlone) {
    CloseRecordBlock();  // the records below start a block
    std::vector<std::unique_ptr<TSmall>> pooled;
    std::unique_ptr<TLarge> large;
    {
        const TReadPoolScope scope;
        for (int i = 0; i < 3; ++i) pooled.push_back(std::make_unique<TSmall>(i));
        large = std::make_unique<TLarge>();
    }
    // one after another in one block, each behind a head of 16 bytes
    EXPECT_EQ(distance(pooled[0].get(), pooled[1].get()), 32);
    EXPECT_EQ(distance(pooled[1].get(), pooled[2].get()), 32);
    // the block of 16 KB starts with its own head and the first record's
    const std::ptrdiff_t fromBlock = distance(pooled[0].get(), large.get()) + 32;
    EXPECT_TRUE(fromBlock < 0 || fromBlock >= 16 * 1024) << "a large record is allocated alone";
    // the block stays open for the next scope, yet nothing outside a scope goes in
    auto a = std::make_unique<TSmall>(7);
    auto b = std::make_unique<TSmall>(8);
    EXPECT_NE(distance(a.get(), b.get()), 32) << "no scope, no pool";
    EXPECT_NE(distance(pooled[2].get(), a.get()), 32);
    {
        const TReadPoolScope again;
        pooled.push_back(std::make_unique<TSmall>(3));
    }
    EXPECT_EQ(distance(pooled[2].get(), pooled[3].get()), 32) << "the next scope goes on in the same block";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pooled[i]->Value, i);
    for (const void* p : {static_cast<const void*>(pooled[0].get()), static_cast<const void*>(large.get())})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
}

// Records of the project's own types, freed in any order and on another
// thread; the leak checker and the address checker of the test build see
// any block freed too early or never.
TEST(RecordPool, BlocksLiveUntilTheirLastRecordWhateverTheOrder) {
    CloseRecordBlock();
    const std::size_t blocksBefore = RecordBlocksInUse();
    std::vector<std::unique_ptr<TZxObject>> objects;
    std::vector<std::unique_ptr<TZxActions>> lists;
    {
        const TReadPoolScope outer;
        const TReadPoolScope inner;  // nested scopes share the outer one's block
        for (int i = 0; i < 300; ++i) {  // several blocks
            objects.push_back(std::make_unique<TZxObject>());
            objects.back()->ObjectName = QStringLiteral("Object%1").arg(i);
            lists.push_back(std::make_unique<TZxActions>());
            lists.back()->StringParam = QString::number(i);
            for (int k = 0; k < i % 4; ++k)  // grows by reallocating within the block
                lists.back()->Actions.emplace_back().Param1 = QString::number(k);
            if (i % 3 == 0) objects[size_t(i) / 2].reset();  // freed while the block is filled
        }
    }
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i]->StringParam, QString::number(qsizetype(i)));
        TActionVector& actions = lists[i]->Actions;
        ASSERT_EQ(actions.size(), i % 4);
        actions.emplace_back();  // from the heap now, and the pooled storage freed
        for (size_t k = 0; k + 1 < actions.size(); ++k) EXPECT_EQ(actions[k].Param1, QString::number(qsizetype(k)));
    }
    std::thread([moved = std::move(lists)]() mutable {
        while (!moved.empty()) moved.pop_back();
    }).join();
    for (size_t i = 0; i < objects.size(); i += 2) objects[i].reset();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) { EXPECT_EQ(objects[i]->ObjectName, QStringLiteral("Object%1").arg(i)); }
    }
    EXPECT_GT(RecordBlocksInUse(), blocksBefore);
    objects.clear();
    CloseRecordBlock();  // the block still open for the next scope
    EXPECT_EQ(RecordBlocksInUse(), blocksBefore) << "every block goes back";

    // a thread's open block closes when the thread ends
    std::unique_ptr<TSmall> made;
    std::thread([&made] {
        const TReadPoolScope scope;
        made = std::make_unique<TSmall>(5);
    }).join();
    EXPECT_EQ(RecordBlocksInUse(), blocksBefore + 1);
    made.reset();
    EXPECT_EQ(RecordBlocksInUse(), blocksBefore);
}

// Blocks come from chunks of 2 MB; records over more chunks than are kept
// once emptied (some are unmapped then), dropped in an order that empties
// chunks while others are in use, and made again in the emptied ones.
TEST(RecordPool, ChunksAreEmptiedAndFilledAgain) {
    struct TMid : TPooledRecord {
        int Value = 0;
        char Bytes[2000] = {};
    };
    CloseRecordBlock();
    const std::size_t blocksBefore = RecordBlocksInUse();
    for (int round = 0; round < 2; ++round) {
        CloseRecordBlock();
        std::vector<std::unique_ptr<TMid>> records;
        const auto make = [&](size_t i) {
            auto r = std::make_unique<TMid>();
            r->Value = int(i);
            r->Bytes[sizeof r->Bytes - 1] = char(i);
            return r;
        };
        {
            const TReadPoolScope scope;
            for (size_t i = 0; i < 40000; ++i) records.push_back(make(i));  // about 80 MB: 40 chunks
        }
        EXPECT_GT(RecordBlocksInUse(), blocksBefore + 4000);
        for (size_t i = 0; i < records.size() / 2; ++i) records[i].reset();  // the first chunks empty
        {
            const TReadPoolScope scope;  // made again in the emptied chunks
            for (size_t i = 0; i < records.size() / 2; ++i) records[i] = make(i);
        }
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(records[i]->Value, int(i));
            ASSERT_EQ(records[i]->Bytes[sizeof records[i]->Bytes - 1], char(i));
        }
    }
    CloseRecordBlock();
    EXPECT_EQ(RecordBlocksInUse(), blocksBefore);
}

#if QUELL_ASAN
TEST(RecordPool, AFreedRecordsPlaceIsOffLimits) {
    const TReadPoolScope scope;
    auto keep = std::make_unique<TSmall>(1);  // keeps the block alive
    auto gone = std::make_unique<TSmall>(2);
    const void* place = gone.get();
    EXPECT_FALSE(__asan_address_is_poisoned(place));
    gone.reset();
    EXPECT_TRUE(__asan_address_is_poisoned(place));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<const char*>(place) + 16))
        << "the block's unused rest is off limits too";
}
#endif

#if QUELL_ASAN
namespace {
struct THolder : TPooledRecord {
    int* Held = nullptr;
};

constexpr std::uintptr_t kHide = 0x5a5a5a5a5a5aULL;

// Made in a frame of its own, so that no copy of the pointer stays in the
// test's frame, where the leak checker would find it.
[[gnu::noinline]] std::uintptr_t holdInAFreedRecord() {
    auto gone = std::make_unique<THolder>();
    gone->Held = new int(2);
    const std::uintptr_t hidden = reinterpret_cast<std::uintptr_t>(gone->Held) ^ kHide;
    gone.reset();
    return hidden;
}
} // namespace

TEST(RecordPool, TheLeakCheckerSeesWhatLiveRecordsHoldAndNotWhatFreedOnesDid) {
    const TReadPoolScope scope;
    auto keep = std::make_unique<THolder>();  // keeps the block alive
    keep->Held = new int(1);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "an object a live pooled record holds is reached";

    // an object whose only pointer was in a record freed since is a leak
    const std::uintptr_t hidden = holdInAFreedRecord();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0);
    delete reinterpret_cast<int*>(hidden ^ kHide);
    delete keep->Held;
}
#endif
