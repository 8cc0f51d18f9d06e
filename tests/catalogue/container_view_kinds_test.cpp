// Methods of the panel, scroll box, variable list, list view, tree view, and
// their items and nodes, on live controls.

#include "catalogue/host.h"
#include "controls/container_controls.h"
#include "controls/panel_control.h"
#include "controls/view_controls.h"
#include "model/kinds/containers.h"
#include "model/kinds/panel.h"
#include "model/kinds/views.h"
#include "tests/catalogue/control_methods_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An empty optional: what Call returns when the method raised no action error.
const std::optional<QString> kNone;
// The message that the list-item methods raise when a variable slot has a type they cannot use.
const QString kIncompatible = QStringLiteral("Incompatible variable type!");

// Collects a kind's method names, passing false as the third argument and the given web flag as
// the fourth.
QStringList Names(int32_t kind, bool isWeb) {
    QStringList list;
    GetMethodNames(kind, list, false, isWeb);
    return list;
}
} // namespace

class BoxKinds : public ControlMethodsTest {};

TEST_F(BoxKinds, BoundsColoursAndFontsOfPanelsAndScrollBoxes) {
    for (TObjectType kind : {otPanel, otScrollBox}) {
        SCOPED_TRACE(int(kind));
        // Both kinds load at the same bounds, so the same geometry checks apply to each.
        std::unique_ptr<TZxObject> o =
            kind == otPanel ? Load(otPanel, TZxPanelBlock(), {10, 20, 120, 30}) : Load(otScrollBox, TZxScrollBoxBlock(), {10, 20, 120, 30});
        QWidget* w = qobject_cast<QWidget*>(o->ObjectControl.data());
        // Each of the two kinds lists nine methods with the web flag off.
        EXPECT_EQ(Names(kind, false).size(), 9);

        // "~" leaves left and top as they are and no height line is given, so only the width
        // becomes 200: QRect(10, 20, 200, 30).
        EXPECT_EQ(Call(*o, QStringLiteral("SetBounds"), {"~", "~", "200"}), kNone);
        EXPECT_EQ(w->geometry(), QRect(10, 20, 200, 30));
        // Lines past the fourth are ignored; the first four set left, top, width and height.
        EXPECT_EQ(Call(*o, QStringLiteral("SetBounds"), {"1", "2", "3", "4", "5", "6"}), kNone);
        EXPECT_EQ(w->geometry(), QRect(1, 2, 3, 4));

        EXPECT_EQ(Call(*o, QStringLiteral("SetBackColor"), {"$0000FF"}), kNone);
        vars["c"]->IntValue = 99;
        // With its slot left out, GetBackColor writes nothing, so "c" keeps its marker 99.
        EXPECT_EQ(Call(*o, QStringLiteral("GetBackColor"), {"~"}), kNone);
        EXPECT_EQ(vars["c"]->IntValue, 99);
        // "$0000FF" is read as hexadecimal 255, which GetBackColor stores as an integer.
        EXPECT_EQ(Call(*o, QStringLiteral("GetBackColor"), {"@c"}), kNone);
        EXPECT_EQ(Value("c"), QString::number(0x0000FF));

        // only the name changes; the receiver slot then holds the font
        TMethodArgs args{Receiver(w), Raw(QStringLiteral("Arial")), Raw(QStringLiteral("~"))};
        // Called directly rather than through Call so the test can inspect slot 0 afterwards; the
        // count 3 matches the three slots.
        ExecuteMethod(kind, QStringLiteral("SetFontProperties"), args, 3, false);
        EXPECT_EQ(w->font().family(), QStringLiteral("Arial"));
        // The "~" size slot leaves the point size at 8.
        EXPECT_EQ(w->font().pointSize(), 8);
        EXPECT_NE(ReceiverAs<TFontReceiver>(args[0].get()), nullptr);
    }
}

class ViewKinds : public ControlMethodsTest {
protected:
    // Each test gets a fresh list view and tree view, pointer variables for items and nodes, and a
    // float variable that the item methods use to provoke the incompatible-type error.
    void SetUp() override {
        ControlMethodsTest::SetUp();
        list = Load(otListView, TZxListViewBlock(), {0, 0, 200, 200});
        tree = Load(otTreeView, TZxTreeViewBlock(), {0, 0, 200, 200});
        AddVar("item", vtPointer);
        AddVar("node", vtPointer);
        AddVar("child", vtPointer);
        AddVar("f", vtFloat);
    }
    // Returns the object a pointer variable currently holds, which reads null once that object is
    // deleted; vars.at throws for an unknown name.
    QObject* Object(const char* name) { return ReceiverObject(vars.at(QString::fromLatin1(name)).get()); }
    std::unique_ptr<TZxObject> list, tree;
};

TEST_F(ViewKinds, ListItemsAndTheirVariables) {
    // ASSERT is used because every later step needs the item.
    ASSERT_EQ(Call(*list, QStringLiteral("AddItem"), {"@item"}), kNone);
    QObject* item = Object("item");
    ASSERT_NE(item, nullptr);
    vars["n"]->IntValue = 55;
    // The float variable in the last slot fails, yet the earlier slots are still written: "n"
    // changes from 55 to -1 and "s" to empty.
    EXPECT_EQ(CallOn(mkListItem, item, QStringLiteral("GetProperties"), {"@s", "@n", "@s", "@b", "@f"}), kIncompatible);
    EXPECT_EQ(Value("n"), QStringLiteral("-1"));
    EXPECT_EQ(Value("s"), QString());

    vars["n"]->IntValue = 7;
    // without the variable row nothing happens
    EXPECT_EQ(CallOn(mkListItem, item, QStringLiteral("SetProperties"), {"x", "~", "~", "~"}), kNone);
    // The fifth slot takes the 7 from "n", which the next GetProperties returns in its last slot.
    EXPECT_EQ(CallOn(mkListItem, item, QStringLiteral("SetProperties"), {"Caption", "~", "a\r\nb", "true", "@n"}),
              kNone);
    vars["n"]->IntValue = 0;
    EXPECT_EQ(CallOn(mkListItem, item, QStringLiteral("GetProperties"), {"@s", "~", "~", "@b", "@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("7"));
    EXPECT_EQ(Value("s"), QStringLiteral("Caption"));
    EXPECT_EQ(Value("b"), QStringLiteral("true"));
    // The multi-line text comes back with a line break after each line, so "a\r\nb" reads as
    // "a\r\nb\r\n". "s" is written even though the float slot fails.
    EXPECT_EQ(CallOn(mkListItem, item, QStringLiteral("GetProperties"), {"~", "~", "@s", "~", "@f"}), kIncompatible);
    EXPECT_EQ(Value("s"), QStringLiteral("a\r\nb\r\n"));
    AddVar("nil", vtNil);
    // A nil variable in the last slot fails before anything is set, so the caption stays "Caption"
    // rather than "changed".
    EXPECT_EQ(CallOn(mkListItem, item, QStringLiteral("SetProperties"), {"changed", "~", "~", "~", "@nil"}),
              kIncompatible);
    EXPECT_EQ(ControlOf<TZxListView>(*list).Caption(static_cast<TViewEntry*>(item)), QStringLiteral("Caption"));
    // the record keeps its own caption
    EXPECT_EQ(static_cast<TViewEntry*>(item)->Record.Caption, QString());

    // With nothing selected, the selected name reads empty.
    EXPECT_EQ(Call(*list, QStringLiteral("GetSelectedName"), {"@s"}), kNone);
    EXPECT_EQ(Value("s"), QString());
    EXPECT_EQ(Call(*list, QStringLiteral("GetCount"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("1"));
    // Index 1 is past the single item, so "o" reads null and no error is raised.
    EXPECT_EQ(Call(*list, QStringLiteral("GetItem"), {"1", "@o"}), kNone);
    EXPECT_EQ(ReceiverObject(vars["o"].get()), nullptr);
    EXPECT_EQ(Call(*list, QStringLiteral("GetItem"), {"0", "@o"}), kNone);
    EXPECT_EQ(ReceiverObject(vars["o"].get()), item);

    // a deleted item reads nil; its methods do nothing
    EXPECT_EQ(Call(*list, QStringLiteral("DeleteItem"), {"0"}), kNone);
    EXPECT_EQ(Object("item"), nullptr);
    EXPECT_EQ(CallOn(mkListItem, Object("item"), QStringLiteral("GetIndex"), {"@n"}), kNone);
    // With the web flag on, the list item kind lists no methods.
    EXPECT_EQ(Names(mkListItem, true), QStringList());
}

TEST_F(ViewKinds, TreeNodesAtEveryLevel) {
    auto& view = ControlOf<TZxTreeView>(*tree);
    // "~" as the parent adds a top-level node. "node" then gets two children, "child" and the node
    // stored in "o", and "o" is reused for a second top-level node.
    ASSERT_EQ(Call(*tree, QStringLiteral("AddNode"), {"~", "@node"}), kNone);
    ASSERT_EQ(Call(*tree, QStringLiteral("AddNode"), {"@node", "@child"}), kNone);
    ASSERT_EQ(Call(*tree, QStringLiteral("AddNode"), {"@node", "@o"}), kNone);
    ASSERT_EQ(Call(*tree, QStringLiteral("AddNode"), {"~", "@o"}), kNone);
    EXPECT_EQ(view.topLevelItemCount(), 2);
    // GetCount counts nodes at every level, 4 here, while topLevelItemCount sees only 2.
    EXPECT_EQ(Call(*tree, QStringLiteral("GetCount"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("4"));
    QObject* node = Object("node");
    EXPECT_EQ(CallOn(mkTreeNode, node, QStringLiteral("GetChildCount"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("2"));
    EXPECT_EQ(CallOn(mkTreeNode, Object("child"), QStringLiteral("GetLevel"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("1"));
    // Without an index, GetChildNode stores nothing, so "o" reads null.
    EXPECT_EQ(CallOn(mkTreeNode, node, QStringLiteral("GetChildNode"), {"@o", "~"}), kNone);
    EXPECT_EQ(ReceiverObject(vars["o"].get()), nullptr);
    EXPECT_EQ(CallOn(mkTreeNode, node, QStringLiteral("GetChildNode"), {"@o", "0"}), kNone);
    EXPECT_EQ(ReceiverObject(vars["o"].get()), Object("child"));
    // The absolute index counts nodes in tree order: "node" is 0 and its first child is 1.
    EXPECT_EQ(CallOn(mkTreeNode, Object("child"), QStringLiteral("GetAbsoluteIndex"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("1"));

    // image 3, selected or not
    EXPECT_EQ(CallOn(mkTreeNode, node, QStringLiteral("SetProperties"), {"Top", "3", "true", "~"}), kNone);
    EXPECT_EQ(view.NodeImageIndex(static_cast<TViewEntry*>(node)), 3);
    // The "true" slot selects the node, which makes it the view's current item.
    EXPECT_EQ(view.currentItem()->text(0), QStringLiteral("Top"));
    EXPECT_EQ(CallOn(mkTreeNode, node, QStringLiteral("GetProperties"), {"@s", "@n", "@b", "~"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("3"));
    EXPECT_EQ(Value("b"), QStringLiteral("true"));

    // a parent from another tree adds nothing
    auto other = Load(otTreeView, TZxTreeViewBlock(), {0, 0, 200, 200});
    // "o" is cleared first, so the check below shows that AddNode stored nothing.
    vars["o"]->PointerValue = {};
    EXPECT_EQ(Call(*other, QStringLiteral("AddNode"), {"@node", "@o"}), kNone);
    EXPECT_EQ(ControlOf<TZxTreeView>(*other).NodeCount(), 0);
    EXPECT_EQ(ReceiverObject(vars["o"].get()), nullptr);

    // deleting the first node takes its subtree
    EXPECT_EQ(Call(*tree, QStringLiteral("DeleteNode"), {"0"}), kNone);
    // Deleting takes "node" and its two children, 3 of the 4 nodes, leaving only the second
    // top-level node.
    EXPECT_EQ(Object("child"), nullptr);
    EXPECT_EQ(view.NodeCount(), 1);
}

class VariableListKinds : public ControlMethodsTest {
protected:
    // Each test gets a fresh variable list. dir is a temporary directory for the saved files and
    // is removed along with the fixture.
    void SetUp() override {
        ControlMethodsTest::SetUp();
        object = Load(otVariableList, TZxVariableListBlock(), {0, 0, 24, 24});
    }
    std::unique_ptr<TZxObject> object;
    QTemporaryDir dir;
};

TEST_F(VariableListKinds, ValuesSubListsAndFiles) {
    // With the web flag on, the kind lists no methods; with it off, it lists 13.
    EXPECT_TRUE(Names(otVariableList, true).isEmpty());
    EXPECT_EQ(Names(otVariableList, false).size(), 13);
    // the icon is never seen while the page runs
    EXPECT_FALSE(qobject_cast<QWidget*>(object->ObjectControl.data())->isVisibleTo(&page));

    vars["o"]->IntValue = 0;
    // The list has no sub-lists yet, so index 0 is out of bounds and "o" is left null.
    EXPECT_EQ(Call(*object, QStringLiteral("GetSubList"), {"@o", "0"}), QStringLiteral("List index out of bounds (0)."));
    EXPECT_EQ(ReceiverObject(vars["o"].get()), nullptr);
    // a sub-list in an object variable is a receiver of its own
    EXPECT_EQ(Call(*object, QStringLiteral("AddSubList"), {"@o"}), kNone);
    QObject* sub = ReceiverObject(vars["o"].get());
    ASSERT_NE(sub, nullptr);
    vars["n"]->IntValue = 5;
    // The same variable fills both slots. Afterwards it reads 0, not 5, so the call writes its
    // second slot.
    EXPECT_EQ(CallOn(otVariableList, sub, QStringLiteral("Add"), {"@n", "@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("0"));
    EXPECT_EQ(CallOn(otVariableList, sub, QStringLiteral("GetCount"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("1"));
    // without the index line "Read" does nothing
    vars["s"]->StringValue = QStringLiteral("kept");
    EXPECT_EQ(CallOn(otVariableList, sub, QStringLiteral("Read"), {"@s"}), kNone);
    // The string variable cannot take the stored entry, which came from the integer "n", so the
    // read fails and "s" keeps its marker.
    EXPECT_EQ(CallOn(otVariableList, sub, QStringLiteral("Read"), {"@s", "0"}), QStringLiteral("Incompatible types."));
    EXPECT_EQ(Value("s"), QStringLiteral("kept"));

    const QString file = dir.filePath(QStringLiteral("list.dat"));
    // Saving and then loading round-trips the list, including its one sub-list.
    EXPECT_EQ(Call(*object, QStringLiteral("SaveToFile"), {file}), kNone);
    EXPECT_EQ(Call(*object, QStringLiteral("LoadFromFile"), {file}), kNone);
    // the load replaced the sub-list: the variable's one is gone, and is an error
    EXPECT_EQ(ReceiverObject(vars["o"].get()), nullptr);
    // no receiver does nothing; one that is gone is an error
    TMethodArgs none{NewVariable({}, vtPointer)};
    // A receiver slot whose pointer holds nothing makes Clear a no-op. "o" held a sub-list that
    // the load destroyed, so it raises the error.
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(otVariableList, QStringLiteral("Clear"), none, 1, false); }), kNone);
    TMethodArgs args{vars["o"]};
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(otVariableList, QStringLiteral("Clear"), args, 1, false); }),
              QStringLiteral("The variable list no longer exists."));
    // The loaded file held the one sub-list that was saved.
    EXPECT_EQ(Call(*object, QStringLiteral("GetSubCount"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("1"));

    // A missing file cannot be read, and a path beneath a regular file cannot be written.
    EXPECT_EQ(Call(*object, QStringLiteral("LoadFromFile"), {file + ".missing"}),
              QStringLiteral("Failed to read file."));
    EXPECT_EQ(Call(*object, QStringLiteral("SaveToFile"), {file + "/inside"}),
              QStringLiteral("Failed to write file."));
}

TEST_F(VariableListKinds, TheFileOutlivesThePage) {
    const QString file = dir.filePath(QStringLiteral("kept.dat"));
    vars["s"]->StringValue = QStringLiteral("remember me");
    // "~" leaves Add's second slot out.
    ASSERT_EQ(Call(*object, QStringLiteral("Add"), {"@s", "~"}), kNone);
    ASSERT_EQ(Call(*object, QStringLiteral("SaveToFile"), {file}), kNone);
    // the page is loaded again: its list starts empty, the file has the value
    object.reset();
    object = Load(otVariableList, TZxVariableListBlock(), {0, 0, 24, 24});
    EXPECT_EQ(Call(*object, QStringLiteral("GetCount"), {"@n"}), kNone);
    EXPECT_EQ(Value("n"), QStringLiteral("0"));
    ASSERT_EQ(Call(*object, QStringLiteral("LoadFromFile"), {file}), kNone);
    // Clearing "s" first makes the effect of the read visible.
    vars["s"]->StringValue.clear();
    EXPECT_EQ(Call(*object, QStringLiteral("Read"), {"@s", "0"}), kNone);
    EXPECT_EQ(Value("s"), QStringLiteral("remember me"));
}
