// Looks that used to lose or hide what a page stores: the check box and
// radio button faces on dark colours, captions left of the box and wrapped,
// a lone radio button clicked again, one-line drop-down boxes, the
// date-time picker's own format letters and disabled objects on the design
// surface, the track bar's thumb and border, the scroll bar's page, hot
// tracking in list views, the PDF reader's colour and image lists shared with
// the views.

#include "controls/choice_controls.h"
#include "controls/data_aware_controls.h"
#include "controls/media_controls.h"
#include "controls/timer_image_list_controls.h"
#include "controls/text_entry_controls.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/media.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/range.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/views.h"
#include "controls/range_controls.h"
#include "controls/view_controls.h"
#include "platform/colors.h"
#include "platform/picker_format.h"
#include "tests/controls/container_fixture.h"
#include "tests/support/test_paths.h"

#include "model/globals.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace {
// The share of the pixels of a column range that are darker than mid grey.
int DarkPixels(const QImage& img, int x0, int x1, int y0, int y1) {
    // The result is a count of pixels with qGray below 100 in the half-open box x0..x1, y0..y1.
    // Callers only compare it with zero.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}
} // namespace

class CommandsSettingsLooks : public ContainerTest {};

TEST_F(CommandsSettingsLooks, CheckAndRadioFacesStayWhiteOnABlackControl) {
    // The same 120 x 20 block on clBlack is checked for the plain check box, the radio button and
    // the data-aware check box.
    for (const TObjectType kind : {otCheckBox, otRadioButton, otDBCheckBox}) {
        SCOPED_TRACE(ObjectTypeName(kind).toStdString());
        std::unique_ptr<TZxObject> stored;
        if (kind == otCheckBox)
            stored = Object<TZxCheckBoxBlock>(QStringLiteral("C"), {0, 0, 120, 20}, alNone, [](auto& b) { b.Color = clBlack; });
        else if (kind == otRadioButton)
            stored = Object<TZxRadioButtonBlock>(QStringLiteral("C"), {0, 0, 120, 20}, alNone, [](auto& b) { b.Color = clBlack; });
        else
            stored = Object<TZxDBCheckBoxBlock>(QStringLiteral("C"), {0, 0, 120, 20}, alNone, [](auto& b) {
                b.Color = clBlack;
                b.Alignment = dcaRightJustify;
            });
        auto loaded = Load(*stored);
        QWidget* w = WidgetOf(*loaded);
        page.resize(200, 100);
        page.show();
        const QImage img = w->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/choice_face_%1.png").arg(ObjectTypeName(kind)));
        // the background is the control's black; the middle of the box is white
        EXPECT_EQ(img.pixelColor(110, 2), QColor(Qt::black));
        // The indicator's side comes from the widget's own style, so side / 2 stays inside the box
        // whatever the style. The radio button uses the exclusive indicator's metric. y = 10 is
        // the middle of the 20-pixel height.
        const int side = w->style()->pixelMetric(kind == otRadioButton ? QStyle::PM_ExclusiveIndicatorWidth
                                                                       : QStyle::PM_IndicatorWidth);
        // A gray above 230 means the face is near white, so the control's black must not fill the
        // box.
        EXPECT_GT(qGray(img.pixel(side / 2, 10)), 230);
    }
}

// Three 100 x 40 check boxes share one long caption: the caption left of the box, word wrap, and
// neither.
TEST_F(CommandsSettingsLooks, CaptionsStartAtTheirFirstLetterAndWrap) {
    const QString caption = QStringLiteral("Wide caption that does not fit on one line");
    // caption left of the box: its first letter stands at the left edge
    auto left = Object<TZxCheckBoxBlock>(QStringLiteral("L"), {0, 0, 100, 40}, alNone, [&](auto& b) {
        b.Caption = caption;
        b.Alignment = caCaptionLeftOfBox;
        b.Color = clWhite;
        b.Font.Color = clBlack;
    });
    auto wrapped = Object<TZxCheckBoxBlock>(QStringLiteral("W"), {0, 0, 100, 40}, alNone, [&](auto& b) {
        b.Caption = caption;
        b.WordWrap = true;
        b.Color = clWhite;
        b.Font.Color = clBlack;
    });
    auto single = Object<TZxCheckBoxBlock>(QStringLiteral("S"), {0, 0, 100, 40}, alNone, [&](auto& b) {
        b.Caption = caption;
        b.Color = clWhite;
        b.Font.Color = clBlack;
    });
    auto a = Load(*left), b = Load(*wrapped), c = Load(*single);
    page.resize(200, 100);
    page.show();
    const QImage leftImg = WidgetOf(*a)->grab().toImage();
    EXPECT_GT(DarkPixels(leftImg, 0, 4, 0, 40), 0) << "the first letter is drawn at the left edge";
    // and the box stands at the right edge: its white face there
    EXPECT_GT(qGray(leftImg.pixel(100 - 7, 20)), 230);
    // wrapped: text above and below the middle line; one line: only around it
    const QImage wrapImg = WidgetOf(*b)->grab().toImage();
    leftImg.save(QuellScreenshotDir() + QStringLiteral("/choice_caption_left.png"));
    wrapImg.save(QuellScreenshotDir() + QStringLiteral("/choice_word_wrap.png"));
    const QImage oneImg = WidgetOf(*c)->grab().toImage();
    // The bands y 0..10 and y 30..40, from x = 20 onward to stay clear of the box, both hold text
    // when the caption wraps. The one-line caption must leave the top band empty.
    EXPECT_GT(DarkPixels(wrapImg, 20, 100, 0, 10), 0);
    EXPECT_GT(DarkPixels(wrapImg, 20, 100, 30, 40), 0);
    EXPECT_EQ(DarkPixels(oneImg, 20, 100, 0, 10), 0);
}

TEST_F(CommandsSettingsLooks, ALoneRadioButtonStaysCheckedWhenClickedAgain) {
    auto stored = Object<TZxRadioButtonBlock>(QStringLiteral("R"), {0, 0, 120, 20});
    auto loaded = Load(*stored);
    auto& radio = ControlOf<TZxRadioButton>(*loaded);
    page.show();
    // x = 8 is on the indicator. The second click at the same point must leave the button checked
    // rather than turn it off.
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(radio.isChecked());
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(radio.isChecked());
    // a click on the caption counts as well
    radio.setChecked(false);
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(radio.isChecked());
}

// A stored height of 112 is far taller than a drop-down needs.
TEST_F(CommandsSettingsLooks, DropDownBoxesKeepOneLine) {
    std::vector<std::unique_ptr<TZxObject>> stored;
    stored.push_back(Object<TZxComboBoxBlock>(QStringLiteral("A"), {0, 0, 150, 112}));
    stored.push_back(Object<TZxColorBoxBlock>(QStringLiteral("B"), {0, 0, 150, 112}));
    stored.push_back(Object<TZxDBComboBoxBlock>(QStringLiteral("C"), {0, 0, 150, 112}));
    stored.push_back(Object<TZxDBLookupComboBoxBlock>(QStringLiteral("D"), {0, 0, 150, 112}));
    for (auto& s : stored) {
        auto loaded = Load(*s);
        QWidget* w = WidgetOf(*loaded);
        // Each of the four drop-down kinds must come out at its own sizeHint height, under 40,
        // whatever height was stored.
        EXPECT_EQ(w->height(), w->sizeHint().height()) << ObjectTypeName(s->ObjectType).toStdString();
        EXPECT_LT(w->height(), 40);
    }
}

// Each row gives the stored format, the Qt format expected, and the text it shows. Separators and
// spaces become quoted literals, and t and tt become AP. gg drops out and leaves its space. A
// doubled quote inside quotes stays one apostrophe, and unknown letters are kept as quoted text.
TEST_F(CommandsSettingsLooks, PickerFormatLettersBecomeQtFormats) {
    const struct {
        const char* stored;
        const char* qt;
        const char* shown;  // 2026-03-04 15:07:09
    } cases[] = {
        {"dd/MM/yyyy", "dd'/'MM'/'yyyy", "04/03/2026"},
        {"d MMM yy", "d' 'MMM' 'yy", "4 Mar 26"},
        {"dddd, MMMM d", "dddd', 'MMMM' 'd", "Wednesday, March 4"},
        {"hh:mm tt", "hh':'mm' 'AP", "03:07 PM"},
        {"h:mm:ss t", "h':'mm':'ss' 'AP", "3:07:09 PM"},
        {"HH:mm:ss", "HH':'mm':'ss", "15:07:09"},
        {"'Day' d 'o''clock'", "'Day 'd' o''clock'", "Day 4 o'clock"},
        {"yyyy gg", "yyyy' '", "2026 "},
        {"zone z", "'zone z'", "zone z"},  // letters without a meaning are text
        {"", "", ""},
    };
    // The C locale keeps month names, day names and AM/PM in English, whatever the test machine's
    // locale is.
    const QDateTime at(QDate(2026, 3, 4), QTime(15, 7, 9));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString qt = PickerFormatToQt(QString::fromLatin1(c.stored));
        EXPECT_EQ(qt, QString::fromLatin1(c.qt));
        EXPECT_EQ(QLocale::c().toString(at, qt), QString::fromLatin1(c.shown));
    }
    // the picker shows the stored format through it
    auto stored = Object<TZxDateTimePickerBlock>(QStringLiteral("P"), {0, 0, 150, 22}, alNone,
                                                [](auto& b) { b.Format = QStringLiteral("hh:mm tt"); });
    auto loaded = Load(*stored);
    // The picker's displayFormat must be the converted form, not the stored letters.
    EXPECT_EQ(ControlOf<TZxDateTimePicker>(*loaded).displayFormat(), QStringLiteral("hh':'mm' 'AP"));
}

// Both blocks are loaded with true as Load's second argument. A stored Enable of false must reach
// the widget as disabled, while a default block stays enabled.
TEST_F(CommandsSettingsLooks, ADisabledObjectLooksDisabledOnTheDesignSurface) {
    auto stored = Object<TZxEditBlock>(QStringLiteral("E"), {0, 0, 100, 22});
    stored->Enable = false;
    auto loaded = Load(*stored, true);
    EXPECT_FALSE(WidgetOf(*loaded)->isEnabled());
    auto enabled = Object<TZxEditBlock>(QStringLiteral("F"), {0, 0, 100, 22});
    EXPECT_TRUE(WidgetOf(*Load(*enabled, true))->isEnabled());
}

namespace {
// Node "name" with the given children.
TTreeViewNode Node(const QString& name, std::vector<TTreeViewNode> children = {}) {
    // Only the caption is set. The children are moved in, so nested calls build a whole branch in
    // one expression.
    TTreeViewNode n;
    n.Item.Caption = name;
    n.Nodes = std::move(children);
    return n;
}

// Pixels of the mid grey the branches are drawn in, inside r.
int GreyPixels(const QImage& img, const QRect& r) {
    // QRect's right and bottom are inclusive, hence <= in both loops. Only pixels exactly 0x808080
    // count.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == QColor(0x80, 0x80, 0x80)) ++n;
    return n;
}
} // namespace

// The tree is a > b > c > d. Node c sits at depth 2 and has a child, so its branch column can hold
// a button.
TEST_F(CommandsSettingsLooks, TreeBranchesFollowShowButtonsAndShowLinesAtEveryLevel) {
    // a node at depth 2 that has a child: its button shows only with ShowButtons
    const auto tree = [&](bool buttons, bool lines) {
        return Object<TZxTreeViewBlock>(QStringLiteral("T"), {0, 0, 200, 120}, alNone, [&](auto& b) {
            b.ShowButtons = buttons;
            b.ShowLines = lines;
            b.ExpandLevels = 3;
            b.Nodes = {Node("a", {Node("b", {Node("c", {Node("d")})})})};
        });
    };
    const auto branchPixels = [&](bool buttons, bool lines) {
        auto stored = tree(buttons, lines);
        auto loaded = Load(*stored);
        auto& view = ControlOf<TZxTreeView>(*loaded);
        page.resize(300, 200);
        page.show();
        view.resize(200, 120);
        // c is reached as the first child of the first child of the top item.
        QTreeWidgetItem* c = view.topLevelItem(0)->child(0)->child(0);
        const QRect row = view.visualItemRect(c);
        const QImage img = view.viewport()->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/tree_branches_%1%2.png").arg(int(buttons)).arg(int(lines)));
        // the node's own branch column, left of its text
        return GreyPixels(img, QRect(row.left() - view.indentation(), row.top(), view.indentation(), row.height()));
    };
    const int none = branchPixels(false, false);
    const int buttonsOnly = branchPixels(true, false);
    const int linesOnly = branchPixels(false, true);
    // With neither setting, no grey appears. A button box gives more than 20 grey pixels, and
    // lines alone give some grey but less than the box.
    EXPECT_EQ(none, 0);
    EXPECT_GT(buttonsOnly, 20) << "the box of a depth-2 node";
    EXPECT_GT(linesOnly, 0);
    EXPECT_LT(linesOnly, buttonsOnly);
}

// Two 80-pixel columns and two empty items with no header, on white. Grid lines are counted as
// exact 0xC0C0C0 pixels.
TEST_F(CommandsSettingsLooks, ListGridLinesAndProgressBlocks) {
    const auto list = [&](bool grid) {
        return Object<TZxListViewBlock>(QStringLiteral("L"), {0, 0, 200, 120}, alNone, [&](auto& b) {
            b.ViewStyle = vsReport;
            b.GridLines = grid;
            b.ShowColumnHeaders = false;
            b.Color = clWhite;
            TListColumn column;
            column.Width = 80;
            b.Columns = {column, column};
            TListViewItem item;
            b.Items = {item, item};
        });
    };
    const auto lightGrey = [&](bool grid) {
        auto stored = list(grid);
        auto loaded = Load(*stored);
        page.resize(300, 200);
        page.show();
        const QImage img = WidgetOf(*loaded)->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/list_grid_lines_%1.png").arg(int(grid)));
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(0xC0, 0xC0, 0xC0)) ++n;
        return n;
    };
    // the frame has some of that grey already; the lines add a good deal more
    EXPECT_GT(lightGrey(true), lightGrey(false) + 100);

    // without Smooth the filled part has gaps between its blocks
    const auto bar = [&](bool smooth) {
        auto stored = Object<TZxProgressBarBlock>(QStringLiteral("P"), {0, 0, 200, 18}, alNone, [&](auto& b) {
            b.Smooth = smooth;
            b.Position = 100;
        });
        auto loaded = Load(*stored);
        const QImage img = WidgetOf(*loaded)->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/progress_smooth_%1.png").arg(int(smooth)));
        const QColor fill = WidgetOf(*loaded)->palette().color(QPalette::Highlight);
        int changes = 0;
        for (int x = 3; x < 196; ++x) changes += (img.pixelColor(x, 9) == fill) != (img.pixelColor(x + 1, 9) == fill);
        return changes;
    };
    EXPECT_GT(bar(false), 10);
    EXPECT_LT(bar(true), 4);
}

namespace {
// The rows (or columns) of img, in r, holding a pixel unlike the colour at
// the corner of r.
int RowsMarked(const QImage& img, const QRect& r, bool columns = false) {
    // The background is whatever colour sits at r's top-left. A line counts once as soon as any of
    // its pixels differs from it.
    const QColor back = img.pixelColor(r.topLeft());
    int n = 0;
    // With columns set, a runs over x and b over y, so the same loop counts columns instead of
    // rows.
    for (int a = columns ? r.left() : r.top(); a <= (columns ? r.right() : r.bottom()); ++a) {
        bool marked = false;
        for (int b = columns ? r.top() : r.left(); b <= (columns ? r.bottom() : r.right()) && !marked; ++b)
            marked = img.pixelColor(columns ? a : b, columns ? b : a) != back;
        n += marked;
    }
    return n;
}
} // namespace

TEST_F(CommandsSettingsLooks, TrackBarThumbAndBorderAndScrollBarPage) {
    page.resize(300, 200);
    page.show();
    // the thumb, at the left end, is as tall as ThumbLength; the border keeps
    // the slider off the edges
    const auto track = [&](int thumb, int border) {
        auto stored = Object<TZxTrackBarBlock>(QStringLiteral("T"), {0, 0, 150, 60}, alNone, [&](auto& b) {
            b.ThumbLength = thumb;
            b.BorderWidth = border;
            b.TickStyle = tsNone;
        });
        auto loaded = Load(*stored);
        const QImage img = WidgetOf(*loaded)->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/track_thumb_%1_border_%2.png").arg(thumb).arg(border));
        return img;
    };
    // There are no ticks in any of the three. thin and thick differ only in ThumbLength, 12
    // against 36, and framed has a 20-pixel thumb inside a 12-pixel border.
    const QImage thin = track(12, 0), thick = track(36, 0), framed = track(20, 12);
    // the thumb's column, near the left end (the groove alone is a few pixels tall)
    const int thinRows = RowsMarked(thin, QRect(0, 0, 6, 60).translated(2, 0));
    const int thickRows = RowsMarked(thick, QRect(0, 0, 6, 60).translated(2, 0));
    EXPECT_GE(thinRows, 8);
    EXPECT_GE(thickRows, thinRows + 18);
    // framed must draw nothing in columns 0..10, inside its 12-pixel border, but must draw in
    // columns 12..21. thin, without a border, must draw in columns 0..10.
    EXPECT_EQ(RowsMarked(framed, QRect(0, 0, 11, 60), true), 0) << "nothing drawn in the left border";
    EXPECT_GT(RowsMarked(framed, QRect(12, 0, 10, 60), true), 0);
    EXPECT_GT(RowsMarked(thin, QRect(0, 0, 11, 60), true), 0);

    // the scroll bar's thumb shows PageSize; a page step still moves by LargeChange
    const auto bar = [&](int pageSize) {
        auto stored = Object<TZxScrollBarBlock>(QStringLiteral("S"), {0, 0, 200, 17}, alNone, [&](auto& b) {
            b.PageSize = pageSize;
            b.LargeChange = 7;
        });
        return Load(*stored);
    };
    const auto thumbColumns = [&](TZxObject& loaded) {
        const QImage img = ControlOf<TZxScrollBar>(loaded).ScrollBar()->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/scroll_page_%1.png")
                                            .arg(static_cast<const TZxScrollBarBlock&>(*loaded.Properties).PageSize));
        // the groove's colour, right of the thumb (which stands at the left)
        const QColor groove = img.pixelColor(img.width() - 25, img.height() / 2);
        int n = 0;
        // Twenty pixels are skipped at each end to leave out the arrow buttons. Every other column
        // on the middle row that differs from the groove counts as thumb.
        for (int x = 20; x < img.width() - 20; ++x) n += img.pixelColor(x, img.height() / 2) != groove;
        return n;
    };
    // Page sizes 0, 50 and 1000 must give a growing thumb. 1000 is past the range and must fill
    // the most.
    auto small = bar(0), half = bar(50), whole = bar(1000);
    const int least = thumbColumns(*small), halfThumb = thumbColumns(*half);
    EXPECT_LT(least, 40);
    EXPECT_GT(halfThumb, least + 30);
    EXPECT_GT(thumbColumns(*whole), halfThumb) << "a page beyond the range fills the track";
    QScrollBar* inner = ControlOf<TZxScrollBar>(*half).ScrollBar();
    // With PageSize 50 and LargeChange 7, a single page step must move the value to 7, not by the
    // page size.
    inner->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(inner->value(), 7);

    // stored extremes draw without overflowing
    for (const int v : {INT32_MIN, -1, 0, INT32_MAX}) {
        SCOPED_TRACE(v);
        auto stored = Object<TZxTrackBarBlock>(QStringLiteral("T"), {0, 0, 150, 60}, alNone, [&](auto& b) {
            b.ThumbLength = v;
            b.BorderWidth = v;
            b.Min = INT32_MIN;
            b.Max = INT32_MAX;
        });
        EXPECT_FALSE(WidgetOf(*Load(*stored))->grab().isNull());
        auto bar = Object<TZxScrollBarBlock>(QStringLiteral("S"), {0, 0, 200, 17}, alNone, [&](auto& b) {
            b.PageSize = v;
            // For v = 0 the scroll bar's range runs from INT32_MIN to INT32_MAX, which is wider
            // than an int can hold.
            b.Min = v == 0 ? INT32_MIN : 0;
            b.Max = INT32_MAX;
        });
        auto loaded = Load(*bar);
        EXPECT_FALSE(ControlOf<TZxScrollBar>(*loaded).ScrollBar()->grab().isNull());
    }
}

TEST_F(CommandsSettingsLooks, HotTrackingDrawsTheItemUnderTheMouse) {
    const auto list = [&](bool hotTrack, uint8_t styles) {
        return Object<TZxListViewBlock>(QStringLiteral("L"), {0, 0, 200, 120}, alNone, [&](auto& b) {
            b.ViewStyle = vsList;
            b.HotTrack = hotTrack;
            b.HotTrackStyles = THotTrackStyles(styles);
            b.Color = clWhite;
            b.Font.Color = clBlack;
            TListViewItem item;
            item.Caption = QStringLiteral("Hovered item");
            TListViewItem other;
            other.Caption = QStringLiteral("Another item");
            b.Items = {item, other};
        });
    };
    struct Seen {
        // blueHot and blueCold count blue pixels in the hovered and the other item, darkCold
        // counts dark pixels in the other item, and cursor is the viewport's cursor after the
        // hover.
        int blueHot = 0, blueCold = 0, darkCold = 0;
        Qt::CursorShape cursor = Qt::ArrowCursor;
    };
    const auto hover = [&](bool hotTrack, uint8_t styles) {
        auto stored = list(hotTrack, styles);
        auto loaded = Load(*stored);
        auto& view = ControlOf<TZxListView>(*loaded);
        page.resize(300, 200);
        page.show();
        QAbstractItemView& v = view.View();
        const QRect hot = v.visualRect(v.model()->index(0, 0));
        const QRect cold = v.visualRect(v.model()->index(1, 0));
        // A HoverMove and then a MouseMove are sent straight to the viewport at the centre of the
        // first item. The real pointer is not moved, and the old position (-1, -1) stands for
        // coming in from outside.
        QHoverEvent move(QEvent::HoverMove, QPointF(hot.center()), QPointF(v.viewport()->mapToGlobal(hot.center())),
                         QPointF(-1, -1));
        QApplication::sendEvent(v.viewport(), &move);
        QMouseEvent mouse(QEvent::MouseMove, QPointF(hot.center()), QPointF(v.viewport()->mapToGlobal(hot.center())),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v.viewport(), &mouse);
        const QImage img = v.viewport()->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/list_hot_track_%1_%2.png").arg(int(hotTrack)).arg(styles));
        const auto count = [&](const QRect& r, auto&& test) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) n += test(img.pixelColor(x, y));
            return n;
        };
        // "blue" means a strong blue with little red, as the hot item is drawn. "dark" picks up
        // the text and any underline in the other item.
        const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 100; };
        const auto dark = [](const QColor& c) { return qGray(c.rgb()) < 100; };
        Seen seen;
        seen.blueHot = count(hot, blue);
        seen.blueCold = count(cold, blue);
        seen.darkCold = count(cold, dark);
        seen.cursor = v.viewport()->cursor().shape();
        return seen;
    };
    // HotTrack off must ignore every style flag: no blue and an arrow cursor.
    const Seen off = hover(false, htHandPoint | htUnderlineHot | htUnderlineCold);
    EXPECT_EQ(off.blueHot, 0);
    EXPECT_EQ(off.cursor, Qt::ArrowCursor);
    // HotTrack with the hand pointer and hot underline: the hovered item turns blue, the cursor
    // becomes a pointing hand, and the other item's dark pixels match the plain case.
    const Seen on = hover(true, htHandPoint | htUnderlineHot);
    EXPECT_GT(on.blueHot, 20);
    EXPECT_EQ(on.blueCold, 0);
    EXPECT_EQ(on.cursor, Qt::PointingHandCursor);
    EXPECT_EQ(on.darkCold, off.darkCold) << "the cold item is not underlined";
    // Underlining cold items adds more than 20 dark pixels to the other item, and without
    // htHandPoint the cursor stays an arrow.
    const Seen cold = hover(true, htUnderlineCold);
    EXPECT_GT(cold.darkCold, on.darkCold + 20) << "the cold item is underlined";
    EXPECT_EQ(cold.cursor, Qt::ArrowCursor);

    // a tree view's node under the mouse, with HotTrack only
    const auto treeHover = [&](bool hotTrack) {
        TTreeViewNode a, b;
        a.Item.Caption = QStringLiteral("Hovered node");
        b.Item.Caption = QStringLiteral("Another node");
        auto stored = Object<TZxTreeViewBlock>(QStringLiteral("T"), {0, 0, 200, 120}, alNone, [&](auto& block) {
            block.HotTrack = hotTrack;
            block.Color = clWhite;
            block.Font.Color = clBlack;
            block.Nodes = {a, b};
        });
        auto loaded = Load(*stored);
        auto& tree = ControlOf<TZxTreeView>(*loaded);
        page.resize(300, 200);
        page.show();
        const QRect hot = tree.visualItemRect(tree.topLevelItem(0));
        const QRect other = tree.visualItemRect(tree.topLevelItem(1));
        QHoverEvent move(QEvent::HoverMove, QPointF(hot.center()), QPointF(tree.viewport()->mapToGlobal(hot.center())),
                         QPointF(-1, -1));
        QApplication::sendEvent(tree.viewport(), &move);
        const QImage img = tree.viewport()->grab().toImage();
        img.save(QuellScreenshotDir() + QStringLiteral("/tree_hot_track_%1.png").arg(int(hotTrack)));
        int hotBlue = 0, otherBlue = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                const bool blue = c.blue() > 150 && c.red() < 100;
                hotBlue += blue && hot.contains(x, y);
                otherBlue += blue && other.contains(x, y);
            }
        return std::pair{hotBlue, otherBlue};
    };
    const auto [hotOn, otherOn] = treeHover(true);
    EXPECT_GT(hotOn, 20);
    EXPECT_EQ(otherOn, 0);
    EXPECT_EQ(treeHover(false).first, 0);
}

TEST_F(CommandsSettingsLooks, ThePdfReaderShowsItsColourInThePlayer) {
    // Both globals are cleared before loading, so the reader is built as in the player and must
    // own a reader control.
    IsDesigner = false;
    IsTestRun = false;
    auto stored = Object<TZxPDFReaderBlock>(QStringLiteral("P"), {0, 0, 160, 100}, alNone,
                                            [](auto& b) { b.Color = 0x00FF00; });
    auto loaded = Load(*stored);
    auto& reader = ControlOf<TZxPDFReader>(*loaded);
    ASSERT_TRUE(reader.HasReaderControl());
    const QImage img = reader.grab().toImage();
    img.save(QuellScreenshotDir() + QStringLiteral("/pdf_reader_colour.png"));
    // Green is chosen because 0x00FF00 is green in either byte order of a stored colour. The
    // centre pixel must be exactly (0, 255, 0).
    EXPECT_EQ(img.pixelColor(80, 50), QColor(0, 255, 0));
}

TEST_F(CommandsSettingsLooks, PicturesEditedInAnImageListShowInTheViewsSharingIt) {
    auto listObject = Object<TZxImageListBlock>(QStringLiteral("Images"), {0, 0, 24, 24});
    // Both views point at image index 1 before the list holds any picture, so both icons start
    // null.
    auto images = Load(*listObject, true);
    auto& imageList = ControlOf<TZxImageList>(*images);
    auto view = Load(*Object<TZxListViewBlock>(QStringLiteral("L"), {0, 0, 200, 120}, alNone, [](auto& b) {
        b.ViewStyle = vsReport;
        TListViewItem item;
        item.ImageIndex = 1;  // a picture the list does not hold yet
        b.Items = {item};
    }));
    TTreeViewNode node;
    node.Item.ImageIndex = 1;
    auto tree = Load(*Object<TZxTreeViewBlock>(QStringLiteral("T"), {0, 0, 200, 120}, alNone,
                                                [&](auto& b) { b.Nodes = {node}; }));
    auto& listView = ControlOf<TZxListView>(*view);
    auto& treeView = ControlOf<TZxTreeView>(*tree);
    listView.ShareImageList(&imageList);
    treeView.ShareImageList(&imageList);
    const auto listIcon = [&] { return listView.View().model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>(); };
    const auto treeIcon = [&] { return treeView.topLevelItem(0)->icon(0); };
    EXPECT_TRUE(listIcon().isNull());
    EXPECT_TRUE(treeIcon().isNull());

    // two pictures added (as the image list editor does), 20 x 20
    QImage red(20, 20, QImage::Format_RGB32), blue(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    TImageList& pictures = imageList.ImageList();
    pictures.Width = pictures.Height = 20;
    // After the two pictures are added and the change is announced, index 1 is the blue one. Both
    // views must pick it up, and the list view's icon size must follow the list's 20 x 20.
    pictures.Images = {red, blue};
    imageList.NotifyPicturesChanged();
    ASSERT_FALSE(listIcon().isNull());
    EXPECT_EQ(listIcon().pixmap(20, 20).toImage().pixelColor(10, 10), QColor(Qt::blue));
    ASSERT_FALSE(treeIcon().isNull());
    EXPECT_EQ(treeIcon().pixmap(20, 20).toImage().pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(listView.View().iconSize(), QSize(20, 20));

    // an index changed at run time is kept when the pictures change again
    listView.SetImageIndex(listView.Item(0), 0);
    pictures.Images[0].fill(Qt::green);
    imageList.NotifyPicturesChanged();
    EXPECT_EQ(listIcon().pixmap(20, 20).toImage().pixelColor(10, 10), QColor(Qt::green));

    // sharing ended: later edits leave the view alone
    listView.ShareImageList(nullptr);
    pictures.Images.clear();
    imageList.NotifyPicturesChanged();
    EXPECT_FALSE(listIcon().isNull());
    EXPECT_TRUE(treeIcon().isNull());
}

// Qt's PDF view leaks its gesture recogniser and page renderer thread with
// every view (as in the media tests).
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook at start-up and reads newline-separated leak: patterns. Leaks
    // whose stack matches a named function or library are not reported.
    return "leak:QScroller::grabGesture\nleak:libQt6Pdf.so\nleak:libfontconfig.so\n";
}
