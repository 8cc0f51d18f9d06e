#pragma once
// Controls of the list view and the tree view. Every entry (list item or
// tree node) is a TViewEntry: a QObject owned by its view that carries the
// entry's record and the variable actions attach to it, so that object
// variables holding an entry read nil once it is deleted.

#include "controls/object_control.h"
#include "model/kinds/view_items.h"
#include "model/variable.h"
#include "platform/image_list.h"

#include <QtCore/QPointer>
#include <functional>
#include <QtGui/QImage>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTreeWidget>

class QListView;
class QStackedWidget;
class QTreeView;
class THotTrackDelegate;
class TZxImageList;
class TZxListView;
class TZxTreeView;

class TViewEntry final : public QObject {
public:
    explicit TViewEntry(QObject* view) : QObject(view) {}
    TListViewItem Record;
    TVariable Variable;               // not stored; starts as nil
    QPointer<TViewEntry> TreeNode;    // the node a copied item stands for
    QTreeWidgetItem* Node = nullptr;  // the tree item, for a tree node's entry
};

// One item model shown as icons, small icons or a list by a list-style view,
// or as a report by a column view.
class TZxListView : public TZxWidget<QWidget> {
public:
    explicit TZxListView(QWidget* parent = nullptr);
    ~TZxListView() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    void BlockLoaded() override { Rebuild(); }

    int ItemCount() const { return model_.rowCount(); }
    TViewEntry* Item(int index) const;
    int IndexOf(const TViewEntry* item) const;
    // A new item with a blank record at the end; images are not rebuilt.
    TViewEntry* AddItem();
    // An item for a copy of record (its children too), at the end.
    TViewEntry* AddItem(const TListViewItem& record);
    // Deletes the item and its record; null does nothing.
    void DeleteItem(TViewEntry* item);
    void ClearItems();
    // The images and texts of the items from their records: image i is item
    // i's icon (or its linked node's, or a silver frame) over the view colour.
    void Rebuild();
    const QList<QImage>& Images() const { return images_; }
    // Shows the pictures of a named image list in place of its own; each item
    // shows the image its record names.
    void UseImageList(const TImageList& list);
    // Shows an image-list object's pictures as UseImageList does, and shows
    // them again whenever they change; null ends the sharing (the pictures
    // shown stay until the next Rebuild).
    void ShareImageList(TZxImageList* list);

    TViewEntry* Selected() const;
    void SetSelected(TViewEntry* item, bool selected);
    // The item's shown texts and image, which "SetProperties" changes and a
    // save does not store (the record keeps its own).
    QString Caption(const TViewEntry* item) const;
    void SetCaption(TViewEntry* item, const QString& caption);
    int ImageIndex(const TViewEntry* item) const;
    void SetImageIndex(TViewEntry* item, int index);
    QStringList SubItems(const TViewEntry* item) const;
    void SetSubItems(TViewEntry* item, const QStringList& lines);
    void MakeVisible(TViewEntry* item);

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    // Orders the items by caption: stable, without regard to case or locale.
    void Sort(TSortType sort);

    QAbstractItemView& View() const;
    // Both inner views, which take the mouse and the keys in its place.
    QList<QAbstractItemView*> ItemViews() const;
    // The item whose actions ran last (the page form's bookkeeping).
    QPointer<TViewEntry> LastItem;
    // A key pressed in the view (Qt key code).
    std::function<void(int key)> OnKeyDown;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Takes the list's pictures and size; the items' pictures are set after.
    void takePictures(const TImageList& list);
    QStandardItem* rowItem(const TViewEntry* item) const;
    void applyColumns();
    // The header pictures of the report's columns, by their ImageIndex.
    void applyColumnImages();
    // The report's column widths: AutoSize columns share what the others
    // leave of the report's width; each stays within its MinWidth and
    // MaxWidth (0: no bound).
    void fitColumns();
    // The width within the column's MinWidth and MaxWidth (0: no bound)
    // that the header can show.
    int columnWidthWithin(const TListColumn& col, int width) const;

    QStandardItemModel model_;
    QStackedWidget* stack_;
    QListView* list_;
    QTreeView* report_;
    THotTrackDelegate* hotTrack_;
    QMetaObject::Connection shared_;
    QList<QImage> images_;
    TViewStyle viewStyle_ = vsIcon;
    bool boundingColumn_ = false;
};

class TZxTreeView : public TZxWidget<QTreeWidget> {
public:
    explicit TZxTreeView(QWidget* parent = nullptr);
    ~TZxTreeView() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    void BlockLoaded() override { Rebuild(true); }

    // Every node in tree order (each followed by its descendants).
    QList<TViewEntry*> Nodes() const;
    int NodeCount() const { return static_cast<int>(Nodes().size()); }
    TViewEntry* NodeAt(int absoluteIndex) const;
    int AbsoluteIndex(const TViewEntry* node) const;
    static TViewEntry* EntryOf(const QTreeWidgetItem* item);
    // A node with a blank record, the last child of parent (null: the last
    // top-level node); images are not rebuilt.
    TViewEntry* AddNode(TViewEntry* parent);
    // Deletes the node with its subtree and every record in it.
    void DeleteItem(TViewEntry* node);
    void ClearItems();
    void Rebuild(bool expandLevels);
    // The image a node shows, selected or not; -1 for none.
    int NodeImageIndex(const TViewEntry* node) const;
    void SetNodeImageIndex(TViewEntry* node, int index);
    // As the list view's.
    void UseImageList(const TImageList& list);
    void ShareImageList(TZxImageList* list);
    const QList<QImage>& Images() const { return images_; }
    // The selected node; none after Ctrl+click unselected it.
    TViewEntry* SelectedNode() const;
    // Fills the list view with copies of the selected node's items, each
    // linked to the node's child of the same position.
    void BuildListView(TZxListView& listView) const;
    void Sort(TSortType sort);

protected:
    // The classic branches at every level: dotted lines joining the nodes
    // (ShowLines) and a plus or minus button on each node with children
    // (ShowButtons).
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    // Takes the list's pictures and size; the nodes' pictures are set after.
    void takePictures(const TImageList& list);
    void addNodes(QTreeWidgetItem* parent, const std::vector<TTreeViewNode>& nodes);
    TTreeViewNode storeNode(QTreeWidgetItem* item) const;
    QTreeWidgetItem* selectedItem() const;

    THotTrackDelegate* hotTrack_;
    QMetaObject::Connection shared_;
    QList<QImage> images_;
    bool showButtons_ = true;
    bool showLines_ = true;
};
