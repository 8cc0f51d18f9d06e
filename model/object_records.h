#pragma once
// The stored OBJECT record (the common part, the kind's class block and the
// children) and the object-name tree of a page.

#include "model/object_host.h"
#include "model/records.h"
#include "platform/streams.h"

#include <array>
#include <memory>

std::unique_ptr<TZxObject> NewZxObject();
// Releases a record with its subtree (children last to first, action lists,
// popup menu, then the control).
void FreeZxObjectTree(std::unique_ptr<TZxObject>& object);

// Writes OBJECT. With recordPosition (a page's root record) the position of
// the root's children count is kept in WebFormObjectsPos. A null host writes
// the kind blocks as they are.
bool WriteZxObject(TStream& stream, TZxObject& object, bool recordPosition, IObjectHost* host = nullptr);
// Reads OBJECT into an existing record, creating its control under
// parentControl through the host (a null host reads kind blocks only). With
// hide the control stays invisible while its children are read. A child whose
// read fails is released, never left half-built under its parent.
bool ReadZxObject(TStream& stream, TZxObject& object, QObject* parentControl, IObjectHost* host, bool hide);

// Releases every child subtree of an object, from the last to the first.
void FreeZxObjectChildren(TZxObject& object);
// The six event lists of an object in stored order: click, double click,
// enter, leave, mouse down, mouse up.
inline std::array<TEventList*, 6> EventLists(TZxObject& o) {
    return {&o.OnClickActions, &o.OnDblClickActions, &o.OnEnterActions,
            &o.OnLeaveActions, &o.OnMouseDownActions, &o.OnMouseUpActions};
}

bool WriteObjectInfo(TStream& stream, const TObjectInfo& info);
bool ReadObjectInfo(TStream& stream, TObjectInfo& info);
void FreeObjectInfo(TObjectInfo& info);
// Copies the names and kinds of an object tree into an object-name tree.
void BuildObjectInfo(const TZxObject& object, TObjectInfo& info);
