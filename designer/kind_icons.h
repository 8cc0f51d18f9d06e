#pragma once
// The designer's own pictures of object kinds and project kinds, painted in
// code: one glyph per object kind for the palette (and any list that shows
// kinds), and one picture per project kind for the new-project and start
// dialogs.

#include "model/types.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

// The glyph of an object kind, size x size pixels (drawn on a 24-unit grid
// and scaled); transparent outside the drawing.
QPixmap ObjectKindPixmap(TObjectType kind, int size);

// The icon of a project kind by its icon number (0 desktop with list
// syntax, 1 desktop with script syntax, 2 web with list syntax, 3 web with
// script syntax, 4 CD menu with list syntax, 5 CD menu with script syntax),
// size x size pixels; a null pixmap for any other number.
QPixmap ProjectKindPixmap(int icon, int size = 32);

// The product's own mark: the icon of the designer's windows when the
// application has none.
QIcon ProductIcon();
