#pragma once
// The geometry of one alignment pass, in the classic control-library order,
// without widgets: the desktop's align engine (align_layout.h) places widgets
// with it and the web page its objects.
//
// The items are a container's children in child order. alTop items are taken
// by ascending top, then alBottom by descending bottom, alLeft by ascending
// left, alRight by descending right and last alClient; ties go by child
// order. Each takes its side of the remaining rectangle (keeping its height
// or width), alClient the whole of what remains; alNone and alCustom keep
// their bounds. A remaining rectangle used up gives a width or height of 0,
// never a negative one.

#include "platform/vcl_types.h"

#include <QtCore/QRect>
#include <vector>

struct TAlignItem {
    TAlign Align = alNone;
    QRect Bounds;
};

// Places the items within client; Bounds of the aligned ones change.
void AlignRects(const QRect& client, std::vector<TAlignItem>& items);
