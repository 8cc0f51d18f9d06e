/*
 * Tests writing and reading object records: WriteZxObject turns a TZxObject tree into bytes and
 * ReadZxObject rebuilds it, optionally through an IObjectHost. StubHost records what a read asks
 * of it, such as the number of objects created and the visibility values passed, and it reports
 * bounds. The scripted dialogs count the error boxes shown. The tests pin the header's byte
 * layout, round trips that reproduce identical bytes, the release of partly read children, the
 * refusal of unknown kinds and of cut or corrupted input, and the separate TObjectInfo format.
 */
#include "model/action_records.h"
#include "model/general_form.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "tests/model/corrupt_bytes.h"
#include "tests/model/fixtures.h"
#include "tests/model/stub_kind.h"

#include <QtCore/QRect>
#include <gtest/gtest.h>

class ObjectRecords : public ModelTest {
protected:
    // Builds four objects: a root with a hint, client alignment, cursor -21, one mouse-up action
    // and a popup with one Copy item. The root holds Button1, which holds Inner, and then Edit1.
    static std::unique_ptr<TZxObject> Tree() {
        auto root = StubObject("Root", otPanel, "root block");
        root->Hint = QStringLiteral("tip");
        root->Align = alClient;
        root->Cursor = -21;
        root->OnMouseUpActions.Edit().Actions.push_back(TZxAction{});
        root->PopupMenu = std::make_unique<TMenuItem>();
        root->PopupMenu->Add().Caption = QStringLiteral("Copy");
        auto child = StubObject("Button1", otStandardButton, "button block");
        child->Objects.push_back(StubObject("Inner", otLabel));
        root->Objects.push_back(std::move(child));
        root->Objects.push_back(StubObject("Edit1", otEdit));
        return root;
    }
};

// Pins the leading bytes of a record. Name and hint are each a four-byte length followed by UTF-16
// characters. The cursor -4 becomes the two little-endian bytes fcff, and four 32-bit bounds
// follow. Any reordering in the writer breaks this expectation.
TEST_F(ObjectRecords, HeaderFieldOrderDiffersFromTheRecord) {
    auto o = StubObject("A", otEdit);
    o->Hint = QStringLiteral("h");
    o->Enable = false;
    o->Align = alTop;
    o->Locked = true;
    o->Cursor = -4;
    o->Left = 1;
    o->Top = 2;
    o->Width = 3;
    o->Height = 4;
    StubHost host;
    const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *o, false, &host); });
    EXPECT_TRUE(bytes.toHex().startsWith(
        "00000000" "010000004100" "010000006800"  // version, name, hint
        "2a"                                     // kind (otEdit = 42) after the hint
        "00" "01" "01" "01" "00"                 // enable, visible, align, locked, move handle
        "fcff"                                   // cursor
        "01000000020000000300000004000000"));    // bounds
}

TEST_F(ObjectRecords, TreeRoundTripsAndRecordsTheRootChildrenPosition) {
    auto root = Tree();
    StubHost host;
    // Set to -1 first, so the assertion below proves the write stored a real offset.
    WebFormObjectsPos = -1;
    const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *root, true, &host); });
    ASSERT_GT(WebFormObjectsPos, 0);
    // the recorded position holds the root's children count
    TMemoryStream peek(bytes);
    peek.SetPosition(WebFormObjectsPos);
    EXPECT_EQ(peek.ReadInt32(), 2);

    TMemoryStream in(bytes);
    auto back = NewZxObject();
    back->Objects.push_back(StubObject("Stale", otPanel));  // released before the read's children
    back->OnClickActions = TZxActions();  // stored empty: read as no list at all
    QObject parent;
    ASSERT_TRUE(ReadZxObject(in, *back, &parent, &host, true));
    // Four controls are created, one each for Root, Button1, Inner and Edit1; the stale child is
    // not among them.
    EXPECT_EQ(host.created, 4);
    // The read passes the host false and then true, in that order.
    EXPECT_EQ(host.visibility, (std::vector<bool>{false, true}));
    ASSERT_EQ(back->Objects.size(), 2u);
    EXPECT_EQ(back->Objects[0]->ObjectName, QStringLiteral("Button1"));
    // Child controls hang under the root's control.
    EXPECT_EQ(back->Objects[0]->ObjectControl->parent(), back->ObjectControl.data());
    EXPECT_EQ(static_cast<StubBlock&>(*back->Objects[0]->Properties).Text, QStringLiteral("button block"));
    EXPECT_EQ(back->Cursor, -21);
    // only the event lists that hold actions are made
    EXPECT_EQ(back->OnClickActions.Made(), nullptr);
    ASSERT_NE(back->OnMouseUpActions.Made(), nullptr);
    EXPECT_EQ(back->OnMouseUpActions->Actions.size(), 1u);
    for (TEventList* list : EventLists(*back->Objects[1])) EXPECT_EQ(list->Made(), nullptr);
    ASSERT_TRUE(back->PopupMenu);
    EXPECT_EQ(back->PopupMenu->Items(0).Caption, QStringLiteral("Copy"));
    // Writing the read tree again gives identical bytes, so the round trip neither loses nor adds
    // anything.
    EXPECT_EQ(Written([&](TStream& s) { return WriteZxObject(s, *back, true, &host); }), bytes);

    TObjectInfo info;
    // BuildObjectInfo copies names and kinds down the tree and keeps the children's order.
    BuildObjectInfo(*back, info);
    EXPECT_EQ(info.Objects[0].Objects[0].ObjectName, QStringLiteral("Inner"));
    EXPECT_EQ(info.Objects[1].ObjectType, otEdit);
}

// The bounds read back are the ones host.controlBounds gave at write time, (5, 6, 70, 80). Because
// the written object has no popup menu, the read drops the one preset on back.
TEST_F(ObjectRecords, StoredBoundsAreTheControlsAndAnEmptyPopupFreesTheOldOne) {
    auto o = StubObject("A", otPanel);
    StubHost host;
    host.controlBounds = QRect(5, 6, 70, 80);
    const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *o, false, &host); });
    TMemoryStream in(bytes);
    auto back = NewZxObject();
    back->PopupMenu = std::make_unique<TMenuItem>();
    ASSERT_TRUE(ReadZxObject(in, *back, nullptr, &host, false));
    EXPECT_EQ(QRect(back->Left, back->Top, back->Width, back->Height), QRect(5, 6, 70, 80));
    EXPECT_EQ(back->PopupMenu, nullptr);
}

TEST_F(ObjectRecords, AChildThatFailsIsReleasedWithItsControl) {
    auto root = Tree();
    StubHost host;
    QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *root, false, &host); });
    bytes.chop(6);  // the last child is cut short
    TMemoryStream in(bytes);
    QObject page;
    auto back = NewZxObject();
    // The cut read shows an error box, and exactly one is expected.
    TestDialogs().AllowAny();
    EXPECT_FALSE(ReadZxObject(in, *back, &page, &host, true));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    ASSERT_EQ(back->Objects.size(), 1u);  // only the child read completely
    // Button1's control remains the only child of the root's control.
    EXPECT_EQ(back->ObjectControl->children().size(), 1);  // the failed child's control is gone
    // Even after the failure, the last visibility value passed to the host is true.
    EXPECT_EQ(host.visibility.back(), true);
}

// One changed byte anywhere in a tree of objects with event lists, nested
// action lists and a popup menu: the tree is read or refused with one box,
// and whatever was read is released with its controls.
TEST_F(ObjectRecords, ACorruptByteAnywhereIsReadOrRefusedWithOneBox) {
    auto root = Tree();
    TZxAction branch;
    branch.Command = ctIfThenElse;
    branch.Param1 = QStringLiteral("~a");
    branch.Param2 = QStringLiteral("=");
    branch.Param3 = QStringLiteral("1");
    branch.Actions1.Edit().Actions.push_back(TZxAction{});
    branch.Actions1.Edit().Actions.back().Param1 = QStringLiteral("then");
    root->Objects[0]->OnClickActions.Edit().Actions.push_back(branch);
    StubHost host;
    const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *root, false, &host); });
    // Each corrupted copy is read into a fresh tree under a fresh page. A read may still succeed
    // on a changed byte; only a refusal must show exactly one box.
    ForEachCorruptByte(bytes, [&host](const QByteArray& corrupt) {
        TMemoryStream in(corrupt);
        QObject page;
        auto back = NewZxObject();
        if (!ReadZxObject(in, *back, &page, &host, true)) {
            EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        }
        // Whatever the length fields say, the read never moves past the end of the bytes.
        EXPECT_LE(in.Position(), corrupt.size());
        // Freed after success and failure alike, which releases the controls made before a
        // refusal.
        FreeZxObjectTree(back);
    });
}

TEST_F(ObjectRecords, KindOutsideTheRangeCannotBeWrittenOrRead) {
    auto o = StubObject("A", otPanel);
    // kObjectTypeCount is one past the last kind, as the loop in the next test shows.
    o->ObjectType = static_cast<TObjectType>(kObjectTypeCount);
    StubHost host;
    TMemoryStream s;
    // The writer refuses without showing a box.
    EXPECT_FALSE(WriteZxObject(s, *o, false, &host));
    EXPECT_TRUE(TestDialogs().Shown().empty());

    o->ObjectType = otPanel;
    QByteArray bytes = Written([&](TStream& out) { return WriteZxObject(out, *o, false, &host); });
    for (const int kind : {int(kObjectTypeCount), 255}) {
        // Offset 14 is 4 version bytes, plus 6 for the name A (a length and one UTF-16 character),
        // plus 4 for the empty hint's length.
        bytes[4 + 6 + 4] = char(kind);  // after version, name "A", hint ""
        // A real host and no host must both refuse the kind with the same box.
        for (IObjectHost* reader : {static_cast<IObjectHost*>(&host), static_cast<IObjectHost*>(nullptr)}) {
            TMemoryStream in(bytes);
            // the box tells of the kind, not of some earlier failed system call
            errno = ENOENT;
            TestDialogs().Expect(QStringLiteral("Error"),
                                 QStringLiteral("Unknown object type, maybe file version has problem."));
            EXPECT_FALSE(ReadZxObject(in, *NewZxObject(), nullptr, reader, false));
        }
    }
}

TEST_F(ObjectRecords, EveryKindHasABlockThatTheDataHostWritesAndReadsBack) {
    // Each kind from 0 to kObjectTypeCount - 1 must get a block from CreateKindBlock. A write and
    // read without a host must keep the kind and produce a block.
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = static_cast<TObjectType>(k);
        SCOPED_TRACE(ObjectTypeName(kind).toStdString());
        auto o = NewZxObject();
        o->ObjectName = QStringLiteral("A");
        o->ObjectType = kind;
        o->Properties = CreateKindBlock(kind);
        ASSERT_TRUE(o->Properties);
        const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *o, false); });
        TMemoryStream in(bytes);
        auto back = NewZxObject();
        ASSERT_TRUE(ReadZxObject(in, *back, nullptr, nullptr, false));
        EXPECT_EQ(back->ObjectType, kind);
        EXPECT_TRUE(back->Properties);
    }
}

TEST_F(ObjectRecords, ObjectInfoRoundTripAndCuts) {
    TObjectInfo info{QStringLiteral("Root"), otPanel, {{QStringLiteral("A"), otEdit, {}}, {QStringLiteral("B"), otMemo, {}}}};
    const QByteArray bytes = Written([&](TStream& s) { return WriteObjectInfo(s, info); });
    // The first 21 bytes are a zero four-byte word, the length 4 of Root, its eight name bytes,
    // one byte, and the count 2 of the two children.
    EXPECT_EQ(bytes.left(21).toHex(), QByteArray("00000000" "04000000" "52006f006f007400" "00" "02000000"));
    TMemoryStream in(bytes);
    TObjectInfo back;
    ASSERT_TRUE(ReadObjectInfo(in, back));
    EXPECT_EQ(Written([&](TStream& s) { return WriteObjectInfo(s, back); }), bytes);
    // Every cut, from empty to one byte short, must fail with exactly one box. The dialogs are
    // reset on each pass so every count starts at zero.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TMemoryStream s(bytes.left(cut));
        TObjectInfo t;
        ASSERT_FALSE(ReadObjectInfo(s, t));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    }
}

// Each of six form pictures is checked for the PNG class and its pixel size.
TEST(GeneralFormPictures, HaveTheirSizesAndArePngs) {
    TGeneralForm form;
    const struct {
        const TPicture* picture;
        QSize size;
    } cases[] = {{&form.Image1(), {9, 9}},   {&form.Image2(), {25, 25}}, {&form.Image3(), {26, 26}},
                 {&form.Image6(), {60, 37}}, {&form.Image27(), {70, 33}}, {&form.Image_Timer(), {28, 28}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.picture->HasGraphic());
        EXPECT_EQ(c.picture->Graphic()->GraphicClass(), TGraphicClass::PngImage);
        EXPECT_EQ(c.picture->Image().size(), c.size);
    }
    // the artwork is drawn, not left blank
    const QImage timer = form.Image_Timer().Image();
    EXPECT_EQ(&form.Image_Timer(), &form.Image_Timer());  // drawn once
    // Pixel (14, 16) inside the 28 by 28 timer picture must have nonzero alpha.
    EXPECT_NE(timer.pixelColor(14, 16).alpha(), 0);
}
