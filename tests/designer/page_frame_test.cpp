// The page drawn as the window it will be: its frame, title bar and border
// icons by border style, and resizing the page by dragging the frame.

#include "tests/support/test_paths.h"
#include "designer/page_frame.h"
#include "tests/designer/surface_fixture.h"

#include <QtCore/QDir>

namespace {
class PageFrame : public SurfaceTest {
protected:
    // Looked up afresh on each call as the surface's parent widget, so checks after UpdateForm see
    // the current frame.
    TPageFrame& Frame() {
        auto* frame = qobject_cast<TPageFrame*>(Surface().parentWidget());
        EXPECT_NE(frame, nullptr);
        return *frame;
    }
    // Grabs the whole frame and crops it to the title rectangle, so two images differ only when
    // the title bar's pixels do.
    QImage TitleImage() {
        const QImage image = Frame().grab().toImage();
        return image.copy(Frame().TitleRect());
    }
};
} // namespace

TEST_F(PageFrame, EachBorderStyleShowsItsFrameTitleAndBorderIcons) {
    const struct {
        TBorderStyle style;
        TBorderIcons icons;
        const char* letters;  // the border icons, right to left
    } cases[] = {
        {bsSizeable, biSystemMenu | biMinimize | biMaximize, "xMm"},
        {bsSingle, biSystemMenu | biHelp, "x?"},
        {bsSingle, biMinimize, ""},  // no system menu: no icons at all
        {bsDialog, biSystemMenu | biMinimize | biMaximize, "x"},
        {bsToolWindow, biSystemMenu | biMaximize, "x"},
        {bsNone, biSystemMenu | biMinimize | biMaximize, ""},
    };
    for (const auto& c : cases) {
        // Tags any failure with the style's number, so the failing case can be found.
        SCOPED_TRACE(int(c.style));
        Page().BorderStyle = c.style;
        Page().BorderIcons = c.icons;
        Page().Caption = QStringLiteral("Orders");
        // Applies the style, icons and caption just set on the page before the frame is checked.
        Surface().UpdateForm();
        TPageFrame& frame = Frame();
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(frame.BorderIconLetters(), QString::fromLatin1(c.letters));
        const QMargins m = frame.FrameMargins();
        // The surface sits inside the frame, offset by the left and top margins, and the frame is
        // the surface grown by all four margins.
        EXPECT_EQ(Surface().pos(), QPoint(m.left(), m.top()));
        EXPECT_EQ(frame.size(), Surface().size().grownBy(m));
        if (c.style == bsNone) {
            EXPECT_TRUE(frame.TitleRect().isEmpty());
            continue;
        }
        ASSERT_FALSE(frame.TitleRect().isEmpty());
        // The top margin holds the title bar plus the border above it, so the bar must be shorter
        // than the margin.
        EXPECT_LT(frame.TitleRect().height(), m.top());
        // the title bar is painted, and shows the caption the page has now
        const QImage orders = TitleImage();
        // Samples the second pixel row a third of the way across; a lightness under 200 of 255 is
        // taken as the painted gradient.
        const QColor start = orders.pixelColor(orders.width() / 3, 1);
        EXPECT_LT(start.lightness(), 200) << "the title bar's gradient";
        Page().Caption = QStringLiteral("Customers and their orders");
        Surface().UpdateForm();
        // A longer caption must change the title bar's pixels, showing it is repainted from the
        // current caption.
        EXPECT_NE(TitleImage(), orders);
    }
    // the frame hides and shows with the surface
    Surface().hide();
    // Hiding the surface hides its frame too.
    EXPECT_FALSE(Frame().isVisible());
    Surface().show();
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(PageFrame, DraggingTheCornerResizesThePageOnTheGridAndMarksItChanged) {
    Page().BorderStyle = bsSizeable;
    Surface().UpdateForm();
    main->SetEditChanged(false);
    const QSize before = Page().size();
    const int width = Page().Width, height = Page().Height;
    TPageFrame& frame = Frame();
    const QPoint corner(frame.width() - 2, frame.height() - 2);
    // The corner's code 3 is the right edge's 1 combined with the bottom edge's 2, and 0 means no
    // grip.
    EXPECT_EQ(frame.GripAt(corner), 3);
    EXPECT_EQ(frame.GripAt(QPoint(frame.width() - 2, frame.height() / 2)), 1);
    EXPECT_EQ(frame.GripAt(QPoint(frame.width() / 2, frame.height() - 2)), 2);
    EXPECT_EQ(frame.GripAt(QPoint(frame.width() / 2, frame.height() / 2)), 0);

    QTest::mousePress(&frame, Qt::LeftButton, {}, corner);
    QTest::mouseMove(&frame, corner + QPoint(43, 27));
    // A move of 43 by 27 pixels gives 40 by 24: each axis is cut back to whole grid steps.
    EXPECT_EQ(frame.DraggedSize(), before + QSize(40, 24)) << "whole grid steps";
    EXPECT_EQ(Page().size(), before) << "the page takes the size at the release";
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, corner + QPoint(43, 27));
    EXPECT_EQ(Page().size(), before + QSize(40, 24));
    // The page's Width and Height follow its widget size.
    EXPECT_EQ(Page().Width, width + 40);
    EXPECT_EQ(Page().Height, height + 24);
    EXPECT_EQ(Surface().size(), Page().size());
    EXPECT_EQ(frame.size(), Surface().size().grownBy(frame.FrameMargins()));
    EXPECT_TRUE(Page().DataChanged);

    // the right edge alone changes the width only; shrinking stops at a small page
    const QSize grown = Page().size();
    const QPoint edge(frame.width() - 2, frame.height() / 2);
    // Drives the same resize without mouse events; a move 5000 pixels left forces the minimum
    // width, and the 300 downward is ignored on a right-edge grip.
    frame.BeginResize(edge);
    frame.EndResize(edge + QPoint(-5000, 300));
    EXPECT_EQ(Page().height(), grown.height());
    EXPECT_LT(Page().width(), grown.width());
    EXPECT_GE(Page().width(), 32);
}

TEST_F(PageFrame, Screenshot) {
    Page().Caption = QStringLiteral("Orders");
    Surface().UpdateForm();
    const TObjectType kinds[] = {otStandardButton, otStandardButton, otSimpleText, otSimpleText, otPanel,
                                 otGroupBox,       otMemo,           otImage,      otBevel,      otStandardButton};
    int i = 0;
    for (const TObjectType kind : kinds) {
        // Two columns 200 apart, rows 72 apart, each 160 by 56; the fourth object (i = 3) lands at
        // 216, 88.
        Add(kind, QRect(16 + (i % 2) * 200, 16 + (i / 2) * 72, 160, 56));
        ++i;
    }
    main->RangeForm();
    // The directory is made first because saving an image does not create missing folders.
    EXPECT_TRUE(QDir().mkpath(QuellScreenshotDir()));
    main->grab().save(QuellScreenshotDir() + QStringLiteral("/designer_page_of_ten_objects.png"));
}
