#pragma once
// A stored left/right/centre alignment as Qt's horizontal alignment flag.

#include "platform/menus.h"

#include <QtCore/Qt>

inline Qt::Alignment HorizontalAlignment(TAlignment a) {
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}
