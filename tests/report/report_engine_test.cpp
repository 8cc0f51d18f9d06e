// The report engine: pages laid out from a report record over in-memory
// records, checked on their display lists.

#include "report/data_set_records.h"
#include "report/page_geometry.h"
#include "report/report_format.h"
#include "report/report_painter.h"
#include "tests/model/fixtures.h"
#include "tests/report/report_fixture.h"

#include "platform/sql_data_set.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
QStringList numbers(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << QString::number(i);
    return out;
}

const TReportItem* findText(const TReportPage& page, const QString& text) {
    for (const TReportItem& i : page.Items)
        if (i.Kind == TReportItemKind::Text && i.Text == text) return &i;
    return nullptr;
}
} // namespace

class ReportEngine : public ModelTest {
protected:
    // A page header "H", a detail band of 100 pixels (75 pt) printing field
    // N of T, and a page footer with the page number.
    TZxObject& Standard(int records) {
        b.Sources[QStringLiteral("T")] = Numbers(records);
        b.Report().DataSetName = QStringLiteral("T");
        b.Label(b.Band(rbPageHeader, 40), QStringLiteral("H"));
        TZxObject& detail = b.Band(rbDetail, 100);
        b.Field(detail, QStringLiteral("T"), QStringLiteral("N"));
        auto& page = b.Element<TZxRepSysDataBlock>(b.Band(rbPageFooter, 40), 0, 0);
        page.Data = rsPageNumber;
        page.Text = QStringLiteral("Page ");
        return detail;
    }
    TReportBuilder b;
};

TEST_F(ReportEngine, DetailOverflowsWithHeaderAndFooterOnEveryPage) {
    Standard(25);
    // 785 points between the margins, 60 for header and footer: nine records a page
    const auto pages = b.Pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(PageTexts(pages[0]), QStringList{"H"} + numbers(1, 9) + QStringList{"Page 1"});
    EXPECT_EQ(PageTexts(pages[1]), QStringList{"H"} + numbers(10, 18) + QStringList{"Page 2"});
    EXPECT_EQ(PageTexts(pages[2]), QStringList{"H"} + numbers(19, 25) + QStringList{"Page 3"});
    // A4 in points, the footer at the bottom margin
    EXPECT_NEAR(pages[0].Size.width(), 595.28, 0.01);
    EXPECT_NEAR(pages[0].Size.height(), 841.89, 0.01);
    EXPECT_NEAR(findText(pages[2], "Page 3")->Rect.top(), 841.89 - 28.35 - 30, 0.5);

    // without the first page's header and the last page's footer
    b.Report().Options = 0;
    const auto trimmed = b.Pages();
    EXPECT_EQ(PageTexts(trimmed[0]).first(), "1");
    EXPECT_EQ(PageTexts(trimmed[1]).first(), "H");
    EXPECT_EQ(PageTexts(trimmed.back()).last(), "25");
}

TEST_F(ReportEngine, AReportWithOnlyATitleBandGetsNoDataSet) {
    b.Sources["T"] = Numbers(5);
    b.Report().DataSetName = "T";
    b.Label(b.Band(rbTitle, 40), "Title");
    QStringList asked;
    TReportContext context = b.Context();
    const auto find = context.DataSet;
    context.DataSet = [&](const QString& name) {
        asked << name;
        return find(name);
    };
    const auto pages = GenerateReport(*b.Root, context);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PageTexts(pages[0]), QStringList{"Title"});
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString();

    // with a detail band the same report walks the records
    b.Field(b.Band(rbDetail, 20), "T", "N");
    EXPECT_EQ(PageTexts(GenerateReport(*b.Root, context)[0]), QStringList{"Title"} + numbers(1, 5));
    EXPECT_TRUE(asked.contains("T"));
}

TEST_F(ReportEngine, ForceNewPageAlignToBottomAndColumns) {
    TZxObject& detail = Standard(3);
    b.Label(b.Band(rbTitle, 20), QStringLiteral("Title"));
    TZxObject& summary = b.Band(rbSummary, 20);
    b.Label(summary, QStringLiteral("End"));
    b.BandBlock(detail).ForceNewPage = true;
    b.BandBlock(summary).AlignToBottom = true;
    auto pages = b.Pages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(PageTexts(pages[0]), (QStringList{"H", "Title", "Page 1"}));
    EXPECT_EQ(PageTexts(pages[3]), (QStringList{"H", "3", "End", "Page 4"}));
    // the summary sits on the page footer
    EXPECT_NEAR(findText(pages[3], "End")->Rect.top(), 841.89 - 28.35 - 30 - 15, 0.5);

    // two columns: record 10 opens the second column at the first one's top
    b.BandBlock(detail).ForceNewPage = false;
    b.Sources[QStringLiteral("T")] = Numbers(25);
    b.Report().Page.Columns = 2;
    pages = b.Pages();
    ASSERT_EQ(pages.size(), 2u);
    const TReportItem* first = findText(pages[0], "1");
    const TReportItem* tenth = findText(pages[0], "10");
    ASSERT_TRUE(first && tenth);
    EXPECT_NEAR(tenth->Rect.top(), first->Rect.top(), 0.01);
    EXPECT_NEAR(tenth->Rect.left() - first->Rect.left(), (595.28 - 2 * 28.35) / 2, 0.1);
    EXPECT_EQ(PageTexts(pages[1]).mid(1, 7), numbers(19, 25));
}

TEST_F(ReportEngine, SubDetailsRepeatPerMasterRecordAndSumsRun) {
    b.Sources[QStringLiteral("M")] = Numbers(2);
    auto items = std::make_unique<TMemoryRecords>(
        QStringList{"Master", "Item", "Amount"},
        std::vector<QVariantList>{{1, "1a", 10}, {1, "1b", 2.5}, {2, "2a", QStringLiteral("n/a")}, {3, "3a", 7}});
    TMemoryRecords* itemSource = items.get();
    TMemoryRecords* master = b.Sources[QStringLiteral("M")].get();
    itemSource->Filter = [master](const QVariantList& row) { return row[0] == master->FieldValue("N"); };
    b.Sources[QStringLiteral("I")] = std::move(items);
    b.Report().DataSetName = QStringLiteral("M");
    TZxObject& detail = b.Band(rbDetail, 20);
    b.Field(detail, "M", "N");
    TZxObject& sub = b.SubDetail(QStringLiteral("Sub1"), QStringLiteral("I"), 20, QStringLiteral("NoSuchBand"));
    b.Field(sub, "I", "Item");
    auto& running = b.Element<TZxRepExprBlock>(sub, 100, 0);
    running.DataSetName = "I";
    running.DataFieldName = "Amount";
    TZxObject& summary = b.Band(rbSummary, 20);
    auto& total = b.Element<TZxRepExprBlock>(summary, 0, 0);
    total.DataSetName = "I";
    total.DataFieldName = "Amount";
    total.Mask = "0.00";
    auto& none = b.Element<TZxRepExprBlock>(summary, 100, 0);
    none.DataSetName = "Nothing";
    none.DataFieldName = "Amount";

    const auto pages = b.Pages();
    ASSERT_EQ(pages.size(), 1u);
    // the text "n/a" is not a number and adds nothing
    EXPECT_EQ(PageTexts(pages[0]), (QStringList{"1", "1a", "10", "1b", "12.5", "2", "2a", "12.5", "12.50", ""}));

    // printed before its master's own band
    static_cast<TZxRepSubDetailBandBlock&>(*sub.Properties).PrintBefore = true;
    EXPECT_EQ(PageTexts(b.Pages()[0]).mid(0, 4), (QStringList{"1a", "10", "1b", "12.5"}));
}

TEST_F(ReportEngine, ElementTexts) {
    b.Sources["T"] = std::make_unique<TMemoryRecords>(QStringList{"V", "D"},
                                                     std::vector<QVariantList>{{12345.678, QDate(2026, 3, 4)}});
    b.Report().DataSetName = "T";
    b.Report().ReportTitle = "Sales";
    TZxObject& d = b.Band(rbDetail, 200);
    const struct {
        QString mask;
        QString field;
        QString expected;
    } masks[] = {
        {"", "V", "12345.678"},   {"0.00", "V", "12345.68"}, {"#,##0", "V", "12,346"},
        {"\"$\"#,##0.0#", "V", "$12,345.68"}, {"yyyy-mm-dd", "D", "2026-03-04"}, {"", "Missing", ""},
    };
    for (const auto& m : masks) b.Field(d, "T", m.field).Mask = m.mask;
    auto& memo = b.Element<TZxRepMemoBlock>(d, 0, 20);
    memo.Lines = QStringList{"one", "two", "three"};
    auto& title = b.Element<TZxRepSysDataBlock>(d, 0, 40);
    title.Data = rsReportTitle;
    auto& count = b.Element<TZxRepSysDataBlock>(d, 0, 60);
    count.Data = rsDetailCount;
    count.Text = "n=";
    auto& unknown = b.Element<TZxRepSysDataBlock>(d, 0, 80);
    unknown.Data = 200;
    unknown.Text = "as is";
    auto& date = b.Element<TZxRepSysDataBlock>(d, 0, 100);
    date.Data = rsDate;
    EXPECT_EQ(PageTexts(b.Pages()[0]),
              (QStringList{"12345.678", "12345.68", "12,346", "$12,345.68", "2026-03-04", "", "one\ntwo\nthree",
                           "Sales", "n=1", "as is", "12/9/2025"}));
}

TEST_F(ReportEngine, StretchingTextsGrowTheirBand) {
    b.Sources["T"] = Numbers(2);
    b.Report().DataSetName = "T";
    TZxObject& detail = b.Band(rbDetail, 20);
    auto& memo = b.Element<TZxRepMemoBlock>(detail, 0, 0);  // 17 pixels: one line
    memo.Lines = QStringList{"one", "two", "three", "four"};
    b.Field(detail, "T", "N", 200);
    const auto tops = [&] {
        const auto pages = b.Pages();
        return std::pair{findText(pages[0], "1")->Rect.top(), findText(pages[0], "2")->Rect.top()};
    };
    auto [first, second] = tops();
    EXPECT_NEAR(second - first, 15, 0.01);  // the band as placed
    memo.AutoStretch = true;
    std::tie(first, second) = tops();
    // four lines of an 8-point font need well over the 15 points
    EXPECT_GT(second - first, 30);
    EXPECT_LT(second - first, 60);
}

TEST_F(ReportEngine, InchUnitsAndZoomPlaceTextsInPoints) {
    b.Report().Units = ruInches;
    b.Report().Page.TopMargin = TExtended::FromDouble(1.0);
    b.Report().Page.LeftMargin = TExtended::FromDouble(1.0);
    // the stored measures are in the report's units: these too
    b.Report().Page.RightMargin = TExtended::FromDouble(0.5);
    b.Report().Page.BottomMargin = TExtended::FromDouble(0.5);
    TZxObject& title = b.Band(rbTitle, 40);
    b.Label(title, "T");
    b.Label(title, "U", 96, 16);
    EXPECT_EQ(PageTexts(b.Pages()[0], true), (QStringList{"T@72,72", "U@144,84"}));
    // at zoom 200 the stored pixels are half as many points; zoom 0 counts as 100
    b.Report().Zoom = 200;
    EXPECT_EQ(PageTexts(b.Pages()[0], true).last(), "U@108,78");
    b.Report().Zoom = 0;
    EXPECT_EQ(PageTexts(b.Pages()[0], true).last(), "U@144,84");
    // a custom paper size takes the stored measures in the report's units
    b.Report().Page.PaperSize = rpCustom;
    b.Report().Page.Width = TExtended::FromDouble(5);
    b.Report().Page.Length = TExtended::FromDouble(4);
    EXPECT_EQ(b.Pages()[0].Size, QSizeF(360, 288));
}

TEST_F(ReportEngine, ContainersArePaintedBeforeEachRecordAndOnlyNearTheReport) {
    b.Sources["T"] = Numbers(2);
    b.Report().DataSetName = "T";
    TZxObject& detail = b.Band(rbDetail, 40);
    b.Element<TZxRepContainerBlock>(detail, 0, 0, 30, 20).ContainedObject = "Chart1";
    b.Element<TZxRepContainerBlock>(detail, 40, 0).ContainedObject = "ListBox1";
    // one directly on the report is painted (not printed); one under a label is neither
    b.Element<TZxRepContainerBlock>(*b.Root, 0, 0).ContainedObject = "Panel1";
    TZxObject& label = *detail.Objects.emplace_back(std::make_unique<TZxObject>());
    label.ObjectType = otRepLabel;
    label.Properties = std::make_unique<TZxRepLabelBlock>();
    b.Element<TZxRepContainerBlock>(label, 0, 0).ContainedObject = "Deep";

    QStringList painted;
    TReportContext context = b.Context();
    context.PaintContainer = [&](const QString& name, QSize size) {
        painted << name;
        if (name == "ListBox1") return QImage();  // neither a chart nor a panel
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    };
    const auto pages = GenerateReport(*b.Root, context);
    EXPECT_EQ(painted, (QStringList{"Chart1", "ListBox1", "Panel1", "Chart1", "ListBox1", "Panel1"}));
    std::vector<QSize> pictures;
    for (const TReportItem& i : pages[0].Items)
        if (i.Kind == TReportItemKind::Picture) pictures.push_back(i.Picture.size());
    EXPECT_EQ(pictures, (std::vector<QSize>{{30, 20}, {0, 0}, {30, 20}, {0, 0}}));
}

TEST_F(ReportEngine, BadInputStillEnds) {
    // margins over the page: one empty page
    Standard(5);
    b.Report().Page.TopMargin = TExtended::FromDouble(400);
    auto pages = b.Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].Items.empty());
    b.Report().Page.TopMargin = TExtended::FromDouble(10);

    // columns of 0 and of a million
    for (int columns : {0, -3, 1000000, std::numeric_limits<int32_t>::max()}) {
        b.Report().Page.Columns = columns;
        EXPECT_FALSE(b.Pages().empty()) << columns;
    }
    b.Report().Page.Columns = 1;

    // a band taller than the page goes on a page of its own, clipped there,
    // also when it forces a new page
    TZxObject& detail = *b.Root->Objects[1];
    detail.Height = 5000;
    b.BandBlock(detail).ForceNewPage = true;
    pages = b.Pages();
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(PageTexts(pages[4]), (QStringList{"H", "5", "Page 5"}));

    // an unknown band type and an empty report print nothing
    TReportBuilder odd;
    odd.Label(odd.Band(77, 40), "never");
    pages = odd.Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageTexts(pages[0]).isEmpty());
}

TEST_F(ReportEngine, PagesComeOneAtATimeAndCancelStops) {
    Standard(100);
    TReportGenerator generator(*b.Root, b.Context());
    TReportPage page;
    ASSERT_TRUE(generator.NextPage(page));
    EXPECT_EQ(generator.PagesGenerated(), 1);
    EXPECT_LT(generator.Progress(), 20);
    ASSERT_TRUE(generator.NextPage(page));
    EXPECT_EQ(PageTexts(page)[1], "10");
    generator.Cancel();
    EXPECT_FALSE(generator.NextPage(page));
    EXPECT_TRUE(generator.Finished());
    EXPECT_EQ(generator.PagesGenerated(), 2);
}

// The extended values of the page measures.
TEST(ExtendedValues, ValuesAndBytesAreKept) {
    const auto ext = [](const char* hex) {
        TExtended x;
        const QByteArray bytes = QByteArray::fromHex(hex);
        std::copy(bytes.begin(), bytes.end(), x.Bytes.begin());
        return x;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* hex;
        double value;
    } cases[] = {
        {"00000000000000000000", 0.0},
        {"0000000000000080ff3f", 1.0},
        {"00000000000000a000c0", -2.5},
        {"00303333333333cb0340", 25.4},
        {"cdccccccccccccccfb3f", 0.1},              // the extended 0.1 rounds to the double 0.1
        {"00000000000000400000", 0.0},              // an extended denormal is far below any double
        {"0000000000000080003c", 0x1p-1023},        // a double denormal, exact
        {"0000000000000080ff7f", inf},
        {"000000000000008000ff", -inf},
        {"0000000000000040ff3f", 0.5},              // unnormal: the bits spell out 0.5
        {"ffffffffffffffffff43", inf},              // beyond the double range
        {"00000000000000800080", -0.0},             // a pseudo-denormal far below any double: -0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        TExtended x = ext(c.hex);
        EXPECT_EQ(x.Value(), c.value);
        x.SetValue(c.value);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(x.Bytes.data()), 10).toHex(), QByteArray(c.hex));
    }
    TExtended nan = ext("0000000000000040ff7f");
    nan.Bytes[7] = 0xc0;
    EXPECT_TRUE(std::isnan(nan.Value()));
    nan.SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.Bytes[7], 0xc0);
    // exact both ways for doubles, and nearest-even rounding from 64 bits
    for (double v : {1.0, -2.5, 25.4, 0.1, 1e300, -1e-300, 0x1p-1074})
        EXPECT_EQ(TExtended::FromDouble(v).Value(), v);
    EXPECT_EQ(ext("0004000000000080ff3f").Value(), 1.0);             // a half unit below even: down
    EXPECT_EQ(ext("000c000000000080ff3f").Value(), 1.0 + 0x1p-51);   // a half unit above odd: up
    TExtended changed = ext("cdccccccccccccccfb3f");
    changed.SetValue(0.2);
    EXPECT_EQ(changed, TExtended::FromDouble(0.2));
}

// The records of a real table: an SQLite file read through the data layer.
TEST_F(ReportEngine, ReportsReadTablesThroughTheDataLayer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        TSqliteDb sqlite(dir.filePath(QStringLiteral("shop.db")));
        QSqlDatabase& db = sqlite.Db();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Orders (Id INTEGER, Amount REAL, Note TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Orders VALUES (1, 2.5, 'first'), (2, 4, NULL), (3, 10, 'x')")));
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("Orders");
        table.IndexFieldNames = QStringLiteral("Id");
        TDataSetRecords records(&table);
        EXPECT_TRUE(records.Eof());  // closed: no records
        table.Open();
        TReportContext context = b.Context();
        context.DataSet = [&](const QString& name) -> IReportRecords* { return name == "Orders" ? &records : nullptr; };
        b.Report().DataSetName = "Orders";
        TZxObject& detail = b.Band(rbDetail, 20);
        b.Field(detail, "Orders", "Id");
        b.Field(detail, "Orders", "Note", 100);
        TZxObject& summary = b.Band(rbSummary, 20);
        auto& sum = b.Element<TZxRepExprBlock>(summary, 0, 0);
        sum.DataSetName = "Orders";
        sum.DataFieldName = "Amount";
        const auto pages = GenerateReport(*b.Root, context);
        EXPECT_EQ(PageTexts(pages[0]), (QStringList{"1", "first", "2", "", "3", "x", "16.5"}));
        table.Close();
    }
}

// A white fill is left out where nothing of its band lies under it; where
// something does, it still covers it, whatever kind it is.
TEST(ReportPainting, AWhiteFillStillCoversWhatItsBandPaintedBefore) {
    struct TCase {
        TReportItemKind Kind;
        QString Text;
    };
    for (const TCase& c : {TCase{TReportItemKind::Text, QStringLiteral("WWWW")}, TCase{TReportItemKind::Rect, {}},
                           TCase{TReportItemKind::Line, {}}}) {
        TReportPage page;
        page.Size = QSizeF(100, 60);
        TReportItem under;
        under.Kind = c.Kind;
        under.Rect = QRectF(10, 10, 40, 20);
        under.Text = c.Text;
        under.Font.Size = 14;
        under.Color = clBlack;
        under.PenWidth = 3;
        under.Band = 1;
        TReportItem fill;
        fill.Kind = TReportItemKind::Fill;
        fill.Rect = QRectF(5, 5, 50, 30);
        fill.Color = clWhite;
        fill.Band = 1;
        page.Items = {under, fill};
        const QImage covered = RenderReportPage(page, 2.0);
        page.Items.pop_back();
        const QImage bare = RenderReportPage(page, 2.0);
        int dark = 0, shows = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                if ((covered.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++shows;
                if (qGray(bare.pixel(x, y)) < 128) ++dark;
            }
        EXPECT_GT(dark, 20) << int(c.Kind);  // there was something to cover
        EXPECT_EQ(shows, 0) << int(c.Kind);
    }
}
