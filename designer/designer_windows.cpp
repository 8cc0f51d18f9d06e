#include "designer/designer_windows.h"

// The splash, about, what's-new, progress, new-project, start and picker
// windows are joined here: this is the one place that creates them for the
// main window.
std::unique_ptr<IDesignerWindows> MakeDesignerWindows() { return std::make_unique<IDesignerWindows>(); }
