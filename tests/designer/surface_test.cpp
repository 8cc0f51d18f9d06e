// The design surface driven with the mouse and keys: selection by click,
// Ctrl+click and rubber band with the tree following, dragging on the grid,
// resizing by a handle, the arrow keys, and adding objects from the palette.

#include "tests/support/test_paths.h"
#include "tests/designer/surface_fixture.h"

#include <QtCore/QDir>

// Each click goes through the surface's own mouse handling, and the tree's current item is checked
// after it because a surface selection moves the tree to the clicked object.
TEST_F(SurfaceTest, ClicksSelectOneContainerAtATimeAndTheTreeFollows) {
    TZxObject* b1 = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* b2 = Add(otStandardButton, QRect(40, 120, 97, 25));
    TZxObject* panel = Add(otPanel, QRect(200, 40, 193, 193));
    TZxObject* inner = Add(otStandardButton, QRect(16, 16, 97, 25), panel);

    Click(Centre(*b1));
    EXPECT_EQ(SelectedNames(), QStringList{b1->ObjectName});
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*b1));

    // a panel, then a child inside it: the child alone
    Click(At(300, 200));
    EXPECT_EQ(SelectedNames(), QStringList{panel->ObjectName});
    Click(Centre(*inner));
    EXPECT_EQ(SelectedNames(), QStringList{inner->ObjectName});
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*inner));

    // Ctrl+click in another container drops the first container's objects
    Click(Centre(*b1), Qt::ControlModifier);
    EXPECT_EQ(SelectedNames(), QStringList{b1->ObjectName});
    Click(Centre(*b2), Qt::ControlModifier);
    EXPECT_EQ(SelectedNames(), (QStringList{b1->ObjectName, b2->ObjectName}));
    Click(Centre(*b1), Qt::ControlModifier);
    EXPECT_EQ(SelectedNames(), QStringList{b2->ObjectName});

    // empty page area: nothing selected, the tree on the page
    Click(At(600, 400));
    EXPECT_TRUE(SelectedNames().isEmpty());
    EXPECT_EQ(main->TreeView1->currentItem(), main->PageNode(0));
}

TEST_F(SurfaceTest, ARubberBandSelectsTopLevelObjectsOnly) {
    TZxObject* b1 = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* panel = Add(otPanel, QRect(200, 40, 193, 193));
    Add(otStandardButton, QRect(16, 16, 97, 25), panel);
    // The band runs from (180, 30) to (420, 250). It encloses the panel, which spans 200 to 393 by
    // 40 to 233, and misses b1, which ends at x 137. The panel's child lies in the band too, but
    // only direct children of the root are taken.
    Press(At(180, 30));
    MoveTo(At(300, 100));
    // While the button is held, the band is kept in GraphicLastSelectRect; after the release,
    // MouseDownGraphic is back at -1.
    EXPECT_EQ(Surface().GraphicLastSelectRect, QRect(At(180, 30), At(300, 100)));
    MoveTo(At(420, 250));
    Release(At(420, 250));
    EXPECT_EQ(SelectedNames(), QStringList{panel->ObjectName});
    EXPECT_FALSE(b1->Selected);
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*panel));
    EXPECT_EQ(Surface().MouseDownGraphic, -1);
}

TEST_F(SurfaceTest, DraggingMovesInGridStepsAndKeepsTheRemainder) {
    TZxObject* b = Add(otStandardButton, QRect(40, 40, 97, 25));
    // Clearing the flag lets the first check show that travel short of one step changes nothing on
    // the page.
    main->SetEditChanged(false);
    const QPoint c = Centre(*b);
    Press(c);
    MoveTo(c + QPoint(7, 0));
    EXPECT_EQ(TEditForm::ObjectRect(*b).topLeft(), QPoint(40, 40));
    EXPECT_FALSE(Page().DataChanged);
    MoveTo(c + QPoint(20, 3));
    // A travel of 20 moves the object by 16; the 3 pixels down are less than a step.
    EXPECT_EQ(TEditForm::ObjectRect(*b).topLeft(), QPoint(56, 40));
    MoveTo(c + QPoint(24, 3));  // 4 kept + 4 more: one more step
    EXPECT_EQ(TEditForm::ObjectRect(*b).topLeft(), QPoint(64, 40));
    Release(c + QPoint(24, 3));
    // The stored Left holds the drawn position, and the page node switches to the changed image.
    EXPECT_EQ(b->Left, 64);
    EXPECT_TRUE(b->Selected);
    EXPECT_TRUE(Page().DataChanged);
    EXPECT_EQ(TMainForm::NodeImage(main->PageNode(0)), kChangedPageImage);
}

TEST_F(SurfaceTest, AHandleResizesToNoLessThanAGridStepAndLockedObjectsStay) {
    TZxObject* b = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* locked = Add(otStandardButton, QRect(40, 120, 97, 25));
    locked->Locked = true;
    Click(Centre(*b));
    // the cursor shows what a press would grab
    MoveTo(Handle(*b, 3));
    EXPECT_EQ(Surface().cursor().shape(), Qt::SizeBDiagCursor);
    MoveTo(Centre(*b));
    EXPECT_EQ(Surface().cursor().shape(), Qt::ArrowCursor);
    // the right-middle handle dragged past the left edge
    Press(Handle(*b, 4));
    EXPECT_EQ(Surface().MouseDownLocate, 4);
    MoveTo(At(5, 52));
    Release(At(5, 52));
    EXPECT_EQ(TEditForm::ObjectRect(*b), QRect(40, 40, 8, 25));

    // an object this narrow is grabbed by its left handle, even in the middle
    Press(Centre(*b));
    EXPECT_EQ(Surface().MouseDownLocate, 8);
    Release(Centre(*b));

    // both selected, the locked one stays when the other is dragged
    TZxObject* m = Add(otStandardButton, QRect(160, 40, 97, 25));
    Click(Centre(*m));
    // Both objects are children of the root, so this adds to m's selection. SelectedNames lists
    // them in child order, which puts locked first.
    Click(Centre(*locked), Qt::ControlModifier);
    ASSERT_EQ(SelectedNames(), (QStringList{locked->ObjectName, m->ObjectName}));
    const QPoint c = Centre(*m);
    Press(c);
    MoveTo(c + QPoint(0, 16));
    Release(c + QPoint(0, 16));
    EXPECT_EQ(TEditForm::ObjectRect(*m).topLeft(), QPoint(160, 56));
    EXPECT_EQ(TEditForm::ObjectRect(*locked).topLeft(), QPoint(40, 120));

    // a drag far to the left keeps one grid step inside the page
    Press(Centre(*m));
    MoveTo(Centre(*m) - QPoint(400, 0));
    Release(Centre(*m));
    EXPECT_EQ(TEditForm::ObjectRect(*m).left(), 8 - 97);
}

TEST_F(SurfaceTest, ArrowKeysMoveWithCtrlAndResizeWithShiftIgnoringGridAndLock) {
    TZxObject* a = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* b = Add(otStandardButton, QRect(40, 120, 97, 25));
    b->Locked = true;
    // Keys go to the main window's Edit2. Each arrow step is one pixel even though the fixture
    // snaps to 8 and b is locked.
    Select({a, b}, a);
    main->SetEditChanged(false);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(TEditForm::ObjectRect(*a).topLeft(), QPoint(41, 40));
    EXPECT_EQ(TEditForm::ObjectRect(*b).topLeft(), QPoint(41, 120));
    EXPECT_TRUE(Page().DataChanged);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(TEditForm::ObjectRect(*a).size(), QSize(97, 26));
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(TEditForm::ObjectRect(*b).size(), QSize(96, 26));
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);  // Ctrl wins
    EXPECT_EQ(TEditForm::ObjectRect(*a), QRect(41, 39, 96, 26));
    Key(Qt::Key_Up);  // alone: nothing
    EXPECT_EQ(TEditForm::ObjectRect(*a), QRect(41, 39, 96, 26));
    // Delete removes every selected object, the locked one included.
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Root().Objects.empty());
}

TEST_F(SurfaceTest, ClickingWithAnArmedKindAddsIntoTheContainerUnderThePoint) {
    TZxObject* panel = Add(otPanel, QRect(200, 40, 193, 193));
    main->SetEditChanged(false);
    Arm(otStandardButton);
    const QPoint inPanel = Surface().ObjectBounds(*panel).topLeft() + QPoint(35, 50);
    Press(inPanel);
    Release(inPanel);
    ASSERT_EQ(panel->Objects.size(), 1u);
    TZxObject* added = panel->Objects[0].get();
    // The expected top-left is the press point relative to the panel's client origin, with each
    // axis rounded to the nearest multiple of 8.
    const QPoint inner = dynamic_cast<TObjectControl*>(panel->ObjectControl.data())->ChildParent()->mapTo(&Page(), QPoint());
    const QPoint local = inPanel - inner;
    EXPECT_EQ(TEditForm::ObjectRect(*added).topLeft(),
              QPoint(AlignToGridValue(local.x(), 8), AlignToGridValue(local.y(), 8)));
    EXPECT_EQ(added->ObjectType, otStandardButton);
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*added));
    EXPECT_EQ(NodeOf(*added)->parent(), NodeOf(*panel));
    EXPECT_EQ(SelectedNames(), QStringList{added->ObjectName});
    EXPECT_TRUE(Page().DataChanged);
    EXPECT_FALSE(Palette().ArmedKind());
    // the release of the adding press selects nothing else
    EXPECT_EQ(Surface().MouseDownGraphic, -1);
}

TEST_F(SurfaceTest, RefusedAddsShowTheirBoxAndLeaveThePageAlone) {
    // The boxes are expected in the order the loop arms the kinds, because the page root can hold
    // neither kind.
    TestDialogs().Expect(QStringLiteral("Add Splitter Object"),
                         QStringLiteral("Form or Panel object can not be container (parent) for Splitter object, "
                                        "please try to add the Splitter to the ScrollBox, GroupBox or TabSheet object."));
    TestDialogs().Expect(QStringLiteral("Add RepLabel object"),
                         QStringLiteral("Only the Report or RepBand or RepSubDetail object can be container (parent) "
                                        "for RepLabel object."));
    for (TObjectType kind : {otSplitter, otRepLabel}) {
        Arm(kind);
        Click(At(300, 300));
        // A refused add disarms the palette just as a completed one does.
        EXPECT_FALSE(Palette().ArmedKind());
    }
    EXPECT_TRUE(Root().Objects.empty());
    EXPECT_FALSE(Page().DataChanged);
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
}

TEST_F(SurfaceTest, TheSelectionIsPaintedWithHandlesOverTheGrid) {
    TZxObject* b = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* locked = Add(otStandardButton, QRect(40, 120, 97, 25));
    TZxObject* panel = Add(otPanel, QRect(200, 40, 193, 193));
    Add(otStandardButton, QRect(16, 16, 97, 25), panel);
    locked->Locked = true;
    Select({b, locked}, b);
    Surface().DoRefresh();
    const QImage shown = Surface().grab().toImage();
    // handle squares: grey for a movable object, white for a locked one
    EXPECT_EQ(shown.pixelColor(Handle(*b, 5) + QPoint(1, 1)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(shown.pixelColor(Handle(*locked, 5) + QPoint(1, 1)), QColor(Qt::white));
    // the panel is not selected: no handle at its corner
    EXPECT_NE(shown.pixelColor(Handle(*panel, 5) + QPoint(-2, -2)), QColor(0x80, 0x80, 0x80));
    QDir().mkpath(QuellScreenshotDir());
    EXPECT_TRUE(shown.save(QuellScreenshotDir() + QStringLiteral("/design_surface.png")));
}

TEST_F(SurfaceTest, NothingHappensWhileThePropertyGridRefusesItsValue) {
    TZxObject* b = Add(otStandardButton, QRect(40, 40, 97, 25));
    Select({b}, b);
    main->SetEditChanged(false);
    // While this hook returns false, the deselecting click, the armed add and the menu commands
    // below all leave the page as it was. The hook is cleared before the test ends.
    main->ValueEditCommit = [] { return false; };
    Click(At(600, 400));
    EXPECT_TRUE(b->Selected);
    Arm(otStandardButton);
    Click(At(300, 300));
    main->Delete1Click();
    main->AligntoGrid1Click();
    main->BringToFront1Click();
    EXPECT_EQ(Root().Objects.size(), 1u);
    EXPECT_FALSE(Page().DataChanged);
    main->ValueEditCommit = nullptr;
}
