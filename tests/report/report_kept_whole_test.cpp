// What a report prints stays whole: a number in an element narrower than it
// in the plain text, the bands after columns below every column, a sum with
// every digit its values have, and letters with combining marks in a
// metafile; each read back by the program that reads its format.

#include "platform/sql_data_set.h"
#include "report/data_set_records.h"
#include "report/report_format.h"
#include "report/report_painter.h"
#include "report/report_text_lines.h"
#include "tests/model/fixtures.h"
#include "tests/report/export_reading.h"
#include "tests/report/report_fixture.h"
#include "platform/rtf.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetricsF>
#include <QtGui/QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The number standing whole in the text: not part of a longer number.
bool standsWhole(const QString& text, const QString& number) {
    return text.contains(QRegularExpression(
        QStringLiteral("(?<![0-9.,])%1(?![0-9]|[.,][0-9])").arg(QRegularExpression::escape(number))));
}

// Table t of an SQLite file, open in the order of its ids, as the data set
// "A" of a report.
struct TFileTable {
    explicit TFileTable(const QString& file) : Db(file) {
        Table.SetConnection(Db.Db());
        Table.TableName = QStringLiteral("t");
        Table.IndexFieldNames = QStringLiteral("id");
        Table.Open();
    }
    ~TFileTable() { Table.Close(); }
    TReportContext Context(TReportBuilder& b) {
        TReportContext context = b.Context();
        context.DataSet = [this](const QString& name) -> IReportRecords* { return name == "A" ? &Records : nullptr; };
        return context;
    }
    TSqliteDb Db;
    TADOTable Table;
    TDataSetRecords Records{&Table};
};
} // namespace

class ReportKeptWhole : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Export(int filter, const TReportContext& context) {
        const QString name = Path(QStringLiteral("r.") + ReportExportExtension(filter));
        ExportReportToFile(*b.Root, context, filter, name);
        return ReadReportExport(filter, name);
    }
    TReportBuilder b;
    QTemporaryDir dir;
};

// Numbers of one to thirty characters in elements from a character wide to
// wider than most of them, each with a text right beside it: the plain text
// holds every number whole, as the PDF's text does, and the text beside it
// whole after it; a word without a digit is cut to the element's width.
TEST_F(ReportKeptWhole, ANumberInANarrowElementIsWholeInThePlainText) {
    const auto decimal = [](const char* plain) { return QVariant::fromValue(TReportDecimal{QString::fromLatin1(plain)}); };
    const struct {
        QVariant Value;
        const char* Mask;
        const char* Printed;
    } values[] = {
        {QVariant(7), "", "7"},
        {QVariant(-42), "", "-42"},
        {QVariant::fromValue<qlonglong>(1234567), "", "1234567"},
        {QVariant::fromValue<qlonglong>(-9223372036854775807LL), "#,##0", "-9,223,372,036,854,775,807"},
        {decimal("12345678.9"), "#,##0.00", "12,345,678.90"},
        {decimal("-1.5"), "0.00;(0.00)", "(1.50)"},
        {decimal("123456789012345678901234567.125"), "", "123456789012345678901234567.125"},
        {QVariant(-1234.5678), "", "-1234.5678"},
        {QVariant(QStringLiteral("2026-12-15")), "", "2026-12-15"},
    };
    // one record, each value in a field of its own, one under the other
    QStringList fields;
    QVariantList record;
    TZxObject& detail = b.Band(rbDetail, 20 * int(std::size(values)));
    std::vector<std::pair<TZxObject*, TZxObject*>> elements;  // each field and the text beside it
    for (const auto& v : values) {
        const int k = int(fields.size());
        fields << QStringLiteral("V%1").arg(k);
        record << v.Value;
        auto& field = b.Element<TZxRepDBTextBlock>(detail, 0, 20 * k);
        field.DataSetName = "T";
        field.DataField = fields.back();
        field.Mask = QString::fromLatin1(v.Mask);
        TZxObject* element = detail.Objects.back().get();
        b.Label(detail, "beside", 0, 20 * k);
        elements.push_back({element, detail.Objects.back().get()});
    }
    b.Sources["T"] = std::make_unique<TMemoryRecords>(fields, std::vector<QVariantList>{record});
    b.Report().DataSetName = "T";
    for (int width : {9, 20, 40, 75, 97, 150}) {
        SCOPED_TRACE(width);
        for (auto [element, beside] : elements) {
            element->Width = width;
            beside->Left = width + 4;
        }
        const QString text = Export(refText, b.Context());
        const QString pdf = Export(refPDF, b.Context());
        for (const auto& v : values) {
            SCOPED_TRACE(v.Printed);
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("(^|\\n) *%1 +beside\\r\\n").arg(QRegularExpression::escape(v.Printed)))))
                << text.toStdString();
            EXPECT_TRUE(standsWhole(pdf, v.Printed)) << pdf.toStdString();
        }
    }
    // a word without a digit shows what fits, as the page does
    record[0] = QStringLiteral("Wordwithoutdigits");
    static_cast<TMemoryRecords&>(*b.Sources["T"]).Rows = {record};
    for (auto [element, beside] : elements) {
        element->Width = 40;
        beside->Left = 44;
    }
    const QString text = Export(refText, b.Context());
    EXPECT_TRUE(text.contains(QRegularExpression("\\n *Word +beside\\r\\n"))) << text.toStdString();
}

namespace {
// Where the words of a PDF's pages stand, in points from the page's top-left
// corner, as pdftotext finds them: (page, text, box).
struct TPdfWord {
    int Page;
    QString Text;
    QRectF Box;
};

std::vector<TPdfWord> pdfWords(const QString& pdf) {
    const QString html = RunOutsideReader("pdftotext", {"-bbox", pdf, "-"});
    std::vector<TPdfWord> words;
    int page = 0;
    static const QRegularExpression tag(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (const auto& m : tag.globalMatch(html)) {
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The baselines of a metafile's texts, as wmf2svg places them: (text, y) in
// the drawing's units.
std::vector<std::pair<QString, double>> metafileTextHeights(const QString& svg) {
    std::vector<std::pair<QString, double>> out;
    static const QRegularExpression text(" ([0-9.]+)\\)\"\\s*>([^<]+)<");
    for (const auto& m : text.globalMatch(svg)) out.push_back({m.captured(2), m.captured(1).toDouble()});
    return out;
}
} // namespace

// One to three columns of detail records, each with a group of items between
// a group header and footer (which stay in the column of their records), over
// as many records as fill part of a column, a column and a bit, or pages: on
// every page no band lies over another, and the summary, which spans the
// page, starts below the lowest column, in the preview, in the PDF and in
// the metafile.
TEST_F(ReportKeptWhole, TheBandAfterTheColumnsStartsBelowTheLowestColumn) {
    const auto build = [&](int columns, int records) {
        b = TReportBuilder();
        b.Sources["M"] = Numbers(records);
        std::vector<QVariantList> items;
        for (int m = 1; m <= records; ++m)
            for (int k = 0; k < m % 3; ++k) items.push_back({m, QStringLiteral("i%1x%2").arg(m).arg(k)});
        auto source = std::make_unique<TMemoryRecords>(QStringList{"Master", "Item"}, std::move(items));
        TMemoryRecords* master = b.Sources["M"].get();
        source->Filter = [master](const QVariantList& row) { return row[0] == master->FieldValue("N"); };
        b.Sources["I"] = std::move(source);
        b.Report().DataSetName = "M";
        b.Report().Page.Columns = columns;
        const auto band = [&](TZxObject& o) -> TZxObject& {
            // a colour of its own: the band's fill gives its place
            if (auto* block = dynamic_cast<TZxRepBandBlock*>(o.Properties.get())) block->Color = 0xE0E0E0;
            else static_cast<TZxRepSubDetailBandBlock&>(*o.Properties).Color = 0xD0F0D0;
            return o;
        };
        b.Label(band(b.Band(rbTitle, 30)), "Title");
        TZxObject& detail = band(b.Band(rbDetail, 60));
        b.Field(detail, "M", "Name");
        TZxObject& sub = band(b.SubDetail("Sub1", "I", 18));
        b.Field(sub, "I", "Item");
        static_cast<TZxRepSubDetailBandBlock&>(*sub.Properties).HasHeader = true;
        static_cast<TZxRepSubDetailBandBlock&>(*sub.Properties).HasFooter = true;
        b.Label(band(b.Band(rbGroupHeader, 16)), "GroupHead");
        b.Label(band(b.Band(rbGroupFooter, 26)), "GroupFoot");
        b.Label(band(b.Band(rbSummary, 14)), "Summary");
        b.Label(band(b.Band(rbPageFooter, 20)), "Footer");
    };
    const auto fillsOf = [](const TReportPage& page) {
        // each band's first item: its fill, the elements' own after it
        std::vector<const TReportItem*> fills;
        for (const TReportItem& i : page.Items)
            if (i.Kind == TReportItemKind::Fill && (fills.empty() || fills.back()->Band != i.Band)) fills.push_back(&i);
        return fills;
    };
    for (int columns = 1; columns <= 3; ++columns) {
        bool outsideChecked = false;
        for (int records : {1, 4, 9, 12, 15, 19, 23, 40, 75}) {
            SCOPED_TRACE(QStringLiteral("%1 columns, %2 records").arg(columns).arg(records).toStdString());
            build(columns, records);
            const std::vector<TReportPage> pages = b.Pages();
            ASSERT_FALSE(pages.empty());
            for (size_t n = 0; n < pages.size(); ++n) {
                const auto fills = fillsOf(pages[n]);
                for (size_t i = 0; i < fills.size(); ++i)
                    for (size_t j = i + 1; j < fills.size(); ++j)
                        EXPECT_FALSE(fills[i]->Rect.adjusted(0.01, 0.01, -0.01, -0.01).intersects(fills[j]->Rect))
                            << "page " << n + 1 << ": band " << fills[i]->Band << " and band " << fills[j]->Band;
            }
            // the summary below every band before it on its page, at the left of the body
            const TReportPage& last = pages.back();
            const auto texts = PageTexts(last);
            const auto summary = std::find_if(last.Items.begin(), last.Items.end(),
                                              [](const TReportItem& i) { return i.Text == "Summary"; });
            ASSERT_NE(summary, last.Items.end());
            for (const TReportItem* fill : fillsOf(last))
                if (fill->Band < summary->Band) EXPECT_GE(summary->Rect.top(), fill->Rect.bottom() - 0.01);
            EXPECT_NEAR(summary->Rect.left(), 28.35, 0.1);
            // the outside readers on the first last page with records in more columns than one
            const bool spread = std::any_of(last.Items.begin(), last.Items.end(), [](const TReportItem& i) {
                return i.Text.startsWith(u'r') && i.Rect.left() > 100;
            });
            if (outsideChecked || (columns > 1 && !spread) || (columns == 1 && records < 15)) continue;
            outsideChecked = true;

            // the PDF's words and the metafile's texts of the last page
            std::vector<std::pair<QString, double>> tops, bottoms;  // the summary's and the others'
            const int lastPage = int(pages.size());
            Export(refPDF, b.Context());
            for (const TPdfWord& w : pdfWords(Path("r.pdf")))
                if (w.Page == lastPage && w.Text != "Footer")
                    (w.Text == "Summary" ? tops : bottoms).push_back({w.Text, w.Text == "Summary" ? w.Box.top() : w.Box.bottom()});
            ASSERT_EQ(tops.size(), 1u);
            ASSERT_GT(bottoms.size(), 1u);
            for (const auto& [word, bottom] : bottoms) EXPECT_LE(bottom, tops[0].second + 0.5) << word.toStdString();
            if (columns == 2) {
                QDir().mkpath(QuellScreenshotDir());
                RunOutsideReader("pdftoppm", {"-r", "60", "-f", QString::number(lastPage), "-l", QString::number(lastPage),
                                              "-png", "-singlefile", Path("r.pdf"),
                                              QDir(QuellScreenshotDir()).filePath("report_summary_below_columns")});
            }
            const QString svgs = Export(refMetafile, b.Context());
            const auto heights = metafileTextHeights(svgs.section(QStringLiteral("<svg"), -1));
            const auto summaryText = std::find_if(heights.begin(), heights.end(), [](const auto& t) { return t.first == "Summary"; });
            ASSERT_NE(summaryText, heights.end());
            int below = 0;
            for (const auto& [text, y] : heights)
                if (text != "Summary" && text != "Footer") {
                    EXPECT_LT(y, summaryText->second) << text.toStdString();
                    ++below;
                }
            EXPECT_GT(below, 1);
        }
        EXPECT_TRUE(outsideChecked) << columns;
    }
}

// Sums over an SQLite file: a REAL column (doubles of up to 17 digits) and a
// NUMERIC one, whose whole numbers stay 64-bit integers among doubles, each
// under three masks. Every sum is the exact sum of the values as the file
// holds them (a double by the digits it is written with), as Python's
// decimal module adds them reading the same file.
TEST_F(ReportKeptWhole, ASumHasTheDigitsOfItsValues) {
    const QString file = Path("sums.db");
    {
        TSqliteDb db(file);
        db.Exec({"CREATE TABLE t (id integer PRIMARY KEY, r REAL, n NUMERIC)",
                 "INSERT INTO t VALUES (1, 0.1, 12345678901234567), (2, 0.2, 0.5), (3, 0.3333333333333333, -3),"
                 " (4, 1234567890123456.7, 9007199254740993), (5, -98765.4321, 0.1), (6, 1e-05, 99999999999999999),"
                 " (7, 2.5e+15, NULL), (8, 123456789.12345679, -0.25), (9, NULL, 7.000000000000001)"});
    }
    TFileTable table(file);
    const TReportContext context = table.Context(b);
    b.Report().DataSetName = "A";
    b.Field(b.Band(rbDetail, 20), "A", "r");
    TZxObject& summary = b.Band(rbSummary, 120);
    const QStringList masks = {"#,##0.00", "0.000", ""};
    int top = 0;
    for (const char* column : {"r", "n"})
        for (const QString& mask : masks) {
            auto& s = b.Element<TZxRepExprBlock>(summary, 0, top, 600, 17);
            top += 20;
            s.DataSetName = "A";
            s.DataFieldName = column;
            s.Mask = mask;
        }
    const std::vector<TReportPage> pages = GenerateReport(*b.Root, context);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList printed = PageTexts(pages[0]).mid(9);

    const QString exact = RunOutsideReader(
        "/usr/bin/python3",
        {"-c",
         "import sqlite3, sys\n"
         "from decimal import Decimal, ROUND_HALF_UP, getcontext\n"
         "getcontext().prec = 200\n"
         "con = sqlite3.connect(sys.argv[1])\n"
         "for column in ('r', 'n'):\n"
         "    values = [v for (v,) in con.execute('SELECT %s FROM t ORDER BY id' % column) if v is not None]\n"
         "    s = sum(Decimal(repr(v)) if isinstance(v, float) else Decimal(v) for v in values)\n"
         "    print(format(s.quantize(Decimal('0.01'), ROUND_HALF_UP), ',f'))\n"
         "    print(format(s.quantize(Decimal('0.001'), ROUND_HALF_UP), 'f'))\n"
         "    print(format(s.normalize(), 'f'))\n",
         file});
    EXPECT_EQ(printed, exact.trimmed().split(u'\n'));
}

// Letters typed as a base letter and combining marks, in Vietnamese, in
// Latin scripts and in Cyrillic, in labels and a rich text: each is written
// in the metafile composed where a code page has it (a Vietnamese tone mark
// after its letter, as the Vietnamese code page has it), in the run of its
// letter, never a mark alone in a run of another character set. libwmf's
// reader finds each run as one text whose bytes read in a code page as the
// next part of the composed lines.
TEST_F(ReportKeptWhole, LettersWithCombiningMarksAreWrittenWholeInAMetafile) {
    const QStringList lines = {QStringLiteral("Tiếng Việt: Hà Nội, Đà Nẵng, phở"),
                               QStringLiteral("café ñ Ångström ça Łódź Žluťoučký kůň Ærø"),
                               QStringLiteral("йод ёж Київ Йошкар-Ола"), QStringLiteral("résumé naïve Ђорђе")};
    TZxObject& title = b.Band(rbTitle, 200);
    int top = 0;
    for (const QString& line : lines.mid(0, 3)) {
        b.Label(title, line.normalized(QString::NormalizationForm_D), 0, top);
        title.Objects.back()->Width = 600;
        top += 24;
    }
    QTextDocument doc;
    doc.setPlainText(lines[3].normalized(QString::NormalizationForm_D));
    b.Element<TZxRepRichTextBlock>(title, 0, top, 600, 20).Rtf = DocumentToRtf(doc);
    Export(refMetafile, b.Context());
    QString written;
    for (const auto& [charset, text] : MetafileTextRecords(FileBytes(Path("r.wmf")))) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.front().isMark()) << charset;
        EXPECT_FALSE(text.contains(u'?'));
        written += text;
    }
    EXPECT_EQ(written.normalized(QString::NormalizationForm_C), lines.join(QString()));

    // libwmf's texts: its SVG holds each text's bytes as the file has them
    const QString svg = QString::fromLatin1(FileBytes(Path("r.wmf.svg")));
    QString rest = lines.join(QString());
    int texts = 0;
    for (const auto& m : QRegularExpression("<text [^>]*>([^<]+)</text>").globalMatch(svg)) {
        const QByteArray bytes = m.captured(1).toLatin1();
        ++texts;
        bool found = false;
        for (const char* page : {"windows-1252", "windows-1250", "windows-1251", "windows-1258"}) {
            QStringDecoder decoder(page);
            const QString text = QString(decoder.decode(bytes)).normalized(QString::NormalizationForm_C);
            if (rest.startsWith(text)) {
                rest = rest.mid(text.size());
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << m.captured(1).toStdString() << " before " << rest.toStdString();
        if (!found) break;
    }
    EXPECT_TRUE(rest.isEmpty()) << rest.toStdString();
    EXPECT_GE(texts, 4);
}

// A rich text element over a field prints the letters the field holds: a text
// field's characters, a blob of UTF-8 without a mark as UTF-8, a blob in code
// page 1252 by that page; in the plain text and the PDF alike.
TEST_F(ReportKeptWhole, ARichTextOverAFieldPrintsItsLetters) {
    const struct {
        const char* what;
        QVariant value;
        QString printed;
    } cases[] = {
        {"German text", QStringLiteral("Grüße € Straße"), QStringLiteral("Grüße € Straße")},
        {"Cyrillic text", QStringLiteral("Привет мир"), QStringLiteral("Привет мир")},
        {"Chinese text", QStringLiteral("你好世界"), QStringLiteral("你好世界")},
        {"UTF-8 blob", QVariant(QStringLiteral("Grüße Ёж 你好").toUtf8()), QStringLiteral("Grüße Ёж 你好")},
        {"code page 1252 blob", QVariant(QByteArray("Caf\xE9 \x80")), QStringLiteral("Café €")},
    };
    TZxObject& detail = b.Band(rbDetail, 30);
    auto& element = b.Element<TZxRepDBRichTextBlock>(detail, 0, 0, 400, 24);
    element.DataSetName = "T";
    element.DataField = "V";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        b.Sources["T"] = std::make_unique<TMemoryRecords>(QStringList{"V"}, std::vector<QVariantList>{{c.value}});
        b.Report().DataSetName = "T";
        EXPECT_TRUE(Export(refText, b.Context()).contains(c.printed));
        const QString pdf = Export(refPDF, b.Context());
        // the PDF has Chinese letters only where a font has them; no mangled bytes in any case
        for (const QString& word : c.printed.split(u' ')) {
            if (word.front().script() != QChar::Script_Han) EXPECT_TRUE(pdf.contains(word)) << pdf.toStdString();
        }
        EXPECT_FALSE(pdf.contains(u'\u00c3') || pdf.contains(u'\u00e4')) << pdf.toStdString();
    }
}

// A number in an element too narrow for it, with the element's word wrap on
// (as a new element has it): the number is not broken into a first line that
// reads as another number ("9.") and a second line the element's height cuts
// away; the PDF's text holds it whole, as it does for an unwrapped element.
TEST_F(ReportKeptWhole, AWrappingElementDoesNotBreakANumber) {
    const struct {
        QVariant Value;
        const char* Mask;
    } values[] = {
        {QVariant(9007199254740992.0), ""},  {QVariant(3033821953899391.0), ""}, {QVariant(1e300), ""},
        {QVariant(1234.5), "0.00E+00"},      {QVariant(0.00012), "0.00E+00"},    {QVariant(-9.995), "#,##0.00E+00"},
        {QVariant(1234.5), "0.###e-00"},     {QVariant(123456789.25), "#,##0.00"}, {QVariant(-0.000123), ""},
    };
    TZxObject& detail = b.Band(rbDetail, 40);
    auto& field = b.Element<TZxRepDBTextBlock>(detail, 0, 0, 40, 17);
    field.DataSetName = "T";
    field.DataField = "V";
    ASSERT_TRUE(field.WordWrap);
    b.Report().DataSetName = "T";
    for (const auto& v : values) {
        field.Mask = QString::fromLatin1(v.Mask);
        const QString printed = ReportValueText(v.Value, field.Mask);
        SCOPED_TRACE(printed.toStdString());
        b.Sources["T"] = std::make_unique<TMemoryRecords>(QStringList{"V"}, std::vector<QVariantList>{{v.Value}});
        const QString pdf = Export(refPDF, b.Context());
        EXPECT_TRUE(standsWhole(pdf, printed)) << pdf.toStdString();
    }
}

namespace {
// Numbers of one to twenty-five characters as report elements print them:
// plain and exact decimals, a double under exponent masks of every length and
// in the general form, and grouped decimals.
QStringList numbersOfEveryLength() {
    const auto decimal = [](const QString& plain) { return QVariant::fromValue(TReportDecimal{plain}); };
    const QString digits = QStringLiteral("9876543210123456789012345");
    QStringList out;
    for (int n = 1; n <= 25; ++n) {
        // n characters with the point after about a third of them
        const int whole = n < 3 ? n : std::max(1, (n - 1) / 3);
        const QString plain = n < 3 ? digits.left(n) : digits.left(whole) + u'.' + digits.mid(whole, n - 1 - whole);
        out << ReportValueText(decimal(plain), QString());
    }
    out << ReportValueText(1234.5678901234567, QStringLiteral("0E+0"));
    for (int d = 0; d <= 19; ++d) {
        const QString mask = QStringLiteral("0%1E+00").arg(d ? u'.' + QString(d, u'0') : QString());
        out << ReportValueText(1234.5678901234567, mask) << ReportValueText(-0.000123456789, mask);
        out << ReportValueText(-1234.5678901234567, QStringLiteral("0.%1e-00").arg(QString(d, u'#')));
    }
    for (const double v : {9007199254740992.0, 3033821953899391.0, 1e300, -1e-300, -0.000123, 1.5e-7})
        out << ReportValueText(v, QString());
    for (int n = 1; n <= 19; ++n) out << ReportValueText(decimal(digits.left(n) + ".5"), QStringLiteral("#,##0.00"));
    out.removeDuplicates();
    out.erase(std::remove_if(out.begin(), out.end(), [](const QString& s) { return s.size() > 25; }), out.end());
    return out;
}

bool holdsDigit(const QString& word) {
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

// The family of numbers of one to twenty-five characters, each alone in a
// field and inside a sentence in a field below it, in elements of a few
// characters to wider than most numbers, with word wrap on and off. Every
// line the page draws holds every number whole (a sentence breaks around a
// number, never inside it), a number wider than its field runs on past the
// field's edge in the picture of the page, and the PDF's text and the
// metafile's runs hold every number whole.
TEST_F(ReportKeptWhole, ANumberOfAnyFormStaysWholeOnTheDrawnLines) {
    const QStringList numbers = numbersOfEveryLength();
    ASSERT_GE(numbers.size(), 60);
    std::vector<QVariantList> rows;
    for (const QString& n : numbers) rows.push_back({n, QStringLiteral("Sum: %1 EUR").arg(n)});
    b.Sources["T"] = std::make_unique<TMemoryRecords>(QStringList{"V", "W"}, rows);
    b.Report().DataSetName = "T";
    TZxObject& detail = b.Band(rbDetail, 80);
    auto& alone = b.Element<TZxRepDBTextBlock>(detail, 0, 0, 97, 17);
    auto& inSentence = b.Element<TZxRepDBTextBlock>(detail, 0, 20, 97, 54);
    alone.DataSetName = inSentence.DataSetName = "T";
    alone.DataField = "V";
    inSentence.DataField = "W";
    TZxObject* elements[] = {detail.Objects[0].get(), detail.Objects[1].get()};
    for (const int width : {9, 40, 97})
        for (const bool wrap : {true, false}) {
            SCOPED_TRACE(QStringLiteral("width %1 wrap %2").arg(width).arg(wrap).toStdString());
            for (TZxObject* e : elements) e->Width = width;
            alone.WordWrap = inSentence.WordWrap = wrap;
            const std::vector<TReportPage> pages = b.Pages();
            QStringList shown;  // the numbers that stand alone on the pages
            for (const TReportPage& page : pages) {
                const QImage picture = RenderReportPage(page, 2.0);
                for (const TReportItem& i : page.Items) {
                    if (i.Kind != TReportItemKind::Text) continue;
                    const QStringList lines = ReportTextLines(i);
                    EXPECT_TRUE(wrap || lines.size() == 1) << lines.join(u'|').toStdString();
                    QStringList words;
                    for (const QString& line : lines) words << line.split(u' ', Qt::SkipEmptyParts);
                    for (const QString& word : i.Text.split(u' ', Qt::SkipEmptyParts))
                        EXPECT_TRUE(!holdsDigit(word) || words.contains(word)) << lines.join(u'|').toStdString();
                    if (i.Text.startsWith(u'S')) continue;
                    shown << i.Text;
                    // a number wider than its field is drawn on past the field's right edge
                    const double wide = QFontMetricsF(ReportTextFont(i.Font)).horizontalAdvance(i.Text);
                    if (wide < i.Rect.width() + 4) continue;
                    bool beyond = false;
                    for (int x = int((i.Rect.right() + 1) * 2); x < int((i.Rect.left() + wide - 1) * 2) && !beyond; ++x)
                        for (int y = int(i.Rect.top() * 2); y < int(i.Rect.bottom() * 2) && !beyond; ++y)
                            beyond = qGray(picture.pixel(x, y)) < 128;
                    EXPECT_TRUE(beyond) << i.Text.toStdString();
                }
            }
            EXPECT_EQ(shown, numbers);
            const QString pdf = Export(refPDF, b.Context());
            ExportReportToFile(*b.Root, b.Context(), refMetafile, Path(QStringLiteral("r.wmf")));
            std::vector<TWrittenRun> runs;
            for (int page = 1; page <= int(pages.size()); ++page) {
                const QString file = Path(page == 1 ? QStringLiteral("r.wmf") : QStringLiteral("r_%1.wmf").arg(page));
                for (TWrittenRun& run : MetafileTextRecords(FileBytes(file))) runs.push_back(std::move(run));
            }
            // each number twice: alone and in its sentence
            for (const QString& n : numbers) {
                SCOPED_TRACE(n.toStdString());
                const QRegularExpression whole(
                    QStringLiteral("(?<![0-9.,])%1(?![0-9]|[.,][0-9])").arg(QRegularExpression::escape(n)));
                EXPECT_EQ(pdf.count(whole), 2) << pdf.toStdString();
                EXPECT_EQ(std::count_if(runs.begin(), runs.end(),
                                        [&](const TWrittenRun& r) { return r.Text.split(u' ').contains(n); }),
                          2);
            }
        }
}

// Sums without a mask over doubles whose digits span hundreds of places (a
// value of 1E300 or 1E-300 among others), alone, among REAL values of up to
// 17 digits and among NUMERIC whole numbers and exact decimals: the sum prints
// in the general form its records print in, short enough to stand on the
// page; a sum with a mask keeps every digit, and a sum whose digits read as
// a number (3033821953899390 to 94, five of them) keeps them too.
TEST_F(ReportKeptWhole, ASumWithoutAMaskOfValuesFarApartPrintsInTheGeneralForm) {
    const auto decimal = [](const char* plain) { return QVariant::fromValue(TReportDecimal{QString::fromLatin1(plain)}); };
    const QString zeros296(296, u'0');
    const struct {
        std::vector<QVariant> Values;
        QString Mask, Printed;
    } cases[] = {
        {{1e300}, "", "1E300"},
        {{1e300, 0.5, 1234.5}, "", "1E300"},
        {{1e300, 1e300}, "", "2E300"},
        {{-1e300, 0.25}, "", "-1E300"},
        {{1e300, QVariant::fromValue<qlonglong>(12345678901234567LL), decimal("0.125")}, "", "1E300"},
        {{-1e-300, 0.25}, "", "0.25"},
        {{1e-300}, "", "1E-300"},
        {{1e-300, decimal("7")}, "", "7"},
        {{1e300, 0.5, 1234.5}, "#,##0.00", ReportValueText(decimal(qPrintable("1" + zeros296 + "1235")), "#,##0.00")},
        {{1e300, 0.5, 1234.5}, "0", "1" + zeros296 + "1235"},
        {{3033821953899390.0, 3033821953899391.0, 3033821953899392.0, 3033821953899393.0, 3033821953899394.0},
         "", "15169109769496960"},
        {{3033821953899390.0, 3033821953899394.0}, "#,##0.0", "6,067,643,907,798,784.0"},
        {{0.1, 0.2, decimal("-0.3")}, "", "0"},
        {{1234567890123456.7, 2.5e15, -98765.4321}, "", "3734567890024691.3679"},
        // exact decimals alone keep every digit, as their records print them
        {{decimal("123456789012345678901234567890123456789012345.5"), decimal("0.25")}, "",
         "123456789012345678901234567890123456789012345.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Printed.left(60).toStdString());
        TReportSum sum;
        for (const QVariant& v : c.Values) sum.Add(v);
        EXPECT_EQ(sum.Text(c.Mask), c.Printed);
    }

    // on the page: a REAL column read from a file, the sum under its records
    const QString file = Path("far.db");
    {
        TSqliteDb db(file);
        db.Exec({"CREATE TABLE t (id integer PRIMARY KEY, r REAL, n NUMERIC)",
                 "INSERT INTO t VALUES (1, 1e300, 12345678901234567), (2, 0.5, 1e300), (3, 1234.5, 0.125)"});
    }
    TFileTable table(file);
    const TReportContext context = table.Context(b);
    b.Report().DataSetName = "A";
    b.Field(b.Band(rbDetail, 20), "A", "r");
    TZxObject& summary = b.Band(rbSummary, 40);
    for (const char* column : {"r", "n"}) {
        auto& s = b.Element<TZxRepExprBlock>(summary, 0, column[0] == 'r' ? 0 : 20);
        s.DataSetName = "A";
        s.DataFieldName = column;
    }
    const std::vector<TReportPage> pages = GenerateReport(*b.Root, context);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PageTexts(pages[0]), (QStringList{"1E300", "0.5", "1234.5", "1E300", "1E300"}));
    const QString name = Path("far.pdf");
    ExportReportToFile(*b.Root, context, refPDF, name);
    const QString pdf = ReadReportExport(refPDF, name);
    EXPECT_EQ(pdf.simplified(), QStringLiteral("1E300 0.5 1234.5 1E300 1E300"));
}
