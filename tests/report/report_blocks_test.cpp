// What the report kinds' blocks pin beyond the shared kind-block suite.

#include "model/kinds/report_elements.h"
#include "model/records.h"
#include "platform/rtf.h"
#include "tests/model/fixtures.h"

#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

namespace {
// Saves the block to a fresh memory stream and returns what was written; a failed save is only
// recorded as a test failure, and the bytes are still returned.
template <typename Block> QByteArray bytesOf(const Block& b) {
    TMemoryStream s;
    EXPECT_TRUE(b.SaveToStream(s));
    return s.Bytes();
}
template <typename Block> Block readBack(const QByteArray& bytes) {
    TMemoryStream s(bytes);
    Block b;
    EXPECT_TRUE(b.LoadFromStream(s));
    // Nothing may be left over, so the load has to consume exactly the bytes the save wrote.
    EXPECT_EQ(s.Remaining(), 0);
    return b;
}
} // namespace

class ReportBlocks : public ModelTest {};

TEST_F(ReportBlocks, FrameSidesAreStoredBottomLeftRightTop) {
    TZxRepBandBlock band;
    band.Frame.SetDraw(0, true);  // the top, by the setter's index
    const QByteArray bytes = bytesOf(band);
    // version, align, type, colour, font (26 bytes), then the frame
    const qsizetype frame = 4 + 1 + 1 + 4 + 26 + 1 + 1;
    // The four side flags take one byte each, stored bottom, left, right, top, so a frame with
    // only its top drawn reads 00 00 00 01.
    EXPECT_EQ(bytes.mid(frame + 4, 4).toHex(), "00000001");
    const auto back = readBack<TZxRepBandBlock>(bytes);
    EXPECT_TRUE(back.Frame.Draw(0));
    EXPECT_FALSE(back.Frame.Draw(1) || back.Frame.Draw(2) || back.Frame.Draw(3));
    TReportFrame f;
    // Indices 1 and 3 are set, giving right and bottom, so the setter's order is top, right,
    // bottom, left.
    for (int i = 0; i < 4; ++i) f.SetDraw(i, i % 2 == 1);
    EXPECT_TRUE(f.DrawBottom && f.DrawRight && !f.DrawTop && !f.DrawLeft);
}

TEST_F(ReportBlocks, TextElementsKeepWhatWasStored) {
    // a label whose AutoSize is stored 1 reads it as it is
    TZxRepLabelBlock label;
    label.AutoSize = true;
    label.Caption = QStringLiteral("Total");
    EXPECT_TRUE(readBack<TZxRepLabelBlock>(bytesOf(label)).AutoSize);

    // three lines are one string with three CR LF
    TZxRepMemoBlock memo;
    memo.Lines = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QByteArray memoBytes = bytesOf(memo);
    // After 8 leading bytes comes a count of 9, which counts characters: three lines of "x" plus
    // CR LF each. The 18 bytes that follow are those nine characters in UTF-16LE.
    EXPECT_EQ(memoBytes.mid(8, 4 + 18).toHex(), QByteArray("09000000") + QByteArray("a\0\r\0\n\0b\0\r\0\n\0c\0\r\0\n\0", 18).toHex());
    EXPECT_EQ(readBack<TZxRepMemoBlock>(memoBytes).Lines, memo.Lines);

    // a data text's caption and mask are independent
    TZxRepDBTextBlock text;
    text.Caption = QStringLiteral("Amount");
    text.Mask = QStringLiteral("#,##0.00");
    const auto back = readBack<TZxRepDBTextBlock>(bytesOf(text));
    EXPECT_EQ(back.Caption, text.Caption);
    EXPECT_EQ(back.Mask, text.Mask);
}

TEST_F(ReportBlocks, RichTextKeepsItsBytesUntilTheTextChanges) {
    TZxRepRichTextBlock rich;
    QTextDocument empty;
    // A new block starts out holding the RTF of an empty document.
    EXPECT_EQ(rich.Rtf, DocumentToRtf(empty));
    // foreign bytes survive a round trip untouched
    rich.Rtf = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par}");
    EXPECT_EQ(readBack<TZxRepRichTextBlock>(bytesOf(rich)).Rtf, rich.Rtf);
    rich.SetPlainText(QStringLiteral("Hello"));
    // Setting the same plain text the bytes already show keeps the foreign RTF as it was, font
    // table included.
    EXPECT_EQ(rich.Rtf, QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par}"));
    rich.SetPlainText(QStringLiteral("Bye"));
    EXPECT_EQ(rich.PlainText(), QStringLiteral("Bye"));

    // a count larger than the bytes left fails the block, reading nothing more
    TestDialogs().AllowAny();
    TMemoryStream s;
    s.WriteInt32(0);
    // A length of 0x7fffffff, with only 16 bytes after it.
    s.WriteInt32(0x7fffffff);
    s.WriteBytes(QByteArray(16, 'x'));
    s.SetPosition(0);
    TZxRepRichTextBlock cut;
    EXPECT_FALSE(cut.LoadFromStream(s));
    // The failed load shows exactly one dialog, identified by its site number.
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), 4008);
}

TEST_F(ReportBlocks, UnknownOrdinalsSurvive) {
    TZxReportBlock report;
    // Values that match no known ordinal are kept as stored.
    report.Units = 9;
    report.Page.PaperSize = 200;
    report.Options = 0xF0;
    const auto back = readBack<TZxReportBlock>(bytesOf(report));
    EXPECT_EQ(back.Units, 9);
    EXPECT_EQ(back.Page.PaperSize, 200);
    EXPECT_EQ(back.Options, 0xF0);
    // measures stored in inches are read as stored, whatever the units
    report.Units = ruInches;
    report.Page.TopMargin = TExtended::FromDouble(1.0);
    // The margin is read back as the stored 1.0 and is not converted.
    EXPECT_EQ(readBack<TZxReportBlock>(bytesOf(report)).Page.TopMargin.Value(), 1.0);
}

TEST_F(ReportBlocks, SubDetailBandsByName) {
    TZxObject report;
    report.ObjectType = otReport;
    const auto add = [&](TObjectType kind, const char* name) {
        auto o = std::make_unique<TZxObject>();
        o->ObjectType = kind;
        o->ObjectName = QString::fromLatin1(name);
        report.Objects.push_back(std::move(o));
        return report.Objects.back().get();
    };
    add(otRepBand, "Band1");
    TZxObject* sub1 = add(otRepSubDetailBand, "Sub1");
    add(otRepSubDetailBand, "sub1");
    TZxObject* sub2 = add(otRepSubDetailBand, "Sub2");
    // Only sub-detail bands match, and the match is case-sensitive: "Band1" is a plain band, and
    // "SUB2" matches nothing.
    EXPECT_EQ(GetSubDetailBandFromName(report, "Sub1"), sub1);
    EXPECT_EQ(GetSubDetailBandFromName(report, "Sub2"), sub2);
    EXPECT_EQ(GetSubDetailBandFromName(report, "Band1"), nullptr);
    EXPECT_EQ(GetSubDetailBandFromName(report, "SUB2"), nullptr);
    // The list is replaced, so "stale" is dropped. The excluded name "Sub1" is left out, while
    // "sub1" stays because the comparison keeps case.
    QStringList names{"stale"};
    GetSubDetailBandNames(report, names, "Sub1");
    EXPECT_EQ(names, (QStringList{"sub1", "Sub2"}));
}
