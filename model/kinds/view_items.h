#pragma once
// The stored records of list and tree view entries: an item (name, caption,
// icon, sub-items, two action lists, child items), a list column and a tree
// node (an item plus its child nodes). Widget-free: the views' controls show
// them and the kind blocks store them.

#include "model/actions.h"
#include "platform/graphics.h"
#include "platform/streams.h"

#include <QtCore/QString>
#include <vector>

// One list item or tree node. A tree node's ListViewItems are the items that
// its linked list view shows while it is selected.
struct TListViewItem {
    static constexpr int32_t kVersion = 1;
    static constexpr int kWriteSite = 5443;
    static constexpr int kReadSite = 5444;
    // version, name, caption, icon, selected, sub-items, two lists, count
    static constexpr int64_t kMinBytes = 4 + 4 + 4 + 4 + 1 + 4 + 4 + 4 + 4;

    QString Name;
    QString Caption;
    TPicture Icon;
    bool Selected = false;  // stored only: loading selects nothing
    QString SubItems;       // the further columns' texts, one per line
    TZxActions OnSelectActions;
    TZxActions SelectActions;
    std::vector<TListViewItem> ListViewItems;
    int32_t ImageIndex = -1;  // the image in a named image list; -1 none

    static bool Write(TStream& stream, const TListViewItem& item, int depth = 0);
    static bool Read(TStream& stream, TListViewItem& item, int depth = 0);
};

enum TColumnAlignment : uint8_t { caLeft, caRight, caCenter };
constexpr int kColumnAlignmentCount = 3;

struct TListColumn {
    static constexpr int kWriteSite = 5445;
    static constexpr int kReadSite = 5446;
    static constexpr int64_t kMinBytes = 4 + 1 + 1 + 4 + 4 * 5;

    TColumnAlignment Alignment = caLeft;
    bool AutoSize = false;
    QString Caption;
    int32_t ImageIndex = -1;
    int32_t MaxWidth = 0;
    int32_t MinWidth = 0;
    int32_t Tag = 0;
    int32_t Width = 50;

    static bool Write(TStream& stream, const TListColumn& column, int depth = 0);
    static bool Read(TStream& stream, TListColumn& column, int depth = 0);
};

// A tree node: its item record, then its child nodes.
struct TTreeViewNode {
    static constexpr int kWriteSite = 5449;  // the child count
    static constexpr int kReadSite = 5450;
    static constexpr int64_t kMinBytes = TListViewItem::kMinBytes + 4;

    TListViewItem Item;
    std::vector<TTreeViewNode> Nodes;

    static bool Write(TStream& stream, const TTreeViewNode& node, int depth = 0);
    static bool Read(TStream& stream, TTreeViewNode& node, int depth = 0);
};

// Names of the list view's enumerations.
enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
constexpr int kViewStyleCount = 4;
enum TSortType : uint8_t { stNone, stData, stText, stBoth };
constexpr int kSortTypeCount = 4;
// The set of hot-track styles: bit 0 hand point, bit 1 underline cold, bit 2 underline hot.
constexpr uint8_t htHandPoint = 1, htUnderlineCold = 2, htUnderlineHot = 4;
