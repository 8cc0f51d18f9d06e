#pragma once
// Objects that tests and benchmarks build in code: an object of a kind under
// a parent object, and one on a page's panel at a place, 120 by 25.

#include "model/kind_block.h"
#include "model/object_records.h"

#include <QtCore/QString>
#include <memory>

// An object named name of a kind under parent, with the block given (none:
// an object without its class block).
inline TZxObject& AddObject(TZxObject& parent, const QString& name, TObjectType kind,
                            std::unique_ptr<TKindBlock> block = nullptr) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = kind;
    o->Properties = std::move(block);
    parent.Objects.push_back(std::move(o));
    return *parent.Objects.back();
}

// The same with the kind's class block of a new object.
inline TZxObject& AddKindObject(TZxObject& parent, const QString& name, TObjectType kind) {
    return AddObject(parent, name, kind, CreateKindBlock(kind));
}

// An object on the panel of a page (a page form), at left and top.
template <typename Page>
TZxObject& AddObject(Page& page, const QString& name, TObjectType kind, int left, int top,
                     std::unique_ptr<TKindBlock> block) {
    TZxObject& o = AddObject(*page.PanelObject, name, kind, std::move(block));
    o.Left = left;
    o.Top = top;
    o.Width = 120;
    o.Height = 25;
    return o;
}
