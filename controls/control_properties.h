#pragma once
// What the object property commands do to a live control of a desktop page:
// the stored field of its block takes the value (so a save keeps it) and the
// control shows it. Which kinds each command acts on is decided by
// PropertyCommandActsOn (model/property_commands.h); these do nothing for
// any other kind.

#include "controls/object_control.h"
#include "platform/colors.h"
#include "platform/font.h"

class TPicture;

void SetControlEnabled(TObjectControl& control, bool enabled);
void SetControlFont(TObjectControl& control, const TFont& font);
void SetControlColor(TObjectControl& control, TColor color);
void SetControlText(TObjectControl& control, const QString& text);
// No picture clears the image.
void SetControlPicture(TObjectControl& control, const TPicture* picture);
