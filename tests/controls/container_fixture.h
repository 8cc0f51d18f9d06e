#pragma once
// Pages of nested objects read with live controls, for the container and
// view tests.

#include "controls/widget_object_host.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "tests/model/fixtures.h"

#include <QtWidgets/QWidget>
#include <functional>

class ContainerTest : public ModelTest {
protected:
    // A record of the kind with its default block, changed by edit.
    template <typename Block>
    static std::unique_ptr<TZxObject> Object(const QString& name, QRect bounds, TAlign align = alNone,
                                             const std::function<void(Block&)>& edit = {}) {
        auto o = NewZxObject();
        o->ObjectName = name;
        o->ObjectType = Block::kKind;
        o->Left = bounds.left();
        o->Top = bounds.top();
        o->Width = bounds.width();
        o->Height = bounds.height();
        o->Align = align;
        auto block = std::make_unique<Block>();
        if (edit) edit(*block);
        o->Properties = std::move(block);
        return o;
    }

    // Writes the object tree and reads it back onto the page with controls.
    std::unique_ptr<TZxObject> Load(TZxObject& stored, bool designLook = false, bool expectOk = true) {
        const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, stored, false); });
        TMemoryStream in(bytes);
        auto object = NewZxObject();
        TWidgetObjectHost host(&page, TControlContext{designLook});
        EXPECT_EQ(ReadZxObject(in, *object, &page, &host, false), expectOk);
        return object;
    }

    template <typename Control> static Control& ControlOf(const TZxObject& object) {
        auto* c = dynamic_cast<Control*>(object.ObjectControl.data());
        EXPECT_NE(c, nullptr);
        return *c;
    }

    static QWidget* WidgetOf(const TZxObject& object) { return qobject_cast<QWidget*>(object.ObjectControl.data()); }

    QWidget page;
};
