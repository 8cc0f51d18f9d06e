/*
 * Draws a caption inside a rectangle. The TFont overload turns the font into a QFont and a colour
 * and forwards to the main overload. That overload saves the painter and builds top-aligned flags
 * with ObjectTextFlags. For layouts other than top it measures the text's height, and
 * ObjectTextRect moves the rectangle to place that height. It then clips to the moved rectangle,
 * draws and restores the painter.
 */
#include "model/object_text.h"

#include <QtGui/QPainter>

QRect ObjectTextRect(const QRect& r, int textHeight, TTextLayout layout) {
    // r is kept as left, top, right, bottom with an exclusive right and bottom
    int top = r.top();
    int bottom = r.top() + r.height();
    switch (layout) {
    case tlBottom: top = bottom - textHeight; break;
    case tlCenter: {
        // Example: text 30 tall in a rectangle 20 tall gives d = 5, so the box grows to 30. Text
        // 10 tall in 21 gives d = (10 - 21) / 2 = -5, so the box shrinks to 11 and sits in the
        // middle.
        const int d = (textHeight - (bottom - top)) / 2;
        top -= d;
        bottom += d;
        break;
    }
    default: break;
    }
    return QRect(r.left(), top, r.width(), bottom - top);
}

int ObjectTextFlags(TAlignment alignment, bool wordWrap, bool rightToLeft) {
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    if (wordWrap) flags |= Qt::TextWordWrap;
    // Only the left and right justifications swap. Any alignment that is not taLeftJustify, right
    // included, becomes taLeftJustify.
    if (rightToLeft && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    switch (alignment) {
    case taRightJustify: flags |= Qt::AlignRight; break;
    case taCenter: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    return flags;
}

void DrawObjectText(QPainter& canvas, const QString& text, const TFont& font, TAlignment alignment,
                    TTextLayout layout, bool wordWrap, const QRect& r, bool rightToLeft) {
    DrawObjectText(canvas, text, font.ToQFont(), font.QtColor(), alignment, layout, wordWrap, r, rightToLeft);
}

void DrawObjectText(QPainter& canvas, const QString& text, const QFont& font, const QColor& color,
                    TAlignment alignment, TTextLayout layout, bool wordWrap, const QRect& r, bool rightToLeft) {
    // An empty text returns before the painter is touched, so nothing is saved or clipped.
    if (text.isEmpty()) return;
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(color);
    canvas.setBrush(Qt::NoBrush);
    const int flags = ObjectTextFlags(alignment, wordWrap, rightToLeft);
    int height = 0;
    if (layout != tlTop) {
        // measured in a rectangle of r's width, as tall as the text needs
        const QRect measure(r.left(), r.top(), std::max(r.width(), 0), 1 << 20);
        height = canvas.boundingRect(measure, flags, text).height();
    }
    const QRect target = ObjectTextRect(r, height, layout);
    // The clip is intersected with any clip the caller already set, and restore() removes it
    // again.
    canvas.setClipRect(target, Qt::IntersectClip);
    canvas.drawText(target, flags, text);
    canvas.restore();
}
