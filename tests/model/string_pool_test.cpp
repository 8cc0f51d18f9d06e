#include "model/record_pool.h"
#include "model/stream_primitives.h"
#include "model/string_pool.h"
#include "tests/model/fixtures.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
// Texts never read before on this thread, so that the cache of recent strings
// plays no part (they differ in their first characters, which it looks at).
QStringList freshTexts(const char* tag, int count, int units = 12) {
    static int serial = 0;
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("%1-%2-").arg(++serial).arg(QLatin1String(tag)).leftJustified(units, u'x');
    return texts;
}

std::vector<QString> readBack(const QStringList& texts) {
    TMemoryStream stream;
    for (const QString& t : texts) EXPECT_TRUE(WriteStreamString(stream, t));
    stream.SetPosition(0);
    std::vector<QString> back(texts.size());
    for (QString& s : back) EXPECT_TRUE(ReadStreamString(stream, s));
    return back;
}

const void* blockOf(QString& s) { return s.data_ptr().d_ptr(); }
} // namespace

class StringPool : public ModelTest {};

TEST_F(StringPool, TextsReadInAScopeShareABlockYetChangeAlone) {
    CloseStringBlock();  // the texts below start a block
    QStringList texts = freshTexts("shared", 3);
    texts << freshTexts("long", 1, kMaxPooledUnits + 1);
    std::vector<QString> back;
    {
        const TReadPoolScope scope;
        back = readBack(texts);
    }
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(back[i], texts[i]);
        EXPECT_EQ(back[i].utf16()[back[i].size()], 0) << "each text ends in a zero";
    }
    EXPECT_EQ(blockOf(back[0]), blockOf(back[1]));
    EXPECT_EQ(blockOf(back[1]), blockOf(back[2]));
    EXPECT_NE(blockOf(back[3]), blockOf(back[0])) << "a long text has its own memory";
    std::vector<QString> unpooled = readBack(freshTexts("outside", 2));
    EXPECT_NE(blockOf(unpooled[0]), blockOf(unpooled[1])) << "no scope, no pool";

    // a change to one leaves its neighbours as they were
    back[1].append(u'!');
    back[0].replace(0, 1, u'S');
    EXPECT_EQ(back[1], texts[1] + u'!');
    EXPECT_EQ(back[0], u'S' + texts[0].mid(1));
    EXPECT_EQ(back[2], texts[2]);

    // the last string of its block copies itself before a change too: the
    // block is the pool's memory, never Qt's to grow or free
    back[0] = QString();
    back[1] = QString();
    QString& last = back[2];
    EXPECT_FALSE(last.isDetached());
    const void* pooled = blockOf(last);
    last.prepend(QStringLiteral(">>"));
    EXPECT_NE(blockOf(last), pooled);
    last.append(QString(5000, u'z'));
    EXPECT_EQ(last, QStringLiteral(">>") + texts[2] + QString(5000, u'z'));
    last.truncate(4);
    EXPECT_EQ(last, QStringLiteral(">>") + texts[2].left(2));
}

TEST_F(StringPool, BlocksLiveUntilTheirLastStringWhateverTheOrder) {
    const QStringList texts = freshTexts("many", 2000, 20);  // several blocks
    std::vector<QString> back;
    {
        const TReadPoolScope outer;
        {
            const TReadPoolScope inner;  // nested scopes share the outer one's block
            back = readBack(texts.mid(0, 1000));
        }
        for (size_t i = 0; i < back.size(); i += 2) back[i] = QString();  // dropped while the block is filled
        const std::vector<QString> more = readBack(texts.mid(1000));
        back.insert(back.end(), more.begin(), more.end());
    }
    for (size_t i = 1; i < back.size(); ++i)
        if (i >= 1000 || i % 2 == 1) { ASSERT_EQ(back[i], texts[int(i)]) << i; }

    // strings of one block released on another thread and in reverse order
    QString moved = std::move(back[1999]);
    std::thread([s = std::move(moved), expected = texts[1999]]() mutable {
        EXPECT_EQ(s, expected);
        s = QString();
    }).join();
    while (!back.empty()) back.pop_back();
}

TEST_F(StringPool, BlocksGoBackToThePoolOnceNoStringUsesThem) {
    // the blocks this thread has open stay open for the next scope; closed
    // here, so that only taken-back blocks change the count
    const auto closeOpen = [] {
        CloseStringBlock();
        CloseRecordBlock();
    };
    closeOpen();
    ReclaimStringBlocks();
    const std::size_t baseline = RecordBlocksInUse();
    const QStringList texts = freshTexts("reclaimed", 3000, 40);  // about fifteen blocks
    std::vector<QString> back;
    {
        const TReadPoolScope scope;
        back = readBack(texts);
    }
    const std::size_t perRead = RecordBlocksInUse() - baseline;
    ASSERT_GT(perRead, 10u);

    // a string that lives on keeps its block, and only that one
    QString kept = back[0];
    back.clear();
    closeOpen();
    ReclaimStringBlocks();
    EXPECT_EQ(RecordBlocksInUse(), baseline + 1);
    {
        const TReadPoolScope scope;
        back = readBack(freshTexts("after", 3000, 40));
    }
    EXPECT_EQ(kept, texts[0]) << "a block in use is not handed out again";
    back.clear();
    kept = QString();
    closeOpen();
    ReclaimStringBlocks();
    EXPECT_EQ(RecordBlocksInUse(), baseline);

    // reading and dropping again and again takes blocks back on the way,
    // without being asked to
    for (int round = 0; round < 20; ++round) {
        const TReadPoolScope scope;
        back = readBack(freshTexts("again", 3000, 40));
        back.clear();
    }
    EXPECT_LE(RecordBlocksInUse() - baseline, 2 * (perRead + 64));
    closeOpen();
    ReclaimStringBlocks();
    EXPECT_EQ(RecordBlocksInUse(), baseline);
}
