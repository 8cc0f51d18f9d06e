#include "platform/font.h"

#include <cstdlib>

QFont TFont::ToQFont() const {
    QFont f(Name);
    // A negative size is a pixel height, as the original control library reads it.
    if (Size > 0)
        f.setPointSize(Size);
    else if (Size < 0)
        f.setPixelSize(std::abs(Size));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    return f;
}
