/*
 * Writes and reads list view items, list columns and tree nodes on a TStream, each field in the
 * same order both ways. Items and tree nodes nest: each call passes depth + 1 to its children, and
 * the depth is checked before anything of that level is written or read. Each step runs inside
 * Guarded with the write or read site, and the first failed step returns false, leaving later
 * fields unwritten or unread. A tree node is stored as a list item followed by its child count and
 * its children.
 */
#include "model/kinds/view_items.h"

#include "model/action_records.h"
#include "model/block_io.h"
#include "model/stream_primitives.h"

bool TListViewItem::Write(TStream& s, const TListViewItem& item, int depth) {
    return Guarded(kWriteSite, [&] {
        if (!WriteNestingAllowed(depth, "list items")) return false;
        // The version leads the block; Read uses it to decide which fields follow.
        s.WriteInt32(kVersion);
        s.WriteInt32(item.ImageIndex);
        if (!WriteStreamString(s, item.Name) || !WriteStreamString(s, item.Caption) ||
            !WriteStreamPicture(s, item.Icon))
            return false;
        s.WriteBool(item.Selected);
        if (!WriteStreamString(s, item.SubItems) || !WriteActions(s, item.OnSelectActions) ||
            !WriteActions(s, item.SelectActions))
            return false;
        s.WriteInt32(static_cast<int32_t>(item.ListViewItems.size()));
        for (const TListViewItem& child : item.ListViewItems)
            if (!Write(s, child, depth + 1)) return false;
        return true;
    });
}

bool TListViewItem::Read(TStream& s, TListViewItem& item, int depth) {
    return Guarded(kReadSite, [&] {
        CheckNesting(depth);
        const auto version = ReadBlockVersion(s, kVersion);
        if (!version) return false;
        // A version 0 block has no image index, so Name follows the version directly and the item
        // gets -1.
        item.ImageIndex = *version >= 1 ? s.ReadInt32() : -1;
        if (!ReadStreamString(s, item.Name) || !ReadStreamString(s, item.Caption) ||
            !ReadStreamPicture(s, item.Icon))
            return false;
        item.Selected = s.ReadBool();
        if (!ReadStreamString(s, item.SubItems) || !ReadActions(s, item.OnSelectActions) ||
            !ReadActions(s, item.SelectActions))
            return false;
        const int32_t n = s.ReadCount(kMinBytes);
        // Old children go first; when a child fails, the children read so far, the failed one
        // included, stay in the list.
        item.ListViewItems.clear();
        for (int32_t i = 0; i < n; ++i) {
            item.ListViewItems.emplace_back();
            if (!Read(s, item.ListViewItems.back(), depth + 1)) return false;
        }
        return true;
    });
}

// Columns do not nest, so the depth argument is ignored.
bool TListColumn::Write(TStream& s, const TListColumn& c, int) {
    return Guarded(kWriteSite, [&] {
        s.WriteInt32(0);
        s.WriteByte(c.Alignment);
        s.WriteBool(c.AutoSize);
        if (!WriteStreamString(s, c.Caption)) return false;
        // These five follow the caption in this order, which Read mirrors.
        for (int32_t v : {c.ImageIndex, c.MaxWidth, c.MinWidth, c.Tag, c.Width}) s.WriteInt32(v);
        return true;
    });
}

bool TListColumn::Read(TStream& s, TListColumn& c, int) {
    return Guarded(kReadSite, [&] {
        if (!ReadBlockVersion(s, 0)) return false;
        c.Alignment = ReadEnum<TColumnAlignment>(s, kColumnAlignmentCount);
        c.AutoSize = s.ReadBool();
        if (!ReadStreamString(s, c.Caption)) return false;
        for (int32_t* v : {&c.ImageIndex, &c.MaxWidth, &c.MinWidth, &c.Tag, &c.Width}) *v = s.ReadInt32();
        return true;
    });
}

bool TTreeViewNode::Write(TStream& s, const TTreeViewNode& node, int depth) {
    if (!WriteNestingAllowed(depth, "tree nodes")) return false;
    if (!TListViewItem::Write(s, node.Item)) return false;
    // Only the count is guarded here; each child's Write guards its own steps.
    const bool counted = Guarded(kWriteSite, [&] {
        s.WriteInt32(static_cast<int32_t>(node.Nodes.size()));
        return true;
    });
    if (!counted) return false;
    for (const TTreeViewNode& child : node.Nodes)
        if (!Write(s, child, depth + 1)) return false;
    return true;
}

bool TTreeViewNode::Read(TStream& s, TTreeViewNode& node, int depth) {
    int32_t n = 0;
    const bool counted = Guarded(kReadSite, [&] {
        CheckNesting(depth);
        return true;
    });
    if (!counted || !TListViewItem::Read(s, node.Item)) return false;
    if (!Guarded(kReadSite, [&] {
            n = s.ReadCount(kMinBytes);
            return true;
        }))
        return false;
    node.Nodes.clear();
    for (int32_t i = 0; i < n; ++i) {
        node.Nodes.emplace_back();
        if (!Read(s, node.Nodes.back(), depth + 1)) return false;
    }
    return true;
}
