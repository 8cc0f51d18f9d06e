// Controls made by the widget object host: what a new object (made without a
// stored block) takes, and what a loaded one shows of its record.

#include "controls/choice_controls.h"
#include "controls/text_button_controls.h"
#include "controls/text_entry_controls.h"
#include "model/kind_block.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_button.h"
#include "platform/rtf.h"
#include "tests/controls/control_fixture.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <climits>
#include <gtest/gtest.h>

// Fixture whose MakeNew builds a control the way the designer does for an object with no stored
// block. Tests of loaded objects go through the Load and Saved helpers instead.
class WidgetObjectHost : public ControlTest {
protected:
    // A control for a new object of the kind, as the designer adds one.
    std::unique_ptr<TZxObject> MakeNew(TObjectType kind) {
        // Left 5 and Top 6 are checked later as the widget's position, so a change here must be
        // matched there.
        auto object = NewZxObject();
        object->ObjectType = kind;
        object->Left = 5;
        object->Top = 6;
        // The host is local, but the tests still reach the control afterwards through
        // object->ObjectControl, so the control must outlive this host.
        TWidgetObjectHost host(&page, {});
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(host.CreateObjectControl(*object, &page, nullptr));
        return object;
    }
};

TEST_F(WidgetObjectHost, NewObjectsTakeTheirKindsCursorAndColourBoxStyle) {
    for (TObjectType kind : {otMemo, otRichText}) {
        auto object = MakeNew(kind);
        EXPECT_EQ(object->Cursor, -2) << int(kind);  // the arrow
    }
    // A plain edit takes cursor 0, while the memo and rich text kinds above take the arrow.
    EXPECT_EQ(MakeNew(otEdit)->Cursor, 0);

    auto colorBox = MakeNew(otColorBox);
    const auto& style = static_cast<TZxColorBoxBlock&>(*colorBox->Properties).Style;
    EXPECT_EQ(style, cbsStandardColors | cbsExtendedColors | cbsSystemColors | cbsCustomColor | cbsPrettyNames);
    // the custom entry comes first and the names are the pretty ones
    auto& box = ControlOf<TZxColorBox>(*colorBox);
    // Index 0 is the custom entry, so the first standard colour sits at index 1 under its pretty
    // name.
    EXPECT_EQ(box.itemText(1), QStringLiteral("Black"));

    // a stored colour box keeps the style it was stored with
    TZxColorBoxBlock stored;
    stored.Style = cbsStandardColors;
    // A loaded object goes through the block it was stored with, so the kind's default style must
    // not replace it.
    auto loaded = Load(otColorBox, stored);
    EXPECT_EQ(static_cast<TZxColorBoxBlock&>(*loaded->Properties).Style, cbsStandardColors);
}

TEST_F(WidgetObjectHost, TheStoredCursorShowsOverTheTextAreaToo) {
    // Kinds whose visible text area may be a child widget, each stored with its kind's default
    // block.
    const struct {
        TObjectType kind;
        std::unique_ptr<TKindBlock> block;
    } cases[] = {{otMemo, CreateKindBlock(otMemo)},
                 {otRichText, CreateKindBlock(otRichText)},
                 {otSpinEdit, CreateKindBlock(otSpinEdit)},
                 {otDateTimePicker, CreateKindBlock(otDateTimePicker)},
                 {otEdit, CreateKindBlock(otEdit)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TZxObject stored;
        stored.ObjectType = c.kind;
        stored.Width = stored.Height = 50;
        stored.Cursor = -21;  // the hand
        // The cases array is const, so each block is cloned rather than moved into the record.
        stored.Properties = c.block->Clone();
        TMemoryStream s;
        // The record is written and read back through the host, so the control is built from a
        // stored record and not from a new one.
        ASSERT_TRUE(WriteZxObject(s, stored, false));
        s.SetPosition(0);
        auto object = NewZxObject();
        TWidgetObjectHost host(&page, {});
        ASSERT_TRUE(ReadZxObject(s, *object, &page, &host, false));
        auto* w = qobject_cast<QWidget*>(object->ObjectControl.data());
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
        QWidget* inner = w;
        // A scroll area shows its cursor over its viewport, and a widget with a line-edit child
        // shows it over that child. Otherwise the outer widget is simply checked twice.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) inner = area->viewport();
        else if (auto* edit = w->findChild<QLineEdit*>()) inner = edit;
        EXPECT_EQ(inner->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(WidgetObjectHost, NewObjectsTakeTheirKindsCreationSize) {
    // height 0: only the width is the kind's, the control keeps its own height (the drop-down boxes
    // are one line tall)
    const struct {
        TObjectType kind;
        QSize size;
    } cases[] = {{otStandardButton, {97, 25}}, {otSimpleText, {97, 17}},  {otMemo, {193, 193}},
                 {otRichText, {193, 193}},     {otBevel, {193, 193}},     {otListBox, {193, 193}},
                 {otPanel, {193, 193}},        {otColorBox, {193, 0}},    {otDateTimePicker, {193, 193}},
                 {otEdit, {97, 0}},            {otCheckBox, {97, 0}},     {otRadioButton, {97, 0}},
                 {otMaskEdit, {97, 0}},        {otSpinEdit, {97, 0}},     {otComboBox, {193, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Each kind starts at the (5, 6) placed by MakeNew.
        auto object = MakeNew(c.kind);
        auto* w = qobject_cast<QWidget*>(object->ObjectControl.data());
        EXPECT_EQ(w->pos(), QPoint(5, 6));
        EXPECT_EQ(w->width(), c.size.width());
        if (c.size.height() > 0) { EXPECT_EQ(w->height(), c.size.height()); }
        // what is stored is what is shown
        TWidgetObjectHost host(&page, {});
        // Copies the control's geometry back into the record. This includes the heights the
        // controls chose for themselves, where the table gives 0.
        host.SyncRecordFromControl(*object);
        EXPECT_EQ(QSize(object->Width, object->Height), w->size());
    }
}

TEST_F(WidgetObjectHost, ANewRichTextStoresTheContentItsControlWrites) {
    auto rich = MakeNew(otRichText);
    QTextDocument empty;
    // An empty document is still written as a full RTF document, not as no bytes.
    const QByteArray rtf = DocumentToRtf(empty);
    // Guards against both sides of the next check being empty, which would make it pass without
    // testing anything.
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(Saved<TZxRichTextBlock>(*rich).Content, rtf);

    // plain text of an empty document is no bytes at all
    auto plain = MakeNew(otRichText);
    // Only the plain-text flag differs from the first object, so the empty content below comes
    // from that flag alone.
    static_cast<TZxRichTextBlock&>(*plain->Properties).PlainText = true;
    EXPECT_TRUE(Saved<TZxRichTextBlock>(*plain).Content.isEmpty());
}

TEST_F(WidgetObjectHost, BoundsNearTheIntegerLimitsArePlacedWithinQtsRangeAndStoredAsTheyWere) {
    // Equals 2^24 - 1, the same limit as Qt's QWIDGETSIZE_MAX. Positions and sizes are clamped to
    // plus or minus this value.
    constexpr int kMax = 16777215;
    const struct {
        int left, top, width, height;  // as stored
        QRect shown;
    } cases[] = {
        {2147483392, 2147483392, 4096, 4096, {kMax, kMax, 4096, 4096}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {-kMax, -kMax, kMax, kMax}},
        {-2147483392, 10, INT_MAX, 20, {-kMax, 10, kMax, 20}},
        {10, 20, 120, 30, {10, 20, 120, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.width << " " << c.height);
        TZxObject stored;
        stored.ObjectType = otBevel;
        stored.Left = c.left;
        stored.Top = c.top;
        stored.Width = c.width;
        stored.Height = c.height;
        stored.Properties = CreateKindBlock(otBevel);
        TMemoryStream s;
        ASSERT_TRUE(WriteZxObject(s, stored, false));
        s.SetPosition(0);
        auto object = NewZxObject();
        TWidgetObjectHost host(&page, {});
        ASSERT_TRUE(ReadZxObject(s, *object, &page, &host, false));
        EXPECT_EQ(qobject_cast<QWidget*>(object->ObjectControl.data())->geometry(), c.shown);

        // saving keeps what was stored
        TMemoryStream again;
        // The second write goes through the same host that placed the control, and must still give
        // the original bytes. The clamping therefore touched only the widget, not the record.
        ASSERT_TRUE(WriteZxObject(again, *object, false, &host));
        EXPECT_EQ(again.Bytes(), s.Bytes());
    }
}
