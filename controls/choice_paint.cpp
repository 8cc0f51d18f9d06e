/*
 * Draws a check box or radio button without the style's own control painting. It builds a button
 * style option with exactly one check-state flag, then draws the style's indicator at the left or
 * right edge on a palette forced to a white face and a black frame and mark. The caption goes in
 * the width that is left, clipped to it, and gets a focus frame around its text while the button
 * has focus.
 */
#include "controls/choice_paint.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyleOptionFocusRect>

namespace {
constexpr int kChoiceCaptionGap = 4;  // between the box and its caption
}  // namespace

void PaintChoiceButton(QAbstractButton& button, const TChoiceLook& look) {
    QPainter painter(&button);
    QStyle* style = button.style();
    QStyleOptionButton option;
    option.initFrom(&button);
    // The box's side comes only from look.CaptionLeft, not from the widget's layout direction.
    option.direction = Qt::LeftToRight;
    const auto* check = qobject_cast<QCheckBox*>(&button);
    // Only a QCheckBox has a third state; a radio button maps isChecked to Checked or Unchecked.
    const Qt::CheckState state = check ? check->checkState() : (button.isChecked() ? Qt::Checked : Qt::Unchecked);
    // initFrom can leave check flags set; they are cleared so exactly one of On, NoChange or Off
    // remains.
    option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    option.state |= state == Qt::Checked ? QStyle::State_On
                    : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                    : QStyle::State_Off;
    if (button.isDown()) option.state |= QStyle::State_Sunken;

    // the box: white face, dark frame and mark, whatever the control's colours
    const int w = style->pixelMetric(look.Radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                     &option, &button);
    const int h = style->pixelMetric(look.Radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight,
                                     &option, &button);
    const QRect r = button.rect();
    // With the caption on the left the box ends on the control's last pixel: for a 100-pixel
    // control and w 13, it runs from x 87 to 99.
    const int boxLeft = look.CaptionLeft ? r.right() - w + 1 : r.left();
    QStyleOptionButton box = option;
    box.rect = QRect(boxLeft, r.top() + (r.height() - h) / 2, w, h);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        box.palette.setColor(g, QPalette::Base, Qt::white);
        box.palette.setColor(g, QPalette::Window, Qt::white);
        box.palette.setColor(g, QPalette::Button, Qt::white);
        box.palette.setColor(g, QPalette::Text, Qt::black);
        box.palette.setColor(g, QPalette::WindowText, Qt::black);
    }
    style->drawPrimitive(look.Radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &box,
                         &painter, &button);

    // the caption in the rest, starting at its first letter
    QRect text = look.CaptionLeft ? QRect(r.left(), r.top(), r.width() - w - kChoiceCaptionGap, r.height())
                                  : QRect(r.left() + w + kChoiceCaptionGap, r.top(), r.width() - w - kChoiceCaptionGap, r.height());
    // If the control is no wider than the box plus the gap, only the box is drawn.
    if (text.width() <= 0) return;
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (look.WordWrap) flags |= Qt::TextWordWrap;
    painter.setClipRect(text);
    painter.setFont(button.font());
    painter.setPen(button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                          QPalette::WindowText));
    painter.drawText(text, flags, button.text());
    if (button.hasFocus() && !button.text().isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&button);
        // The focus frame is the text's bounding box inside the text area, one pixel wider on each
        // side.
        focus.rect = painter.boundingRect(text, flags, button.text()).intersected(text).adjusted(-1, 0, 1, 0);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &button);
    }
}
