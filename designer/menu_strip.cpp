/*
 * Draws a menu's visible items as one row of icons and captions into an offscreen image, which the
 * widget copies to the screen on each repaint. Paint has to be called again whenever the menu or
 * the widget's size changes. Until the first Paint, or while the size is empty, a plain strip in
 * the menu colour is shown. The strip takes no mouse input of its own.
 */
#include "designer/menu_strip.h"

#include "platform/colors.h"
#include "platform/menu_caption.h"
#include "platform/menus.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
constexpr int kBitmapSize = 16;
constexpr int kGap = 5;

// The caption as the strip shows it: as a menu shows it, a blank when
// nothing is left.
QString stripCaption(const QString& caption) {
    const QString text = MenuCaptionText(caption);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}
} // namespace

TMenuStrip::TMenuStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // the surface below decides what a press on the strip does
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMenuStrip::Paint(const TMenuItem* menu) {
    const QSize size = this->size();
    // An empty size drops the image, so paintEvent falls back to a plain fill.
    if (size.isEmpty()) {
        image2_ = QImage();
        update();
        return;
    }
    image2_ = QImage(size, QImage::Format_RGB32);
    image2_.fill(ColorToQColor(clMenu));
    QPainter p(&image2_);
    const int h = size.height();
    p.setPen(Qt::white);
    // A white line along the bottom row marks the strip's lower edge.
    p.drawLine(0, h - 1, size.width() - 1, h - 1);
    // the system's menu font
    p.setFont(QApplication::font("QMenuBar"));
    p.setPen(ColorToQColor(clMenuText));
    const QFontMetrics metrics(p.font());
    int x = 0;
    // Items run left to right: an optional 16-pixel bitmap, a 5-pixel gap, the caption, then
    // another gap. An item with a bitmap and a 40-pixel caption takes 16+5+40+5 = 66 pixels.
    for (int i = 0; menu && i < menu->Count(); ++i) {
        const TMenuItem& item = menu->Items(i);
        if (!item.Visible) continue;
        if (item.HasBitmap()) {
            p.drawImage(QRect(x, (h - kBitmapSize) / 2, kBitmapSize, kBitmapSize), item.Bitmap->Image());
            x += kBitmapSize;
        }
        x += kGap;
        const QString text = stripCaption(item.Caption);
        // The baseline is placed so that the font's height sits centred in the strip.
        p.drawText(QPoint(x, (h - metrics.height()) / 2 + metrics.ascent()), text);
        x += metrics.horizontalAdvance(text) + kGap;
    }
    p.end();
    update();
}

void TMenuStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image2_.isNull())
        p.fillRect(rect(), ColorToQColor(clMenu));
    else
        p.drawImage(0, 0, image2_);
}
