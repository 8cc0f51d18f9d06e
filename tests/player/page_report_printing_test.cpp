// Printing through a real print system: a private cupsd with the virtual PDF
// printer (cups-pdf) as the default printer. A report printed by its
// command, a report preview's Print button and the PrintChart command each
// arrive as a PDF, read back by pdftotext, pdfinfo and pdftoppm. The report
// holds a chart and a panel in report containers, which print as pictures.

#include "model/kinds/chart.h"
#include "model/kinds/panel.h"
#include "model/kinds/report_elements.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "player/report_preview.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/cups_server.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {
std::unique_ptr<TZxObject> pageObject(TObjectType kind, const QString& name, QRect bounds) {
    auto o = NewZxObject();
    o->ObjectType = kind;
    o->ObjectName = name;
    o->Left = bounds.x();
    o->Top = bounds.y();
    o->Width = bounds.width();
    o->Height = bounds.height();
    o->Properties = CreateKindBlock(kind);
    return o;
}

// Letters only: cups-pdf names the file after the job's title.
QString token() {
    QString t;
    for (int i = 0; i < 10; ++i) t += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return t;
}

QString tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A page with a red panel, a bar chart and "Report1": a title band with a
// label and two containers showing the panel and the chart, and a summary
// band on a page of its own.
QByteArray PrintPage(const QString& chartName) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Printing"));
    page.Width = 500;
    page.Height = 400;
    auto panel = pageObject(otPanel, QStringLiteral("Panel1"), QRect(10, 10, 60, 40));
    auto& panelBlock = static_cast<TZxPanelBlock&>(*panel->Properties);
    panelBlock.Color = clRed;
    panelBlock.Back.Caption.clear();
    page.PanelObject->Objects.push_back(std::move(panel));
    auto chart = pageObject(otDBChart, chartName, QRect(100, 10, 200, 150));
    static_cast<TZxDBChartBlock&>(*chart->Properties).AddChartSeries(stBar)->DataString = QStringLiteral("1,5\r\n2,6");
    page.PanelObject->Objects.push_back(std::move(chart));
    auto report = pageObject(otReport, QStringLiteral("Report1"), QRect(0, 0, 794, 1123));
    report->Visible = false;
    auto title = pageObject(otRepBand, QStringLiteral("Title1"), QRect(0, 0, 718, 200));
    auto label = pageObject(otRepLabel, QStringLiteral("Label1"), QRect(0, 0, 200, 17));
    static_cast<TZxRepLabelBlock&>(*label->Properties).Caption = QStringLiteral("Printed title");
    title->Objects.push_back(std::move(label));
    auto panelBox = pageObject(otRepContainer, QStringLiteral("PanelBox"), QRect(0, 40, 60, 40));
    static_cast<TZxRepContainerBlock&>(*panelBox->Properties).ContainedObject = QStringLiteral("Panel1");
    title->Objects.push_back(std::move(panelBox));
    auto chartBox = pageObject(otRepContainer, QStringLiteral("ChartBox"), QRect(200, 40, 200, 150));
    static_cast<TZxRepContainerBlock&>(*chartBox->Properties).ContainedObject = chartName;
    title->Objects.push_back(std::move(chartBox));
    auto summary = pageObject(otRepBand, QStringLiteral("Summary1"), QRect(0, 200, 718, 40));
    auto& summaryBlock = static_cast<TZxRepBandBlock&>(*summary->Properties);
    summaryBlock.BandType = rbSummary;
    summaryBlock.ForceNewPage = true;
    auto end = pageObject(otRepLabel, QStringLiteral("Label2"), QRect(0, 0, 200, 17));
    static_cast<TZxRepLabelBlock&>(*end->Properties).Caption = QStringLiteral("Printed summary");
    summary->Objects.push_back(std::move(end));
    report->Objects.push_back(std::move(title));
    report->Objects.push_back(std::move(summary));
    page.PanelObject->Objects.push_back(std::move(report));
    return PageBlob(page);
}
} // namespace

class ReportPrinting : public ModelTest {
protected:
    // before anything asks the print system for printers
    static void SetUpTestSuite() { SharedCupsServer(); }

    void SetUp() override {
        ModelTest::SetUp();
        const TCupsServer& server = SharedCupsServer();
        if (server.CannotRun()) GTEST_SKIP() << server.Error().toStdString();
        ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
        ASSERT_TRUE(dir.isValid());
        chartName = QStringLiteral("Chart") + token();
        TMemoryStream blob(PrintPage(chartName));
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        form.resize(500, 400);
        title = QStringLiteral("Quell") + token();
        static_cast<TZxReportBlock&>(*form.GetZxObjectFromName(QStringLiteral("Report1"))->Properties).ReportTitle = title;
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<TRepPreviewForm*>(w)) p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModelTest::TearDown();
    }
    void Run(std::initializer_list<TZxAction> actions) {
        TZxActions list = List(actions);
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    // The PDF of the job titled so, once it has arrived.
    QString Arrived(const QString& jobTitle, const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SharedCupsServer().Take(jobTitle, path)) << SharedCupsServer().Log().toStdString();
        return path;
    }
    // Two pages, the title's label on the first and the summary's on the
    // second. The texts are looked for as ink where the labels stand: this
    // print path (the job's PDF turned into PostScript and back by cups-pdf)
    // re-encodes the fonts as Type 3 glyphs that pdftotext reads back as
    // other characters.
    void ExpectReport(const QString& pdf) {
        EXPECT_TRUE(tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\b")));
        const QString text = tool("pdftotext", {pdf, "-"});
        EXPECT_EQ(text.count(u'\f'), 2);
        tool("pdftoppm", {"-r", "72", "-png", pdf, dir.filePath("check")});
        for (const char* name : {"check-1.png", "check-2.png"}) {
            const QImage page = QImage(dir.filePath(QString::fromLatin1(name))).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(page.isNull()) << name;
            // the label's 200 x 17 pixels under the margin (and, on the first
            // page, the player's one-pixel title band)
            int inked = 0;
            for (int y = 29; y < 42; ++y)
                for (int x = 29; x < 120; ++x) inked += qGray(page.pixel(x, y)) < 128;
            EXPECT_GT(inked, 30) << name;
        }
    }
    TZentrixForm form;
    QTemporaryDir dir;
    QString chartName, title;
};

TEST_F(ReportPrinting, TheDefaultPrinterIsThePrivateServersPdfPrinter) {
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), SharedCupsServer().PrinterName());
}

TEST_F(ReportPrinting, AReportPrintsWithItsContainersOnTheDefaultPrinter) {
    Run({Command(ctPrintReport, "Report1", {}, 1)});
    const QString pdf = Arrived(title, "report.pdf");
    ExpectReport(pdf);

    // the panel and the chart were printed as pictures where their containers stand
    tool("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", pdf, dir.filePath("page")});
    const QImage page = QImage(dir.filePath("page-1.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    if (QDir().mkpath(QuellScreenshotDir())) page.save(QuellScreenshotDir() + "/report_printed_cups.png");
    // 10 mm margins, the player's 1-pixel title band, 0.75 points a pixel
    const auto at = [&](int x, int y) { return page.pixelColor(qRound(28.35 + x * 0.75), qRound(28.35 + 0.75 + y * 0.75)); };
    const QColor panel = at(30, 60);
    EXPECT_GT(panel.red(), 200);
    EXPECT_LT(panel.green() + panel.blue(), 80);
    int inked = 0;
    for (int y = 40; y < 190; y += 5)
        for (int x = 200; x < 400; x += 5) inked += at(x, y) != QColor(Qt::white);
    EXPECT_GT(inked, 100);  // the chart's axes, bars and labels
}

TEST_F(ReportPrinting, APreviewsPrintButtonPrintsItsPages) {
    Run({Command(ctPreviewPreport, "Report1")});
    TRepPreviewForm* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<TRepPreviewForm*>(w)) preview = p;
    ASSERT_TRUE(preview);
    // the window's Print button (hidden in its tool bar, as designed)
    EXPECT_FALSE(preview->ToolButton9->isVisible());
    preview->Print();
    EXPECT_EQ(preview->PageCount, 2);
    // Both pages arrive. Their texts come out of this print path as Type 3
    // glyphs that pdftotext cannot map back (unlike the same pages printed
    // by the command, above), so only the pages are counted here.
    ExpectReport(Arrived(title, "preview.pdf"));
}

TEST_F(ReportPrinting, PrintChartPrintsTheChart) {
    Run({Command(ctPrintChart, chartName)});
    const QString pdf = Arrived(chartName, "chart.pdf");
    EXPECT_TRUE(tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\b")));
    tool("pdftoppm", {"-r", "36", "-png", pdf, dir.filePath("chart")});
    const QImage page = QImage(dir.filePath("chart-1.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    int inked = 0;
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4) inked += page.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(inked, 200);
}
