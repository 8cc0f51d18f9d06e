// Adding an object with the palette's armed kind: the container under the
// point (non-visual kinds go to the page root), the container rules, then the
// new object's record, control and tree node.

#include "designer/add_rules.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "model/kind_block.h"
#include "platform/dialogs.h"
#include "player/name_lookup.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtWidgets/QTreeWidget>

namespace {
QTreeWidgetItem* nodeOf(const TZxObject& object) {
    return static_cast<QTreeWidgetItem*>(const_cast<void*>(object.TreeNode));
}
} // namespace

bool TEditForm::DoAddZxObject(int x, int y) {
    if (!MainForm) return false;
    const std::optional<TObjectType> armed = MainForm->ArmedPaletteKind();
    if (!armed) return false;
    const TObjectType kind = *armed;
    const QString caption = QStringLiteral("Add ") + GetObjectTypeName(kind) + QStringLiteral(" object");
    TZxObject* parent = pageForm_.PanelObject.get();
    QPoint offset(0, 0);
    if (!IsNonVisualObjectType(kind)) {
        parent = GetTopParentObject(x, y);
        if (const auto refusal = AddObjectRefusal(kind, parent->ObjectType)) {
            MessageDlg(refusal->Caption, refusal->Text, mtInformation);
            MainForm->PushPaletteSelect();
            return true;
        }
        // children are placed in the container's inner area
        QObject* control = parent->ObjectControl.data();
        QWidget* inner = nullptr;
        if (auto* object = dynamic_cast<TObjectControl*>(control)) inner = object->ChildParent();
        if (inner) offset = inner->mapTo(&pageForm_, QPoint(0, 0));
    }
    // a kind this build cannot make yet is refused before anything changes
    if (!CreateKindBlock(kind)) {
        MessageDlg(caption, QStringLiteral("Object kind \"%1\" is not supported yet.").arg(GetObjectTypeName(kind)),
                   mtInformation);
        MainForm->PushPaletteSelect();
        return true;
    }
    TZxObject* added = AddNewZxObject(parent, kind, x - offset.x(), y - offset.y(), pageForm_);
    MainForm->PushPaletteSelect();
    if (!added) return true;
    if (!added->ObjectControl) {
        // its control could not be made (already reported): the record goes too
        auto& children = parent->Objects;
        for (auto it = children.begin(); it != children.end(); ++it)
            if (it->get() == added) {
                children.erase(it);
                break;
            }
        return true;
    }
    added->Selected = true;
    MainForm->SetEditChanged(true);
    QTreeWidgetItem* parentNode = nodeOf(*parent);
    if (parentNode) MainForm->AddObjectTreeNode(parentNode, *added);
    pageForm_.ReSetObjectsOrder(parent);
    if (parentNode) MainForm->ReRangeTreeNode(parentNode);
    if (QTreeWidgetItem* node = nodeOf(*added)) MainForm->TreeView1->setCurrentItem(node);
    DoRefresh();
    return true;
}
