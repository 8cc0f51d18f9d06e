#pragma once
// Puts an object of a kind, with its class block, on a page's panel at a
// place, 120 by 25: the pages that web tests and benchmarks build in code.

#include "model/kind_block.h"
#include "model/object_records.h"
#include "player/page_form_base.h"

#include <QtCore/QString>
#include <memory>

inline TZxObject& AddObject(TPageFormBase& page, const QString& name, TObjectType kind, int left, int top,
                            std::unique_ptr<TKindBlock> block) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = kind;
    o->Left = left;
    o->Top = top;
    o->Width = 120;
    o->Height = 25;
    o->Properties = std::move(block);
    page.PanelObject->Objects.push_back(std::move(o));
    return *page.PanelObject->Objects.back();
}
