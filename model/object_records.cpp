/*
 * Reads and writes a page's OBJECT tree and its lighter object-name tree. A record holds a zero
 * header, name, hint, kind, flags, bounds, six event lists and popup items. Then comes the kind's
 * class block, which the IObjectHost writes or reads, and finally the children count and each
 * child, recursively. The reader creates the control through the host after the popup items and
 * before the children, so the children can be created under it. When the caller passes no host, a
 * local TDataObjectHost stands in and handles kind blocks only. Each level runs inside Guarded
 * with its site number and checks the nesting depth.
 */
#include "model/object_records.h"

#include "model/action_records.h"
#include "model/errors.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/stream_primitives.h"


namespace {
constexpr int kSiteObjectWrite = 5513;
constexpr int kSiteObjectRead = 5514;
constexpr int kSiteObjectInfoWrite = 5517;
constexpr int kSiteObjectInfoRead = 5518;

// Least bytes of an OBJECT: header, bounds, six empty lists, popup count, a
// class block's version and the children count.
constexpr int64_t kMinObjectBytes = 4 + 4 + 4 + 6 + 2 + 16 + 6 * 4 + 4 + 4 + 4;
// Header, name, kind byte and count add up to 4 + 4 + 1 + 4 = 13 bytes per node. ReadCount uses
// this figure, so with 130 bytes left a count can claim at most 10 children.
constexpr int64_t kMinObjectInfoBytes = 4 + 4 + 1 + 4;

bool writeObject(TStream& s, TZxObject& o, bool recordPosition, IObjectHost& host, int depth) {
    return Guarded(kSiteObjectWrite, [&] {
        if (!WriteNestingAllowed(depth, "objects")) return false;
        s.WriteInt32(0);
        if (!WriteStreamString(s, o.ObjectName) || !WriteStreamString(s, o.Hint)) return false;
        s.WriteByte(o.ObjectType);
        // what is stored is what is shown
        host.SyncRecordFromControl(o);
        s.WriteBool(o.Enable);
        s.WriteBool(o.Visible);
        s.WriteByte(o.Align);
        s.WriteBool(o.Locked);
        s.WriteBool(o.MoveHandle);
        s.WriteInt16(o.Cursor);
        for (int32_t v : {o.Left, o.Top, o.Width, o.Height}) s.WriteInt32(v);
        for (TEventList* list : EventLists(o))
            if (!WriteActions(s, **list)) return false;
        // A record without a popup menu stores 0, and the reader then drops any menu the target
        // record had.
        const int popupCount = o.PopupMenu ? o.PopupMenu->Count() : 0;
        s.WriteInt32(popupCount);
        for (int i = 0; i < popupCount; ++i)
            if (!WriteMenuItem(s, o.PopupMenu->Items(i))) return false;
        // An out-of-range kind stops before the host is asked for a class block.
        if (o.ObjectType >= kObjectTypeCount) return false;
        if (!host.SaveObjectBlock(o, s)) return false;
        // Only the root is called with recordPosition; each child passes false.
        if (recordPosition) WebFormObjectsPos = static_cast<int32_t>(s.Position());
        s.WriteInt32(static_cast<int32_t>(o.Objects.size()));
        for (auto& child : o.Objects)
            if (!writeObject(s, *child, false, host, depth + 1)) return false;
        return true;
    });
}

// attached is set once the object's own part (record and class block) is
// read: a failure after that, in its children, keeps the object with the
// children that loaded.
bool readObject(TStream& s, TZxObject& o, QObject* parentControl, IObjectHost& host, bool hide, int depth,
                bool& attached) {
    // Cleared first so that any failure before the host call leaves attached false.
    attached = false;
    return Guarded(kSiteObjectRead, [&] {
        CheckNesting(depth);
        if (s.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        if (!ReadStreamString(s, o.ObjectName) || !ReadStreamString(s, o.Hint)) return false;
        const uint8_t kind = s.ReadByte();
        if (kind >= kObjectTypeCount) {
            ShowUnknownObjectType();
            return false;
        }
        o.ObjectType = static_cast<TObjectType>(kind);
        o.Enable = s.ReadBool();
        o.Visible = s.ReadBool();
        o.Align = ReadEnum<TAlign>(s, kAlignCount);
        o.Locked = s.ReadBool();
        o.MoveHandle = s.ReadBool();
        o.Cursor = s.ReadInt16();
        o.Left = s.ReadInt32();
        o.Top = s.ReadInt32();
        o.Width = s.ReadInt32();
        o.Height = s.ReadInt32();
        // an empty list (most of them) is stepped over and not made
        const auto lists = EventLists(o);
        if (!ReadLazyActionsRun(s, lists.data(), int(lists.size()))) return false;

        const int32_t popupCount = s.ReadCount(kMinMenuItemBytes);
        if (popupCount != 0) {
            // An existing menu is reused but cleared, so items from earlier content do not remain.
            if (!o.PopupMenu) o.PopupMenu = std::make_unique<TMenuItem>();
            o.PopupMenu->Clear();
            const auto onClick = host.PopupItemClickHandler();
            for (int32_t i = 0; i < popupCount; ++i) {
                TMenuItem& item = o.PopupMenu->Add();
                item.AutoHotkeysManual = true;
                // The handler is set on each item before ReadMenuItem fills it.
                item.OnClick = onClick;
                if (!ReadMenuItem(s, &item, onClick)) return false;
            }
        } else {
            o.PopupMenu.reset();
        }

        // Frees the old children before the host builds the control, so reading into a used record
        // does not keep its former subtree.
        FreeZxObjectChildren(o);
        // Here the host reads the class block from the stream. If this fails, attached stays false
        // and the caller releases this record.
        if (!host.CreateObjectControl(o, parentControl, s)) return false;
        attached = true;
        // the hidden control shows again however the reading below ends
        struct TShowAgain {
            IObjectHost& host;
            TZxObject& object;
            bool active;
            ~TShowAgain() {
                if (active) host.SetControlVisible(object, true);
            }
        } showAgain{host, o, hide};
        if (hide) host.SetControlVisible(o, false);

        const int32_t children = s.ReadCount(kMinObjectBytes);
        // only a container with children needs its alignment held back
        if (children > 0) host.BeginChildren(o);
        // the count is bounded by the bytes left, so reserving it is safe
        o.Objects.reserve(static_cast<size_t>(children));
        for (int32_t i = 0; i < children; ++i) {
            auto child = NewZxObject();
            bool childAttached = false;
            // Each child is created under this object's control. Hide is passed only at the top
            // level.
            if (!readObject(s, *child, o.ObjectControl.data(), host, false, depth + 1, childAttached)) {
                // a child that read its own part stays with what it loaded;
                // one that did not is released with its control
                if (childAttached) o.Objects.push_back(std::move(child));
                else FreeZxObjectTree(child);
                host.EndChildren(o);
                host.ChildrenLoaded(o);
                return false;
            }
            o.Objects.push_back(std::move(child));
        }
        if (children > 0) host.EndChildren(o);
        // ChildrenLoaded runs even when there are no children, and it also runs on the failure
        // path.
        host.ChildrenLoaded(o);
        return true;
    });
}

bool writeObjectInfo(TStream& s, const TObjectInfo& info, int depth) {
    return Guarded(kSiteObjectInfoWrite, [&] {
        if (!WriteNestingAllowed(depth, "object names")) return false;
        s.WriteInt32(0);
        if (!WriteStreamString(s, info.ObjectName)) return false;
        s.WriteByte(info.ObjectType);
        s.WriteInt32(static_cast<int32_t>(info.Objects.size()));
        for (const auto& child : info.Objects)
            if (!writeObjectInfo(s, child, depth + 1)) return false;
        return true;
    });
}

bool readObjectInfo(TStream& s, TObjectInfo& info, int depth) {
    return Guarded(kSiteObjectInfoRead, [&] {
        CheckNesting(depth);
        if (s.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        if (!ReadStreamString(s, info.ObjectName)) return false;
        // Unlike readObject, an out-of-range kind here goes through ReadEnum and does not call
        // ShowUnknownObjectType.
        info.ObjectType = ReadEnum<TObjectType>(s, kObjectTypeCount);
        const int32_t n = s.ReadCount(kMinObjectInfoBytes);
        // the count is bounded by the bytes left; the nodes are made in place
        info.Objects.clear();
        info.Objects.resize(static_cast<size_t>(n));
        for (auto& child : info.Objects)
            if (!readObjectInfo(s, child, depth + 1)) return false;
        return true;
    });
}
} // namespace

// The parent control is ignored. The block is attached before loading, so a failed load leaves the
// partly read block on the record.
bool TDataObjectHost::CreateObjectControl(TZxObject& object, QObject*, TStream& stream) {
    auto block = CreateKindBlock(object.ObjectType);
    if (!block) {
        ShowUnknownObjectType();
        return false;
    }
    object.Properties = std::move(block);
    return object.Properties->LoadFromStream(stream);
}

bool TDataObjectHost::SaveObjectBlock(TZxObject& object, TStream& stream) {
    // A record that has no block yet gets a fresh default block, so it can still be saved.
    if (!object.Properties) object.Properties = CreateKindBlock(object.ObjectType);
    if (!object.Properties) {
        ShowUnknownObjectType();
        return false;
    }
    return object.Properties->SaveToStream(stream);
}

void FreeZxObjectChildren(TZxObject& object) {
    while (!object.Objects.empty()) {
        FreeZxObjectTree(object.Objects.back());
        object.Objects.pop_back();
    }
}

std::unique_ptr<TZxObject> NewZxObject() {
    auto o = std::make_unique<TZxObject>();
    o->Width = 100;
    o->Height = 100;
    return o;
}

// Children are freed first, then every list whose Made returns an actions object is cleared, then
// the popup menu is dropped, and the record goes last.
void FreeZxObjectTree(std::unique_ptr<TZxObject>& object) {
    if (!object) return;
    FreeZxObjectChildren(*object);
    for (TEventList* list : EventLists(*object))
        if (TZxActions* actions = list->Made()) ClearActions(*actions);
    object->PopupMenu.reset();
    object.reset();  // the record's destructor frees the control
}

bool WriteZxObject(TStream& stream, TZxObject& object, bool recordPosition, IObjectHost* host) {
    TDataObjectHost dataHost;
    // The local data host lives only for this call.
    return writeObject(stream, object, recordPosition, host ? *host : dataHost, 0);
}

bool ReadZxObject(TStream& stream, TZxObject& object, QObject* parentControl, IObjectHost* host, bool hide) {
    TDataObjectHost dataHost;
    bool attached = false;
    return readObject(stream, object, parentControl, host ? *host : dataHost, hide, 0, attached);
}

bool WriteObjectInfo(TStream& stream, const TObjectInfo& info) {
    return writeObjectInfo(stream, info, 0);
}

bool ReadObjectInfo(TStream& stream, TObjectInfo& info) {
    return readObjectInfo(stream, info, 0);
}

void FreeObjectInfo(TObjectInfo& info) {
    info.Objects.clear();
}

void BuildObjectInfo(const TZxObject& object, TObjectInfo& info) {
    info.ObjectName = object.ObjectName;
    info.ObjectType = object.ObjectType;
    // Each "Unknown"/otPanel placeholder is overwritten by the loop, which fills every slot from
    // the child with the same index.
    info.Objects.assign(object.Objects.size(), TObjectInfo{QStringLiteral("Unknown"), otPanel, {}});
    for (size_t i = 0; i < object.Objects.size(); ++i) BuildObjectInfo(*object.Objects[i], info.Objects[i]);
}
