/*
 * Holds the stored properties of the list view and tree view kinds, each as a TKindBlockOf block
 * whose Fields template takes one Io object and passes every field through it. The order of the io
 * calls in Fields is the order in which the fields go through the Io, so moving a call moves that
 * field. Entries are kept as records: the list view holds columns and items, and the tree view
 * holds top-level nodes that carry their own subtrees.
 */
#pragma once
// Stored properties of the list view and the tree view, with their entries'
// records (model/kinds/view_items.h).

#include "model/kind_block.h"
#include "model/kinds/view_items.h"
#include "platform/vcl_types.h"

// The hot-track style set as stored (bits htHandPoint, htUnderlineCold, htUnderlineHot).
enum THotTrackStyles : uint8_t {};
// The three style bits give 2 × 2 × 2 = 8 values, so every combination from 0 to 7 passes the Enum
// bound. The list view's default, htHandPoint | htUnderlineHot, is 1 | 4 = 5.
constexpr int kHotTrackStylesCount = 8;

class TZxListViewBlock final : public TKindBlockOf<TZxListViewBlock, otListView, 1, 5447, 5448> {
public:
    QString ImageListName;
    bool Checkboxes = false;
    // The custom event group starts with one event, OnChange.
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    TFont Font;
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    int32_t ImageWidth = 32;
    int32_t ImageHeight = 32;
    bool HotTrack = false;
    THotTrackStyles HotTrackStyles = THotTrackStyles(htHandPoint | htUnderlineHot);
    std::vector<TListColumn> Columns;
    std::vector<TListViewItem> Items;
    bool ColumnClick = false;
    bool GridLines = false;
    bool HideSelection = false;
    bool RowSelect = false;
    bool ShowColumnHeaders = true;
    TSortType SortType = stNone;
    TViewStyle ViewStyle = vsIcon;
    bool TabStop = true;

    // Columns go through before Items, and the view flags follow both lists.
    template <typename Io> void Fields(Io& io) {
        io.String(ImageListName, 1);
        io.Bool(Checkboxes, 1);
        io.Group(CustomEvents);
        io.Font(Font);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.Int32(ImageWidth);
        io.Int32(ImageHeight);
        io.Bool(HotTrack);
        io.Enum(HotTrackStyles, kHotTrackStylesCount);
        // Each column passes through as one TListColumn record, and each item passes through as a
        // TListViewItem with its sub-items, action lists and child items.
        io.Records(Columns);
        io.Records(Items);
        io.Bool(ColumnClick);
        io.Bool(GridLines);
        io.Bool(HideSelection);
        io.Bool(RowSelect);
        io.Bool(ShowColumnHeaders);
        io.Enum(SortType, kSortTypeCount);
        io.Enum(ViewStyle, kViewStyleCount);
        io.Bool(TabStop);
    }
};

class TZxTreeViewBlock final : public TKindBlockOf<TZxTreeViewBlock, otTreeView, 1, 5451, 5452> {
public:
    QString ImageListName;
    TSortType SortType = stNone;
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    TFont Font;
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    int32_t ImageWidth = 18;
    int32_t ImageHeight = 18;
    bool HotTrack = true;
    bool ShowRoot = true;
    bool ShowButtons = true;
    bool ShowLines = true;
    bool TabStop = true;
    int32_t ExpandLevels = 1;  // nodes above this level are expanded after a load
    QString AssociatedListView;
    std::vector<TTreeViewNode> Nodes;  // the top-level nodes with their subtrees

    // Same pattern as the list view. Here SortType sits second, and the node tree comes last,
    // after the name of the linked list view.
    template <typename Io> void Fields(Io& io) {
        io.String(ImageListName, 1);
        io.Enum(SortType, kSortTypeCount, 1);
        io.Group(CustomEvents);
        io.Font(Font);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.Int32(ImageWidth);
        io.Int32(ImageHeight);
        io.Bool(HotTrack);
        io.Bool(ShowRoot);
        io.Bool(ShowButtons);
        io.Bool(ShowLines);
        io.Bool(TabStop);
        io.Int32(ExpandLevels);
        // The list view named here is the one that shows a selected node's ListViewItems.
        io.String(AssociatedListView);
        io.Records(Nodes);
    }
};
