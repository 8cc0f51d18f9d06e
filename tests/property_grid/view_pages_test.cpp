// The tree view and list view pages: their rows, icon sizes, the image list
// chosen by name, the items and columns editors, and views that keep their
// images when a row is applied.

#include "controls/view_controls.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/views.h"
#include "tests/property_grid/kind_page_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>

namespace {
// "number" (typed, applied when left), "pick", "button", "list-or-typed", "typed".
QString styleOf(const TPropertyRow& row) {
    // A plain row with a validator counts as "number". This check comes first so that such a row
    // is never reported as "typed".
    if (row.Validate && row.EditStyle == TEditStyle::Plain) return QStringLiteral("number");
    if (row.EditStyle == TEditStyle::Ellipsis) return QStringLiteral("button");
    // A read-only pick list only picks, while an editable one also takes typed text, as the Images
    // and AssociatedListView rows do.
    if (row.EditStyle == TEditStyle::PickList) return row.ReadOnly ? QStringLiteral("pick") : QStringLiteral("list-or-typed");
    return QStringLiteral("typed");
}

// Builds a node with only a caption and children, enough for a block's Nodes.
TTreeViewNode node(const QString& caption, std::vector<TTreeViewNode> children = {}) {
    TTreeViewNode n;
    n.Item.Caption = caption;
    n.Nodes = std::move(children);
    return n;
}

class ViewPages : public KindPageTest {
protected:
    // The caller must know the type of the object's control, because the result of the
    // dynamic_cast is dereferenced unchecked.
    template <typename C> static C& ControlOf(TZxObject& object) { return *dynamic_cast<C*>(ObjectControlOf(object)); }
};
} // namespace

TEST_F(ViewPages, TreeAndListViewsShowTheirRowsInOrderBeforeTheGroups) {
    struct Case {
        TObjectType kind;
        std::vector<std::pair<QString, QString>> rows;
    };
    // Rows are numbered from 1 in the order listed here. The pair gives the expected key and the
    // edit style as styleOf names it.
    const Case cases[] = {
        {otTreeView,
         {{"Name", "typed"}, {"Items", "button"}, {"Font", "button"}, {"FontColor", "button"},
          {"IconWidth", "number"}, {"IconHeight", "number"}, {"Images", "list-or-typed"}, {"ShowRoot", "pick"},
          {"ShowButtons", "pick"}, {"ShowLines", "pick"}, {"HotTrack", "pick"}, {"ExpandLevels", "number"},
          {"AssociatedListView", "list-or-typed"}, {"TabStop", "pick"}, {"BackColor", "button"}, {"Border", "pick"}}},
        {otListView,
         {{"Name", "typed"}, {"Items", "button"}, {"Font", "button"}, {"FontColor", "button"},
          {"IconWidth", "number"}, {"IconHeight", "number"}, {"Images", "list-or-typed"}, {"HotTrack", "pick"},
          {"ViewStyle", "pick"}, {"ReportColumns", "button"}, {"ReportGridLines", "pick"},
          {"ReportRowSelect", "pick"}, {"TabStop", "pick"}, {"BackColor", "button"}, {"Border", "pick"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Place(c.kind);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int n = int(i) + 1;
            SCOPED_TRACE(testing::Message() << "row " << n);
            const TPropertyRow& row = Rows().Row(n);
            EXPECT_EQ(row.Key, c.rows[i].first);
            // Row 1, Name, is checked only by key.
            if (n > 1) { EXPECT_EQ(styleOf(row), c.rows[i].second); }
            // Every pick row except ViewStyle offers kBool. ViewStyle's own four choices are
            // checked after the loop.
            if (c.rows[i].second == "pick" && row.Key != "ViewStyle") { EXPECT_EQ(row.PickList, kBool); }
        }
        // The first row after a kind's own rows is Align, so the shared groups follow them, and
        // the last key of all is OnChange.
        EXPECT_EQ(Rows().Row(int(c.rows.size()) + 1).Key, QStringLiteral("Align"));
        EXPECT_EQ(Keys().last(), QStringLiteral("OnChange"));
        EXPECT_EQ(Cell("Items"), QStringLiteral("[None]"));
    }
    // This runs against the list view, because it is the last case placed.
    EXPECT_EQ(Rows().Row(RowOf("ViewStyle")).PickList, (QStringList{"Icon", "SmallIcon", "List", "Report"}));
    EXPECT_EQ(Cell("ReportColumns"), QStringLiteral("[None]"));
    // a web page can use all their own rows
    for (TObjectType kind : {otTreeView, otListView}) {
        // With the second argument true, every greyed row must lie after Align, so none of the
        // view's own rows is greyed.
        Place(kind, true);
        for (int n : Greyed()) EXPECT_GT(n, RowOf("Align")) << "kind " << int(kind);
    }
}

TEST_F(ViewPages, IconSizesAndExpandLevels) {
    TZxObject& tree = Place(otTreeView);
    auto& t = BlockOf<TZxTreeViewBlock>(tree);
    // the tree's list is two pixels larger than its icons
    EXPECT_EQ(Cell("IconWidth"), QStringLiteral("16"));
    EXPECT_EQ(Cell("IconHeight"), QStringLiteral("16"));
    EXPECT_TRUE(Enter("IconWidth", "32"));
    // The tree stores two pixels more than the typed icon width: 32 is stored as 34, while the
    // cell still shows 32.
    EXPECT_EQ(t.ImageWidth, 34);
    EXPECT_EQ(Cell("IconWidth"), QStringLiteral("32"));
    EXPECT_TRUE(Enter("IconHeight", "0"));
    // An icon height of 0 is clamped to 1 and stored as 1 + 2 = 3.
    EXPECT_EQ(t.ImageHeight, 3);
    EXPECT_EQ(Cell("IconHeight"), QStringLiteral("1"));
    EXPECT_TRUE(Enter("ExpandLevels", "-1"));
    EXPECT_EQ(t.ExpandLevels, 0);
    EXPECT_EQ(Cell("ExpandLevels"), QStringLiteral("0"));
    // The dialog is expected before the entry that raises it. After the rejected entry, Enter
    // returns false and the stored width stays 34.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"x\" is not a valid value."));
    EXPECT_FALSE(Enter("IconWidth", "x"));
    EXPECT_EQ(t.ImageWidth, 34);

    TZxObject& list = Place(otListView);
    EXPECT_EQ(Cell("IconWidth"), QStringLiteral("32"));
    EXPECT_TRUE(Enter("IconWidth", "24"));
    // The list view stores the icon width as typed, without the tree's two extra pixels, and its
    // default shows as 32.
    EXPECT_EQ(BlockOf<TZxListViewBlock>(list).ImageWidth, 24);
}

TEST_F(ViewPages, AppliedRowsKeepTheViewsItemsImagesAndExpansion) {
    TZxObject& tree = Place(otTreeView);
    // Nodes a, b and c are nested, so in the order NodeAt counts them, index 1 is b and index 2 is
    // c.
    BlockOf<TZxTreeViewBlock>(tree).Nodes = {node("a", {node("b", {node("c")})})};
    // Applying the properties and then BlockLoaded shows the nodes as a loaded block would be
    // shown.
    ObjectControlOf(tree)->ApplyProperties();
    ObjectControlOf(tree)->BlockLoaded();
    auto& view = ControlOf<TZxTreeView>(tree);
    view.NodeAt(1)->Node->setExpanded(true);
    Pick("ShowLines", "False");
    // After an unrelated row is applied, the three nodes, their three images and the expansion of
    // a and b are all kept.
    ASSERT_EQ(view.NodeCount(), 3);
    EXPECT_EQ(view.Images().size(), 3);
    EXPECT_EQ(view.NodeAt(2)->Node->text(0), QStringLiteral("c"));
    EXPECT_TRUE(view.NodeAt(0)->Node->isExpanded());
    EXPECT_TRUE(view.NodeAt(1)->Node->isExpanded());
    // a new size rebuilds with the levels expanded
    EXPECT_TRUE(Enter("IconWidth", "20"));
    EXPECT_FALSE(view.NodeAt(1)->Node->isExpanded());
    // The new width of 20 gives images 20 + 2 = 22 wide and, from the default height, 16 + 2 = 18
    // high.
    EXPECT_EQ(view.Images().front().size(), QSize(22, 18));

    TZxObject& list = Place(otListView);
    TListViewItem item;
    item.Caption = QStringLiteral("one");
    BlockOf<TZxListViewBlock>(list).Items = {item};
    ObjectControlOf(list)->ApplyProperties();
    ObjectControlOf(list)->BlockLoaded();
    auto& listView = ControlOf<TZxListView>(list);
    Pick("ViewStyle", "Report");
    EXPECT_EQ(listView.ViewStyle(), vsReport);
    // Switching to Report keeps the item's caption and its single image.
    EXPECT_EQ(listView.Caption(listView.Item(0)), QStringLiteral("one"));
    EXPECT_EQ(listView.Images().size(), 1);
}

TEST_F(ViewPages, ImagesNamePickedAtOnceAndFallsBackWhenLeft) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& images = AddObject(otImageList, 200, 16);
    auto& pictures = BlockOf<TZxImageListBlock>(images).Images;
    for (QColor color : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage image(pictures.Width, pictures.Height, QImage::Format_RGB32);
        image.fill(color);
        pictures.Images.push_back(image);
    }
    TZxObject& list = AddObject(otListView);
    Select(list);
    auto& view = ControlOf<TZxListView>(list);
    const int row = RowOf("Images");
    // The pick list holds only the names of image lists on the page, here the single one.
    EXPECT_EQ(Rows().Row(row).PickList, QStringList{images.ObjectName});
    // Typing the name applies at once, without leaving the cell. The view takes both pictures in
    // order, so the second one is blue, and the page is marked changed.
    Rows().Type(row, images.ObjectName);
    EXPECT_EQ(BlockOf<TZxListViewBlock>(list).ImageListName, images.ObjectName);
    ASSERT_EQ(view.Images().size(), 2);
    EXPECT_EQ(view.Images()[1].pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_TRUE(Changed());
    // the named list survives other rows
    Pick("ReportGridLines", "True");
    EXPECT_EQ(view.Images().size(), 2);
    // an unknown name is kept as typed; leaving the cell restores the own icons
    Rows().Type(row, QStringLiteral("Nothing"));
    EXPECT_EQ(view.Images().size(), 2);
    EXPECT_TRUE(Rows().Leave(row));
    EXPECT_EQ(BlockOf<TZxListViewBlock>(list).ImageListName, QStringLiteral("Nothing"));
    EXPECT_EQ(view.Images().size(), 0);
    // picked again, then cleared and left
    Rows().Type(row, images.ObjectName);
    EXPECT_EQ(view.Images().size(), 2);
    // An empty name behaves the same way: it is stored on leaving and leaves the view with no
    // named images.
    Rows().Type(row, QString());
    EXPECT_TRUE(Rows().Leave(row));
    EXPECT_EQ(BlockOf<TZxListViewBlock>(list).ImageListName, QString());
    EXPECT_EQ(view.Images().size(), 0);
}

TEST_F(ViewPages, ANamedImageListEditedLaterShowsInTheView) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& images = AddObject(otImageList, 200, 16);
    auto& pictures = BlockOf<TZxImageListBlock>(images).Images;
    QImage red(pictures.Width, pictures.Height, QImage::Format_RGB32);
    red.fill(Qt::red);
    pictures.Images = {red, red};
    TZxObject& list = AddObject(otListView);
    Select(list);
    auto& view = ControlOf<TZxListView>(list);
    Rows().Type(RowOf("Images"), images.ObjectName);
    ASSERT_EQ(view.Images().size(), 2);

    // a new picture size empties the list, in the view as well
    Select(images);
    // Leaving ImageWidth asks whether to delete the images, and the scripted answer is yes.
    TestDialogs().Expect(QStringLiteral("ImageWidth"), QStringLiteral("Delete all the images from the image list?"), mrYes);
    const int width = RowOf("ImageWidth");
    Rows().Type(width, QStringLiteral("20"));
    EXPECT_TRUE(Rows().Leave(width));
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    EXPECT_EQ(pictures.Width, 20);
    // Emptying the named list also empties the view's images, and the view's icon size follows the
    // list's new width.
    EXPECT_EQ(view.Images().size(), 0);
    EXPECT_EQ(view.View().iconSize(), QSize(20, 16));
}

TEST_F(ViewPages, ItemsColumnsHotTrackAndAssociatedListView) {
    TZxObject& tree = Place(otTreeView);
    // a cancelled editor changes nothing
    EXPECT_FALSE(Rows().Press(RowOf("Items")));
    EXPECT_EQ(recorder->opened.last(), QStringLiteral("view items"));
    EXPECT_EQ(Cell("Items"), QStringLiteral("[None]"));
    // This handler fills the tree's block and returns true, so the press counts as applied and the
    // cell reads "[Items]".
    recorder->viewItems = [&tree](TZxObject& object) {
        EXPECT_EQ(&object, &tree);
        BlockOf<TZxTreeViewBlock>(object).Nodes = {node("a")};
        return true;
    };
    EXPECT_TRUE(Rows().Press(RowOf("Items")));
    EXPECT_EQ(Cell("Items"), QStringLiteral("[Items]"));
    // The typed name is stored even though no object is named List.
    Rows().Type(RowOf("AssociatedListView"), QStringLiteral("List"));
    EXPECT_EQ(BlockOf<TZxTreeViewBlock>(tree).AssociatedListView, QStringLiteral("List"));

    TZxObject& list = Place(otListView);
    auto& b = BlockOf<TZxListViewBlock>(list);
    TListColumn column;
    column.Caption = QStringLiteral("Name");
    // The columns the recorder returns replace the block's columns, here with one column, "Name".
    recorder->columns = std::vector<TListColumn>{column};
    EXPECT_TRUE(Rows().Press(RowOf("ReportColumns")));
    EXPECT_EQ(Cell("ReportColumns"), QStringLiteral("[Columns]"));
    ASSERT_EQ(b.Columns.size(), 1u);
    EXPECT_EQ(b.Columns[0].Caption, QStringLiteral("Name"));
    // any hot-track style shows "True"; "False" clears them all
    EXPECT_EQ(Cell("HotTrack"), QStringLiteral("True"));
    Pick("HotTrack", "False");
    EXPECT_EQ(int(b.HotTrackStyles), 0);
    // A single cold style still reads as "True" once the object is reselected.
    b.HotTrackStyles = THotTrackStyles(htUnderlineCold);
    Reselect(list);
    EXPECT_EQ(Cell("HotTrack"), QStringLiteral("True"));
    Pick("HotTrack", "True");
    // Picking "True" sets the hand-point and hot-underline styles and drops the cold style set
    // above.
    EXPECT_EQ(int(b.HotTrackStyles), htHandPoint | htUnderlineHot);
}

// The surface shows a list view's items at once after the columns editor,
// as after any other row: the view lays its items out before the picture.
TEST_F(ViewPages, TheSurfaceShowsTheItemsAfterTheColumnsEditor) {
    TZxObject& list = Place(otListView);
    auto& b = BlockOf<TZxListViewBlock>(list);
    for (const char* caption : {"first", "second", "third"}) {
        TListViewItem item;
        item.Caption = QString::fromLatin1(caption);
        b.Items.push_back(item);
    }
    // shown as the page shows a loaded block
    ObjectControlOf(list)->ApplyProperties();
    ObjectControlOf(list)->BlockLoaded();
    main->EditForm().DoRefresh();
    QWidget* view = ObjectControlOf(list)->Widget();
    // The view's own rectangle, mapped into form coordinates, is cut from the edit form's picture.
    const QRect bounds(view->mapTo(&main->ZentrixForm(), QPoint(0, 0)), view->size());
    const QImage before = main->EditForm().Image().copy(bounds);
    ASSERT_FALSE(before.isNull());
    QDir().mkpath(QuellScreenshotDir());
    before.save(QuellScreenshotDir() + QStringLiteral("/exact_list_before_columns.png"));
    TListColumn column;
    column.Caption = QStringLiteral("Name");
    recorder->columns = std::vector<TListColumn>{column};
    ASSERT_TRUE(Rows().Press(RowOf("ReportColumns")));
    // No DoRefresh runs after the press, so the press alone must leave the surface showing the
    // items exactly as before.
    const QImage after = main->EditForm().Image().copy(bounds);
    after.save(QuellScreenshotDir() + QStringLiteral("/exact_list_after_columns.png"));
    EXPECT_EQ(after, before);
}
