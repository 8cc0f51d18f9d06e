// The Edit menu's object commands: copy and paste through the objects
// block, damaged blocks, delete, bring to front and send to back, and the
// align commands.

#include "model/clipboard.h"
#include "controls/panel_control.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "tests/designer/surface_fixture.h"
#include "tests/player/action_builders.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {
// The objects block as it goes on the clipboard: the byte count, then the
// count of objects and the records.
QByteArray ClipboardBlock(const QByteArray& stream) {
    // Four zero bytes are reserved for the length and then overwritten with the stream's size in
    // the machine's own byte order, so a 100-byte stream gives a 104-byte block whose first four
    // bytes hold 100.
    QByteArray block(4, '\0');
    const int32_t n = static_cast<int32_t>(stream.size());
    std::memcpy(block.data(), &n, 4);
    return block + stream;
}

// The clipboard takes ownership of the mime data, so the object is not deleted here; only the
// objects format is set, and the surface reads its block from that format.
void PutOnClipboard(const QByteArray& block) {
    auto* data = new QMimeData;
    data->setData(ObjectClipboardFormat, block);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Returns the whole block as stored, so the byte count comes first and the object count starts at
// offset 4.
QByteArray ClipboardBytes() { return QGuiApplication::clipboard()->mimeData()->data(ObjectClipboardFormat); }
} // namespace

class SurfaceCommands : public SurfaceTest {
protected:
    // Counts the first page's top-level tree nodes, so tests can check that the tree stays in step
    // with Root().Objects after a paste.
    int TopLevelNodes() { return main->PageNode(0)->childCount(); }
};

// The selection's corner is the smallest left and top among panel (200,40), b1 (40,48) and b2
// (56,120), which is 40,40. Each pasted object keeps its distance from that corner and is moved so
// the corner lands at PasteOff.
TEST_F(SurfaceCommands, CopiedObjectsPasteWithTheirChildrenAndEventsAtGrowingOffsetsUnderNewNames) {
    TZxObject* panel = Add(otPanel, QRect(200, 40, 193, 193));
    TZxObject* inner = Add(otStandardButton, QRect(16, 16, 97, 25), panel);
    inner->OnClickActions = List({Message(QStringLiteral("hello"))});
    TZxObject* b1 = Add(otStandardButton, QRect(40, 48, 97, 25));
    TZxObject* b2 = Add(otEdit, QRect(56, 120, 97, 21));
    Select({panel, b1, b2}, b1);
    main->Copy1Click();
    EXPECT_EQ(main->PasteXOff, 40);
    EXPECT_EQ(main->PasteYOff, 40);
    EXPECT_EQ(main->PasteOff, 8);
    // The count is 3, not 4: the inner button travels inside the panel's record, and only
    // top-level objects are counted.
    const QByteArray block = ClipboardBytes();
    ASSERT_GE(block.size(), 8);
    int32_t count = 0;
    std::memcpy(&count, block.constData() + 4, 4);
    EXPECT_EQ(count, 3);

    // The page node is made current so the paste goes to the page itself and not into whatever the
    // selection would pick.
    main->TreeView1->setCurrentItem(main->PageNode(0));
    // The change flag is cleared first, so the DataChanged check below proves that the paste set
    // it.
    main->SetEditChanged(false);
    main->Paste1Click();
    ASSERT_EQ(Root().Objects.size(), 6u);
    EXPECT_TRUE(Page().DataChanged);
    // script syntax: every name already on the page is replaced, children's too
    EXPECT_EQ(Names(Root()), (QStringList{"Panel1", "Button2", "Edit1", "Panel2", "Button4", "Edit2"}));
    // The pasted panel's child is named Button3 and the pasted button Button4, so names are handed
    // out depth-first in paste order.
    EXPECT_EQ(Root().Objects[3]->Objects[0]->ObjectName, QStringLiteral("Button3"));
    QStringList pastedNames;
    for (size_t i = 3; i < 6; ++i) pastedNames << Root().Objects[i]->ObjectName;
    TZxObject& pastedPanel = *Root().Objects[3];
    ASSERT_EQ(pastedPanel.Objects.size(), 1u);
    TZxObject& pastedInner = *pastedPanel.Objects[0];
    EXPECT_NE(pastedPanel.ObjectName, panel->ObjectName);
    EXPECT_NE(pastedInner.ObjectName, inner->ObjectName);
    EXPECT_EQ(pastedInner.OnClickActions->Actions.size(), 1u);
    // removeDuplicates returns how many entries it dropped, so 0 means the three pasted names are
    // all distinct.
    EXPECT_EQ(pastedNames.removeDuplicates(), 0);
    // the group's top-left corner lands at 8, 8 and keeps its distances
    EXPECT_EQ(TEditForm::ObjectRect(*Root().Objects[4]).topLeft(), QPoint(8, 16));
    EXPECT_EQ(TEditForm::ObjectRect(pastedPanel).topLeft(), QPoint(168, 8));
    EXPECT_EQ(TEditForm::ObjectRect(*Root().Objects[5]).topLeft(), QPoint(24, 88));
    EXPECT_EQ(SelectedNames().size(), 3);
    EXPECT_EQ(TopLevelNodes(), 6);
    EXPECT_EQ(NodeOf(pastedInner)->parent(), NodeOf(pastedPanel));

    // A second paste of the same block uses the offset that the first paste advanced to 16, so
    // b1's copy lands at 16,24.
    main->TreeView1->setCurrentItem(main->PageNode(0));
    main->Paste1Click();
    ASSERT_EQ(Root().Objects.size(), 9u);
    EXPECT_EQ(TEditForm::ObjectRect(*Root().Objects[7]).topLeft(), QPoint(16, 24));
    // The offset grows by 8 per paste: 8 for the first paste, 16 for the second, and 24 is left
    // for the next one.
    EXPECT_EQ(main->PasteOff, 24);
    QStringList all;
    // The walk covers every depth and lowercases the names, so a clash between a top-level name
    // and a nested one, or one that differs only in case, counts as a duplicate.
    std::function<void(const TZxObject&)> walk = [&](const TZxObject& o) {
        for (const auto& c : o.Objects) {
            all << c->ObjectName.toLower();
            walk(*c);
        }
    };
    walk(Root());
    EXPECT_EQ(all.removeDuplicates(), 0) << all.join(',').toStdString();
}

TEST_F(SurfaceCommands, PastingIntoAGroupOfAButtonGoesToItsContainerAndStaysInside) {
    TZxObject* panel = Add(otPanel, QRect(200, 40, 100, 100));
    TZxObject* inner = Add(otStandardButton, QRect(16, 16, 40, 25), panel);
    TZxObject* wide = Add(otPanel, QRect(8, 200, 160, 40));
    Select({wide}, wide);
    // Only the 160-wide panel is copied; its corner is its own top-left, 8,200.
    main->Copy1Click();
    // with a button selected the paste goes into the button's container
    Select({inner}, inner);
    main->Paste1Click();
    ASSERT_EQ(panel->Objects.size(), 2u);
    // wider than the panel: at 0, sticking out on the right
    EXPECT_EQ(TEditForm::ObjectRect(*panel->Objects[1]), QRect(0, 8, 160, 40));
}

TEST_F(SurfaceCommands, AHandBuiltBlockPastesAndADamagedOneShowsOneBoxAndAddsNothing) {
    // one record written as another designer would
    auto record = NewZxObject();
    record->ObjectType = otStandardButton;
    record->ObjectName = QStringLiteral("Hand");
    record->Width = 80;
    record->Height = 24;
    auto block = std::make_unique<TZxStandardButtonBlock>();
    block->Caption = QStringLiteral("By hand");
    record->Properties = std::move(block);
    TMemoryStream stream;
    const int32_t one = 1;
    // The object count comes first, then the record; ClipboardBlock adds the outer byte count
    // later.
    stream.Write(&one, 4);
    ASSERT_TRUE(WriteZxObject(stream, *record, false));
    const QByteArray good = stream.Bytes();
    // With a corner of 0,0 and an offset of 8, the record is expected at 8,8, as checked after the
    // paste.
    main->PasteOff = 8;
    main->PasteXOff = main->PasteYOff = 0;

    PutOnClipboard(ClipboardBlock(good));
    main->TreeView1->setCurrentItem(main->PageNode(0));
    main->Paste1Click();
    ASSERT_EQ(Names(Root()), QStringList{"Hand"});
    EXPECT_EQ(TEditForm::ObjectRect(*Root().Objects[0]), QRect(8, 8, 80, 24));

    // Each damaged paste below shows a box, and the loop counts those boxes through Shown().
    TestDialogs().AllowAny();
    const QByteArray damaged[] = {
        ClipboardBlock(good.left(good.size() - 6)),       // a record cut short
        ClipboardBlock(good).left(good.size()),            // fewer bytes than the count says
        ClipboardBlock(QByteArray::fromHex("ffffff7f")),   // an absurd number of objects
        ClipboardBlock(QByteArray::fromHex("02000000") + good.mid(4)),  // a record missing
    };
    main->SetEditChanged(false);
    // Each damaged block must add exactly one box captioned Paste and leave the records and the
    // tree exactly as they were, so a read that fails partway adds no object.
    for (const QByteArray& bad : damaged) {
        const size_t boxes = TestDialogs().Shown().size();
        PutOnClipboard(bad);
        main->TreeView1->setCurrentItem(main->PageNode(0));
        main->Paste1Click();
        EXPECT_EQ(TestDialogs().Shown().size(), boxes + 1);
        EXPECT_EQ(TestDialogs().Shown().back().Caption, QStringLiteral("Paste"));
        EXPECT_EQ(Names(Root()), QStringList{"Hand"});
        EXPECT_EQ(TopLevelNodes(), 1);
    }
    // None of the failed pastes marks the page as changed.
    EXPECT_FALSE(Page().DataChanged);
    // The good paste moved the offset from 8 to 16, and none of the four failed pastes moved it
    // further.
    EXPECT_EQ(main->PasteOff, 16);
}

TEST_F(SurfaceCommands, CutAndDeleteRemoveRecordsNodesAndControls) {
    TZxObject* a = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* b = Add(otStandardButton, QRect(40, 80, 97, 25));
    TZxObject* c = Add(otEdit, QRect(40, 120, 97, 21));
    // A QPointer becomes null when its object is deleted, so the check below shows that the
    // controls were destroyed and not just hidden.
    const QPointer<QObject> bControl = b->ObjectControl, cControl = c->ObjectControl;
    Select({b, c}, b);
    main->SetEditChanged(false);
    main->Cut1Click();
    EXPECT_EQ(Names(Root()), QStringList{a->ObjectName});
    EXPECT_EQ(NodeTexts(main->PageNode(0)), QStringList{a->ObjectName});
    EXPECT_TRUE(bControl.isNull() && cControl.isNull());
    EXPECT_TRUE(Page().DataChanged);
    // With the cut objects gone, the current tree item falls back to the page node.
    EXPECT_EQ(main->TreeView1->currentItem(), main->PageNode(0));
    // pasted on another page the cut objects keep their free names
    main->AddPage1Click();
    ASSERT_EQ(main->TreeView1->currentItem(), main->PageNode(1));
    main->Paste1Click();
    // The new page holds none of these names, so the cut objects come back as Button2 and Edit1
    // unchanged.
    EXPECT_EQ(Names(Root()), (QStringList{"Button2", "Edit1"}));
    EXPECT_EQ(NodeTexts(main->PageNode(1)), (QStringList{"Button2", "Edit1"}));
}

TEST_F(SurfaceCommands, WithListSyntaxOnlyAPastedObjectWhoseNameIsTakenAmongItsSiblingsIsRenamed) {
    // With no script type, a name only has to be unique among its siblings, not on the whole page.
    Project.AppScriptType = apstNone;
    TZxObject* panel = Add(otPanel, QRect(200, 40, 193, 193));
    Add(otStandardButton, QRect(16, 16, 97, 25), panel);
    TZxObject* box = Add(otPanel, QRect(8, 260, 100, 100));
    Select({panel}, panel);
    main->Copy1Click();
    main->TreeView1->setCurrentItem(main->PageNode(0));
    main->Paste1Click();
    ASSERT_EQ(Root().Objects.size(), 3u);
    // Panel1 and Panel2 already sit on the page, so the copy becomes Panel3, while its child
    // Button1 has no sibling of that name and keeps it.
    EXPECT_EQ(Root().Objects[2]->ObjectName, QStringLiteral("Panel3"));
    EXPECT_EQ(Root().Objects[2]->Objects[0]->ObjectName, QStringLiteral("Button1"));
    // a container of its own has no child of that name: the name stays
    Select({box}, box);
    main->Paste1Click();
    ASSERT_EQ(box->Objects.size(), 1u);
    // The empty box has no child named Panel1, so the copy keeps that name even though the page
    // already holds a Panel1.
    EXPECT_EQ(box->Objects[0]->ObjectName, QStringLiteral("Panel1"));
}

TEST_F(SurfaceCommands, BringToFrontAndSendToBackReorderRecordsNodesAndControls) {
    TZxObject* a = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* b = Add(otStandardButton, QRect(60, 50, 97, 25));
    TZxObject* c = Add(otStandardButton, QRect(80, 60, 97, 25));
    // Lists the root panel's control children in their child order, marking the background widget
    // as "back", so the control order can be compared with the record order.
    auto stacking = [&] {
        QStringList order;
        auto* root = dynamic_cast<TZxPanel*>(ObjectControlOf(Root()));
        for (QObject* child : root->ChildParent()->children())
            if (child == &root->PanelBack())
                order << QStringLiteral("back");
            else if (TZxObject* o = GetZxObjectFromControl(child))
                order << o->ObjectName;
        return order;
    };
    Select({a}, a);
    main->SetEditChanged(false);
    // The front object becomes the last record: a moves from first to last.
    main->BringToFront1Click();
    EXPECT_EQ(Names(Root()), (QStringList{"Button2", "Button3", "Button1"}));
    EXPECT_EQ(NodeTexts(main->PageNode(0)), Names(Root()));
    EXPECT_EQ(stacking(), (QStringList{"back", "Button2", "Button3", "Button1"}));
    EXPECT_TRUE(Page().DataChanged);
    // The current tree item follows the moved object to its new place.
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*a));

    Select({c}, c);
    // Sending to the back makes c the first record, but its control still stays above the page
    // background.
    main->SendtoBack1Click();
    EXPECT_EQ(Names(Root()), (QStringList{"Button3", "Button2", "Button1"}));
    EXPECT_EQ(NodeTexts(main->PageNode(0)), Names(Root()));
    EXPECT_EQ(stacking(), (QStringList{"back", "Button3", "Button2", "Button1"}));

    // already in place: nothing changes, the page stays unchanged
    main->SetEditChanged(false);
    // c is already at the back and a is already in front, so neither command changes the order or
    // sets DataChanged.
    main->SendtoBack1Click();
    Select({a}, a);
    main->BringToFront1Click();
    EXPECT_EQ(Names(Root()), (QStringList{"Button3", "Button2", "Button1"}));
    EXPECT_FALSE(Page().DataChanged);
    (void)b;
}

TEST_F(SurfaceCommands, AlignCommandsMoveTheOtherSelectedSiblingsToTheFocusedObject) {
    TZxObject* f = Add(otStandardButton, QRect(100, 50, 81, 41));
    TZxObject* x = Add(otStandardButton, QRect(7, 9, 20, 10));
    TZxObject* y = Add(otStandardButton, QRect(13, 200, 40, 30));
    Select({f}, f);
    main->SetEditChanged(false);
    // Only the focused object is selected, so there is nothing to move.
    main->AlignSelectedObjects(0);  // only the focused object: nothing
    EXPECT_FALSE(Page().DataChanged);

    Select({f, x, y}, f);
    // Opening the Edit menu sets the enabled state of its items, which is checked next; with three
    // objects selected the align items are on.
    main->Edit1Click();
    EXPECT_TRUE(main->AlignLeft1->isEnabled());
    main->AlignRight1->trigger();
    // Right edges match f's right edge at 100+81 = 181: x goes to 181-20 = 161 and y to 181-40 =
    // 141, and the tops stay as they were.
    EXPECT_EQ(TEditForm::ObjectRect(*x).topLeft(), QPoint(161, 9));
    EXPECT_EQ(TEditForm::ObjectRect(*y).topLeft(), QPoint(141, 200));
    main->AlignMiddle1->trigger();
    // Middles are centred on f's height, rounding down: x top = 50+(41-10)/2 = 65 and y top =
    // 50+(41-30)/2 = 55.
    EXPECT_EQ(TEditForm::ObjectRect(*x).topLeft(), QPoint(161, 65));
    EXPECT_EQ(TEditForm::ObjectRect(*y).topLeft(), QPoint(141, 55));
    EXPECT_EQ(TEditForm::ObjectRect(*f).topLeft(), QPoint(100, 50));
    EXPECT_TRUE(Page().DataChanged);

    // Every selected object, the focused one included, snaps to the nearest multiple of 8:
    // 161→160, 65→64, 141→144, 55→56, 50→48, and 100, exactly halfway, goes up to 104.
    main->AligntoGrid1Click();
    EXPECT_EQ(TEditForm::ObjectRect(*x).topLeft(), QPoint(160, 64));
    EXPECT_EQ(TEditForm::ObjectRect(*y).topLeft(), QPoint(144, 56));
    EXPECT_EQ(TEditForm::ObjectRect(*f).topLeft(), QPoint(104, 48));
}
