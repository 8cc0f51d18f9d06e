/*
 * The design surface: TEditForm shows a picture of the hidden page form rather than its live
 * controls, taking a fresh grab in DoRefresh and painting the selection handles over it. Surface
 * and page form share coordinates, so each control's bounds are mapped into the page form and hit
 * tests walk the object tree of the page's panel object from the topmost object down. A drag
 * updates an object's stored bounds and its control's geometry together and marks the edit as
 * changed. DoSelect carries the surface's selection into the main window's tree, with
 * KeepSurfaceSelection set around the tree's change.
 */
#include "designer/edit_form.h"

#include "designer/designer_globals.h"
#include "designer/main_form.h"
#include "designer/menu_strip.h"
#include "designer/page_frame.h"
#include "designer/surface_geometry.h"
#include "controls/object_control.h"
#include "model/globals.h"
#include "platform/align_layout.h"
#include "player/page_window.h"

#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTreeWidget>

namespace {
// Null when the object has no control or its control is not a widget.
QWidget* widgetOf(const TZxObject& object) { return qobject_cast<QWidget*>(object.ObjectControl.data()); }

// Depth-first search for the direct parent; null when the object is the root itself or not in the
// tree.
TZxObject* findParent(TZxObject& from, const TZxObject& object) {
    for (auto& child : from.Objects) {
        if (child.get() == &object) return &from;
        if (TZxObject* found = findParent(*child, object)) return found;
    }
    return nullptr;
}

// Later children lie over earlier siblings, so they are tried first, and an object's descendants
// come before the object, so the deepest control under a point wins; the first true from visit
// stops the walk.
bool visitHitOrder(TZxObject& parent, const std::function<bool(TZxObject&, TZxObject&)>& visit) {
    for (auto it = parent.Objects.rbegin(); it != parent.Objects.rend(); ++it) {
        if (visitHitOrder(**it, visit)) return true;
        if (visit(**it, parent)) return true;
    }
    return false;
}

// Each object before its children, top-level objects first to last.
void visitPaintOrder(TZxObject& parent, const std::function<void(TZxObject&)>& visit) {
    for (auto& child : parent.Objects) {
        visit(*child);
        visitPaintOrder(*child, visit);
    }
}
} // namespace

namespace {
// Lays out an item view's items now when it left that for later.
struct TPendingItemsLayout : QAbstractItemView {
    // executeDelayedItemsLayout is protected; taking its address through a derived type allows
    // calling it on any view, laying out items that a view has left for later so the grab shows
    // them.
    static void Execute(QAbstractItemView& view) { (view.*&TPendingItemsLayout::executeDelayedItemsLayout)(); }
};
} // namespace

// Keeps the form's update state in was_ and enables updates so the grab can paint; only views
// visible within the form are laid out.
TPageFormPainting::TPageFormPainting(QWidget& pageForm) : form_(pageForm), was_(pageForm.updatesEnabled()) {
    for (QAbstractItemView* view : form_.findChildren<QAbstractItemView*>())
        if (view->isVisibleTo(&form_)) TPendingItemsLayout::Execute(*view);
    form_.setUpdatesEnabled(true);
}

TEditForm::TEditForm(TZentrixForm& pageForm, QWidget* parent) : QWidget(parent), pageForm_(pageForm) {
    // the page form is seen only through this surface's picture: it paints
    // when DoRefresh takes one, never on its own for each control's change
    pageForm_.setUpdatesEnabled(false);
    // paintEvent covers the whole rectangle, with the picture or the window colour, so Qt need not
    // erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    // The menu strip stays hidden until UpdateForm finds a main menu with items.
    ScrollBox1 = new TMenuStrip(this);
    ScrollBox1->hide();
}

TZxObject* TEditForm::root() const { return pageForm_.PanelObject.get(); }

void TEditForm::UpdateForm() {
    // setFixedSize and the layout below raise resize events; these flags keep resizeEvent from
    // refreshing before everything is set.
    CancelEditFormResizeEvent = CancelEditFormMoveEvent = true;
    // Same size as the page form, so a point on the surface is the same point on the page.
    setFixedSize(pageForm_.size());
    const bool hasMenu = pageForm_.MainMenu && pageForm_.MainMenu->Count() > 0;
    ScrollBox1->setGeometry(0, 0, width(), DesignerMenuHeight);
    ScrollBox1->setVisible(hasMenu);
    // the page form's own menu bar takes the strip's height and visibility,
    // so that the page's controls lie below the strip as they lie below the
    // bar (surface and page form share their coordinates)
    if (QWidget* bar = hasMenu ? pageForm_.menuBar() : pageForm_.menuWidget()) {
        bar->setFixedHeight(DesignerMenuHeight);
        bar->setVisible(hasMenu);
        if (QLayout* layout = pageForm_.layout()) layout->activate();
    }
    PaintMenu();
    CancelEditFormResizeEvent = CancelEditFormMoveEvent = false;
    // the window frame around the surface shows the page's caption, icon and border
    if (auto* frame = qobject_cast<TPageFrame*>(parentWidget())) frame->FitToSurface();
    // Drops any pending mouse action and the old picture, so nothing of the former layout shows
    // before the refresh.
    MouseDownGraphic = -1;
    image_ = QImage();
    DoRefresh();
}

void TEditForm::DoRefresh() {
    // a hidden surface is painted when it is shown again
    if (isHidden()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // the page form is shown (never on screen), so its layout is current;
    // it paints only for the picture
    {
        // The grab happens while the painting guard is alive, with updates enabled and item views
        // laid out.
        TPageFormPainting painting(pageForm_);
        image_ = pageForm_.grab().toImage();
    }
    update();
}

void TEditForm::PaintMenu() { ScrollBox1->Paint(pageForm_.MainMenu.get()); }

void TEditForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A menu height set while the surface was hidden is taken on the next show.
    if (ScrollBox1->height() != DesignerMenuHeight) {
        ScrollBox1->setGeometry(0, 0, width(), DesignerMenuHeight);
        PaintMenu();
    }
    if (stale_) DoRefresh();
}

void TEditForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The strip keeps its height; only its width follows the surface.
    ScrollBox1->setGeometry(0, 0, width(), ScrollBox1->height());
    PaintMenu();
    // UpdateForm refreshes once it has set everything, and the first show
    // refreshes on its own
    if (!CancelEditFormResizeEvent && event->oldSize().isValid()) {
        image_ = QImage();
        DoRefresh();
    }
}

void TEditForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, image_);
    // Selection drawn after the picture, so handles lie over the controls.
    paintSelection(p);
}

void TEditForm::paintSelection(QPainter& p) {
    if (TZxObject* r = root()) {
        // Only the object whose tree node is the tree's current item gets the dotted focus frames.
        const QTreeWidgetItem* focused = MainForm ? MainForm->TreeView1->currentItem() : nullptr;
        visitPaintOrder(*r, [&](TZxObject& o) {
            if (!o.Selected || !widgetOf(o)) return;
            const QRect b = ObjectBounds(o);
            if (focused && o.TreeNode == focused) {
                // dotted focus frames, 3 to 0 pixels outside the bounds
                QPen dotted(Qt::black, 1, Qt::DotLine);
                p.setPen(dotted);
                p.setBrush(Qt::NoBrush);
                // For bounds at (10, 10) the outermost frame's left edge is at x 7 and the
                // innermost at x 10; the -1 on the far sides compensates for the pen drawing one
                // pixel past a QRect's width.
                for (int grow = 3; grow >= 0; --grow) p.drawRect(b.adjusted(-grow, -grow, grow - 1, grow - 1));
            }
            const QWidget* w = widgetOf(o);
            // Grey handles normally, white with a grey outline for a locked object, light grey for
            // a control that alignment places.
            QColor brush(0x80, 0x80, 0x80), pen(Qt::black);
            if (o.Locked) {
                brush = Qt::white;
                pen = QColor(0x80, 0x80, 0x80);
            } else if (ControlAlign(const_cast<QWidget*>(w)) != alNone) {
                brush = QColor(0xC0, 0xC0, 0xC0);
                pen = QColor(0x80, 0x80, 0x80);
            }
            p.setPen(pen);
            p.setBrush(brush);
            // Handles are numbered from 1 to kHandleCount; each square is shrunk by one pixel so
            // its outline stays on the square's own pixels.
            for (int h = 1; h <= kHandleCount; ++h) p.drawRect(HandleSquare(b, h).adjusted(0, 0, -1, -1));
        });
    }
    if (MouseDownGraphic == 0 && !GraphicLastSelectRect.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(GraphicLastSelectRect.adjusted(0, 0, -1, -1));
    }
}

QRect TEditForm::ObjectBounds(const TZxObject& object) const {
    const QWidget* w = widgetOf(object);
    if (!w) return {};
    // The control's origin mapped into page form coordinates, which are the surface's coordinates.
    return QRect(w->mapTo(&pageForm_, QPoint(0, 0)), w->size());
}

// The bounds clipped by every enclosing object's bounds up to the page form; widgets without an
// object and the root are passed over. Empty for the root, for an object without a control and for
// a hidden control.
QRect TEditForm::GetControlZxObjectVisibleRect(const TZxObject& object) const {
    QWidget* w = widgetOf(object);
    const TZxObject* r = root();
    if (!w || &object == r) return {};
    // a control on a hidden page (a notebook's other sheet) cannot be seen
    if (!w->isVisibleTo(const_cast<TZentrixForm*>(&pageForm_))) return {};
    QRect visible = ObjectBounds(object);
    for (QWidget* up = w->parentWidget(); up && up != &pageForm_; up = up->parentWidget()) {
        const TZxObject* owner = GetZxObjectFromControl(up);
        if (!owner || owner == r) continue;
        visible &= ObjectBounds(*owner);
    }
    return visible;
}

int TEditForm::GetPointAtZxObject(int x, int y, const TZxObject& object) const {
    // A negative result means the point misses the object; GetTopParentObject reads 0 as the
    // object's body.
    return PointAtObject(ObjectBounds(object), GetControlZxObjectVisibleRect(object), object.Selected, {x, y});
}

bool TEditForm::forEachInHitOrder(const std::function<bool(TZxObject&, TZxObject&)>& visit) const {
    TZxObject* r = root();
    return r && visitHitOrder(*r, visit);
}

TZxObject* TEditForm::ParentOf(const TZxObject& object) const {
    TZxObject* r = root();
    return r ? findParent(*r, object) : nullptr;
}

TZxObject* TEditForm::GetTopObject(int x, int y) const {
    TZxObject* found = nullptr;
    forEachInHitOrder([&](TZxObject& o, TZxObject&) {
        // The first object in hit order whose visible part holds the point; the root when none
        // does.
        if (GetControlZxObjectVisibleRect(o).contains(x, y)) found = &o;
        return found != nullptr;
    });
    return found ? found : root();
}

// The object that holds the point: a container hit on its body is itself the holder, any other hit
// gives the hit object's parent. A point on a button inside a panel gives the panel.
TZxObject* TEditForm::GetTopParentObject(int x, int y) const {
    TZxObject* found = nullptr;
    forEachInHitOrder([&](TZxObject& o, TZxObject& parent) {
        const int at = GetPointAtZxObject(x, y, o);
        if (at < 0) return false;
        const bool container = o.ObjectType == otPanel || o.ObjectType == otTabSheet || o.ObjectType == otGroupBox ||
                               o.ObjectType == otScrollBox || o.ObjectType == otReport ||
                               o.ObjectType == otRepBand || o.ObjectType == otRepSubDetailBand;
        found = at == 0 && container ? &o : &parent;
        return true;
    });
    return found ? found : root();
}

QRect TEditForm::ObjectRect(const TZxObject& object) {
    // A control's geometry is relative to its parent widget; without a control the stored fields
    // are used.
    if (const QWidget* w = widgetOf(object)) return w->geometry();
    return QRect(object.Left, object.Top, object.Width, object.Height);
}

// Stored fields and control geometry are set together so they agree.
void TEditForm::SetObjectBounds(TZxObject& object, const QRect& bounds) {
    object.Left = bounds.x();
    object.Top = bounds.y();
    object.Width = bounds.width();
    object.Height = bounds.height();
    if (QWidget* w = widgetOf(object)) w->setGeometry(bounds);
}

// Without a main window the page form's own changed flag is set instead.
void TEditForm::markChanged() {
    if (MainForm)
        MainForm->SetEditChanged(true);
    else
        pageForm_.DataChanged = true;
}

// Only selected, unlocked objects move. The parent's size and the grid bound the new rectangle;
// with no parent widget an empty size is passed. MouseDownLocate tells ApplyDragToBounds which
// part was grabbed.
void TEditForm::ApplyDragToObject(TZxObject& object, int dx, int dy) {
    if (!object.Selected || object.Locked) return;
    QWidget* w = widgetOf(object);
    const QSize parent = w && w->parentWidget() ? w->parentWidget()->size() : QSize();
    SetObjectBounds(object, ApplyDragToBounds(ObjectRect(object), MouseDownLocate, dx, dy, parent, GridSizeX, GridSizeY));
    markChanged();
}

// s is the tree's current object only when the surface has not selected it; the candidate is the
// topmost selected object in hit order.
void TEditForm::DoSelect() {
    if (!MainForm) return;
    QTreeWidget* tree = MainForm->TreeView1;
    QTreeWidgetItem* current = tree->currentItem();
    TZxObject* treeObject = TMainForm::NodeObject(current);
    TZxObject* s = treeObject && !treeObject->Selected ? treeObject : nullptr;
    TZxObject* candidate = nullptr;
    forEachInHitOrder([&](TZxObject& o, TZxObject&) {
        if (o.Selected) candidate = &o;
        return candidate != nullptr;
    });
    // With nothing selected, the tree climbs from an object's node to its page node, the node of
    // level 1.
    if (!candidate) {
        if (treeObject) {
            QTreeWidgetItem* page = current;
            while (page && TMainForm::NodeLevel(page) > 1) page = page->parent();
            tree->setCurrentItem(page);
        }
        return;
    }
    // When the tree's current object is already selected and the current node is not a page node,
    // the tree's focus stays where it is.
    if (!s && TMainForm::NodeLevel(current) != 1) return;
    // The tree node is stored untyped and cast back to the item it was made from.
    auto* node = static_cast<QTreeWidgetItem*>(const_cast<void*>(candidate->TreeNode));
    if (!node) return;
    // Set only for this one change, so the tree's handler keeps the objects' selection instead of
    // resetting it to the node.
    KeepSurfaceSelection = true;
    tree->setCurrentItem(node);
    KeepSurfaceSelection = false;
}
