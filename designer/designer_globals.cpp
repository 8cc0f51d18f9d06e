/*
 * Defines the designer's globals with their start values: no menu height, no held selection and no
 * page form.
 */
#include "designer/designer_globals.h"

TRecentProjects RecentProjects;
TRecentProjects DemoProjects;
int32_t DesignerMenuHeight = 0;
bool KeepSurfaceSelection = false;
TPageFormBase* ZentrixForm = nullptr;
