// The Edit menu's object commands and the keyboard of the design surface:
// copy, cut, paste and delete, bring to front and send to back, the align
// commands, and the arrow keys on the hidden edit.

#include "designer/add_rules.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "designer/object_palette.h"
#include "designer/surface_geometry.h"
#include "model/clipboard.h"
#include "controls/panel_control.h"
#include "model/globals.h"
#include "model/object_records.h"
#include "platform/dialogs.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <climits>

namespace {
// TreeNode holds the object's tree item as an untyped pointer, and this casts it back.
QTreeWidgetItem* nodeOf(const TZxObject& object) {
    return static_cast<QTreeWidgetItem*>(const_cast<void*>(object.TreeNode));
}

// Null when the object's control is not a widget.
QWidget* widgetOf(const TZxObject& object) { return qobject_cast<QWidget*>(object.ObjectControl.data()); }

// Gives direct children only, in the order of the container's Objects list; selected grandchildren
// are not included.
std::vector<TZxObject*> selectedChildren(TZxObject& container) {
    std::vector<TZxObject*> selected;
    for (auto& child : container.Objects)
        if (child->Selected) selected.push_back(child.get());
    return selected;
}

// A block larger than this many objects is not a copy of ours.
constexpr int32_t kMaxPastedObjects = 100000;

// Answers every box quietly while a block is checked, keeping the first text:
// a damaged block then shows one box of its own instead of the readers'.
class TQuietDialogs final : public IDialogService {
public:
    // Keeps only the first message text and answers with the box's default button, or Ok when it
    // has none, so a reader carries on as if the user had answered.
    TModalResult MessageBox(const TMessageBoxRequest& request) override {
        if (FirstText.isEmpty()) FirstText = request.Text;
        return request.DefaultButton == mrNone ? mrOk : request.DefaultButton;
    }
    // Every other dialog reports a cancel.
    bool OpenFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool SaveFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool ChooseColor(TColor&) override { return false; }
    bool ChooseFont(TFont&) override { return false; }
    bool SelectFolder(const TFolderDialogRequest&, QString&) override { return false; }
    QString FirstText;
};

// Reads a whole objects block without controls: true when every record reads.
bool checkObjectsBlock(TMemoryStream& stream, int32_t count, QString& why) {
    // Swaps in the quiet service for the dry run. The loop has no early return, so the previous
    // service is always put back. Each record is read with no parent or host and freed at once.
    // The stream is left after the last record read, so the caller must rewind.
    auto quiet = std::make_unique<TQuietDialogs>();
    TQuietDialogs* seen = quiet.get();
    std::unique_ptr<IDialogService> previous = SetDialogService(std::move(quiet));
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        auto object = NewZxObject();
        ok = ReadZxObject(stream, *object, nullptr, nullptr, false);
        FreeZxObjectTree(object);
    }
    // The text is taken before the swap back. The unique_ptr returned there holds the quiet
    // service, is discarded and destroys it, which would leave seen dangling.
    why = seen->FirstText;
    SetDialogService(std::move(previous));
    return ok;
}

// Hands the hidden edit's keys to the surface commands. The edit takes no
// shortcut for itself, so the Edit menu's shortcuts work while it has focus.
class TEdit2Keys final : public QObject {
public:
    // Parented to the form, so the filter is destroyed with it.
    explicit TEdit2Keys(TMainForm& form) : QObject(&form), form_(form) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ShortcutOverride: return true;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Returns Edit2KeyDown's answer, so handled keys never reach the edit's text.
            return form_.Edit2KeyDown(k->key(), k->modifiers());
        }
        // Releases always pass on to the edit.
        case QEvent::KeyRelease: form_.Edit2KeyUp(static_cast<QKeyEvent*>(e)->key()); return false;
        default: return false;
        }
    }

private:
    TMainForm& form_;
};

void showDamagedBlock(const QString& why) {
    QString text = QStringLiteral("The objects on the clipboard cannot be pasted: they are damaged or not from this "
                                  "designer.");
    // The first reader message, when there is one, follows on its own line.
    if (!why.isEmpty()) text += QStringLiteral("\n") + why;
    MessageDlg(QStringLiteral("Paste"), text, mtError);
}
} // namespace

void TMainForm::createSurfaceCommands() {
    // Edit2 sits off-screen at -200,-200 and holds at most one character; it only takes the
    // surface's keys through the filter.
    Edit2 = new QLineEdit(ScrollBox6);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(1);
    Edit2->setGeometry(-200, -200, 20, 20);
    Edit2->installEventFilter(new TEdit2Keys(*this));

    connect(Cut1, &QAction::triggered, this, &TMainForm::Cut1Click);
    connect(Copy1, &QAction::triggered, this, &TMainForm::Copy1Click);
    connect(Paste1, &QAction::triggered, this, &TMainForm::Paste1Click);
    connect(Delete1, &QAction::triggered, this, &TMainForm::Delete1Click);
    connect(BringToFront1, &QAction::triggered, this, &TMainForm::BringToFront1Click);
    connect(SendToBack1, &QAction::triggered, this, &TMainForm::SendtoBack1Click);
    connect(AlignToGrid1, &QAction::triggered, this, &TMainForm::AligntoGrid1Click);
    // These ids are the only values AlignSelectedObjects gets: 0 left, 1 right, 2 center, 3 top, 4
    // bottom, 5 middle.
    const std::pair<QAction*, int> aligns[] = {{AlignLeft1, 0},   {AlignRight1, 1},  {AlignCenter1, 2},
                                               {AlignTop1, 3},    {AlignBottom1, 4}, {AlignMiddle1, 5}};
    for (const auto& [action, id] : aligns)
        connect(action, &QAction::triggered, this, [this, id = id] { AlignSelectedObjects(id); });

    // the surface's popup menu shows the Edit menu's own items
    PopupMenu1 = new QMenu(this);
    NewTabSheet1 = PopupMenu1->addAction(QStringLiteral("New TabSheet"), this, &TMainForm::NewTabSheet1Click);
    NewTabSheetSeparator1 = PopupMenu1->addSeparator();
    // New TabSheet and its separator start hidden.
    NewTabSheet1->setVisible(false);
    NewTabSheetSeparator1->setVisible(false);
    for (QAction* a : {Cut1, Copy1, Paste1, Delete1}) PopupMenu1->addAction(a);
    PopupMenu1->addSeparator();
    PopupMenu1->addMenu(Align1);
    PopupMenu1->addAction(BringToFront1);
    PopupMenu1->addAction(SendToBack1);
    // Edit1Click prepares the popup's items each time it opens.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TMainForm::Edit1Click);
    // once a menu closes, the shortcuts and tool buttons reach the commands
    // again, which check the selection themselves
    const auto enableAll = [this] {
        for (QAction* a : {Cut1, Copy1, Paste1, Delete1, AlignToGrid1, AlignLeft1, AlignCenter1, AlignRight1, AlignTop1,
                           AlignMiddle1, AlignBottom1, BringToFront1, SendToBack1})
            a->setEnabled(true);
    };
    connect(Edit1, &QMenu::aboutToHide, this, enableAll);
    connect(PopupMenu1, &QMenu::aboutToHide, this, enableAll);
}

std::optional<TObjectType> TMainForm::ArmedPaletteKind() const {
    // Empty when there is no palette.
    return PageScroller1 ? PageScroller1->ArmedKind() : std::nullopt;
}

void TMainForm::PushPaletteSelect() {
    if (PageScroller1) PageScroller1->PushSelect();
}

void TMainForm::PopupSurfaceMenu(const QPoint& globalPos) { PopupMenu1->popup(globalPos); }

TZxObject* TMainForm::FocusedObject() const { return NodeObject(TreeView1->currentItem()); }

// Gives null for nodes above level 2. A level-2 node is an object directly on the page, so its
// container is the page's panel. A deeper node's container is its parent node's object, so a
// button at level 3 gives the object it sits in.
TZxObject* TMainForm::FocusedContainer() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (NodeLevel(node) < 2) return nullptr;
    if (NodeLevel(node) == 2) return zentrixForm_->PanelObject.get();
    return NodeObject(node->parent());
}

// The block is an int32 count followed by the records. Tab sheets are left out, so a selection of
// only sheets copies nothing. When a write fails, the clipboard and paste offsets stay as they
// were.
void TMainForm::Copy1Click() {
    if (!UpdateValueEdit()) return;
    TZxObject* container = FocusedContainer();
    if (!container) return;
    std::vector<TZxObject*> copied;
    for (TZxObject* o : selectedChildren(*container))
        if (o->ObjectType != otTabSheet) copied.push_back(o);
    if (copied.empty()) return;
    TMemoryStream stream;
    const int32_t count = static_cast<int32_t>(copied.size());
    stream.Write(&count, sizeof count);
    int minLeft = INT_MAX, minTop = INT_MAX;
    for (TZxObject* o : copied) {
        if (!WriteZxObject(stream, *o, false, zentrixForm_->ObjectHost())) return;
        const QRect r = TEditForm::ObjectRect(*o);
        minLeft = std::min(minLeft, r.x());
        minTop = std::min(minTop, r.y());
    }
    // The group's smallest left and top are kept for paste placement.
    PasteXOff = minLeft;
    PasteYOff = minTop;
    StreamToClipboard(&stream, ObjectClipboardFormat);
    // Each copy restarts the paste offset at 8, and each paste adds 8 more.
    PasteOff = 8;
}

void TMainForm::Cut1Click() {
    if (!UpdateValueEdit() || !FocusedObject()) return;
    Copy1Click();
    Delete1Click();
}

// The selected container takes the paste. Any other selected object gives its container, and a
// node with no object gives the page's panel. tw and th are the target's inner size, or 0 when it
// has no child area.
void TMainForm::Paste1Click() {
    if (!UpdateValueEdit()) return;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    QTreeWidgetItem* selected = TreeView1->currentItem();
    if (!clip || !clip->hasFormat(ObjectClipboardFormat) || NodeLevel(selected) < 1) return;
    TZentrixForm& form = *zentrixForm_;
    TZxObject* target = form.PanelObject.get();
    if (TZxObject* object = NodeObject(selected)) target = IsContainerKind(object->ObjectType) ? object : FocusedContainer();
    if (!target) return;
    auto* targetControl = dynamic_cast<TObjectControl*>(target->ObjectControl.data());
    QWidget* inner = targetControl ? targetControl->ChildParent() : nullptr;
    const int tw = inner ? inner->width() : 0, th = inner ? inner->height() : 0;

    TMemoryStream stream;
    if (!ClipboardToStream(&stream, ObjectClipboardFormat)) {
        showDamagedBlock(QString());
        return;
    }
    stream.SetPosition(0);
    int32_t count = -1;
    // every record takes more than four bytes: a count beyond the bytes is damage
    if (stream.Read(&count, sizeof count) != sizeof count || count < 0 || count > kMaxPastedObjects ||
        count > stream.Remaining() / 4) {
        showDamagedBlock(QString());
        return;
    }
    QString why;
    // The dry run reads the whole block without controls before anything is built.
    if (!checkObjectsBlock(stream, count, why)) {
        showDamagedBlock(why);
        return;
    }
    // every record is read before any joins the page: nothing is half-pasted
    stream.SetPosition(sizeof count);
    IObjectHost* host = form.ObjectHost();
    std::vector<std::unique_ptr<TZxObject>> pasted;
    // BeginChildren and EndChildren bracket the reads, and the failure path also calls
    // EndChildren.
    if (host) host->BeginChildren(*target);
    for (int32_t i = 0; i < count; ++i) {
        auto object = NewZxObject();
        const bool ok = ReadZxObject(stream, *object, target->ObjectControl.data(), host, false);
        // The object is kept before its result is checked, so a failed object is freed with the
        // others.
        pasted.push_back(std::move(object));
        if (!ok) {
            for (auto& p : pasted) FreeZxObjectTree(p);
            if (host) host->EndChildren(*target);
            return;
        }
    }
    // The old selection is cleared, and only the pasted objects end up selected.
    UnselectZxObjects();
    QTreeWidgetItem* targetNode = nodeOf(*target);
    for (auto& owned : pasted) {
        TZxObject* object = owned.get();
        object->Selected = true;
        // SetPastedObjectName is called once before the object joins the target's children and
        // once after, with the flag telling which.
        SetPastedObjectName(form, target, object, true);
        const QRect r = TEditForm::ObjectRect(*object);
        TEditForm::SetObjectBounds(*object, QRect(PastePosition(r.x(), PasteOff - PasteXOff, tw, r.width()),
                                                  PastePosition(r.y(), PasteOff - PasteYOff, th, r.height()),
                                                  r.width(), r.height()));
        target->Objects.push_back(std::move(owned));
        SetPastedObjectName(form, target, object, false);
        if (targetNode) AddObjectTreeNode(targetNode, *object);
    }
    if (host) host->EndChildren(*target);
    form.ReSetObjectsOrder(target);
    if (targetNode) ReRangeTreeNode(targetNode);
    PasteOff += 8;
    SetEditChanged(true);
    editForm_->DoSelect();
    editForm_->DoRefresh();
}

// Fixes the list of objects to delete before the tree changes. Moving the current item to the
// container keeps every removed node from being current. When the tree refuses that move, nothing
// is deleted. Each node is deleted before its object is freed.
void TMainForm::Delete1Click() {
    if (!UpdateValueEdit()) return;
    TZxObject* container = FocusedContainer();
    if (!container) return;
    const std::vector<TZxObject*> doomed = selectedChildren(*container);
    // the tree leaves the nodes that go before their objects are freed
    QTreeWidgetItem* containerNode = nodeOf(*container);
    if (!containerNode) return;
    TreeView1->setCurrentItem(containerNode);
    if (TreeView1->currentItem() != containerNode) return;  // the tree kept its selection
    for (TZxObject* o : doomed) {
        auto& children = container->Objects;
        const auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == o; });
        if (at == children.end()) continue;
        std::unique_ptr<TZxObject> removed = std::move(*at);
        children.erase(at);
        delete nodeOf(*removed);
        FreeZxObjectTree(removed);
    }
    editForm_->DoRefresh();
    SetEditChanged(true);
}

void TMainForm::BringToFront1Click() {
    if (!UpdateValueEdit()) return;
    TZxObject* object = FocusedObject();
    TZxObject* container = FocusedContainer();
    if (!object || !container || object->ObjectType == otTabSheet) return;
    auto& children = container->Objects;
    // When the object is not found, index equals the list size and the check below returns.
    const int index = int(std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == object; }) -
                          children.begin());
    // An object already last is already in front.
    if (index >= int(children.size()) - 1) return;
    if (QWidget* w = widgetOf(*object)) w->raise();
    // The widget is raised and its record moves to the end of the list.
    zentrixForm_->MoveZxObject(container, index, int(children.size()) - 1);
    SetEditChanged(true);
    editForm_->DoRefresh();
    if (QTreeWidgetItem* node = nodeOf(*container)) ReRangeTreeNode(node);
}

void TMainForm::SendtoBack1Click() {
    if (!UpdateValueEdit()) return;
    TZxObject* object = FocusedObject();
    TZxObject* container = FocusedContainer();
    if (!object || !container || object->ObjectType == otTabSheet) return;
    auto& children = container->Objects;
    const int index = int(std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == object; }) -
                          children.begin());
    // Index 0 is already at the back, and the list size means the object was not found.
    if (index <= 0 || index >= int(children.size())) return;
    if (QWidget* w = widgetOf(*object)) w->lower();
    // the object stays in front of its panel's background
    if (auto* panel = dynamic_cast<TZxPanel*>(ObjectControlOf(*container))) panel->PanelBack().lower();
    zentrixForm_->MoveZxObject(container, index, 0);
    SetEditChanged(true);
    editForm_->DoRefresh();
    if (QTreeWidgetItem* node = nodeOf(*container)) ReRangeTreeNode(node);
}

// The focused object is the reference. Every other selected child moves its top left by
// AlignedTopLeft and keeps its size. With nothing else selected, nothing is marked changed.
void TMainForm::AlignSelectedObjects(int id) {
    TZxObject* focused = FocusedObject();
    TZxObject* container = FocusedContainer();
    if (!focused || !container) return;
    const QRect f = TEditForm::ObjectRect(*focused);
    bool aligned = false;
    for (TZxObject* o : selectedChildren(*container)) {
        if (o == focused) continue;
        const QRect r = TEditForm::ObjectRect(*o);
        TEditForm::SetObjectBounds(*o, QRect(AlignedTopLeft(id, f, r), r.size()));
        aligned = true;
    }
    if (!aligned) return;
    SetEditChanged(true);
    editForm_->DoRefresh();
}

void TMainForm::AligntoGrid1Click() {
    if (!UpdateValueEdit()) return;
    TZxObject* container = FocusedContainer();
    if (!container) return;
    bool moved = false;
    for (TZxObject* o : selectedChildren(*container)) {
        const QRect r = TEditForm::ObjectRect(*o);
        // Objects already on the grid are skipped, and the view refreshes only when something
        // moved.
        const QPoint to(AlignToGridValue(r.x(), GridSizeX), AlignToGridValue(r.y(), GridSizeY));
        if (to == r.topLeft()) continue;
        TEditForm::SetObjectBounds(*o, QRect(to, r.size()));
        moved = true;
        SetEditChanged(true);
    }
    if (moved) editForm_->DoRefresh();
}

// Moves every selected child of the focused object's container, by one pixel per arrow key from
// Edit2KeyDown.
void TMainForm::MoveSelectedObject(int dx, int dy) {
    TZxObject* container = FocusedContainer();
    if (!container) return;
    for (TZxObject* o : selectedChildren(*container)) {
        TEditForm::SetObjectBounds(*o, TEditForm::ObjectRect(*o).translated(dx, dy));
        SetEditChanged(true);
    }
    editForm_->DoRefresh();
}

void TMainForm::ResizeSelectedObject(int dw, int dh) {
    TZxObject* container = FocusedContainer();
    if (!container) return;
    for (TZxObject* o : selectedChildren(*container)) {
        const QRect r = TEditForm::ObjectRect(*o);
        // a control keeps at least one pixel each way
        TEditForm::SetObjectBounds(*o, QRect(r.topLeft(), QSize(std::max(1, r.width() + dw), std::max(1, r.height() + dh))));
        SetEditChanged(true);
    }
    editForm_->DoRefresh();
}

bool TMainForm::Edit2KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Delete without Ctrl deletes the selection.
    if (key == Qt::Key_Delete && !(modifiers & Qt::ControlModifier)) {
        Delete1Click();
        return true;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    // Any key other than Delete or an arrow goes to the edit.
    default: return false;
    }
    // Arrows are always consumed, even with no focused object or no modifier. Ctrl moves, Shift
    // resizes, and Ctrl+Shift moves because Ctrl is checked first.
    if (!FocusedObject()) return true;
    if (modifiers & Qt::ControlModifier)
        MoveSelectedObject(dx, dy);
    else if (modifiers & Qt::ShiftModifier)
        ResizeSelectedObject(dx, dy);
    return true;
}

void TMainForm::Edit2KeyUp(int key) {
    // Releasing Ctrl or Shift refreshes the properties, so a run of key moves updates them once at
    // the end.
    if (key == Qt::Key_Control || key == Qt::Key_Shift) ShowProperties();
}
