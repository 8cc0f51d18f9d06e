// List and tree views: their entries' records, images, levels and the list
// a tree fills.

#include "controls/view_controls.h"
#include "model/kinds/views.h"
#include "model/stream_primitives.h"
#include "tests/controls/container_fixture.h"

namespace {
// Encodes a 4x4 single-colour image as PNG bytes and loads them through CreateGraphic, so an entry
// carries the same kind of picture a stored record holds.
TPicture picture(QColor color) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    auto g = CreateGraphic(TGraphicClass::PngImage);
    g->LoadFromBytes(bytes);
    return TPicture(std::move(g));
}

TListViewItem item(const QString& caption, QColor icon = {}) {
    TListViewItem r;
    r.Caption = caption;
    // Name is the caption plus "Name", so "a" becomes "aName". The sort and tree tests read these
    // names.
    r.Name = caption + QStringLiteral("Name");
    // The default QColor is invalid, which means no icon.
    if (icon.isValid()) r.Icon = picture(icon);
    return r;
}

TTreeViewNode node(const QString& caption, std::vector<TTreeViewNode> children = {}, QColor icon = {}) {
    TTreeViewNode n;
    n.Item = item(caption, icon);
    n.Nodes = std::move(children);
    return n;
}

// The frame colour drawn on an entry's image when it has no icon.
const QColor kSilver(0xC0, 0xC0, 0xC0);
} // namespace

class ListViews : public ContainerTest {};

TEST_F(ListViews, ImagesFollowThePositionsAndTheRecordsKeepTheirFields) {
    auto stored = Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 200, 200}, alNone, [](auto& b) {
        b.Color = RGB(255, 255, 255);
        b.Items = {item(QStringLiteral("a"), Qt::red), item(QStringLiteral("b")), item(QStringLiteral("c")),
                   item(QStringLiteral("d"), Qt::green)};
        b.Items[1].Selected = true;
        // The CRLF-separated text becomes two sub-items, "x" and "y". The trailing line break adds
        // no empty one.
        b.Items[2].SubItems = QStringLiteral("x\r\ny\r\n");
    });
    auto loaded = Load(*stored);
    auto& view = ControlOf<TZxListView>(*loaded);
    ASSERT_EQ(view.ItemCount(), 4);
    // One image per item, including items without an icon.
    ASSERT_EQ(view.Images().size(), 4);
    // the item at position 3 shows image 3
    EXPECT_EQ(view.ImageIndex(view.Item(3)), 3);
    EXPECT_EQ(view.Images()[3].pixelColor(16, 16), QColor(Qt::green));
    // without an icon: a silver frame over the view's colour
    EXPECT_EQ(view.Images()[1].pixelColor(0, 0), kSilver);
    EXPECT_EQ(view.Images()[1].pixelColor(16, 16), QColor(Qt::white));
    EXPECT_EQ(view.Caption(view.Item(2)), QStringLiteral("c"));
    EXPECT_EQ(view.SubItems(view.Item(2)), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    // a stored selection is not a selection
    EXPECT_EQ(view.Selected(), nullptr);

    // a save writes the records, with the entries' image indexes
    view.SetCaption(view.Item(0), QStringLiteral("shown only"));
    TWidgetObjectHost host(&page, {});
    TMemoryStream s;
    // Writes the object's block to memory, which is then read back as a TZxListViewBlock.
    ASSERT_TRUE(host.SaveObjectBlock(*loaded, s));
    s.SetPosition(0);
    TZxListViewBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    ASSERT_EQ(back.Items.size(), 4u);
    EXPECT_EQ(back.Items[0].Caption, QStringLiteral("a"));
    // Item 3's saved record carries image index 3, its position, although item() never set one.
    EXPECT_EQ(back.Items[3].ImageIndex, 3);
    // The stored selection flag survives the save even though the view showed no selection.
    EXPECT_TRUE(back.Items[1].Selected);
}

TEST_F(ListViews, SortingIsStableAndIgnoresCase) {
    auto stored = Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 200, 200}, alNone, [](auto& b) {
        b.SortType = stText;
        b.ViewStyle = vsReport;
        // Sorting by text ignores case and keeps input order among equal captions. "A" (input 1)
        // comes before "a" (input 3), and "b" (input 0) before "B" (input 2, renamed "second b"),
        // giving AName, aName, bName, second b.
        b.Items = {item(QStringLiteral("b")), item(QStringLiteral("A")), item(QStringLiteral("B")),
                   item(QStringLiteral("a"))};
        b.Items[2].Name = QStringLiteral("second b");
    });
    // Columns and a sub-item are set on the stored block after Object returns and before Load, so
    // the report view loads with two columns.
    static_cast<TZxListViewBlock&>(*stored->Properties).Columns = {TListColumn{}, TListColumn{}};
    static_cast<TZxListViewBlock&>(*stored->Properties).Columns[0].Caption = QStringLiteral("Name");
    static_cast<TZxListViewBlock&>(*stored->Properties).Columns[1].Caption = QStringLiteral("Size");
    static_cast<TZxListViewBlock&>(*stored->Properties).Items[0].SubItems = QStringLiteral("12 KB");
    auto loaded = Load(*stored);
    auto& view = ControlOf<TZxListView>(*loaded);
    page.resize(200, 200);
    page.show();
    // Only checks that the grab could be saved; the picture itself is not compared.
    EXPECT_TRUE(view.grab().save(QStringLiteral("/tmp/quell_report.png")));
    QStringList order;
    for (int i = 0; i < view.ItemCount(); ++i) order << view.Item(i)->Record.Name;
    EXPECT_EQ(order, QStringList({"AName", "aName", "bName", "second b"}));
}

TEST_F(ListViews, DeletedItemsReadAsGone) {
    auto stored = Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 200, 200});
    auto loaded = Load(*stored);
    auto& view = ControlOf<TZxListView>(*loaded);
    QPointer<TViewEntry> first = view.AddItem();
    QPointer<TViewEntry> second = view.AddItem();
    // A newly added entry has no image index.
    EXPECT_EQ(first->Record.ImageIndex, -1);
    view.DeleteItem(first);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view.ItemCount(), 1);
    // Deleting nullptr is harmless. ClearItems then removes the rest along with every image.
    view.DeleteItem(nullptr);
    view.ClearItems();
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(view.Images().isEmpty());
}

class TreeViews : public ContainerTest {
protected:
    // Root1 (two list items) with three children, the second with a child; Root2.
    std::unique_ptr<TZxObject> load(int expandLevels) {
        auto stored = Object<TZxTreeViewBlock>(QStringLiteral("TreeView1"), {0, 0, 200, 200}, alNone, [&](auto& b) {
            b.ExpandLevels = expandLevels;
            // In depth-first order the six nodes are Root1, C1, C2, G1, C3, Root2, at absolute
            // indexes 0 to 5.
            b.Nodes = {node(QStringLiteral("Root1"),
                            {node(QStringLiteral("C1"), {}, Qt::blue),
                             node(QStringLiteral("C2"), {node(QStringLiteral("G1"))}), node(QStringLiteral("C3"))}),
                       node(QStringLiteral("Root2"), {}, Qt::red)};
            b.Nodes[0].Item.ListViewItems = {item(QStringLiteral("first")), item(QStringLiteral("second"))};
        });
        return Load(*stored);
    }
};

TEST_F(TreeViews, LevelsBelowExpandLevelsAreExpanded) {
    for (int levels : {0, 1}) {
        SCOPED_TRACE(levels);
        auto loaded = load(levels);
        auto& tree = ControlOf<TZxTreeView>(*loaded);
        // The count includes collapsed nodes, so all six nodes are counted at either level.
        ASSERT_EQ(tree.NodeCount(), 6);
        // Only levels below ExpandLevels open. With 1, Root1 (level 0) is expanded and C2 (level
        // 1) is not; with 0, neither is.
        EXPECT_EQ(tree.NodeAt(0)->Node->isExpanded(), levels == 1);
        EXPECT_FALSE(tree.NodeAt(2)->Node->isExpanded());  // C2, a level-1 node with a child
    }
}

TEST_F(TreeViews, ImagesByAbsoluteIndex) {
    auto loaded = load(1);
    auto& tree = ControlOf<TZxTreeView>(*loaded);
    // Images follow absolute indexes, so Root2's red image is at 5.
    ASSERT_EQ(tree.Images().size(), 6);
    // G1 is at 3, C3 at 4, Root2 at 5
    EXPECT_EQ(tree.NodeAt(4)->Node->text(0), QStringLiteral("C3"));
    EXPECT_EQ(tree.AbsoluteIndex(tree.NodeAt(4)), 4);
    const QImage& red = tree.Images()[5];
    EXPECT_EQ(red.size(), QSize(18, 18));
    // Tree images are 18x18, with the magenta border the test names as transparent around the
    // icon.
    EXPECT_EQ(red.pixelColor(0, 0), QColor(255, 0, 255));  // the transparent border
    EXPECT_EQ(red.pixelColor(9, 9), QColor(Qt::red));
    // C3 has no icon, so its image shows the silver frame just inside the border.
    EXPECT_EQ(tree.Images()[4].pixelColor(1, 1), kSilver);
    // selected or not, a node shows the same image
    tree.setCurrentItem(tree.NodeAt(4)->Node);
    EXPECT_EQ(tree.NodeAt(4)->Node->icon(0).pixmap(18, 18, QIcon::Selected).toImage().pixelColor(1, 1),
              tree.NodeAt(4)->Node->icon(0).pixmap(18, 18, QIcon::Normal).toImage().pixelColor(1, 1));
}

TEST_F(TreeViews, ASelectedNodeFillsTheListWithItsItemsLinkedToItsChildren) {
    auto loaded = load(1);
    auto& tree = ControlOf<TZxTreeView>(*loaded);
    auto list = Load(*Object<TZxListViewBlock>(QStringLiteral("ListView1"), {0, 0, 200, 200}));
    auto& view = ControlOf<TZxListView>(*list);

    tree.setCurrentItem(tree.NodeAt(0)->Node);
    // Root1 holds two list items, so the list gets two entries. They pair in order with its first
    // children: "first" with C1 and "second" with C2. Captions come from the children and names
    // from the items, so the first entry reads C1 and firstName.
    tree.BuildListView(view);
    ASSERT_EQ(view.ItemCount(), 2);
    EXPECT_EQ(view.Caption(view.Item(0)), QStringLiteral("C1"));
    EXPECT_EQ(view.Caption(view.Item(1)), QStringLiteral("C2"));
    EXPECT_EQ(view.Item(0)->TreeNode, tree.NodeAt(1));
    EXPECT_EQ(view.Item(0)->Record.Name, QStringLiteral("firstName"));
    // an item without an icon shows its node's
    EXPECT_EQ(view.Images()[0].pixelColor(16, 16), QColor(Qt::blue));
    EXPECT_EQ(view.Images()[1].pixelColor(0, 0), kSilver);

    // deleting the subtree: its entries go, the copied items' links read as none
    QPointer<TViewEntry> grandChild = tree.NodeAt(3);
    // Deleting Root1 deletes its whole subtree, including G1 at 3, leaving only Root2. The list
    // keeps its entries, but their TreeNode pointers turn null.
    tree.DeleteItem(tree.NodeAt(0));
    EXPECT_TRUE(grandChild.isNull());
    EXPECT_TRUE(view.Item(0)->TreeNode.isNull());
    EXPECT_EQ(tree.NodeCount(), 1);

    // no selection: an empty list
    tree.setCurrentItem(nullptr);
    // With no current node, BuildListView empties the list.
    tree.BuildListView(view);
    EXPECT_EQ(view.ItemCount(), 0);
}

TEST_F(TreeViews, AVersionZeroItemHasNoImageIndex) {
    TListViewItem r = item(QStringLiteral("old"));
    r.ImageIndex = 7;
    TMemoryStream s;
    ASSERT_TRUE(TListViewItem::Write(s, r));
    // version 0: no image index after the version
    QByteArray bytes = s.Bytes();
    // The first 8 bytes give way to a single 4-byte zero. By the comment above, that drops the
    // image index that followed the version.
    bytes.replace(0, 8, QByteArray::fromHex("00000000"));
    TMemoryStream in(bytes);
    TListViewItem back;
    // A value set beforehand shows that a version 0 read sets -1 rather than leaving the old 5.
    back.ImageIndex = 5;
    ASSERT_TRUE(TListViewItem::Read(in, back));
    EXPECT_EQ(back.ImageIndex, -1);
    EXPECT_EQ(back.Caption, QStringLiteral("old"));
    EXPECT_EQ(in.Remaining(), 0);
}

TEST_F(TreeViews, Screenshot) {
    auto loaded = load(2);
    auto list = Load(*Object<TZxListViewBlock>(QStringLiteral("ListView1"), {200, 0, 200, 200}));
    auto& tree = ControlOf<TZxTreeView>(*loaded);
    tree.setCurrentItem(tree.NodeAt(0)->Node);
    tree.BuildListView(ControlOf<TZxListView>(*list));
    page.resize(400, 200);
    page.show();
    // Writes the expanded tree beside the list filled from Root1; only the save is checked.
    EXPECT_TRUE(page.grab().save(QStringLiteral("/tmp/quell_views.png")));
}

TEST_F(TreeViews, NestingBeyondTheLimitIsRefusedBothWays) {
    // forged: every node holds one child, deeper than records may nest
    TMemoryStream forged;
    // Writes kMaxRecordNesting + 2 records. Each says it has one child except the last, which says
    // none.
    for (int depth = 0; depth <= kMaxRecordNesting + 1; ++depth) {
        ASSERT_TRUE(TListViewItem::Write(forged, item(QStringLiteral("n"))));
        forged.WriteInt32(depth <= kMaxRecordNesting ? 1 : 0);
    }
    forged.SetPosition(0);
    // AllowAny lets the error dialog through, and Shown records it so its site can be checked.
    TestDialogs().AllowAny();
    TTreeViewNode back;
    EXPECT_FALSE(TTreeViewNode::Read(forged, back));
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), TTreeViewNode::kReadSite);

    // what a reader refuses is never written
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    TListViewItem deep;
    TListViewItem* at = &deep;
    // Builds kMaxRecordNesting + 1 levels of list items below deep. Writing this refuses with one
    // dialog rather than producing a record the reader would reject.
    for (int i = 0; i <= kMaxRecordNesting; ++i) {
        at->ListViewItems.emplace_back();
        at = &at->ListViewItems.back();
    }
    TMemoryStream out;
    EXPECT_FALSE(TListViewItem::Write(out, deep));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

TEST_F(ListViews, AFailedReadKeepsTheItemsReadButBuildsNoImages) {
    TZxListViewBlock block;
    block.Items = {item(QStringLiteral("first")), item(QStringLiteral("second"))};
    TMemoryStream s;
    ASSERT_TRUE(block.SaveToStream(s));
    // cut inside the last field after the items
    const QByteArray cut = s.Bytes().left(s.Bytes().size() - 1);
    auto o = NewZxObject();
    o->ObjectType = otListView;
    TMemoryStream in(cut);
    TestDialogs().AllowAny();
    TWidgetObjectHost host(&page, {});
    // The control is still created even though the read fails. Its two items are kept, but it has
    // no images and empty captions.
    EXPECT_FALSE(host.CreateObjectControl(*o, &page, in));
    auto& view = ControlOf<TZxListView>(*o);
    EXPECT_EQ(view.ItemCount(), 2);
    EXPECT_TRUE(view.Images().isEmpty());
    EXPECT_EQ(view.Caption(view.Item(0)), QString());
}
