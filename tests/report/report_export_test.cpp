// The export formats, read back by other programs where there is one:
// pdftotext, pdfinfo and pdftoppm for PDF, xlrd for the spreadsheet,
// wmf2svg for metafiles, our own reader for rich text.

#include "report/report_export.h"
#include "report/report_painter.h"
#include "report/report_spreadsheet.h"
#include "platform/rtf.h"
#include "tests/model/fixtures.h"
#include "tests/report/outside_reader.h"
#include "tests/report/report_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

namespace {
// Records that fail after a few, as a lost connection would.
class TFailingRecords final : public IReportRecords {
public:
    void First() override { n_ = 0; }
    void Next() override {
        if (++n_ == 3) throw Exception(QStringLiteral("connection lost"));
    }
    bool Eof() const override { return false; }
    int RecordCount() const override { return 100; }
    QVariant FieldValue(const QString&) const override { return n_; }

private:
    int n_ = 0;
};
} // namespace

class ReportExport : public ModelTest {
protected:
    // A title and two records, the number left of the name.
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        b.Sources["T"] = std::make_unique<TMemoryRecords>(
            QStringList{"N", "Name"}, std::vector<QVariantList>{{1, "a,b"}, {2, "say \"hi\""}});
        b.Report().DataSetName = "T";
        b.Label(b.Band(rbTitle, 20), "Title");
        detail = &b.Band(rbDetail, 20);
        b.Field(*detail, "T", "Name", 200);
        b.Field(*detail, "T", "N", 0);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Export(int filter, const QString& name) {
        ExportReportToFile(*b.Root, b.Context(), filter, Path(name));
        return FileBytes(Path(name));
    }
    TReportBuilder b;
    TZxObject* detail = nullptr;
    QTemporaryDir dir;
};

TEST_F(ReportExport, TextAndCsvBytes) {
    EXPECT_EQ(Export(refCSV, "r.csv"), QByteArray("Title\r\n1,\"a,b\"\r\n2,\"say \"\"hi\"\"\"\r\n"));
    // ten characters to the inch, six lines: the 10 mm margin is four columns
    // and two lines, the name 200 pixels (150 pt) further right
    EXPECT_EQ(Export(refText, "r.txt"),
              QByteArray("\r\n\r\n    Title\r\n\r\n    1                    a,b\r\n"
                         "    2                    say \"hi\"\r\n"));
    // a page break is a form feed: the title's page and one per record
    b.BandBlock(*detail).ForceNewPage = true;
    EXPECT_EQ(Export(refText, "pages.txt").count('\f'), 2);
}

TEST_F(ReportExport, PdfKeepsTextAndDrawsFramesWhereThePreviewDoes) {
    b.BandBlock(*detail).Frame.DrawBottom = true;
    b.BandBlock(*detail).ForceNewPage = true;
    const QByteArray pdf = Export(refPDF, "r.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(RunOutsideReader("pdfinfo", {Path("r.pdf")}).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString text = RunOutsideReader("pdftotext", {"-layout", Path("r.pdf"), "-"});
    EXPECT_TRUE(text.contains(QRegularExpression("1\\s+a,b"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("2\\s+say \"hi\""))) << text.toStdString();

    // the frame under the first record, at 72 dpi, on the same row as in our picture
    RunOutsideReader("pdftoppm", {"-r", "72", "-f", "2", "-l", "2", "-png", Path("r.pdf"), Path("page")});
    QImage printed(Path("page-2.png"));
    ASSERT_FALSE(printed.isNull());
    const auto pages = b.Pages();
    const QImage ours = RenderReportPage(pages[1], 1.0);
    const auto frameRow = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(image.width() / 2, y)) < 100) return y;
        return -1;
    };
    // the record's 15 pt under the 28.35 pt margin
    const int expected = frameRow(ours);
    EXPECT_NEAR(expected, 43, 1);
    EXPECT_NEAR(frameRow(printed.convertToFormat(QImage::Format_RGB32)), expected, 1);
}

TEST_F(ReportExport, RichTextSpreadsheetAndMetafile) {
    // rich text: one tabbed paragraph per band
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(Export(refRichText, "r.rtf"), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Title\n1\ta,b\n2\tsay \"hi\""));

    // spreadsheet: numbers where the text is a number
    ASSERT_FALSE(Export(refExcel, "r.xls").isEmpty());
    const QString script = QStringLiteral(
        "import sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "for s in b.sheets():\n"
        "    print(s.name, s.nrows)\n"
        "    for r in range(min(s.nrows, 3)):\n"
        "        print([ (c.ctype, c.value) for c in s.row(r) ])\n");
    EXPECT_EQ(RunOutsideReader("/usr/bin/python3", {"-c", script, Path("r.xls")}),
              "Sheet1 3\n[(1, 'Title'), (0, '')]\n[(2, 1.0), (1, 'a,b')]\n[(2, 2.0), (1, 'say \"hi\"')]\n");

    // metafiles: one per page, the texts of each found by another reader
    b.BandBlock(*detail).ForceNewPage = true;
    Export(refMetafile, "r.wmf");
    ASSERT_TRUE(QFile::exists(Path("r_3.wmf")));
    EXPECT_FALSE(QFile::exists(Path("r_4.wmf")));
    QStringList svgs;
    for (const char* name : {"r.wmf", "r_2.wmf", "r_3.wmf"}) {
        RunOutsideReader("wmf2svg", {"-o", Path("page.svg"), Path(name)});
        svgs << QString::fromUtf8(FileBytes(Path("page.svg")));
    }
    EXPECT_TRUE(svgs[0].contains(">Title<") && !svgs[0].contains("a,b")) << svgs[0].toStdString();
    EXPECT_TRUE(svgs[1].contains(">a,b<") && svgs[1].contains(">1<")) << svgs[1].toStdString();
    EXPECT_TRUE(svgs[2].contains("say")) << svgs[2].toStdString();
}

TEST_F(ReportExport, RichTextStartsEachPageOnANewPage) {
    // the title's page and one page for each record
    b.BandBlock(*detail).ForceNewPage = true;
    const QByteArray rtf = Export(refRichText, "pages.rtf");
    EXPECT_EQ(rtf.count("\\pagebb"), 2) << rtf.constData();
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(rtf, doc));
    QStringList breaks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) breaks << block.text();
    EXPECT_EQ(breaks, (QStringList{"1\ta,b", "2\tsay \"hi\""}));
    EXPECT_EQ(doc.blockCount(), 3);
}

TEST_F(ReportExport, LargeSpreadsheetsSplitRecordsAndSheets) {
    std::vector<QStringList> rows(70000);
    for (int i = 0; i < 70000; ++i) rows[i] = QStringList{QString::number(i), QStringLiteral("row %1").arg(i)};
    rows[5] = QStringList{QString(10000, u'x') + u'\u00e9'};
    QFile out(Path("big.xls"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(RowsToXls(rows));
    out.close();
    const QString script = QStringLiteral(
        "import sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "print([ (s.name, s.nrows) for s in b.sheets() ])\n"
        "s = b.sheet_by_index(0)\n"
        "print(len(s.cell_value(5, 0)), s.cell_value(5, 0)[-1] == '\\u00e9', s.cell_value(65535, 1))\n"
        "print(b.sheet_by_index(1).cell_value(0, 0), b.sheet_by_index(1).cell_value(4463, 1))\n");
    EXPECT_EQ(RunOutsideReader("/usr/bin/python3", {"-c", script, Path("big.xls")}),
              "[('Sheet1', 65536), ('Sheet2', 4464)]\n10001 True row 65535\n65536.0 row 69999\n");
}

TEST_F(ReportExport, DialogsEmptyNamesAndFailures) {
    // no name, no format: nothing written, nothing raised
    ExportReportToFile(*b.Root, b.Context(), refPDF, QString());
    ExportReportToFile(*b.Root, b.Context(), 8, Path("eight.pdf"));
    ExportReportWithDialog(*b.Root, b.Context(), 8);
    ExportReportWithDialog(*b.Root, b.Context(), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(TestDialogs().SaveDialogsShown().empty());

    // the text format's filter; Cancel writes nothing
    TestDialogs().ExpectSaveFileCancel();
    ExportReportWithDialog(*b.Root, b.Context(), refText);
    ASSERT_EQ(TestDialogs().SaveDialogsShown().size(), 1u);
    EXPECT_EQ(TestDialogs().SaveDialogsShown()[0].Filter, "Text Files (*.txt)|*.txt");
    EXPECT_EQ(TestDialogs().SaveDialogsShown()[0].FileName, "");
    EXPECT_EQ(TestDialogs().SaveDialogsShown()[0].DefaultExt, "txt");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    TestDialogs().ExpectSaveFile(Path("chosen.txt"));
    ExportReportWithDialog(*b.Root, b.Context(), refText);
    EXPECT_TRUE(FileBytes(Path("chosen.txt")).contains("Title"));

    // a failure half way raises and leaves the old file whole
    QFile old(Path("old.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("precious");
    old.close();
    b.Sources["T"] = nullptr;
    TReportContext failing = b.Context();
    TFailingRecords broken;
    failing.DataSet = [&](const QString&) -> IReportRecords* { return &broken; };
    for (int filter : {refPDF, refCSV, refExcel}) {
        EXPECT_THROW(ExportReportToFile(*b.Root, failing, filter, Path("old.csv")), Exception) << filter;
        EXPECT_EQ(FileBytes(Path("old.csv")), "precious");
    }
    // a file that cannot be created
    EXPECT_THROW(ExportReportToFile(*b.Root, b.Context(), refText, Path("no/such/folder/r.txt")), EFCreateError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"chosen.txt", "old.csv"}));
}
