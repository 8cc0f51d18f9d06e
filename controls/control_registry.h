#pragma once
// The control factory of the kinds: one line per kind in control_registry.cpp.

#include "controls/object_control.h"

// Creates the control of the record's kind under parent, linked to the
// record; null for a kind whose control is not available in this build.
TObjectControl* CreateKindControl(TZxObject& object, QWidget* parent, const TControlContext& context);
