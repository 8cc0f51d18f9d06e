/*
 * Serves four method kinds: the list view and the tree view as a whole, and a single list item or
 * tree node, the last two on the desktop only. Each kind has a table of method names and argument
 * rows, and its rows follow a receiver row for slot 0. The executor casts slot 0 to the control or
 * entry and dispatches on the name. An entry is a TViewEntry whose Qt parent is its view, which
 * lets item and node methods find their view and refuse an entry of the other view kind. An entry
 * also carries a user variable that SetProperties stores and GetProperties reads back after a type
 * check.
 */
#include "catalogue/view_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/control_methods.h"
#include "catalogue/method_rows.h"
#include "model/action_error.h"
#include "controls/view_controls.h"

#include <array>

namespace {
// Row order sets the slot numbers: row k of a method is read from slot k+1, after the receiver.
const std::array<TMethodRows, 7> kListViewMethods = {{
    {"GetSelectedName", {"vsor:~~NameString"}},
    {"GetSelected", {"vor:~~ItemObject"}},
    {"GetCount", {"vior:~~Count"}},
    {"GetItem", {"ior:~~Index", "vor:~~ItemObject"}},
    {"AddItem", {"vo:~~ResultItem"}},
    {"DeleteItem", {"ior:~~Index"}},
    {"Clear", {}},
}};

const std::array<TMethodRows, 7> kTreeViewMethods = {{
    {"GetSelectedName", {"vsor:~~NameString"}},
    {"GetSelected", {"vor:~~NodeObject"}},
    {"GetCount", {"vior:~~Count"}},
    {"GetNode", {"ior:~~Index", "vor:~~NodeObject"}},
    {"AddNode", {"vo:~~ParentNode", "vo:~~ResultNode"}},
    {"DeleteNode", {"ior:~~Index"}},
    {"Clear", {}},
}};

const std::array<TMethodRows, 5> kListItemMethods = {{
    {"SetProperties", {"so:~~Caption", "io:~~ImageIndex", "so:~~SubItems", "bo:~~Selected", "vsifcdbo:~~Variable"}},
    {"GetProperties", {"vso:~~Caption", "vio:~~ImageIndex", "vso:~~SubItems", "vbo:~~Selected", "vsifcdbo:~~Variable"}},
    {"GetIndex", {"vior:~~Index"}},
    {"MakeVisible", {}},
    {"Delete", {}},
}};

// GetChildNode lists the result before the index, so the executor reads the index from slot 2.
const std::array<TMethodRows, 11> kTreeNodeMethods = {{
    {"SetProperties", {"so:~~Caption", "io:~~ImageIndex", "bo:~~Selected", "vsifcdbo:~~Variable"}},
    {"GetProperties", {"vso:~~Caption", "vio:~~ImageIndex", "vbo:~~Selected", "vsifcdbo:~~Data"}},
    {"GetLevel", {"vior:~~Level"}},
    {"GetChildCount", {"vior:~~Count"}},
    {"GetChildNode", {"vor:~~ResultChildNode", "ior:~~ChildIndex"}},
    {"GetIndex", {"vior:~~Index"}},
    {"GetAbsoluteIndex", {"vior:~~AbsoluteIndex"}},
    {"Expand", {}},
    {"Collapse", {}},
    {"MakeVisible", {}},
    {"Delete", {}},
}};

const QString kIncompatible = QStringLiteral("Incompatible variable type!");

// A null object gives the default, nil pointer value; any other is held through a QPointer, which
// clears itself when the object is destroyed.
TPointerValue objectValue(QObject* o) { return o ? TPointerValue(QPointer<QObject>(o)) : TPointerValue{}; }

// Stores the object, or nil for none.
void setObject(TVariable* slot, QObject* o) { SetObjectResult(slot, objectValue(o)); }

// The entry's variable takes the slot's value; a nil or raw slot changes nothing.
bool variableAccepted(const TVariable* slot) {
    // Nil and raw values cannot be kept in an entry; both SetProperties executors return here
    // before they write any property.
    if (slot->VarType == vtNil || slot->VarType == vtRaw) {
        RaiseActionError(kIncompatible);
        return false;
    }
    return true;
}

void storeVariable(TViewEntry& entry, const TVariable& slot) {
    // Every value field is copied, not only the one VarType selects, so a later read gets back
    // whatever the slot held.
    entry.Variable.VarType = slot.VarType;
    entry.Variable.IntValue = slot.IntValue;
    entry.Variable.FloatValue = slot.FloatValue;
    entry.Variable.StringValue = slot.StringValue;
    entry.Variable.PointerValue = slot.PointerValue;
}

// The slot takes the entry's variable when both are of the same, stored type.
void readVariable(const TViewEntry& entry, TVariable& slot) {
    const TVariable& v = entry.Variable;
    // A stored nil or raw value, or one whose type differs from the slot's, raises the error and
    // leaves the slot untouched; a stored integer read into a string slot fails this way.
    if (v.VarType == vtRaw || v.VarType == vtNil || v.VarType != slot.VarType) {
        RaiseActionError(kIncompatible);
        return;
    }
    slot.IntValue = v.IntValue;
    slot.FloatValue = v.FloatValue;
    slot.StringValue = v.StringValue;
    slot.PointerValue = v.PointerValue;
}

// The dynamic_cast on the parent gives null for an entry of the other view kind, so a tree node
// passed to a list item method is refused.
TZxListView* listViewOf(TViewEntry* e) { return e ? dynamic_cast<TZxListView*>(e->parent()) : nullptr; }
TZxTreeView* treeViewOf(TViewEntry* e) { return e ? dynamic_cast<TZxTreeView*>(e->parent()) : nullptr; }

// Counts the ancestors: a top-level item is level 0 and its child is level 1.
int levelOf(const QTreeWidgetItem* item) {
    int level = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++level;
    return level;
}
} // namespace

// -- list view -------------------------------------------------------------

void ListViewGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kListViewMethods); }

void ListViewGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i76~~ListView");
    if (const TMethodRows* method = FindMethodRows(kListViewMethods, m)) AppendMethodRows(rows, *method);
}

void ListViewExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    // Only a TZxListView in slot 0 is served; any other object, or none, makes the call do
    // nothing.
    auto* view = ReceiverAs<TZxListView>(MethodSlot(args, count, 0));
    if (!view) return;
    int32_t i = 0;
    if (m == u"GetSelectedName") {
        // Without a result slot nothing happens; with no selection the name is an empty string.
        if (count < 2) return;
        TViewEntry* selected = view->Selected();
        SetStringResult(MethodSlot(args, count, 1), selected ? selected->Record.Name : QString());
    } else if (m == u"GetSelected") {
        if (count >= 2) setObject(MethodSlot(args, count, 1), view->Selected());
    } else if (m == u"GetCount") {
        if (count >= 2) SetIntegerResult(MethodSlot(args, count, 1), view->ItemCount());
    } else if (m == u"GetItem") {
        if (count >= 3 && GetIntegerArgument(MethodSlot(args, count, 1), i))
            setObject(MethodSlot(args, count, 2), view->Item(i));
    } else if (m == u"AddItem") {
        if (count >= 2) setObject(MethodSlot(args, count, 1), view->AddItem());
    } else if (m == u"DeleteItem") {
        // The entry at i is looked up first and then passed to DeleteItem, the same call that list
        // item Delete makes.
        if (count >= 2 && GetIntegerArgument(MethodSlot(args, count, 1), i)) view->DeleteItem(view->Item(i));
    } else if (m == u"Clear") {
        view->ClearItems();
    }
}

// -- tree view -------------------------------------------------------------

void TreeViewGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTreeViewMethods); }

void TreeViewGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i75~~TreeView");
    if (const TMethodRows* method = FindMethodRows(kTreeViewMethods, m)) AppendMethodRows(rows, *method);
}

void TreeViewExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    auto* tree = ReceiverAs<TZxTreeView>(MethodSlot(args, count, 0));
    if (!tree) return;
    int32_t i = 0;
    if (m == u"GetSelectedName") {
        if (count < 2) return;
        TViewEntry* selected = tree->SelectedNode();
        SetStringResult(MethodSlot(args, count, 1), selected ? selected->Record.Name : QString());
    } else if (m == u"GetSelected") {
        if (count >= 2) setObject(MethodSlot(args, count, 1), tree->SelectedNode());
    } else if (m == u"GetCount") {
        if (count >= 2) SetIntegerResult(MethodSlot(args, count, 1), tree->NodeCount());
    } else if (m == u"GetNode") {
        if (count >= 3 && GetIntegerArgument(MethodSlot(args, count, 1), i))
            setObject(MethodSlot(args, count, 2), tree->NodeAt(i));
    } else if (m == u"AddNode") {
        if (count < 3) return;
        auto* parent = ReceiverAs<TViewEntry>(MethodSlot(args, count, 1));
        // a parent given that is no node of this tree adds nothing
        if (parent && treeViewOf(parent) != tree) return;
        // A null parent means a top-level node only when the slot holds no object at all; an
        // object of another class adds nothing and leaves the result slot unchanged.
        if (!parent && ReceiverObject(MethodSlot(args, count, 1))) return;
        setObject(MethodSlot(args, count, 2), tree->AddNode(parent));
    } else if (m == u"DeleteNode") {
        if (count >= 2 && GetIntegerArgument(MethodSlot(args, count, 1), i)) tree->DeleteItem(tree->NodeAt(i));
    } else if (m == u"Clear") {
        tree->ClearItems();
    }
}

// -- list item -------------------------------------------------------------

void ListItemGetMethodNames(QStringList& list, bool isWeb) {
    // List items offer no methods in a web project, while the list view kind serves both.
    if (!isWeb) AppendMethodNames(list, kListItemMethods);
}

void ListItemGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) return;
    rows << QStringLiteral("vor:~~ListItem");
    if (const TMethodRows* method = FindMethodRows(kListItemMethods, m)) AppendMethodRows(rows, *method);
}

void ListItemExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* item = ReceiverAs<TViewEntry>(MethodSlot(args, count, 0));
    // The item must belong to a list view; a null or foreign receiver gives a null view, and the
    // call does nothing.
    TZxListView* view = listViewOf(item);
    if (!view) return;
    if (m == u"SetProperties") {
        // All five argument slots must be present, though each may still be omitted.
        if (count < 6) return;
        // Starts from the item's current values so that an omitted argument keeps its property;
        // the sub-items are joined with LF so they can be edited as one text.
        QString caption = view->Caption(item), subItems = view->SubItems(item).join(u'\n');
        int32_t image = view->ImageIndex(item);
        bool selected = view->Selected() == item;
        // Reads slot k into value only when the argument is given, and ignores whether the read
        // succeeded.
        const auto read = [&](int k, auto reader, auto& value) {
            TVariable* slot = MethodSlot(args, count, k);
            if (!IsArgumentOmitted(slot)) reader(slot, value);
        };
        read(1, GetStringArgument, caption);
        read(2, GetIntegerArgument, image);
        read(3, GetStringArgument, subItems);
        read(4, GetBooleanArgument, selected);
        // The variable is checked and stored before any property is written, so an incompatible
        // value leaves the item untouched.
        if (TVariable* v = MethodSlot(args, count, 5); !IsArgumentOmitted(v)) {
            if (!variableAccepted(v)) return;
            storeVariable(*item, *v);
        }
        view->SetCaption(item, caption);
        view->SetImageIndex(item, image);
        QString lines = subItems;
        // CR LF becomes LF and a final empty piece is dropped, so "a\r\nb\r\n" gives two sub-items
        // and "" gives none; a lone CR stays inside a sub-item.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList split = lines.split(u'\n');
        if (!split.isEmpty() && split.last().isEmpty()) split.removeLast();
        view->SetSubItems(item, split);
        view->SetSelected(item, selected);
    } else if (m == u"GetProperties") {
        if (count < 6) return;
        SetStringResult(MethodSlot(args, count, 1), view->Caption(item));
        SetIntegerResult(MethodSlot(args, count, 2), view->ImageIndex(item));
        QString text;
        // Each sub-item is followed by CR LF, the form SetProperties reads back; an item with no
        // sub-items gives an empty string.
        for (const QString& line : view->SubItems(item)) text += line + QStringLiteral("\r\n");
        SetStringResult(MethodSlot(args, count, 3), text);
        SetBooleanResult(MethodSlot(args, count, 4), view->Selected() == item);
        // The variable is read only into a slot that is given, and only when its type matches.
        if (TVariable* v = MethodSlot(args, count, 5); !IsArgumentOmitted(v)) readVariable(*item, *v);
    } else if (m == u"GetIndex") {
        if (count >= 2) SetIntegerResult(MethodSlot(args, count, 1), view->IndexOf(item));
    } else if (m == u"MakeVisible") {
        view->MakeVisible(item);
    } else if (m == u"Delete") {
        view->DeleteItem(item);
    }
}

// -- tree node -------------------------------------------------------------

void TreeNodeGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kTreeNodeMethods);
}

void TreeNodeGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) return;
    rows << QStringLiteral("vor:~~TreeNode");
    if (const TMethodRows* method = FindMethodRows(kTreeNodeMethods, m)) AppendMethodRows(rows, *method);
}

void TreeNodeExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* node = ReceiverAs<TViewEntry>(MethodSlot(args, count, 0));
    TZxTreeView* tree = treeViewOf(node);
    // A node whose Node pointer is null has no tree item to act on, so the call does nothing.
    if (!tree || !node->Node) return;
    QTreeWidgetItem* item = node->Node;
    if (m == u"SetProperties") {
        // Four argument slots are needed. The variable is stored first, and then each property is
        // written as soon as its slot reads.
        if (count < 5) return;
        if (TVariable* v = MethodSlot(args, count, 4); !IsArgumentOmitted(v)) {
            if (!variableAccepted(v)) return;
            storeVariable(*node, *v);
        }
        QString caption;
        int32_t image = 0;
        bool selected = false;
        // Only a slot that is given and reads as a string changes the caption, which is held in
        // column 0.
        if (TVariable* s = MethodSlot(args, count, 1); !IsArgumentOmitted(s) && GetStringArgument(s, caption))
            item->setText(0, caption);
        if (TVariable* s = MethodSlot(args, count, 2); !IsArgumentOmitted(s) && GetIntegerArgument(s, image))
            tree->SetNodeImageIndex(node, image);
        if (TVariable* s = MethodSlot(args, count, 3); !IsArgumentOmitted(s) && GetBooleanArgument(s, selected)) {
            // True makes the node the current item; false only clears its selection mark and
            // leaves the current item where it is.
            if (selected)
                tree->setCurrentItem(item);
            else
                item->setSelected(false);
        }
    } else if (m == u"GetProperties") {
        if (count < 5) return;
        SetStringResult(MethodSlot(args, count, 1), item->text(0));
        SetIntegerResult(MethodSlot(args, count, 2), tree->NodeImageIndex(node));
        // Reports the item's selection flag, not whether it is the current item.
        SetBooleanResult(MethodSlot(args, count, 3), item->isSelected());
        if (TVariable* v = MethodSlot(args, count, 4); !IsArgumentOmitted(v)) readVariable(*node, *v);
    } else if (m == u"GetLevel") {
        if (count >= 2) SetIntegerResult(MethodSlot(args, count, 1), levelOf(item));
    } else if (m == u"GetChildCount") {
        if (count >= 2) SetIntegerResult(MethodSlot(args, count, 1), item->childCount());
    } else if (m == u"GetChildNode") {
        if (count < 3) return;
        int32_t i = -1;
        TVariable* indexSlot = MethodSlot(args, count, 2);
        // An omitted or non-integer index, or one outside the children, stores nil in the result
        // slot.
        const bool has = !IsArgumentOmitted(indexSlot) && GetIntegerArgument(indexSlot, i);
        setObject(MethodSlot(args, count, 1),
                  has && i >= 0 && i < item->childCount() ? TZxTreeView::EntryOf(item->child(i)) : nullptr);
    } else if (m == u"GetIndex") {
        if (count >= 2)
            SetIntegerResult(MethodSlot(args, count, 1),
                             item->parent() ? item->parent()->indexOfChild(item) : tree->indexOfTopLevelItem(item));
    } else if (m == u"GetAbsoluteIndex") {
        if (count >= 2) SetIntegerResult(MethodSlot(args, count, 1), tree->AbsoluteIndex(node));
    } else if (m == u"Expand") {
        item->setExpanded(true);
    } else if (m == u"Collapse") {
        item->setExpanded(false);
    } else if (m == u"MakeVisible") {
        // Every ancestor is expanded, from the nearest one upward, before the view scrolls to the
        // item.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(item);
    } else if (m == u"Delete") {
        tree->DeleteItem(node);
    }
}
