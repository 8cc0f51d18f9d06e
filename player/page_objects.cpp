// The object event handlers of the page window: the hooking of each new
// control's events by its kind, and the handlers that run the object's
// action lists, including the dragging of the window by a MoveHandle object.

#include "controls/fading_controls.h"
#include "controls/panel_control.h"
#include "controls/slide_show_control.h"
#include "controls/text_button_controls.h"
#include "controls/timer_image_list_controls.h"
#include "controls/view_controls.h"
#include "model/globals.h"
#include "model/kinds/views.h"
#include "player/custom_events.h"
#include "player/interpreter.h"
#include "player/page_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <utility>

namespace {
// Mouse events of a control and of the inner widgets that take the mouse in
// its place (a scroll area's viewport, a spin box's or combo box's edit),
// reported to the page window in the control's coordinates, in the classic
// order: a press is a mouse down; a release inside the control after a press
// is a click, then a mouse up; a double click (which takes the place of the
// second press) is a double click, then a mouse down, and its release raises
// no second click. Buttons report their clicks through their own signal (it
// also covers the keyboard, and a button clicks again on the release of a
// double click); their release is handed to the button first, so that its
// click still comes before the mouse up.
class TMouseHook final : public QObject {
public:
    TMouseHook(TZentrixForm& form, TZxObject& object, QWidget& control, TObjectEvents events,
               QAbstractButton* button, bool hover)
        : QObject(&control), form_(form), object_(object), control_(control), events_(events), button_(button),
          hover_(hover) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (hover_ && watched == &control_) {
            if (type == QEvent::Enter && events_.Enter) form_.ObjectMouseEnter(object_);
            if (type == QEvent::Leave && events_.Leave) form_.ObjectMouseLeave(object_);
        }
        if (forwarding_ ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
             type != QEvent::MouseButtonDblClick))
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        auto* from = qobject_cast<QWidget*>(watched);
        // an event that an inner widget saw and left to the control was
        // reported already
        if (from == &control_ && coveredByInner(me->position().toPoint())) return false;
        const QPoint pos = from && from != &control_ ? from->mapTo(&control_, me->position().toPoint())
                                                      : me->position().toPoint();
        const bool left = me->button() == Qt::LeftButton;
        switch (type) {
        case QEvent::MouseButtonPress:
            if (left) pressed_ = true;
            if (events_.Mouse) form_.ObjectMouseDown(object_, me->button(), me->modifiers(), pos);
            break;
        case QEvent::MouseButtonDblClick:
            if (left) pressed_ = false;
            // a disabled control raises no double click, as it raises no click
            if (events_.DblClick && left && control_.isEnabled()) {
                const QPointer<TMouseHook> alive(this);
                form_.ObjectDblClick(object_);
                if (!alive) return true;
            }
            if (events_.Mouse) form_.ObjectMouseDown(object_, me->button(), me->modifiers(), pos);
            break;
        case QEvent::MouseButtonRelease: {
            const bool click = left && pressed_;
            if (left) pressed_ = false;
            // the click's actions may close the page and free the control
            // with this hook: nothing of either is touched after that
            const QPointer<TMouseHook> alive(this);
            bool consumed = false;
            if (button_ && watched == button_) {
                // the button clicks (and runs its click actions) now
                forwarding_ = true;
                QCoreApplication::sendEvent(button_, e);
                // delivered (and passed on to the parents) once: no more
                e->accept();
                if (!alive) return true;
                forwarding_ = false;
                consumed = true;
            } else if (click && events_.Click && control_.isEnabled() && control_.rect().contains(pos)) {
                // a disabled control raises no click
                form_.ObjectClick(object_);
                if (!alive) return true;
            }
            if (events_.Mouse) form_.ObjectMouseUp(object_, me->button(), me->modifiers(), pos);
            return consumed;
        }
        case QEvent::MouseMove:
            if (events_.Mouse) form_.ObjectMouseMove(object_, me->buttons(), me->modifiers(), pos);
            break;
        default: break;
        }
        return false;
    }

public:
    QList<QWidget*> Inner;

private:
    bool coveredByInner(QPoint pos) const {
        QWidget* at = control_.childAt(pos);
        for (QWidget* inner : Inner)
            if (at && (at == inner || inner->isAncestorOf(at))) return true;
        return false;
    }

    TZentrixForm& form_;
    TZxObject& object_;
    QWidget& control_;
    TObjectEvents events_;
    QAbstractButton* button_;
    bool hover_;
    bool pressed_ = false;
    bool forwarding_ = false;
};

// The inner widgets that receive the mouse instead of the control itself.
QList<QWidget*> InnerMouseTargets(QWidget* w) {
    QList<QWidget*> targets;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) targets << area->viewport();
    if (qobject_cast<QAbstractSpinBox*>(w))
        if (auto* edit = w->findChild<QLineEdit*>()) targets << edit;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        if (combo->lineEdit()) targets << combo->lineEdit();
    // a calendar's days are a table view inside it
    if (auto* calendar = qobject_cast<QCalendarWidget*>(w))
        if (auto* days = calendar->findChild<QAbstractItemView*>()) targets << days->viewport();
    if (auto* list = dynamic_cast<TZxListView*>(w))
        for (QAbstractItemView* view : list->ItemViews()) targets << view->viewport();
    return targets;
}
} // namespace

void TZentrixForm::hookControl(TObjectControl& control) {
    TZxObject& object = *control.ZxObject;
    if (object.PopupMenu && object.PopupMenu->Count() > 0) AttachPopupMenu(object);
    const TObjectEvents events = ObjectEventsOf(object.ObjectType);
    if (events.Enter) control.OnMouseEnter = [this, &object](QWidget*) { ObjectMouseEnter(object); };
    if (events.Leave) control.OnMouseLeave = [this, &object](QWidget*) { ObjectMouseLeave(object); };
    if (events.Change) control.OnChange = [this, &object](QWidget*) { ObjectChange(object); };
    // each kind has its own control class: only the kind's own casts are
    // tried (a cast across the control classes is slow beside the rest)
    const TObjectType kind = object.ObjectType;
    if (auto* fading = events.FadeOver ? dynamic_cast<TFadingPart*>(&control) : nullptr)
        fading->OnFadeOver = [this, &object](QWidget*) { ObjectFadeOver(object); };
    if (auto* timer = kind == otTimer ? dynamic_cast<TZxTimer*>(&control) : nullptr) timer->OnTimer = [this, &object](QWidget*) { TimerTimer(object); };
    if (auto* list = kind == otImageList ? dynamic_cast<TZxImageList*>(&control) : nullptr) {
        // a click on the tray icon is a click on the object
        list->OnClick = [this, &object](QWidget*) { ObjectClick(object); };
        list->OnDblClick = [this, &object](QWidget*) { ObjectDblClick(object); };
        list->OnMouseDown = [this, &object](QWidget*) { ObjectMouseDown(object, Qt::LeftButton, {}, QPoint()); };
        list->OnMouseUp = [this, &object](QWidget*) { ObjectMouseUp(object, Qt::LeftButton, {}, QPoint()); };
        list->OnContextMenu = [this, &object](QPoint pos) { PopupObjectMenu(object, pos); };
        // the stored tray icon appears once its events are hooked
        list->RunTrayStep();
    }
    if (auto* list = kind == otListView ? dynamic_cast<TZxListView*>(&control) : nullptr) {
        control.OnChange = [this, &object](QWidget*) { ListViewChange(object); };
        list->OnKeyDown = [this, &object](int key) { ListViewKeyDown(object, key); };
    }
    if (kind == otTreeView && dynamic_cast<TZxTreeView*>(&control)) control.OnChange = [this, &object](QWidget*) { TreeViewChange(object); };
    if (auto* panel = kind == otPanel ? dynamic_cast<TZxPanel*>(&control) : nullptr) {
        // the panel's face is painted by an inner control: it reports itself
        if (events.Click) panel->OnClick = [this, &object](QWidget*) { ObjectClick(object); };
        if (events.DblClick) panel->OnDblClick = [this, &object](QWidget*) { ObjectDblClick(object); };
        if (events.Mouse) {
            panel->OnMouseDown = [this, &object](QWidget*, const TMouseState& m) {
                ObjectMouseDown(object, m.Button, m.Modifiers, m.Pos);
            };
            panel->OnMouseMove = [this, &object](QWidget*, const TMouseState& m) {
                ObjectMouseMove(object, m.Buttons, m.Modifiers, m.Pos);
            };
            panel->OnMouseUp = [this, &object](QWidget*, const TMouseState& m) {
                ObjectMouseUp(object, m.Button, m.Modifiers, m.Pos);
            };
        }
        return;
    }
    QWidget* w = control.Widget();
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button && events.Click) connect(button, &QAbstractButton::clicked, this, [this, &object] { ObjectClick(object); });
    // the simple text has no enter and leave notifications of its own
    const bool hover = kind == otSimpleText && dynamic_cast<TZxSimpleText*>(&control) != nullptr;
    auto* hook = new TMouseHook(*this, object, *w, events, button, hover);  // goes with the control
    hook->Inner = InnerMouseTargets(w);
    w->installEventFilter(hook);
    for (QWidget* target : hook->Inner) target->installEventFilter(hook);
}

void TZentrixForm::ObjectClick(TZxObject& o) {
    runEvent(o.OnClickActions);
    // a page that closes on any key or click closes after the click's own
    // actions; in a designer test run a click on the page itself does too
    if (AnyKeyClose || (IsDesigner && IsTestRun && &o == PanelObject.get())) StartDeferredClose(10);
}

void TZentrixForm::ObjectDblClick(TZxObject& o) {
    // the record may go with the page its actions left
    QPointer<TZentrixForm> alive(this);
    QPointer<QObject> control(o.ObjectControl.data());
    runEvent(o.OnDblClickActions);
    if (alive && control && o.ObjectType == otListView) selectLinkedTreeNode(o);
}

namespace {
bool ControlEnabled(const TZxObject& o) {
    auto* w = qobject_cast<QWidget*>(o.ObjectControl.data());
    return w && w->isEnabled();
}

// The fade of a fading object's control; none for the other kinds.
TFadingPart* FadingPartOf(const TZxObject& o) { return dynamic_cast<TFadingPart*>(ObjectControlOf(o)); }

// The label and text take their mouse alphas from the page form; the image
// kinds take theirs on enter and leave themselves.
bool IsTextFadingKind(const TZxObject& o) { return o.ObjectType == otLabel || o.ObjectType == otText; }

// The control of a record, held so that a handler sees whether the actions
// it ran have freed it (a page closed, the object made again).
QPointer<QWidget> Guarded(const TZxObject& o) { return QPointer<QWidget>(qobject_cast<QWidget*>(o.ObjectControl.data())); }
} // namespace

void TZentrixForm::ObjectMouseEnter(TZxObject& o) {
    if (!ControlEnabled(o)) return;
    if (TFadingPart* fading = FadingPartOf(o)) {
        fading->IsMouseOver = true;
        if (IsTextFadingKind(o) && fading->FadeParam.MouseAlphaEnabled) fading->SetAlpha(fading->FadeParam.MouseOverAlpha);
    }
    runEvent(o.OnEnterActions);
}

void TZentrixForm::ObjectMouseLeave(TZxObject& o) {
    if (TFadingPart* fading = FadingPartOf(o)) {
        fading->IsMouseOver = false;
        if (IsTextFadingKind(o) && fading->FadeParam.MouseAlphaEnabled) fading->SetAlpha(fading->FadeParam.NormalAlpha);
    }
    if (ControlEnabled(o)) runEvent(o.OnLeaveActions);
}

void TZentrixForm::ObjectMouseDown(TZxObject& o, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
    if (button != Qt::LeftButton) return;
    MoveX = pos.x();
    MoveY = pos.y();
    if (!ControlEnabled(o)) return;
    const QPointer<QWidget> control = Guarded(o);
    runEvent(o.OnMouseDownActions);
    if (!control) return;
    if (auto* fading = dynamic_cast<TFadingPart*>(dynamic_cast<TObjectControl*>(control.data())))
        if (fading->FadeParam.MouseAlphaEnabled) fading->SetAlpha(fading->FadeParam.MouseDownAlpha);
}

void TZentrixForm::ObjectMouseMove(TZxObject& o, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos) {
    if (buttons != Qt::LeftButton || modifiers != Qt::NoModifier || !o.MoveHandle) return;
    // the object moves with the window, so the point under the mouse stays
    // where it was pressed
    move(x() + pos.x() - MoveX, y() + pos.y() - MoveY);
}

void TZentrixForm::ObjectMouseUp(TZxObject& o, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
    if (button != Qt::LeftButton) return;
    const QPointer<QWidget> control = Guarded(o);
    runEvent(o.OnMouseUpActions);
    if (!control) return;
    if (auto* fading = dynamic_cast<TFadingPart*>(dynamic_cast<TObjectControl*>(control.data())))
        if (fading->FadeParam.MouseAlphaEnabled && fading->IsMouseOver) fading->SetAlpha(fading->FadeParam.MouseOverAlpha);
}

void TZentrixForm::ObjectFadeOver(TZxObject& o) {
    TFadingPart* fading = FadingPartOf(o);
    // the fade button holds nothing back
    if (!fading || o.ObjectType == otFadeButton) return;
    // the flags are cleared before the content is put in place, so that a
    // picture that cannot be read is not tried again at the next fade
    TFadePending pending = std::exchange(fading->Pending, TFadePending());
    const auto showText = [&] {
        if (pending.ShowText && fading->ShowPendingText) fading->ShowPendingText(pending.ShowTextString);
    };
    RunGuarded([&] {
        switch (o.ObjectType) {
        case otLabel:
        case otText:
        case otBalloon:
        case otNote: showText(); break;
        case otShape: {
            auto& shape = dynamic_cast<TZxShape&>(*fading);
            showText();
            if (pending.LoadFile) shape.BuildImage();
            if (pending.ChangePicture) shape.SetPicture(pending.PictureForChange);
            break;
        }
        case otSlideShow: {
            auto& show = dynamic_cast<TZxSlideShow&>(*fading);
            showText();
            if (pending.LoadFile) {
                // the "OnChange" actions may free the control: nothing of it is touched after them
                const QPointer<QWidget> control(&show);
                show.LoadPicture(pending.LoadFileName, false);
                ObjectChange(o);
                if (!control) return;
            }
            if (pending.ChangePicture) show.SetPicture(pending.PictureForChange);
            break;
        }
        default: break;
        }
    });
}

void TZentrixForm::TimerTimer(TZxObject& object) {
    // in the designer only a preview's own objects: the hidden edited page
    // keeps still while a preview runs
    if (IsDesigner && !IsPreview) return;
    if (TZxActionsGroup* group = CustomEventsOf(&object))
        if (TZxActions* list = FindActionsInGroup(*group, QStringLiteral("OnTimer"))) runEvent(*list);
}

void TZentrixForm::ObjectChange(TZxObject& object) {
    // in the designer only a preview fires custom events
    if (IsDesigner && !IsPreview) return;
    // the object's "OnChange" custom event runs like any other event list
    if (TZxActionsGroup* group = CustomEventsOf(&object))
        if (TZxActions* list = FindActionsInGroup(*group, QStringLiteral("OnChange"))) runEvent(*list);
}

void TZentrixForm::ListViewChange(TZxObject& object) {
    ObjectChange(object);
    auto* list = dynamic_cast<TZxListView*>(ObjectControlOf(object));
    if (!list) return;
    TViewEntry* item = list->Selected();
    if (!item) {
        list->LastItem = nullptr;
        return;
    }
    if (item == list->LastItem) return;
    list->LastItem = item;
    if (IsDesigner && !IsTestRun) return;
    runSelectActions(item->Record.OnSelectActions);
}

void TZentrixForm::TreeViewChange(TZxObject& object) {
    QPointer<TZxTreeView> alive(dynamic_cast<TZxTreeView*>(ObjectControlOf(object)));
    ObjectChange(object);
    if ((IsDesigner && !IsTestRun) || !alive) return;
    TZxTreeView* tree = alive.data();
    const auto& block = static_cast<const TZxTreeViewBlock&>(*object.Properties);
    if (!block.AssociatedListView.isEmpty()) {
        TZxObject* target = GetZxObjectFromName(block.AssociatedListView);
        if (auto* list = target && target->ObjectType == otListView ? dynamic_cast<TZxListView*>(ObjectControlOf(*target))
                                                                     : nullptr) {
            // filled without its change event
            TObjectControl::TNotify onChange = std::move(list->OnChange);
            list->OnChange = nullptr;
            tree->BuildListView(*list);
            list->LastItem = nullptr;
            list->OnChange = std::move(onChange);
        }
    }
    if (CancelTreeViewEvent) return;
    TViewEntry* node = tree->SelectedNode();
    if (node && node->Node && node->Node->isSelected()) runSelectActions(node->Record.OnSelectActions);
}

void TZentrixForm::runSelectActions(const TZxActions& actions) {
    // the entry may go away while its actions run (a "Clear" among them):
    // they run from a copy, which lives for this selection only
    TZxActions copy = actions;
    runEvent(copy);
    ClearActions(copy);
}

void TZentrixForm::ListViewKeyDown(TZxObject& object, int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) selectLinkedTreeNode(object);
}

void TZentrixForm::selectLinkedTreeNode(TZxObject& object) {
    // done after the event's own handling, which may still change the
    // selection (the view sees a double click after the page form); the
    // node's tree then fills this list again
    QPointer<TZxListView> list(dynamic_cast<TZxListView*>(ObjectControlOf(object)));
    if (!list) return;
    QTimer::singleShot(0, this, [list] {
        TViewEntry* item = list ? list->Selected() : nullptr;
        TViewEntry* node = item ? item->TreeNode.data() : nullptr;
        if (!node || !node->Node) return;
        if (auto* tree = dynamic_cast<TZxTreeView*>(node->parent())) tree->setCurrentItem(node->Node);
    });
}
