#pragma once
// The designer's shared small image list: numbered 16 x 16 icons of the
// project kinds, pages and object kinds, drawn here. The project tree, the
// palette and the editors pick icons by these numbers.

#include "model/types.h"

#include <QtGui/QIcon>
#include <map>

constexpr int kPageImage = 2;
constexpr int kChangedPageImage = 3;

// The icon number of an object kind; -1 (no icon) for a value outside the kinds.
int GetObjectImageIndex(int kind);
// The icon number of the open project by its kind, its syntax and whether it
// has unsaved project-level changes.
int ProjectImageIndex(bool changed);
// Draws the icon of a number; an empty icon for a number without one.
QIcon DrawDesignerImage(int index);

// The image list of the main window: each icon drawn once, on first use.
class TDesignerImageList {
public:
    QIcon Icon(int index);

private:
    std::map<int, QIcon> icons_;
};
