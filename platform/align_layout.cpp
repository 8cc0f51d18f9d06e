#include "platform/align_layout.h"

#include "platform/align_rects.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kAlignProperty = "quellAlign";

// Aligned by a pass: everything but alNone and alCustom.
bool isPlaced(TAlign a) { return a != alNone && a != alCustom; }

// A direct child the pass places: a widget (not a window of its own) with a
// placing alignment that is not hidden.
bool takesPart(const QWidget* w) { return !w->isWindow() && !w->isHidden() && isPlaced(ControlAlign(w)); }

// With known, the children whose alignment places them (an engine keeps
// that set), so that the others need no look at their alignment.
void alignPass(QWidget* container, const QSet<const QObject*>* known) {
    std::vector<QWidget*> widgets;
    std::vector<TAlignItem> items;
    for (QObject* o : container->children()) {
        if (!o || !o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (known && !known->contains(o)) continue;
        if (!takesPart(w)) continue;
        widgets.push_back(w);
        items.push_back({ControlAlign(w), w->geometry()});
    }
    AlignRects(container->contentsRect(), items);
    for (size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i]->geometry() != items[i].Bounds) widgets[i]->setGeometry(items[i].Bounds);
}

} // namespace

void SetControlAlign(QWidget* control, TAlign align) {
    // An unchanged value sends no property-change event, so no pass either;
    // a control that never had an alignment has none to set.
    if (align == alNone && !control->property(kAlignProperty).isValid()) return;
    control->setProperty(kAlignProperty, int(align));
}

TAlign ControlAlign(const QWidget* control) {
    bool ok = false;
    const int v = control->property(kAlignProperty).toInt(&ok);
    return ok && v >= 0 && v < kAlignCount ? TAlign(v) : alNone;
}

void AlignControls(QWidget* container) {
    TAlignEngine* engine = TAlignEngine::Of(container);
    if (!engine) {
        alignPass(container, nullptr);
        return;
    }
    if (engine->aligning_) return;
    engine->aligning_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{engine->aligning_};
    alignPass(container, &engine->placed_);
}

TAlignEngine* TAlignEngine::Attach(QWidget* container) {
    if (TAlignEngine* existing = Of(container)) return existing;
    auto* engine = new TAlignEngine(container);
    engine->Realign();
    return engine;
}

TAlignEngine* TAlignEngine::Of(const QWidget* container) {
    return container->findChild<TAlignEngine*>(QString(), Qt::FindDirectChildrenOnly);
}

TAlignEngine::TAlignEngine(QWidget* container) : QObject(container), container_(container) {
    container->installEventFilter(this);
    for (QObject* o : container->children())
        if (o->isWidgetType()) {
            o->installEventFilter(this);
            notePlacement(o);
        }
}

TAlignEngine::~TAlignEngine() {
    // Also runs while the container deletes its children; the entries of
    // children already deleted are null then.
    container_->removeEventFilter(this);
    for (QObject* o : container_->children())
        if (o && o->isWidgetType()) o->removeEventFilter(this);
}

void TAlignEngine::DisableAlign() { ++disableCount_; }

void TAlignEngine::EnableAlign() {
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0) Realign();
}

void TAlignEngine::Realign() {
    if (disableCount_ == 0) AlignControls(container_);
}

void TAlignEngine::notePlacement(QObject* child) {
    if (isPlaced(ControlAlign(static_cast<QWidget*>(child))))
        placed_.insert(child);
    else
        placed_.remove(child);
}

void TAlignEngine::requestRealign() {
    // Qt merges LayoutRequest events posted to the same widget.
    QCoreApplication::postEvent(container_, new QEvent(QEvent::LayoutRequest));
}

bool TAlignEngine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_)
        containerEvent(event);
    else if (watched->isWidgetType() && watched->parent() == container_)
        childEvent(static_cast<QWidget*>(watched), event);
    return false;
}

void TAlignEngine::containerEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        Realign();
        break;
    case QEvent::ChildAdded: {
        // The child may still be under construction: watch it now, align it
        // later. static_cast, because qobject_cast is not reliable yet.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            child->installEventFilter(this);
            notePlacement(child);
            requestRealign();
        }
        break;
    }
    case QEvent::ChildRemoved: {
        // A widget being deleted no longer reports itself as one here; what
        // counts is whether it was placed. Removing an unaligned control
        // moves nothing (a page's controls are mostly unaligned and are freed
        // one by one when it closes).
        QObject* child = static_cast<QChildEvent*>(event)->child();
        child->removeEventFilter(this);
        if (placed_.remove(child)) Realign();
        break;
    }
    default:
        break;
    }
}

void TAlignEngine::childEvent(QWidget* child, QEvent* event) {
    switch (event->type()) {
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kAlignProperty) {
            notePlacement(child);
            Realign();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (!child->isWindow() && isPlaced(ControlAlign(child))) Realign();
        break;
    case QEvent::Resize:
        // A resize event without an old size is Qt replaying, at show time, a
        // change made while hidden; the container's show or the child's
        // ShowToParent aligns then, once for all children.
        if (static_cast<QResizeEvent*>(event)->oldSize().isValid() && takesPart(child)) Realign();
        break;
    default:
        break;
    }
}
