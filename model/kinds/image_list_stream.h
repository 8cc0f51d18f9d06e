#pragma once
// The pictures of an image list in its class block: image width, image
// height, the number of pictures, then each picture as a complete bitmap file.
//
// Written form: 24 bits per pixel, BITMAPINFOHEADER (40 bytes), rows bottom
// up, each padded to four bytes, no compression, resolution 0; each picture is
// drawn over a fill of the transparent colour. Read form: any bitmap file
// whose length (from its own file header) fits the bytes that remain; pixels
// of exactly the transparent colour become transparent.

#include "platform/colors.h"
#include "platform/image_list.h"
#include "platform/streams.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

// The largest side of a list's pictures and the most pixels a list holds.
constexpr int kMaxImageListSide = 1024;
constexpr qint64 kMaxImageListPixels = 16 * 1024 * 1024;

void WriteImageListPictures(TStream& s, const TImageList& list, TColor transparent);
// Throws EInvalidData for sizes or bitmaps that cannot be real; pictures read
// before a damaged one stay in the list.
void ReadImageListPictures(TStream& s, TImageList& list, TColor transparent);

// One picture in the written bitmap form, drawn over a fill of the colour.
QByteArray EncodeListBitmap(const QImage& picture, int width, int height, TColor fill);
// The picture with every pixel of exactly the colour made transparent.
QImage MaskedByColor(const QImage& image, TColor transparent);
