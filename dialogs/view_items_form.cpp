/*
 * Edits the items of a list view or tree view object on a private copy. The object's block is
 * serialised into a new block, and a control for that copy is shown in the dialog; all edits act
 * on the copy's entries. Selecting an entry fills the property fields under the Showing guard, and
 * field edits write straight into the selected entry's record and mark Changed. Only OK after a
 * change runs writeBack, which serialises the copy into a scratch block and assigns it to the
 * object. For a tree node, a nested editor on a hidden list view edits the node's list items.
 */
#include "dialogs/view_items_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "editors/editor_service.h"
#include "controls/control_registry.h"
#include "controls/view_controls.h"
#include "model/kinds/views.h"
#include "model/object_records.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <climits>

namespace {
// Icons are scaled to this square, and the icon box is 4 pixels larger to leave room for its
// frame.
constexpr int kIconBoxSize = 48;

QString actionsText(const TViewEntry* entry) {
    return entry->Record.OnSelectActions.Actions.empty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]");
}

// The image list of the image-list object that the view names, on the edited page.
const TImageList* namedImageList(const TZxObject& object) {
    // Callers pass only list view or tree view objects, so anything that is not a list view is
    // read as a tree view block.
    const QString name = object.ObjectType == otListView
                             ? static_cast<const TZxListViewBlock&>(*object.Properties).ImageListName
                             : static_cast<const TZxTreeViewBlock&>(*object.Properties).ImageListName;
    TPageFormBase* page = EditedPageForm();
    // Without a name or an edited page there is no image list.
    return name.isEmpty() || !page ? nullptr : page->GetImageListFromName(name);
}

// The sub-items memo's text as stored: each line followed by CR LF.
QString storedSubItems(const QString& memo) {
    QStringList lines = memo.split(u'\n');
    // One trailing empty line is dropped, so a final line break adds no empty sub item. "a\nb\n"
    // becomes "a\r\nb\r\n", and an empty memo gives "".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

QString shownSubItems(const QString& stored) {
    QString text = stored;
    // The reverse of storedSubItems: "a\r\nb\r\n" becomes "a\nb". Only CR LF pairs are converted.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n')) text.chop(1);
    return text;
}

template <typename B> void assignBlock(TZxObject& object, const TKindBlock& from) {
    // Assigns through the concrete block type, so the object keeps its own block and only the
    // block's contents change. B must match the object's type.
    static_cast<B&>(*object.Properties) = static_cast<const B&>(from);
}
} // namespace

QString FirstFreeName(const QString& prefix, const QStringList& names) {
    // Numbering starts at 1 and the first gap wins, compared case-sensitively. With "ListItem1"
    // and "ListItem3" taken, the result is "ListItem2".
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!names.contains(name, Qt::CaseSensitive)) return name;
    }
}

bool CopyListViewItems(const std::vector<TListViewItem>& source, std::vector<TListViewItem>& target) {
    // Each item is copied through a write/read round trip. target is replaced only when every item
    // got through, so a failure leaves it as it was.
    std::vector<TListViewItem> copies;
    copies.reserve(source.size());
    for (const TListViewItem& item : source) {
        TMemoryStream stream;
        if (!TListViewItem::Write(stream, item)) return false;
        stream.SetPosition(0);
        TListViewItem copy;
        if (!TListViewItem::Read(stream, copy)) return false;
        copies.push_back(std::move(copy));
    }
    target = std::move(copies);
    return true;
}

TViewItemsForm::TViewItemsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Item Editor"));
    setObjectName(QStringLiteral("ViewItemsForm"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ViewArea = new QWidget(this);
    ViewArea->setMinimumSize(220, 260);
    viewLayout_ = new QVBoxLayout(ViewArea);
    viewLayout_->setContentsMargins(0, 0, 0, 0);
    top->addWidget(ViewArea, 1);

    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    AddButton = new QPushButton(QStringLiteral("&Add Item"), this);
    AddRootButton = new QPushButton(QStringLiteral("Add Root Item"), this);
    DeleteButton = new QPushButton(QStringLiteral("&Delete Item"), this);
    ClearButton = new QPushButton(QStringLiteral("C&lear"), this);
    for (QPushButton* b : {AddButton, AddRootButton, DeleteButton, ClearButton}) buttons->addWidget(b);
    right->addLayout(buttons);
    ListViewButton = new QPushButton(QStringLiteral("Edit Items display in associated ListView Object..."), this);
    right->addWidget(ListViewButton);

    PropertiesGroup = new QGroupBox(QStringLiteral("Item Properties"), this);
    auto* grid = new QGridLayout(PropertiesGroup);
    NameEdit = new QLineEdit(PropertiesGroup);
    CaptionEdit = new QLineEdit(PropertiesGroup);
    ImageIndexEdit = new QSpinBox(PropertiesGroup);
    // A QSpinBox defaults to the range 0 to 99. The full int range keeps stored values such as -1
    // from being clamped.
    ImageIndexEdit->setRange(INT_MIN, INT_MAX);
    IconLabel = new QLabel(QStringLiteral("Icon:"), PropertiesGroup);
    IconBox = new QLabel(PropertiesGroup);
    IconBox->setFixedSize(kIconBoxSize + 4, kIconBoxSize + 4);
    IconBox->setFrameShape(QFrame::Box);
    IconBox->setAlignment(Qt::AlignCenter);
    // IconBox and OnSelectPanel act as buttons: eventFilter turns a left click on either into
    // editIcon or editActions.
    IconBox->installEventFilter(this);
    SelectButton = new QPushButton(QStringLiteral("&Select..."), PropertiesGroup);
    DefaultIconButton = new QPushButton(QStringLiteral("Default Icon"), PropertiesGroup);
    IconNote = new QLabel(QStringLiteral("Please do not select too large image for the icon"), PropertiesGroup);
    OnSelectLabel = new QLabel(QStringLiteral("OnSelect:"), PropertiesGroup);
    OnSelectPanel = new QLabel(PropertiesGroup);
    OnSelectPanel->setFrameShape(QFrame::Panel);
    OnSelectPanel->setFrameShadow(QFrame::Sunken);
    OnSelectPanel->installEventFilter(this);
    ActionsButton = new QPushButton(QStringLiteral("..."), PropertiesGroup);
    ActionsButton->setFixedWidth(28);
    SubItemsLabel = new QLabel(QStringLiteral("Sub Items for Report (one line for one item):"), PropertiesGroup);
    SubItemsMemo = new QPlainTextEdit(PropertiesGroup);
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("Name:"), PropertiesGroup), r, 0);
    grid->addWidget(NameEdit, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Caption:"), PropertiesGroup), r, 0);
    grid->addWidget(CaptionEdit, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ImageIndex:"), PropertiesGroup), r, 0);
    grid->addWidget(ImageIndexEdit, r++, 1);
    grid->addWidget(IconLabel, r, 0, Qt::AlignTop);
    // The icon box spans the two rows that hold the Select and Default Icon buttons.
    grid->addWidget(IconBox, r, 1, 2, 1);
    grid->addWidget(SelectButton, r++, 2);
    grid->addWidget(DefaultIconButton, r++, 2);
    grid->addWidget(IconNote, r++, 0, 1, 4);
    grid->addWidget(OnSelectLabel, r, 0);
    grid->addWidget(OnSelectPanel, r, 1, 1, 2);
    grid->addWidget(ActionsButton, r++, 3);
    grid->addWidget(SubItemsLabel, r++, 0, 1, 4);
    // the memo takes the room below the fields; without it the room stays empty
    grid->setRowStretch(r, 1);
    grid->addWidget(SubItemsMemo, r++, 0, 1, 4);
    right->addWidget(PropertiesGroup, 1);
    top->addLayout(right);
    layout->addLayout(top, 1);
    const TOkCancel ok = AddOkCancel(*this, *layout, Ok);
    OkButton = ok.Ok;
    CancelButton = ok.Cancel;
    resize(640, 440);

    connect(NameEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        TViewEntry* e = SelectedEntry();
        // Showing is set while showSelected fills the fields, so those fills neither write into
        // the record nor mark Changed.
        if (Showing || !e) return;
        e->Record.Name = t;
        Changed = true;
    });
    connect(CaptionEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        TViewEntry* e = SelectedEntry();
        if (Showing || !e) return;
        e->Record.Caption = t;
        // The caption is also pushed to the shown copy so the view follows the typing. A tree node
        // shows it in column 0.
        if (TZxListView* list = ListCopy()) list->SetCaption(e, t);
        else if (e->Node) e->Node->setText(0, t);
        Changed = true;
    });
    connect(ImageIndexEdit, &QSpinBox::valueChanged, this, [this](int v) {
        TViewEntry* e = SelectedEntry();
        if (Showing || !e) return;
        e->Record.ImageIndex = v;
        if (TZxListView* list = ListCopy()) list->SetImageIndex(e, v);
        else if (TZxTreeView* tree = TreeCopy()) {
            tree->SetNodeImageIndex(e, v);
            // The tree is repainted explicitly after its image index changes.
            tree->viewport()->update();
        }
        Changed = true;
    });
    connect(SubItemsMemo, &QPlainTextEdit::textChanged, this, [this] {
        TViewEntry* e = SelectedEntry();
        TZxListView* list = ListCopy();
        // Sub items exist only for list views. The memo text is stored in CR LF form, and the
        // shown copy gets it split with empty parts kept, so a blank line in the middle becomes an
        // empty sub item.
        if (Showing || !e || !list) return;
        e->Record.SubItems = storedSubItems(SubItemsMemo->toPlainText());
        list->SetSubItems(e, shownSubItems(e->Record.SubItems).split(u'\n', Qt::KeepEmptyParts));
        Changed = true;
    });
    connect(SelectButton, &QPushButton::clicked, this, [this] { editIcon(); });
    connect(DefaultIconButton, &QPushButton::clicked, this, [this] { defaultIcon(); });
    connect(ActionsButton, &QPushButton::clicked, this, [this] { editActions(); });
    // In a tree, Add Item adds a child of the selected node, or a root node when none is selected.
    connect(AddButton, &QPushButton::clicked, this, [this] { isList() ? addItem() : addNode(false); });
    connect(AddRootButton, &QPushButton::clicked, this, [this] { addNode(true); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { deleteItem(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { clearItems(); });
    connect(ListViewButton, &QPushButton::clicked, this, [this] { editListViewItems(); });
}

TViewItemsForm::~TViewItemsForm() {
    // the copy's control goes with its record, before the view area
    if (TObjectControl* control = copy_ ? ObjectControlOf(*copy_) : nullptr) control->OnChange = nullptr;
    copy_.reset();
}

// False until EditViewItems has set object_.
bool TViewItemsForm::isList() const { return object_ && object_->ObjectType == otListView; }

// Null before a copy exists, or when the copy's control is not a list view.
TZxListView* TViewItemsForm::ListCopy() const {
    return copy_ ? dynamic_cast<TZxListView*>(ObjectControlOf(*copy_)) : nullptr;
}

TZxTreeView* TViewItemsForm::TreeCopy() const {
    return copy_ ? dynamic_cast<TZxTreeView*>(ObjectControlOf(*copy_)) : nullptr;
}

TViewEntry* TViewItemsForm::SelectedEntry() const {
    if (TZxListView* list = ListCopy()) return list->Selected();
    if (TZxTreeView* tree = TreeCopy()) return tree->SelectedNode();
    return nullptr;
}

// A null entry clears the tree's current item. The fields are refreshed either way.
void TViewItemsForm::SelectEntry(TViewEntry* entry) {
    if (TZxListView* list = ListCopy()) list->SetSelected(entry, true);
    else if (TZxTreeView* tree = TreeCopy()) tree->setCurrentItem(entry ? entry->Node : nullptr);
    showSelected();
}

bool TViewItemsForm::makeCopy(TZxObject& object) {
    TObjectControl* control = ObjectControlOf(object);
    // the control's live items into the block, then block bytes into a new block
    if (control) control->StoreProperties();
    TMemoryStream stream;
    // Saving and reloading give the copy a block of its own, so edits never reach the object
    // before writeBack.
    if (!object.Properties->SaveToStream(stream)) return false;
    stream.SetPosition(0);
    auto block = CreateKindBlock(object.ObjectType);
    if (!block || !block->LoadFromStream(stream)) return false;
    copy_ = NewZxObject();
    copy_->ObjectName = object.ObjectName;
    copy_->ObjectType = object.ObjectType;
    copy_->Properties = std::move(block);
    TObjectControl* shown = CreateKindControl(*copy_, ViewArea, TControlContext{});
    if (!shown) return false;
    // ApplyProperties runs before BlockLoaded, in the same order writeBack uses on the object's
    // own control.
    shown->ApplyProperties();
    shown->BlockLoaded();
    viewLayout_->addWidget(shown->Widget());
    if (auto* source = dynamic_cast<TZxListView*>(control)) {
        // the items that stand for tree nodes keep their links
        TZxListView* list = ListCopy();
        // Items are paired by index, up to the shorter of the two counts.
        for (int i = 0; i < list->ItemCount() && i < source->ItemCount(); ++i)
            list->Item(i)->TreeNode = source->Item(i)->TreeNode;
    }
    imageList_ = namedImageList(object);
    rebuildCopy();
    // Set after the first rebuild; from then on, each change the copy's control reports refreshes
    // the fields.
    shown->OnChange = [this](QWidget*) { showSelected(); };
    return true;
}

void TViewItemsForm::rebuildCopy() {
    if (TZxListView* list = ListCopy()) {
        list->Rebuild();
        // The image list is attached again after every rebuild.
        if (imageList_) list->UseImageList(*imageList_);
    } else if (TZxTreeView* tree = TreeCopy()) {
        tree->Rebuild(false);
        if (imageList_) tree->UseImageList(*imageList_);
    }
}

bool TViewItemsForm::writeBack(TZxObject& object) {
    TObjectControl* shown = ObjectControlOf(*copy_);
    // The copy's control stores its live entries into the copy's block before that block is
    // serialised.
    shown->StoreProperties();
    // read into a scratch block first: a failure leaves the object as it was
    TMemoryStream stream;
    if (!copy_->Properties->SaveToStream(stream)) return false;
    stream.SetPosition(0);
    auto scratch = CreateKindBlock(object.ObjectType);
    if (!scratch || !scratch->LoadFromStream(stream)) return false;
    // isList tests object_, which EditViewItems set to this same object.
    if (isList())
        assignBlock<TZxListViewBlock>(object, *scratch);
    else
        assignBlock<TZxTreeViewBlock>(object, *scratch);
    // The object's own control, if it has one, reloads from the updated block and gets the image
    // list back.
    if (TObjectControl* control = ObjectControlOf(object)) {
        control->ApplyProperties();
        control->BlockLoaded();
        if (imageList_) {
            if (auto* list = dynamic_cast<TZxListView*>(control)) list->UseImageList(*imageList_);
            else if (auto* tree = dynamic_cast<TZxTreeView*>(control)) tree->UseImageList(*imageList_);
        }
    }
    return true;
}

void TViewItemsForm::drawIcon(const TViewEntry* entry) {
    if (!entry || !entry->Record.Icon.HasGraphic()) {
        IconBox->clear();
        return;
    }
    const QImage image = entry->Record.Icon.Image();
    // QImage::scaled ignores the aspect ratio by default, so every icon fills the whole 48 by 48
    // square.
    IconBox->setPixmap(QPixmap::fromImage(image.scaled(kIconBoxSize, kIconBoxSize)));
}

void TViewItemsForm::showSelected() {
    Showing = true;
    TViewEntry* e = SelectedEntry();
    const bool list = isList();
    TZxListView* listCopy = ListCopy();
    TZxTreeView* treeCopy = TreeCopy();
    // Clear is enabled while the copy has any item or node, whether or not one is selected.
    const int count = listCopy ? listCopy->ItemCount() : treeCopy ? treeCopy->NodeCount() : 0;
    ClearButton->setEnabled(count > 0);
    DeleteButton->setEnabled(e);
    SelectButton->setEnabled(e);
    ActionsButton->setEnabled(e);
    ListViewButton->setEnabled(e && !list);
    QWidget* const iconControls[] = {IconLabel, IconBox, SelectButton, DefaultIconButton, IconNote};
    // With nothing selected, the fields are emptied and the whole group is disabled. The -1 set
    // here reaches no record, because Showing is still true.
    if (!e) {
        DefaultIconButton->hide();
        IconBox->clear();
        OnSelectPanel->clear();
        NameEdit->clear();
        CaptionEdit->clear();
        ImageIndexEdit->setValue(-1);
        SubItemsMemo->clear();
        PropertiesGroup->setEnabled(false);
        Showing = false;
        return;
    }
    PropertiesGroup->setEnabled(true);
    NameEdit->setText(e->Record.Name);
    CaptionEdit->setText(e->Record.Caption);
    ImageIndexEdit->setValue(e->Record.ImageIndex);
    drawIcon(e);
    OnSelectPanel->setText(actionsText(e));
    if (list) SubItemsMemo->setPlainText(shownSubItems(e->Record.SubItems));
    DefaultIconButton->setVisible(list);
    // A list item linked to a tree node has every direct child of the group disabled; only the sub
    // items are re-enabled below.
    const bool linked = list && e->TreeNode;
    for (QWidget* w : PropertiesGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(!linked);
    // The icon controls are usable when there is no image list or the item is linked. The
    // ImageIndex box is usable only for an unlinked entry with an image list. So for an unlinked
    // entry, exactly one of the two is usable.
    for (QWidget* w : iconControls) w->setEnabled(linked || !imageList_);
    ImageIndexEdit->setEnabled(!linked && imageList_);
    SubItemsLabel->setEnabled(true);
    SubItemsMemo->setEnabled(true);
    Showing = false;
}

void TViewItemsForm::addItem() {
    TZxListView* list = ListCopy();
    QStringList names;
    // Names are checked across all items. With ListItem1 and ListItem2 present, the new item is
    // "ListItem3" and gets the same caption.
    for (int i = 0; i < list->ItemCount(); ++i) names << list->Item(i)->Record.Name;
    TListViewItem record;
    record.Name = FirstFreeName(QStringLiteral("ListItem"), names);
    record.Caption = record.Name;
    TViewEntry* item = list->AddItem(record);
    // After the rebuild the new entry is selected, which also fills the fields.
    rebuildCopy();
    Changed = true;
    SelectEntry(item);
}

void TViewItemsForm::addNode(bool root) {
    TZxTreeView* tree = TreeCopy();
    TViewEntry* parent = root ? nullptr : tree->SelectedNode();
    QStringList names;
    // Only siblings are counted, so numbering restarts under each parent. A node whose children
    // are TreeNode1 and TreeNode2 gets TreeNode3, while a new root checks only root names. earlier
    // is taken before AddNode, so it excludes the new node.
    const int earlier = parent ? parent->Node->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < earlier; ++i)
        if (const TViewEntry* sibling =
                TZxTreeView::EntryOf(parent ? parent->Node->child(i) : tree->topLevelItem(i)))
            names << sibling->Record.Name;
    TViewEntry* node = tree->AddNode(parent);
    node->Record.Name = FirstFreeName(QStringLiteral("TreeNode"), names);
    node->Record.Caption = node->Record.Name;
    node->Record.ImageIndex = -1;
    if (parent) {
        // the parent's list items follow its children, earlier children first
        std::vector<TListViewItem>& items = parent->Record.ListViewItems;
        // A parent with no list items first gets one per earlier child, carrying that child's
        // caption, so item i keeps matching child i. Two children and no items end with three
        // items. A parent that already has items only gets the new one appended.
        if (items.empty())
            for (int i = 0; i < earlier; ++i) {
                TListViewItem item;
                if (const TViewEntry* child = TZxTreeView::EntryOf(parent->Node->child(i)))
                    item.Caption = child->Record.Caption;
                items.push_back(std::move(item));
            }
        TListViewItem item;
        item.Caption = node->Record.Caption;
        items.push_back(std::move(item));
    }
    rebuildCopy();
    Changed = true;
    SelectEntry(node);
}

void TViewItemsForm::deleteItem() {
    TViewEntry* e = SelectedEntry();
    if (!e) return;
    if (TZxListView* list = ListCopy()) {
        // A list item that stands for a tree node is refused with a warning, and the copy stays
        // unchanged.
        if (e->TreeNode) {
            MessageDlg(QStringLiteral("Delete Item"),
                       QStringLiteral("Can not delete the item that is associated with a TreeVeiw item."), mtWarning);
            return;
        }
        list->DeleteItem(e);
    } else if (TZxTreeView* tree = TreeCopy()) {
        if (QTreeWidgetItem* parentItem = e->Node->parent()) {
            // the parent's list item at the node's position goes with it
            const auto position = static_cast<size_t>(parentItem->indexOfChild(e->Node));
            if (TViewEntry* parent = TZxTreeView::EntryOf(parentItem); parent &&
                position < parent->Record.ListViewItems.size())
                parent->Record.ListViewItems.erase(parent->Record.ListViewItems.begin() + std::ptrdiff_t(position));
        }
        tree->DeleteItem(e);
    }
    rebuildCopy();
    Changed = true;
    showSelected();
}

void TViewItemsForm::clearItems() {
    // The list is walked backwards, so deleting an item never shifts the indices of items still to
    // be visited.
    if (TZxListView* list = ListCopy()) {
        // the items that stand for tree nodes stay
        for (int i = list->ItemCount() - 1; i >= 0; --i)
            if (!list->Item(i)->TreeNode) list->DeleteItem(list->Item(i));
    } else if (TZxTreeView* tree = TreeCopy()) {
        tree->ClearItems();
    }
    rebuildCopy();
    Changed = true;
    showSelected();
}

void TViewItemsForm::editIcon() {
    TViewEntry* e = SelectedEntry();
    // The enabled check also covers clicks on IconBox, which arrive through eventFilter even while
    // the Select button is disabled.
    if (!e || !SelectButton->isEnabled()) return;
    // A cancelled image edit changes nothing.
    if (!Editors().EditImage(e->Record.Icon, false)) return;
    rebuildCopy();
    Changed = true;
    SelectEntry(e);  // rebuilding lost the selection: the item stays the one shown
}

void TViewItemsForm::defaultIcon() {
    TViewEntry* e = SelectedEntry();
    if (!e) return;
    // Resets the icon to an empty picture. This button is visible only for list views.
    e->Record.Icon = TPicture();
    rebuildCopy();
    Changed = true;
    SelectEntry(e);
}

void TViewItemsForm::editActions() {
    TViewEntry* e = SelectedEntry();
    // As in editIcon, the enabled check covers clicks on OnSelectPanel, which reach here whatever
    // the button's state.
    if (!e || !ActionsButton->isEnabled()) return;
    if (!Editors().EditActions(e->Record.OnSelectActions, nullptr, false, 0, 0,
                               QStringLiteral("Actions (OnSelected)"), false))
        return;
    // Only the panel text is refreshed; the copy is not rebuilt.
    OnSelectPanel->setText(actionsText(e));
    Changed = true;
}

void TViewItemsForm::editListViewItems() {
    TZxTreeView* tree = TreeCopy();
    TViewEntry* node = tree ? tree->SelectedNode() : nullptr;
    if (!node) return;
    const QString name = static_cast<const TZxTreeViewBlock&>(*copy_->Properties).AssociatedListView;
    TPageFormBase* page = EditedPageForm();
    const TZxObject* associated = page && !name.isEmpty() ? page->GetZxObjectFromName(name) : nullptr;
    // A missing or unnamed association, or one that is not a list view, is reported, and editing
    // goes on with a default list view.
    if (!associated || associated->ObjectType != otListView || !associated->Properties) {
        MessageDlg(QStringLiteral("Associated ListView"),
                   QStringLiteral("The TreeView has no Associated ListView, you can set the AssociatedListView "
                                  "property of the TreeView."),
                   mtInformation);
        associated = nullptr;
    }
    // a hidden list view of its own, never placed on the page
    auto temporary = NewZxObject();
    temporary->ObjectType = otListView;
    auto block = std::make_unique<TZxListViewBlock>();
    if (associated) {
        const auto& shown = static_cast<const TZxListViewBlock&>(*associated->Properties);
        // Only the image size is taken from the associated list view.
        block->ImageWidth = shown.ImageWidth;
        block->ImageHeight = shown.ImageHeight;
    }
    temporary->Properties = std::move(block);
    auto* list = dynamic_cast<TZxListView*>(CreateKindControl(*temporary, nullptr, TControlContext{}));
    if (!list) return;
    list->ApplyProperties();
    // The hidden list is filled from the tree copy and then edited in a nested editor placed 40
    // pixels right of and below this one.
    tree->BuildListView(*list);
    TViewItemsForm nested(this);
    // Cancel, or no change in the nested editor, leaves the node's items as they were.
    if (!nested.EditViewItems(*temporary, x() + 40, y() + 40)) return;
    std::vector<TListViewItem> records;
    for (int i = 0; i < list->ItemCount(); ++i) records.push_back(list->Item(i)->Record);
    // The node's items are replaced only if every record copies; otherwise the node keeps its
    // former items.
    if (!CopyListViewItems(records, node->Record.ListViewItems)) {
        MessageDlg(QStringLiteral("Associated ListView"),
                   QStringLiteral("The items could not be copied; the node keeps its former items."), mtError);
        return;
    }
    Changed = true;
}

bool TViewItemsForm::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts, and the event is still passed on afterwards.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == IconBox) editIcon();
        if (watched == OnSelectPanel) editActions();
    }
    return QDialog::eventFilter(watched, event);
}

bool TViewItemsForm::EditViewItems(TZxObject& object, int formX, int formY) {
    // Anything other than a list view or tree view with properties is refused before the dialog is
    // shown.
    if ((object.ObjectType != otListView && object.ObjectType != otTreeView) || !object.Properties) return false;
    object_ = &object;
    const bool list = isList();
    setWindowTitle(list ? QStringLiteral("ListView Item Editor") : QStringLiteral("TreeView Item Editor"));
    // If the copy cannot be made, the dialog never opens and the object stays untouched.
    if (!makeCopy(object)) return false;
    AddRootButton->setVisible(!list);
    ListViewButton->setVisible(!list);
    SubItemsLabel->setVisible(list);
    SubItemsMemo->setVisible(list);
    showSelected();
    // The form moves only when both coordinates are non-zero. The nested editor passes its
    // parent's position plus 40.
    if (formX != 0 && formY != 0) move(formX, formY);
    Ok = false;
    Changed = false;
    RunModal(*this);
    // Cancel, or OK without a change, returns false and leaves the object as it was.
    if (!(Ok && Changed)) return false;
    return writeBack(object);
}

bool EditViewItems(TZxObject* object, int formX, int formY) {
    // A null object or any other object type is rejected here, before a form is built.
    if (!object || (object->ObjectType != otListView && object->ObjectType != otTreeView)) return false;
    TViewItemsForm form;
    return form.EditViewItems(*object, formX, formY);
}
