// Edge cases of the exported formats, read back by other programs where
// there is one (pdftotext, wmf2svg, unrtf, xlrd): a band of no height, the
// line breaks a text may hold, a text longer than a spreadsheet cell, and
// text in other scripts in a metafile.

#include "report/report_export.h"
#include "report/report_spreadsheet.h"
#include "report/wmf_charsets.h"
#include "tests/model/fixtures.h"
#include "tests/report/export_reading.h"
#include "tests/report/report_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {
// The texts of a placeable metafile's text records, each read in the code
// page of the character set of the font selected for it.
std::vector<TWrittenRun> metafileRuns(const QByteArray& wmf) {
    std::vector<TWrittenRun> out = MetafileTextRecords(wmf);
    for (TWrittenRun& run : out) run.Text = run.Text.normalized(QString::NormalizationForm_C);
    return out;
}

QStringList metafileTexts(const QByteArray& wmf) {
    QStringList out;
    for (const TWrittenRun& run : metafileRuns(wmf)) out << run.Text;
    return out;
}
} // namespace

class ReportExportEdges : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The texts each format holds, in the order its reader gives them.
    QString Read(int filter) {
        const QString name = Path(QStringLiteral("r.") + ReportExportExtension(filter));
        ExportReportToFile(*b.Root, b.Context(), filter, name);
        return ReadReportExport(filter, name);
    }
    TReportBuilder b;
    QTemporaryDir dir;
};

TEST_F(ReportExportEdges, ABandOfNoHeightPrintsItsRecordsInEveryFormat) {
    b.Sources["T"] = Numbers(3);
    b.Report().DataSetName = "T";
    b.Label(b.Band(rbTitle, 20), "Title");
    TZxObject& detail = b.Band(rbDetail, 0);
    b.Field(detail, "T", "Name", 0);
    b.Label(b.Band(rbSummary, 20), "Summary");
    for (int filter : {refPDF, refRichText, refExcel, refText, refMetafile, refCSV}) {
        SCOPED_TRACE(ReportExportExtension(filter).toStdString());
        const QString text = Read(filter);
        // each record once, in order, on a line of its own, between title and summary
        EXPECT_TRUE(text.contains(QRegularExpression("Title.*\\n(.|\\n)*r1(.|\\n)*\\n(.|\\n)*r2(.|\\n)*\\n(.|\\n)*r3"
                                                     "(.|\\n)*Summary")))
            << text.toStdString();
        EXPECT_EQ(text.count(QRegularExpression("r[123]")), 3) << text.toStdString();
        if (filter == refMetafile) {
            // three texts at three heights
            QStringList rows;
            for (const auto& m : QRegularExpression(" ([0-9.]+)\\)\"\\s*>r[123]<").globalMatch(text))
                rows << m.captured(1);
            rows.removeDuplicates();
            EXPECT_EQ(rows.size(), 3) << text.toStdString();
        }
    }
}

TEST_F(ReportExportEdges, EveryLineBreakOfATextEndsALine) {
    // a caption of four lines in a label tall enough for them
    TZxObject& title = b.Band(rbTitle, 100);
    b.Label(title, "one\r\ntwo\rthree\nfour");
    title.Objects.back()->Height = 100;
    // plain text: lines ended by CR LF alone, none holding a CR
    const QString text = Read(refText);
    EXPECT_FALSE(text.contains("\r\r")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("one\\r\\n\\s*two\\r\\n\\s*three\\r\\n\\s*four\\r\\n")))
        << text.toStdString();
    // PDF and metafile: four lines, no break drawn as a space
    const QString pdf = Read(refPDF);
    EXPECT_TRUE(pdf.contains(QRegularExpression("one\\s*\\n\\s*two\\s*\\n\\s*three\\s*\\n\\s*four")))
        << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QRegularExpression("two[ \\t\\r]+three"))) << pdf.toStdString();
    Read(refMetafile);
    EXPECT_EQ(metafileTexts(FileBytes(Path("r.wmf"))), (QStringList{"one", "two", "three", "four"}));
}

TEST_F(ReportExportEdges, ATextLongerThanACellIsCutAndTheUserIsTold) {
    b.Sources["T"] = std::make_unique<TMemoryRecords>(
        QStringList{"Long", "Next"}, std::vector<QVariantList>{{QString(70000, u'x'), "after"}, {"short", "last"}});
    b.Report().DataSetName = "T";
    TZxObject& detail = b.Band(rbDetail, 20);
    b.Field(detail, "T", "Long", 0);
    b.Field(detail, "T", "Next", 200);
    TestDialogs().Expect("Warning", "1 text(s) longer than a spreadsheet cell holds were cut to 32767 characters.");
    ExportReportToFile(*b.Root, b.Context(), refExcel, Path("r.xls"));
    const QString cells = RunOutsideReader(
        "/usr/bin/python3", {"-c",
                             "import sys, xlrd\n"
                             "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                             "print(s.nrows, len(s.cell_value(0, 0)), s.cell_value(0, 1), s.cell_value(1, 0),\n"
                             "      s.cell_value(1, 1))\n",
                             Path("r.xls")});
    EXPECT_EQ(cells, "2 32767 after short last\n");
    // a cell's text ends on a whole character, not half of a pair
    int cut = 0;
    const QString pairs = QString(32766, u'y') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'z';
    QFile out(Path("pairs.xls"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(RowsToXls({QStringList{pairs, "after"}}, &cut));
    out.close();
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(RunOutsideReader("/usr/bin/python3", {"-c",
                                                 "import sys, xlrd\n"
                                                 "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                 "print(len(s.cell_value(0, 0)), s.cell_value(0, 1))\n",
                                                 Path("pairs.xls")}),
              "32766 after\n");
}

TEST_F(ReportExportEdges, MetafileTextIsWrittenInACharacterSetThatHoldsIt) {
    TZxObject& title = b.Band(rbTitle, 200);
    const QStringList texts = {QStringLiteral("Привет"), QStringLiteral("Γειά σου"), QStringLiteral("日本語"),
                               QStringLiteral("Latin é")};
    int top = 0;
    for (const QString& t : texts) {
        b.Label(title, t, 0, top);
        top += 20;
    }
    b.Label(title, QStringLiteral("Name: Привет 中文"), 0, top);
    title.Objects.back()->Width = 400;
    Read(refMetafile);
    const QStringList written = metafileTexts(FileBytes(Path("r.wmf")));
    EXPECT_EQ(written.mid(0, 4), texts);
    // a line of several scripts: one run in each character set, in order
    EXPECT_EQ(written.mid(4).join(QString()), QStringLiteral("Name: Привет 中文"));
    EXPECT_GE(written.size(), 6);
    for (const QString& t : written) EXPECT_FALSE(t.contains(u'?')) << t.toStdString();

    // the runs of a line; the Western text of a font of the default set as Western
    TCharsetEncoder encoder(1);
    const auto runs = encoder.Runs(QStringLiteral("ab Привет"));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Charset, 0);
    EXPECT_EQ(runs[0].Bytes, "ab ");
    EXPECT_EQ(runs[1].Charset, 204);
    EXPECT_EQ(runs[1].From, 3);
    EXPECT_EQ(runs[1].Bytes, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    // nothing holds it: a question mark
    EXPECT_EQ(TCharsetEncoder(1).Runs(QString::fromUtf8("\xF0\x9F\x98\x80")).front().Bytes, "?");
}

// Scripts one after the other in one element, each after a character a code
// page before it lacked: every one is written whole, in a character set that
// holds it, and Vietnamese as it is usually typed (letters with their tone
// marks) in its own code page's letters and marks.
class ReportMetafileScripts : public ReportExportEdges {};

TEST_F(ReportMetafileScripts, EachScriptAfterACharacterACodePageLackedIsWrittenWhole) {
    TZxObject& title = b.Band(rbTitle, 300);
    const QStringList lines = {QStringLiteral("Пř"), QStringLiteral("café Пр של 中文 Łódź"),
                               QStringLiteral("Tiếng Việt có dấu: Hà Nội"), QStringLiteral("שלום עולם مرحبا"),
                               QStringLiteral("ř Ω ğ ą ü")};
    int top = 0;
    for (const QString& line : lines) {
        b.Label(title, line, 0, top);
        title.Objects.back()->Width = 500;
        top += 24;
    }
    Read(refMetafile);
    const std::vector<TWrittenRun> runs = metafileRuns(FileBytes(Path("r.wmf")));
    QString written;
    for (const TWrittenRun& run : runs) {
        EXPECT_NE(run.Charset, 1) << run.Text.toStdString();
        EXPECT_FALSE(run.Text.contains(u'?')) << run.Text.toStdString();
        written += run.Text;
    }
    EXPECT_EQ(written, lines.join(QString()));
    // the Vietnamese line in the Vietnamese code page
    const auto vietnamese = std::find_if(runs.begin(), runs.end(), [](const TWrittenRun& r) { return r.Text.contains(u'ế'); });
    ASSERT_NE(vietnamese, runs.end());
    EXPECT_EQ(vietnamese->Charset, 163);
}
