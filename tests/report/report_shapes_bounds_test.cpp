// Shapes' hatches and pen modes, elements cut at the edges of their band, a
// page without room, and line breaks in rich text: in our own picture of the
// page and read back by other programs (pdftoppm for PDF, libwmf's wmf2gd for
// metafiles, unrtf for rich text).

#include "report/report_export.h"
#include "report/report_painter.h"
#include "platform/exceptions.h"
#include "platform/metafile.h"
#include "platform/rtf.h"
#include "tests/model/fixtures.h"
#include "tests/report/outside_reader.h"
#include "tests/report/report_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

namespace {
// How many pixels of the rectangle are near the colour.
int countNear(const QImage& image, const QRect& r, QColor color) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int near = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!rgb.rect().contains(x, y)) continue;
            const QColor c = rgb.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) < 60)
                ++near;
        }
    return near;
}

// How many pixels of the rectangle show the red of a hatch line, whole or
// smoothed at its edges.
int countReddish(const QImage& image, const QRect& r) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (rgb.rect().contains(x, y) && qRed(rgb.pixel(x, y)) > 200 && qGreen(rgb.pixel(x, y)) < 200) ++n;
    return n;
}

void saveShot(const QImage& image, const QString& name) {
    if (QDir().mkpath(QuellScreenshotDir())) image.save(QuellScreenshotDir() + u'/' + name);
}

constexpr double kMargin = 28.35;  // the default 10 mm margins, in points
} // namespace

class ReportShapeLooks : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The page as our painter, pdftoppm and wmf2gd draw it, and the metafile
    // as our own metafile player draws it, at one pixel per point. libwmf
    // draws no drawing modes: without it for pen modes.
    std::vector<std::pair<QString, QImage>> Drawn(const QString& stem, bool libwmf = true) {
        std::vector<std::pair<QString, QImage>> out;
        const auto pages = b.Pages();
        EXPECT_EQ(pages.size(), 1u);
        if (pages.empty()) return out;
        out.emplace_back("ours", RenderReportPage(pages[0], 1.0));
        ExportReportToFile(*b.Root, b.Context(), refPDF, Path(stem + ".pdf"));
        RunOutsideReader("pdftoppm", {"-r", "72", "-png", "-singlefile", Path(stem + ".pdf"), Path(stem + "-pdf")});
        out.emplace_back("pdf", QImage(Path(stem + "-pdf.png")));
        ExportReportToFile(*b.Root, b.Context(), refMetafile, Path(stem + ".wmf"));
        QFile file(Path(stem + ".wmf"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        out.emplace_back("wmf-played", RenderMetafile(file.readAll(), pages[0].Size.toSize()));
        if (libwmf) {
            RunOutsideReader("wmf2gd", {"-t", "png", "-o", Path(stem + "-wmf.png"), Path(stem + ".wmf")});
            QImage wmf(Path(stem + "-wmf.png"));
            // libwmf sizes its picture by its own rule: brought to a point a pixel
            if (!wmf.isNull()) wmf = wmf.scaled(pages[0].Size.toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            out.emplace_back("wmf", wmf);
        }
        for (const auto& [name, image] : out) saveShot(image, "report_" + stem + "_" + name + ".png");
        return out;
    }
    // A rectangle well inside an element placed at stored pixels.
    static QRect Inside(int left, int top, int width, int height) {
        return QRectF(kMargin + left * 0.75, kMargin + top * 0.75, width * 0.75, height * 0.75)
            .toAlignedRect()
            .adjusted(3, 3, -3, -3);
    }
    TReportBuilder b;
    QTemporaryDir dir;
};

TEST_F(ReportShapeLooks, HatchesDrawLinesAndLeaveTheGround) {
    TZxObject& title = b.Band(rbTitle, 200);
    auto& solid = b.Element<TZxRepShapeBlock>(title, 0, 0, 120, 120);
    solid.BrushColor = 0x0000FF;  // red, as BGR
    auto& cross = b.Element<TZxRepShapeBlock>(title, 200, 0, 120, 120);
    cross.BrushColor = 0x0000FF;
    cross.BrushStyle = rbsCross;
    cross.PenStyle = rpsClear;
    auto& diagonal = b.Element<TZxRepShapeBlock>(title, 400, 0, 120, 120);
    diagonal.BrushColor = 0x0000FF;
    diagonal.BrushStyle = rbsFDiagonal;
    diagonal.PenStyle = rpsClear;
    for (const auto& [name, image] : Drawn("hatch")) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(image.isNull());
        const QRect s = Inside(0, 0, 120, 120), c = Inside(200, 0, 120, 120), d = Inside(400, 0, 120, 120);
        const int all = s.width() * s.height();
        EXPECT_GT(countNear(image, s, Qt::red), all * 9 / 10);
        // hatches: red lines on the white paper, the paper the larger part
        for (const QRect& r : {c, d}) {
            EXPECT_GT(countReddish(image, r), all / 20);
            EXPECT_GT(countNear(image, r, Qt::white), all / 2);
        }
        // a forward diagonal runs from the top left to the bottom right: along
        // it the pixels repeat
        if (name == "ours") {
            int same = 0;
            for (int k = 0; k < 20; ++k) same += image.pixel(d.left() + k, d.top() + k) == image.pixel(d.left(), d.top());
            EXPECT_EQ(same, 20);
        }
    }
}

TEST_F(ReportShapeLooks, PenModesCombineWithWhatLiesUnder) {
    // a blue band, and on it white rectangles: copied, xor-ed (blue xor white
    // is yellow), inverting what is under, and drawing nothing
    TZxObject& title = b.Band(rbTitle, 200);
    b.BandBlock(title).Color = 0xFF0000;  // blue, as BGR
    const std::pair<uint8_t, QColor> modes[] = {
        {rpmCopy, Qt::white}, {rpmXor, Qt::yellow}, {rpmNot, Qt::yellow}, {rpmNop, Qt::blue}, {rpmMask, Qt::blue}};
    int left = 0;
    for (const auto& [mode, color] : modes) {
        auto& shape = b.Element<TZxRepShapeBlock>(title, left, 0, 100, 100);
        shape.BrushColor = clWhite;
        shape.PenColor = clWhite;
        shape.PenMode = mode;
        left += 140;
    }
    for (const auto& [name, image] : Drawn("penmode", false)) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(image.isNull());
        left = 0;
        for (const auto& [mode, color] : modes) {
            const QRect r = Inside(left, 0, 100, 100);
            EXPECT_GT(countNear(image, r, color), r.width() * r.height() * 9 / 10) << int(mode);
            left += 140;
        }
    }
}

class ReportBounds : public ReportShapeLooks {};

TEST_F(ReportBounds, ABandOfHeightZeroIsAsTallAsItsElementsInEveryFormat) {
    // a title of height 0 holding a red rectangle and a text, over a detail band
    TZxObject& title = b.Band(rbTitle, 0);
    b.Element<TZxRepShapeBlock>(title, 0, 0, 200, 60).BrushColor = 0x0000FF;
    b.Label(title, "Hidden", 300, 0);
    b.Label(b.Band(rbDetail, 80), "Shown", 300, 40);
    for (const auto& [name, image] : Drawn("zero")) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(image.isNull());
        const QRect shape = Inside(0, 0, 200, 60);
        EXPECT_GT(countNear(image, shape, Qt::red), shape.width() * shape.height() * 9 / 10);
    }
    // the text formats keep the band's text as well
    ExportReportToFile(*b.Root, b.Context(), refText, Path("zero.txt"));
    QFile text(Path("zero.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray bytes = text.readAll();
    EXPECT_TRUE(bytes.contains("Hidden") && bytes.contains("Shown")) << bytes.constData();
    // an element reaching below its band is cut at the band's edge
    b.Root->Objects[0]->Height = 20;
    const QImage cut = RenderReportPage(b.Pages()[0], 1.0);
    EXPECT_GT(countNear(cut, Inside(0, 0, 200, 20), Qt::red), 0);
    EXPECT_EQ(countNear(cut, Inside(0, 24, 200, 36), Qt::red), 0);
}

TEST_F(ReportBounds, APageWithoutRoomIsAnErrorAndWritesNoFile) {
    b.Label(b.Band(rbTitle, 40), "T");
    const auto expectRefused = [&](const QString& why) {
        for (int filter : {refPDF, refRichText, refExcel, refText, refMetafile, refCSV}) {
            const QString name = Path(QStringLiteral("none.%1").arg(ReportExportExtension(filter)));
            try {
                ExportReportToFile(*b.Root, b.Context(), filter, name);
                ADD_FAILURE() << "no error for " << filter;
            } catch (const EInvalidOperation& e) {
                EXPECT_EQ(e.Message, why);
            }
            EXPECT_FALSE(QFile::exists(name)) << filter;
        }
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    };
    // a custom paper of width 0
    b.Report().Page.PaperSize = rpCustom;
    b.Report().Page.Width = TExtended::FromDouble(0);
    b.Report().Page.Length = TExtended::FromDouble(100);
    expectRefused("The report cannot be printed: its paper size is 0.");
    // margins that cover an A4 page
    b.Report().Page.PaperSize = rpA4;
    b.Report().Page.LeftMargin = TExtended::FromDouble(150);
    b.Report().Page.RightMargin = TExtended::FromDouble(70);
    expectRefused("The report cannot be printed: its margins leave no room on the page.");
    // with room it exports
    b.Report().Page.RightMargin = TExtended::FromDouble(10);
    ExportReportToFile(*b.Root, b.Context(), refPDF, Path("some.pdf"));
    EXPECT_TRUE(QFile::exists(Path("some.pdf")));
}

TEST_F(ReportBounds, ALineBreakInAFieldStaysInsideTheBandsParagraph) {
    TZxObject& detail = b.Band(rbDetail, 40);
    b.Label(detail, "Left", 0, 0);
    b.Element<TZxRepMemoBlock>(detail, 200, 0, 200, 40).Lines = QStringList{"first", "second"};
    b.Label(b.Band(rbSummary, 20), "End");
    ExportReportToFile(*b.Root, b.Context(), refRichText, Path("r.rtf"));
    QFile file(Path("r.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    // two paragraphs: the detail band with its line break, and the summary
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(rtf, doc));
    EXPECT_EQ(doc.blockCount(), 2) << rtf.constData();
    EXPECT_EQ(doc.begin().text(), QStringLiteral("Left\tfirst") + QChar::LineSeparator + QStringLiteral("second"));
    EXPECT_TRUE(rtf.contains("\\line")) << rtf.constData();
    // unrtf reads the fields in order, the break between the memo's lines
    const QString text = RunOutsideReader("unrtf", {"--text", "--nopict", Path("r.rtf")});
    EXPECT_TRUE(text.contains(QRegularExpression("Left\\s+first\\n\\s*second\\n\\s*End"))) << text.toStdString();
}
