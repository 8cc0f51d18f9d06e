#pragma once
// The font of a label or a button as an object variable holds it: a font
// receiver owned by the control, made on the first call and the same object
// afterwards. It reads and changes the font the control's block holds, and
// the control shows each change. Once the control is gone the variable
// reads nil.

#include "catalogue/host.h"
#include "controls/object_control.h"

// The control's font receiver; null when the control has no record.
TFontReceiver* ControlFont(TObjectControl& control);
// The font the block of a label or a button holds; null for other controls.
TFont* ControlBlockFont(TObjectControl& control);
