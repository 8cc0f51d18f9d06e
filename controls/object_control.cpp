/*
 * Helpers that carry an object's stored look onto its Qt widget. ObjectControlOf and
 * GetZxObjectFromControl go between a record and its control by dynamic_cast. The font and colour
 * helpers each edit a copy of the widget's palette and set it back once. The size helpers turn
 * AutoSize into minimum and maximum sizes, and DrawDesignFrame paints the designer's dotted
 * outline.
 */
#include "controls/object_control.h"

#include "model/gradients.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QLineEdit>

// Null when the record has no control, or when its control is not a TObjectControl.
TObjectControl* ObjectControlOf(const TZxObject& object) {
    return dynamic_cast<TObjectControl*>(object.ObjectControl.data());
}

Qt::CursorShape CursorShapeOf(int cursor) {
    switch (cursor) {
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;
    case -12: return Qt::DragCopyCursor;
    case -13: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -16: return Qt::DragCopyCursor;
    case -17: return Qt::BusyCursor;
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// The shape is also set on a scroll area's viewport and on a spin box's inner line edit, since the
// mouse is over those widgets rather than the outer one.
void ApplyCursor(QWidget& widget, int cursor) {
    if (cursor == 0) return;
    const QCursor shape(CursorShapeOf(cursor));
    widget.setCursor(shape);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) area->viewport()->setCursor(shape);
    if (qobject_cast<QAbstractSpinBox*>(&widget))
        if (auto* edit = widget.findChild<QLineEdit*>()) edit->setCursor(shape);
}

// A null component, or any QObject that is not a TObjectControl, fails the cast and gives null.
TZxObject* GetZxObjectFromControl(const QObject* component) {
    const auto* control = dynamic_cast<const TObjectControl*>(component);
    return control ? control->ZxObject : nullptr;
}

namespace {
// The font colour goes to the enabled look only (the active and inactive
// groups): a disabled control shows the style's disabled text colour.
void setTextColors(QPalette& p, const QColor& c) {
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(g, r, c);
}

void setBackColors(QPalette& p, const QColor& c) {
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
}
} // namespace

void ApplyFont(QWidget& widget, const TFont& font) {
    widget.setFont(font.ToQFont());
    QPalette p = widget.palette();
    setTextColors(p, font.QtColor());
    widget.setPalette(p);
}

// With clNone, background filling is turned off, so the widget paints no background of its own.
void ApplyBackground(QWidget& widget, TColor color) {
    QPalette p = widget.palette();
    setBackColors(p, ColorToQColor(color));
    widget.setPalette(p);
    widget.setAutoFillBackground(color != clNone);
}

void ApplyFontAndBackground(QWidget& widget, const TFont& font, TColor color) {
    widget.setFont(font.ToQFont());
    // one palette change for both: each change goes through the whole
    // widget and its parts
    QPalette p = widget.palette();
    setTextColors(p, font.QtColor());
    setBackColors(p, ColorToQColor(color));
    widget.setPalette(p);
    widget.setAutoFillBackground(color != clNone);
}

// Only the inactive group changes. With hide, an unfocused selection takes the active base and
// text colours and looks like plain text; without it, the selection keeps the active highlight
// colours.
void ApplyHideSelection(QWidget& widget, bool hide) {
    QPalette p = widget.palette();
    const QColor highlight = p.color(QPalette::Active, hide ? QPalette::Base : QPalette::Highlight);
    const QColor text = p.color(QPalette::Active, hide ? QPalette::Text : QPalette::HighlightedText);
    p.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    widget.setPalette(p);
}

void CutWideItems(QAbstractItemView& list) {
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setTextElideMode(Qt::ElideNone);
}

// The height is fixed at the size hint, so any height from the record is overridden.
void KeepOneLine(QWidget& box) { box.setFixedHeight(box.sizeHint().height()); }

// A side below 0, or any side without AutoSize, gets limits of 1 to QWIDGETSIZE_MAX. For example,
// autoSize with (-1, 21) gives a free width and a height fixed at 21, and a 0 side is raised to 1.
void KeepAutoSize(QWidget& control, bool autoSize, QSize size) {
    const int w = autoSize && size.width() >= 0 ? std::max(size.width(), 1) : -1;
    const int h = autoSize && size.height() >= 0 ? std::max(size.height(), 1) : -1;
    control.setMinimumSize(w >= 0 ? w : 1, h >= 0 ? h : 1);
    control.setMaximumSize(w >= 0 ? w : QWIDGETSIZE_MAX, h >= 0 ? h : QWIDGETSIZE_MAX);
}

void KeepAutoHeight(QWidget& box, bool autoSize) { KeepAutoSize(box, autoSize, QSize(-1, box.sizeHint().height())); }

void DrawDesignFrame(QWidget& widget) {
    QPainter painter(&widget);
    QPen pen(ColorToQColor(DesignFrameColor()));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is one pixel smaller on the right and bottom, so the one-pixel pen stays
    // inside the widget.
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}
