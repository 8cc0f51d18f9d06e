// The metafile export of a page with texts, a picture, rich text and shapes,
// read back by libwmf: wmf2svg for the texts and their fonts, wmf2gd for the
// picture, compared with our own picture of the page.

#include "report/report_export.h"
#include "report/report_metafile.h"
#include "report/report_painter.h"
#include "tests/model/fixtures.h"
#include "tests/report/report_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
bool runTool(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) return false;
    if (output) *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The share of the rectangle's pixels near the colour.
double shareOf(const QImage& image, const QRect& r, QColor color) {
    int near = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) < 60)
                ++near;
        }
    return all ? double(near) / all : 0;
}
} // namespace

class ReportMetafile : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // a label, a blue picture of 80 x 60 pixels, a green rectangle and rich
        // text with a bold red run, all on the title band
        TZxObject& title = b.Band(rbTitle, 300);
        b.Label(title, "Hello", 0, 0);
        QImage blue(80, 60, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        b.Element<TZxRepImageBlock>(title, 200, 0, 80, 60).Picture.SetGraphic(GraphicFromImage(TGraphicClass::Bitmap, blue));
        auto& shape = b.Element<TZxRepShapeBlock>(title, 400, 0, 100, 50);
        shape.BrushColor = 0x00FF00;  // green, as BGR
        auto& rich = b.Element<TZxRepRichTextBlock>(title, 0, 100, 300, 60);
        rich.Rtf = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                              "\\f0\\fs24 plain {\\b\\cf1 Bold} {\\f1 Fixed}\\par}");
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    TReportBuilder b;
    QTemporaryDir dir;
};

TEST_F(ReportMetafile, LibwmfReadsTextsRichTextRunsAndThePicture) {
    ExportReportToFile(*b.Root, b.Context(), refMetafile, Path("r.wmf"));
    ASSERT_TRUE(QFile::exists(Path("r.wmf")));

    QString out;
    ASSERT_TRUE(runTool("wmf2svg", {"-o", Path("r.svg"), Path("r.wmf")}, &out)) << out.toStdString();
    const QString svg = readText(Path("r.svg"));
    EXPECT_TRUE(svg.contains(">Hello<")) << svg.toStdString();
    // rich text as runs, each with its own font and colour
    for (const char* run : {">plain\\s*<", ">Bold<", ">Fixed<"})
        EXPECT_TRUE(svg.contains(QRegularExpression(run))) << run;
    const QRegularExpression boldRed("<text[^>]*>Bold<");
    const QString boldElement = boldRed.match(svg).captured(0);
    EXPECT_TRUE(boldElement.contains("bold")) << boldElement.toStdString();
    EXPECT_TRUE(boldElement.contains(QRegularExpression("fill:\\s*(red|#ff0000|rgb\\(255,\\s*0,\\s*0\\))", QRegularExpression::CaseInsensitiveOption)))
        << boldElement.toStdString();
    EXPECT_TRUE(QRegularExpression("<text[^>]*Courier[^>]*>Fixed<").match(svg).hasMatch()) << svg.toStdString();

    // the raster libwmf draws shows the picture and the rectangle where ours does
    ASSERT_TRUE(runTool("wmf2gd", {"-t", "png", "-o", Path("r.png"), Path("r.wmf")}, &out)) << out.toStdString();
    QImage theirs(Path("r.png"));
    ASSERT_FALSE(theirs.isNull());
    const auto pages = b.Pages();
    ASSERT_EQ(pages.size(), 1u);
    const double scale = theirs.width() / pages[0].Size.width();
    EXPECT_NEAR(theirs.height() / pages[0].Size.height(), scale, 0.02);
    const QImage ours = RenderReportPage(pages[0], scale);
    // the picture: 60 x 45 points at 200 pixels (150 points) right of the margin
    const auto area = [&](double x, double y, double w, double h) {
        return QRectF(x * scale, y * scale, w * scale, h * scale).toAlignedRect().adjusted(2, 2, -2, -2);
    };
    const double margin = 28.35;
    const QRect picture = area(margin + 150, margin + 0.75, 60, 45);
    const QRect rectangle = area(margin + 300, margin + 0.75, 75, 37.5);
    for (const QImage* image : {&ours, static_cast<const QImage*>(&theirs)}) {
        SCOPED_TRACE(image == &ours ? "ours" : "libwmf");
        const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(shareOf(rgb, picture, QColor(0, 0, 255)), 0.9);
        EXPECT_GT(shareOf(rgb, rectangle, QColor(0, 255, 0)), 0.9);
        // nothing blue outside the picture
        EXPECT_LT(shareOf(rgb, picture.translated(picture.width() + 10, 0), QColor(0, 0, 255)), 0.05);
    }
    if (QDir().mkpath(QuellScreenshotDir())) theirs.save(QuellScreenshotDir() + "/report_metafile_libwmf.png");
}

TEST_F(ReportMetafile, PicturesAreClippedToTheirElementAndTextKeepsItsCodePage) {
    // a picture larger than its element, centred: only the middle shows
    TReportPage page;
    page.Size = QSizeF(200, 200);
    TReportItem picture;
    picture.Kind = TReportItemKind::Picture;
    picture.Rect = QRectF(10, 10, 30, 30);
    picture.Center = true;
    QImage halves(80, 80, QImage::Format_ARGB32);
    halves.fill(Qt::transparent);  // transparent shows the paper
    for (int y = 0; y < 80; ++y)
        for (int x = 40; x < 80; ++x) halves.setPixelColor(x, y, Qt::red);
    picture.Picture = halves;
    page.Items.push_back(picture);
    TReportItem text;
    text.Kind = TReportItemKind::Text;
    text.Rect = QRectF(10, 100, 150, 20);
    text.Text = QStringLiteral("Caf\u00e9 \u20ac5 \u4e2d");
    page.Items.push_back(text);
    const QByteArray wmf = ReportPageToWmf(page);
    // one stretched bitmap of the 40 x 40 pixels that show, 24 bits, bottom-up
    const int at = wmf.indexOf(QByteArray::fromHex("430f"));
    ASSERT_GT(at, 0);
    const auto word = [&](int offset) {
        return int(uint8_t(wmf[at + offset])) | (int(uint8_t(wmf[at + offset + 1])) << 8);
    };
    EXPECT_EQ(word(2), 0x0020);  // SRCCOPY
    EXPECT_EQ(word(4), 0x00CC);
    EXPECT_EQ(word(8), 40);   // source height
    EXPECT_EQ(word(10), 40);  // source width
    EXPECT_EQ(word(16), 600);  // destination height in twips
    EXPECT_EQ(word(18), 600);
    EXPECT_EQ(word(20), 200);  // top
    EXPECT_EQ(word(22), 200);  // left
    EXPECT_EQ(word(24), 40);   // BITMAPINFOHEADER size
    EXPECT_EQ(word(28), 40);   // width
    EXPECT_EQ(word(32), 40);   // height: bottom-up
    EXPECT_EQ(word(36), 1);    // planes
    EXPECT_EQ(word(38), 24);   // bits
    // the first stored row is the bottom one: white on the left, red on the right (BGR)
    const int bits = at + 24 + 40;
    EXPECT_EQ(wmf.mid(bits, 3), QByteArray::fromHex("ffffff"));
    EXPECT_EQ(wmf.mid(bits + 19 * 3, 3), QByteArray::fromHex("ffffff"));
    // the picture shows pixels 20..59 of 80: the middle, half white, half red
    EXPECT_EQ(wmf.mid(bits + 20 * 3, 3), QByteArray::fromHex("0000ff"));
    EXPECT_EQ(wmf.mid(bits + 39 * 3, 3), QByteArray::fromHex("0000ff"));
    // Western text in code page 1252, a character outside it in a run of a
    // character set that holds it (Japanese, code page 932)
    EXPECT_TRUE(wmf.contains(QByteArray("Caf\xe9 \x80" "5 ")));
    EXPECT_TRUE(wmf.contains(QByteArray("\x92\x86")));
    EXPECT_FALSE(wmf.contains(QByteArray("5 ?")));
}

// An empty report that is not printed when empty gives no page in any format.
TEST_F(ReportMetafile, AnEmptyReportThatIsNotPrintedExportsNoPage) {
    b.Sources["T"] = Numbers(0);
    b.Report().DataSetName = "T";
    b.Report().PrintIfEmpty = false;
    for (int filter : {refPDF, refMetafile, refText, refCSV, refRichText, refExcel})
        ExportReportToFile(*b.Root, b.Context(), filter, Path("empty." + ReportExportExtension(filter)));
    EXPECT_FALSE(QFile::exists(Path("empty.pdf")));
    EXPECT_FALSE(QFile::exists(Path("empty.wmf")));
    EXPECT_TRUE(readText(Path("empty.txt")).isEmpty() && QFile::exists(Path("empty.txt")));
    EXPECT_TRUE(readText(Path("empty.csv")).isEmpty() && QFile::exists(Path("empty.csv")));
    EXPECT_TRUE(readText(Path("empty.rtf")).startsWith("{\\rtf1"));
    QString out;
    ASSERT_TRUE(runTool("/usr/bin/python3",
                        {"-c", "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                               "print([(s.name, s.nrows) for s in b.sheets()])\n",
                         Path("empty.xls")},
                        &out))
        << out.toStdString();
    EXPECT_EQ(out, "[('Sheet1', 0)]\n");
    // with PrintIfEmpty the title still prints
    b.Report().PrintIfEmpty = true;
    ExportReportToFile(*b.Root, b.Context(), refMetafile, Path("title.wmf"));
    EXPECT_TRUE(QFile::exists(Path("title.wmf")));
}
