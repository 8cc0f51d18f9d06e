#pragma once
// Loads objects with live controls the way a page does, for control tests.

#include "controls/object_control.h"
#include "controls/widget_object_host.h"
#include "model/object_records.h"
#include "tests/model/fixtures.h"

#include <QtWidgets/QWidget>

class ControlTest : public ModelTest {
protected:
    // Writes a record of the kind holding block, reads it back onto the page
    // with a live control, and returns the new record.
    std::unique_ptr<TZxObject> Load(TObjectType kind, const TKindBlock& block, QRect bounds = {10, 20, 120, 30},
                                    bool designLook = false) {
        TZxObject stored;
        stored.ObjectName = QStringLiteral("Obj");
        stored.ObjectType = kind;
        stored.Left = bounds.left();
        stored.Top = bounds.top();
        stored.Width = bounds.width();
        stored.Height = bounds.height();
        stored.Properties = block.Clone();
        const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, stored, false); });
        TMemoryStream in(bytes);
        auto object = NewZxObject();
        TWidgetObjectHost host(&page, TControlContext{designLook});
        EXPECT_TRUE(ReadZxObject(in, *object, &page, &host, false));
        return object;
    }

    template <typename Control> Control& ControlOf(const TZxObject& object) {
        auto* c = dynamic_cast<Control*>(object.ObjectControl.data());
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // Saves the record (the control first writes its state into the block)
    // and reads the block back.
    template <typename Block> Block Saved(TZxObject& object) {
        TWidgetObjectHost host(&page, {});
        TMemoryStream s;
        EXPECT_TRUE(host.SaveObjectBlock(object, s));
        s.SetPosition(0);
        Block back;
        EXPECT_TRUE(back.LoadFromStream(s));
        return back;
    }

    QWidget page;
};
