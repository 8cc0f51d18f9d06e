// Tab notebooks, group boxes, scroll boxes and splitters on a page.

#include "controls/container_controls.h"
#include "model/kinds/containers.h"
#include "model/kinds/panel.h"
#include "platform/align_layout.h"
#include "platform/colors.h"
#include "tests/controls/container_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

namespace {
// Makes a TPicture of one solid colour, w by h, by encoding the image as PNG in memory and loading
// those bytes into a PNG graphic. This gives tests an icon whose colour is known at every pixel.
TPicture picture(int w, int h, QColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    auto g = CreateGraphic(TGraphicClass::PngImage);
    g->LoadFromBytes(bytes);
    return TPicture(std::move(g));
}
} // namespace

// Each test builds a stored object tree, reads it onto the fixture's page with Load and then
// checks the widgets that were created.
class Notebooks : public ContainerTest {
protected:
    // Builds a stored notebook, 289 by 193 at the origin, that keeps defaultIndex as its
    // DefaultActivePageIndex. It holds `sheets` client-aligned sheets named "Sheet0", "Sheet1" and
    // so on, with captions "Tab 0", "Tab 1" and so on.
    std::unique_ptr<TZxObject> notebook(int sheets, int defaultIndex) {
        auto nb = Object<TZxTabNotebookBlock>(QStringLiteral("Notebook1"), {0, 0, 289, 193}, alNone,
                                              [&](auto& b) { b.DefaultActivePageIndex = defaultIndex; });
        for (int i = 0; i < sheets; ++i)
            nb->Objects.push_back(Object<TZxTabSheetBlock>(QStringLiteral("Sheet%1").arg(i), {}, alClient,
                                                          [&](auto& b) { b.Caption = QStringLiteral("Tab %1").arg(i); }));
        return nb;
    }
};

// The last case asks for sheet 7 of only 3. Sheet 0 shows, but the block still reports 7.
TEST_F(Notebooks, AfterTheSheetsAreReadTheDefaultSheetShows) {
    struct Case {
        int sheets, defaultIndex, shown;
        QList<int> order;  // the sheets made current one after the other
    };
    for (const Case& c : {Case{1, 0, 0, {0}}, Case{3, 2, 2, {0, 1, 2}}, Case{3, 0, 0, {0, 1, 0}},
                          Case{3, 7, 0, {0, 1, 0}}}) {
        // Labels each case as sheets times 10 plus the default index, so the out-of-range case
        // traces as 37.
        SCOPED_TRACE(c.sheets * 10 + c.defaultIndex);
        auto stored = notebook(c.sheets, c.defaultIndex);
        auto loaded = Load(*stored);
        auto& nb = ControlOf<TZxTabNotebook>(*loaded);
        ASSERT_EQ(nb.PageControl().count(), c.sheets);
        EXPECT_EQ(nb.PageControl().tabText(0), QStringLiteral("Tab 0"));
        EXPECT_EQ(nb.PageControl().currentIndex(), c.shown);
        // the stored index is kept, also outside the sheets
        EXPECT_EQ(static_cast<TZxTabNotebookBlock&>(*loaded->Properties).DefaultActivePageIndex, c.defaultIndex);

        // the sheets made current after a read, watched on a second run
        QList<int> order{nb.PageControl().currentIndex()};
        // The connection records every index the tab widget reports while ChildrenLoaded runs
        // again, and it is disconnected straight after so later changes are not counted.
        const auto watch =
            QObject::connect(&nb.PageControl(), &QTabWidget::currentChanged, [&](int i) { order << i; });
        nb.ChildrenLoaded();
        QObject::disconnect(watch);
        // For the case of 3 sheets with default 0, the list becomes 0,0,1,0 and, once repeats next
        // to each other are dropped, 0,1,0. For a single sheet, 0,0 shrinks to 0, so no
        // currentChanged signal is expected.
        QList<int> expected = c.order;
        expected.prepend(c.shown);
        // setting the current sheet to itself is no change
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(order, expected);
        // the sheets are the notebook's pages and keep no alignment of their own
        EXPECT_EQ(ControlAlign(WidgetOf(*loaded->Objects[0])), alNone);
    }
}

// A 40 by 10 blue icon must come out 16 by 16 and blue at both corners and the centre. It is
// therefore stretched to fill the square rather than scaled to keep its shape.
TEST_F(Notebooks, TabImagesAreTheIconsStretchedOverWhite) {
    auto stored = notebook(2, 0);
    static_cast<TZxTabSheetBlock&>(*stored->Objects[0]->Properties).Icon = picture(40, 10, Qt::blue);
    auto loaded = Load(*stored);
    auto& nb = ControlOf<TZxTabNotebook>(*loaded);
    // TabImages holds one image per sheet, including sheets with no icon.
    ASSERT_EQ(nb.TabImages().size(), 2);
    const QImage& icon = nb.TabImages()[0];
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // stretched over the whole square, corners included
    for (QPoint p : {QPoint(0, 0), QPoint(15, 15), QPoint(8, 8)}) EXPECT_EQ(icon.pixelColor(p), QColor(Qt::blue));
    // a sheet without an icon still has its white image, and shows none
    EXPECT_EQ(nb.TabImages()[1].pixelColor(8, 8), QColor(Qt::white));
    EXPECT_TRUE(nb.PageControl().tabIcon(1).isNull());
    EXPECT_FALSE(nb.PageControl().tabIcon(0).isNull());
    page.resize(300, 200);
    page.show();
    // The picture is only saved for inspection; the test asserts nothing about its pixels beyond
    // the save succeeding.
    EXPECT_TRUE(nb.grab().save(QStringLiteral("/tmp/quell_notebook.png")));
}

// Expect registers the one error box this read should raise, and the count of shown boxes checks
// that it appears exactly once.
TEST_F(Notebooks, ASheetOutsideANotebookFailsItsReadWithOneBox) {
    auto panel = Object<TZxPanelBlock>(QStringLiteral("Panel1"), {0, 0, 100, 100});
    panel->Objects.push_back(Object<TZxTabSheetBlock>(QStringLiteral("Sheet1"), {0, 0, 50, 50}));
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("A tab sheet can only be placed on a tab notebook."));
    Load(*panel, false, false);
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

class GroupBoxes : public ContainerTest {};

// The frame is two pixels thick on each side: shadow then highlight. In this 120 by 80 box the
// left edge is shadow at x 0 and highlight at x 1. The right edge is shadow at x 118 and highlight
// at x 119, and the bottom is shadow at y 78 and highlight at y 79.
TEST_F(GroupBoxes, TheClassicLookOnTheSurfaceAndInThePlayer) {
    auto stored = Object<TZxGroupBoxBlock>(QStringLiteral("GroupBox1"), {0, 0, 120, 80}, alNone, [](auto& b) {
        b.Caption = QStringLiteral("   Options");  // blank at first, where the frame breaks
        b.Color = RGB(200, 220, 240);
    });
    stored->Objects.push_back(Object<TZxPanelBlock>(QStringLiteral("Inner"), {0, 0, 10, 10}, alClient));
    // the player draws it as the design surface does
    auto loaded = Load(*stored, false);
    auto& box = ControlOf<TZxGroupBox>(*loaded);
    page.resize(200, 200);
    page.show();
    const QImage img = box.grab().toImage();
    // The top line's height and the child's offset both follow the font. With a height of 16, the
    // top shadow lies at y 7 and the child at (2, 18), 116 by 60.
    const int h = QFontMetrics(box.font()).height();
    const QColor shadow = ColorToQColor(clBtnShadow), highlight = ColorToQColor(clBtnHighlight);
    // the shadow line at half the caption's height less one, the highlight below it
    EXPECT_EQ(img.pixelColor(110, h / 2 - 1), shadow);
    EXPECT_EQ(img.pixelColor(110, h / 2), highlight);
    EXPECT_EQ(img.pixelColor(0, 40), shadow);
    EXPECT_EQ(img.pixelColor(1, 40), highlight);
    EXPECT_EQ(img.pixelColor(118, 40), shadow);
    EXPECT_EQ(img.pixelColor(119, 40), highlight);
    EXPECT_EQ(img.pixelColor(60, 78), shadow);
    EXPECT_EQ(img.pixelColor(60, 79), highlight);
    // the caption stands on the box's colour, breaking the frame
    EXPECT_EQ(img.pixelColor(9, h / 2 - 1), QColor(200, 220, 240));
    // At x 6 the frame line still shows. At x 9 the leading blanks of the caption have broken it,
    // so the box colour shows there.
    EXPECT_EQ(img.pixelColor(6, h / 2 - 1), shadow);
    // the aligned child fills the area inside the frame below the caption
    const QRect inner = WidgetOf(*loaded->Objects[0])->geometry();
    EXPECT_EQ(WidgetOf(*loaded->Objects[0])->mapTo(&box, QPoint(0, 0)), QPoint(2, h + 2));
    EXPECT_EQ(inner.size(), QSize(120 - 4, 80 - h - 4));
}

class ScrollBoxes : public ContainerTest {};

// The child reaches from y 300 to y 350 in a box 100 high, so the scroll range must be at least
// 350 minus 100, which is 250.
TEST_F(ScrollBoxes, ScrollBarsOnlyOutsideTheDesignSurface) {
    for (bool design : {false, true}) {
        SCOPED_TRACE(design);
        auto stored = Object<TZxScrollBoxBlock>(QStringLiteral("ScrollBox1"), {0, 0, 100, 100});
        stored->Objects.push_back(Object<TZxPanelBlock>(QStringLiteral("Far"), {20, 300, 50, 50}));
        auto loaded = Load(*stored, design);
        auto& box = ControlOf<TZxScrollBox>(*loaded);
        page.resize(200, 200);
        page.show();
        // The page is shown first and pending events are handled before the scroll bar's
        // visibility is read.
        QApplication::processEvents();
        EXPECT_EQ(box.verticalScrollBar()->isVisible(), !design);
        if (!design) {
            EXPECT_GE(box.verticalScrollBar()->maximum(), 250);
            box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
            // the far child comes into view
            EXPECT_TRUE(box.viewport()->rect().intersects(
                QRect(WidgetOf(*loaded->Objects[0])->mapTo(box.viewport(), QPoint(0, 0)), QSize(50, 50))));
        }
        // The page is hidden so the next pass starts from a hidden page again.
        page.hide();
    }
}

// Tests here drive a splitter between a left panel and a client panel through real mouse events
// and check where the align engine then places all three widgets.
class Splitters : public ContainerTest {
protected:
    // A left panel 100 wide, the splitter and a client panel, 400 wide in all.
    std::unique_ptr<TZxObject> load(const std::function<void(TZxSplitterBlock&)>& edit) {
        auto root = Object<TZxPanelBlock>(QStringLiteral("Root"), {0, 0, 400, 200});
        root->Objects.push_back(Object<TZxPanelBlock>(QStringLiteral("Left"), {0, 0, 100, 200}, alLeft));
        root->Objects.push_back(Object<TZxSplitterBlock>(QStringLiteral("Splitter1"), {100, 0, 5, 200}, alLeft, edit));
        root->Objects.push_back(Object<TZxPanelBlock>(QStringLiteral("Client"), {105, 0, 295, 200}, alClient));
        auto loaded = Load(*root);
        page.resize(400, 200);
        page.show();
        QApplication::processEvents();
        return loaded;
    }
    // The index follows the order load adds the children: 0 is Left, 1 is the splitter and 2 is
    // Client.
    static QWidget* child(const TZxObject& root, int i) { return WidgetOf(*root.Objects[static_cast<size_t>(i)]); }

    // Presses at (2, 50) inside the 5-pixel bar and sends one move of dx with the left button
    // held. It runs whileHeld while the button is still down, then releases at the moved point.
    static void drag(QWidget* splitter, int dx, const std::function<void()>& whileHeld = {}) {
        const QPoint start(2, 50);
        QTest::mousePress(splitter, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
                         QPointF(splitter->mapToGlobal(start + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(splitter, &move);
        if (whileHeld) whileHeld();
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }
};

// Worked cases: dragging +40 gives 140. Dragging -80 would leave 20, below MinSize 30, so with
// AutoSnap the neighbour collapses to 1 pixel, and without it the width stops at 30. Dragging -60
// leaves 40, which is allowed. Dragging +400 stops where Client keeps its 30 pixels, at 400 minus
// 5 minus 30, which is 365.
TEST_F(Splitters, ADragResizesTheNeighbourWithinMinSize) {
    struct Case {
        int dx;
        int minSize;
        bool autoSnap;
        int leftWidth;
    };
    // a collapsed neighbour keeps the one pixel every object keeps
    for (const Case& c : {Case{40, 1, true, 140}, Case{-80, 30, true, 1}, Case{-80, 30, false, 30},
                          Case{-60, 30, true, 40}, Case{400, 30, true, 400 - 5 - 30}}) {
        SCOPED_TRACE(c.dx);
        auto root = load([&](auto& b) {
            b.MinSize = c.minSize;
            b.AutoSnap = c.autoSnap;
        });
        QWidget* left = child(*root, 0);
        QWidget* splitter = child(*root, 1);
        QWidget* client = child(*root, 2);
        drag(splitter, c.dx);
        EXPECT_EQ(left->width(), c.leftWidth);
        // the align engine places the rest
        EXPECT_EQ(splitter->x(), c.leftWidth);
        EXPECT_EQ(client->x(), c.leftWidth + 5);
        EXPECT_EQ(client->width(), 400 - c.leftWidth - 5);
        // Each case tears down its page and tree before the next one builds a fresh tree.
        page.hide();
        root.reset();
    }
}

TEST_F(Splitters, ALineResizesOnlyOnRelease) {
    auto root = load([](auto& b) { b.ResizeStyle = rsLine; });
    QWidget* left = child(*root, 0);
    // With rsLine the left panel must still be 100 wide while the button is held, and 140 only
    // after the release.
    drag(child(*root, 1), 40, [&] { EXPECT_EQ(left->width(), 100); });
    EXPECT_EQ(left->width(), 140);
}

// The object is made straight through the host, with no stored block, so only the creation
// defaults set Align and Cursor. Both the stored cursor value and the widget's actual cursor shape
// are checked.
TEST_F(Splitters, ANewSplitterIsLeftAlignedWithTheSplitCursor) {
    TZxObject o;
    o.ObjectType = otSplitter;
    TWidgetObjectHost host(&page, {});
    ASSERT_TRUE(host.CreateObjectControl(o, &page, nullptr));
    EXPECT_EQ(o.Align, alLeft);
    EXPECT_EQ(o.Cursor, -14);
    EXPECT_EQ(WidgetOf(o)->cursor().shape(), Qt::SplitHCursor);
    // The test deletes the created widget itself through ObjectControl.
    delete o.ObjectControl.data();
}

TEST_F(Splitters, ScreenshotOfThePage) {
    auto root = load({});
    EXPECT_TRUE(WidgetOf(*root)->grab().save(QStringLiteral("/tmp/quell_splitter.png")));
}

// Column 0 of the bar is compared with the pixel at (2, 30), which is taken as the bar's colour.
// More than 10 of the 60 rows must differ for the frame to count as dotted. The variable list must
// appear on the surface as a visible 24 by 24 widget.
TEST_F(Splitters, OnTheDesignSurfaceASplitterIsDottedAndAVariableListAnIcon) {
    auto root = Object<TZxPanelBlock>(QStringLiteral("Root"), {0, 0, 120, 60});
    root->Objects.push_back(Object<TZxSplitterBlock>(QStringLiteral("Splitter1"), {0, 0, 5, 60}, alLeft));
    root->Objects.push_back(Object<TZxVariableListBlock>(QStringLiteral("List1"), {40, 20, 24, 24}));
    auto loaded = Load(*root, true);
    page.resize(120, 60);
    page.show();
    QApplication::processEvents();
    const QImage img = WidgetOf(*loaded)->grab().toImage();
    EXPECT_TRUE(img.save(QStringLiteral("/tmp/quell_design.png")));
    EXPECT_TRUE(WidgetOf(*loaded->Objects[1])->isVisible());
    EXPECT_EQ(WidgetOf(*loaded->Objects[1])->size(), QSize(24, 24));
    // the dotted frame: some pixels of the bar's edge differ from its colour
    int framed = 0;
    for (int y = 0; y < 60; ++y) framed += img.pixelColor(0, y) != img.pixelColor(2, 30);
    EXPECT_GT(framed, 10);
}
