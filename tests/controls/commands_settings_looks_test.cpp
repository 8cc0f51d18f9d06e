// Looks that used to lose or hide what a page stores: the check box and
// radio button faces on dark colours, captions left of the box and wrapped,
// a lone radio button clicked again, one-line drop-down boxes, the
// date-time picker's own format letters and disabled objects on the design
// surface.

#include "model/controls/choice_controls.h"
#include "model/controls/data_aware_controls.h"
#include "model/controls/text_entry_controls.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/range.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/views.h"
#include "model/controls/range_controls.h"
#include "model/controls/view_controls.h"
#include "platform/colors.h"
#include "platform/picker_format.h"
#include "tests/controls/container_fixture.h"
#include "tests/support/test_paths.h"

#include <QtTest/QTest>
#include <QtWidgets/QStyle>

namespace {
// The share of the pixels of a column range that are darker than mid grey.
int DarkPixels(const QImage& img, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}
} // namespace

class CommandsSettingsLooks : public ContainerTest {};

TEST_F(CommandsSettingsLooks, CheckAndRadioFacesStayWhiteOnABlackControl) {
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
        const int side = w->style()->pixelMetric(kind == otRadioButton ? QStyle::PM_ExclusiveIndicatorWidth
                                                                       : QStyle::PM_IndicatorWidth);
        EXPECT_GT(qGray(img.pixel(side / 2, 10)), 230);
    }
}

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
    EXPECT_GT(DarkPixels(wrapImg, 20, 100, 0, 10), 0);
    EXPECT_GT(DarkPixels(wrapImg, 20, 100, 30, 40), 0);
    EXPECT_EQ(DarkPixels(oneImg, 20, 100, 0, 10), 0);
}

TEST_F(CommandsSettingsLooks, ALoneRadioButtonStaysCheckedWhenClickedAgain) {
    auto stored = Object<TZxRadioButtonBlock>(QStringLiteral("R"), {0, 0, 120, 20});
    auto loaded = Load(*stored);
    auto& radio = ControlOf<TZxRadioButton>(*loaded);
    page.show();
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(radio.isChecked());
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(radio.isChecked());
    // a click on the caption counts as well
    radio.setChecked(false);
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(radio.isChecked());
}

TEST_F(CommandsSettingsLooks, DropDownBoxesKeepOneLine) {
    std::vector<std::unique_ptr<TZxObject>> stored;
    stored.push_back(Object<TZxComboBoxBlock>(QStringLiteral("A"), {0, 0, 150, 112}));
    stored.push_back(Object<TZxColorBoxBlock>(QStringLiteral("B"), {0, 0, 150, 112}));
    stored.push_back(Object<TZxDBComboBoxBlock>(QStringLiteral("C"), {0, 0, 150, 112}));
    stored.push_back(Object<TZxDBLookupComboBoxBlock>(QStringLiteral("D"), {0, 0, 150, 112}));
    for (auto& s : stored) {
        auto loaded = Load(*s);
        QWidget* w = WidgetOf(*loaded);
        EXPECT_EQ(w->height(), w->sizeHint().height()) << ObjectTypeName(s->ObjectType).toStdString();
        EXPECT_LT(w->height(), 40);
    }
}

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
    EXPECT_EQ(ControlOf<TZxDateTimePicker>(*loaded).displayFormat(), QStringLiteral("hh':'mm' 'AP"));
}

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
    TTreeViewNode n;
    n.Item.Caption = name;
    n.Nodes = std::move(children);
    return n;
}

// Pixels of the mid grey the branches are drawn in, inside r.
int GreyPixels(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == QColor(0x80, 0x80, 0x80)) ++n;
    return n;
}
} // namespace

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
    EXPECT_EQ(none, 0);
    EXPECT_GT(buttonsOnly, 20) << "the box of a depth-2 node";
    EXPECT_GT(linesOnly, 0);
    EXPECT_LT(linesOnly, buttonsOnly);
}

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
