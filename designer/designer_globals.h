#pragma once
// The designer's own globals: the recent and demo project lists, the height
// of the designer's menu bar and the design surface's hold on the tree
// selection. The grid settings, the settings file names and the clipboard
// formats live with the other globals (model/globals.h).

#include "designer/recent_project.h"

#include <cstdint>

// Recently saved projects, the newest first (settings file, section RECENT).
extern TRecentProjects RecentProjects;
// Demo projects (the read-only ini file beside the executable, section DEMOPROJECTS).
extern TRecentProjects DemoProjects;
// Height in pixels of the designer's own menu bar; the design surface sizes
// the painted menu strip of a page with it.
extern int32_t DesignerMenuHeight;
// Set by the design surface while it moves the tree selection itself: the
// tree's change then keeps the objects' selection.
extern bool KeepSurfaceSelection;

class TPageFormBase;
// The page form holding the page edited in the designer (owned by the main
// window); none while there is no main window. The action editors take the
// names they offer from it.
extern TPageFormBase* ZentrixForm;
