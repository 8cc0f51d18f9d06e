// The surface's mouse: selecting by click, Ctrl+click and rubber band,
// dragging the selection or a handle on the grid, and the hover cursor.

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "designer/menu_strip.h"
#include "designer/surface_geometry.h"
#include "controls/container_controls.h"
#include "model/globals.h"
#include "player/page_window.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabBar>
#include <utility>

namespace {
// Every object's Selected flag, the root's too.
void setAllSelected(TZxObject& object, bool selected) {
    object.Selected = selected;
    for (auto& child : object.Objects) setAllSelected(*child, selected);
}

// Each top-level object and its subtree, children before their parent.
void visitDragOrder(TZxObject& parent, const std::function<void(TZxObject&)>& visit) {
    for (auto& child : parent.Objects) {
        visitDragOrder(*child, visit);
        visit(*child);
    }
}

// A press on one of a notebook's tabs makes that tab's sheet the shown one.
void showPressedTab(const TZxObject& object, QWidget& page, int x, int y) {
    auto* notebook = dynamic_cast<TZxTabNotebook*>(ObjectControlOf(object));
    if (!notebook) return;
    QTabBar* tabs = notebook->PageControl().tabBar();
    const int tab = tabs->tabAt(tabs->mapFrom(&page, QPoint(x, y)));
    if (tab >= 0) notebook->PageControl().setCurrentIndex(tab);
}

void refreshCached(TEditForm& surface) {
    UseCachedGrid = true;
    surface.DoRefresh();
    UseCachedGrid = false;
}
} // namespace

TEditForm::TSurfacePart TEditForm::PartAt(const QPoint& point) const {
    if (ScrollBox1->isVisibleTo(this) && ScrollBox1->geometry().contains(point)) return TSurfacePart::MenuBar;
    // the page form's status bar is its direct child: its geometry is in
    // surface coordinates
    const auto* status = pageForm_.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (status && status->isVisibleTo(&pageForm_) && status->geometry().contains(point)) return TSurfacePart::StatusBar;
    return TSurfacePart::Page;
}

void TEditForm::Image2Click() {
    if (!MainForm || !MainForm->EditPageMenuBar || !MainForm->UpdateValueEdit()) return;
    if (MainForm->EditPageMenuBar()) MainForm->ShowProperties();
}

void TEditForm::StatusBar1Click() {
    if (!MainForm || !MainForm->EditPageStatusBar || !MainForm->UpdateValueEdit()) return;
    if (MainForm->EditPageStatusBar()) MainForm->ShowProperties();
}

void TEditForm::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // the bars are no part of the page: a press there neither selects nor drags
    pressedPart_ = PartAt(at);
    if (pressedPart_ != TSurfacePart::Page) return;
    Image1MouseDown(e->button(), e->modifiers(), at.x(), at.y());
}

void TEditForm::mouseMoveEvent(QMouseEvent* e) {
    if (pressedPart_ != TSurfacePart::Page && e->buttons() != Qt::NoButton) return;
    Image1MouseMove(e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
}

void TEditForm::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (pressedPart_ != TSurfacePart::Page) {
        // a click: the left button pressed and released on the same bar
        const TSurfacePart pressed = std::exchange(pressedPart_, TSurfacePart::Page);
        if (e->button() != Qt::LeftButton || PartAt(at) != pressed) return;
        if (pressed == TSurfacePart::MenuBar)
            Image2Click();
        else
            StatusBar1Click();
        return;
    }
    Image1MouseUp(e->button(), e->modifiers(), at.x(), at.y());
}

void TEditForm::contextMenuEvent(QContextMenuEvent* e) {
    // the page's popup menu belongs to the page, not to its bars
    if (MainForm && PartAt(e->pos()) == TSurfacePart::Page) MainForm->PopupSurfaceMenu(e->globalPos());
}

void TEditForm::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    if (MainForm) {
        if (!MainForm->UpdateValueEdit()) return;
        if (MainForm->Edit2) MainForm->Edit2->setFocus();
    }
    CancelLeftMouseUp = false;
    if (button == Qt::LeftButton && DoAddZxObject(x, y)) {
        CancelLeftMouseUp = true;
        return;
    }
    GraphicMoved = false;
    MouseDownGraphic = 0;
    MouseDownLocate = -1;
    GraphicLastSelectRect = QRect();
    if (!(modifiers & Qt::ControlModifier)) selectByPress(x, y);
    MouseDownGraphicX = x;
    MouseDownGraphicY = y;
    refreshCached(*this);
}

void TEditForm::selectByPress(int x, int y) {
    // a handle or the body of an object already selected
    forEachInHitOrder([&](TZxObject& o, TZxObject&) {
        if (!o.Selected) return false;
        const int at = GetPointAtZxObject(x, y, o);
        if (at < 0) return false;
        MouseDownLocate = at;
        if (at > 0) {
            MouseDownGraphic = 2;
            MouseDownGraphic_Lastx = x;
            MouseDownGraphic_Lasty = y;
        } else if (o.ObjectType == otTabNotebook) {
            showPressedTab(o, pageForm_, x, y);
        }
        return true;
    });
    if (MouseDownGraphic < 1) {
        // the top-most object under the point, selected or not
        forEachInHitOrder([&](TZxObject& o, TZxObject&) {
            const int at = GetPointAtZxObject(x, y, o);
            if (at < 0) return false;
            MouseDownLocate = at;
            if (o.Selected || at > 0) {
                MouseDownGraphic = 2;
                MouseDownGraphic_Lastx = x;
                MouseDownGraphic_Lasty = y;
            } else {
                o.Selected = true;
                MouseDownGraphic = 1;
            }
            return true;
        });
    }
    if (MouseDownGraphic == 1) {
        // a press on an unselected object selects it alone
        TZxObject* hit = nullptr;
        forEachInHitOrder([&](TZxObject& o, TZxObject&) {
            if (GetPointAtZxObject(x, y, o) >= 0) hit = &o;
            return hit != nullptr;
        });
        setAllSelected(*pageForm_.PanelObject, false);
        if (hit) hit->Selected = true;
        MouseDownGraphic = 2;
        MouseDownGraphic_Lastx = x;
        MouseDownGraphic_Lasty = y;
    }
}

void TEditForm::Image1MouseMove(Qt::KeyboardModifiers, int x, int y) {
    if (MouseDownGraphic > 0) {
        int dx = x - MouseDownGraphic_Lastx, dy = y - MouseDownGraphic_Lasty;
        if (!DragStep(dx, dy, SnapToGrid, GridSizeX, GridSizeY)) return;
        GraphicMoved = true;
        visitDragOrder(*pageForm_.PanelObject, [&](TZxObject& o) { ApplyDragToObject(o, dx, dy); });
        // the remainder stays for the next move
        MouseDownGraphic_Lastx += dx;
        MouseDownGraphic_Lasty += dy;
        refreshCached(*this);
    } else if (MouseDownGraphic == 0) {
        GraphicMoved = true;
        GraphicLastSelectRect = QRect(QPoint(MouseDownGraphicX, MouseDownGraphicY), QPoint(x, y)).normalized();
        update();
    } else {
        int handle = 0;
        forEachInHitOrder([&](TZxObject& o, TZxObject&) {
            if (!o.Selected || o.Locked) return false;
            const int at = GetPointAtZxObject(x, y, o);
            if (at < 0) return false;
            handle = at;
            return true;
        });
        setCursor(HandleCursor(handle));
    }
}

void TEditForm::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    if (CancelLeftMouseUp && button == Qt::LeftButton) {
        CancelLeftMouseUp = false;
        return;
    }
    // a press that was refused (the property grid kept its value) has no release
    if (MouseDownGraphic == -1) return;
    if (MouseDownGraphic != 2) releaseSelection(modifiers, x, y);
    MouseDownGraphic = -1;
    GraphicMoved = false;
    GraphicLastSelectRect = QRect();
    DoSelect();
    refreshCached(*this);
    if (MainForm) MainForm->ShowProperties();
}

void TEditForm::releaseSelection(Qt::KeyboardModifiers modifiers, int x, int y) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    TZxObject& r = *pageForm_.PanelObject;
    TZxObject* decided = nullptr;
    TZxObject* decidedParent = nullptr;
    if (GraphicMoved && MouseDownGraphic == 0) {
        // a band selects top-level objects only
        for (auto it = r.Objects.rbegin(); it != r.Objects.rend(); ++it) {
            TZxObject& o = **it;
            const QRect bounds = ObjectBounds(o);
            if (bounds.intersects(GraphicLastSelectRect)) {
                o.Selected = ctrl ? !o.Selected : true;
                if (!decided) {
                    decided = &o;
                    decidedParent = &r;
                }
            } else {
                o.Selected = false;
            }
        }
    } else {
        forEachInHitOrder([&](TZxObject& o, TZxObject& parent) {
            if (GetPointAtZxObject(x, y, o) < 0) return false;
            decided = &o;
            decidedParent = &parent;
            return true;
        });
        if (!ctrl) setAllSelected(r, false);
        if (decided) decided->Selected = ctrl ? !decided->Selected : true;
    }
    // the selection stays within one container
    if (decidedParent) {
        forEachInHitOrder([&](TZxObject& o, TZxObject& parent) {
            if (&parent != decidedParent) o.Selected = false;
            return false;
        });
    }
    r.Selected = false;
}
