// A list view's report columns within their stored width bounds, also with
// bounds that cannot be met.

#include "controls/view_controls.h"
#include "model/kinds/views.h"
#include "tests/controls/container_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

class ColumnBounds : public ContainerTest {};

// Each case gives a stored width and a pair of bounds that cannot both hold. The column is loaded
// in small icon and report style, shown in report style, and dragged to four sizes, so any pull
// between the bounds would show up as a stream of sectionResized signals.
TEST_F(ColumnBounds, BoundsThatCannotBeMetLoadAndDragWithoutEnd) {
    struct Case {
        int width, minWidth, maxWidth;
    };
    // a maximum below the header's smallest section, a minimum above the
    // maximum, and both: the column keeps the one width it can have, also
    // alone, as the last column
    for (const Case c : {Case{50, 0, 5}, Case{50, 0, 13}, Case{50, 80, 30}, Case{50, 60, 1}}) {
        for (bool alone : {true, false}) {
            for (TViewStyle style : {vsSmallIcon, vsReport}) {
                SCOPED_TRACE(testing::Message() << c.width << " " << c.minWidth << "-" << c.maxWidth << " alone "
                                                << alone << " style " << int(style));
                auto stored =
                    Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 200, 200}, alNone, [&](auto& b) {
                        b.ViewStyle = style;
                        TListColumn col;
                        col.Caption = QStringLiteral("Name");
                        col.Width = c.width;
                        col.MinWidth = c.minWidth;
                        col.MaxWidth = c.maxWidth;
                        TListColumn autoSized = col;
                        autoSized.AutoSize = true;
                        b.Columns = {col};
                        // When not alone, an AutoSize copy with the same bounds and a default
                        // column come after it. The bounded column is then neither last nor the
                        // only AutoSize one.
                        if (!alone) b.Columns.insert(b.Columns.end(), {autoSized, TListColumn{}});
                    });
                auto loaded = Load(*stored);
                auto& view = ControlOf<TZxListView>(*loaded);
                page.resize(200, 200);
                page.show();
                // The style is switched after loading, so a view loaded as small icons must also
                // apply the bounds when its report is first shown.
                view.SetViewStyle(vsReport);
                auto* report = view.findChild<QTreeView*>();
                ASSERT_NE(report, nullptr);
                // the sizes settle: no resize keeps asking for another
                int resized = 0;
                // Every resize, whether asked for here or made by the view, raises this count.
                QObject::connect(report->header(), &QHeaderView::sectionResized, [&] { ++resized; });
                for (int asked : {1, 10, 40, 200}) {
                    report->header()->resizeSection(0, asked);
                    // Twenty passes of the event loop let queued resizes run before the next drag
                    // is asked for.
                    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
                }
                // Four drags with fewer than 40 signals allow about ten per drag. A column that
                // kept swinging between its minimum and maximum would go well past that.
                EXPECT_LT(resized, 40);
                // A column on its own is the last one, and only the settling is checked for it.
                if (alone) continue;
                // The width expected is the maximum, raised to the header's minimum section size
                // when that is larger. Example: {50, 80, 30} expects 30 whenever the header's
                // minimum section size is at most 30, so the minimum of 80 gives way.
                const int only = std::max(c.maxWidth, report->header()->minimumSectionSize());
                // Column 1 is the AutoSize copy with the same bounds, so it must end at the same
                // width as column 0.
                for (int column : {0, 1}) EXPECT_EQ(report->columnWidth(column), only) << column;
            }
        }
    }
}

TEST_F(ColumnBounds, ADraggedColumnStaysWithinItsBounds) {
    auto stored = Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 300, 200}, alNone, [&](auto& b) {
        b.ViewStyle = vsReport;
        TListColumn col;
        col.Width = 50;
        col.MinWidth = 30;
        col.MaxWidth = 90;
        b.Columns = {col, TListColumn{}};
    });
    auto loaded = Load(*stored);
    auto& view = ControlOf<TZxListView>(*loaded);
    page.resize(300, 200);
    page.show();
    auto* report = view.findChild<QTreeView*>();
    ASSERT_NE(report, nullptr);
    // Each pair is the width asked for and the width expected. 10 is raised to MinWidth 30, 60
    // lies inside the bounds and stays, and 150 is cut to MaxWidth 90. No events run between the
    // drag and the check, so the clamp must happen inside resizeSection itself.
    for (auto [asked, shown] : {std::pair{10, 30}, {60, 60}, {150, 90}}) {
        report->header()->resizeSection(0, asked);
        EXPECT_EQ(report->columnWidth(0), shown) << asked;
    }
}

// The report does not stretch its last column: each column keeps its width
// within its bounds (AutoSize columns share what the others leave) and the
// rest of the row stays empty.
TEST_F(ColumnBounds, TheLastColumnKeepsItsWidthAndTheRestOfTheRowStaysEmpty) {
    struct Case {
        const char* name;
        int width, minWidth, maxWidth;
        bool autoSize;
        int shown;
    };
    // The last field is the width column 1 must show. plain keeps 50, MaxWidth cuts 200 to 80, and
    // MinWidth raises 10 to 40. AutoSize with a maximum of 100 takes what a 300-pixel row leaves
    // after the 60-pixel first column, cut to 100.
    for (const Case c : {Case{"plain", 50, 0, 0, false, 50}, Case{"MaxWidth", 200, 0, 80, false, 80},
                         Case{"MinWidth", 10, 40, 0, false, 40}, Case{"AutoSize", 50, 0, 100, true, 100}}) {
        SCOPED_TRACE(c.name);
        auto stored = Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 300, 120}, alNone, [&](auto& b) {
            b.ViewStyle = vsReport;
            b.Color = clWhite;
            b.Font.Color = clBlack;
            TListColumn first;
            first.Caption = QStringLiteral("A");
            first.Width = 60;
            TListColumn last;
            // The caption and sub-item text are far wider than any expected width. If either were
            // drawn past its column, dark pixels would land in the scanned area.
            last.Caption = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
            last.Width = c.width;
            last.MinWidth = c.minWidth;
            last.MaxWidth = c.maxWidth;
            last.AutoSize = c.autoSize;
            b.Columns = {first, last};
            TListViewItem item;
            item.Caption = QStringLiteral("A");
            // Sub-items are stored as CRLF-ended lines, so this one line fills column 1 of the
            // only item.
            item.SubItems = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\r\n");
            b.Items = {item};
        });
        auto loaded = Load(*stored);
        auto& view = ControlOf<TZxListView>(*loaded);
        page.resize(300, 120);
        page.show();
        auto* report = view.findChild<QTreeView*>();
        ASSERT_NE(report, nullptr);
        // Widening the view from 300 to 400 must leave both widths unchanged. The extra room goes
        // to neither the last column nor the AutoSize one.
        for (int width : {300, 400}) {
            view.resize(width, 120);
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(report->columnWidth(0), 60) << width;
            EXPECT_EQ(report->columnWidth(1), c.shown) << width;
        }
        // nothing drawn beyond the last column, neither its header nor its text
        const QImage img = view.grab().toImage();
        QDir().mkpath(QuellScreenshotDir());
        img.save(QuellScreenshotDir() + QStringLiteral("/column_bounds_%1.png").arg(QLatin1String(c.name)));
        // The viewport's top-left in view coordinates, so rectangles from the report map onto the
        // grabbed image of the whole view.
        const QPoint origin = report->viewport()->mapTo(&view, QPoint());
        const QRect row = report->visualRect(report->model()->index(0, 1));
        // The scan starts two pixels right of both columns to allow for the section edge. Example,
        // plain: origin.x() + 60 + 50 + 2.
        const int end = origin.x() + 60 + c.shown + 2;
        int dark = 0;
        // Rows run from the top of the view, header included, down to the bottom of the item row.
        // Only pixels with qGray below 110 count as drawn text.
        for (int y = 0; y < origin.y() + row.bottom(); ++y)
            for (int x = end; x < origin.x() + report->viewport()->width(); ++x) dark += qGray(img.pixel(x, y)) < 110;
        EXPECT_EQ(dark, 0);
    }
}
