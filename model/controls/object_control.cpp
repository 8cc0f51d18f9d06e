/*
 * Helpers shared by the controls: finding a record's control, setting a font or background colour
 * through the widget's palette, and drawing the dotted frame shown at design time.
 */
#include "model/controls/object_control.h"

#include "model/gradients.h"

#include <QtGui/QPainter>

TObjectControl* ObjectControlOf(const TZxObject& object) {
    // Null when the record's stored widget is not a TObjectControl.
    return dynamic_cast<TObjectControl*>(object.ObjectControl.data());
}

void ApplyFont(QWidget& widget, const TFont& font) {
    widget.setFont(font.ToQFont());
    QPalette p = widget.palette();
    const QColor c = font.QtColor();
    // The font colour is set for the Text, WindowText and ButtonText roles, so it covers edits,
    // labels and buttons alike.
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    widget.setPalette(p);
}

void ApplyBackground(QWidget& widget, TColor color) {
    QPalette p = widget.palette();
    const QColor c = ColorToQColor(color);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    widget.setPalette(p);
    // With clNone the widget does not fill its background, and its parent shows through.
    widget.setAutoFillBackground(color != clNone);
}

void DrawDesignFrame(QWidget& widget) {
    QPainter painter(&widget);
    QPen pen(ColorToQColor(DesignFrameColor()));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so the frame's right and bottom edges stay inside: a
    // 100x20 widget gets a frame from (0,0) to (99,19).
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}
