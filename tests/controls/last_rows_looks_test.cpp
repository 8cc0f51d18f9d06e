// Looks and stored settings that the controls drew or applied otherwise than
// stored: a vertical track bar's direction, report columns, an auto-sized
// stretched image, a spin edit without border, an opaque fading label, the
// picker's own format letters, the PDF reader's border, the DB memo and rich
// text without AutoDisplay; and a page whose object fails to load.

#include "controls/data_aware_controls.h"
#include "controls/fading_controls.h"
#include "controls/image_controls.h"
#include "controls/media_controls.h"
#include "controls/range_controls.h"
#include "controls/text_entry_controls.h"
#include "controls/view_controls.h"
#include "model/globals.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/panel.h"
#include "model/kinds/range.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/views.h"
#include "platform/datetime.h"
#include "platform/picker_format.h"
#include "tests/controls/container_fixture.h"
#include "tests/controls/data_controls_fixture.h"
#include "tests/support/test_paths.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

namespace {
// Grabs the widget as shown, saves it as last_rows_<name>.png in the screenshot directory, and
// returns the grabbed image for pixel checks.
QImage Shot(QWidget& w, const QString& name) {
    const QImage img = w.grab().toImage();
    img.save(QuellScreenshotDir() + QStringLiteral("/last_rows_%1.png").arg(name));
    return img;
}

// The rows in which two pictures of one size differ.
std::vector<int> RowsThatDiffer(const QImage& a, const QImage& b) {
    // Stops scanning a row at its first differing pixel, so each row is listed at most once, in
    // ascending order. Only the overlap of the two sizes is compared.
    std::vector<int> rows;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Counts pixels whose grey value is below 110 inside r. Both edges of the rectangle are included.
int DarkIn(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 110;
    return n;
}

QImage Filled(int w, int h, const QColor& c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}
} // namespace

class LastRowsLooks : public ContainerTest {
protected:
    // The page is shown before each test, so grabs reflect laid-out, visible controls.
    void SetUp() override {
        ContainerTest::SetUp();
        page.resize(420, 260);
        page.show();
    }
};

// Two bars identical except for the thumb are compared. The rows where they differ are the thumb.
// With Position at Min = 0, the last of those rows must be above row 80, half of the 160-pixel
// height.
TEST_F(LastRowsLooks, AVerticalTrackBarHasMinAtTheTop) {
    const auto bar = [&](bool thumb) {
        auto stored = Object<TZxTrackBarBlock>(QStringLiteral("T"), {0, 0, 45, 160}, alNone, [&](auto& b) {
            b.Orientation = trVertical;
            b.Min = 0;
            b.Max = 10;
            b.Position = 0;
            b.TickStyle = tsNone;
            b.SliderVisible = thumb;
        });
        return Load(*stored);
    };
    auto with = bar(true), without = bar(false);
    const QImage shown = Shot(*WidgetOf(*with), QStringLiteral("vertical_track"));
    const std::vector<int> thumbRows = RowsThatDiffer(shown, WidgetOf(*without)->grab().toImage());
    ASSERT_FALSE(thumbRows.empty());
    EXPECT_LT(thumbRows.back(), 160 / 2) << "the thumb at Min stands in the upper half";
    // Down moves it towards Max
    auto& track = ControlOf<TZxTrackBar>(*with);
    track.setFocus();
    // Key Down must raise the value from 0 to 1, moving it toward Max in line with the thumb's
    // direction.
    QTest::keyClick(&track, Qt::Key_Down);
    EXPECT_EQ(track.value(), 1);
}

TEST_F(LastRowsLooks, ReportColumnsAlignTheirTextsAndKeepTheirWidths) {
    // Each column tests one rule. "Right" is right-aligned text in 150 pixels. "Fill" is AutoSize.
    // "Least" has width 10 raised to MinWidth 60. "M" has width 500 capped at MaxWidth 40 and
    // shows image 0 in its header.
    auto stored = Object<TZxListViewBlock>(QStringLiteral("L"), {0, 0, 400, 120}, alNone, [](auto& b) {
        b.ViewStyle = vsReport;
        b.Font.Color = clBlack;
        TListColumn right;
        right.Caption = QStringLiteral("Right");
        right.Alignment = caRight;
        right.Width = 150;
        TListColumn fill;
        fill.Caption = QStringLiteral("Fill");
        fill.AutoSize = true;
        TListColumn least;
        least.Caption = QStringLiteral("Least");
        least.Width = 10;
        least.MinWidth = 60;
        TListColumn most;
        most.Caption = QStringLiteral("M");
        most.Width = 500;
        most.MaxWidth = 40;
        most.ImageIndex = 0;
        b.Columns = {right, fill, least, most};
        TListViewItem item;
        item.Caption = QStringLiteral("WW");
        // Sub-item texts are separated by CR LF pairs.
        item.SubItems = QStringLiteral("a\r\nb\r\nc\r\n");
        b.Items = {item};
    });
    auto loaded = Load(*stored);
    auto& list = ControlOf<TZxListView>(*loaded);
    TImageList pictures;
    pictures.Images = {Filled(16, 16, Qt::red)};
    // The image list is attached after loading. The red 16 x 16 picture is what the header scan
    // below looks for.
    list.UseImageList(pictures);
    auto& report = static_cast<QTreeView&>(list.View());
    const QImage img = Shot(list, QStringLiteral("report_columns"));

    EXPECT_EQ(report.columnWidth(2), 60) << "MinWidth";
    EXPECT_EQ(report.columnWidth(3), 40) << "MaxWidth";
    // The AutoSize column takes whatever the viewport leaves after the three fixed widths.
    EXPECT_EQ(report.columnWidth(1), report.viewport()->width() - 150 - 60 - 40) << "AutoSize fills the rest";
    // the item's text at the right of its 150 pixels, nothing at the left
    const QRect cell = report.visualRect(report.model()->index(0, 0));
    const QPoint at = report.viewport()->mapTo(&list, cell.topLeft());
    // The first cell is 150 wide. Dark text must appear in its right part, x 110 to 147, and none
    // in its left 100 pixels.
    EXPECT_GT(DarkIn(img, QRect(at.x() + 110, at.y(), 38, cell.height())), 0);
    EXPECT_EQ(DarkIn(img, QRect(at.x(), at.y(), 100, cell.height())), 0);
    // the fourth column's header shows picture 0
    const int x = report.header()->sectionViewportPosition(3) + report.header()->mapTo(&list, QPoint()).x();
    int red = 0;
    for (int y = 0; y < report.header()->height(); ++y)
        for (int dx = 0; dx < 40; ++dx) red += img.pixelColor(x + dx, y + report.header()->mapTo(&list, QPoint()).y()) == QColor(Qt::red);
    EXPECT_GT(red, 20);
    // a wider report gives the room to the AutoSize column
    list.resize(500, 120);
    QApplication::processEvents();
    EXPECT_EQ(report.columnWidth(1), report.viewport()->width() - 150 - 60 - 40);
}

// AutoSize must win over Stretch: the control takes the picture's 30 x 20 rather than the stored
// 120 x 90. The pixel at (5 + 29, 5 + 19) is the picture's last pixel on the page. The pixel at
// (45, 35) lies outside it.
TEST_F(LastRowsLooks, AnAutoSizedStretchedImageKeepsThePicturesSize) {
    QImage picture = Filled(30, 20, Qt::blue);
    auto stored = Object<TZxImageBlock>(QStringLiteral("I"), {5, 5, 120, 90}, alNone, [&](auto& b) {
        b.Picture = TPicture(GraphicFromImage(TGraphicClass::PngImage, picture));
        b.AutoSize = true;
        b.Stretch = true;
    });
    auto loaded = Load(*stored);
    QWidget* image = WidgetOf(*loaded);
    const QImage img = Shot(page, QStringLiteral("image_autosize"));
    EXPECT_EQ(image->size(), QSize(30, 20));
    EXPECT_EQ(img.pixelColor(5 + 29, 5 + 19), QColor(Qt::blue));
    EXPECT_NE(img.pixelColor(5 + 40, 5 + 30), QColor(Qt::blue)) << "not stretched to the stored size";
}

TEST_F(LastRowsLooks, ASpinEditWithoutBorderDrawsNoFrame) {
    const auto spin = [&](TBorderStyle border) {
        auto stored = Object<TZxSpinEditBlock>(QStringLiteral("S"), {0, 0, 100, 26}, alNone, [&](auto& b) {
            b.BorderStyle = border;
            b.Color = clWhite;
            // Without AutoSize the control keeps the stored height of 26, so y = 25 is its bottom
            // row.
            b.AutoSize = false;  // the stored height as it stands
        });
        return Load(*stored);
    };
    auto framed = spin(bsSingle), bare = spin(bsNone);
    const QImage withFrame = Shot(*WidgetOf(*framed), QStringLiteral("spin_framed"));
    const QImage without = Shot(*WidgetOf(*bare), QStringLiteral("spin_bare"));
    EXPECT_NE(withFrame.pixelColor(0, 13), QColor(Qt::white));
    // With bsNone, the middle of the left edge, the top row and the bottom row must all show the
    // white fill colour.
    for (const QPoint p : {QPoint(0, 13), QPoint(30, 0), QPoint(30, 25)})
        EXPECT_EQ(without.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
}

TEST_F(LastRowsLooks, AnOpaqueFadingLabelPaintsItsParentsColour) {
    const auto panelWithLabel = [&](bool transparent) {
        // The panel's colour is red with a left-to-right gradient to blue. An opaque label must
        // paint plain red, the panel's stored Color. A transparent one lets the gradient show.
        auto panel = Object<TZxPanelBlock>(QStringLiteral("P"), {0, 0, 200, 60}, alNone, [](auto& b) {
            b.Color = RGB(255, 0, 0);
            b.Back.GradientStyle = gsLeftRight;
            b.Back.GradientColor = RGB(0, 0, 255);
            b.Back.Caption.clear();
            b.Back.Border = pbbNone;
        });
        panel->Objects.push_back(Object<TZxLabelBlock>(QStringLiteral("L"), {60, 10, 80, 30}, alNone, [&](auto& b) {
            b.Transparent = transparent;
            b.Caption.clear();
        }));
        return Load(*panel);
    };
    auto opaque = panelWithLabel(false), clear = panelWithLabel(true);
    const QImage ground = Shot(*WidgetOf(*opaque), QStringLiteral("fade_label_opaque"));
    const QImage through = WidgetOf(*clear)->grab().toImage();
    // All three points lie inside the label's rectangle, x 60 to 139 and y 10 to 39.
    for (const QPoint p : {QPoint(61, 11), QPoint(100, 25), QPoint(138, 38)}) {
        EXPECT_EQ(ground.pixelColor(p), QColor(255, 0, 0)) << p.x();
        EXPECT_NE(through.pixelColor(p), QColor(255, 0, 0)) << "the gradient shows through a transparent one";
    }
}

TEST_F(LastRowsLooks, ThePickerShowsItsFormatLetterForLetter) {
    const QDateTime at(QDate(2026, 3, 4), QTime(15, 7, 9));
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {
        {"h:mm:ss t", "3:07:09 P"}, {"hh:mm tt", "03:07 PM"}, {"h:mm", "3:07"},     {"HH:mm", "15:07"},
        {"dgd", "44"},              {"d''d", "44"},           {"''''", "'"},        {"'o''clock' h", "o'clock 3"},
        {"dd/MM/yyyy", "04/03/2026"}, {"dddd, MMMM d", "Wednesday, March 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(PickerFormatText(QString::fromLatin1(c.format), at, QLocale::c()), QString::fromLatin1(c.shown));
    }
    // a literal apostrophe comes out once in the Qt form too
    EXPECT_EQ(QLocale::c().toString(at, PickerFormatToQt(QStringLiteral("''''"))), QStringLiteral("'"));
    EXPECT_EQ(QLocale::c().toString(at, PickerFormatToQt(QStringLiteral("'''a'"))), QStringLiteral("'a"));

    auto stored = Object<TZxDateTimePickerBlock>(QStringLiteral("P"), {0, 0, 160, 24}, alNone, [](auto& b) {
        b.Format = QStringLiteral("h:mm t");
        b.SetNow = false;
        b.DateTime = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 4), QTime(15, 7, 9)));
    });
    auto loaded = Load(*stored);
    auto& picker = ControlOf<TZxDateTimePicker>(*loaded);
    // After the locale change, the same value is set again before the line edit's text is read.
    // The expected single-letter P comes from the C locale's PM.
    picker.setLocale(QLocale::c());
    picker.setDateTime(picker.dateTime());
    Shot(picker, QStringLiteral("picker_letters"));
    EXPECT_EQ(picker.findChild<QLineEdit*>()->text(), QStringLiteral("3:07 P"));
}

TEST_F(LastRowsLooks, ThePdfReadersBorderIsAlikeOnTheSurfaceAndInThePlayer) {
    QImage shots[2];
    // The reader is loaded once on the design surface and once as in the player. shots[designer]
    // stores the player shot at index 0 and the surface shot at index 1.
    for (const bool designer : {true, false}) {
        IsDesigner = designer;
        IsTestRun = false;
        auto stored = Object<TZxPDFReaderBlock>(QStringLiteral("R"), {0, 0, 160, 100}, alNone, [](auto& b) {
            b.Color = 0x00FF00;
            b.BorderStyle = bsSingle;
        });
        auto loaded = Load(*stored);
        auto& reader = ControlOf<TZxPDFReader>(*loaded);
        if (!designer) {
            ASSERT_TRUE(reader.HasReaderControl());
        }
        shots[designer] = Shot(reader, designer ? QStringLiteral("pdf_border_surface") : QStringLiteral("pdf_border_player"));
    }
    // Restores the global, so later tests do not run in designer mode.
    IsDesigner = false;
    // In both shots the border must be one black pixel at x = 0 and y = 0, with the green fill
    // starting right inside it.
    for (const QImage& img : shots) {
        EXPECT_EQ(img.pixelColor(0, 50), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(80, 0), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(1, 50), QColor(0, 255, 0));
        EXPECT_EQ(img.pixelColor(80, 1), QColor(0, 255, 0));
    }
}

class LastRowsLoading : public ContainerTest {};

// Inner holds a good edit and a calendar whose date fails when read. The checks expect Outer to
// keep only Inner, and Inner to keep only Good. Both records stay attached to their controls'
// widgets. No month calendar control is left anywhere on the page.
TEST_F(LastRowsLoading, AContainerKeepsTheChildrenThatLoadedAndWhatFailedIsFreed) {
    auto outer = Object<TZxPanelBlock>(QStringLiteral("Outer"), {0, 0, 300, 200});
    auto inner = Object<TZxPanelBlock>(QStringLiteral("Inner"), {10, 10, 200, 150});
    inner->Objects.push_back(Object<TZxEditBlock>(QStringLiteral("Good"), {5, 5, 80, 22}));
    // a date no calendar holds: the block fails when it is read
    inner->Objects.push_back(
        Object<TZxMonthCalendarBlock>(QStringLiteral("Bad"), {5, 40, 180, 100}, alNone, [](auto& b) { b.Date = 1e12; }));
    outer->Objects.push_back(std::move(inner));
    outer->Objects.push_back(Object<TZxEditBlock>(QStringLiteral("After"), {220, 5, 60, 22}));
    // Lets the error dialogs raised by the failed load pass instead of failing the test.
    TestDialogs().AllowAny();
    auto loaded = Load(*outer, false, false);

    // Only one record remains under Outer, so the After edit, which follows Inner, is not among
    // the loaded objects.
    ASSERT_EQ(loaded->Objects.size(), 1u) << "the container stays attached";
    const TZxObject& kept = *loaded->Objects[0];
    EXPECT_EQ(kept.ObjectName, QStringLiteral("Inner"));
    ASSERT_EQ(kept.Objects.size(), 1u);
    EXPECT_EQ(kept.Objects[0]->ObjectName, QStringLiteral("Good"));
    EXPECT_TRUE(WidgetOf(kept)->isAncestorOf(WidgetOf(*kept.Objects[0])));
    EXPECT_TRUE(WidgetOf(*loaded)->isAncestorOf(WidgetOf(kept)));
    // the failed object's control went with its record
    EXPECT_TRUE(page.findChildren<TZxMonthCalendar*>().isEmpty());
}

class LastRowsData : public DataControlTest {
protected:
    // Adds a memo column with text for row 1 only. The Items dataset is reopened and bound to the
    // source again, so the new column is visible.
    void SetUp() override {
        DataControlTest::SetUp();
        Exec(QStringLiteral("ALTER TABLE items ADD COLUMN notes MEMO"));
        Exec(QStringLiteral("UPDATE items SET notes = 'Long text of Ada' WHERE id = 1"));
        Items = Table(QStringLiteral("items"));
        ItemsSource.SetDataSet(Items.get());
    }
};

// Without AutoDisplay the memo shows the field name in parentheses. Typing into it and forcing an
// update and a Post must leave the database value unchanged. A double click loads the real text
// and makes it editable. Moving to another record returns to the name.
TEST_F(LastRowsData, AMemoWithoutAutoDisplayWaitsAndNeverWritesTheName) {
    TZxDBMemoBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("notes");
    b.AutoDisplay = false;
    auto object = Load(otDBMemo, b, {0, 0, 160, 60});
    auto& memo = ControlOf<TZxDBMemo>(*object);
    Bind(&memo);
    Shot(memo, QStringLiteral("db_memo_waiting"));
    EXPECT_FALSE(memo.MemoLoaded());
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("(notes)"));
    // typing into the name changes nothing, and nothing reaches the field
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("xyz"));
    memo.Link.Modified();
    memo.Link.UpdateRecord();
    Items->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT notes FROM items WHERE id = 1")).toString(), QStringLiteral("Long text of Ada"));
    // a double click loads the text, which can then be edited
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(memo.MemoLoaded());
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Long text of Ada"));
    EXPECT_FALSE(memo.isReadOnly());
    Items->Next();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("(notes)"));

    TZxDBRichTextBlock rich;
    rich.DataSetName = QStringLiteral("Items");
    rich.DataField = QStringLiteral("notes");
    rich.AutoDisplay = false;
    // The memo test left the dataset on the next record. First brings it back to row 1, which
    // holds the text.
    Items->First();
    auto richObject = Load(otDBRichText, rich, {0, 0, 160, 60});
    auto& richText = ControlOf<TZxDBRichText>(*richObject);
    Bind(&richText);
    EXPECT_FALSE(richText.MemoLoaded());
    EXPECT_EQ(richText.toPlainText(), QStringLiteral("(notes)"));
    richText.setFocus();
    // Return is the other way to load the text, checked here on the rich text control.
    QTest::keyClick(&richText, Qt::Key_Return);
    EXPECT_TRUE(richText.MemoLoaded());
    EXPECT_EQ(richText.toPlainText(), QStringLiteral("Long text of Ada"));
}

// The name of row 1 is "Ada". Right-justified in 160 pixels, it leaves the left 100 pixels free of
// dark pixels. Typing five more letters stops at MaxLength 5, giving "Adabc".
TEST_F(LastRowsData, AMemoAlignsItsTextAndKeepsItsMaxLength) {
    TZxDBMemoBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("name");
    b.Alignment = taRightJustify;
    b.MaxLength = 5;
    b.Color = clWhite;
    b.Font.Color = clBlack;
    b.BorderStyle = bsNone;
    auto object = Load(otDBMemo, b, {0, 0, 160, 40});
    auto& memo = ControlOf<TZxDBMemo>(*object);
    Bind(&memo);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ada"));
    const QImage img = Shot(memo, QStringLiteral("db_memo_right"));
    EXPECT_EQ(DarkIn(img, QRect(0, 0, 100, 30)), 0);
    EXPECT_GT(DarkIn(img, QRect(110, 0, 50, 30)), 0);
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("bcdef"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Adabc"));
}
