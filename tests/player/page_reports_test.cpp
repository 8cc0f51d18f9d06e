// Reports on a page: the preview window filling page by page, the report
// commands and methods, printing to a file, and containers painting the
// page's panels.

#include "catalogue/catalogue.h"
#include "controls/report_controls.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/database.h"
#include "model/kinds/panel.h"
#include "model/kinds/report_elements.h"
#include "model/object_records.h"
#include "report/report_export.h"
#include "report/report_painter.h"
#include "player/catalogue_host.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "player/report_preview.h"
#include "player/report_runner.h"
#include "tests/model/fixtures.h"
#include "tests/report/report_fixture.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {
// Builds a bare record of the given kind, with its position and size copied from the rectangle and
// a new property block from CreateKindBlock. The callers below cast Properties to the block type
// that matches the kind they passed.
std::unique_ptr<TZxObject> object(TObjectType kind, const QString& name, QRect bounds) {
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

// A page with a red panel "Panel1" and "Report1": a title band (60 pixels)
// with the label "Label1", a detail band with the memo "Memo1" and a
// container showing the panel; the string variable "txt" holds three lines.
QByteArray ReportPage() {
    // The page is 400 by 300, the same size SetUp gives the loaded window.
    TPageFormBase page;
    page.InitForm(QStringLiteral("Reports"));
    page.Width = 400;
    page.Height = 300;
    auto txt = NewVariable(QStringLiteral("txt"), vtString);
    // The lines are separated by CRLF, and the text export check further down expects exactly
    // these three lines with a CRLF between each.
    txt->StringValue = QStringLiteral("one\r\ntwo\r\nthree");
    page.Variables.push_back(txt);
    auto panel = object(otPanel, QStringLiteral("Panel1"), QRect(10, 10, 60, 40));
    auto& panelBlock = static_cast<TZxPanelBlock&>(*panel->Properties);
    panelBlock.Color = clRed;
    // The panel keeps only its red colour and an empty caption; the container test later samples
    // its picture for red.
    panelBlock.Back.Caption.clear();
    page.PanelObject->Objects.push_back(std::move(panel));
    auto report = object(otReport, QStringLiteral("Report1"), QRect(0, 0, 794, 1123));
    // Report1 is stored hidden, so the tests reach it only by name, through commands, methods and
    // GetZxObjectFromName.
    report->Visible = false;
    // The title band is 60 high, which is why the detail band starts at y = 60 and the page-pixel
    // check adds 60.
    auto title = object(otRepBand, QStringLiteral("Title1"), QRect(0, 0, 718, 60));
    auto label = object(otRepLabel, QStringLiteral("Label1"), QRect(0, 0, 97, 17));
    static_cast<TZxRepLabelBlock&>(*label->Properties).Caption = QStringLiteral("Hello");
    title->Objects.push_back(std::move(label));
    auto detail = object(otRepBand, QStringLiteral("Detail1"), QRect(0, 60, 718, 60));
    // Only the detail band sets its BandType; Title1 keeps whatever type a new band block starts
    // with.
    static_cast<TZxRepBandBlock&>(*detail->Properties).BandType = rbDetail;
    detail->Objects.push_back(object(otRepMemo, QStringLiteral("Memo1"), QRect(0, 0, 97, 50)));
    // the container's picture is taken when the report asks for the detail's data
    auto container = object(otRepContainer, QStringLiteral("Container1"), QRect(100, 0, 30, 20));
    // The container points at the panel by name only; PaintContainedObject resolves that name
    // against the loaded form.
    static_cast<TZxRepContainerBlock&>(*container->Properties).ContainedObject = QStringLiteral("Panel1");
    detail->Objects.push_back(std::move(container));
    report->Objects.push_back(std::move(title));
    report->Objects.push_back(std::move(detail));
    page.PanelObject->Objects.push_back(std::move(report));
    // PageBlob serialises the designed page; SetUp loads it back into the fixture's form with
    // LoadFromStream.
    return PageBlob(page);
}

// Collects the top-level preview windows that are visible. A preview that is closed but not yet
// deleted is not counted, so the result reflects open windows only.
QList<TRepPreviewForm*> previews() {
    QList<TRepPreviewForm*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<TRepPreviewForm*>(w); p && p->isVisible()) out << p;
    return out;
}

// Returns a null string when the file cannot be opened, so a missing file makes the contains()
// checks fail instead of throwing.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// Each test starts with the report page loaded into form and a player catalogue host installed.
// TearDown closes the previews and runs their deferred deletes before it removes the host.
class PageReports : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Every output file is built inside this temporary directory through Path, so the test
        // cannot go on without it.
        ASSERT_TRUE(dir.isValid());
        SetCatalogueHost(std::make_unique<TPlayerCatalogueHost>());
        TMemoryStream blob(ReportPage());
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        form.resize(400, 300);
    }
    void TearDown() override {
        for (TRepPreviewForm* p : previews()) p->close();
        // Closed previews are freed through deferred deletion. Flushing it here destroys them
        // while the catalogue host is still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCatalogueHost(nullptr);
        ModelTest::TearDown();
    }
    // Wraps the actions in a list and runs them as if an event on form had fired, with the list's
    // own Variables as the local scope.
    void Run(std::initializer_list<TZxAction> actions) {
        TZxActions list = List(actions);
        RunActionsFromEvent(&list, &form, &list.Variables);
    }
    // A method of the named object; the first argument line is the receiver's.
    TZxAction Call(const QString& object, const QString& method, const QString& args = {}) {
        // Builds the argument text as a receiver line "~Object", followed by a newline and args
        // when args is not null. For example, Call("Report1", "ExportTextFile", p) gives
        // "~Report1\np". The default {} is a null string and adds no second line, while an empty
        // but non-null string would still add "\n".
        return Action(ctCallObjectMethod, object, method, u'~' + object + (args.isNull() ? QString() : u'\n' + args));
    }
    // Dereferences without a check; this relies on SetUp having loaded a page that contains
    // Report1.
    const TZxObject& Report() { return *form.GetZxObjectFromName(QStringLiteral("Report1")); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    TZentrixForm form;
    QTemporaryDir dir;
};

TEST_F(PageReports, PreviewFillsPageByPageAndClosingCancels) {
    // five forced pages after the title's
    TReportBuilder b;
    b.Label(b.Band(rbTitle, 20), "Title");
    for (int i = 1; i <= 5; ++i) {
        TZxObject& band = b.Band(rbDetail, 20);
        b.BandBlock(band).ForceNewPage = true;
        b.Label(band, QStringLiteral("Part %1").arg(i));
    }
    // QPointer lets the test see the window being deleted after it is closed.
    QPointer<TRepPreviewForm> preview = ShowReportPreview(std::make_unique<TReportGenerator>(*b.Root, b.Context()));
    preview->GenerationTimer.stop();  // the test takes the turns
    EXPECT_EQ(preview->windowTitle(), "Report Preview");
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(preview->ToolButton8->isVisible() || preview->ToolButton9->isVisible());
    // Each turn adds one page, so three turns give "Page 1 of 3" while the status still reads as
    // loading.
    for (int i = 0; i < 3; ++i) preview->GenerateNextPage();
    EXPECT_EQ(preview->Label1->text(), "Page 1 of 3");
    EXPECT_TRUE(preview->Label2->text().startsWith("Loading... ("));
    preview->GenerateNextPage();
    EXPECT_EQ(preview->Label1->text(), "Page 1 of 4");
    // ToolButton7 jumps to the last page generated so far, which is page 4 of the six the report
    // will reach.
    preview->ToolButton7->click();  // last page: the pages so far
    EXPECT_EQ(preview->PageNumber(), 4);
    EXPECT_EQ(preview->Label1->text(), "Page 4 of 4");
    preview->ToolButton6->click();  // no page beyond those generated
    EXPECT_EQ(preview->PageNumber(), 4);
    // ToolButton4 goes back to the first page.
    preview->ToolButton4->click();
    EXPECT_EQ(preview->Label1->text(), "Page 1 of 4");
    preview->ToolButton2->click();
    // After ToolButton2 is clicked, the zoom is 96/72, about 1.333.
    EXPECT_NEAR(preview->Zoom(), 96.0 / 72.0, 1e-9);

    // closing during the generation stops it and frees the window
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());

    // left to its timer, a preview takes every page
    QPointer<TRepPreviewForm> whole = ShowReportPreview(std::make_unique<TReportGenerator>(*b.Root, b.Context()));
    // Six pages in all: the title's page plus one for each of the five forced detail bands.
    ASSERT_TRUE(WaitFor([&] { return whole->Label2->text() == "Loaded (100%)"; }));
    EXPECT_EQ(whole->Label1->text(), "Page 1 of 6");
    EXPECT_EQ(whole->ProgressBar1->value(), 100);
}

TEST_F(PageReports, CommandsAndMethodsPreviewPrintAndExport) {
    // two previews, two windows
    Run({Command(ctPreviewPreport, "Report1"), Call("Report1", "Preview")});
    EXPECT_EQ(previews().size(), 2);
    // a name that is no report does nothing
    Run({Command(ctPreviewPreport, "Panel1")});
    EXPECT_EQ(previews().size(), 2);

    // print with a format number asks for the file with that format's filter
    TestDialogs().ExpectSaveFile(Path("r.txt"));
    // Both commands run, but only one save dialog is recorded, and its filter is the text one for
    // format 4.
    Run({Command(ctPrintReport, "Report1", {}, 4), Command(ctPrintReport, "Report1", {}, 8)});
    ASSERT_EQ(TestDialogs().SaveDialogsShown().size(), 1u);
    EXPECT_EQ(TestDialogs().SaveDialogsShown()[0].Filter, "Text Files (*.txt)|*.txt");
    EXPECT_TRUE(fileText(Path("r.txt")).contains("Hello"));

    // the label and memo take new texts before the next export
    // nested objects are named by their path
    Run({Call("Report1 - Title1 - Label1", "SetCaption", "Goodbye"), Call("Report1 - Detail1 - Memo1", "SetText", "~txt"),
         Call("Report1", "ExportTextFile", Path("m.txt")), Call("Report1", "ExportPDFFile", "~")});
    const QString text = fileText(Path("m.txt"));
    EXPECT_TRUE(text.contains("Goodbye")) << text.toStdString();
    // The pattern allows spaces after each CRLF, in case the text export indents the memo's
    // following lines.
    EXPECT_TRUE(text.contains(QRegularExpression("one\\r\\n\\s*two\\r\\n\\s*three"))) << text.toStdString();
    // entryList sorts by name by default, so the expected list is alphabetical.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"m.txt", "r.txt"}));
    Run({Call("Report1", "ExportExcelFile", Path("m.xls")), Call("Report1", "ExportRichTextFile", Path("m.rtf"))});
    EXPECT_TRUE(QFile::exists(Path("m.xls")) && QFile::exists(Path("m.rtf")));

    // printer setup goes through the dialog service; what is chosen stays with the report
    TestDialogs().ExpectPrinterSetup(QStringLiteral("Office"));
    Run({Command(ctPrinterSetup, "Report1")});
    ASSERT_EQ(TestDialogs().PrinterSetupsShown().size(), 1u);
    // The chosen printer name is kept on the report's control, not in its record.
    EXPECT_EQ(dynamic_cast<TZxReport*>(ObjectControlOf(Report()))->PrinterName, "Office");
    // A cancelled setup still shows the dialog with "Office" preselected and leaves the report's
    // printer unchanged.
    TestDialogs().ExpectPrinterSetupCancel();
    Run({Call("Report1", "PrinterSetup")});
    EXPECT_EQ(TestDialogs().PrinterSetupsShown()[1].PrinterName, "Office");
    EXPECT_EQ(dynamic_cast<TZxReport*>(ObjectControlOf(Report()))->PrinterName, "Office");
    // a printer that does not exist: the action error, nothing printed
    TestDialogs().AllowAny();
    // Format 1 prints to the printer named "Office", which does not exist, so the action reports
    // an error box instead of printing.
    Run({Command(ctPrintReport, "Report1", {}, 1)});
    EXPECT_TRUE(BoxTexts().contains(QStringLiteral("There is no printer installed.")));
}

TEST_F(PageReports, PrintingToAFileAndContainersShowThePanel) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("printed.pdf"));
    TReportGenerator generator(Report(), PageReportContext(form));
    // Prints through a QPrinter that writes a PDF file. The external pdftotext tool then extracts
    // its text to stdout.
    PrintReportPages(generator, printer);
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {Path("printed.pdf"), QStringLiteral("-")});
    // waitForFinished returns false if pdftotext could not start or ran longer than 30 seconds, so
    // the test stops here in either case.
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("Hello"));

    // the container shows the red panel, clipped to its 30 x 20 pixels
    const auto pages = GenerateReport(Report(), PageReportContext(form));
    const TReportItem* picture = nullptr;
    // Keeps the last picture item on the first page; the detail band holds only one container.
    for (const TReportItem& i : pages[0].Items)
        if (i.Kind == TReportItemKind::Picture) picture = &i;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Picture.size(), QSize(30, 20));
    // Pixel (15, 10) is the middle of the 30 x 20 picture.
    EXPECT_EQ(QColor(picture->Picture.pixel(15, 10)), QColor(Qt::red));
    const QImage page = RenderReportPage(pages[0], 96.0 / 72.0);
    // the panel's picture lands where the container stands on the detail band
    // (under the player's one-pixel title band and the 60-pixel title)
    EXPECT_EQ(QColor(page.pixel(qRound(28.35 * 96 / 72) + 100 + 15, qRound(28.35 * 96 / 72) + 1 + 60 + 10)),
              QColor(Qt::red));
    // a name that is neither a chart nor a panel paints nothing
    EXPECT_TRUE(PaintContainedObject(form, QStringLiteral("Report1"), QSize(10, 10)).isNull());
    // An unknown name paints nothing either, just like a name that belongs to a report.
    EXPECT_TRUE(PaintContainedObject(form, QStringLiteral("Nothing"), QSize(10, 10)).isNull());
}

TEST(ReportMethodLists, TheReportOnDesktopPagesOnlyTheLabelAndMemoEverywhere) {
    QStringList names;
    // The last argument selects the web list; for a report that list is empty.
    GetMethodNames(otReport, names, false, true);
    EXPECT_TRUE(names.isEmpty());
    // names was just checked to be empty, so this second call fills it from scratch even if
    // GetMethodNames appends.
    GetMethodNames(otReport, names, false, false);
    EXPECT_EQ(names, (QStringList{"Preview", "Print", "PrinterSetup", "ExportPDFFile", "ExportRichTextFile",
                                  "ExportExcelFile", "ExportTextFile"}));
    for (bool web : {false, true}) {
        QStringList label, memo;
        GetMethodNames(otRepLabel, label, false, web);
        GetMethodNames(otRepMemo, memo, false, web);
        EXPECT_EQ(label, QStringList{"SetCaption"});
        EXPECT_EQ(memo, QStringList{"SetText"});
    }
    QStringList rows;
    GetMethodArguments(rows, otReport, QStringLiteral("ExportPDFFile"), false);
    // Each method's rows start with the receiver row, followed by one row per argument.
    EXPECT_EQ(rows, (QStringList{"vor:~i46~~Report", "sor:~~PDFFileName"}));
    rows.clear();
    GetMethodArguments(rows, otRepMemo, QStringLiteral("SetText"), true);
    EXPECT_EQ(rows, (QStringList{"vor:~i54~~RepMemo", "sor:~~Text"}));
}

// A report over a table object of the page, read from an SQLite file.
TEST_F(PageReports, AReportPrintsTheRecordsOfThePagesTable) {
    const QString file = Path(QStringLiteral("shop.db"));
    MakeSqliteFile(file, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE)",
                          "INSERT INTO customers VALUES (1, 'Ada', 2.5), (2, 'Cy', 10)"});
    // Swaps in a fresh GeneralForm so the connection added here does not stay in the shared one;
    // the saved one is put back at the end.
    auto savedForm = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
    TZxDBConnection* db = &AddSqliteConnection(QStringLiteral("Db"), file);
    ASSERT_TRUE(db->DoOpen(0));
    {
        TPageFormBase designed;
        designed.InitForm(QStringLiteral("Customers"));
        auto table = object(otDBTable, QStringLiteral("Table1"), QRect(0, 0, 24, 24));
        auto& t = static_cast<TZxDBTableBlock&>(*table->Properties);
        t.DatabaseName = QStringLiteral("Db");
        t.Table.TableName = QStringLiteral("customers");
        t.Table.IndexFieldNames = QStringLiteral("id");
        t.DoActive(true, 0);  // stored open: the page opens it
        ASSERT_TRUE(t.Table.Active());
        designed.PanelObject->Objects.push_back(std::move(table));
        auto report = object(otReport, QStringLiteral("Report2"), QRect(0, 0, 794, 1123));
        static_cast<TZxReportBlock&>(*report->Properties).DataSetName = QStringLiteral("Table1");
        auto detail = object(otRepBand, QStringLiteral("Detail1"), QRect(0, 0, 718, 20));
        static_cast<TZxRepBandBlock&>(*detail->Properties).BandType = rbDetail;
        auto name = object(otRepDBText, QStringLiteral("Name1"), QRect(0, 0, 97, 17));
        static_cast<TZxRepDBTextBlock&>(*name->Properties).DataSetName = QStringLiteral("Table1");
        static_cast<TZxRepDBTextBlock&>(*name->Properties).DataField = QStringLiteral("name");
        detail->Objects.push_back(std::move(name));
        auto summary = object(otRepBand, QStringLiteral("Summary1"), QRect(0, 0, 718, 20));
        static_cast<TZxRepBandBlock&>(*summary->Properties).BandType = rbSummary;
        auto sum = object(otRepExpr, QStringLiteral("Sum1"), QRect(0, 0, 97, 17));
        static_cast<TZxRepExprBlock&>(*sum->Properties).DataSetName = QStringLiteral("Table1");
        static_cast<TZxRepExprBlock&>(*sum->Properties).DataFieldName = QStringLiteral("price");
        summary->Objects.push_back(std::move(sum));
        report->Objects.push_back(std::move(detail));
        report->Objects.push_back(std::move(summary));
        designed.PanelObject->Objects.push_back(std::move(report));
        TZentrixForm page;
        TMemoryStream blob(PageBlob(designed));
        ASSERT_TRUE(page.LoadFromStream(blob, false));
        // The table object also acts as a data source on the loaded page, and it comes up active
        // because it was stored open.
        TDataSource* source = page.GetDataSourceFromName(QStringLiteral("Table1"));
        ASSERT_TRUE(source && source->DataSet());
        EXPECT_TRUE(source->DataSet()->Active());
        ExportReportToFile(*page.GetZxObjectFromName(QStringLiteral("Report2")), PageReportContext(page), refCSV,
                           Path(QStringLiteral("customers.csv")));
    }
    // One CSV line for each record's name, in id order, then the summary's sum of price: 2.5 + 10
    // = 12.5.
    EXPECT_EQ(fileText(Path(QStringLiteral("customers.csv"))), QStringLiteral("Ada\r\nCy\r\n12.5\r\n"));
    db->DoClose();
    GeneralForm = std::move(savedForm);
}

TEST_F(PageReports, APageWithoutRoomIsSaidInsteadOfPreviewedOrPrinted) {
    TZxObject* report = form.GetZxObjectFromName(QStringLiteral("Report1"));
    ASSERT_NE(report, nullptr);
    auto& page = static_cast<TZxReportBlock&>(*report->Properties).Page;
    // With left and right margins of 150 and 100, the report's page counts as having no room.
    page.LeftMargin = TExtended::FromDouble(150);
    page.RightMargin = TExtended::FromDouble(100);
    TestDialogs().AllowAny();
    const QString said = QStringLiteral("The report cannot be printed: its margins leave no room on the page.");
    // Preview opens no window and shows the message once.
    Run({Command(ctPreviewPreport, "Report1")});
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_EQ(BoxTexts().count(said), 1);
    Run({Command(ctPrintReport, "Report1", {}, 1)});
    EXPECT_EQ(BoxTexts().count(said), 2);
    // The margin check stops the print before it reaches the printer lookup, so the no-printer
    // error never appears.
    EXPECT_FALSE(BoxTexts().contains(QStringLiteral("There is no printer installed.")));
}
