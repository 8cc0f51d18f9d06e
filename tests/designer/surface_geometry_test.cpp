// The design surface's geometry and container rules, as tables.

#include "designer/add_rules.h"
#include "designer/surface_geometry.h"

#include <gtest/gtest.h>

// DragStep takes the pointer travel in dx and dy and rewrites both to the part made of whole grid
// steps, returning whether anything is left to apply: with snapping on a grid of 8, 20 becomes 16
// and 3 becomes 0, and -20 becomes -16 because it cuts towards zero.
TEST(SurfaceGeometry, DragStepsCountInWholeGridStepsAndKeepTheRemainder) {
    struct Case {
        int dx, dy;
        bool snap;
        int grid;
        bool counts;
        int stepX, stepY;
    } cases[] = {
        {7, 0, true, 8, false, 7, 0},     // short of a step: nothing
        {20, 3, true, 8, true, 16, 0},    // 16 counts, one axis can be 0
        {-20, -9, true, 8, true, -16, -8},  // towards zero on the left too
        {3, 1, false, 8, true, 3, 1},     // without snapping every pixel
        {0, 0, false, 8, false, 0, 0},
        {5, 0, true, 0, true, 5, 0},      // a stored grid of 0 counts as 1
    };
    for (const Case& c : cases) {
        // DragStep writes through its first two arguments, so each case works on copies and keeps
        // its inputs for the failure message.
        int dx = c.dx, dy = c.dy;
        EXPECT_EQ(DragStep(dx, dy, c.snap, c.grid, c.grid), c.counts) << c.dx << "," << c.dy;
        EXPECT_EQ(dx, c.stepX);
        EXPECT_EQ(dy, c.stepY);
    }
}

// Handle 0 moves the whole rectangle, and handles 1 to 8 run clockwise from the top-left corner
// and move only their own edges. In case 3 the top goes down 8 and the right edge goes out 8. A
// size never falls below one grid step. A move is clamped so that one step stays inside the
// parent: 400 minus 8 gives a left of 392, and 8 minus the width 80 gives -72.
TEST(SurfaceGeometry, ADragStepMovesOrResizesKeepingAGridStepInsideAndAtLeastOneStepLarge) {
    const QSize parent(400, 300);
    const QRect b(100, 100, 80, 40);
    struct Case {
        int h, dx, dy;
        QRect expected;
    } cases[] = {
        {0, 16, -8, QRect(116, 92, 80, 40)},
        {1, 8, 8, QRect(108, 108, 72, 32)},
        {3, 8, 8, QRect(100, 108, 88, 32)},
        {4, -200, 0, QRect(100, 100, 8, 40)},    // right edge past the left: one grid step wide
        {6, 0, -100, QRect(100, 100, 80, 8)},
        {7, -16, 16, QRect(84, 100, 96, 56)},
        {8, 72, 0, QRect(172, 100, 8, 40)},
        {0, -400, 0, QRect(-72, 100, 80, 40)},   // 8 pixels stay inside on the left
        {0, 400, 400, QRect(392, 292, 80, 40)},  // and on the right and bottom
        {0, 0, -400, QRect(100, -32, 80, 40)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDragToBounds(b, c.h, c.dx, c.dy, parent, 8, 8), c.expected) << "handle " << c.h;
}

TEST(SurfaceGeometry, HandleBoxesFollowTheTableAndTheHighestNumberWins) {
    // A left or top handle's box spans 4 on each side of its point. A right or bottom box spans
    // from 5 before the edge to 3 past it, so x 113 is the last hit for handle 4. HandleAt gives 0
    // for a point in no box.
    const QRect b(10, 20, 100, 50);  // Xm 60, Ym 45
    EXPECT_EQ(HandleCentre(b, 5), QPoint(110, 70));
    EXPECT_EQ(HandleHitBox(b, 1), QRect(QPoint(6, 16), QPoint(14, 24)));
    EXPECT_EQ(HandleHitBox(b, 3), QRect(QPoint(105, 16), QPoint(113, 24)));
    EXPECT_EQ(HandleHitBox(b, 5), QRect(QPoint(105, 65), QPoint(113, 73)));
    EXPECT_EQ(HandleHitBox(b, 6), QRect(QPoint(56, 65), QPoint(64, 73)));
    EXPECT_EQ(HandleSquare(b, 2), QRect(56, 16, 8, 8));
    EXPECT_EQ(HandleAt(b, {113, 45}), 4);
    EXPECT_EQ(HandleAt(b, {114, 45}), 0);  // boxes on the right lean inwards
    EXPECT_EQ(HandleAt(b, {60, 45}), 0);
    // a 6 x 6 object: every box covers its centre; 8 wins
    EXPECT_EQ(HandleAt(QRect(0, 0, 6, 6), {3, 3}), 8);
    // PointAtObject gives 0 on the body and a handle number only when the object is selected. It
    // gives -1 for a miss or when the visible rectangle is empty.
    EXPECT_EQ(PointAtObject(b, b, true, {60, 45}), 0);
    EXPECT_EQ(PointAtObject(b, b, false, {10, 20}), 0);
    EXPECT_EQ(PointAtObject(b, b, false, {8, 20}), -1);  // only selected objects have handles
    EXPECT_EQ(PointAtObject(b, b, true, {8, 20}), 1);
    EXPECT_EQ(PointAtObject(b, QRect(), true, {10, 20}), -1);  // hidden: nothing is hit
    EXPECT_EQ(HandleCursor(3), Qt::SizeBDiagCursor);
    EXPECT_EQ(HandleCursor(8), Qt::SizeHorCursor);
    EXPECT_EQ(HandleCursor(0), Qt::ArrowCursor);
}

TEST(SurfaceGeometry, AlignCommandsGridRoundingAndPastePlacement) {
    // Ids 0 to 2 align b's left, right or centre with the focused rectangle: 100 + 81 - 20 = 161
    // and 100 + (81 - 20) / 2 = 130. Ids 3 to 5 do the same vertically.
    const QRect focused(100, 50, 81, 41);
    const QRect b(7, 9, 20, 10);
    const QPoint expected[] = {{100, 9}, {161, 9}, {130, 9}, {7, 50}, {7, 81}, {7, 65}};
    for (int id = 0; id < 6; ++id) EXPECT_EQ(AlignedTopLeft(id, focused, b), expected[id]) << "id " << id;
    // Rounds to the nearest multiple, with a half step going upwards; a grid of 0 leaves the value
    // alone.
    EXPECT_EQ(AlignToGridValue(11, 8), 8);
    EXPECT_EQ(AlignToGridValue(12, 8), 16);
    EXPECT_EQ(AlignToGridValue(5, 0), 5);
    // The offset is added to the position and then pulled back so the end stays inside the
    // container: 40 + 8 = 48 with a size of 50 in 60 becomes 10.
    EXPECT_EQ(PastePosition(40, 8 - 40, 500, 50), 8);
    EXPECT_EQ(PastePosition(40, 8, 60, 50), 10);   // kept from sticking out
    EXPECT_EQ(PastePosition(40, 8, 30, 50), 0);    // wider than the container: at 0
}

// AddObjectRefusal gives nothing when the parent kind may hold the kind, and otherwise gives the
// caption and text of the box to show.
TEST(AddRules, ContainersRefuseKindsTheyCannotHold) {
    const auto splitter = AddObjectRefusal(otSplitter, otPanel);
    ASSERT_TRUE(splitter);
    EXPECT_EQ(splitter->Caption, QStringLiteral("Add Splitter Object"));
    EXPECT_TRUE(splitter->Text.startsWith(QStringLiteral("Form or Panel object can not be container")));
    EXPECT_FALSE(AddObjectRefusal(otSplitter, otScrollBox));

    const auto band = AddObjectRefusal(otRepBand, otPanel);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->Caption, QStringLiteral("Add RepBand object"));
    EXPECT_EQ(band->Text, QStringLiteral("Only the Report object can be container (parent) for RepBand object."));
    EXPECT_FALSE(AddObjectRefusal(otRepBand, otReport));

    const auto label = AddObjectRefusal(otRepLabel, otGroupBox);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text, QStringLiteral("Only the Report or RepBand or RepSubDetail object can be container "
                                          "(parent) for RepLabel object."));
    EXPECT_FALSE(AddObjectRefusal(otRepLabel, otRepBand));
    EXPECT_FALSE(AddObjectRefusal(otRepContainer, otRepSubDetailBand));
    EXPECT_TRUE(AddObjectRefusal(otRepContainer, otPanel));
    EXPECT_FALSE(AddObjectRefusal(otStandardButton, otPanel));
    EXPECT_TRUE(IsContainerKind(otRepBand));
    EXPECT_FALSE(IsContainerKind(otTabNotebook));
}
