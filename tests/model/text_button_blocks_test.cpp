// Blocks of the memo and the rich text beyond what the common kind suite checks:
// the memo's versions, its text kept as stored, and the rich text content.

#include "model/kinds/text_button.h"
#include "tests/model/block_visitors.h"
#include "tests/model/fixtures.h"

#include <gtest/gtest.h>

namespace {
TZxActionsGroup storedGroup() {
    TZxActionsGroup g;
    g.ActionsGroup.push_back(RichActions());
    g.ActionsGroup.back().StringParam = QStringLiteral("OnChange");
    return g;
}
} // namespace

class TextButtonBlocks : public ModelTest {};

TEST_F(TextButtonBlocks, MemoVersionsDecideWhatIsRead) {
    TZxMemoBlock memo;
    memo.CustomEvents = storedGroup();
    memo.ReadOnly = true;
    memo.Lines = QStringLiteral("first");

    // version 1: read-only comes through, the empty "OnChange" list of creation stays
    TZxMemoBlock v1;
    TMemoryStream in1(WriteOlderBlock(memo, 1));
    ASSERT_TRUE(v1.LoadFromStream(in1));
    EXPECT_TRUE(v1.ReadOnly);
    EXPECT_EQ(v1.Lines, QStringLiteral("first"));
    ASSERT_EQ(v1.CustomEvents.ActionsGroup.size(), 1u);
    EXPECT_EQ(v1.CustomEvents.ActionsGroup[0].StringParam, QStringLiteral("OnChange"));
    EXPECT_TRUE(v1.CustomEvents.ActionsGroup[0].Actions.empty());

    // version 2: the stored group replaces it
    TZxMemoBlock v2;
    TMemoryStream in2(BlockBytes(memo));
    ASSERT_TRUE(v2.LoadFromStream(in2));
    ASSERT_EQ(v2.CustomEvents.ActionsGroup.size(), 1u);
    EXPECT_EQ(v2.CustomEvents.ActionsGroup[0].Actions.size(), memo.CustomEvents.ActionsGroup[0].Actions.size());

    // version 3 is newer than any memo: the data-error box, nothing more read
    QByteArray v3 = BlockBytes(memo);
    v3[0] = 3;
    TestDialogs().Expect(QStringLiteral("Data Error"), QStringLiteral("Invalid data, maybe software version problem."));
    TMemoryStream in3(v3);
    TZxMemoBlock fresh;
    EXPECT_FALSE(fresh.LoadFromStream(in3));
    EXPECT_EQ(in3.Position(), 4);
    EXPECT_FALSE(fresh.ReadOnly);
}

TEST_F(TextButtonBlocks, MemoTextKeepsItsBreaksExactly) {
    // one stored string: no break is added after the last line, none is lost
    for (const QString& text : {QString(), QStringLiteral("one"), QStringLiteral("one\r\ntwo"),
                                QStringLiteral("one\r\ntwo\r\n"), QStringLiteral("\r\n\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        TZxMemoBlock memo;
        memo.Lines = text;
        const QByteArray bytes = BlockBytes(memo);
        TMemoryStream in(bytes);
        TZxMemoBlock back;
        ASSERT_TRUE(back.LoadFromStream(in));
        EXPECT_EQ(back.Lines, text);
        EXPECT_EQ(BlockBytes(back), bytes);
    }
}

TEST_F(TextButtonBlocks, RichTextContentIsKeptByteForByte) {
    const struct {
        const char* name;
        QByteArray content;
        bool plainText;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"RTF with a control word no reader knows",
         QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\qzzunknown42 Hello {\\b bold}\\par}"), false},
        {"plain text with PlainText on", QByteArray("line one\r\nline two \xe9"), true},
        {"plain text behind a UTF-8 mark", QByteArray("\xEF\xBB\xBF\xE2\x82\xAC 5"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZxRichTextBlock rich;
        rich.Content = c.content;
        rich.PlainText = c.plainText;
        rich.Color = clYellow;
        const QByteArray bytes = BlockBytes(rich);
        TMemoryStream counted;  // the byte count, then the bytes, right after the version
        counted.WriteInt32(int32_t(c.content.size()));
        counted.WriteBytes(c.content);
        EXPECT_EQ(bytes.mid(4, counted.Size()), counted.Bytes());
        TMemoryStream in(bytes);
        TZxRichTextBlock back;
        ASSERT_TRUE(back.LoadFromStream(in));
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(back.Content, c.content);
        EXPECT_EQ(back.PlainText, c.plainText);
        EXPECT_EQ(back.Color, clYellow);  // the fields after the content are read from the right place
    }
}

TEST_F(TextButtonBlocks, MalformedRichTextFailsTheBlockWithItsReadSite) {
    for (const QByteArray& bad : {QByteArray("{\\rtf1 never closed"), QByteArray("{\\rtf1{\\b x}")}) {
        SCOPED_TRACE(bad.toStdString());
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TZxRichTextBlock rich;
        rich.Content = bad;
        rich.Font.Size = 20;
        TMemoryStream in(BlockBytes(rich));
        TZxRichTextBlock back;
        EXPECT_FALSE(back.LoadFromStream(in));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), 4070);
        EXPECT_EQ(back.Font.Size, TZxRichTextBlock().Font.Size);  // nothing after the content was read
    }
}
