/*
 * Finds the web control that an executor acts on, and draws the bitmap a web image shows on a
 * white background: stretched over the whole area, centred, or at the top-left corner.
 */
#include "catalogue/web_control.h"

#include <QtGui/QPainter>

IWebControl* WebReceiver(const TVariable* slot, TObjectType kind) {
    auto* control = ReceiverAs<IWebControl>(slot);
    // A twin of another kind gives null, as a slot that holds no web control does.
    return control && control->Record().ObjectType == kind ? control : nullptr;
}

QImage DrawWebPicture(const QImage& picture, int width, int height, bool stretch, bool center) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    if (stretch) {
        p.drawImage(QRect(0, 0, width, height), picture);
    } else if (center) {
        // C++ division rounds toward zero, as the placement asks
        p.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    } else {
        p.drawImage(0, 0, picture);
    }
    return bitmap;
}
