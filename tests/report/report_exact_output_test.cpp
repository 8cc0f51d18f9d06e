// What a report prints is what the records hold: whole numbers of 64 bits and
// exact decimals with every digit, with and without a mask, and every record
// of a band however short, in the preview and in every export format, read
// back by the programs that read those formats.

#include "platform/sql_data_set.h"
#include "report/data_set_records.h"
#include "report/report_format.h"
#include "report/report_painter.h"
#include "tests/model/fixtures.h"
#include "tests/report/export_reading.h"
#include "tests/report/report_fixture.h"
#include "tests/support/pg_server.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
constexpr int kAllFormats[] = {refPDF, refRichText, refExcel, refText, refMetafile, refCSV};

class ReportExactOutput : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString Export(int filter, const TReportContext& context) {
        const QString name = dir.filePath(QStringLiteral("r.") + ReportExportExtension(filter));
        ExportReportToFile(*b.Root, context, filter, name);
        return ReadReportExport(filter, name);
    }
    // The page as the preview paints it, kept for a person to look at.
    static void Screenshot(const TReportPage& page, const QString& name) {
        QDir().mkpath(QuellScreenshotDir());
        RenderReportPage(page, 1.5).copy(0, 0, 700, 300).save(QDir(QuellScreenshotDir()).filePath(name + ".png"));
    }
    TReportBuilder b;
    QTemporaryDir dir;
};

// How often each of the records "r1" to "rn" stands in the text as a word;
// the records missing or standing more than once, as "r7 x0".
QStringList recordsNotOnce(const QString& text, int n) {
    std::vector<int> seen(n + 1, 0);
    for (const auto& m : QRegularExpression(QStringLiteral("\\br([0-9]+)\\b")).globalMatch(text)) {
        const int k = m.captured(1).toInt();
        if (k >= 1 && k <= n) ++seen[k];
    }
    QStringList wrong;
    for (int k = 1; k <= n; ++k)
        if (seen[k] != 1) wrong << QStringLiteral("r%1 x%2").arg(k).arg(seen[k]);
    return wrong;
}
} // namespace

// A bigint and a numeric(40,20) of PostgreSQL, read through the data layer:
// the plain text has every digit, a mask formats the exact value, and a sum
// adds them digit for digit.
TEST_F(ReportExactOutput, WholeNumbersAndExactDecimalsKeepEveryDigitInThePreviewAndEveryFormat) {
    TPgServer& server = SharedPgServer();
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    QSqlDatabase db = server.AddDatabase(QStringLiteral("report-exact-output"));
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("DROP TABLE IF EXISTS amounts"));
        ASSERT_TRUE(q.exec("CREATE TABLE amounts (id integer PRIMARY KEY, b bigint, d numeric(40,20))"));
        ASSERT_TRUE(q.exec("INSERT INTO amounts VALUES (1, 12345678901234567, 12345678901234567.12345678901234567891),"
                           " (2, -9223372036854775807, -0.00000000000000000001)"))
            << q.lastError().text().toStdString();
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("amounts");
        table.IndexFieldNames = QStringLiteral("id");
        table.Open();
        TDataSetRecords records(&table);
        TReportContext context = b.Context();
        context.DataSet = [&](const QString& name) -> IReportRecords* { return name == "A" ? &records : nullptr; };
        b.Report().DataSetName = "A";
        TZxObject& detail = b.Band(rbDetail, 80);
        const auto field = [&](const char* name, const char* mask, int top) {
            auto& t = b.Element<TZxRepDBTextBlock>(detail, 0, top, 400, 17);
            t.DataSetName = "A";
            t.DataField = name;
            t.Mask = mask;
        };
        field("b", "", 0);
        field("d", "", 20);
        field("b", "#,##0", 40);
        field("d", "#,##0.000", 60);
        TZxObject& summary = b.Band(rbSummary, 40);
        const auto sum = [&](const char* name, const char* mask, int top) {
            auto& s = b.Element<TZxRepExprBlock>(summary, 0, top, 400, 17);
            s.DataSetName = "A";
            s.DataFieldName = name;
            s.Mask = mask;
        };
        sum("d", "", 0);
        sum("b", "#,##0", 20);

        const QStringList expected = {
            "12345678901234567", "12345678901234567.12345678901234567891", "12,345,678,901,234,567",
            "12,345,678,901,234,567.123",
            // the second record: the smallest digit is kept, and a mask shows no sign for a zero
            "-9223372036854775807", "-0.00000000000000000001", "-9,223,372,036,854,775,807", "0.000",
            // the sums
            "12345678901234567.1234567890123456789", "-9,211,026,357,953,541,240"};
        // the preview paints the generated pages
        const std::vector<TReportPage> pages = GenerateReport(*b.Root, context);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(PageTexts(pages[0]), expected);
        Screenshot(pages[0], QStringLiteral("report_exact_numbers"));
        for (int filter : kAllFormats) {
            SCOPED_TRACE(ReportExportExtension(filter).toStdString());
            const QString text = Export(filter, context);
            for (const QString& number : expected) {
                // whole, not part of a longer number
                const QRegularExpression whole(QStringLiteral("(?<![0-9.-])%1(?![0-9]|[.][0-9])")
                                                   .arg(QRegularExpression::escape(number)));
                EXPECT_TRUE(text.contains(whole)) << number.toStdString() << "\n" << text.toStdString();
            }
            EXPECT_FALSE(text.contains(QRegularExpression("[0-9]E[0-9]"))) << text.toStdString();
        }
        table.Close();
        ASSERT_TRUE(q.exec("DROP TABLE amounts"));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("report-exact-output"));
}

// The text of one value under a mask, and a sum's, for each kind of value.
TEST(ReportValueTexts, WholeNumbersAndExactDecimalsAreFormattedFromTheirDigits) {
    const auto decimal = [](const char* plain) { return QVariant::fromValue(TReportDecimal{QString::fromLatin1(plain)}); };
    struct TCase {
        QVariant Value;
        const char* Mask;
        const char* Text;
    } cases[] = {
        {QVariant::fromValue<qlonglong>(9223372036854775807LL), "", "9223372036854775807"},
        {QVariant::fromValue<qulonglong>(18446744073709551615ULL), "", "18446744073709551615"},
        {QVariant::fromValue<qlonglong>(12345678901234567LL), "0.00", "12345678901234567.00"},
        {QVariant(-7), "000", "-007"},
        {QVariant::fromValue<short>(-3), "", "-3"},
        {decimal("0.1"), "", "0.1"},
        {decimal("-2.345"), "0.00", "-2.35"},
        {decimal("99999999999999999999.995"), "#,##0.00", "100,000,000,000,000,000,000.00"},
        {decimal("-0.004"), "0.00;(0.00);\"zero\"", "zero"},
        {decimal("-1.5"), "0.00;(0.00)", "(1.50)"},
        // doubles as before
        {QVariant(2.345), "0.00", "2.35"},
        {QVariant(0.1 + 0.2), "", "0.3"},
        {QVariant(QStringLiteral("12")), "0.00", "12"},
    };
    for (const TCase& c : cases) EXPECT_EQ(ReportValueText(c.Value, QString::fromLatin1(c.Mask)), c.Text) << c.Text;

    TReportSum exact;
    for (const QVariant& v : {QVariant::fromValue<qlonglong>(9223372036854775807LL), QVariant(1), decimal("-0.5"),
                              QVariant(QStringLiteral("x")), QVariant()})
        exact.Add(v);
    EXPECT_EQ(exact.Text(QString()), "9223372036854775807.5");  // past 64 bits
    EXPECT_EQ(exact.Text(QStringLiteral("#,##0")), "9,223,372,036,854,775,808");
    TReportSum mixed;
    for (const QVariant& v : {QVariant(1), QVariant(0.25), decimal("2.5")}) mixed.Add(v);
    EXPECT_EQ(mixed.Text(QString()), "3.75");
    EXPECT_EQ(TReportSum().Text(QStringLiteral("0.00")), "0.00");
    // a rich text bound to the field loads its digits
    EXPECT_EQ(ReportValueBytes(decimal("-0.5")), "-0.5");
}

// A detail band shorter than a line of the plain-text export (12 points):
// each record still has a line of its own. Bands side by side in columns
// stay side by side.
TEST_F(ReportExactOutput, ABandShorterThanATextLineLosesNoRecordInThePlainText) {
    constexpr int kRecords = 300;
    for (int height : {10, 12, 14, 15}) {
        SCOPED_TRACE(height);
        b = TReportBuilder();
        b.Sources["T"] = Numbers(kRecords);
        b.Report().DataSetName = "T";
        b.Label(b.Band(rbTitle, 20), "Title");
        TZxObject& detail = b.Band(rbDetail, height);
        b.Field(detail, "T", "Name", 0);
        b.Field(detail, "T", "N", 200);
        const QString text = Export(refText, b.Context());
        EXPECT_EQ(recordsNotOnce(text, kRecords), QStringList());
        // each on its own line, with its own number beside it, in order
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines = lines.filter(QRegularExpression("^ *r[0-9]+ "));
        ASSERT_EQ(lines.size(), kRecords);
        for (int k = 1; k <= kRecords; ++k)
            EXPECT_TRUE(lines[k - 1].contains(QRegularExpression(QStringLiteral("^ *r%1 +%1$").arg(k))))
                << lines[k - 1].toStdString();
    }
    // two columns of 10-pixel bands: the first page's records side by side, a
    // line each, the page footer below them all
    b = TReportBuilder();
    b.Sources["T"] = Numbers(kRecords);
    b.Report().DataSetName = "T";
    b.Report().Page.Columns = 2;
    TZxObject& detail = b.Band(rbDetail, 10);
    b.Field(detail, "T", "Name", 0);
    detail.Objects.back()->Width = 60;
    b.Label(b.Band(rbPageFooter, 20), "Footer");
    const QString text = Export(refText, b.Context());
    EXPECT_EQ(recordsNotOnce(text, kRecords), QStringList());
    const QString firstPage = text.section(u'\f', 0, 0);
    const QStringList pairs = firstPage.split(QStringLiteral("\r\n")).filter(QRegularExpression("^ *r[0-9]+ +r[0-9]+$"));
    ASSERT_FALSE(pairs.isEmpty()) << firstPage.toStdString();
    EXPECT_TRUE(pairs.front().contains(QRegularExpression("^ *r1 +r[0-9]+$"))) << pairs.front().toStdString();
    EXPECT_TRUE(firstPage.contains(QRegularExpression("r[0-9]+\\s+Footer\\s*$"))) << firstPage.toStdString();
}
// A band of no height whose elements have no height either: each record is
// on a line of its own in every format, and in the preview.
TEST_F(ReportExactOutput, ABandAndElementsOfNoHeightShowEveryRecordInEveryFormat) {
    constexpr int kRecords = 300;
    b.Sources["T"] = Numbers(kRecords);
    b.Report().DataSetName = "T";
    TZxObject& detail = b.Band(rbDetail, 0);
    b.Field(detail, "T", "Name", 0);
    detail.Objects.back()->Height = 0;
    b.Field(detail, "T", "N", 200);
    detail.Objects.back()->Height = 0;

    // the preview: on each page every record lower than the one before, whole
    int shown = 0;
    for (const TReportPage& page : b.Pages()) {
        double above = -1;
        for (const TReportItem& i : page.Items) {
            if (i.Kind != TReportItemKind::Text || !i.Text.startsWith(u'r')) continue;
            ++shown;
            EXPECT_GT(i.Rect.height(), 0) << i.Text.toStdString();
            EXPECT_FALSE(i.Clipped) << i.Text.toStdString();
            EXPECT_GE(i.Rect.top(), above + i.Rect.height() - 0.01) << i.Text.toStdString();
            above = i.Rect.top();
        }
    }
    EXPECT_EQ(shown, kRecords);
    Screenshot(b.Pages().front(), QStringLiteral("report_band_of_no_height"));

    for (int filter : kAllFormats) {
        SCOPED_TRACE(ReportExportExtension(filter).toStdString());
        const QString text = Export(filter, b.Context());
        EXPECT_EQ(recordsNotOnce(text, kRecords), QStringList());
        if (filter == refMetafile) {
            // on each page's picture, each record's text at a height of its own
            int texts = 0;
            for (const QString& svg : text.split(QStringLiteral("<svg"), Qt::SkipEmptyParts)) {
                QStringList heights;
                for (const auto& m : QRegularExpression(" ([0-9.]+)\\)\"\\s*>r[0-9]+<").globalMatch(svg))
                    heights << m.captured(1);
                texts += heights.size();
                const qsizetype all = heights.size();
                heights.removeDuplicates();
                EXPECT_EQ(heights.size(), all);
            }
            EXPECT_EQ(texts, kRecords);
        }
        if (filter == refPDF || filter == refText) {
            // a line of its own: the record's name and number together
            for (int k : {1, 2, 150, 299, 300})
                EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\br%1 +%1\\b").arg(k)))) << k;
        }
    }
}
