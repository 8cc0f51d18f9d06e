#pragma once
// Control alignment on Qt widgets, in the classic control-library manner.
//
// A container's direct child widgets keep absolute bounds, and each may carry
// an alignment (TAlign). An alignment pass starts from the container's
// contents rectangle and takes the aligned children in this order: every
// alTop, then alBottom, alLeft, alRight and last alClient. alTop controls are
// taken by ascending top, alBottom by descending bottom, alLeft by ascending
// left, alRight by descending right; ties go by child order (creation order,
// as changed by raise()/lower()).
//
//   alTop / alBottom   at the top / bottom of the remaining rectangle, its
//                      full width, keeping the control's height; the
//                      remaining rectangle loses that height.
//   alLeft / alRight   likewise at the left / right, full remaining height,
//                      keeping the control's width.
//   alClient           the whole remaining rectangle (several alClient
//                      controls all get the same one).
//   alNone / alCustom  keep their bounds.
//
// Hidden children (explicitly hidden, so not visible to the container) take
// no space and are not moved. A remaining rectangle that has been used up
// gives a width or height of 0, never a negative one; controls keep their own
// height (alTop/alBottom) or width (alLeft/alRight) even when it overflows.
//
// TAlignEngine keeps a container aligned: it re-aligns when the container is
// resized or shown, when an aligned child is removed, and when a child is
// shown, hidden, resized or has its alignment changed. A child that is added
// (while still being constructed) or reparented in is aligned on the
// container's next LayoutRequest, which the engine posts. A control moved from outside without
// a size change keeps the new place until the next pass, which puts it back
// (its new position does count for the order of that pass).
//
// Qt delivers resize events of a widget that is not shown only when it is
// shown; the engine re-aligns on show, so a container that is not yet visible
// is exact once it is shown, or after Realign().

#include "platform/vcl_types.h"

#include <QtCore/QObject>
#include <QtCore/QSet>

class QEvent;
class QWidget;

// The alignment is kept on the control itself (a dynamic property); changing
// it re-aligns the control's container when that has an engine.
void SetControlAlign(QWidget* control, TAlign align);
TAlign ControlAlign(const QWidget* control);

// One alignment pass over the direct child widgets of container, now. Within
// a container that has an engine the pass's own geometry changes do not
// trigger further passes. Ignores the engine's suspension.
void AlignControls(QWidget* container);

class TAlignEngine final : public QObject {
    Q_OBJECT
public:
    // The container's engine, created (and aligning once) on the first call.
    // The container owns it.
    static TAlignEngine* Attach(QWidget* container);
    // The engine attached to container, or nullptr.
    static TAlignEngine* Of(const QWidget* container);

    ~TAlignEngine() override;

    QWidget* Container() const { return container_; }

    // Suspends re-aligning, nestable; the EnableAlign() that ends the last
    // suspension aligns once. Used while a container's children are created.
    void DisableAlign();
    void EnableAlign();
    bool AlignDisabled() const { return disableCount_ > 0; }

    // One pass now, unless suspended.
    void Realign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TAlignEngine(QWidget* container);
    void containerEvent(QEvent* event);
    void childEvent(QWidget* child, QEvent* event);
    void requestRealign();
    // Keeps placed_ in step with a child's alignment.
    void notePlacement(QObject* child);

    friend void AlignControls(QWidget* container);

    QWidget* container_;
    int disableCount_ = 0;
    bool aligning_ = false;
    // The children whose alignment places them (hidden ones too): only their
    // removal can change the layout, and only they are looked at by a pass.
    QSet<const QObject*> placed_;
};
