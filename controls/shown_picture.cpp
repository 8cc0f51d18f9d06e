/*
 * With the transparent flag set, a bitmap's image has its bottom-left colour masked out.
 */
#include "controls/shown_picture.h"

#include "model/kinds/image_list_stream.h"

QImage ShownPicture(const TPicture& picture, bool transparent) {
    const TGraphic* g = picture.Graphic();
    if (!g || g->Empty()) return {};
    const QImage image = g->Image();
    if (!transparent || g->GraphicClass() != TGraphicClass::Bitmap || image.isNull()) return image;
    const QRgb key = image.pixel(0, image.height() - 1);
    // A key pixel that already has some transparency leaves the image as it is.
    if (qAlpha(key) != 255) return image;
    return MaskedByColor(image, RGB(qRed(key), qGreen(key), qBlue(key)));
}
