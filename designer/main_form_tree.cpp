// The project tree (root, one node per page, the objects below) and the
// page commands: add, duplicate, delete and move pages.

#include "designer/designer_globals.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "controls/container_controls.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "platform/dialogs.h"
#include "player/page_window.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTreeWidget>

namespace {
constexpr int kDataRole = Qt::UserRole;       // the page or object a node stands for
constexpr int kImageRole = Qt::UserRole + 1;  // the node's icon number
// A page node whose object nodes are made when it is first expanded (see
// FillPageNode).
constexpr int kUnfilledRole = Qt::UserRole + 2;

// Holds the tree's column at its width while many nodes change: a column
// sized to its contents measures its rows again after every node's change,
// so it measures them once, when the hold ends. Holds nest.
class TColumnWidthHold {
public:
    explicit TColumnWidthHold(QTreeWidget& tree)
        : header_(*tree.header()), held_(header_.sectionResizeMode(0) == QHeaderView::ResizeToContents) {
        if (held_) header_.setSectionResizeMode(0, QHeaderView::Fixed);
    }
    ~TColumnWidthHold() {
        if (held_) header_.setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }
    TColumnWidthHold(const TColumnWidthHold&) = delete;
    TColumnWidthHold& operator=(const TColumnWidthHold&) = delete;

private:
    QHeaderView& header_;
    bool held_;
};

// Runs body with the tree's own selection changes ignored.
template <typename Body> void guarded(bool& guard, Body&& body) {
    const bool was = guard;
    guard = true;
    body();
    guard = was;
}

// The first free "Form<n>" (exact comparison); 10000 when all are taken.
QString newPageName() {
    for (int n = 1; n < 10000; ++n) {
        const QString name = QStringLiteral("Form%1").arg(n);
        bool used = false;
        for (const auto& page : Project.Forms)
            if (page->FormName == name) {
                used = true;
                break;
            }
        if (!used) return name;
    }
    return QStringLiteral("Form10000");
}

int pageIndexOf(const TFormData* page) {
    for (size_t i = 0; i < Project.Forms.size(); ++i)
        if (Project.Forms[i].get() == page) return static_cast<int>(i);
    return -1;
}

// Each tab sheet among the node's object and its ancestors becomes the page
// its notebook shows, so that the object can be seen on the surface.
void showSheetsOf(QTreeWidgetItem* node) {
    for (; TMainForm::NodeLevel(node) >= 2; node = node->parent()) {
        const TZxObject* object = TMainForm::NodeObject(node);
        if (!object || object->ObjectType != otTabSheet) continue;
        auto* sheet = dynamic_cast<TZxTabSheet*>(ObjectControlOf(*object));
        if (TZxTabNotebook* notebook = sheet ? sheet->Notebook() : nullptr)
            notebook->PageControl().setCurrentWidget(sheet);
    }
}

void unselectAll(TZxObject& object) {
    object.Selected = false;
    for (auto& child : object.Objects) unselectAll(*child);
}
} // namespace

int TMainForm::NodeLevel(const QTreeWidgetItem* node) {
    int level = -1;
    for (; node; node = node->parent()) ++level;
    return level;
}

TFormData* TMainForm::NodePage(const QTreeWidgetItem* node) {
    return node && NodeLevel(node) == 1 ? reinterpret_cast<TFormData*>(node->data(0, kDataRole).value<quintptr>())
                                        : nullptr;
}

TZxObject* TMainForm::NodeObject(const QTreeWidgetItem* node) {
    return node && NodeLevel(node) >= 2 ? reinterpret_cast<TZxObject*>(node->data(0, kDataRole).value<quintptr>())
                                        : nullptr;
}

int TMainForm::NodeImage(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toInt() : -1; }

QTreeWidgetItem* TMainForm::PageNode(int pageIndex) {
    QTreeWidgetItem* node = pageNodeAt(pageIndex);
    FillPageNode(node);
    return node;
}

QTreeWidgetItem* TMainForm::pageNodeAt(int pageIndex) const {
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    return root && pageIndex >= 0 && pageIndex < root->childCount() ? root->child(pageIndex) : nullptr;
}

void TMainForm::FillPageNode(QTreeWidgetItem* node) {
    if (!node || !node->data(0, kUnfilledRole).toBool()) return;
    node->setData(0, kUnfilledRole, QVariant());
    TFormData* page = NodePage(node);
    if (!page) return;
    guarded(treeGuard_, [&] {
        // built apart from the tree, which then takes them in one step
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(page->ObjectInfo.Objects.size()));
        for (const TObjectInfo& info : page->ObjectInfo.Objects) items.append(newObjectInfoNode(info));
        node->addChildren(items);
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    });
}

void TMainForm::setNodeData(QTreeWidgetItem* node, void* data, int image) {
    // each change repaints the node: what is already right is left alone
    const QVariant value = QVariant::fromValue(reinterpret_cast<quintptr>(data));
    if (node->data(0, kDataRole) != value) node->setData(0, kDataRole, value);
    const QVariant number = node->data(0, kImageRole);
    if (number.isValid() && number.toInt() == image) return;
    node->setData(0, kImageRole, image);
    node->setIcon(0, ImageList2.Icon(image));
}

void TMainForm::dropNodeData(QTreeWidgetItem* node) {
    node->setData(0, kDataRole, QVariant::fromValue(quintptr(0)));
    for (int i = 0; i < node->childCount(); ++i) dropNodeData(node->child(i));
}

void TMainForm::clearTree() {
    editedPage_ = nullptr;
    editedPageNode_ = nullptr;
    for (const auto& page : Project.Forms) page->TreeNode = nullptr;
    // the nodes go with their data; no handler sees them meanwhile
    guarded(treeGuard_, [&] { TreeView1->clear(); });
}

bool TMainForm::storeEditedPage() {
    if (!editedPage_ || !zentrixForm_->DataChanged) return true;
    return zentrixForm_->StoreFormData(editedPage_);
}

QTreeWidgetItem* TMainForm::newObjectInfoNode(const TObjectInfo& info) {
    // nodes of a page not loaded stand for no object: their data stays unset
    auto* item = new QTreeWidgetItem(QStringList{info.ObjectName});
    const int image = GetObjectImageIndex(info.ObjectType);
    item->setData(0, kImageRole, image);
    item->setIcon(0, ImageList2.Icon(image));
    for (const TObjectInfo& child : info.Objects) item->addChild(newObjectInfoNode(child));
    return item;
}

QTreeWidgetItem* TMainForm::newPageNode(TFormData& page) {
    auto* node = new QTreeWidgetItem(QStringList{page.FormName});
    setNodeData(node, &page, kPageImage);
    page.TreeNode = node;
    // its object nodes wait until they are needed; the node shows that it
    // has some meanwhile
    if (!page.ObjectInfo.Objects.empty()) {
        node->setData(0, kUnfilledRole, true);
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return node;
}

void TMainForm::ShowTree() {
    const TColumnWidthHold hold(*TreeView1);
    clearTree();
    zentrixForm_->DataChanged = false;
    clearPropertyGrid();
    QTreeWidgetItem* root = nullptr;
    guarded(treeGuard_, [&] {
        // built apart from the tree, which then takes it in one step
        root = new QTreeWidgetItem(QStringList{Project.AppTitle + QStringLiteral(" [Project]")});
        setNodeData(root, nullptr, ProjectImageIndex(ProjectChanged));
        QList<QTreeWidgetItem*> pages;
        pages.reserve(static_cast<qsizetype>(Project.Forms.size()));
        for (const auto& page : Project.Forms) pages.append(newPageNode(*page));
        root->addChildren(pages);
        TreeView1->addTopLevelItem(root);
        root->setExpanded(true);
    });
    if (QTreeWidgetItem* first = pageNodeAt(0)) {
        first->setExpanded(true);
        TreeView1->setCurrentItem(first);  // loads the first page
    } else {
        TreeView1->setCurrentItem(root);
    }
    UpdateTreeNodeTexts();
    UpdateTreeNodeImages();
}

void TMainForm::UpdateTreeNodeTexts() {
    for (size_t i = 0; i < Project.Forms.size(); ++i)
        if (QTreeWidgetItem* node = pageNodeAt(static_cast<int>(i)))
            node->setText(0, Project.Forms[i]->FormName + (i == 0 ? QStringLiteral(" [Main]") : QString()));
}

void TMainForm::UpdateTreeNodeImages() {
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    if (!root) return;
    setNodeData(root, nullptr, ProjectImageIndex(ProjectChanged));
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* node = root->child(i);
        TFormData* page = NodePage(node);
        if (!page) continue;
        const bool changed = page->FormInfoData || (page == editedPage_ && zentrixForm_->DataChanged);
        setNodeData(node, page, changed ? kChangedPageImage : kPageImage);
    }
    TreeView1->viewport()->update();
}

void TMainForm::AddObjectTreeNode(QTreeWidgetItem* node, TZxObject& object) {
    auto* item = new QTreeWidgetItem(node, {object.ObjectName});
    setNodeData(item, &object, GetObjectImageIndex(object.ObjectType));
    object.TreeNode = item;
    for (auto& child : object.Objects) AddObjectTreeNode(item, *child);
}

void TMainForm::ShowZxObjectSubTreeNode(QTreeWidgetItem* node, TZxObject& object) {
    guarded(treeGuard_, [&] {
        const int wanted = static_cast<int>(object.Objects.size());
        while (node->childCount() > wanted) delete node->takeChild(node->childCount() - 1);
        while (node->childCount() < wanted) new QTreeWidgetItem(node);
    });
    for (int i = 0; i < static_cast<int>(object.Objects.size()); ++i) {
        TZxObject& child = *object.Objects[i];
        QTreeWidgetItem* item = node->child(i);
        item->setText(0, child.ObjectName);
        setNodeData(item, &child, GetObjectImageIndex(child.ObjectType));
        child.TreeNode = item;
        ShowZxObjectSubTreeNode(item, child);
    }
}

void TMainForm::ReRangeTreeNode(QTreeWidgetItem* node) {
    const int level = NodeLevel(node);
    if (level < 1) return;
    TZxObject* object = level == 1 ? (NodePage(node) == editedPage_ ? zentrixForm_->PanelObject.get() : nullptr)
                                   : NodeObject(node);
    if (!object) return;
    guarded(treeGuard_, [&] {
        QTreeWidgetItem* current = TreeView1->currentItem();
        for (auto& child : object->Objects) {
            auto* item = static_cast<QTreeWidgetItem*>(const_cast<void*>(child->TreeNode));
            const int at = item ? node->indexOfChild(item) : -1;
            if (at < 0) continue;
            const bool expanded = item->isExpanded();
            node->addChild(node->takeChild(at));
            item->setExpanded(expanded);
        }
        if (current) TreeView1->setCurrentItem(current);
    });
}

void TMainForm::RangeForm() {
    // the surface's window frame is what stands in the design area
    QWidget* window = editForm_->parentWidget() != ScrollBox6 ? editForm_->parentWidget() : editForm_;
    const int left = std::max(0, (ScrollBox6->width() - window->width()) / 2);
    const int top = std::max(0, (ScrollBox6->height() - window->height()) / 2);
    window->move(left, top);
    ScrollBox6->setMinimumSize(window->size());
}

void TMainForm::UnselectZxObjects() {
    if (zentrixForm_->PanelObject) unselectAll(*zentrixForm_->PanelObject);
}

void TMainForm::treeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (treeGuard_) return;
    if (!treeView1Changing()) {
        // the change cannot be vetoed beforehand: put the old node back
        guarded(treeGuard_, [&] { TreeView1->setCurrentItem(previous); });
        return;
    }
    treeView1Change();
}

bool TMainForm::treeView1Changing() { return ReportCreateDepth <= 0 && UpdateValueEdit(); }

void TMainForm::treeView1Change() {
    const TColumnWidthHold hold(*TreeView1);
    QTreeWidgetItem* selected = TreeView1->currentItem();
    QTreeWidgetItem* pageNode = selected;
    while (pageNode && NodeLevel(pageNode) > 1) pageNode = pageNode->parent();
    if (!selected || NodeLevel(selected) == 0) {
        if (selected) ShowProperties();
        editForm_->hide();
        return;
    }
    if (!KeepSurfaceSelection) UnselectZxObjects();
    TFormData* page = NodePage(pageNode);
    if (page && page != editedPage_) {
        FillPageNode(pageNode);
        editForm_->hide();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        storeEditedPage();
        // the nodes of the page left no longer stand for live objects
        if (editedPageNode_ && editedPageNode_ != pageNode) {
            for (int i = 0; i < editedPageNode_->childCount(); ++i) dropNodeData(editedPageNode_->child(i));
        }
        // a page that cannot be read has reported why; what was read is shown
        LoadPageData(page, zentrixForm_.get(), false);
        editedPage_ = page;
        editedPageNode_ = pageNode;
        zentrixForm_->PanelObject->TreeNode = pageNode;
        ShowZxObjectSubTreeNode(pageNode, *zentrixForm_->PanelObject);
        ApplyGridToPage();
        editForm_->UpdateForm();
        RangeForm();
        QGuiApplication::restoreOverrideCursor();
    }
    // the node may have been rebuilt with the page's live objects
    selected = TreeView1->currentItem();
    if (TZxObject* object = NodeObject(selected)) {
        object->Selected = true;
        showSheetsOf(selected);
    }
    UseCachedGrid = true;
    editForm_->DoRefresh();
    UseCachedGrid = false;
    ShowProperties();
    editForm_->CancelEditFormResizeEvent = true;
    editForm_->show();
    editForm_->CancelEditFormResizeEvent = false;
}

void TMainForm::appendPage(bool duplicate) {
    if (!UpdateValueEdit()) return;
    if (duplicate && NodeLevel(TreeView1->currentItem()) < 1) return;
    auto page = std::make_unique<TFormData>();
    page->FormName = newPageName();
    page->ObjectInfo.ObjectName = QStringLiteral("Unknown");
    TFormData& added = *page;
    Project.Forms.push_back(std::move(page));
    if (!storeEditedPage()) {
        Project.Forms.pop_back();
        return;
    }
    if (!duplicate) zentrixForm_->InitForm(added.FormName);
    if (!zentrixForm_->StoreFormData(&added)) {
        Project.Forms.pop_back();
        if (!duplicate) {
            // the page form was reset: the selected page is read again
            editedPage_ = nullptr;
            treeView1Change();
        }
        return;
    }
    // the page form now holds the new page's data, which lives in memory
    editedPage_ = nullptr;
    if (editedPageNode_)
        for (int i = 0; i < editedPageNode_->childCount(); ++i) dropNodeData(editedPageNode_->child(i));
    editedPageNode_ = nullptr;
    QTreeWidgetItem* node = nullptr;
    guarded(treeGuard_, [&] {
        node = newPageNode(added);
        TreeView1->topLevelItem(0)->addChild(node);
    });
    TreeView1->setCurrentItem(node);
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
}

void TMainForm::AddPage1Click() { appendPage(false); }

void TMainForm::DuplicatePage1Click() { appendPage(true); }

void TMainForm::DeletePage1Click() {
    QTreeWidgetItem* selected = TreeView1->currentItem();
    if (NodeLevel(selected) < 1) return;
    QTreeWidgetItem* pageNode = selected;
    while (NodeLevel(pageNode) > 1) pageNode = pageNode->parent();
    TFormData* page = NodePage(pageNode);
    const int index = pageIndexOf(page);
    if (index < 0) return;
    // a project without a page builds a program that shows nothing
    if (Project.Forms.size() <= 1) {
        MessageDlg(QStringLiteral("Delete form"),
                   QStringLiteral("The only form of the project can not be deleted. A project needs at least one form."),
                   mtInformation, mbOK);
        return;
    }
    if (MessageDlg(QStringLiteral("Delete form"), QStringLiteral("Delete current form, continue?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    editedPage_ = nullptr;
    editedPageNode_ = nullptr;
    std::unique_ptr<TFormData> removed = std::move(Project.Forms[index]);
    Project.Forms.erase(Project.Forms.begin() + index);
    dropNodeData(pageNode);
    // the tree selects another node, which loads its page
    guarded(treeGuard_, [&] {
        delete pageNode;
        if (!TreeView1->currentItem()) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    });
    removed.reset();
    treeView1Change();
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
}

void TMainForm::movePage(int delta) {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (NodeLevel(node) != 1) return;
    const int from = pageIndexOf(NodePage(node));
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= static_cast<int>(Project.Forms.size())) return;
    MoveFormData(from, to);
    guarded(treeGuard_, [&] {
        QTreeWidgetItem* root = node->parent();
        const bool expanded = node->isExpanded();
        root->insertChild(to, root->takeChild(from));
        node->setExpanded(expanded);
        TreeView1->setCurrentItem(node);
    });
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
}

void TMainForm::MoveUp1Click() { movePage(-1); }

void TMainForm::MoveDown1Click() { movePage(1); }
