// The list and tree view items editor: names, the node's list items that
// follow its children, the list opened for a node, image-list mode and what
// OK and Cancel leave in the object.

#include "tests/support/test_paths.h"
#include "designer/designer_globals.h"
#include "dialogs/view_items_form.h"
#include "editors/editor_service.h"
#include "controls/control_registry.h"
#include "controls/view_controls.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/views.h"
#include "model/object_records.h"
#include "model/stream_primitives.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QDir>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeView>

namespace {
// A record of the kind with a live control, as the designer holds it.
std::unique_ptr<TZxObject> viewObject(TObjectType kind, const QString& name,
                                      const std::function<void(TKindBlock&)>& edit = {}) {
    // The edit callback runs before the control exists, so the control is created from the
    // finished block. ApplyProperties and BlockLoaded then bring it in line with that block.
    // ObjectControlOf later finds this control from the object.
    auto object = NewZxObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Properties = CreateKindBlock(kind);
    if (edit) edit(*object->Properties);
    TObjectControl* control = CreateKindControl(*object, nullptr, TControlContext{});
    control->ApplyProperties();
    control->BlockLoaded();
    return object;
}

// The object's block as a save writes it.
QByteArray savedBlock(TZxObject& object) {
    // The control's state is stored into the block first, so the bytes reflect what the control
    // shows, as a save would.
    if (TObjectControl* control = ObjectControlOf(object)) control->StoreProperties();
    TMemoryStream stream;
    EXPECT_TRUE(object.Properties->SaveToStream(stream));
    return stream.Bytes();
}

// The name and caption are set to the same text. The children are moved in.
TTreeViewNode node(const QString& name, std::vector<TTreeViewNode> children = {}) {
    TTreeViewNode n;
    n.Item.Name = name;
    n.Item.Caption = name;
    n.Nodes = std::move(children);
    return n;
}

// An unchecked cast: the caller must name the block type that matches the object's kind.
template <typename B> B& blockOf(TZxObject& object) { return static_cast<B&>(*object.Properties); }
template <typename B> void editBlock(TKindBlock& block, const std::function<void(B&)>& edit) {
    edit(static_cast<B&>(block));
}

// A linear search by record name that returns the first match, or nullptr. Nodes() includes nested
// entries, since child nodes such as B are found through it.
TViewEntry* nodeNamed(TZxTreeView& tree, const QString& name) {
    for (TViewEntry* e : tree.Nodes())
        if (e->Record.Name == name) return e;
    return nullptr;
}

class ViewItemsEditor : public ModalTest {
protected:
    // Each test gets a page with an empty panel object set as ZentrixForm. Objects the editor
    // looks up by name, such as image lists and associated list views, are pushed onto that panel.
    void SetUp() override {
        ModalTest::SetUp();
        page.PanelObject = NewZxObject();
        ZentrixForm = &page;
    }
    // The global is cleared before the base teardown, so no later test sees this page.
    void TearDown() override {
        ZentrixForm = nullptr;
        ModalTest::TearDown();
    }
    TPageFormBase page;
};
} // namespace

// A null object and a kind other than a view are both refused with false. Runs() of zero shows
// that no scripted dialog was consumed.
TEST_F(ViewItemsEditor, OtherKindsAndNoObjectAreRefusedAtOnce) {
    EXPECT_FALSE(EditViewItems(nullptr, 0, 0));
    auto timer = viewObject(otTimer, QStringLiteral("Timer1"));
    EXPECT_FALSE(EditViewItems(timer.get(), 0, 0));
    EXPECT_EQ(Modal().Runs(), 0);
}

// List items are numbered from ListItem1. OK writes back only after a change, and Cancel after a
// change leaves the saved block untouched.
TEST_F(ViewItemsEditor, ListItemsAreNamedFromOneAndOnlyOkAfterAChangeWritesBack) {
    auto list = viewObject(otListView, QStringLiteral("ListView1"));
    const QByteArray before = savedBlock(*list);
    // OK without a change, Cancel after one
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("ListView Item Editor"));
        EXPECT_FALSE(f.ClearButton->isEnabled());
        EXPECT_FALSE(f.PropertiesGroup->isEnabled());
        f.OkButton->click();
    });
    // OK with nothing changed returns false.
    EXPECT_FALSE(EditViewItems(list.get(), 0, 0));
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        f.AddButton->click();
        f.CancelButton->click();
    });
    // Adding an item and then cancelling returns false, and the block's bytes match those taken
    // before.
    EXPECT_FALSE(EditViewItems(list.get(), 0, 0));
    EXPECT_EQ(savedBlock(*list), before);

    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        // In list mode the tree-only buttons are hidden and the sub-items memo is shown.
        EXPECT_TRUE(f.AddRootButton->isHidden());
        EXPECT_TRUE(f.ListViewButton->isHidden());
        EXPECT_FALSE(f.SubItemsMemo->isHidden());
        f.AddButton->click();
        // The first added item takes number one for both its name and its caption.
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("ListItem1"));
        EXPECT_EQ(f.CaptionEdit->text(), QStringLiteral("ListItem1"));
        EXPECT_EQ(f.OnSelectPanel->text(), QStringLiteral("[None]"));
        // own icons: the image index is not edited
        EXPECT_FALSE(f.ImageIndexEdit->isEnabled());
        EXPECT_TRUE(f.SelectButton->isEnabled());
        f.AddButton->click();
        // Renaming the second item frees ListItem2, so the third add reuses that lowest free
        // number.
        f.NameEdit->setText(QStringLiteral("Second"));
        f.CaptionEdit->setText(QStringLiteral("Two"));
        f.SubItemsMemo->setPlainText(QStringLiteral("a\nb"));
        // the lowest free number: ListItem2 is free again
        f.AddButton->click();
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("ListItem2"));
        EXPECT_EQ(f.ListCopy()->ItemCount(), 3);
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/list_items_editor.png"));
        f.OkButton->click();
    });
    // Only this run changes the object, so this is the call that returns true.
    EXPECT_TRUE(EditViewItems(list.get(), 0, 0));
    auto& view = *dynamic_cast<TZxListView*>(ObjectControlOf(*list));
    ASSERT_EQ(view.ItemCount(), 3);
    // Sub-items typed with LF appear on the control as separate entries. The block stores them
    // with CR LF after every line, the last line included.
    EXPECT_EQ(view.Caption(view.Item(1)), QStringLiteral("Two"));
    EXPECT_EQ(view.SubItems(view.Item(1)), (QStringList{"a", "b"}));
    const auto& items = blockOf<TZxListViewBlock>(*list).Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Name, QStringLiteral("Second"));
    EXPECT_EQ(items[1].SubItems, QStringLiteral("a\r\nb\r\n"));
}

// Default node names are numbered only among the node's siblings, so a child may repeat its
// parent's name.
TEST_F(ViewItemsEditor, TreeNamesAreUniqueAmongSiblingsOnly) {
    auto tree = viewObject(otTreeView, QStringLiteral("TreeView1"));
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("TreeView Item Editor"));
        EXPECT_TRUE(f.SubItemsMemo->isHidden());
        EXPECT_FALSE(f.AddRootButton->isHidden());
        f.AddButton->click();  // nothing selected: a root node
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("TreeNode1"));
        // AddRoot always adds at the top level. TreeNode1 is taken there, so the new node is
        // TreeNode2.
        f.AddRootButton->click();
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("TreeNode2"));
        f.SelectEntry(nodeNamed(*f.TreeCopy(), QStringLiteral("TreeNode1")));
        // The new child of TreeNode1 is numbered among its own siblings, so it becomes TreeNode1
        // again.
        f.AddButton->click();
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("TreeNode1"));
        EXPECT_EQ(f.SelectedEntry()->Node->parent()->text(0), QStringLiteral("TreeNode1"));
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/tree_items_editor.png"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditViewItems(tree.get(), 0, 0));
    const auto& nodes = blockOf<TZxTreeViewBlock>(*tree).Nodes;
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(nodes[0].Nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Nodes[0].Item.Name, QStringLiteral("TreeNode1"));
    // Adding the child also gave its parent one list item, captioned after the child.
    ASSERT_EQ(nodes[0].Item.ListViewItems.size(), 1u);
    EXPECT_EQ(nodes[0].Item.ListViewItems[0].Caption, QStringLiteral("TreeNode1"));
    // NodeCount includes nested nodes: two roots plus one child gives three.
    EXPECT_EQ(dynamic_cast<TZxTreeView*>(ObjectControlOf(*tree))->NodeCount(), 3);
}

// A node's list items line up with its children: adding a child appends an item after those for
// the existing children, and deleting a child removes the item at that child's position.
TEST_F(ViewItemsEditor, ANodesListItemsFollowItsChildren) {
    auto tree = viewObject(otTreeView, QStringLiteral("TreeView1"), [](TKindBlock& b) {
        editBlock<TZxTreeViewBlock>(b, [](TZxTreeViewBlock& t) {
            t.Nodes = {node(QStringLiteral("Root"), {node(QStringLiteral("A")), node(QStringLiteral("B"))})};
        });
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        // The editor works on this copy of the tree, so `items` refers into the copy and follows
        // each change live.
        TZxTreeView& t = *f.TreeCopy();
        TViewEntry* root = nodeNamed(t, QStringLiteral("Root"));
        f.SelectEntry(root);
        f.AddButton->click();
        // earlier children get items first, then the new one
        std::vector<TListViewItem>& items = root->Record.ListViewItems;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].Caption, QStringLiteral("A"));
        EXPECT_EQ(items[1].Caption, QStringLiteral("B"));
        EXPECT_EQ(items[2].Caption, QStringLiteral("TreeNode1"));
        // Renaming the new item lets the check after the delete show that B's item went, not the
        // last one.
        items[2].Name = QStringLiteral("third");
        // deleting the second child removes the second list item
        f.SelectEntry(nodeNamed(t, QStringLiteral("B")));
        f.DeleteButton->click();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].Caption, QStringLiteral("A"));
        EXPECT_EQ(items[1].Name, QStringLiteral("third"));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditViewItems(tree.get(), 0, 0));
    const auto& root = blockOf<TZxTreeViewBlock>(*tree).Nodes.at(0);
    ASSERT_EQ(root.Nodes.size(), 2u);
    EXPECT_EQ(root.Item.ListViewItems.size(), 2u);
}

// The node's linked items keep their positions and cannot be deleted or renamed. Extra items added
// in the node's list editor are kept and written back.
TEST_F(ViewItemsEditor, TheListOpenedForANodeKeepsTheItemsThatStandForItsChildren) {
    auto associated = viewObject(otListView, QStringLiteral("ListView1"), [](TKindBlock& b) {
        // The associated list view's 20x20 image size is the icon size the node's list editor
        // uses.
        editBlock<TZxListViewBlock>(b, [](TZxListViewBlock& l) { l.ImageWidth = l.ImageHeight = 20; });
    });
    // On the page, the tree can find the list view by the name set in AssociatedListView.
    page.PanelObject->Objects.push_back(std::move(associated));
    auto tree = viewObject(otTreeView, QStringLiteral("TreeView1"), [](TKindBlock& b) {
        editBlock<TZxTreeViewBlock>(b, [](TZxTreeViewBlock& t) {
            t.AssociatedListView = QStringLiteral("ListView1");
            t.Nodes = {node(QStringLiteral("Root"), {node(QStringLiteral("A")), node(QStringLiteral("B"))})};
            // The two empty items stand for Root's two children, A and B.
            t.Nodes[0].Item.ListViewItems.resize(2);
        });
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        f.SelectEntry(nodeNamed(*f.TreeCopy(), QStringLiteral("Root")));
        // ListViewButton opens a nested list editor from within the tree editor. The second script
        // answers that nested dialog before this script's OK click runs, and both belong to the
        // one call below.
        f.ListViewButton->click();
        f.OkButton->click();
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        TZxListView& list = *f.ListCopy();
        ASSERT_EQ(list.ItemCount(), 2);
        // A linked item shows its child's caption, here A.
        EXPECT_EQ(list.Caption(list.Item(0)), QStringLiteral("A"));
        EXPECT_EQ(list.Images().front().size(), QSize(20, 20));
        // a linked item takes only an icon and sub-items
        f.SelectEntry(list.Item(0));
        EXPECT_FALSE(f.CaptionEdit->isEnabled());
        EXPECT_FALSE(f.NameEdit->isEnabled());
        EXPECT_TRUE(f.SubItemsMemo->isEnabled());
        EXPECT_TRUE(f.DefaultIconButton->isEnabled());
        // The message is expected word for word, spelling included.
        TestDialogs().Expect(QStringLiteral("Delete Item"),
                             QStringLiteral("Can not delete the item that is associated with a TreeVeiw item."));
        f.DeleteButton->click();
        EXPECT_EQ(list.ItemCount(), 2);
        f.SubItemsMemo->setPlainText(QStringLiteral("x"));
        // A newly added item is not linked, so its caption can be edited. Clear removes only such
        // items and leaves the two linked ones.
        f.AddButton->click();
        EXPECT_TRUE(f.CaptionEdit->isEnabled());
        f.CaptionEdit->setText(QStringLiteral("extra"));
        f.ClearButton->click();
        EXPECT_EQ(list.ItemCount(), 2);
        // One more item is added after the clear, so three items are written back. The extra
        // item's name, ListItem1, shows that numbering starts again after the clear.
        f.AddButton->click();
        f.OkButton->click();
    });
    EXPECT_TRUE(EditViewItems(tree.get(), 0, 0));
    const auto& items = blockOf<TZxTreeViewBlock>(*tree).Nodes.at(0).Item.ListViewItems;
    ASSERT_EQ(items.size(), 3u);
    // The "x" typed on the first linked item is stored with a trailing CR LF.
    EXPECT_EQ(items[0].SubItems, QStringLiteral("x\r\n"));
    EXPECT_EQ(items[2].Name, QStringLiteral("ListItem1"));
}

// Without an associated list view, ListViewButton stays disabled until a node is selected.
// Clicking it then shows a notice and still opens the node's list editor.
TEST_F(ViewItemsEditor, ATreeWithoutAssociatedListViewSaysSoAndGoesOn) {
    auto tree = viewObject(otTreeView, QStringLiteral("TreeView1"), [](TKindBlock& b) {
        editBlock<TZxTreeViewBlock>(b, [](TZxTreeViewBlock& t) { t.Nodes = {node(QStringLiteral("Root"))}; });
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        EXPECT_FALSE(f.ListViewButton->isEnabled());
        f.SelectEntry(f.TreeCopy()->NodeAt(0));
        TestDialogs().Expect(QStringLiteral("Associated ListView"),
                             QStringLiteral("The TreeView has no Associated ListView, you can set the "
                                            "AssociatedListView property of the TreeView."));
        f.ListViewButton->click();
        f.OkButton->click();
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        EXPECT_EQ(f.ListCopy()->ItemCount(), 0);
        // the default icon size of a list view
        f.AddButton->click();
        // With no list view to copy from, icons take the list view default of 32x32.
        EXPECT_EQ(f.ListCopy()->Images().front().size(), QSize(32, 32));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditViewItems(tree.get(), 0, 0));
    EXPECT_EQ(blockOf<TZxTreeViewBlock>(*tree).Nodes.at(0).Item.ListViewItems.size(), 1u);
}

// With ImageListName naming an image-list object on the page, items pick their icon by index, and
// the own-icon controls are disabled.
TEST_F(ViewItemsEditor, WithAnImageListObjectItemsChooseByImageIndex) {
    auto images = viewObject(otImageList, QStringLiteral("Images"), [](TKindBlock& b) {
        editBlock<TZxImageListBlock>(b, [](TZxImageListBlock& l) {
            l.Images.Width = l.Images.Height = 16;
            for (QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
                QImage image(16, 16, QImage::Format_RGB32);
                image.fill(c);
                l.Images.Images.push_back(image);
            }
        });
    });
    ObjectControlOf(*images)->ApplyProperties();
    page.PanelObject->Objects.push_back(std::move(images));
    auto list = viewObject(otListView, QStringLiteral("ListView1"), [](TKindBlock& b) {
        editBlock<TZxListViewBlock>(b, [](TZxListViewBlock& l) { l.ImageListName = QStringLiteral("Images"); });
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        f.AddButton->click();
        EXPECT_TRUE(f.ImageIndexEdit->isEnabled());
        EXPECT_FALSE(f.SelectButton->isEnabled());
        EXPECT_FALSE(f.IconBox->isEnabled());
        f.ImageIndexEdit->setValue(1);
        // A change to the index box reaches the editor's list copy at once.
        EXPECT_EQ(f.ListCopy()->ImageIndex(f.SelectedEntry()), 1);
        f.OkButton->click();
    });
    EXPECT_TRUE(EditViewItems(list.get(), 0, 0));
    auto& view = *dynamic_cast<TZxListView*>(ObjectControlOf(*list));
    EXPECT_EQ(view.ImageIndex(view.Item(0)), 1);
    // Index 1 is the second, green image, so the list view took its images from the image-list
    // object in their order.
    EXPECT_EQ(view.Images().at(1).pixelColor(4, 4), QColor(Qt::green));
    EXPECT_EQ(blockOf<TZxListViewBlock>(*list).Items.at(0).ImageIndex, 1);
}

// CopyListViewItems checks the nesting before it writes. On failure the target keeps its old
// contents, and on success the target is replaced entirely.
TEST_F(ViewItemsEditor, CopyingANodesItemsIsAllOrNothing) {
    std::vector<TListViewItem> target(1);
    target[0].Caption = QStringLiteral("kept");
    std::vector<TListViewItem> source(2);
    source[0].Caption = QStringLiteral("fine");
    // the second item nests deeper than any record may
    TListViewItem* deepest = &source[1];
    // The loop runs from 0 to kMaxRecordNesting inclusive, so it nests kMaxRecordNesting + 1
    // levels below the second item, one more than allowed.
    for (int i = 0; i <= kMaxRecordNesting; ++i) {
        deepest->ListViewItems.resize(1);
        deepest = &deepest->ListViewItems[0];
    }
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Cannot store list items nested more than 256 levels deep."));
    EXPECT_FALSE(CopyListViewItems(source, target));
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].Caption, QStringLiteral("kept"));
    // Once the deep item is gone, the copy succeeds and replaces the target: the single item
    // "fine" takes the place of "kept".
    source.pop_back();
    EXPECT_TRUE(CopyListViewItems(source, target));
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].Caption, QStringLiteral("fine"));
}

namespace {
// Answers the picture editor with a red picture and the action editor with one action.
class TAnsweringEditors final : public TDefaultEditorService {
public:
    // Answers every picture edit with an 8x8 red bitmap and reports success.
    bool EditImage(TPicture& picture, bool) override {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        picture.SetGraphic(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, image)));
        return true;
    }
    // Records the caption it was given, appends one empty action and reports success.
    bool EditActions(TZxActions& list, TVariable*, bool, int, int, const QString& caption, bool) override {
        captions << caption;
        list.Actions.emplace_back();
        return true;
    }
    QStringList captions;
};
} // namespace

TEST_F(ViewItemsEditor, IconAndSelectActionsOfAnItem) {
    auto editors = std::make_unique<TAnsweringEditors>();
    TAnsweringEditors& answering = *editors;
    // The service is installed before the editor runs. It is reset right after the call, before
    // any assertion below can end the test early.
    SetEditorService(std::move(editors));
    auto list = viewObject(otListView, QStringLiteral("ListView1"));
    Modal().ThenOn<TViewItemsForm>([&answering](TViewItemsForm& f) {
        f.AddButton->click();
        f.SelectButton->click();
        EXPECT_FALSE(f.IconBox->pixmap().isNull());
        // Pixel (16,16) lies outside the 8x8 picture, so the icon was enlarged to the list's icon
        // size and shows red there.
        EXPECT_EQ(f.ListCopy()->Images().front().pixelColor(16, 16), QColor(Qt::red));
        f.ActionsButton->click();
        // The caption passed to the actions editor names the OnSelected event.
        EXPECT_EQ(answering.captions, QStringList{QStringLiteral("Actions (OnSelected)")});
        EXPECT_EQ(f.OnSelectPanel->text(), QStringLiteral("[Actions]"));
        f.AddButton->click();
        f.SelectButton->click();
        // The default icon clears the second item's own picture, so only the first item keeps a
        // graphic.
        f.DefaultIconButton->click();
        EXPECT_TRUE(f.IconBox->pixmap().isNull());
        f.OkButton->click();
    });
    const bool changed = EditViewItems(list.get(), 0, 0);
    SetEditorService(nullptr);
    EXPECT_TRUE(changed);
    const auto& items = blockOf<TZxListViewBlock>(*list).Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].Icon.HasGraphic());
    EXPECT_EQ(items[0].OnSelectActions.Actions.size(), 1u);
    EXPECT_FALSE(items[1].Icon.HasGraphic());
}

// In report style the last column, set to width 200 with MaxWidth 80, shows at 80 even though
// there is room to stretch it. The first column keeps its 60.
TEST_F(ViewItemsEditor, AReportsLastColumnKeepsItsWidthInTheEditor) {
    auto list = viewObject(otListView, QStringLiteral("ListView1"), [](TKindBlock& b) {
        editBlock<TZxListViewBlock>(b, [](TZxListViewBlock& l) {
            l.ViewStyle = vsReport;
            TListColumn first;
            first.Width = 60;
            TListColumn last;
            last.Width = 200;
            last.MaxWidth = 80;
            l.Columns = {first, last};
        });
    });
    Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
        f.AddButton->click();
        auto* report = f.ListCopy()->findChild<QTreeView*>();
        ASSERT_NE(report, nullptr);
        // The viewport must be wider than 60 + 80. Otherwise a last column of 80 could come from
        // lack of room rather than from MaxWidth.
        ASSERT_GT(report->viewport()->width(), 60 + 80);
        EXPECT_EQ(report->columnWidth(0), 60);
        EXPECT_EQ(report->columnWidth(1), 80);
        QDir().mkpath(QuellScreenshotDir());
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/list_items_editor_report.png"));
        f.CancelButton->click();
    });
    // The result is not checked, because the dialog only closes through Cancel.
    EditViewItems(list.get(), 0, 0);
}
