#pragma once
// A picture as the controls draw it, transparent or not.

#include "platform/graphics.h"

#include <QtGui/QImage>

// The picture's image; with transparent set, a bitmap loses the colour of
// its bottom-left pixel (the other graphic classes carry their own
// transparency). Empty for no picture.
QImage ShownPicture(const TPicture& picture, bool transparent);
