// Which bands a report prints, and where: the page bands, the flow bands over
// no, one and many records, overlay bands over everything, empty reports,
// child bands, sub-detail headers and footers, and sub-detail bands whose
// master leads back to themselves.

#include "report/report_metafile.h"
#include "tests/model/fixtures.h"
#include "tests/report/report_fixture.h"

#include <gtest/gtest.h>

namespace {
using TPages = std::vector<QStringList>;

TPages pageTexts(const std::vector<TReportPage>& pages) {
    TPages out;
    for (const TReportPage& p : pages) out.push_back(PageTexts(p));
    return out;
}

QStringList range(const QString& prefix, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << prefix + QString::number(i);
    return out;
}

const TReportItem* textItem(const TReportPage& page, const QString& text) {
    for (const TReportItem& i : page.Items)
        if (i.Kind == TReportItemKind::Text && i.Text == text) return &i;
    return nullptr;
}
} // namespace

class ReportBands : public ModelTest {
protected:
    TReportBuilder b;
    // records "M" of a master table, items "I" of a detail table filtered by it
    void MasterAndItems(std::vector<QVariantList> items) {
        b.Sources["M"] = Numbers(2);
        auto source = std::make_unique<TMemoryRecords>(QStringList{"Master", "Item"}, std::move(items));
        TMemoryRecords* master = b.Sources["M"].get();
        source->Filter = [master](const QVariantList& row) { return row[0] == master->FieldValue("N"); };
        b.Sources["I"] = std::move(source);
        b.Report().DataSetName = "M";
        b.Field(b.Band(rbDetail, 20), "M", "N");
    }
    TZxRepSubDetailBandBlock& Sub(TZxObject& band) { return static_cast<TZxRepSubDetailBandBlock&>(*band.Properties); }
};

// Every band type of the usual layout plus an overlay, over none, one and
// 25 records (three pages), with and without printing an empty report.
TEST_F(ReportBands, WhichBandsPrintOnWhichPage) {
    b.Report().DataSetName = "T";
    b.Label(b.Band(rbPageHeader, 40), "PH");
    b.Label(b.Band(rbTitle, 20), "T");
    b.Label(b.Band(rbColumnHeader, 20), "CH");
    b.Field(b.Band(rbDetail, 100), "T", "Name");
    b.Label(b.Band(rbSummary, 20), "S");
    b.Label(b.Band(rbPageFooter, 40), "PF");
    b.Label(b.Band(rbOverlay, 30), "O");
    // bands that nothing links print nothing
    b.Label(b.Band(rbGroupHeader, 20), "GH");
    b.Label(b.Band(rbGroupFooter, 20), "GF");
    b.Label(b.Band(rbChild, 20), "C");

    const QStringList head{"PH", "CH"}, foot{"PF", "O"};
    const struct {
        int records;
        bool printIfEmpty;
        TPages expected;
    } cases[] = {
        {0, true, {QStringList{"PH", "T", "CH", "S"} + foot}},
        {0, false, {}},
        {1, true, {QStringList{"PH", "T", "CH", "r1", "S"} + foot}},
        {1, false, {QStringList{"PH", "T", "CH", "r1", "S"} + foot}},
        // 785 points inside the margins: header 30, footer 30, title and
        // column header 15 each, records 75 each
        {25, false,
         {QStringList{"PH", "T", "CH"} + range("r", 1, 9) + foot, head + range("r", 10, 18) + foot,
          head + range("r", 19, 25) + QStringList{"S"} + foot}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, PrintIfEmpty " << c.printIfEmpty);
        b.Sources["T"] = Numbers(c.records);
        b.Report().PrintIfEmpty = c.printIfEmpty;
        const auto pages = b.Pages();
        EXPECT_EQ(pageTexts(pages), c.expected);
        // the overlay lies over the page header, at the top of the printable area
        for (const TReportPage& page : pages) {
            const TReportItem* overlay = textItem(page, "O");
            const TReportItem* header = textItem(page, "PH");
            ASSERT_TRUE(overlay && header);
            EXPECT_NEAR(overlay->Rect.top(), header->Rect.top(), 0.01);
            EXPECT_GT(overlay->Band, header->Band);
        }
    }

    // the empty report that is not printed: a generator without pages
    b.Sources["T"] = Numbers(0);
    b.Report().PrintIfEmpty = false;
    TReportGenerator generator(*b.Root, b.Context());
    TReportPage page;
    EXPECT_FALSE(generator.NextPage(page));
    EXPECT_TRUE(generator.Finished());
    EXPECT_EQ(generator.PagesGenerated(), 0);
    // a report without a table is never empty
    b.Report().DataSetName = "None";
    EXPECT_EQ(b.Pages().size(), 1u);
}

TEST_F(ReportBands, AChildBandFollowsItsOnlyParent) {
    b.Sources["T"] = Numbers(2);
    b.Report().DataSetName = "T";
    b.Label(b.Band(rbPageHeader, 20), "PH");
    TZxObject& detail = b.Band(rbDetail, 20);
    b.Field(detail, "T", "Name");
    TZxObject& child = b.Band(rbChild, 20);
    b.Label(child, "C");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"PH", "r1", "r2"}}));

    b.BandBlock(detail).HasChild = true;
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"PH", "r1", "C", "r2", "C"}}));
    // the child of a page header comes with it on every page
    b.BandBlock(detail).HasChild = false;
    b.BandBlock(*b.Root->Objects[0]).HasChild = true;
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"PH", "C", "r1", "r2"}}));
    // two bands asking for one child: which one is its parent is not known
    b.BandBlock(detail).HasChild = true;
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"PH", "r1", "r2"}}));
    // nor for one parent with two child bands
    b.BandBlock(*b.Root->Objects[0]).HasChild = false;
    b.Label(b.Band(rbChild, 20), "C2");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"PH", "r1", "r2"}}));
    // a child band asking for itself stays without a parent
    b.Root->Objects.pop_back();
    b.BandBlock(detail).HasChild = false;
    b.BandBlock(child).HasChild = true;
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"PH", "r1", "r2"}}));
}

TEST_F(ReportBands, ASubDetailPrintsItsHeaderAndFooterAroundItsRecordsForEachMaster) {
    MasterAndItems({{1, "1a"}, {1, "1b"}, {3, "3a"}});
    TZxObject& sub = b.SubDetail("Sub1", "I", 20);
    b.Field(sub, "I", "Item");
    TZxObject& header = b.Band(rbGroupHeader, 20);
    b.Label(header, "GH");
    b.Label(b.Band(rbGroupFooter, 20), "GF");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"1", "1a", "1b", "2"}}));

    Sub(sub).HasHeader = true;
    Sub(sub).HasFooter = true;
    // also around no records: the second master has none
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"1", "GH", "1a", "1b", "GF", "2", "GH", "GF"}}));
    // the header's own child comes with it
    b.Label(b.Band(rbChild, 20), "C");
    b.BandBlock(header).HasChild = true;
    EXPECT_EQ(pageTexts(b.Pages())[0].mid(0, 4), (QStringList{"1", "GH", "C", "1a"}));
    b.BandBlock(header).HasChild = false;

    // two group headers: neither is known to be the sub-detail's
    b.Label(b.Band(rbGroupHeader, 20), "GH2");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"1", "1a", "1b", "GF", "2", "GF"}}));
}

TEST_F(ReportBands, ASubDetailThatIsItsOwnMasterPrintsUnderTheReport) {
    MasterAndItems({{1, "1a"}, {2, "2a"}});
    TZxObject& sub = b.SubDetail("Sub1", "I", 20, "Sub1");
    b.Field(sub, "I", "Item");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"1", "1a", "2", "2a"}}));

    // a cycle of two: both under the report, each over its own records
    b.Sources["J"] = std::make_unique<TMemoryRecords>(QStringList{"Item"}, std::vector<QVariantList>{{"j"}});
    Sub(sub).MasterBandName = "Sub2";
    b.Field(b.SubDetail("Sub2", "J", 20, "Sub1"), "J", "Item");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"1", "1a", "j", "2", "2a", "j"}}));
    // a band hanging from the cycle keeps its master
    b.Sources["K"] = std::make_unique<TMemoryRecords>(QStringList{"Item"}, std::vector<QVariantList>{{"k"}});
    b.Field(b.SubDetail("Sub3", "K", 20, "Sub2"), "K", "Item");
    EXPECT_EQ(pageTexts(b.Pages()), (TPages{{"1", "1a", "j", "k", "2", "2a", "j", "k"}}));
}

TEST_F(ReportBands, AutoSizedElementsTakeTheSizeOfWhatTheyShow) {
    TZxObject& title = b.Band(rbTitle, 100);
    auto& left = b.Label(title, "ab", 10, 0);
    auto& right = b.Label(title, "a longer caption than fits", 200, 20);
    right.Alignment = raRightJustify;
    auto& two = b.Label(title, "x\nthe second line", 400, 40);
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto& picture = b.Element<TZxRepImageBlock>(title, 10, 60, 10, 10);
    picture.Picture.SetGraphic(GraphicFromImage(TGraphicClass::PngImage, red));
    const auto rects = [&] {
        const auto pages = b.Pages();
        std::vector<QRectF> out;
        for (const TReportItem& i : pages[0].Items)
            if (i.Kind == TReportItemKind::Text || i.Kind == TReportItemKind::Picture) out.push_back(i.Rect);
        return out;
    };
    const auto placed = rects();
    ASSERT_EQ(placed.size(), 4u);
    for (const QRectF& r : placed) EXPECT_NEAR(r.width(), placed[3] == r ? 7.5 : 72.75, 0.01);

    for (TReportTextFields* f : std::initializer_list<TReportTextFields*>{&left, &right, &two}) f->AutoSize = true;
    picture.AutoSize = true;
    const auto sized = rects();
    // the short text shrinks from the left, the long one grows from its right edge
    EXPECT_NEAR(sized[0].left(), placed[0].left(), 0.01);
    EXPECT_LT(sized[0].width(), 20);
    EXPECT_NEAR(sized[1].right(), placed[1].right(), 0.01);
    EXPECT_GT(sized[1].width(), 90);
    // the longest line decides
    EXPECT_GT(sized[2].width(), sized[0].width() * 3);
    // the picture at its 96 pixels to the inch
    EXPECT_EQ(sized[3], QRectF(placed[3].topLeft(), QSizeF(30, 22.5)));
}

// A report that never asks for records (no detail band) still paints its
// containers, once, when a band shows them.
TEST_F(ReportBands, ContainersOfAReportWithoutRecordsArePainted) {
    TZxObject& title = b.Band(rbTitle, 40);
    b.Element<TZxRepContainerBlock>(title, 0, 0, 30, 20).ContainedObject = "Panel1";
    b.Label(b.Band(rbSummary, 20), "S");
    QStringList painted;
    TReportContext context = b.Context();
    context.PaintContainer = [&](const QString& name, QSize size) {
        painted << name;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    };
    const auto pages = GenerateReport(*b.Root, context);
    EXPECT_EQ(painted, QStringList{"Panel1"});
    bool shown = false;
    for (const TReportItem& i : pages[0].Items) shown |= i.Kind == TReportItemKind::Picture && !i.Picture.isNull();
    EXPECT_TRUE(shown);
}
