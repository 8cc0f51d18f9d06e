// List and tree views on a page: the actions of selected items and nodes,
// the list view a tree fills, and the image lists they name.

#include "catalogue/catalogue.h"
#include "controls/timer_image_list_controls.h"
#include "controls/view_controls.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/views.h"
#include "model/live_objects.h"
#include "model/object_records.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <gtest/gtest.h>

namespace {
// The caption also serves as the item's name. Every item points at image 1, the green one when the
// page has an image list. Select actions are added only when a message is given.
TListViewItem Item(const QString& caption, const QString& says = {}) {
    TListViewItem r;
    r.Caption = caption;
    r.Name = caption;
    r.ImageIndex = 1;
    if (!says.isEmpty()) r.OnSelectActions = List({Message(says)});
    return r;
}

// A tree "Tree" linked to the list view "List"; the tree's node "Folder"
// holds two items over two child nodes; the list starts with the item "a".
QByteArray ViewsPage(const QString& imageList = {}, bool sortedReport = false) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Views"));
    page.Width = 400;
    page.Height = 200;
    auto tree = NewZxObject();
    tree->ObjectName = QStringLiteral("Tree");
    tree->ObjectType = otTreeView;
    tree->Width = 200;
    tree->Height = 200;
    auto treeBlock = std::make_unique<TZxTreeViewBlock>();
    // Links the tree to the list view "List"; selecting a node refills that list.
    treeBlock->AssociatedListView = QStringLiteral("List");
    treeBlock->ImageListName = imageList;
    TTreeViewNode folder;
    folder.Item = Item(QStringLiteral("Folder"), QStringLiteral("folder selected"));
    folder.Item.ListViewItems = {Item(QStringLiteral("x"), QStringLiteral("x selected")), Item(QStringLiteral("y"))};
    // Counted depth first, the tree's nodes are Folder = 0, X = 1, Y = 2, as NodeAt uses them in
    // the tests.
    folder.Nodes.resize(2);
    folder.Nodes[0].Item = Item(QStringLiteral("X"));
    folder.Nodes[1].Item = Item(QStringLiteral("Y"));
    treeBlock->Nodes = {folder};
    tree->Properties = std::move(treeBlock);

    auto list = NewZxObject();
    list->ObjectName = QStringLiteral("List");
    list->ObjectType = otListView;
    list->Left = 200;
    list->Width = 200;
    list->Height = 200;
    auto listBlock = std::make_unique<TZxListViewBlock>();
    listBlock->ImageListName = imageList;
    listBlock->Items = {Item(QStringLiteral("a"), QStringLiteral("a selected")), Item(QStringLiteral("b"))};
    // The sorted variant puts "C" in first and asks for text sorting and the report style. The
    // page-switch test expects the order a, b, C.
    if (sortedReport) {
        listBlock->Items.insert(listBlock->Items.begin(), Item(QStringLiteral("C")));
        listBlock->SortType = stText;
        listBlock->ViewStyle = vsReport;
    }
    // The list's first custom event group shows "list change", and the first selection test
    // expects it before the item's own message.
    listBlock->CustomEvents.ActionsGroup[0].Actions = {Message(QStringLiteral("list change"))};
    list->OnClickActions = List({Message(QStringLiteral("list click"))});
    list->OnDblClickActions = List({Message(QStringLiteral("list double click"))});
    list->Properties = std::move(listBlock);
    page.PanelObject->Objects.push_back(std::move(tree));
    page.PanelObject->Objects.push_back(std::move(list));
    // The image list is created only when the views name one.
    if (!imageList.isEmpty()) {
        // the image list the views name, with a red and a green picture
        auto images = NewZxObject();
        images->ObjectName = imageList;
        images->ObjectType = otImageList;
        images->Width = images->Height = 24;
        auto imagesBlock = std::make_unique<TZxImageListBlock>();
        for (QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
            QImage img(16, 16, QImage::Format_RGB32);
            img.fill(c);
            imagesBlock->Images.Images.push_back(img);
        }
        images->Properties = std::move(imagesBlock);
        page.PanelObject->Objects.push_back(std::move(images));
    }
    return PageBlob(page);
}
} // namespace

class PageViews : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TestDialogs().AllowAny();
    }
    // Assumes the named object exists and that its control is of type View; the result is
    // dereferenced without a check.
    template <typename View> View& ViewOf(TZentrixForm& form, const char* name) {
        return *dynamic_cast<View*>(ObjectControlOf(*form.GetZxObjectFromName(QString::fromLatin1(name))));
    }
    // Returns the boxes shown so far and resets the recorder, so each call sees only new boxes.
    // AllowAny is applied again after the reset.
    static QStringList Shown() {
        QStringList shown = BoxTexts();
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        return shown;
    }
};

TEST_F(PageViews, ANewlySelectedItemRunsItsActionsOnce) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& list = ViewOf<TZxListView>(form, "List");
    list.SetSelected(list.Item(0), true);
    // The list's change event runs before the item's select actions.
    EXPECT_EQ(Shown(), QStringList({"list change", "a selected"}));
    // selected again: no actions; after a clear it runs again
    list.SetSelected(list.Item(0), true);
    EXPECT_FALSE(Shown().contains(QStringLiteral("a selected")));
    // Clearing the selection makes the next selection a change again, which is why the item's
    // actions run once more.
    list.SetSelected(list.Item(0), false);
    Shown();
    list.SetSelected(list.Item(0), true);
    EXPECT_TRUE(Shown().contains(QStringLiteral("a selected")));
}

TEST_F(PageViews, ATreeFillsItsListWithoutTheListsChangeEvent) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& tree = ViewOf<TZxTreeView>(form, "Tree");
    auto& list = ViewOf<TZxListView>(form, "List");
    // before the first show the node's actions do not run; the list is filled
    tree.setCurrentItem(tree.NodeAt(0)->Node);
    EXPECT_EQ(Shown(), QStringList());
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.Caption(list.Item(1)), QStringLiteral("Y"));

    form.show();
    // The window clears CancelTreeViewEvent some time after it is shown; until then, node changes
    // run no actions.
    ASSERT_TRUE(WaitFor([&] { return !form.CancelTreeViewEvent; }));
    // Moving to node 1 first makes the return to node 0 a real change.
    tree.setCurrentItem(tree.NodeAt(1)->Node);
    Shown();
    tree.setCurrentItem(tree.NodeAt(0)->Node);
    EXPECT_EQ(Shown(), QStringList({"folder selected"}));
    list.SetSelected(list.Item(0), true);
    EXPECT_TRUE(Shown().contains(QStringLiteral("x selected")));

    // Enter in the list selects the node the item stands for
    QTest::keyClick(&list.View(), Qt::Key_Return);
    // Item 0 stands for node 1 (X); the selection arrives later, so the test waits.
    ASSERT_TRUE(WaitFor([&] { return tree.SelectedNode() == tree.NodeAt(1); }));
    // the view's face takes the mouse for the object
    Shown();
    QTest::mouseClick(list.View().viewport(), Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_TRUE(Shown().contains(QStringLiteral("list click")));
    form.close();
}

// A node picked with the mouse runs its actions once, as a key does: the
// press makes the node current before it selects it.
TEST_F(PageViews, AClickOnANodeRunsItsActionsOnce) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& tree = ViewOf<TZxTreeView>(form, "Tree");
    auto& list = ViewOf<TZxListView>(form, "List");
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !form.CancelTreeViewEvent; }));
    tree.expandAll();
    Shown();
    // An ASSERT inside the lambda leaves only the lambda, and the test then goes on to its next
    // step.
    const auto click = [&](int node) {
        const QRect r = tree.visualItemRect(tree.NodeAt(node)->Node);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    };
    click(0);
    EXPECT_EQ(Shown(), QStringList({"folder selected"}));
    EXPECT_EQ(tree.SelectedNode(), tree.NodeAt(0));
    EXPECT_EQ(list.ItemCount(), 2);
    // the selected node clicked again changes nothing
    click(0);
    EXPECT_EQ(Shown(), QStringList());
    click(1);
    EXPECT_EQ(Shown(), QStringList());
    click(0);
    EXPECT_EQ(Shown(), QStringList({"folder selected"}));
    // the keys as before
    tree.setFocus();
    // Down moves to X, which shows nothing; Up returns to Folder and runs its actions once.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(Shown(), QStringList());
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(Shown(), QStringList({"folder selected"}));
    form.close();
}

// Ctrl+click on the selected node unselects it: the methods and the linked
// list view take it as unselected, as a click on another node selects that.
TEST_F(PageViews, ACtrlClickUnselectsTheNodeForTheMethodsAndTheList) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& tree = ViewOf<TZxTreeView>(form, "Tree");
    auto& list = ViewOf<TZxListView>(form, "List");
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !form.CancelTreeViewEvent; }));
    tree.expandAll();
    const auto click = [&](int node, Qt::KeyboardModifiers keys = {}) {
        const QRect r = tree.visualItemRect(tree.NodeAt(node)->Node);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, r.center());
    };
    // Calls a tree method with a pointer to the tree as the receiver and r as the result; the 2 is
    // the number of arguments passed.
    const auto method = [&](const char* name, TVariableType type) {
        auto receiver = NewVariable({}, vtPointer);
        receiver->PointerValue = QPointer<QObject>(&tree);
        auto result = NewVariable(QStringLiteral("r"), type);
        TMethodArgs args{receiver, result};
        ExecuteMethod(otTreeView, QString::fromLatin1(name), args, 2, false);
        return result;
    };
    struct TStep {
        int node;
        Qt::KeyboardModifiers keys;
        const char* selectedName;  // "" for none
        int listItems;
    };
    // Trace: a click on Folder selects it and fills 2 items. Ctrl on Folder unselects it and
    // empties the list. A click on X selects X, whose list is empty. Ctrl on X unselects it. Ctrl
    // on Folder while nothing is selected selects it again with 2 items.
    for (const TStep& step : {TStep{0, {}, "Folder", 2}, TStep{0, Qt::ControlModifier, "", 0}, TStep{1, {}, "X", 0},
                              TStep{1, Qt::ControlModifier, "", 0}, TStep{0, Qt::ControlModifier, "Folder", 2}}) {
        SCOPED_TRACE(testing::Message() << "node " << step.node << (step.keys ? " with Ctrl" : ""));
        click(step.node, step.keys);
        EXPECT_EQ(method("GetSelectedName", vtString)->StringValue, QString::fromLatin1(step.selectedName));
        const PVariable node = method("GetSelected", vtPointer);
        // get_if yields null when PointerValue holds another alternative, and that is compared as
        // no node.
        const auto* selected = std::get_if<QPointer<QObject>>(&node->PointerValue);
        EXPECT_EQ(selected ? selected->data() : nullptr,
                  *step.selectedName ? static_cast<QObject*>(tree.NodeAt(step.node)) : nullptr);
        EXPECT_EQ(list.ItemCount(), step.listItems);
    }
    Shown();
    form.close();
}

// A double click on an item runs the list's double-click actions, then
// selects the node the item stands for, as Enter does.
TEST_F(PageViews, ADoubleClickOnAnItemSelectsItsNode) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& tree = ViewOf<TZxTreeView>(form, "Tree");
    auto& list = ViewOf<TZxListView>(form, "List");
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !form.CancelTreeViewEvent; }));
    tree.setCurrentItem(tree.NodeAt(0)->Node);
    ASSERT_EQ(list.ItemCount(), 2);
    Shown();
    QAbstractItemView& view = list.View();
    // Row 1 is the list's second item.
    const QRect second = view.visualRect(view.model()->index(1, 0));
    ASSERT_FALSE(second.isEmpty());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(Shown().contains(QStringLiteral("list double click")));
    EXPECT_EQ(list.Selected(), list.Item(1));
    // Item 1 stands for node 2 (Y), and its node is selected later, so the test waits for it.
    ASSERT_TRUE(WaitFor([&] { return tree.SelectedNode() == tree.NodeAt(2); }));
    form.close();
}

TEST_F(PageViews, ANamedImageListIsSharedWithTheViews) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage(QStringLiteral("Images")));
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& list = ViewOf<TZxListView>(form, "List");
    auto& tree = ViewOf<TZxTreeView>(form, "Tree");
    // each entry shows the image its record names
    EXPECT_EQ(list.ImageIndex(list.Item(0)), 1);
    ASSERT_EQ(list.Images().size(), 2);
    EXPECT_EQ(list.Images()[1].pixelColor(4, 4), QColor(Qt::green));
    EXPECT_EQ(tree.NodeImageIndex(tree.NodeAt(0)), 1);
    EXPECT_EQ(tree.Images().size(), 2);

    // pictures edited in the list later show in both views
    auto& images = ViewOf<TZxImageList>(form, "Images");
    // Entry 1 turns blue and a copy of entry 0 is appended, making 3 images. NotifyPicturesChanged
    // passes the change on to both views.
    images.ImageList().Images[1].fill(Qt::blue);
    images.ImageList().Images.push_back(images.ImageList().Images[0]);
    images.NotifyPicturesChanged();
    ASSERT_EQ(list.Images().size(), 3);
    EXPECT_EQ(list.Images()[1].pixelColor(4, 4), QColor(Qt::blue));
    EXPECT_EQ(tree.Images().size(), 3);
    EXPECT_EQ(tree.Images()[1].pixelColor(4, 4), QColor(Qt::blue));
}

TEST_F(PageViews, AfterAPageSwitchTheListShowsItsStyleAndOrder) {
    AddProjectPage(QStringLiteral("First"), ViewsPage());
    // Only the second page uses the sorted report variant.
    AddProjectPage(QStringLiteral("Second"), ViewsPage({}, true));
    TZentrixForm form;
    ASSERT_TRUE(form.LoadPage(0));
    // GoToPage switches pages later, so the test waits until FormIndex reaches 1.
    form.GoToPage(1);
    ASSERT_TRUE(WaitFor([&] { return form.FormIndex == 1; }));
    auto& list = ViewOf<TZxListView>(form, "List");
    EXPECT_EQ(list.ViewStyle(), vsReport);
    QStringList order;
    for (int i = 0; i < list.ItemCount(); ++i) order << list.Caption(list.Item(i));
    EXPECT_EQ(order, QStringList({"a", "b", "C"}));
}

TEST_F(PageViews, AnItemsActionsMayClearItsOwnList) {
    TZentrixForm form;
    TMemoryStream blob(ViewsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    auto& list = ViewOf<TZxListView>(form, "List");
    // Item 1's actions first clear the very list it belongs to, then show a message; the run must
    // reach that message.
    list.Item(1)->Record.OnSelectActions =
        List({Action(ctCallObjectMethod, QStringLiteral("List"), QStringLiteral("Clear"), QStringLiteral("List")),
              Message(QStringLiteral("still running"))});
    list.SetSelected(list.Item(1), true);
    EXPECT_TRUE(Shown().contains(QStringLiteral("still running")));
    EXPECT_EQ(list.ItemCount(), 0);
}
