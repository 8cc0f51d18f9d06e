#pragma once
// The Qt half of a designable object: the control that shows an object's
// kind block on a page. A control reads its properties from the record's
// kind block (ApplyProperties) and writes its live state back into them
// before a save (StoreProperties); the block itself stays widget-free.

#include "model/records.h"

#include <QtWidgets/QWidget>
#include <functional>

class QAbstractItemView;

struct TControlContext {
    // The designer's edit mode: controls show design aids (dotted frames,
    // icons of icon-only objects) instead of their run-time look.
    bool DesignLook = false;
};

class TObjectControl {
public:
    using TNotify = std::function<void(QWidget* sender)>;

    virtual ~TObjectControl() = default;
    virtual QWidget* Widget() = 0;
    // Where the object's children are placed (a container's inner area).
    virtual QWidget* ChildParent() { return Widget(); }
    // Shows the kind block's properties; also after a partial load, so that
    // what was read is applied.
    virtual void ApplyProperties() = 0;
    // Writes the control's live state (what the user typed or picked, what
    // methods changed) into the kind block.
    virtual void StoreProperties() {}
    // For a new object (made without a stored block): the defaults that the
    // record and the kind block take from the control, before the
    // properties are shown.
    virtual void TakeNewObjectDefaults() {}
    // After a complete read of the class block (not after a failed one):
    // the steps that need all of it, such as building a view's images.
    virtual void BlockLoaded() {}
    // After the factory gave the control its stored or first bounds, which a
    // hidden control learns of only once it is shown: a size that follows
    // its content fits itself to them here.
    virtual void BoundsApplied() {}
    // A container that places a child control itself (a notebook's sheets)
    // takes it here and returns true; the factory then gives it no bounds or
    // alignment.
    virtual bool AdoptChild(TObjectControl& child) { return false; }
    // After the object's children are read.
    virtual void ChildrenLoaded() {}
    // False for objects that exist only on the design surface.
    virtual bool ShownAtRunTime() const { return true; }

    // The record this control shows; set by the factory, never changed.
    TZxObject* ZxObject = nullptr;
    bool DesignLook = false;
    TNotify OnMouseEnter;
    TNotify OnMouseLeave;
    // The control's own change notification, where the kind has one.
    TNotify OnChange;

protected:
    template <typename Block> Block& Properties() const { return static_cast<Block&>(*ZxObject->Properties); }
    // Whether the control has its record's kind block to read yet.
    bool hasBlock() const { return ZxObject && ZxObject->Properties; }
};

// The control of a record, when it has one.
TObjectControl* ObjectControlOf(const TZxObject& object);
// The record of a designable control; none for no component or any other.
TZxObject* GetZxObjectFromControl(const QObject* component);

// Mixes the object protocol into a Qt widget class: the mouse-enter and
// mouse-leave notifications after the widget's own handling.
template <typename Base> class TZxWidget : public Base, public TObjectControl {
public:
    using Base::Base;
    QWidget* Widget() override { return this; }

protected:
    void enterEvent(QEnterEvent* e) override {
        Base::enterEvent(e);
        if (OnMouseEnter) OnMouseEnter(this);
    }
    void leaveEvent(QEvent* e) override {
        Base::leaveEvent(e);
        if (OnMouseLeave) OnMouseLeave(this);
    }
    void notifyChange() {
        if (OnChange) OnChange(this);
    }
};

// The Qt cursor shape of a stored cursor number (0, the default, and numbers
// without a shape give the arrow).
Qt::CursorShape CursorShapeOf(int cursor);

// Cursor number of the arrow.
constexpr int16_t crArrow = -2;

// Shows a stored cursor over the control, also over the inner widgets that
// take the mouse in its place (a text area's viewport, a spin box's edit).
// Cursor 0 leaves the control's own cursors.
void ApplyCursor(QWidget& widget, int cursor);

// Sets a widget's font and text colour from a stored font.
void ApplyFont(QWidget& widget, const TFont& font);
// Sets a widget's background colour (the palette's base and window roles).
void ApplyBackground(QWidget& widget, TColor color);
// Both at once, with a single palette change.
void ApplyFontAndBackground(QWidget& widget, const TFont& font, TColor color);
// HideSelection: a view or text without the focus shows its selection as
// plain text; otherwise the selection stays marked.
void ApplyHideSelection(QWidget& widget, bool hide);

// A list box scrolls only up and down: an item wider than the box is cut
// at its edge, with no horizontal scroll bar and no ellipsis.
void CutWideItems(QAbstractItemView& list);

// A drop-down box is one line tall, as its font makes it, whatever height
// the record gives it.
void KeepOneLine(QWidget& box);

// AutoSize: the control keeps the size its content asks for on the sides
// that size gives (a side below 0 stays free); without AutoSize it takes
// any size.
void KeepAutoSize(QWidget& control, bool autoSize, QSize size);
// AutoSize of a one-line text box: as tall as its font and frame make it.
// The boxes call it again on every font change (a command's at run time
// too), so the height follows the font shown.
void KeepAutoHeight(QWidget& box, bool autoSize);

// The dotted frame that shape-less objects draw around themselves in the designer.
void DrawDesignFrame(QWidget& widget);
