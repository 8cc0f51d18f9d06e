/*
 * Edits a designed menu as a QTreeWidget in which each node holds a pointer to a TItemData record
 * owned by records_. DoMenuEdit loads the menu recursively through loadItem and runs the dialog
 * modally. Only after OK, with Changed set, does it clear the menu and rebuild it from the tree
 * with buildItem. Selecting a node copies its record into the property widgets under the Showing
 * flag; editing a widget writes into the selected record, sets Changed and refreshes the node's
 * text. TMenuTree performs drops itself, moving the dragged node to just before the target. Under
 * script syntax, item names must be unique across the whole tree, ignoring case; this is checked
 * when new items are named and again on OK.
 */
#include "dialogs/menu_editor_form.h"

#include "designer/modal_runner.h"
#include "dialogs/shortcut_text.h"
#include "editors/editor_service.h"
#include "model/action_records.h"
#include "model/globals.h"
#include "platform/dialogs.h"
#include "platform/menu_caption.h"

#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {
// addNode stores the record pointer as a quintptr under this role and DataOf reads it back, so
// every node must be created through addNode.
constexpr int kDataRole = Qt::UserRole + 1;

// Script syntax switches naming from per-sibling uniqueness to whole-tree, case-insensitive
// uniqueness.
bool scriptSyntax() { return Project.AppScriptType == apstScript; }

// Walks from node up through its ancestors; true when root is node itself or any of them.
bool inSubTree(const QTreeWidgetItem* node, const QTreeWidgetItem* root) {
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        if (n == root) return true;
    return false;
}

// Pre-order: each node comes before its children, so allNodes lists nodes in tree order, as the
// duplicate scan in confirm relies on.
void collect(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& out) {
    out.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), out);
}
} // namespace

TMenuTree::TMenuTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    // InternalMove lets the view start drags; dropEvent below performs the move itself.
    setDragDropMode(QAbstractItemView::InternalMove);
}

bool TMenuTree::MoveNode(QTreeWidgetItem* source, QTreeWidgetItem* target) {
    // Inserting source under one of its own descendants would form a cycle, so a target inside
    // source's sub-tree, or source itself, is refused.
    if (!source || !target || inSubTree(target, source)) return false;
    QTreeWidgetItem* oldParent = source->parent();
    // Source is detached first, so target's index is read after the removal. Example: moving
    // top-level item 0 onto item 2 leaves the target at index 1, and source is inserted there,
    // just before it.
    if (oldParent) oldParent->removeChild(source);
    else takeTopLevelItem(indexOfTopLevelItem(source));
    QTreeWidgetItem* parent = target->parent();
    if (parent) parent->insertChild(parent->indexOfChild(target), source);
    else insertTopLevelItem(indexOfTopLevelItem(target), source);
    setCurrentItem(source);
    return true;
}

void TMenuTree::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // Drops from other widgets, and drops on empty space (itemAt gives null), are refused.
    if (event->source() != this || !MoveNode(currentItem(), target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::IgnoreAction);  // the move is done: the view must not remove the source
    event->accept();
    // OnMoved lets the form set Changed without the tree knowing the form.
    if (OnMoved) OnMoved();
}

TMenuEditorForm::TMenuEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Menu Editor"));
    setObjectName(QStringLiteral("MenuEditorForm"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    TreeView1 = new TMenuTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    left->addWidget(TreeView1, 1);
    auto* treeButtons = new QHBoxLayout;
    AddRootButton = new QPushButton(QStringLiteral("Add Root Item"), this);
    AddSubButton = new QPushButton(QStringLiteral("Add Sub Item"), this);
    DeleteButton = new QPushButton(QStringLiteral("Delete Item"), this);
    for (QPushButton* b : {AddRootButton, AddSubButton, DeleteButton}) treeButtons->addWidget(b);
    left->addLayout(treeButtons);
    top->addLayout(left, 1);

    PropertiesBox = new QGroupBox(QStringLiteral("Menu Item Properties"), this);
    auto* form = new QFormLayout(PropertiesBox);
    CaptionEdit = new QLineEdit(PropertiesBox);
    ShortCutBox = new QComboBox(PropertiesBox);
    ShortCutBox->setEditable(true);
    ShortCutBox->setMaxVisibleItems(16);
    ShortCutBox->setInsertPolicy(QComboBox::NoInsert);
    ShortCutBox->addItems(ShortCutChoices());
    NameEdit = new QLineEdit(PropertiesBox);
    form->addRow(QStringLiteral("Caption:"), CaptionEdit);
    form->addRow(QStringLiteral("Shot Cut:"), ShortCutBox);
    form->addRow(QStringLiteral("Name:"), NameEdit);
    auto* checks = new QGridLayout;
    RadioItemBox = new QCheckBox(QStringLiteral("RadioItem"), PropertiesBox);
    CheckedBox = new QCheckBox(QStringLiteral("Checked"), PropertiesBox);
    DefaultBox = new QCheckBox(QStringLiteral("Default"), PropertiesBox);
    EnabledBox = new QCheckBox(QStringLiteral("Enabled"), PropertiesBox);
    VisibleBox = new QCheckBox(QStringLiteral("Visible"), PropertiesBox);
    AutoCheckBox = new QCheckBox(QStringLiteral("AutoCheck"), PropertiesBox);
    const QCheckBox* boxes[] = {RadioItemBox, CheckedBox, DefaultBox, EnabledBox, VisibleBox, AutoCheckBox};
    // Six boxes in a two-column grid: box i goes to row i/2, column i%2. For example, EnabledBox
    // (i = 3) lands at row 1, column 1.
    for (int i = 0; i < 6; ++i) checks->addWidget(const_cast<QCheckBox*>(boxes[i]), i / 2, i % 2);
    form->addRow(checks);
    GroupIndexEdit = new QSpinBox(PropertiesBox);
    GroupIndexEdit->setRange(0, 255);
    form->addRow(QStringLiteral("GroupIndex:"), GroupIndexEdit);
    auto* imageRow = new QHBoxLayout;
    ImageBox = new QLabel(PropertiesBox);
    ImageBox->setFixedSize(40, 40);
    ImageBox->setFrameShape(QFrame::Box);
    // QLabel has no clicked signal, so clicks on the image box and on the OnClick panel arrive
    // through eventFilter.
    ImageBox->installEventFilter(this);
    SelectImageButton = new QPushButton(QStringLiteral("Select..."), PropertiesBox);
    imageRow->addWidget(ImageBox);
    imageRow->addWidget(SelectImageButton);
    imageRow->addStretch(1);
    form->addRow(QStringLiteral("Image:"), imageRow);
    auto* clickRow = new QHBoxLayout;
    OnClickPanel = new QLabel(QStringLiteral("[None]"), PropertiesBox);
    OnClickPanel->setFrameShape(QFrame::Panel);
    OnClickPanel->setFrameShadow(QFrame::Sunken);
    OnClickPanel->installEventFilter(this);
    ActionsButton = new QPushButton(QStringLiteral("..."), PropertiesBox);
    ActionsButton->setFixedWidth(28);
    clickRow->addWidget(OnClickPanel, 1);
    clickRow->addWidget(ActionsButton);
    form->addRow(QStringLiteral("OnClick:"), clickRow);
    top->addWidget(PropertiesBox);
    layout->addLayout(top, 1);

    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    okRow->addWidget(OkButton);
    okRow->addWidget(CancelButton);
    layout->addLayout(okRow);
    resize(620, 420);

    // OK goes through confirm, which can refuse under script syntax. Cancel rejects without
    // setting Ok.
    connect(OkButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddRootButton, &QPushButton::clicked, this, [this] {
        // The new top-level item gets a free name; making it current triggers showSelection
        // through currentItemChanged.
        TreeView1->setCurrentItem(addNode(nullptr));
        Changed = true;
    });
    connect(AddSubButton, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* parent = TreeView1->currentItem();
        // A sub item needs a selected parent. showSelection also disables this button when nothing
        // is selected.
        if (!parent) return;
        QTreeWidgetItem* node = addNode(parent);
        parent->setExpanded(true);
        TreeView1->setCurrentItem(node);
        Changed = true;
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* node = TreeView1->currentItem();
        if (!node) return;
        // After deletion Qt picks the next current item; showSelection then refreshes the panel
        // for it, or disables the panel when there is none.
        deleteNode(node);
        showSelection();
        Changed = true;
    });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { showSelection(); });
    TreeView1->OnMoved = [this] { Changed = true; };

    // edit turns a setter into a slot that applies a widget's new value to the selected record. It
    // skips signals fired while showSelection fills the widgets (Showing) and signals with nothing
    // selected, so only real user edits set Changed.
    auto edit = [this](auto apply) {
        return [this, apply](auto value) {
            TItemData* data = selected();
            if (Showing || !data) return;
            apply(*data, value);
            Changed = true;
        };
    };
    // The node text shows both caption and name, so edits to either one refresh it.
    connect(CaptionEdit, &QLineEdit::textChanged, this, edit([this](TItemData& d, const QString& t) {
                d.Caption = t;
                renewText(d);
            }));
    connect(NameEdit, &QLineEdit::textChanged, this, edit([this](TItemData& d, const QString& t) {
                d.Name = t;
                renewText(d);
            }));
    connect(ShortCutBox, &QComboBox::currentTextChanged, this,
            edit([](TItemData& d, const QString& t) { d.ShotCut = TextToShortCut(t); }));
    connect(RadioItemBox, &QCheckBox::toggled, this, edit([](TItemData& d, bool v) { d.RadioItem = v; }));
    connect(CheckedBox, &QCheckBox::toggled, this, edit([](TItemData& d, bool v) { d.Checked = v; }));
    connect(DefaultBox, &QCheckBox::toggled, this, edit([](TItemData& d, bool v) { d.Default = v; }));
    connect(EnabledBox, &QCheckBox::toggled, this, edit([](TItemData& d, bool v) { d.Enabled = v; }));
    connect(VisibleBox, &QCheckBox::toggled, this, edit([](TItemData& d, bool v) { d.Visible = v; }));
    connect(AutoCheckBox, &QCheckBox::toggled, this, edit([](TItemData& d, bool v) { d.AutoCheck = v; }));
    connect(GroupIndexEdit, &QSpinBox::valueChanged, this,
            edit([](TItemData& d, int v) { d.GroupIndex = static_cast<uint8_t>(v); }));
    connect(SelectImageButton, &QPushButton::clicked, this, [this] { selectImage(); });
    connect(ActionsButton, &QPushButton::clicked, this, [this] { editActions(); });
}

TMenuEditorForm::~TMenuEditorForm() {
    // Each record's ClickActions are cleared explicitly before records_ frees the records.
    for (auto& record : records_) ClearActions(record->ClickActions);
}

bool TMenuEditorForm::eventFilter(QObject* watched, QEvent* event) {
    // Acts only on mouse release and only with a record selected; the event is always passed on to
    // QDialog.
    if (event->type() == QEvent::MouseButtonRelease && selected()) {
        if (watched == ImageBox) selectImage();
        else if (watched == OnClickPanel) editActions();
    }
    return QDialog::eventFilter(watched, event);
}

TItemData* TMenuEditorForm::DataOf(QTreeWidgetItem* node) const {
    // Recovers the record pointer that addNode stored; a null node gives null.
    return node ? reinterpret_cast<TItemData*>(node->data(0, kDataRole).value<quintptr>()) : nullptr;
}

TItemData* TMenuEditorForm::selected() const { return DataOf(TreeView1->currentItem()); }

std::vector<QTreeWidgetItem*> TMenuEditorForm::allNodes() const {
    std::vector<QTreeWidgetItem*> nodes;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) collect(TreeView1->topLevelItem(i), nodes);
    return nodes;
}

// Scans every node in the tree. The comparison ignores case, so with MenuItem1 present, menuitem1
// counts as taken.
bool TMenuEditorForm::IsNewItemName_Script(const QString& name) const {
    const QString lower = name.toLower();
    for (QTreeWidgetItem* node : allNodes())
        if (DataOf(node)->Name.toLower() == lower) return false;
    return true;
}

// Tries MenuItem1, MenuItem2 and so on, returning the first free name. Under script syntax, free
// means unused anywhere in the tree. Otherwise only the children of parent (or the top-level
// items) are compared, with exact case, so MenuItem1 may appear in several sub-menus.
QString TMenuEditorForm::GetNewItemName(QTreeWidgetItem* parent) const {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("MenuItem%1").arg(n);
        if (scriptSyntax()) {
            if (IsNewItemName_Script(name)) return name;
            continue;
        }
        bool taken = false;
        const int count = parent ? parent->childCount() : TreeView1->topLevelItemCount();
        for (int i = 0; i < count && !taken; ++i)
            taken = DataOf(parent ? parent->child(i) : TreeView1->topLevelItem(i))->Name == name;
        if (!taken) return name;
    }
}

void TMenuEditorForm::renewText(TItemData& data) {
    // The label is the caption as MenuCaptionText renders it, followed by the name in brackets.
    // Example: caption File and name MenuItem1 give the File text followed by " [MenuItem1]".
    data.TreeNode->setText(0, MenuCaptionText(data.Caption) + QStringLiteral(" [") + data.Name + QStringLiteral("]"));
}

// Creates the record and its node together and links them both ways, through record->TreeNode and
// the node's data, before records_ takes ownership. The name is chosen before the node exists, so
// the new node is not among the names compared.
QTreeWidgetItem* TMenuEditorForm::addNode(QTreeWidgetItem* parent) {
    auto record = std::make_unique<TItemData>();
    record->Name = GetNewItemName(parent);
    record->Caption = record->Name;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    // The drag and drop flags let the node be both dragged and dropped on, which TMenuTree's move
    // needs.
    node->setFlags(node->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    record->TreeNode = node;
    node->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(record.get())));
    renewText(*record);
    records_.push_back(std::move(record));
    return node;
}

void TMenuEditorForm::loadItem(const TMenuItem& item, QTreeWidgetItem* parent) {
    // addNode supplies a generated name and caption, which are overwritten below from the item;
    // the record is fetched back through its node.
    QTreeWidgetItem* node = addNode(parent);
    TItemData& d = *DataOf(node);
    // The name comes from the hint's actions string. Click actions are parsed from the hint only
    // when it holds an actions record.
    d.Name = GetActionsStringName(item.Hint);
    if (HasActionsRecord(item.Hint)) StringToActions(item.Hint, &d.ClickActions);
    // kept as typed: "&" marks the access key, "&&" is a literal "&"
    d.Caption = item.Caption;
    d.ShotCut = item.ShortCut;
    d.RadioItem = item.RadioItem;
    d.GroupIndex = item.GroupIndex;
    d.Enabled = item.Enabled;
    d.Default = item.Default;
    d.Checked = item.Checked;
    d.AutoCheck = item.AutoCheck;
    d.Visible = item.Visible;
    // The record shares the item's bitmap only when the item has one; otherwise it has no image.
    d.Image = item.HasBitmap() ? item.Bitmap : nullptr;
    renewText(d);
    // Children are loaded after their parent's node exists and in item order, so the tree mirrors
    // the menu.
    for (int i = 0; i < item.Count(); ++i) loadItem(item.Items(i), node);
}

void TMenuEditorForm::buildItem(QTreeWidgetItem* node, TMenuItem& parent) {
    const TItemData& d = *DataOf(node);
    TMenuItem& item = parent.Add();
    item.AutoHotkeysManual = true;
    item.Name = d.Name;
    item.Caption = d.Caption;
    item.ShortCut = d.ShotCut;
    item.RadioItem = d.RadioItem;
    item.GroupIndex = d.GroupIndex;
    item.Enabled = d.Enabled;
    item.Default = d.Default;
    item.Checked = d.Checked;
    item.AutoCheck = d.AutoCheck;
    item.Visible = d.Visible;
    item.Bitmap = d.Image;
    // The name and click actions are written back into the hint, the reverse of what loadItem
    // reads.
    ActionsToString(d.Name, &d.ClickActions, item.Hint);
    // Depth-first: each item is added to its parent before its own children are built under it.
    for (int i = 0; i < node->childCount(); ++i) buildItem(node->child(i), item);
}

void TMenuEditorForm::deleteNode(QTreeWidgetItem* node) {
    while (node->childCount() > 0) deleteNode(node->child(0));
    TItemData* data = DataOf(node);
    ClearActions(data->ClickActions);
    // erase_if destroys the record through its unique_ptr, so data must not be used after this
    // line.
    std::erase_if(records_, [data](const auto& r) { return r.get() == data; });
    delete node;
}

void TMenuEditorForm::showSelection() {
    TItemData* d = selected();
    // With no selection, the sub-item and delete buttons and the whole property box are disabled,
    // and the widgets keep their last values.
    AddSubButton->setEnabled(d);
    DeleteButton->setEnabled(d);
    PropertiesBox->setEnabled(d);
    if (!d) return;
    // Showing makes the edit slots ignore the signals these setters fire, so merely selecting a
    // node never sets Changed.
    Showing = true;
    CaptionEdit->setText(d->Caption);
    ShortCutBox->setCurrentText(ShortCutToText(d->ShotCut));
    NameEdit->setText(d->Name);
    RadioItemBox->setChecked(d->RadioItem);
    CheckedBox->setChecked(d->Checked);
    DefaultBox->setChecked(d->Default);
    EnabledBox->setChecked(d->Enabled);
    VisibleBox->setChecked(d->Visible);
    AutoCheckBox->setChecked(d->AutoCheck);
    GroupIndexEdit->setValue(d->GroupIndex);
    ImageBox->clear();
    if (d->Image && !d->Image->Empty())
        ImageBox->setPixmap(QPixmap::fromImage(d->Image->Image().scaled(ImageBox->size() - QSize(2, 2))));
    OnClickPanel->setText(d->ClickActions.Actions.empty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]"));
    Showing = false;
}

void TMenuEditorForm::selectImage() {
    TItemData* d = selected();
    if (!d) return;
    TPicture picture(d->Image);
    // A cancelled image editor leaves the record as it was.
    if (!Editors().EditImage(picture, false)) return;
    if (picture.HasGraphic()) {
        // a bitmap of the graphic's size with the graphic drawn at its top left
        const QImage source = picture.Image();
        QImage bitmap(source.size(), QImage::Format_RGB32);
        // The RGB32 format has no alpha, so the bitmap is filled white first; transparent parts of
        // the graphic end up white.
        bitmap.fill(Qt::white);
        QPainter(&bitmap).drawImage(0, 0, source);
        d->Image = std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, bitmap));
    } else {
        // An emptied picture removes the item's image.
        d->Image.reset();
    }
    showSelection();
    Changed = true;
}

void TMenuEditorForm::editActions() {
    TItemData* d = selected();
    if (!d) return;
    // Only a true result from the actions editor updates the panel and sets Changed.
    if (!Editors().EditActions(d->ClickActions, nullptr, false, 0, 0, QStringLiteral("Actions (OnClick)"), false))
        return;
    OnClickPanel->setText(d->ClickActions.Actions.empty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]"));
    Changed = true;
}

void TMenuEditorForm::confirm() {
    // Under script syntax every pair of nodes is compared, ignoring case, so "Open" and "open"
    // clash. The first clash found is reported, the later node of the pair is selected, and the
    // dialog stays open.
    if (scriptSyntax()) {
        const std::vector<QTreeWidgetItem*> nodes = allNodes();
        for (size_t i = 0; i < nodes.size(); ++i)
            for (size_t j = i + 1; j < nodes.size(); ++j)
                if (DataOf(nodes[i])->Name.toLower() == DataOf(nodes[j])->Name.toLower()) {
                    MessageDlg(QStringLiteral("Item Name"),
                               QStringLiteral("Two or more items named \"%1\".").arg(DataOf(nodes[i])->Name),
                               mtInformation);
                    TreeView1->setCurrentItem(nodes[j]);
                    return;
                }
    }
    // Ok is set only here, so any other way of closing the dialog counts as cancel.
    Ok = true;
    accept();
}

bool TMenuEditorForm::DoMenuEdit(TMenuItem& menu) {
    // The form may be reused: earlier records' actions are cleared and the tree emptied before
    // records_ releases the records.
    for (auto& record : records_) ClearActions(record->ClickActions);
    TreeView1->clear();
    records_.clear();
    for (int i = 0; i < menu.Count(); ++i) loadItem(menu.Items(i), nullptr);
    // Refreshes the buttons and the property panel for whatever node is current after loading.
    showSelection();
    Ok = false;
    Changed = false;
    Showing = false;
    RunModal(*this);
    // A cancelled or unchanged edit leaves the menu as it was. Otherwise all its items are removed
    // and rebuilt from the tree's top-level nodes.
    if (!(Ok && Changed)) return false;
    menu.Clear();
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) buildItem(TreeView1->topLevelItem(i), menu);
    return true;
}

bool EditMenu(TMenuItem& menu) {
    TMenuEditorForm form;
    return form.DoMenuEdit(menu);
}
