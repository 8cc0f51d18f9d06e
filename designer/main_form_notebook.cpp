// "New TabSheet" of the surface's popup menu: a tab notebook gets one more
// sheet, which becomes the selection and the notebook's shown page.

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "controls/container_controls.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtWidgets/QTreeWidget>

namespace {
QTreeWidgetItem* nodeOf(const TZxObject& object) {
    return static_cast<QTreeWidgetItem*>(const_cast<void*>(object.TreeNode));
}
} // namespace

void TMainForm::NewTabSheet1Click() {
    // the new sheet is selected in the tree, which needs the property cell committed
    if (!UpdateValueEdit()) return;
    TZxObject* selected = FocusedObject();
    if (!selected) return;
    TZxObject* notebook = selected->ObjectType == otTabSheet ? FocusedContainer() : selected;
    if (!notebook || notebook->ObjectType != otTabNotebook) return;
    QTreeWidgetItem* notebookNode = nodeOf(*notebook);
    if (!notebookNode) return;
    TZxObject* sheet = AddNewZxObject(notebook, otTabSheet, 0, 0, *zentrixForm_);
    if (!sheet) return;
    if (!sheet->ObjectControl) {
        // its control could not be made (already reported): the record goes too
        auto& children = notebook->Objects;
        std::erase_if(children, [&](const auto& c) { return c.get() == sheet; });
        return;
    }
    sheet->Selected = true;
    AddObjectTreeNode(notebookNode, *sheet);
    zentrixForm_->ReSetObjectsOrder(notebook);
    ReRangeTreeNode(notebookNode);
    // selecting the node shows the new sheet on its notebook
    TreeView1->setCurrentItem(nodeOf(*sheet));
    SetEditChanged(true);
    if (auto* control = dynamic_cast<TZxTabNotebook*>(ObjectControlOf(*notebook))) control->RebuildIcons();
    editForm_->DoRefresh();
}
